#pragma once
// A storage over a block of memory that grows as it is written. Made over a
// buffer it starts with a copy of those bytes; Create empties it and makes it
// writable, and what was written is read back after Seek(0) or Open.
#include <cstdint>
#include <string>
#include <vector>

#include "CKStorage.h"

class CKWinMemory : public CKStorage {
 public:
  // buffer may be null when size is 0. caseHandling is kept for the kit's
  // callers; names of memory storages are never matched.
  CKWinMemory(const std::string& name, const void* buffer, int32_t size, int caseHandling = 2);
  const std::vector<uint8_t>& data() const { return data_; }
  int caseHandling() const { return caseHandling_; }

 protected:
  bool OpenMedium(bool forWriting) override;
  void CloseMedium() override {}
  int32_t ReadMedium(uint8_t* buffer, int32_t n) override;
  int32_t WriteMedium(const uint8_t* buffer, int32_t n) override;
  bool SeekMedium(int32_t position) override;
  int32_t TellMedium() override { return position_; }
  int32_t SizeMedium() override { return static_cast<int32_t>(data_.size()); }
  int ReadMediumChar() override {
    return static_cast<size_t>(position_) < data_.size() ? data_[static_cast<size_t>(position_++)] : kEndOfData;
  }

 private:
  std::vector<uint8_t> data_;
  int32_t position_ = 0;
  int caseHandling_;
};
