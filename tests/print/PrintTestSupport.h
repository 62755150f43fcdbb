/*
 * Lets tests print without a printer: the hooks set by RecordInto make the printing code open a
 * RecordingSurface, which turns each drawing call into a PrintedOp in a Recording that the test
 * then reads. Drawing calls go through one step that raises the planned failure or stamps the page
 * number and stores the operation, while fit, finish and abort only set fields. The hooks are
 * global and hold the Recording by reference, so a test must keep it alive while printing and
 * reset the hooks afterwards. ExpDesign and WriteFile make small design files to print.
 */
#pragma once
// A printer surface that records what is printed, in exact twips, and
// fixtures shared by the printing tests.
#include <QImage>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "Printer.h"
#include "RuntimeError.h"

namespace printtest {

struct PrintedOp {
  enum Kind { Text, Box, FilledBox, Picture, NewPage } kind = Text;
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;  // Text: x1, y1; Picture: its area
  std::string text;
  bool bold = false;
  int sizeTwips = 0;  // Text: the font's size
  forms::ColourValue colour = 0;
  int page = 1;
  QImage image;
};

struct Recording {
  std::vector<PrintedOp> ops;
  int pages = 1;
  bool finished = false, aborted = false;
  double scale = 1, dx = 0, dy = 0;
  // The failing operation is not stored, so the count stays at failAt and any later one raises
  // too; -1 matches no count.
  int failAt = -1;  // the operation (counted from 0) that raises 482
  // The pointers lead into `ops`: further printing or resetting the recording makes them invalid.
  std::vector<const PrintedOp*> Texts(const std::string& text) const {
    std::vector<const PrintedOp*> found;
    for (const PrintedOp& op : ops)
      if (op.kind == PrintedOp::Text && op.text == text) found.push_back(&op);
    return found;
  }
  std::vector<const PrintedOp*> Of(PrintedOp::Kind kind) const {
    std::vector<const PrintedOp*> found;
    for (const PrintedOp& op : ops)
      if (op.kind == kind) found.push_back(&op);
    return found;
  }
};

class RecordingSurface : public forms::PrinterSurface {
 public:
  explicit RecordingSurface(Recording& r) : r_(r) {}
  static PrintedOp Op(PrintedOp::Kind kind, double x1 = 0, double y1 = 0, double x2 = 0, double y2 = 0) {
    PrintedOp op;
    op.kind = kind;
    op.x1 = x1, op.y1 = y1, op.x2 = x2, op.y2 = y2;
    return op;
  }
  void Fit(double scale, double dx, double dy) override {
    r_.scale = scale;
    r_.dx = dx;
    r_.dy = dy;
  }
  void Text(double x, double y, const std::string& text, bool bold, int sizeTwips) override {
    PrintedOp op = Op(PrintedOp::Text, x, y, x, y);
    op.text = text;
    op.bold = bold;
    op.sizeTwips = sizeTwips;
    Add(op);
  }
  void Box(double x1, double y1, double x2, double y2, forms::ColourValue c, bool filled) override {
    PrintedOp op = Op(filled ? PrintedOp::FilledBox : PrintedOp::Box, x1, y1, x2, y2);
    op.colour = c;
    Add(op);
  }
  void Picture(double x, double y, double w, double h, const QImage& image) override {
    PrintedOp op = Op(PrintedOp::Picture, x, y, x + w, y + h);
    op.image = image;
    Add(op);
  }
  void NewPage() override {
    // Added before the count goes up, so the break itself carries the page it ends: the first has
    // page 1.
    Add(Op(PrintedOp::NewPage));
    ++r_.pages;
  }
  void Finish() override { r_.finished = true; }
  void Abort() override {
    if (!r_.finished) r_.aborted = true;
  }

 private:
  void Add(PrintedOp op) {
    if (static_cast<int>(r_.ops.size()) == r_.failAt) rt::Raise(forms::kPrinterError, "Printer error");
    op.page = r_.pages;
    r_.ops.push_back(std::move(op));
  }
  Recording& r_;
};

// One system printer "Office Laser" with A4 paper, printing into `r`.
inline void RecordInto(Recording& r, forms::PaperSpec paper = forms::A4Paper()) {
  forms::PrinterHooksRef().systemPrinters = [] { return std::vector<std::string>{"Office Laser"}; };
  forms::PrinterHooksRef().paperOf = [paper](const std::string&) { return paper; };
  forms::PrinterHooksRef().openSurface = [&r](const forms::PrinterSetup&) {
    return std::unique_ptr<forms::PrinterSurface>(new RecordingSurface(r));
  };
}

// An EXP design: `colours` blocks, the whole `width` x `height` (0.1 mm).
inline std::string ExpDesign(int width, int height, int colours = 1) {
  std::string bytes;
  // Splits a distance into steps of at most 100, which fit a signed byte: 1234 becomes twelve of
  // 100 and one of 34, 567 five and one of 67, so ExpDesign(1234, 567) makes 19 moves.
  auto move = [&bytes](int total, bool alongX) {
    while (total > 0) {
      int step = total > 100 ? 100 : total;
      bytes += static_cast<char>(alongX ? step : 0);
      bytes += static_cast<char>(alongX ? 0 : step);
      total -= step;
    }
  };
  move(width, true);
  move(height, false);
  // The first block needs no change, so `colours` blocks take colours - 1 passes. The moves of -5
  // and +5 alternate, which keeps x between width - 5 and width.
  for (int c = 1; c < colours; ++c) {
    bytes += '\x80';
    bytes += '\x01';
    bytes += static_cast<char>(c % 2 ? -5 : 5);
    bytes += '\x00';
  }
  return bytes;
}

inline void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

}  // namespace printtest
