/*
 * Cuts a path after its last character that is neither blank nor dot, if that lies within the
 * name.
 */
#include "PlatformNames.h"

namespace rt {

std::string PlatformPath(const std::string& path) {
  size_t nameStart = path.rfind('/');
  nameStart = nameStart == std::string::npos ? 0 : nameStart + 1;
  size_t end = path.find_last_not_of(" .");
  if (end == std::string::npos || end < nameStart) return path;
  return path.substr(0, end + 1);
}

}  // namespace rt
