#include "HusVipDesign.h"

#include <algorithm>
#include <memory>

#include "CKLhDecompressor.h"
#include "CKWinMemory.h"
#include "DesignSourceCheck.h"

namespace thumb {
namespace {

constexpr int64_t kStitchCountAt = 4;  // 32-bit
constexpr int64_t kMaxXAt = 12, kMaxYAt = 14, kMinXAt = 16, kMinYAt = 18;
constexpr int64_t kSectionOffsetsAt[] = {20, 24, 28};  // 32-bit each
constexpr int16_t kExpanderLevel = 4;
constexpr int kMemoryCaseHandling = 2;
constexpr uint8_t kColourChange = 0x84;
constexpr size_t kHusVipKeepAbove = 1;

// Expands one compressed section, keeping at most `limit` bytes.
std::vector<uint8_t> ExpandSection(const DesignBytes& file, int64_t begin, int64_t end, int64_t limit) {
  std::string packed = file.Slice(begin, end - begin);
  CKWinMemory input("", nullptr, 0, kMemoryCaseHandling);
  CKWinMemory output("", nullptr, 0, kMemoryCaseHandling);
  input.Create(-1);
  // Only the stitch count is read back: a damaged or hostile stream that
  // expands to far more stops at that bound instead of filling memory.
  output.Create(static_cast<int32_t>(limit));
  input.WriteBuffer(packed.data(), static_cast<int32_t>(packed.size()));
  input.Seek(0);
  output.Seek(0);
  // What a damaged stream yields is drawn: the expander's status is not looked at.
  std::unique_ptr<CKLhDecompressor> expander(new CKLhDecompressor(kExpanderLevel));
  expander->Decompress(input, output, -1);
  const std::vector<uint8_t>& expanded = output.data();
  return {expanded.begin(), expanded.begin() + std::min<int64_t>(limit, static_cast<int64_t>(expanded.size()))};
}

}  // namespace

HusVipSections ExpandHusVipSections(const DesignBytes& file) {
  const int64_t claimed = file.U32(kStitchCountAt);
  if (claimed > kMaxHusVipStitches) throw BadDesignFile();
  int64_t bounds[4];
  for (int k = 0; k < 3; ++k) bounds[k] = file.U32(kSectionOffsetsAt[k]);
  bounds[3] = file.Size();
  for (int k = 0; k < 3; ++k)
    if (bounds[k] > bounds[k + 1]) throw BadDesignFile();
  HusVipSections sections;
  // A stitch needs its attribute: a header that claims more stitches than the
  // attribute section holds would otherwise make millions of points of
  // nothing out of a few bytes. Moves a short section lacks are 0.
  // Each section holds one byte a stitch: expanded one byte further than the
  // count, a section that disagrees with the header is damage, as the engine
  // refuses it.
  std::vector<uint8_t>* parts[] = {&sections.attributes, &sections.xMoves, &sections.yMoves};
  for (int k = 0; k < 3; ++k) {
    *parts[k] = ExpandSection(file, bounds[k], bounds[k + 1], claimed + 1);
    if (!sourcecheck::HusVipSectionDamage(claimed, static_cast<int64_t>(parts[k]->size())).empty())
      throw BadDesignFile();
  }
  return sections;
}

void ReadHusVipBlocks(const DesignBytes& file, const HusVipSections& sections,
                      const HusVipRules& rules, DesignBuilder& out) {
  DesignExtents extents;  // from the header: there is no extents pass
  extents.maxX = file.S16(kMaxXAt);
  extents.maxY = file.S16(kMaxYAt);
  extents.minX = file.S16(kMinXAt);
  extents.minY = file.S16(kMinYAt);
  out.SetExtents(extents);

  const auto count = static_cast<int64_t>(sections.attributes.size());
  int16_t x = extents.CentreX(), y = extents.CentreY();
  int32_t changes = 0;
  ThumbColour colour = rules.colour(0, 0);
  int64_t u = 0;
  while (u < count) {
    const ThumbColour blockColour = colour;
    const uint8_t* attributes = sections.attributes.data();
    int64_t t = std::find(attributes + u, attributes + count, kColourChange) - attributes;
    bool changesColour = t < count;
    if (changesColour) {
      out.CountNeedleChange();
      colour = rules.colour(++changes, out.Colours());
    } else {
      t = count - 1;
    }
    if (t == u && changesColour) {  // a block that opens with the change makes none
      u += rules.openingChangeStitches;
      continue;
    }
    std::vector<ThumbPoint> points;
    for (int64_t i = u; i <= t; ++i) {
      if (!rules.draws(attributes[i])) continue;
      x = Wrap16(x + static_cast<int8_t>(sections.xMoves[static_cast<size_t>(i)]));
      y = Wrap16(y + static_cast<int8_t>(sections.yMoves[static_cast<size_t>(i)]));
      points.push_back({x, -int32_t{y}});
    }
    out.RecordBlock(std::move(points), blockColour, out.NextBlockNumber(), kHusVipKeepAbove);
    u = t + 1;
  }
}

}  // namespace thumb
