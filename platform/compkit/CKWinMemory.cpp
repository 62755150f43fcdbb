/*
 * Serves storage calls from a byte vector and a position. Closing leaves the vector alone, so
 * written bytes are there for a later Open, while opening for writing empties it.
 */
#include "CKWinMemory.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <new>

CKWinMemory::CKWinMemory(const std::string& name, const void* buffer, int32_t size, int caseHandling)
    : CKStorage(name), caseHandling_(caseHandling) {
  if (buffer != nullptr && size > 0) {
    const auto* bytes = static_cast<const uint8_t*>(buffer);
    data_.assign(bytes, bytes + size);
  }
}

bool CKWinMemory::OpenMedium(bool forWriting) {
  if (forWriting) data_.clear();
  position_ = 0;
  return true;
}

int32_t CKWinMemory::ReadMedium(uint8_t* buffer, int32_t n) {
  int32_t available = static_cast<int32_t>(data_.size()) - position_;
  // After a seek past the end available is negative, for example 10 - 12 = -2; the count is then
  // 0, which reads as the end of the data.
  int32_t count = std::clamp(n, 0, std::max(available, 0));
  if (count > 0) std::memcpy(buffer, data_.data() + position_, static_cast<size_t>(count));
  position_ += count;
  return count;
}

int32_t CKWinMemory::WriteMedium(const uint8_t* buffer, int32_t n) {
  // The sum is made in 64 bits because it can pass the 32-bit range. This test and the resize come
  // before the copy, so a refused write leaves bytes and position alone.
  if (int64_t{position_} + n > INT32_MAX) return -1;
  size_t end = static_cast<size_t>(position_) + static_cast<size_t>(n);
  try {
    if (end > data_.size()) data_.resize(end);
  } catch (const std::bad_alloc&) {
    return -1;
  }
  std::memcpy(data_.data() + position_, buffer, static_cast<size_t>(n));
  position_ += n;
  return n;
}

bool CKWinMemory::SeekMedium(int32_t position) {
  // Seeking past the end of a memory block is allowed; a write there fills the gap with zeros.
  position_ = position;
  return true;
}
