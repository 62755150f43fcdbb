#include "CKStorage.h"

#include <array>

namespace {

constexpr std::array<uint32_t, 256> MakeCrcTable() {
  std::array<uint32_t, 256> table{};
  for (uint32_t i = 0; i < 256; ++i) {
    uint32_t c = i;
    for (int bit = 0; bit < 8; ++bit) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    table[i] = c;
  }
  return table;
}

constexpr std::array<uint32_t, 256> kCrcTable = MakeCrcTable();

}  // namespace

void CKStorage::AddToCrc(const uint8_t* bytes, int32_t n) {
  uint32_t crc = crc_;
  for (int32_t i = 0; i < n; ++i) crc = kCrcTable[(crc ^ bytes[i]) & 0xFF] ^ (crc >> 8);
  crc_ = crc;
}

int32_t CKStorage::Open() {
  if (open_) Close();
  if (!OpenMedium(false)) return status_.SetError(kCKOpenError, "Cannot open storage \"%s\" for reading", name_.c_str());
  open_ = true;
  writable_ = false;
  knownSize_ = SizeMedium();
  return kCKSuccess;
}

int32_t CKStorage::Create(int32_t maxSize) {
  if (open_) Close();
  if (!OpenMedium(true)) return status_.SetError(kCKOpenError, "Cannot create storage \"%s\"", name_.c_str());
  open_ = true;
  writable_ = true;
  maxSize_ = maxSize;
  knownSize_ = 0;
  return kCKSuccess;
}

int32_t CKStorage::Close() {
  if (!open_) return kCKSuccess;
  knownSize_ = SizeMedium();
  CloseMedium();
  open_ = false;
  return kCKSuccess;
}

int32_t CKStorage::ReadBuffer(void* buffer, int32_t n) {
  if (!open_) {
    status_.SetError(kCKReadError, "Read from storage \"%s\", which is not open", name_.c_str());
    return -1;
  }
  if (n <= 0) return 0;
  int32_t got = ReadMedium(static_cast<uint8_t*>(buffer), n);
  if (got < 0) {
    status_.SetError(kCKReadError, "Read error on storage \"%s\"", name_.c_str());
    return -1;
  }
  AddToCrc(static_cast<uint8_t*>(buffer), got);
  return got;
}

int32_t CKStorage::WriteBuffer(const void* buffer, int32_t n) {
  if (!open_ || !writable_) {
    status_.SetError(kCKWriteError, "Write to storage \"%s\", which is not open for writing", name_.c_str());
    return 0;
  }
  if (n <= 0) return 0;
  int32_t allowed = n;
  if (maxSize_ >= 0) {
    int64_t room = int64_t{maxSize_} - TellMedium();
    if (room < allowed) allowed = room < 0 ? 0 : static_cast<int32_t>(room);
  }
  int32_t put = allowed > 0 ? WriteMedium(static_cast<const uint8_t*>(buffer), allowed) : 0;
  if (put < 0) put = 0;
  AddToCrc(static_cast<const uint8_t*>(buffer), put);
  if (put < n) status_.SetError(kCKWriteError, "Write error on storage \"%s\"", name_.c_str());
  return put;
}

int CKStorage::ReadChar() {
  uint8_t byte;
  return ReadBuffer(&byte, 1) == 1 ? byte : -1;
}

int CKStorage::WriteChar(int byte) {
  uint8_t value = static_cast<uint8_t>(byte);
  return WriteBuffer(&value, 1) == 1 ? value : -1;
}

int32_t CKStorage::WriteShort(int16_t value) {
  const uint8_t bytes[2] = {static_cast<uint8_t>(static_cast<uint16_t>(value) >> 8), static_cast<uint8_t>(value)};
  return WriteBuffer(bytes, 2) == 2 ? kCKSuccess : status_.code();
}

int32_t CKStorage::ReadShort(int16_t& value) {
  uint8_t bytes[2];
  if (ReadBuffer(bytes, 2) != 2) {
    if (!status_.IsError()) status_.SetError(kCKReadError, "Storage \"%s\" ended inside a short", name_.c_str());
    return status_.code();
  }
  value = static_cast<int16_t>((bytes[0] << 8) | bytes[1]);
  return kCKSuccess;
}

int32_t CKStorage::Tell() { return open_ ? TellMedium() : -1; }

int32_t CKStorage::Seek(int32_t position) {
  if (!open_ || position < 0 || !SeekMedium(position))
    return status_.SetError(kCKSeekError, "Cannot seek storage \"%s\" to %d", name_.c_str(), position);
  return kCKSuccess;
}

int32_t CKStorage::GetSize() { return open_ ? SizeMedium() : knownSize_; }
