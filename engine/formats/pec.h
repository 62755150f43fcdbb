#pragma once
// The compact stitch coding of the PEC part of PES files: moves of one or two
// bytes per coordinate, long jumps flagged, colour changes as FE B0 and an
// alternating byte. The writer folds runs of jumps into one; the reader turns
// the bytes back into records. Both keep only their own small state and are
// safe to use from several threads on separate objects.
#include <cstdint>
#include <functional>
#include <string>

namespace engine::pec {

inline constexpr int kShortMin = -64;
inline constexpr int kShortMax = 63;
inline constexpr int kLongMin = -2048;  // the 12-bit range of the long form
inline constexpr int kLongMax = 2047;
inline constexpr unsigned char kLongForm = 0x80;
inline constexpr unsigned char kJumpFlag = 0x20;
inline constexpr unsigned char kTrimFlag = 0x10;
inline constexpr unsigned char kColourChangeLead = 0xFE;
inline constexpr unsigned char kColourChangeMark = 0xB0;
inline constexpr unsigned char kEndMark = 0xFF;
// Folded jumps stay pending while both sums stay below this (0.1 mm).
inline constexpr long kFoldLimit = 1200;

// One value: the short form when it fits and no flag is asked for, else the
// long form with the flags. The value must lie in the 12-bit range (else error 5).
std::string EncodeValue(long value, unsigned char flags = 0);
void AppendValue(std::string& out, long value, unsigned char flags = 0);  // EncodeValue onto `out`

// The record kinds the PEC coding knows; anything else is sewn as a stitch.
enum class PecKind { Stitch, Jump, ColourChange };

// The third PES pass: turns each record into PEC stitch bytes.
class StitchWriter {
 public:
  struct Record {
    PecKind kind = PecKind::Stitch;
    long deltaX = 0;   // +X right
    long deltaY = 0;   // +Y up, as the converter counts
    double posX = 0;   // absolute, after the move; Y grows downwards
    double posY = 0;
    bool code23 = false;  // a colour change that repeats the last point first
  };
  struct Output {
    std::string bytes;            // to append to the stitch data
    bool droppedColourChange = false;  // a second colour change in a row: not counted
  };

  Output Write(const Record& record);
  // The same onto the end of `out`; true for a dropped second colour change.
  bool Append(const Record& record, std::string& out);

  int32_t StartX() const { return startX_; }
  int32_t StartY() const { return startY_; }
  int64_t ByteCount() const { return byteCount_; }

 private:
  // Each appends its bytes to `out`.
  bool First(const Record& record, std::string& out);  // true when the record is handled
  void Stitch(long x, long y, std::string& out);
  void Jump(long x, long y, std::string& out);
  void ColourMark(std::string& out);
  void FlushWith(long x, long y, bool landsOnStitch, std::string& out);
  void Fold(long x, long y);

  bool started_ = false;
  bool pending_ = false;
  bool colourDeferred_ = false;
  bool lastWasColourChange_ = false;
  long sumX_ = 0;
  long sumY_ = 0;
  unsigned char colourByte_ = 2;
  int32_t startX_ = 0;
  int32_t startY_ = 0;
  int64_t byteCount_ = 0;
};

// Reads PEC stitch bytes back into records. `nextByte` gives the next byte of
// the stitch data, or -1 at the end of the file.
class StitchReader {
 public:
  struct Record {
    PecKind kind = PecKind::Stitch;
    long deltaX = 0;
    long deltaY = 0;  // +Y up
  };

  StitchReader(std::function<int()> nextByte, int64_t byteLimit)
      : next_(std::move(nextByte)), limit_(byteLimit) {}

  // False at the end: the byte limit reached or the file ended.
  bool Read(Record& record);
  int64_t BytesRead() const { return read_; }

 private:
  enum class Value { Number, ColourChange, Skip, End };
  Value ReadValue(long& value, bool& jump);
  int Next();

  std::function<int()> next_;
  int64_t limit_;
  int64_t read_ = 0;
};

}  // namespace engine::pec
