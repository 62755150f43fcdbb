/*
 * Loads a design file into memory and writes what the readers find into the design under load.
 * DesignBuilder holds that design by reference and keeps no state of its own. The colour count
 * doubles as the number of the last recorded block, so blocks must be recorded in design order and
 * the figures reset before the first one.
 */
#include "ReaderFrame.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace thumb {
namespace {

// Closes the descriptor on every way out.
struct FileDescriptor {
  int fd;
  ~FileDescriptor() {
    if (fd >= 0) ::close(fd);
  }
};

bool ReadFully(int fd, char* into, size_t count) {
  while (count > 0) {
    // A read may deliver less than was asked for, so the loop goes on from where it stopped; 0
    // means the file ended early and fails the load.
    ssize_t got = ::read(fd, into, count);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return false;
    into += got;
    count -= static_cast<size_t>(got);
  }
  return true;
}

}  // namespace

int32_t ReadDesignBytes(const std::string& path, size_t minimumLength, std::string& bytes,
                        int64_t maximumLength) {
  // Non-blocking, so that a FIFO or a device named like a design never stalls
  // the open; it is refused by the regular-file test right after.
  FileDescriptor file{::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)};
  if (file.fd < 0) return kThumbUnreadable;
  struct stat st{};
  if (::fstat(file.fd, &st) != 0 || !S_ISREG(st.st_mode)) return kThumbUnreadable;
  // Tested before the buffer is allocated, so the size of the file cannot force a huge allocation.
  if (st.st_size > maximumLength) return kThumbUnreadable;
  auto length = static_cast<size_t>(st.st_size);
  if (length < minimumLength) return kThumbUnreadable;
  bytes.assign(length, '\0');
  if (!ReadFully(file.fd, bytes.data(), length)) return kThumbUnreadable;
  return kThumbLoaded;
}

void DesignExtents::Include(int16_t x, int16_t y) {
  if (x < minX) minX = x;
  if (x > maxX) maxX = x;
  if (y < minY) minY = y;
  if (y > maxY) maxY = y;
}

// For -20 to 100 this is 20 - 60 = -40, which moves the range to -60 to 60. An odd span rounds
// down: 0 to 5 gives -2.
int16_t DesignExtents::CentreX() const { return Wrap16(-minX - (maxX - minX) / 2); }
int16_t DesignExtents::CentreY() const { return Wrap16(-minY - (maxY - minY) / 2); }

// Leaves the blocks, the extents and the size as they are.
void DesignBuilder::ResetFigures() {
  design_.stitches_ = 0;
  design_.colours_ = 0;
  design_.needleChanges_ = 0;
  design_.palette_.clear();
  design_.pointCounts_.clear();
}

void DesignBuilder::SetExtents(const DesignExtents& extents) {
  design_.minX_ = extents.minX;
  design_.minY_ = extents.minY;
  design_.maxX_ = extents.maxX;
  design_.maxY_ = extents.maxY;
  // The widest span, -32768 to 32767, is 65535 and needs more than 16 bits.
  design_.width_ = int32_t{extents.maxX} - extents.minX;
  design_.height_ = int32_t{extents.maxY} - extents.minY;
}

void DesignBuilder::SetDesignSize(int32_t width, int32_t height) {
  design_.width_ = width;
  design_.height_ = height;
}

void DesignBuilder::CountExtraStitch(int32_t number) {
  if (design_.drawNeedle_ == 0 || design_.drawNeedle_ == number) ++design_.stitches_;
}

void DesignBuilder::LimitColours(int32_t atMost) {
  // Lowering the count also lowers the next block number: capped at 95, each further block is
  // number 96 again and overwrites the palette entry and point count of the one before.
  if (design_.colours_ > atMost) design_.colours_ = atMost;
}

void DesignBuilder::RecordBlock(std::vector<ThumbPoint>&& points, ThumbColour colour,
                                int32_t paletteNumber, size_t keepAbove) {
  int32_t number = ++design_.colours_;
  auto slot = static_cast<size_t>(number);
  if (design_.palette_.size() < slot) design_.palette_.resize(slot);
  if (design_.pointCounts_.size() < slot) design_.pointCounts_.resize(slot);
  design_.palette_[slot - 1] = {colour, paletteNumber};
  // Taken before the points are moved into the block below.
  auto count = static_cast<int32_t>(points.size());
  design_.pointCounts_[slot - 1] = count;
  // Counted even when the block is too short to be kept; a drawNeedle_ of 0 selects every block.
  if (design_.drawNeedle_ == 0 || design_.drawNeedle_ == number) design_.stitches_ += count;
  if (points.size() > keepAbove)
    design_.blocks_.push_back(StitchBlock{std::move(points), colour, number});
}

}  // namespace thumb
