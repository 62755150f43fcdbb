#pragma once
// The program's file names follow the platform it was written for, where a
// name's trailing blanks and dots are not part of it: "DESIGN   " (a name
// without extension, padded to three blank letters) and "DESIGN." both name
// the file DESIGN. Every file operation of this runtime goes through here.
#include <string>

namespace rt {

// `path` with the trailing blanks and dots of its last component dropped; the
// components "." and ".." and a name of nothing but blanks and dots are kept.
std::string PlatformPath(const std::string& path);

}  // namespace rt
