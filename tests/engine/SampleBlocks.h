#pragma once
// The shared sample design as colour blocks of stitches, and the test that a
// design read from a sample sews them: each stitch of random1.csv must be met
// by a record read as a stitch, in order, in the block of the same number.
#include <cmath>
#include <fstream>
#include <string>
#include <vector>

namespace sampleblocks {

struct Point {
  double x, y;
};
using Blocks = std::vector<std::vector<Point>>;

// Positions in 0.1 mm, Y down, as QEP keeps them. A colour break before any
// stitch of its block opens no block.
inline Blocks CsvBlocks(const std::string& path) {
  Blocks blocks(1);
  std::ifstream in(path);
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind("\"*\"", 0) != 0) continue;
    std::vector<std::string> fields;
    for (size_t at = 0; (at = line.find('"', at)) != std::string::npos;) {
      size_t end = line.find('"', at + 1);
      fields.push_back(line.substr(at + 1, end - at - 1));
      at = end + 1;
    }
    if (fields[2] == "STITCH") blocks.back().push_back({std::stod(fields[3]), std::stod(fields[4])});
    if (fields[2] == "COLOR_BREAK" && !blocks.back().empty()) blocks.emplace_back();
  }
  if (blocks.back().empty()) blocks.pop_back();
  return blocks;
}

inline Blocks SampleCsvBlocks() { return CsvBlocks(std::string(HOOP_SAMPLES_DIR) + "/random1.csv"); }

// What a sample's own file forces a test to accept beyond its stitches.
enum class Allowance {
  None,
  // The file brings the needle to a block's first stitch by a jump and sews
  // on from there: the jumps of a block before its first stitch count.
  JumpsBeforeFirstStitch,
  // The file marks its stitches as jumps: every place the needle goes counts.
  JumpsAsStitches,
  // The file holds one colour: its stitches are compared as one block.
  OneBlock,
};

// The stitches of a QEP body (records with type, x, y) by colour block. A
// block without a stitch (a colour change before the first stitch or after
// the last) is left out.
template <typename Record>
Blocks StitchBlocks(const std::vector<Record>& records, Allowance allowance = Allowance::None) {
  Blocks blocks(1);
  bool stitched = false;  // the current block has a stitch
  for (const Record& r : records) {
    bool jump = r.type == 1;
    bool sews = r.type == 0 || (jump && allowance == Allowance::JumpsAsStitches) ||
                (jump && allowance == Allowance::JumpsBeforeFirstStitch && !stitched);
    if (r.type == 2 || (r.type >= 23 && r.type <= 30)) {
      if (!blocks.back().empty() && allowance != Allowance::OneBlock) blocks.emplace_back();
      stitched = false;
    } else if (sews) {
      blocks.back().push_back({double(r.x), double(r.y)});
      stitched = stitched || r.type == 0;
    }
  }
  if (blocks.back().empty()) blocks.pop_back();
  return blocks;
}

inline Blocks OneBlock(const Blocks& blocks) {
  Blocks one(1);
  for (const auto& b : blocks) one[0].insert(one[0].end(), b.begin(), b.end());
  return one;
}

// Empty when `read` sews `want`, else what is missing. Programs place the
// design where they like (one offset, taken from a stitch of the first block
// met by the csv's first stitch), round to their own units (up to 0.3 mm) and
// cut long stitches into shorter ones, so stitches between the csv's are allowed.
inline std::string MissingStitches(const Blocks& read, const Blocks& want, double tolerance = 3) {
  if (read.size() != want.size())
    return std::to_string(read.size()) + " colour blocks with stitches, not " + std::to_string(want.size());
  std::string firstMiss;
  for (size_t anchor = 0; anchor < read[0].size(); ++anchor) {
    double offsetX = read[0][anchor].x - want[0][0].x, offsetY = read[0][anchor].y - want[0][0].y;
    std::string miss;
    for (size_t b = 0; b < want.size() && miss.empty(); ++b) {
      size_t next = 0;
      for (size_t k = 0; k < want[b].size() && miss.empty(); ++k) {
        while (next < read[b].size() && (std::fabs(read[b][next].x - want[b][k].x - offsetX) > tolerance ||
                                         std::fabs(read[b][next].y - want[b][k].y - offsetY) > tolerance))
          ++next;
        if (next == read[b].size()) miss = "stitch " + std::to_string(k + 1) + " of block " + std::to_string(b + 1);
        ++next;
      }
    }
    if (miss.empty()) return "";
    if (firstMiss.empty()) firstMiss = miss;
  }
  return firstMiss.empty() ? "no stitch in the first block" : firstMiss;
}

}  // namespace sampleblocks
