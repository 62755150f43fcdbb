/*
 * Reads designs of three-byte records, with all differences between the formats supplied as
 * ThreeByteRules. One pass finds the extents for centring, a second may look for needle names, and
 * the main loop then walks the records stretch by stretch, each including the record that ends it.
 * The position carries on from stretch to stretch, drawn or not. The rules decode, endsBlock and
 * isColourChange are called untested and must be set; the other predicates may be empty.
 */
#include "ThreeByteFamily.h"

#include <vector>

#include "ColourOverride.h"

namespace thumb {
namespace {

// The DST colour cycle: default colours run through entries 1 to 93 and the
// count of colours never passes 96.
constexpr int32_t kDstLastCycledEntry = 93;
// One below the cap of 96, because the limit is applied before the next block raises the count.
constexpr int32_t kDstColoursCap = 95;

// U?? needle numbers: the flag byte before a colour code with all of these bits
// set lifts the needle by 10.
constexpr uint8_t kUxxHighNeedlePrefix = 0x92;
// The first record has no record before it, so its previous flag is this byte. It is read
// unchecked: a format that numbers needles needs files longer than 253 bytes.
constexpr size_t kUxxFirstPreviousFlagOffset = 253;

// A view of the records that copies nothing, so the bytes and the rules must outlive it.
class RecordRun {
 public:
  RecordRun(const std::string& bytes, const ThreeByteRules& rules)
      : data_(reinterpret_cast<const uint8_t*>(bytes.data())), rules_(rules) {
    // The test keeps the unsigned subtraction from wrapping on a short file; one or two bytes left
    // at the end are ignored.
    if (bytes.size() > rules.firstRecord) count_ = (bytes.size() - rules.firstRecord) / 3;
  }
  size_t Count() const { return count_; }
  ThreeByteRecord At(size_t i) const { return rules_.decode(data_ + rules_.firstRecord + 3 * i); }
  uint8_t FlagBefore(size_t i) const {
    return i == 0 ? data_[kUxxFirstPreviousFlagOffset] : At(i - 1).flag;
  }

 private:
  const uint8_t* data_;
  const ThreeByteRules& rules_;
  size_t count_ = 0;
};

bool HasHighNeedlePrefix(uint8_t previousFlag) {
  // 0xB2 passes, 0x90 does not because it lacks bit 0x02.
  return (previousFlag & kUxxHighNeedlePrefix) == kUxxHighNeedlePrefix;
}

// The needle a U?? colour code names, or 0 when it names none.
int32_t NamedNeedle(uint8_t flag, uint8_t previousFlag) {
  int32_t code = flag & 0x1F;
  int32_t lift = HasHighNeedlePrefix(previousFlag) ? 10 : 0;
  // Code 11 names needle 3, or 13 after the prefix. Needle 10 has its own code, 8 after the
  // prefix; a plain 8 names none.
  if (code >= 9 && code <= 17) return code - 8 + lift;
  if (code == 8 && lift != 0) return 10;
  return 0;
}

class UxxNeedles {
 public:
  // The extents pass: the number left at its end is the first block's needle.
  void Scan(const RecordRun& run) {
    for (size_t i = 0; i < run.Count(); ++i)
      if (int32_t n = NamedNeedle(run.At(i).flag, run.FlagBefore(i)); n != 0) {
        current_ = n;
        fileNamesNeedles_ = true;
      }
  }
  int32_t Current() const { return current_; }
  // A plain code 8 in a file that names no needle numbers the blocks in order.
  void AtColourChange(uint8_t flag, uint8_t previousFlag, int32_t closedBlockNumber) {
    // In a file that names needles, a change without a name keeps the current needle.
    if (int32_t n = NamedNeedle(flag, previousFlag); n != 0)
      current_ = n;
    else if (!fileNamesNeedles_)
      current_ = closedBlockNumber + 1;
  }

 private:
  int32_t current_ = 1;
  bool fileNamesNeedles_ = false;
};

DesignExtents ScanExtents(const RecordRun& run, const ThreeByteRules& rules) {
  DesignExtents extents;
  int16_t x = 0, y = 0;
  for (size_t i = 0; i < run.Count(); ++i) {
    ThreeByteRecord r = run.At(i);
    x = Wrap16(x + r.dx);
    y = Wrap16(y + r.dy);
    extents.Include(x, y);
    // The move of the end mark itself is still included; without an end rule the scan runs to the
    // last record.
    if (rules.isEndMark && rules.isEndMark(r.flag)) break;
  }
  return extents;
}

// Index of the record that ends the block opened at `from`, or Count().
size_t BlockEnd(const RecordRun& run, const ThreeByteRules& rules, size_t from) {
  // The record at `from` may itself be the end, which makes a stretch of one record.
  size_t end = from;
  while (end < run.Count() && !rules.endsBlock(run.At(end).flag)) ++end;
  return end;
}

bool BlockSews(const RecordRun& run, const ThreeByteRules& rules, size_t from, size_t last) {
  for (size_t j = from; j <= last; ++j)
    if (rules.makesStitch(run.At(j).flag)) return true;
  return false;
}

}  // namespace

// The one end test serves both the extents scan and the main loop, so both stop at the same
// record. The header length is also the minimum length, so a file with nothing after its header
// loads without blocks.
ThreeByteRules EndMarkedRules(const EndMarkedFormat& format, size_t header, size_t keepAbove) {
  ThreeByteRules rules;
  rules.decode = format.decode;
  rules.minimumLength = header;
  rules.firstRecord = header;
  rules.isEndMark = format.isEnd;
  rules.endsBlock = format.endsBlock;
  rules.isColourChange = format.isColourChange;
  rules.stopsReading = format.isEnd;
  rules.keepAbove = keepAbove;
  return rules;
}

int32_t ReadThreeByteDesign(const std::string& path, const ThreeByteRules& rules,
                            DesignBuilder& out) {
  std::string bytes;
  if (int32_t r = ReadDesignBytes(path, rules.minimumLength, bytes); r != kThumbLoaded) return r;
  out.ResetFigures();
  BlockColours colours(path);
  RecordRun run(bytes, rules);

  DesignExtents extents = ScanExtents(run, rules);
  out.SetExtents(extents);
  UxxNeedles needles;
  if (rules.numbersNeedles) needles.Scan(run);
  // With a colour override the entries run on past 93 and the colour count is not capped.
  bool cycles = rules.cyclesDefaultColours && !colours.HasOverride();

  int16_t x = extents.CentreX(), y = extents.CentreY();
  int32_t colourEntry = 1;
  bool blockRecorded = false;
  bool changePending = false;  // a colour change waits for a sewn block after it
  size_t i = 0;
  while (rules.leadsIn && i < run.Count() && rules.leadsIn(run.At(i).flag)) ++i;
  while (i < run.Count()) {
    if (cycles) {
      if (colourEntry > kDstLastCycledEntry) colourEntry = 1;
      out.LimitColours(kDstColoursCap);
    }
    uint8_t openingFlag = run.At(i).flag;
    // An ending record where a block would open is dropped together with its move. A colour change
    // among them takes the next colour but counts no needle change.
    if (rules.stepsOverOpening && rules.endsBlock(openingFlag)) {
      if (rules.isColourChange(openingFlag)) ++colourEntry;
      ++i;
      if (rules.stopsReading && rules.stopsReading(openingFlag)) break;
      continue;
    }
    size_t end = BlockEnd(run, rules, i);
    bool closed = end < run.Count();
    // Inclusive; the subtraction cannot wrap because i is below Count() here.
    size_t last = closed ? end : run.Count() - 1;

    // A stretch that sews nothing is not recorded, but its moves still count, or all later blocks
    // would be displaced.
    if (rules.makesStitch && !BlockSews(run, rules, i, last)) {
      for (size_t j = i; j <= last; ++j) {
        ThreeByteRecord r = run.At(j);
        if (rules.makesNoPoint && rules.makesNoPoint(r.flag)) continue;
        x = Wrap16(x + r.dx);
        y = Wrap16(y + r.dy);
      }
      i = last + 1;
      if (!closed) break;
      uint8_t flag = run.At(end).flag;
      if (rules.isColourChange(flag)) {
        // After a recorded block, the change that closed it has already moved the colour on. Sewn,
        // change, jumps, change, sewn therefore uses entries 1 and 2 and counts one needle change.
        if (!blockRecorded) ++colourEntry;
        // The number passed is that of the last recorded block, so without named needles the next
        // block gets its own number as needle.
        if (rules.numbersNeedles) needles.AtColourChange(flag, run.FlagBefore(end), out.NextBlockNumber() - 1);
      }
      if (rules.stopsReading && rules.stopsReading(flag)) break;
      continue;
    }
    // A change with nothing sewn after it never gets here and stays uncounted.
    if (changePending) {
      out.CountNeedleChange();
      changePending = false;
    }

    std::vector<ThumbPoint> points;
    points.reserve(last - i + 1);
    for (size_t j = i; j <= last; ++j) {
      ThreeByteRecord r = run.At(j);
      if (rules.makesNoPoint && rules.makesNoPoint(r.flag)) continue;
      x = Wrap16(x + r.dx);
      y = Wrap16(y + r.dy);
      points.push_back({x, -int32_t{y}});
    }
    // Read before RecordBlock raises the count.
    int32_t number = out.NextBlockNumber();
    int32_t entry = rules.numbersNeedles ? needles.Current() : colourEntry;
    int32_t paletteNumber = rules.numbersNeedles ? needles.Current() : number;
    out.RecordBlock(std::move(points), colours.Entry(entry), paletteNumber, rules.keepAbove);
    blockRecorded = true;

    i = last + 1;
    if (!closed) break;
    uint8_t flag = run.At(end).flag;
    if (rules.isColourChange(flag)) {
      // Without a stitch rule every block is recorded, so the change can count at once.
      if (rules.makesStitch) changePending = true;
      else out.CountNeedleChange();
      ++colourEntry;
      if (rules.numbersNeedles) needles.AtColourChange(flag, run.FlagBefore(end), number);
    }
    // Tested only after the block is recorded, so the stretch that the stop record closes is kept.
    if (rules.stopsReading && rules.stopsReading(flag)) break;
  }
  return kThumbLoaded;
}

}  // namespace thumb
