/*
 * Keeps a storage's bytes in a disk file through a stdio stream, with the position and size
 * counted here rather than asked of the stream. Opening sets both, each read, write or seek moves
 * the position, and a write past the end raises the size. The base class checks that the storage
 * is open before it calls in, so file_ is used without a null test.
 */
#include "CKFile.h"

#include <algorithm>
#include <climits>

// Close runs here because the base destructor could no longer reach this class's CloseMedium.
CKFile::~CKFile() { Close(); }

bool CKFile::OpenMedium(bool forWriting) {
  file_ = std::fopen(path_.c_str(), forWriting ? "w+b" : "rb");
  if (file_ == nullptr) return false;
  position_ = 0;
  size_ = 0;
  lastWasWrite_ = false;
  if (!forWriting && std::fseek(file_, 0, SEEK_END) == 0) {
    long length = std::ftell(file_);
    size_ = length < 0 ? 0 : static_cast<int32_t>(std::min<long>(length, INT32_MAX));
    std::rewind(file_);
  }
  return true;
}

void CKFile::CloseMedium() {
  std::fclose(file_);
  file_ = nullptr;
}

void CKFile::SwitchDirection(bool toWrite) {
  if (lastWasWrite_ != toWrite) std::fseek(file_, position_, SEEK_SET);
  lastWasWrite_ = toWrite;
}

int32_t CKFile::ReadMedium(uint8_t* buffer, int32_t n) {
  SwitchDirection(false);
  size_t got = std::fread(buffer, 1, static_cast<size_t>(n), file_);
  if (got == 0 && std::ferror(file_)) return -1;
  position_ += static_cast<int32_t>(got);
  return static_cast<int32_t>(got);
}

int CKFile::ReadMediumChar() {
  SwitchDirection(false);
  int byte = std::getc(file_);
  if (byte == EOF) return std::ferror(file_) ? kReadFailed : kEndOfData;
  ++position_;
  return byte;
}

int32_t CKFile::WriteMedium(const uint8_t* buffer, int32_t n) {
  SwitchDirection(true);
  size_t put = std::fwrite(buffer, 1, static_cast<size_t>(n), file_);
  position_ += static_cast<int32_t>(put);
  size_ = std::max(size_, position_);
  return static_cast<int32_t>(put);
}

bool CKFile::SeekMedium(int32_t position) {
  if (std::fseek(file_, position, SEEK_SET) != 0) return false;
  position_ = position;
  return true;
}
