#pragma once
// Captions that must show whole in a box of fixed size (the name, figures and
// size of a catalogue cell, the labels of a design sheet): the font is made
// smaller until the caption fits on one line, or, where that would make it
// smaller than two lines would, the caption is split into two lines. The text
// itself is never cut.
#include <QFont>
#include <QSizeF>
#include <QStringList>

namespace forms {

struct CaptionFit {
  QFont font;         // the given font, or the same at a smaller size
  QStringList lines;  // one or two; joined they are the whole caption
};

// `box` is measured as QFontMetricsF(font) measures: in screen pixels, or in
// twips for the printer's font, whose pixel size is given in twips. The given
// font is kept when the caption fits in it on one line.
CaptionFit FitCaption(const QString& caption, const QFont& font, QSizeF box);

}  // namespace forms
