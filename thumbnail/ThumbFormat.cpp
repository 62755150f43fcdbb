/*
 * Picks a reader index from the file name alone; the file is not opened here. The path is cut to
 * its last component, then to the text after its last dot, and upper-cased; the U rule is tried
 * before the table is searched.
 */
#include "ThumbFormat.h"

#include <array>
#include <cctype>

namespace thumb {
namespace {

struct ExtensionEntry {
  const char* extension;
  ThumbFormatIndex index;
};

// Matched exactly; no entry begins with U, so the U rule can go first.
constexpr std::array<ExtensionEntry, 24> kExactExtensions{{
    {"VST", kThumbVst}, {"EXP", kThumbExp}, {"QEP", kThumbQep}, {"DST", kThumbDst},
    {"XXX", kThumbXxx}, {"JEF", kThumbJef}, {"SEW", kThumbSew}, {"EMD", kThumbEmd},
    {"10O", kThumb10o}, {"PCM", kThumbPcm}, {"PCS", kThumbPcs}, {"PES", kThumbPes},
    {"SHV", kThumbShv}, {"TAP", kThumbTap}, {"KSM", kThumbKsm}, {"DSB", kThumbDsb},
    {"DSZ", kThumbDsz}, {"T01", kThumbT01}, {"T03", kThumbT03}, {"T04", kThumbT04},
    {"T05", kThumbT05}, {"HUS", kThumbHus}, {"VIP", kThumbVip}, {"VP3", kThumbVp3},
}};

// Only '/' separates folders: "a.b/x" has no extension, while "a/x.v2.dst" gives "DST". The cast
// to unsigned char is needed because toupper is undefined for negative char values.
std::string UpperExtension(const std::string& path) {
  size_t slash = path.find_last_of('/');
  std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  size_t dot = name.find_last_of('.');
  if (dot == std::string::npos) return {};
  std::string ext = name.substr(dot + 1);
  for (char& c : ext) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return ext;
}

}  // namespace

ThumbFormatIndex GetThumbFormat(const std::string& path) {
  std::string ext = UpperExtension(path);
  if (!ext.empty() && ext[0] == 'U') return kThumbBarudanU;
  for (const ExtensionEntry& entry : kExactExtensions)
    if (ext == entry.extension) return entry.index;
  return kNoThumbFormat;
}

}  // namespace thumb
