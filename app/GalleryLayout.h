#pragma once
// The arithmetic of the gallery and of the colour layers panel, kept apart
// from the widgets so that it can be checked on its own: icon geometry and
// the gallery's 1-based scroll bar, what a gallery cell shows for a file, and
// the layer rows' scroll bar and texts. Sizes are in twips.
#include <cstdint>
#include <string>
#include <vector>

namespace hoopview {

constexpr int kMinIconSize = 800;
constexpr int kMaxIconSize = 4000;
constexpr int kDefaultIconSize = 1000;
constexpr int kGalleryGap = 100;       // between cells, and the left margin
constexpr int kGalleryFirstTop = 200;  // below the frame's caption
constexpr int kGalleryCaptionGap = 10;

struct GalleryGeometry {
  int iconSize = 0;  // the cell height
  int cellWidth = 0;
  long columns = 0, rows = 0;
  long Cells() const { return columns * rows; }
};
// The cells of one icon size (kept within 800..4000) in a frame of the given size.
GalleryGeometry GalleryGeometryFor(int iconSize, int frameWidth, int frameHeight, int captionHeight);
// The row pitch: a cell, its caption and the gap to the next row.
int GalleryRowPitch(const GalleryGeometry& g, int captionHeight);

// The gallery's scroll bar: its value is 1-based, cell j shows file list entry
// value - 1 + j. Counts are 32-bit at least, so a folder of any size scrolls
// to its last design.
struct GalleryScroll {
  long min = 1, max = 1, largeChange = 1, smallChange = 1;
};
GalleryScroll GalleryScrollFor(long totalFiles, long cells, long columns);

// What a gallery cell shows for a file of the list.
enum class GalleryShows {
  Design,            // drawn by the thumbnail control
  Picture,           // the file itself is a picture
  CompanionPicture,  // a picture beside the file, or "No Icon Available: "
  NoIcon,            // "No Icon Available: " and the name
};
GalleryShows GalleryShowsFor(const std::string& fileName);
// The picture kept beside a QCD, QSS or FPT design: the path with its last
// three characters replaced by GW6, GW9 or GW7; "" for other files.
std::string CompanionPicturePath(const std::string& designPath);
extern const char* const kNoIconText;

// The colour layers panel: one row per colour block, 1910 twips apart.
constexpr int kLayerRowPitch = 1910;
constexpr int kLayerBarHeight = 195;
constexpr int kLayerThumbnailSize = 1500;

struct LayerScroll {
  long max = 0, largeChange = 1;
};
LayerScroll LayerScrollFor(long blocks, int scrollBarHeight);

// "1/1. 523st.": block number, palette number, stitches of the block.
std::string LayerCaption(long block, long paletteNumber, long stitches);
std::string LayerTipText(const std::string& caption, int red, int green, int blue);

// The colour chooser's 16 custom colours (0x00BBGGRR): the bars' distinct
// colours in row order, the first 16 of them; black fills the cells left over,
// so a black bar needs no cell of its own.
std::vector<uint32_t> LayerCustomColours(const std::vector<uint32_t>& barColours);

}  // namespace hoopview
