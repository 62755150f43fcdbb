#pragma once
// The compression kit's storages: a byte medium that an engine opens for
// reading or creates for writing, reads and writes in buffers or single bytes,
// and positions with Tell and Seek. Every byte that passes through is added
// to a running CRC-32. Errors land in the storage's own status.
//
// A storage is used by one thread at a time; two storages are independent.
#include <cstdint>
#include <string>

#include "CKStatus.h"

class CKStorage {
 public:
  explicit CKStorage(std::string name) : name_(std::move(name)) {}
  virtual ~CKStorage() = default;
  CKStorage(const CKStorage&) = delete;
  CKStorage& operator=(const CKStorage&) = delete;

  // Opens for reading from the start. Returns 0 or the status code set.
  int32_t Open();
  // Opens for writing from the start, emptying the storage; maxSize is the
  // largest number of bytes it may hold, -1 for no bound. Returns 0 or the code.
  int32_t Create(int32_t maxSize = -1);
  // Closes an open storage (a closed one is left alone). Returns 0 or the code.
  int32_t Close();
  bool IsOpen() const { return open_; }

  // Copies up to n bytes from the current position; returns the number copied,
  // 0 at the end of the data, -1 on an error (status set).
  int32_t ReadBuffer(void* buffer, int32_t n);
  // Writes n bytes at the current position; returns the number written (less
  // than n only on an error, with the status set).
  int32_t WriteBuffer(const void* buffer, int32_t n);
  // The next byte (0 to 255), or -1 at the end or on an error.
  int ReadChar();
  // Writes one byte; returns it, or -1 on an error.
  int WriteChar(int byte);
  // Big-endian 16-bit values, for engine data. Return 0 or the status code.
  int32_t WriteShort(int16_t value);
  int32_t ReadShort(int16_t& value);

  // Position in bytes from the start; -1 when not open.
  int32_t Tell();
  // Moves to a position in bytes from the start. Returns 0 or the status code.
  int32_t Seek(int32_t position);
  // Size in bytes once the storage has been opened or created, -1 before.
  int32_t GetSize();

  // Restarts the running CRC-32 with a seed (0xFFFFFFFF as a rule).
  void InitCrc32(uint32_t seed) { crc_ = seed; }
  // The running CRC register (not inverted).
  uint32_t Crc32() const { return crc_; }

  CKStatus& status() { return status_; }
  const CKStatus& status() const { return status_; }
  const std::string& name() const { return name_; }

 protected:
  // The medium underneath. Each returns false (or -1) on failure; the base sets
  // the status.
  virtual bool OpenMedium(bool forWriting) = 0;
  virtual void CloseMedium() = 0;
  virtual int32_t ReadMedium(uint8_t* buffer, int32_t n) = 0;  // 0 at the end
  virtual int32_t WriteMedium(const uint8_t* buffer, int32_t n) = 0;
  virtual bool SeekMedium(int32_t position) = 0;
  virtual int32_t TellMedium() = 0;
  virtual int32_t SizeMedium() = 0;
  // One byte read, kEndOfData at the end, kReadFailed on an error. Byte-wise
  // callers (the compressor's main pass) go through here, so media override it.
  static constexpr int kEndOfData = -1;
  static constexpr int kReadFailed = -2;
  virtual int ReadMediumChar();

 private:
  void AddToCrc(const uint8_t* bytes, int32_t n);

  std::string name_;
  CKStatus status_;
  bool open_ = false;
  bool writable_ = false;
  int32_t maxSize_ = -1;
  int32_t knownSize_ = -1;  // kept after Close, so a closed storage still tells its size
  uint32_t crc_ = 0xFFFFFFFFu;
};
