/*
 * Turns sector reads, sector writes, track formatting and layout probing into raw controller
 * commands and carries them out on a real floppy drive. A request is built into a command block
 * with its data rate, gap length and seek track, and one shared send step hands it to the port and
 * reduces the reply bytes to a medium status. The port opens the device node, issues the ioctl and
 * closes the node again for each command, so no descriptor is kept between transfers. Locking is
 * separate: it holds a descriptor of its own, counted so that nested locks work, until the last
 * unlock or destruction.
 */
#include "FloppyDeviceMedium.h"

#include <fcntl.h>
#include <linux/fd.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "ImageFile.h"

namespace sector {

namespace {

constexpr uint8_t kStatus0InterruptCode = 0xC0;
constexpr uint8_t kStatus1MissingAddress = 0x01;
constexpr uint8_t kStatus1NotWritable = 0x02;
constexpr uint8_t kStatus1NoData = 0x04;
constexpr uint8_t kStatus1DataError = 0x20;
constexpr uint8_t kDataLengthUnused = 0xFF;

// Gap lengths between sectors: for reading and writing, and when formatting.
struct Gaps {
  uint8_t readWrite;
  uint8_t format;
};

// High density is tested first, so it gets the same pair for any sector size. At double density,
// size code 1 (256 bytes) takes the shorter gaps, as 16 such sectors are expected on a track
// against 9 of 512.
Gaps GapsOf(Density density, uint8_t sizeCode) {
  if (density == Density::High) return {0x1B, 0x6C};
  if (sizeCode == 1) return {0x20, 0x32};
  return {0x2A, 0x50};
}

uint8_t RateOf(Density density) { return density == Density::Double ? kRate250 : kRate500; }

class DevicePort : public RawFloppyPort {
 public:
  explicit DevicePort(std::string path) : path_(std::move(path)) {}
  bool Run(RawFloppyCommand& c) override {
    // O_NDELAY lets the node open even with no disc in the drive. If opening for writing fails, a
    // read-only open is tried before giving up.
    int fd = ::open(path_.c_str(), O_RDWR | O_NDELAY | O_CLOEXEC);
    if (fd < 0) fd = ::open(path_.c_str(), O_RDONLY | O_NDELAY | O_CLOEXEC);
    if (fd < 0) return false;
    floppy_raw_cmd raw;
    std::memset(&raw, 0, sizeof raw);
    // The driver moves to raw.track first, needs a disc present, waits for the motor to reach
    // speed, and then waits for the controller's interrupt before it collects the reply.
    raw.flags = FD_RAW_INTR | FD_RAW_NEED_SEEK | FD_RAW_NEED_DISK | FD_RAW_SPIN;
    if (c.transfer == RawFloppyCommand::Transfer::Read) raw.flags |= FD_RAW_READ;
    if (c.transfer == RawFloppyCommand::Transfer::Write) raw.flags |= FD_RAW_WRITE;
    // The driver transfers straight to or from this buffer, so a read must have sized it
    // beforehand. Commands without data, such as read-ID, pass null and length 0.
    raw.data = c.data.empty() ? nullptr : c.data.data();
    raw.length = static_cast<long>(c.data.size());
    raw.rate = c.rate;
    raw.track = c.track;
    raw.cmd_count = static_cast<unsigned char>(c.command.size());
    std::memcpy(raw.cmd, c.command.data(), std::min(c.command.size(), sizeof raw.cmd));
    int result = ::ioctl(fd, FDRAWCMD, &raw);
    ::close(fd);
    if (result < 0) return false;
    c.reply.assign(raw.reply, raw.reply + std::min<size_t>(raw.reply_count, FD_RAW_REPLY_SIZE));
    // The ioctl writes its outcome back into raw, so these flags are the driver's answer and no
    // longer the ones set above.
    c.driverFailure = (raw.flags & (FD_RAW_FAILURE | FD_RAW_HARDFAILURE)) != 0;
    return true;
  }

 private:
  std::string path_;
};

class FloppyDeviceMedium : public DiscMedium {
 public:
  FloppyDeviceMedium(std::string path, uint8_t unit, std::unique_ptr<RawFloppyPort> port)
      : path_(std::move(path)), unit_(unit), port_(std::move(port)) {}
  ~FloppyDeviceMedium() override {
    if (lockFd_ >= 0) ::close(lockFd_);
  }
  FloppyDeviceMedium(const FloppyDeviceMedium&) = delete;
  FloppyDeviceMedium& operator=(const FloppyDeviceMedium&) = delete;

  // `bytes` is replaced only when the read is done; on failure the caller's content stays as it
  // was.
  MediumStatus ReadSector(const SectorRequest& r, std::string& bytes) override {
    RawFloppyCommand c = Transfer(kFdcRead, r);
    c.transfer = RawFloppyCommand::Transfer::Read;
    c.data.assign(static_cast<size_t>(SectorBytesOfSizeCode(r.sizeCode)), '\0');
    MediumStatus status = Send(c);
    if (status == MediumStatus::Done) bytes = c.data;
    return status;
  }

  MediumStatus WriteSector(const SectorRequest& r, const std::string& bytes) override {
    size_t size = static_cast<size_t>(SectorBytesOfSizeCode(r.sizeCode));
    // Too little data is refused before the drive is touched; surplus bytes are cut off below.
    if (size == 0 || bytes.size() < size) return MediumStatus::Failed;
    RawFloppyCommand c = Transfer(kFdcWrite, r);
    c.transfer = RawFloppyCommand::Transfer::Write;
    c.data = bytes.substr(0, size);
    return Send(c);
  }

  MediumStatus FormatTrack(uint8_t cylinder, uint8_t head, Density density, uint8_t sizeCode,
                           const std::vector<SectorId>& ids, uint8_t fill) override {
    // The sector count travels in a single command byte, hence the limit of 255.
    if (ids.empty() || ids.size() > 255 || !LayoutFits(density, sizeCode, ids.size()))
      return MediumStatus::LayoutUnfit;
    RawFloppyCommand c;
    c.transfer = RawFloppyCommand::Transfer::Write;
    c.command = {kFdcFormat, HeadAndUnit(head), sizeCode, static_cast<uint8_t>(ids.size()),
                 GapsOf(density, sizeCode).format, fill};
    // The controller takes four bytes per sector, in the order the sectors are to lie on the
    // track: 9 sectors make 36 bytes. The size comes from the `sizeCode` argument, not from the
    // ID's own field.
    for (const SectorId& id : ids) {
      c.data += static_cast<char>(id.cylinder);
      c.data += static_cast<char>(id.head);
      c.data += static_cast<char>(id.sector);
      c.data += static_cast<char>(sizeCode);
    }
    c.rate = RateOf(density);
    c.track = cylinder;
    return Send(c);
  }

  // The drive tells only the ID of the next sector to pass; the rest of the
  // layout is taken as the usual one for that size and density.
  std::optional<TrackLayout> LayoutOf(uint8_t cylinder, uint8_t head) override {
    for (Density density : {Density::Double, Density::High}) {
      RawFloppyCommand c;
      c.command = {kFdcReadId, HeadAndUnit(head)};
      c.rate = RateOf(density);
      c.track = cylinder;
      // A failed attempt, for whatever reason, moves on to the next density. The size code is the
      // seventh reply byte, so a shorter reply is no use.
      if (Send(c) != MediumStatus::Done || c.reply.size() < 7) continue;
      uint8_t sizeCode = c.reply[6];
      size_t count = sizeCode == 1 ? 16 : density == Density::Double ? 9 : 18;
      TrackLayout layout{density, sizeCode, {}};
      for (size_t s = 1; s <= count; ++s)
        layout.ids.push_back({cylinder, head, static_cast<uint8_t>(s), sizeCode});
      return layout;
    }
    return std::nullopt;
  }

  // Writes go to the drive at once, so nothing is ever pending.
  MediumStatus Flush() override { return MediumStatus::Done; }

  // The device node stands for the drive: every process that uses the drive
  // through this program locks it.
  bool Lock(double waitSeconds) override {
    // A nested call only raises the count; the descriptor from the first call keeps the lock.
    if (lockDepth_ > 0) {
      ++lockDepth_;
      return true;
    }
    int fd = ::open(path_.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd >= 0) {
      int err = LockWithin(fd, waitSeconds);
      if (err != 0) ::close(fd);
      // Only a lock held elsewhere or an interrupted wait refuses the caller. If the node cannot
      // be opened, or locking fails otherwise, the call still succeeds with lockFd_ at -1.
      if (err == EWOULDBLOCK || err == EINTR) return false;
      lockFd_ = err == 0 ? fd : -1;
    }
    lockDepth_ = 1;
    return true;
  }

  void Unlock() override {
    // An Unlock without a matching Lock does nothing, and inner ones only lower the count.
    if (lockDepth_ == 0 || --lockDepth_ > 0) return;
    if (lockFd_ >= 0) ::close(lockFd_);
    lockFd_ = -1;
  }

  bool IsPhysicalDrive() const override {
    struct stat st {};
    return ::stat(path_.c_str(), &st) == 0 && S_ISBLK(st.st_mode);
  }

 private:
  // The head goes in bit 2 and the unit in bits 0 and 1: head 1 on unit 1 gives 5.
  uint8_t HeadAndUnit(uint8_t head) const { return static_cast<uint8_t>(((head & 1) << 2) | (unit_ & 3)); }

  // The head appears twice: once to select the side, once as the value sought in the sector's ID.
  // The sector number is also given as the last one of the track, so the command covers one
  // sector.
  RawFloppyCommand Transfer(uint8_t code, const SectorRequest& r) const {
    RawFloppyCommand c;
    c.command = {code, HeadAndUnit(r.head), r.cylinder, r.head, r.sector, r.sizeCode,
                 r.sector, GapsOf(r.density, r.sizeCode).readWrite, kDataLengthUnused};
    c.rate = RateOf(r.density);
    c.track = r.cylinder;
    return c;
  }

  MediumStatus Send(RawFloppyCommand& c) {
    if (!port_->Run(c)) return MediumStatus::NotReady;
    if (c.reply.size() < 3) return MediumStatus::Failed;
    uint8_t st0 = c.reply[0], st1 = c.reply[1], st2 = c.reply[2];
    // Success needs both the driver and the top two bits of ST0 to be clear of failure. Otherwise
    // the order of the tests decides: ST1 = 0x24 has the no-data and data-error bits set and
    // yields NoSuchSector.
    if (!c.driverFailure && (st0 & kStatus0InterruptCode) == 0) return MediumStatus::Done;
    if (st1 & kStatus1NotWritable) return MediumStatus::WriteProtected;
    if (st1 & (kStatus1NoData | kStatus1MissingAddress)) return MediumStatus::NoSuchSector;
    // ST2 uses the same bit position for an error in the data field, so one mask serves both
    // bytes.
    if ((st1 & kStatus1DataError) || (st2 & kStatus1DataError)) return MediumStatus::DataError;
    return MediumStatus::Failed;
  }

  std::string path_;
  uint8_t unit_;
  std::unique_ptr<RawFloppyPort> port_;
  // Stays -1 while no lock is held, which can be so even with lockDepth_ above 0.
  int lockFd_ = -1;
  int lockDepth_ = 0;
};

}  // namespace

std::unique_ptr<RawFloppyPort> OpenDevicePort(const std::string& devicePath) {
  return std::make_unique<DevicePort>(devicePath);
}

std::unique_ptr<DiscMedium> OpenFloppyDeviceMedium(const std::string& devicePath, uint8_t unit,
                                                   std::unique_ptr<RawFloppyPort> port) {
  return std::make_unique<FloppyDeviceMedium>(devicePath, unit, std::move(port));
}

}  // namespace sector
