#pragma once
// Whether a file can hold a design of its format at all, judged from its
// length and its header before anything is read as records: a file cut inside
// its fixed header or its first record, or whose header contradicts itself in
// a way no design can (an offset that points before its header ends or past
// the end of the file, sections out of order, a count of records that no file
// can hold, or that the file does not hold), is damaged; converting or drawing
// it would only show something that is not the design. A design that is
// merely short, or ends without its end record, passes: it is what the file
// holds.
//
// Formats are named by the engine's DesignFormatCode (below).
// Every function is pure and safe to call from any thread.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace sourcecheck {

// The engine's DesignFormatCode of each format, which the engine checks
// against its own list when it is built.
enum DesignFormatCode : int16_t {
  kDst = 0, kDsb = 1, kDsz = 2, kKsm = 3, kQep = 4, kT01 = 5, kCnd = 6, kExp = 7, kQcd = 8, kT03 = 9,
  k10o = 10, kNoExtension = 11, kVst = 12, kXxx = 13, kEmd = 14, kJef = 15, kSew = 16, kUxx = 17,
  kPes = 18, kPcm = 19, kPcs = 20, kHus = 21, kVip = 22, kShv = 23, kTap = 24, kT04 = 25, kT05 = 26,
  kVp3 = 27, kFormatCount = 28
};

// The bytes of the file at `offset`, at most `count`, short at its end.
using ReadAt = std::function<std::string(int64_t offset, size_t count)>;

// Why a file of `length` bytes cannot be a design of format `code`, or ""
// when it may be one. Codes without a format pass.
std::string DamageOf(int16_t code, int64_t length, const ReadAt& readAt);

// The largest record count a design may claim: the engine's own pivot file
// counts its stitches in seven digits, so no design it converts holds more.
inline constexpr int64_t kMostRecords = 9'999'999;

// A HUS or VIP section, expanded no further than `recordCount` + 1 bytes,
// must hold exactly one byte a record; why it does not, or "".
std::string HusVipSectionDamage(int64_t recordCount, int64_t expandedLength);

// The largest hoop of any format is 400 mm; a design that reads ten times as
// wide or high (0.1 mm units) is no design but damage read as one.
inline constexpr double kLargestHoopSize = 4000;
inline constexpr double kMostPlausibleSize = 10 * kLargestHoopSize;
bool SizeIsPlausible(double width, double height);

}  // namespace sourcecheck
