#pragma once
// A file opened for binary access at byte offsets (0-based). Reads and writes are
// buffered, so record-at-a-time codecs make no system call per record. A read
// past the end returns what is there (a short read), never an error.
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

namespace rt {

class BinaryFile {
 public:
  enum class Mode { Read, ReadWrite, Create };  // Create truncates or makes the file
  BinaryFile() = default;
  BinaryFile(const std::string& path, Mode mode) { Open(path, mode); }
  ~BinaryFile();
  BinaryFile(const BinaryFile&) = delete;
  BinaryFile& operator=(const BinaryFile&) = delete;
  BinaryFile(BinaryFile&& other) noexcept;
  BinaryFile& operator=(BinaryFile&& other) noexcept;

  void Open(const std::string& path, Mode mode);  // raises the errno's runtime error
  void Close();                                    // flushes; raises on a failed flush
  bool IsOpen() const { return file_ != nullptr; }
  const std::string& Path() const { return path_; }

  std::string ReadAt(int64_t offset, size_t count);  // short at the end
  std::string Read(size_t count);                    // at the current position
  int ReadByte();                                    // -1 at the end
  void WriteAt(int64_t offset, std::string_view bytes);
  void Write(std::string_view bytes);                // at the current position
  void Seek(int64_t offset);
  int64_t Tell() const { return position_; }
  int64_t Length();

 private:
  void SeekIfNeeded(int64_t offset);
  std::FILE* file_ = nullptr;
  std::string path_;
  int64_t position_ = 0;  // where the stream stands, to avoid seeks that drop its buffer
  bool lastWasWrite_ = false;
};

// The whole file, or an error (53 when it does not exist). maxBytes guards
// against reading a huge file whole: a larger file raises 7.
std::string ReadWholeFile(const std::string& path, int64_t maxBytes = INT64_MAX);
// Writes beside the target and renames over it, so a failure leaves the old file.
void WriteFileReplacing(const std::string& path, const std::string& bytes);

}  // namespace rt
