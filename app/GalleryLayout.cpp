/*
 * Computes how many cells fit the gallery, how its scroll bar runs, which kind of picture a file
 * gets, and the scroll range and texts of the layer rows. GalleryGeometryFor comes first: its
 * Cells() and columns are the figures GalleryScrollFor is made to take. The functions keep no
 * state, so they can be called again after any resize.
 */
#include "GalleryLayout.h"

#include <algorithm>

#include "Numbers.h"
#include "Strings.h"

namespace hoopview {
namespace {

constexpr double kCellAspect = 1.19;
constexpr int kRowCaptionRoom = 90;  // what a row needs below its caption

}  // namespace

const char* const kNoIconText = "No Icon Available: ";

// With icon size 1000, caption 210 and a frame of 9000 by 6000, a cell is 1190 wide: 9000 / 1290
// gives 6 columns and 6000 / 1400 gives 4 rows.
GalleryGeometry GalleryGeometryFor(int iconSize, int frameWidth, int frameHeight, int captionHeight) {
  GalleryGeometry g;
  // A stored size beyond the slider's end is taken as its end.
  g.iconSize = std::clamp(iconSize, kMinIconSize, kMaxIconSize);
  g.cellWidth = rt::CLng(g.iconSize * kCellAspect);
  g.columns = static_cast<long>(rt::Int(static_cast<double>(frameWidth) / (g.cellWidth + kGalleryGap)));
  g.rows = static_cast<long>(
      rt::Int(static_cast<double>(frameHeight) / ((g.iconSize + kGalleryGap) + captionHeight + kRowCaptionRoom)));
  // A negative frame size would give negative counts; they become 0, and Cells() with them.
  g.columns = std::max(g.columns, 0L);
  g.rows = std::max(g.rows, 0L);
  return g;
}

int GalleryRowPitch(const GalleryGeometry& g, int captionHeight) { return g.iconSize + kGalleryGap + captionHeight; }

GalleryScroll GalleryScrollFor(long totalFiles, long cells, long columns) {
  GalleryScroll s;
  s.largeChange = cells;
  s.smallChange = columns;
  // 30 files in 24 cells give max 7, where the last cell shows entry 7 - 1 + 23 = 29, the final
  // one counting from 0. When all files fit, max is 1 and the bar has nowhere to go.
  s.max = cells - 1 < totalFiles ? totalFiles - (cells - 1) : 1;
  s.min = s.max == 0 ? 0 : 1;
  return s;
}

GalleryShows GalleryShowsFor(const std::string& fileName) {
  // Compares the last three characters without looking for a dot, so "a.jpeg" ends in PEG and
  // counts as a design.
  std::string ext = rt::UCase(fileName.size() >= 3 ? fileName.substr(fileName.size() - 3) : fileName);
  if (ext == "CND") return GalleryShows::NoIcon;
  if (ext == "QCD" || ext == "QSS" || ext == "FPT") return GalleryShows::CompanionPicture;
  if (ext == "JPG" || ext == "BMP" || ext == "GIF") return GalleryShows::Picture;
  return GalleryShows::Design;
}

std::string CompanionPicturePath(const std::string& designPath) {
  // Guards the subtraction below, which would wrap round for a shorter path.
  if (designPath.size() < 3) return "";
  std::string ext = rt::UCase(designPath.substr(designPath.size() - 3));
  const char* companion = ext == "QCD" ? "GW6" : ext == "QSS" ? "GW9" : ext == "FPT" ? "GW7" : nullptr;
  if (!companion) return "";
  return designPath.substr(0, designPath.size() - 3) + companion;
}

LayerScroll LayerScrollFor(long blocks, int scrollBarHeight) {
  LayerScroll s;
  long contentRows = (kLayerRowPitch * blocks) / kLayerRowPitch;
  // 10 blocks and a bar 6000 high: 3 whole rows fit, so max is 7.
  s.max = std::max(0L, contentRows - static_cast<long>(rt::Int(static_cast<double>(scrollBarHeight) / kLayerRowPitch)));
  s.largeChange = rt::CLng(static_cast<double>(scrollBarHeight) / kLayerRowPitch);
  return s;
}

std::string LayerCaption(long block, long paletteNumber, long stitches) {
  return std::to_string(block) + "/" + std::to_string(paletteNumber) + ". " + std::to_string(stitches) + "st.";
}

std::string LayerTipText(const std::string& caption, int red, int green, int blue) {
  return caption + " Red:" + std::to_string(red) + " Green:" + std::to_string(green) + " Blue:" + std::to_string(blue);
}

std::vector<uint32_t> LayerCustomColours(const std::vector<uint32_t>& barColours) {
  constexpr size_t kCustomColours = 16;
  std::vector<uint32_t> custom(kCustomColours, 0);
  size_t filled = 0;
  for (uint32_t colour : barColours) {
    if (filled == kCustomColours) break;
    // Searches the unfilled cells too. They hold 0, so black is found there and skipped: red, red,
    // black, blue gives red, blue and 14 black cells.
    if (std::find(custom.begin(), custom.end(), colour) != custom.end()) continue;
    custom[filled++] = colour;
  }
  return custom;
}

}  // namespace hoopview
