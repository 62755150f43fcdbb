#pragma once
// A real floppy drive (/dev/fdN) as a medium, through the Linux floppy
// driver's raw command interface: read, write, format and read-ID commands
// are sent to the controller as they are, so any sector size, count and
// numbering can be read and written, 256-byte Barudan tracks included.
//
// The commands go through a RawFloppyPort, so that the command blocks can be
// checked without a drive.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "DiscMedium.h"

namespace sector {

// One controller command, as the driver's raw interface takes it.
struct RawFloppyCommand {
  enum class Transfer : uint8_t { None, Read, Write };
  Transfer transfer = Transfer::None;
  std::vector<uint8_t> command;  // the controller's command bytes
  std::string data;              // written from, or read into (sized to the transfer)
  uint8_t rate = 0;              // 0 = 500 kbps, 2 = 250 kbps
  int track = 0;                 // the cylinder the driver seeks to first
  std::vector<uint8_t> reply;    // the controller's result bytes (ST0, ST1, ST2, C, H, R, N)
  bool driverFailure = false;    // the driver reports the command failed or timed out
};

class RawFloppyPort {
 public:
  virtual ~RawFloppyPort() = default;
  // Runs the command; false when the device cannot be reached at all.
  virtual bool Run(RawFloppyCommand& command) = 0;
};

// The port over the driver: opens `devicePath` for each command.
std::unique_ptr<RawFloppyPort> OpenDevicePort(const std::string& devicePath);

// `unit` is the drive's number on its controller (0 for /dev/fd0).
std::unique_ptr<DiscMedium> OpenFloppyDeviceMedium(const std::string& devicePath, uint8_t unit,
                                                   std::unique_ptr<RawFloppyPort> port);

// Controller command codes and status bits the medium uses.
inline constexpr uint8_t kFdcRead = 0xE6;     // multi-track, MFM, skip deleted data
inline constexpr uint8_t kFdcWrite = 0xC5;    // multi-track, MFM
inline constexpr uint8_t kFdcFormat = 0x4D;   // MFM
inline constexpr uint8_t kFdcReadId = 0x4A;   // MFM
inline constexpr uint8_t kRate250 = 2;
inline constexpr uint8_t kRate500 = 0;

}  // namespace sector
