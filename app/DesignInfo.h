#pragma once
// The notes kept for a design in its DesignInfoFile (the design's path plus
// ".ini", found without regard to case; section "data", key "notes").
#include <string>

namespace rt {
class NoCaseResolver;
}

namespace hoopview {

// `names`, when given, finds the file for a whole page of designs with one
// reading of their folder.
std::string DesignInfoFileOf(const std::string& designPath, rt::NoCaseResolver* names = nullptr);
// The stored notes; "" when the file or the key is absent or unreadable.
std::string ReadDesignNotes(const std::string& designPath, rt::NoCaseResolver* names = nullptr);

}  // namespace hoopview
