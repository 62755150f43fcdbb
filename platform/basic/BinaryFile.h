#pragma once
// A file opened for binary access at byte offsets (0-based). Reads and writes are
// buffered, so record-at-a-time codecs make no system call per record. A read
// past the end returns what is there (a short read), never an error.
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

namespace rt {

class BinaryFile {
 public:
  enum class Mode { Read, ReadWrite, Create };  // Create truncates or makes the file
  BinaryFile() = default;
  BinaryFile(const std::string& path, Mode mode) { Open(path, mode); }
  ~BinaryFile();  // writes what is buffered; a failure there goes unreported
  BinaryFile(const BinaryFile&) = delete;
  BinaryFile& operator=(const BinaryFile&) = delete;
  BinaryFile(BinaryFile&& other) noexcept;
  BinaryFile& operator=(BinaryFile&& other) noexcept;

  void Open(const std::string& path, Mode mode);  // raises the errno's runtime error
  void Close();                                    // flushes; raises on a failed flush
  bool IsOpen() const { return fd_ >= 0; }
  const std::string& Path() const { return path_; }

  std::string ReadAt(int64_t offset, size_t count);  // short at the end
  std::string Read(size_t count);                    // at the current position
  // Reads up to `count` bytes at the current position into `out` and returns
  // how many there were (fewer at the end of the file).
  size_t ReadInto(char* out, size_t count) {
    if (InWindow(position_) && count <= static_cast<size_t>(WindowEnd() - position_)) {
      std::memcpy(out, buffer_.get() + (position_ - windowStart_), count);
      position_ += static_cast<int64_t>(count);
      return count;
    }
    return ReadIntoSlow(out, count);
  }
  // Like ReadInto, but the bytes are shown where they lie (in the buffer), so
  // a codec reads them without copying; the view lasts until the next call.
  std::string_view ReadView(size_t count) {
    if (InWindow(position_) && count <= static_cast<size_t>(WindowEnd() - position_)) {
      const char* at = buffer_.get() + (position_ - windowStart_);
      position_ += static_cast<int64_t>(count);
      return {at, count};
    }
    return ReadViewSlow(count);
  }
  int ReadByte() {  // -1 at the end
    char b;
    return ReadInto(&b, 1) == 1 ? static_cast<unsigned char>(b) : -1;
  }
  void WriteAt(int64_t offset, std::string_view bytes);
  void Write(std::string_view bytes) {  // at the current position
    const int64_t at = position_ - windowStart_;
    if (buffer_ && writable_ && at >= 0 && at <= static_cast<int64_t>(windowLength_) &&
        bytes.size() <= kBufferSize - static_cast<size_t>(at)) {
      PutInWindow(static_cast<size_t>(at), bytes);
      return;
    }
    WriteSlow(bytes);
  }
  void Seek(int64_t offset);
  int64_t Tell() const { return position_; }
  int64_t Length();

 private:
  // One window of the file is held in memory: bytes [windowStart_,
  // windowStart_ + windowLength_) as the file has them or as they are to be
  // written; the part between dirtyFrom_ and dirtyTo_ is not on disc yet.
  static constexpr size_t kBufferSize = size_t{1} << 16;

  bool InWindow(int64_t offset) const { return offset >= windowStart_ && offset < WindowEnd(); }
  int64_t WindowEnd() const { return windowStart_ + static_cast<int64_t>(windowLength_); }
  void PutInWindow(size_t at, std::string_view bytes) {
    std::memcpy(buffer_.get() + at, bytes.data(), bytes.size());
    const size_t end = at + bytes.size();
    if (end > windowLength_) windowLength_ = end;
    if (at < dirtyFrom_) dirtyFrom_ = at;
    if (end > dirtyTo_) dirtyTo_ = end;
    position_ += static_cast<int64_t>(bytes.size());
  }
  size_t ReadIntoSlow(char* out, size_t count);
  std::string_view ReadViewSlow(size_t count);
  void WriteSlow(std::string_view bytes);
  void CheckOpen() const;
  void Flush();        // the dirty part to disc
  void DropWindow();   // after Flush: the window holds nothing
  void Reset();

  int fd_ = -1;
  bool writable_ = false;
  std::string path_;
  int64_t position_ = 0;
  std::unique_ptr<char[]> buffer_;
  int64_t windowStart_ = 0;
  size_t windowLength_ = 0;
  size_t dirtyFrom_ = kBufferSize;
  size_t dirtyTo_ = 0;
  std::string viewBytes_;  // what a view shows when its bytes were not in one window
};

// The whole file, or an error (53 when it does not exist). maxBytes guards
// against reading a huge file whole: a larger file raises 7.
std::string ReadWholeFile(const std::string& path, int64_t maxBytes = INT64_MAX);
// Writes beside the target and renames over it, so a failure leaves the old file.
void WriteFileReplacing(const std::string& path, const std::string& bytes);

}  // namespace rt
