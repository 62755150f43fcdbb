// The monochrome pictures inside PES and SEW output, read back from the
// written files: every picture shows the whole design (or block) fitted to
// its frame with the aspect kept and centred, wherever the design lies
// relative to its origin, and a line stays a line at the small sizes.
//
// Set HOOP_PICTURE_DIR to a folder to keep the written designs there, then
// look at their pictures with scripts/embedded-pictures.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "ConversionFixtures.h"
#include "TestBytes.h"

using namespace fixture;

namespace {

struct Picture {
  int width = 0, height = 0;
  std::vector<bool> pixels;
  bool At(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height && pixels[y * width + x]; }
};

Picture Unpack(const std::string& b, size_t at, int bytesPerRow, int rows, bool lsbFirst) {
  Picture p{bytesPerRow * 8, rows, std::vector<bool>(static_cast<size_t>(bytesPerRow * 8 * rows))};
  for (int y = 0; y < rows; ++y)
    for (int x = 0; x < p.width; ++x) {
      const int byte = Byte(b, at + y * bytesPerRow + x / 8);
      p.pixels[y * p.width + x] = (byte & (lsbFirst ? 1 << (x % 8) : 0x80 >> (x % 8))) != 0;
    }
  return p;
}

// The 32 x 30 drawing inside each 48 x 38 PEC picture (its frame's inner
// area: columns 8 to 39, rows 5 to 34); picture 0 the whole design.
std::vector<Picture> PecDrawings(const std::string& pes) {
  const size_t pec = Byte(pes, 8) | Byte(pes, 9) << 8 | Byte(pes, 10) << 16;
  const int colours = Byte(pes, pec + 48) + 1;
  const size_t graphics = pec + 512 + (Byte(pes, pec + 514) | Byte(pes, pec + 515) << 8 | Byte(pes, pec + 516) << 16);
  std::vector<Picture> out;
  for (int i = 0; i <= colours; ++i) {
    const Picture whole = Unpack(pes, graphics + 228 * i, 6, 38, true);
    Picture inner{32, 30, std::vector<bool>(32 * 30)};
    for (int y = 0; y < 30; ++y)
      for (int x = 0; x < 32; ++x) inner.pixels[y * 32 + x] = whole.At(8 + x, 5 + y);
    out.push_back(inner);
  }
  return out;
}

struct SewPictures {
  Picture whole128x90, whole64x48, whole48x32;
  std::vector<Picture> blocks64x48, blocks24x22;
};

SewPictures SewDrawings(const std::string& sew) {
  SewPictures p{Unpack(sew, 6102 + 2, 16, 90, false), Unpack(sew, 1084 + 2, 8, 48, false),
                Unpack(sew, 74 + 2, 6, 32, false), {}, {}};
  for (int i = 0; i < std::min(Byte(sew, 0), 12); ++i) {
    p.blocks64x48.push_back(Unpack(sew, 1084 + 386 * (i + 1) + 2, 8, 48, false));
    p.blocks24x22.push_back(Unpack(sew, 268 + 68 * i + 2, 3, 22, false));
  }
  return p;
}

struct PixelBox {
  int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
  int Width() const { return right - left + 1; }
  int Height() const { return bottom - top + 1; }
};

PixelBox SetPixels(const Picture& p) {
  PixelBox b;
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < p.width; ++x)
      if (p.At(x, y)) {
        b.left = std::min(b.left, x);
        b.right = std::max(b.right, x);
        b.top = std::min(b.top, y);
        b.bottom = std::max(b.bottom, y);
      }
  return b;
}

// Fitted: the axis that decides the scale spans the frame within two pixels
// of either side; the other is centred within a pixel and a half.
std::string Fitted(const Picture& p, bool widthDecides) {
  const PixelBox b = SetPixels(p);
  if (b.right < 0) return "empty picture";
  auto spans = [](int lo, int hi, int n) { return lo <= 2 && hi >= n - 3; };
  auto centred = [](int lo, int hi, int n) { return std::abs(lo + hi - (n - 1)) <= 3; };
  const bool ok = widthDecides ? spans(b.left, b.right, p.width) && centred(b.top, b.bottom, p.height)
                               : spans(b.top, b.bottom, p.height) && centred(b.left, b.right, p.width);
  if (ok) return "";
  return "set pixels " + std::to_string(b.left) + ".." + std::to_string(b.right) + " x " + std::to_string(b.top) +
         ".." + std::to_string(b.bottom) + " in " + std::to_string(p.width) + " x " + std::to_string(p.height);
}

// Lines drawn, not scattered dots: the set pixels touch each other.
int Pieces(const Picture& p) {
  std::vector<bool> seen(p.pixels.size());
  int pieces = 0;
  std::function<void(int, int)> fill = [&](int x, int y) {
    if (!p.At(x, y) || seen[y * p.width + x]) return;
    seen[y * p.width + x] = true;
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx) fill(x + dx, y + dy);
  };
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < p.width; ++x)
      if (p.At(x, y) && !seen[y * p.width + x]) {
        ++pieces;
        fill(x, y);
      }
  return pieces;
}

Picture Union(const std::vector<Picture>& parts) {
  Picture u = parts.at(0);
  for (const Picture& p : parts)
    for (size_t i = 0; i < u.pixels.size(); ++i) u.pixels[i] = u.pixels[i] || p.pixels[i];
  return u;
}

// Hand-made designs, positions in 0.1 mm with Y growing downwards, none of
// them centred on its origin. Each starts with a jump to its first point.
QepDesign Path(const std::vector<std::pair<int, int>>& points, size_t secondColourAt = 0) {
  QepDesign d;
  d.colours = secondColourAt ? 2 : 1;
  d.palette = secondColourAt ? Bytes({255, 0, 0, 0, 0, 255}) : Bytes({255, 0, 0});
  for (size_t i = 0; i < points.size(); ++i) {
    const int type = i == 0 ? 1 : (secondColourAt && i == secondColourAt ? 2 : 0);
    d.records.push_back({type, points[i].first, points[i].second});
  }
  return d;
}

// A square outline 40 mm wide, wholly right of and above its origin.
QepDesign OffCentreSquare() {
  std::vector<std::pair<int, int>> p;
  for (int i = 0; i <= 16; ++i) p.push_back({200 + 25 * i, -900});
  for (int i = 1; i <= 16; ++i) p.push_back({600, -900 + 25 * i});
  for (int i = 1; i <= 16; ++i) p.push_back({600 - 25 * i, -500});
  for (int i = 1; i <= 16; ++i) p.push_back({200, -500 - 25 * i});
  return Path(p);
}

// A zigzag bar `length` long and `thickness` high, from x0 on.
QepDesign Bar(int x0, int y0, int length, int thickness) {
  std::vector<std::pair<int, int>> p;
  for (int x = 0, up = 0; x <= length; x += 20, up ^= 1) p.push_back({x0 + x, y0 + (up ? 0 : thickness)});
  return Path(p);
}

// The same bar standing: taller than SEW's upright hoop, so SEW turns it.
QepDesign StandingBar(int x0, int y0, int length, int thickness) {
  QepDesign d = Bar(y0, x0, length, thickness);
  for (QepRecord& r : d.records) std::swap(r.x, r.y);
  return d;
}

// A ring 70 mm across around (-300, 250): its first half in one colour, the
// second in another.
QepDesign Ring() {
  std::vector<std::pair<int, int>> p;
  for (int deg = 0; deg <= 360; deg += 5) {
    const double a = deg * M_PI / 180;
    p.push_back({static_cast<int>(std::lround(-300 + 350 * std::cos(a))),
                 static_cast<int>(std::lround(250 + 350 * std::sin(a)))});
  }
  return Path(p, p.size() / 2);
}

struct DesignCase {
  const char* name;
  QepDesign design;
  bool wider;  // the design is wider than tall
};

std::vector<DesignCase> Designs() {
  return {{"square", OffCentreSquare(), false},
          {"bar", Bar(-200, -600, 1200, 40), true},
          {"ring", Ring(), false}};
}

std::string Written(const TempFolder& dir, const std::string& name, const std::string& ext, const QepDesign& d) {
  WriteQep(dir / (name + ".qep"), d);
  EXPECT_EQ(Convert(dir / (name + ".qep"), dir / (name + "." + ext)), 0) << name << "." << ext;
  if (const char* keep = std::getenv("HOOP_PICTURE_DIR"))
    std::filesystem::copy_file(dir / (name + "." + ext), std::string(keep) + "/" + name + "." + ext,
                               std::filesystem::copy_options::overwrite_existing);
  return ReadFile(dir / (name + "." + ext));
}

}  // namespace

TEST(EmbeddedPictures, PecPicturesFitTheWholeDesignWhereverItLies) {
  std::vector<DesignCase> designs = Designs();
  // Longer than the upright hoops: written for the turned 160 x 260 hoop.
  designs.push_back({"long-bar", Bar(-700, 300, 2200, 50), true});
  for (const DesignCase& c : designs) {
    TempFolder dir;
    const std::vector<Picture> pictures = PecDrawings(Written(dir, c.name, "pes", c.design));
    ASSERT_EQ(pictures.size(), static_cast<size_t>(c.design.colours + 1)) << c.name;
    const Picture& whole = pictures[0];
    EXPECT_EQ(Fitted(whole, c.wider), "") << c.name;
    const PixelBox b = SetPixels(whole);
    if (c.wider) {
      EXPECT_GT(b.Width(), 3 * b.Height()) << c.name;
    }
    EXPECT_EQ(Pieces(whole), 1) << c.name;
    // The whole design is its blocks together, each drawn where it lies.
    const std::vector<Picture> blocks(pictures.begin() + 1, pictures.end());
    EXPECT_EQ(Union(blocks).pixels, whole.pixels) << c.name;
  }
}

TEST(EmbeddedPictures, SewPicturesOfEverySizeFitTheWholeDesign) {
  std::vector<DesignCase> designs = Designs();
  // Written turned, as a bar across.
  designs.push_back({"standing-bar", StandingBar(300, -400, 1100, 40), true});
  for (const DesignCase& c : designs) {
    TempFolder dir;
    const SewPictures p = SewDrawings(Written(dir, c.name, "sew", c.design));
    ASSERT_EQ(p.blocks24x22.size(), static_cast<size_t>(c.design.colours)) << c.name;
    for (const Picture* whole : {&p.whole128x90, &p.whole64x48, &p.whole48x32}) {
      EXPECT_EQ(Fitted(*whole, c.wider), "") << c.name << " " << whole->width;
      EXPECT_EQ(Pieces(*whole), 1) << c.name << " " << whole->width;
      if (c.wider) {
        EXPECT_GT(SetPixels(*whole).Width(), 3 * SetPixels(*whole).Height()) << c.name;
      }
    }
    // The per-block pictures are lines too, and a design of one block fills
    // its frame with it; the whole 64 x 48 picture is its blocks together.
    for (const Picture& block : p.blocks24x22) EXPECT_EQ(Pieces(block), 1) << c.name;
    if (c.design.colours == 1) {
      EXPECT_EQ(Fitted(p.blocks24x22[0], c.wider), "") << c.name;
    }
    EXPECT_EQ(Union(p.blocks64x48).pixels, p.whole64x48.pixels) << c.name;
  }
}

TEST(EmbeddedPictures, ARingKeepsItsHoleAndItsHalvesTheirPlaces) {
  TempFolder dir;
  const QepDesign ring = Ring();
  const std::vector<Picture> pec = PecDrawings(Written(dir, "ring", "pes", ring));
  const SewPictures sew = SewDrawings(Written(dir, "ring", "sew", ring));
  for (const Picture* p : {&pec[0], &sew.whole128x90, &sew.whole48x32}) {
    const PixelBox b = SetPixels(*p);
    EXPECT_FALSE(p->At((b.left + b.right) / 2, (b.top + b.bottom) / 2)) << p->width;
  }
  // The first half runs through the bottom of the ring (Y grows downwards),
  // the second through the top.
  for (const auto& [first, second] : {std::pair{&pec[1], &pec[2]}, {&sew.blocks24x22[0], &sew.blocks24x22[1]}}) {
    EXPECT_GT(SetPixels(*first).bottom, SetPixels(*second).bottom) << first->width;
    EXPECT_LT(SetPixels(*second).top, SetPixels(*first).top) << first->width;
  }
}
