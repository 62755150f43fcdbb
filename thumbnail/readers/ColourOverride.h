#pragma once
// Colours of the designs that carry none of their own: the design's
// ColourOverrideFile (4 bytes R, G, B, unused per entry) when there is one,
// else the default colours.
#include <cstdint>
#include <string>

#include "../ThumbCanvas.h"

namespace thumb {

// A longer sidecar is not ours to trust and is ignored.
constexpr int64_t kMaxColourOverrideBytes = 600;

// Whether replacing the path's last three characters names a file in the
// design's own folder.
bool HasSidecarName(const std::string& designPath);
// The path without its last three characters plus `extension`, found in its
// folder without regard to case.
std::string SidecarPath(const std::string& designPath, const std::string& extension);

// The sidecar's name: the design path without its last three characters plus
// "rgb", found in its folder without regard to case.
std::string ColourOverridePath(const std::string& designPath);

// True when the sidecar exists, is a regular file of at most 600 bytes and
// could be read; its bytes are then in `buffer`.
bool LoadColourOverride(const std::string& designPath, std::string& buffer);

class BlockColours {
 public:
  explicit BlockColours(const std::string& designPath);
  bool HasOverride() const { return hasOverride_; }
  // Override entry n (from 1) when the sidecar holds it, else PecThreads entry n.
  ThumbColour Entry(int32_t n) const;

 private:
  std::string override_;
  bool hasOverride_ = false;
};

}  // namespace thumb
