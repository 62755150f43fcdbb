/*
 * Applies the shared rules of a storage to a medium that subclasses supply: open and writable
 * checks, the size bound, error texts and the running CRC-32. Reads and writes check the state,
 * call the matching medium method, then add the bytes that really moved to the CRC and set the
 * status on failure. Opening, creating and seeking leave the CRC as it is, so bytes read twice
 * count twice.
 */
#include "CKStorage.h"

#include <array>

namespace {

// Eight tables, so the running CRC takes eight bytes a step (slicing by 8).
using CrcTables = std::array<std::array<uint32_t, 256>, 8>;

// Table 0 holds the CRC step for one byte; table t holds the same byte's effect after t further
// zero bytes, which is why each is built from the one before.
constexpr CrcTables MakeCrcTables() {
  CrcTables tables{};
  for (uint32_t i = 0; i < 256; ++i) {
    uint32_t c = i;
    for (int bit = 0; bit < 8; ++bit) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    tables[0][i] = c;
  }
  for (uint32_t i = 0; i < 256; ++i) {
    for (int t = 1; t < 8; ++t) tables[t][i] = (tables[t - 1][i] >> 8) ^ tables[0][tables[t - 1][i] & 0xFF];
  }
  return tables;
}

constexpr CrcTables kCrcTables = MakeCrcTables();

uint32_t CrcByte(uint32_t crc, uint8_t byte) { return kCrcTables[0][(crc ^ byte) & 0xFF] ^ (crc >> 8); }

}  // namespace

void CKStorage::AddToCrc(const uint8_t* bytes, int32_t n) {
  uint32_t crc = crc_;
  int32_t i = 0;
  for (; i + 8 <= n; i += 8) {
    // The register is folded into the first four bytes. The first byte still has seven behind it
    // and so uses table 7, the eighth uses table 0. With n = 19 this loop runs twice and the byte
    // loop takes the last 3.
    uint32_t low = crc ^ (bytes[i] | (bytes[i + 1] << 8) | (bytes[i + 2] << 16) | (uint32_t{bytes[i + 3]} << 24));
    uint32_t high = bytes[i + 4] | (bytes[i + 5] << 8) | (bytes[i + 6] << 16) | (uint32_t{bytes[i + 7]} << 24);
    crc = kCrcTables[7][low & 0xFF] ^ kCrcTables[6][(low >> 8) & 0xFF] ^ kCrcTables[5][(low >> 16) & 0xFF] ^
          kCrcTables[4][low >> 24] ^ kCrcTables[3][high & 0xFF] ^ kCrcTables[2][(high >> 8) & 0xFF] ^
          kCrcTables[1][(high >> 16) & 0xFF] ^ kCrcTables[0][high >> 24];
  }
  for (; i < n; ++i) crc = CrcByte(crc, bytes[i]);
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
  // The size is taken while the medium is still open, since GetSize answers from knownSize_
  // afterwards.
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
    // With maxSize_ 100, position 98 and n 5, room is 2: two bytes are written and counted in the
    // CRC, then put < n sets the error.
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
  if (!open_) {
    uint8_t byte;
    return ReadBuffer(&byte, 1) == 1 ? byte : -1;  // sets the status
  }
  // The end and a failure both reach the caller as -1; only a failure sets the status.
  int byte = ReadMediumChar();
  if (byte == kReadFailed) {
    status_.SetError(kCKReadError, "Read error on storage \"%s\"", name_.c_str());
    return -1;
  }
  if (byte >= 0) crc_ = CrcByte(crc_, static_cast<uint8_t>(byte));
  return byte;
}

int CKStorage::WriteChar(int byte) {
  uint8_t value = static_cast<uint8_t>(byte);
  return WriteBuffer(&value, 1) == 1 ? value : -1;
}

int CKStorage::ReadMediumChar() {
  uint8_t byte;
  int32_t got = ReadMedium(&byte, 1);
  return got == 1 ? byte : got == 0 ? kEndOfData : kReadFailed;
}

int32_t CKStorage::WriteShort(int16_t value) {
  // High byte first: 0x1234 goes out as 0x12, 0x34.
  const uint8_t bytes[2] = {static_cast<uint8_t>(static_cast<uint16_t>(value) >> 8), static_cast<uint8_t>(value)};
  return WriteBuffer(bytes, 2) == 2 ? kCKSuccess : status_.code();
}

int32_t CKStorage::ReadShort(int16_t& value) {
  uint8_t bytes[2];
  if (ReadBuffer(bytes, 2) != 2) {
    // Reaching the end sets no status in ReadBuffer, so it is set here; an error already recorded
    // stays and its code is returned. On failure value is left unchanged.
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
