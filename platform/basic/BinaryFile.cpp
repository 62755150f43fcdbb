#include "BinaryFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <exception>
#include <utility>

#include "FileSystem.h"
#include "PlatformNames.h"
#include "RuntimeError.h"

namespace rt {

namespace {

// pread and pwrite may stop early (a signal): this carries on until `count`
// bytes are done or nothing more comes (the end of the file, for a read).
template <typename Call>
size_t Fully(size_t count, Call call) {
  size_t done = 0;
  while (done < count) {
    ssize_t n = call(done);
    if (n < 0) {
      if (errno == EINTR) continue;
      RaiseErrno(errno);
    }
    if (n == 0) break;
    done += static_cast<size_t>(n);
  }
  return done;
}

off_t At(int64_t offset, size_t done) { return static_cast<off_t>(offset + static_cast<int64_t>(done)); }

size_t ReadFully(int fd, char* out, size_t count, int64_t offset) {
  return Fully(count, [&](size_t done) { return ::pread(fd, out + done, count - done, At(offset, done)); });
}

// One read, for filling the window: a short one only makes a short window (the
// next read goes on from its end), so the end of the file costs no second call.
size_t ReadOnce(int fd, char* out, size_t count, int64_t offset) {
  for (;;) {
    const ssize_t n = ::pread(fd, out, count, static_cast<off_t>(offset));
    if (n >= 0) return static_cast<size_t>(n);
    if (errno != EINTR) RaiseErrno(errno);
  }
}

void WriteFully(int fd, const char* data, size_t count, int64_t offset) {
  size_t written = Fully(count, [&](size_t done) { return ::pwrite(fd, data + done, count - done, At(offset, done)); });
  if (written != count) RaiseErrno(EIO);
}

}  // namespace

BinaryFile::~BinaryFile() {
  if (fd_ < 0) return;
  try {
    Flush();
  } catch (...) {
  }
  ::close(fd_);
}

BinaryFile::BinaryFile(BinaryFile&& other) noexcept { *this = std::move(other); }

BinaryFile& BinaryFile::operator=(BinaryFile&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) {
      try {
        Flush();
      } catch (...) {
      }
      ::close(fd_);
    }
    fd_ = std::exchange(other.fd_, -1);
    writable_ = std::exchange(other.writable_, false);
    path_ = std::move(other.path_);
    position_ = other.position_;
    buffer_ = std::move(other.buffer_);
    windowStart_ = other.windowStart_;
    windowLength_ = std::exchange(other.windowLength_, 0);
    dirtyFrom_ = std::exchange(other.dirtyFrom_, kBufferSize);
    dirtyTo_ = std::exchange(other.dirtyTo_, 0);
  }
  return *this;
}

void BinaryFile::Reset() {
  fd_ = -1;
  writable_ = false;
  position_ = 0;
  windowStart_ = 0;
  windowLength_ = 0;
  dirtyFrom_ = kBufferSize;
  dirtyTo_ = 0;
}

void BinaryFile::Open(const std::string& path, Mode mode) {
  Close();
  const int flags = mode == Mode::Read ? O_RDONLY : mode == Mode::ReadWrite ? O_RDWR : O_RDWR | O_CREAT | O_TRUNC;
  int fd;
  do fd = ::open(PlatformPath(path).c_str(), flags | O_CLOEXEC, 0666);
  while (fd < 0 && errno == EINTR);
  if (fd < 0) RaiseErrno(errno);
  if (mode != Mode::Create && IsDirectory(path)) {
    ::close(fd);
    Raise(kPathFileAccessError);
  }
  Reset();
  fd_ = fd;
  writable_ = mode != Mode::Read;
  path_ = path;
  if (!buffer_) buffer_ = std::make_unique_for_overwrite<char[]>(kBufferSize);
}

void BinaryFile::Close() {
  if (fd_ < 0) return;
  std::exception_ptr failure;
  try {
    Flush();
  } catch (...) {
    failure = std::current_exception();
  }
  const int fd = fd_;
  Reset();
  const int closeError = ::close(fd) != 0 ? errno : 0;
  if (failure) std::rethrow_exception(failure);
  if (closeError) RaiseErrno(closeError);
}

void BinaryFile::CheckOpen() const {
  if (fd_ < 0) Raise(kBadFileNameOrNumber);
}

void BinaryFile::Flush() {
  if (dirtyTo_ <= dirtyFrom_) return;
  const size_t from = dirtyFrom_, to = dirtyTo_;
  // Marked clean first: a failed write is reported once, not again at Close.
  dirtyFrom_ = kBufferSize;
  dirtyTo_ = 0;
  WriteFully(fd_, buffer_.get() + from, to - from, windowStart_ + static_cast<int64_t>(from));
}

void BinaryFile::DropWindow() {
  windowStart_ = position_;
  windowLength_ = 0;
}

size_t BinaryFile::ReadIntoSlow(char* out, size_t count) {
  CheckOpen();
  size_t got = 0;
  while (got < count) {
    if (InWindow(position_)) {
      const size_t n = std::min(count - got, static_cast<size_t>(WindowEnd() - position_));
      std::memcpy(out + got, buffer_.get() + (position_ - windowStart_), n);
      got += n;
      position_ += static_cast<int64_t>(n);
      continue;
    }
    Flush();
    if (count - got >= kBufferSize) {  // a large read goes straight to its target
      DropWindow();
      const size_t n = ReadFully(fd_, out + got, count - got, position_);
      got += n;
      position_ += static_cast<int64_t>(n);
      break;
    }
    windowStart_ = position_;
    windowLength_ = 0;
    windowLength_ = ReadOnce(fd_, buffer_.get(), kBufferSize, position_);
    if (windowLength_ == 0) break;  // the end of the file
  }
  return got;
}

std::string_view BinaryFile::ReadViewSlow(size_t count) {
  viewBytes_.resize(count);
  viewBytes_.resize(ReadIntoSlow(viewBytes_.data(), count));
  return viewBytes_;
}

std::string BinaryFile::ReadAt(int64_t offset, size_t count) {
  Seek(offset);
  if (count <= kBufferSize) return std::string(ReadView(count));  // no filling before the copy
  // Only as much as the file holds from there is made ready: a block asked for
  // in one go may be far larger than a small design.
  count = std::min(count, static_cast<size_t>(std::max<int64_t>(0, Length() - offset)));
  std::string out(count, '\0');
  out.resize(ReadInto(out.data(), count));
  return out;
}

std::string BinaryFile::Read(size_t count) { return ReadAt(position_, count); }

void BinaryFile::WriteSlow(std::string_view bytes) {
  CheckOpen();
  if (!writable_) RaiseErrno(EBADF);
  while (!bytes.empty()) {
    const int64_t at = position_ - windowStart_;
    const bool fits = at >= 0 && at <= static_cast<int64_t>(windowLength_) && static_cast<size_t>(at) < kBufferSize;
    if (!fits) {
      Flush();
      DropWindow();
      if (bytes.size() >= kBufferSize) {  // a large write goes straight to the file
        WriteFully(fd_, bytes.data(), bytes.size(), position_);
        position_ += static_cast<int64_t>(bytes.size());
        DropWindow();
        return;
      }
      continue;
    }
    const size_t n = std::min(bytes.size(), kBufferSize - static_cast<size_t>(at));
    PutInWindow(static_cast<size_t>(at), bytes.substr(0, n));
    bytes.remove_prefix(n);
  }
}

void BinaryFile::WriteAt(int64_t offset, std::string_view bytes) {
  Seek(offset);
  Write(bytes);
}

void BinaryFile::Seek(int64_t offset) {
  CheckOpen();
  if (offset < 0) Raise(kBadFileNameOrNumber);
  position_ = offset;
}

int64_t BinaryFile::Length() {
  CheckOpen();
  struct stat st {};
  if (::fstat(fd_, &st) != 0) RaiseErrno(errno);
  // Bytes still in the window may lie beyond the end on disc.
  return std::max<int64_t>(st.st_size, windowLength_ > 0 ? WindowEnd() : 0);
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
