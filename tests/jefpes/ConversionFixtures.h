#pragma once
// Small designs written as QEP files, conversions through the stitch stream
// converter and the records of QEP files read back, for the codec tests.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "BinaryFile.h"
#include "ByteHelpers.h"
#include "ModuleState.h"
#include "StitchConvert.h"

namespace fixture {

struct QepRecord {
  int type;  // 0 stitch, 1 jump, 2 colour change
  int x;
  int y;     // grows downwards
};

// A fresh folder for one test, removed with it.
class TempFolder {
 public:
  TempFolder() {
    char pattern[] = "/tmp/jefpes-XXXXXX";
    path_ = mkdtemp(pattern);
  }
  ~TempFolder() { std::filesystem::remove_all(path_); }
  std::string operator/(const std::string& name) const { return path_ + "/" + name; }
  const std::string& Path() const { return path_; }

 private:
  std::string path_;
};

inline std::string RightAligned(long v, size_t n) {
  std::string s = std::to_string(v);
  return s.size() >= n ? s.substr(s.size() - n) : std::string(n - s.size(), ' ') + s;
}

// A QEP design: the header's extents are taken from the records unless given.
struct QepDesign {
  std::vector<QepRecord> records;
  std::string palette;  // R, G, B a colour
  int colours = 1;
  bool explicitExtents = false;
  int plusX = 0, minusX = 0, plusY = 0, minusY = 0;  // "+X:", "-X:", "+Y:" (up), "-Y:" (down)
};

// A design of the given size centred on the origin: two stitches at its corners.
inline QepDesign Box(int width, int height) {
  QepDesign d;
  d.records = {{0, -width / 2, -height / 2}, {0, width - width / 2, height - height / 2}};
  return d;
}

inline void WriteQep(const std::string& path, const QepDesign& d) {
  int plusX = 0, minusX = 0, up = 0, down = 0;
  for (const auto& r : d.records) {
    plusX = std::max(plusX, r.x);
    minusX = std::max(minusX, -r.x);
    down = std::max(down, r.y);
    up = std::max(up, -r.y);
  }
  if (d.explicitExtents) {
    plusX = d.plusX;
    minusX = d.minusX;
    up = d.plusY;
    down = d.minusY;
  }
  std::string h(512, ' ');
  auto put = [&](size_t at, const std::string& s) { h.replace(at, s.size(), s); };
  put(38, "+X:" + RightAligned(plusX, 5) + "\r");
  put(47, "-X:" + RightAligned(minusX, 5) + "\r");
  put(56, "+Y:" + RightAligned(up, 5) + "\r");
  put(65, "-Y:" + RightAligned(down, 5) + "\r");
  put(103, engine::Int16ToBytes(d.colours));
  put(113, d.palette);
  std::string body = std::string("\x05\0\0\0\0", 5);
  for (const auto& r : d.records)
    body += std::string(1, static_cast<char>(r.type)) + engine::Int16ToBytes(r.x) + engine::Int16ToBytes(r.y);
  body += std::string("\x06\0\0\0\0", 5);
  rt::BinaryFile f(path, rt::BinaryFile::Mode::Create);
  f.Write(h + body);
  f.Close();
}

// Converts with the engine's default longest move, as an engine object sets it.
inline int16_t Convert(const std::string& from, const std::string& to) {
  engine::Module().maxStitchLen = 50;
  return engine::StitchConvertFiles(engine::Module(), from, to);
}

inline std::string ReadFile(const std::string& path) {
  rt::BinaryFile f(path, rt::BinaryFile::Mode::Read);
  return f.ReadAt(0, static_cast<size_t>(f.Length()));
}

// The records of a QEP file between its first and its end record.
inline std::vector<QepRecord> ReadQep(const std::string& path) {
  const std::string b = ReadFile(path);
  std::vector<QepRecord> out;
  for (size_t at = 512; at + 5 <= b.size(); at += 5) {
    const int type = static_cast<unsigned char>(b[at]) & 0x1F;
    if (type == 6) break;
    if (type == 5 || type == 4) continue;
    out.push_back({type, engine::BytesToInt16(b.substr(at + 1, 2)), engine::BytesToInt16(b.substr(at + 3, 2))});
  }
  return out;
}

// The stitches of `a` all come back in `b`, in order and exactly, up to one
// shift of the whole design (a PES start point may come back as a jump).
inline std::string SameNeedlePositions(const std::vector<QepRecord>& a, const std::vector<QepRecord>& b) {
  std::vector<QepRecord> stitches;
  for (const auto& r : a)
    if (r.type == 0) stitches.push_back(r);
  if (stitches.empty()) return "no stitches";
  for (size_t anchor = 0; anchor < b.size(); ++anchor) {
    const int dx = b[anchor].x - stitches[0].x, dy = b[anchor].y - stitches[0].y;
    size_t matched = 0;
    for (size_t i = anchor; i < b.size() && matched < stitches.size(); ++i)
      if (b[i].x - dx == stitches[matched].x && b[i].y - dy == stitches[matched].y) ++matched;
    if (matched == stitches.size()) return "";
  }
  return "stitch positions differ";
}

inline int Byte(const std::string& b, size_t at) { return static_cast<unsigned char>(b.at(at)); }

}  // namespace fixture
