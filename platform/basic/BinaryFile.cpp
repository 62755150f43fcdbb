#include "BinaryFile.h"

#include <cerrno>
#include <utility>

#include "FileSystem.h"
#include "PlatformNames.h"
#include "RuntimeError.h"

namespace rt {

BinaryFile::~BinaryFile() {
  if (file_) std::fclose(file_);
}

BinaryFile::BinaryFile(BinaryFile&& other) noexcept { *this = std::move(other); }

BinaryFile& BinaryFile::operator=(BinaryFile&& other) noexcept {
  if (this != &other) {
    if (file_) std::fclose(file_);
    file_ = std::exchange(other.file_, nullptr);
    path_ = std::move(other.path_);
    position_ = other.position_;
    lastWasWrite_ = other.lastWasWrite_;
  }
  return *this;
}

void BinaryFile::Open(const std::string& path, Mode mode) {
  Close();
  const char* how = mode == Mode::Read ? "rb" : mode == Mode::ReadWrite ? "r+b" : "w+b";
  std::FILE* f = std::fopen(PlatformPath(path).c_str(), how);
  if (!f) RaiseErrno(errno);
  if (mode != Mode::Create && IsDirectory(path)) {
    std::fclose(f);
    Raise(kPathFileAccessError);
  }
  std::setvbuf(f, nullptr, _IOFBF, 1 << 16);
  file_ = f;
  path_ = path;
  position_ = 0;
  lastWasWrite_ = false;
}

void BinaryFile::Close() {
  if (!file_) return;
  std::FILE* f = std::exchange(file_, nullptr);
  bool failed = std::fflush(f) != 0;
  int err = errno;
  if (std::fclose(f) != 0 && !failed) {
    failed = true;
    err = errno;
  }
  if (failed) RaiseErrno(err);
}

void BinaryFile::SeekIfNeeded(int64_t offset) {
  if (!file_) Raise(kBadFileNameOrNumber);
  if (offset < 0) Raise(kBadFileNameOrNumber);
  if (offset == position_) return;
  if (fseeko(file_, offset, SEEK_SET) != 0) RaiseErrno(errno);
  position_ = offset;
}

std::string BinaryFile::ReadAt(int64_t offset, size_t count) {
  SeekIfNeeded(offset);
  if (lastWasWrite_) {
    // The C library needs a positioning call between a write and a read.
    if (fseeko(file_, position_, SEEK_SET) != 0) RaiseErrno(errno);
    lastWasWrite_ = false;
  }
  std::string out(count, '\0');
  // The file is used from one thread: the stream's lock is not needed.
  size_t got = fread_unlocked(out.data(), 1, count, file_);
  if (got < count) {
    if (std::ferror(file_)) RaiseErrno(errno);
    std::clearerr(file_);
  }
  out.resize(got);
  position_ += static_cast<int64_t>(got);
  return out;
}

std::string BinaryFile::Read(size_t count) { return ReadAt(position_, count); }

int BinaryFile::ReadByte() {
  std::string b = Read(1);
  return b.empty() ? -1 : static_cast<unsigned char>(b[0]);
}

void BinaryFile::WriteAt(int64_t offset, std::string_view bytes) {
  SeekIfNeeded(offset);
  if (!lastWasWrite_) {
    if (fseeko(file_, position_, SEEK_SET) != 0) RaiseErrno(errno);
    lastWasWrite_ = true;
  }
  if (fwrite_unlocked(bytes.data(), 1, bytes.size(), file_) != bytes.size()) RaiseErrno(errno);
  position_ += static_cast<int64_t>(bytes.size());
}

void BinaryFile::Write(std::string_view bytes) { WriteAt(position_, bytes); }

void BinaryFile::Seek(int64_t offset) { SeekIfNeeded(offset); }

int64_t BinaryFile::Length() {
  if (!file_) Raise(kBadFileNameOrNumber);
  if (std::fflush(file_) != 0) RaiseErrno(errno);
  if (fseeko(file_, 0, SEEK_END) != 0) RaiseErrno(errno);
  int64_t end = ftello(file_);
  if (fseeko(file_, position_, SEEK_SET) != 0) RaiseErrno(errno);
  lastWasWrite_ = false;
  return end;
}

std::string ReadWholeFile(const std::string& path, int64_t maxBytes) {
  BinaryFile f(path, BinaryFile::Mode::Read);
  int64_t n = f.Length();
  if (n > maxBytes) Raise(kOutOfMemory);
  return f.ReadAt(0, static_cast<size_t>(n));
}

void WriteFileReplacing(const std::string& path, const std::string& bytes) {
  std::string temp = TemporaryNameBeside(path);
  try {
    BinaryFile f(temp, BinaryFile::Mode::Create);
    f.Write(bytes);
    f.Close();
    ReplaceFile(temp, path);
  } catch (...) {
    RemoveIfExists(temp);
    throw;
  }
}

}  // namespace rt
