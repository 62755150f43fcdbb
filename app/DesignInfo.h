#pragma once
// The notes kept for a design in its DesignInfoFile (the design's path plus
// ".ini", found without regard to case; section "data", key "notes").
#include <string>

namespace hoopview {

std::string DesignInfoFileOf(const std::string& designPath);
// The stored notes; "" when the file or the key is absent or unreadable.
std::string ReadDesignNotes(const std::string& designPath);

}  // namespace hoopview
