#pragma once
// The file behind a disc image: where a symbolic link leads, an exclusive
// lock that other processes honour, and saving a new image in its place.
//
// An image is saved by writing a new file beside it and renaming that over
// it, so a lock on the image's own file would stay behind on the replaced
// file. The lock is handed on instead: the saver locks the new file before
// the rename, and a caller that was waiting on the old file finds, once it
// gets it, that the name now names another file and waits for that one. An
// image that does not exist yet is locked through its folder.
#include <string>

namespace sector {

// The path a chain of symbolic links ends at (the path itself when it is no
// link); relative links count from the folder of the link. The end need not
// exist.
std::string LinkTarget(const std::string& path);

// Takes the exclusive lock of the open file `fd`, waiting at most
// `waitSeconds` and letting pending messages run: 0 when taken, else the
// errno (EWOULDBLOCK when another holder kept it all that time).
int LockWithin(int fd, double waitSeconds);

class ImageLock {
 public:
  ImageLock() = default;
  ~ImageLock() { Release(); }
  ImageLock(const ImageLock&) = delete;
  ImageLock& operator=(const ImageLock&) = delete;

  // Locks the image at `target` (or its folder while it does not exist),
  // waiting at most `waitSeconds` and letting pending messages run. False
  // when another holder kept it all that time; true without a lock when
  // there is nothing to lock (no folder, a file that cannot be opened or is
  // no regular file).
  bool Acquire(const std::string& target, double waitSeconds);
  bool Held() const { return fileFd_ >= 0 || folderFd_ >= 0; }
  // The new image file `fd` (locked already) is now the image: its lock is
  // kept, the old file's dropped.
  void Adopt(int fd);
  void Release();

 private:
  int fileFd_ = -1;
  int folderFd_ = -1;
};

// Writes `bytes` as the new image at `target`: a file beside it, flushed,
// locked first when `lock` is held, renamed over the image, and the folder
// flushed. The old image's permission bits carry over. False with the reason
// in `failure` when any step failed; the image is then as it was, unless
// only the flush of the folder failed after the rename.
bool SaveImageReplacing(const std::string& target, const std::string& bytes, ImageLock& lock,
                        std::string& failure);

}  // namespace sector
