#pragma once
// The real sample designs, each written by another program. They all hold
// random1, whose extents random1.csv gives in 0.1 mm.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "ThumbDesign.h"
#include "ThumbTestFiles.h"

namespace thumbtest {

constexpr int32_t kRandom1Width = 947;   // EXTENTS_WIDTH 947.39
constexpr int32_t kRandom1Height = 969;  // EXTENTS_HEIGHT 968.85
constexpr int32_t kOneMillimetre = 10;

// Loads a copy of the sample `name` made in `folder`: the readers look for
// sidecars beside a design, and nothing may be written beside the originals.
inline ::testing::AssertionResult LoadSampleCopy(const TempFolder& folder, const std::string& name,
                                                 thumb::CThumbDesign& design) {
  namespace fs = std::filesystem;
  fs::path source = fs::path(HOOP_SAMPLES_DIR) / name;
  if (!fs::exists(source)) return ::testing::AssertionFailure() << source << " does not exist";
  fs::path copy = fs::path(folder.Path()) / name;
  fs::copy_file(source, copy);
  int32_t loaded = design.LoadThumbDesign(copy.string());
  if (loaded != 0) return ::testing::AssertionFailure() << "LoadThumbDesign gave " << loaded;
  return ::testing::AssertionSuccess();
}

inline void ExpectRandom1Extents(const thumb::CThumbDesign& design) {
  EXPECT_NEAR(design.DesignWidth(), kRandom1Width, kOneMillimetre);
  EXPECT_NEAR(design.DesignHeight(), kRandom1Height, kOneMillimetre);
}

}  // namespace thumbtest
