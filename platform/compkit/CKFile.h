#pragma once
// A storage over a named disk file. Nothing is opened when it is made: Open
// reads the file from its start, Create makes or empties it for writing.
#include <cstdio>
#include <string>

#include "CKStorage.h"

class CKFile : public CKStorage {
 public:
  explicit CKFile(const std::string& path) : CKStorage(path), path_(path) {}
  ~CKFile() override;
  const std::string& path() const { return path_; }

 protected:
  bool OpenMedium(bool forWriting) override;
  void CloseMedium() override;
  int32_t ReadMedium(uint8_t* buffer, int32_t n) override;
  int32_t WriteMedium(const uint8_t* buffer, int32_t n) override;
  bool SeekMedium(int32_t position) override;
  int32_t TellMedium() override { return position_; }
  int32_t SizeMedium() override { return size_; }
  int ReadMediumChar() override;

 private:
  // A stdio stream must be repositioned between a write and a read.
  void SwitchDirection(bool toWrite);

  std::string path_;
  std::FILE* file_ = nullptr;
  int32_t position_ = 0;
  int32_t size_ = 0;
  bool lastWasWrite_ = false;
};
