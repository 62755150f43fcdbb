// The control's persisted state: the version, the extent, the stock
// BorderStyle and the custom property "ControlPicture". No design setting and
// no figure is kept. One "Name=value" line each; the picture as base64 PNG.
#include <QBuffer>
#include <QByteArray>
#include <map>
#include <sstream>

#include "HoopthumbCtrl.h"
#include "HoopthumbIds.h"

namespace {

constexpr char kVersionKey[] = "Version";
constexpr char kExtentXKey[] = "ExtentX";
constexpr char kExtentYKey[] = "ExtentY";
constexpr char kBorderStyleKey[] = "BorderStyle";
constexpr char kPictureKey[] = "ControlPicture";
// 16 MiB, tested before any parsing so an oversized state costs no further memory.
constexpr size_t kMaxStateBytes = size_t{16} << 20;
constexpr int kMaxExtent = 32767;

// Splits at the first '=' only, so the '=' padding that ends base64 text stays in the value. Lines
// without '=' are skipped, and the last of several equal names wins.
std::map<std::string, std::string> ParseLines(const std::string& state) {
  std::map<std::string, std::string> values;
  std::istringstream in(state);
  std::string line;
  while (std::getline(in, line)) {
    size_t eq = line.find('=');
    if (eq != std::string::npos) values[line.substr(0, eq)] = line.substr(eq + 1);
  }
  return values;
}

// The number must fill the whole text: "12px" stops after 2 of 4 characters and fails. stoi throws
// on empty or overflowing text, which also ends as false; `out` is written on success only.
bool ParseInt(const std::string& text, int low, int high, int& out) {
  try {
    size_t used = 0;
    int v = std::stoi(text, &used);
    if (used != text.size() || v < low || v > high) return false;
    out = v;
    return true;
  } catch (...) {
    return false;
  }
}

std::string EncodePicture(const QImage& picture) {
  if (picture.isNull()) return {};
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  picture.save(&buffer, "PNG");
  return png.toBase64().toStdString();
}

// Empty text is how EncodePicture writes a null picture, so it decodes to one. The abort option
// makes a stray character fail the load, where the default decoding would skip it.
bool DecodePicture(const std::string& text, QImage& out) {
  if (text.empty()) {
    out = QImage();
    return true;
  }
  auto decoded = QByteArray::fromBase64Encoding(QByteArray::fromStdString(text),
                                                QByteArray::AbortOnBase64DecodingErrors);
  return decoded && out.loadFromData(*decoded, "PNG");
}

}  // namespace

std::string CHoopthumbCtrl::SaveState() {
  std::ostringstream out;
  out << kVersionKey << '=' << thumbctrl::kControlStateVersion << '\n'
      << kExtentXKey << '=' << width() << '\n'
      << kExtentYKey << '=' << height() << '\n'
      << kBorderStyleKey << '=' << borderStyle_ << '\n'
      << kPictureKey << '=' << EncodePicture(picture_) << '\n';
  modified_ = false;
  return out.str();
}

// A saved form is outside input: every value is checked before any is used.
bool CHoopthumbCtrl::LoadState(const std::string& state) {
  if (state.size() > kMaxStateBytes) return false;
  auto values = ParseLines(state);
  int version = 0, w = 0, h = 0, style = 0;
  QImage picture;
  // Indexing the map adds an empty value for a missing name. A missing number therefore fails in
  // ParseInt, but a missing picture reads as no picture. Everything goes into locals, so a failure
  // at any point leaves the control as it was.
  if (!ParseInt(values[kVersionKey], 1, static_cast<int>(thumbctrl::kControlStateVersion), version) ||
      !ParseInt(values[kExtentXKey], 0, kMaxExtent, w) || !ParseInt(values[kExtentYKey], 0, kMaxExtent, h) ||
      !ParseInt(values[kBorderStyleKey], 0, 1, style) || !DecodePicture(values[kPictureKey], picture))
    return false;
  resize(w, h);
  // The fields are written directly because SetBorderStyle and SetPicture would mark the control
  // modified.
  borderStyle_ = static_cast<int16_t>(style);
  picture_ = picture;
  modified_ = false;
  update();
  return true;
}

// The widget's size and the design with its settings stay as they are.
void CHoopthumbCtrl::ResetState() {
  borderStyle_ = 0;
  picture_ = QImage();
  modified_ = false;
  update();
}
