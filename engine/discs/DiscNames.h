#pragma once
// Names read from a disc directory are outside input: they are shown only
// with their NUL and control bytes turned into "?", and become local file
// names only through LocalFileNameFor.
#include <string>

namespace engine::disc {

// The name with every byte below 32 (and DEL) shown as "?"; length kept.
std::string ShownName(const std::string& discName);
// A file name in `folder` for a design named `discName` on a disc: path
// separators, control bytes and a name of only dots are replaced, so the
// result never leaves the folder; an empty name becomes "DISC".
std::string LocalFileNameFor(const std::string& folder, const std::string& discName);

}  // namespace engine::disc
