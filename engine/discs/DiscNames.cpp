/*
 * Replaces control bytes in disc names, with "?" for display and "_" for local files, where
 * separators are replaced too.
 */
#include "DiscNames.h"

namespace engine::disc {

namespace {
constexpr unsigned char kFirstShown = 0x20;
constexpr unsigned char kDelete = 0x7F;
}  // namespace

std::string ShownName(const std::string& discName) {
  std::string out = discName;
  for (char& c : out)
    if (static_cast<unsigned char>(c) < kFirstShown || static_cast<unsigned char>(c) == kDelete) c = '?';
  return out;
}

std::string LocalFileNameFor(const std::string& folder, const std::string& discName) {
  std::string name;
  for (char c : discName) {
    unsigned char u = static_cast<unsigned char>(c);
    name += (u < kFirstShown || u == kDelete || c == '/' || c == '\\') ? '_' : c;
  }
  while (!name.empty() && name.back() == ' ') name.pop_back();
  // This test comes after the trailing blanks are gone, so ".. " is caught and becomes "__", and a
  // name of blanks alone becomes "DISC".
  if (name.find_first_not_of('.') == std::string::npos) name = name.empty() ? "DISC" : std::string(name.size(), '_');
  return folder.empty() ? name : folder + "/" + name;
}

}  // namespace engine::disc
