#include "CaptionFit.h"

#include <QFontMetricsF>
#include <algorithm>

namespace forms {
namespace {

constexpr double kShrinkStep = 0.97;  // each try is 3 % smaller than the last
constexpr int kMostTries = 120;       // down to about 3 % of the size given

QFont Scaled(const QFont& font, double scale) {
  QFont f = font;
  if (font.pixelSize() > 0) f.setPixelSize(std::max(1, static_cast<int>(font.pixelSize() * scale)));
  else f.setPointSizeF(std::max(1.0, font.pointSizeF() * scale));
  return f;
}

double WidestOf(const QFontMetricsF& m, const QStringList& lines) {
  double widest = 0;
  for (const QString& line : lines) widest = std::max(widest, m.horizontalAdvance(line));
  return widest;
}

bool Fits(const QFont& font, const QStringList& lines, QSizeF box) {
  QFontMetricsF m(font);
  return WidestOf(m, lines) <= box.width() && m.height() * lines.size() <= box.height();
}

bool IsBreakAfter(QChar c) { return c == ' ' || c == '-' || c == '_' || c == '.' || c == ','; }

// The caption in two lines as even as can be: after a blank or a mark where
// that costs little, else at any character.
QStringList TwoLines(const QString& caption, const QFontMetricsF& m) {
  int bestAny = 1, bestMark = -1;
  double widthAny = 1e300, widthMark = 1e300;
  for (int i = 1; i < caption.size(); ++i) {
    double width = std::max(m.horizontalAdvance(caption.left(i)), m.horizontalAdvance(caption.mid(i)));
    if (width < widthAny) widthAny = width, bestAny = i;
    if (IsBreakAfter(caption[i - 1]) && width < widthMark) widthMark = width, bestMark = i;
  }
  int at = bestMark > 0 && widthMark <= widthAny * 1.25 ? bestMark : bestAny;
  QString first = caption.left(at), second = caption.mid(at);
  if (first.endsWith(' ')) first.chop(1);  // the blank of a break is not shown
  return {first, second};
}

// The largest font, from `font` down, at which `lines` fit.
QFont LargestFitting(const QFont& font, const QStringList& lines, QSizeF box) {
  double scale = 1;
  QFont f = font;
  for (int i = 0; i < kMostTries && !Fits(f, lines, box); ++i) f = Scaled(font, scale *= kShrinkStep);
  return f;
}

double SizeOf(const QFont& f) { return f.pixelSize() > 0 ? f.pixelSize() : f.pointSizeF(); }

}  // namespace

CaptionFit FitCaption(const QString& caption, const QFont& font, QSizeF box) {
  const QStringList oneLine{caption};
  if (Fits(font, oneLine, box) || caption.size() < 2) return {font, oneLine};
  QFont single = LargestFitting(font, oneLine, box);
  QStringList two = TwoLines(caption, QFontMetricsF(font));
  QFont twoFont = LargestFitting(font, two, box);
  if (SizeOf(twoFont) > SizeOf(single)) return {twoFont, two};
  return {single, oneLine};
}

}  // namespace forms
