// VP3: nested big-endian sections, each behind a three-byte marker; one colour
// section per colour block, with its start position, its RGB colour and its
// stitches.
#include <vector>

#include "DesignBytes.h"
#include "Readers.h"

namespace thumb {
namespace {

constexpr char kDesignMarker[] = {0, 2, 0};
constexpr char kHoopMarker[] = {0, 3, 0};
constexpr char kColourMarker[] = {0, 5, 0};
constexpr char kStitchMarker[] = {0, 1, 0};
constexpr int64_t kMarkerBytes = 3;

constexpr int64_t kDesignOffsetAt = 6;  // 16-bit, plus 8
constexpr int64_t kDesignOffsetBias = 8;
constexpr int64_t kHoopSkipAt = 8;  // 16-bit little-endian signed, from the design section
constexpr int64_t kHoopSkipBias = 34;
constexpr int64_t kHoopFieldsBytes = 42;
constexpr int64_t kSettingsTextBias = 26;
constexpr int64_t kThreadTextBias = 3;

// Within a colour section.
constexpr int64_t kStartXAt = 7;   // 32-bit signed, 1/100 of the file's unit
constexpr int64_t kStartYAt = 11;
constexpr int64_t kColourAt = 17;  // R, G, B
constexpr int64_t kThreadTextLengthAt = 25;
constexpr int64_t kThreadTextBias2 = 27;
constexpr int64_t kStartDivisor = 100;
// Within the stitch part that follows the thread texts.
constexpr int64_t kStitchMarkerAt = 8;
constexpr int64_t kStitchBytesAt = 12;  // 24-bit
constexpr int64_t kStitchesAt = 18;
constexpr int64_t kNextSectionBias = 16;

constexpr uint8_t kControl = 0x80;
constexpr uint8_t kLongMove = 0x01;
constexpr size_t kVp3KeepAbove = 1;

struct ColourSection {
  int32_t startX = 0, startY = 0;
  ThumbColour colour = 0;
  int64_t stitches = 0, stitchEnd = 0;
};

void RequireMarker(const DesignBytes& file, int64_t at, const char* marker) {
  if (!file.Matches(at, marker, kMarkerBytes)) throw BadDesignFile();
}

int64_t SkipText(const DesignBytes& file, int64_t at, int64_t bias) { return at + file.U16Be(at) + bias; }

ColourSection ReadColourSection(const DesignBytes& file, int64_t p, int64_t& next) {
  RequireMarker(file, p, kColourMarker);
  ColourSection section;
  section.startX = file.S32Be(p + kStartXAt);
  section.startY = file.S32Be(p + kStartYAt);
  section.colour = Rgb(file.U8(p + kColourAt), file.U8(p + kColourAt + 1), file.U8(p + kColourAt + 2));
  int64_t q = p + kThreadTextBias2 + file.U16Be(p + kThreadTextLengthAt);
  q = SkipText(file, q, 2);
  q = SkipText(file, q, 2);
  RequireMarker(file, q + kStitchMarkerAt, kStitchMarker);
  int64_t length = file.U24Be(q + kStitchBytesAt);
  section.stitches = q + kStitchesAt;
  section.stitchEnd = section.stitches + (length > 2 ? length - 2 : 0);
  file.Require(section.stitches, section.stitchEnd - section.stitches);
  next = q + kNextSectionBias + length;
  return section;
}

std::vector<ColourSection> ReadColourSections(const DesignBytes& file) {
  int64_t b = int64_t{file.U16Be(kDesignOffsetAt)} + kDesignOffsetBias;
  RequireMarker(file, b, kDesignMarker);
  int64_t t = b + kHoopSkipBias + file.S16(b + kHoopSkipAt);
  RequireMarker(file, t, kHoopMarker);
  int64_t u = t + kHoopFieldsBytes;
  u = SkipText(file, u, kSettingsTextBias);
  u = SkipText(file, u, kThreadTextBias);
  int count = file.U8(u);
  std::vector<ColourSection> sections;
  int64_t p = u + 1;
  for (int k = 0; k < count; ++k) sections.push_back(ReadColourSection(file, p, p));
  return sections;
}

// Walks one section's stitch records; visit(x, y) after each record's move.
template <typename Visit>
void WalkStitches(const DesignBytes& file, const ColourSection& s, int16_t& x, int16_t& y, Visit visit) {
  int64_t at = s.stitches;
  while (at + 2 <= s.stitchEnd) {
    if (file.U8(at) != kControl) {
      x = Wrap16(x + file.S8(at));
      y = Wrap16(y + file.S8(at + 1));
      at += 2;
    } else if (file.U8(at + 1) == kLongMove && at + 6 <= s.stitchEnd) {
      x = Wrap16(x + file.S16Be(at + 2));
      y = Wrap16(y + file.S16Be(at + 4));
      at += 6;
    } else {
      at += 2;
    }
    visit(x, y);
  }
}

int16_t StartX(const ColourSection& s) { return Wrap16(s.startX / kStartDivisor); }
int16_t StartY(const ColourSection& s) { return Wrap16(s.startY / kStartDivisor); }

}  // namespace

int32_t ReadVp3(const std::string& path, DesignBuilder& out) {
  std::string bytes;
  if (int32_t r = ReadDesignBytes(path, 0, bytes); r != kThumbLoaded) return r;
  DesignBytes file(bytes);
  out.ResetFigures();
  out.SetNeedleChanges(-1);
  std::vector<ColourSection> sections = ReadColourSections(file);

  // Every section starts at its own start position, as the engine reads it:
  // some programs set the sections' start flags only in the first one.
  DesignExtents extents;
  int16_t x = 0, y = 0;
  for (const ColourSection& s : sections) {
    x = StartX(s), y = Wrap16(-StartY(s));
    WalkStitches(file, s, x, y, [&](int16_t px, int16_t py) { extents.Include(px, py); });
  }
  out.SetExtents(extents);

  int16_t x0 = extents.CentreX(), y0 = extents.CentreY();
  for (const ColourSection& s : sections) {
    x = Wrap16(StartX(s) + x0);
    y = Wrap16(y0 - StartY(s));
    std::vector<ThumbPoint> points;
    WalkStitches(file, s, x, y, [&](int16_t px, int16_t py) { points.push_back({px, py}); });
    out.RecordBlock(std::move(points), s.colour, out.NextBlockNumber(), kVp3KeepAbove);
    out.CountNeedleChange();
  }
  return kThumbLoaded;
}

}  // namespace thumb
