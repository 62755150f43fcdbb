#include "DriveMedia.h"

#include <sys/stat.h>

#include <cstdlib>
#include <map>

#include "BinaryFile.h"
#include "FloppyDeviceMedium.h"
#include "ImageFile.h"
#include "ImageMedium.h"
#include "RuntimeError.h"
#include "Strings.h"

namespace sector {

namespace {

constexpr int64_t kLargestSettingsFile = 1 << 20;

struct DriveEntry {
  std::string path;
  bool installed = false;
  std::shared_ptr<DiscMedium> medium;
};

// Never destroyed: callers flush what they write, and a program's own
// statics may still reach a drive while the process ends.
std::map<uint8_t, DriveEntry>& Drives() {
  static auto* drives = new std::map<uint8_t, DriveEntry>;
  return *drives;
}

std::string DriveLetter(uint8_t drive) { return std::string(1, static_cast<char>('A' + drive % 26)); }

std::string DefaultDevice(uint8_t drive) { return "/dev/fd" + std::to_string(drive); }

// A real drive is a device node under /dev, named directly or through a
// link; a regular file there (an image in /dev/shm) is an image like any other.
bool IsDevicePath(const std::string& path) {
  if (path.rfind("/dev/", 0) != 0) return false;
  struct stat st {};
  return ::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode);
}

std::shared_ptr<DiscMedium> OpenMedium(const std::string& setting) {
  std::string path = LinkTarget(setting);
  if (!IsDevicePath(path)) return OpenImageMedium(setting);
  uint8_t unit = 0;
  if (path.back() >= '0' && path.back() <= '3') unit = static_cast<uint8_t>(path.back() - '0');
  return OpenFloppyDeviceMedium(path, unit, OpenDevicePort(path));
}

// The value of one key in the INI text: sections and keys without regard to
// case, blanks around them ignored.
std::string ValueIn(const std::string& text, const std::string& section, const std::string& key) {
  bool inSection = false;
  size_t at = 0;
  while (at < text.size()) {
    size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    std::string line = rt::Trim(text.substr(at, end - at));
    at = end + 1;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.size() >= 2 && line.front() == '[' && line.back() == ']') {
      inSection = rt::EqualsNoCase(rt::Trim(line.substr(1, line.size() - 2)), section);
      continue;
    }
    size_t equals = line.find('=');
    if (inSection && equals != std::string::npos && rt::EqualsNoCase(rt::Trim(line.substr(0, equals)), key))
      return rt::Trim(line.substr(equals + 1));
  }
  return {};
}

}  // namespace

std::string SectorSettingsFile() {
  if (const char* x = std::getenv("XDG_CONFIG_HOME"); x && *x) return std::string(x) + "/Vorla/Hoopsector.ini";
  const char* home = std::getenv("HOME");
  return std::string(home ? home : "") + "/.config/Vorla/Hoopsector.ini";
}

namespace {

// The settings text, read again only when the file changed: the controller
// asks for a drive's medium at every sector.
const std::string& SettingsText() {
  static std::string path, text;
  static struct timespec modified {};
  static off_t size = -1;
  static ino_t inode = 0;
  std::string now = SectorSettingsFile();
  struct stat st {};
  if (::stat(now.c_str(), &st) != 0) {
    path = now;
    size = -1;
    text.clear();
    return text;
  }
  // The inode too: a file replaced by a rename within one clock tick keeps size and time.
  if (now == path && st.st_ino == inode && st.st_size == size && st.st_mtim.tv_sec == modified.tv_sec &&
      st.st_mtim.tv_nsec == modified.tv_nsec)
    return text;
  path = now;
  size = st.st_size;
  inode = st.st_ino;
  modified = st.st_mtim;
  try {
    text = rt::ReadWholeFile(now, kLargestSettingsFile);
  } catch (const rt::RuntimeError&) {
    text.clear();
  }
  return text;
}

}  // namespace

std::string SectorSetting(const std::string& section, const std::string& key, const std::string& defaultValue) {
  std::string value = ValueIn(SettingsText(), section, key);
  return value.empty() ? defaultValue : value;
}

std::string DrivePathSetting(uint8_t drive) {
  return SectorSetting("Drives", DriveLetter(drive), DefaultDevice(drive));
}

std::shared_ptr<DiscMedium> MediumOfDrive(uint8_t drive) {
  DriveEntry& entry = Drives()[drive];
  if (entry.installed && entry.medium) return entry.medium;
  std::string path = DrivePathSetting(drive);
  if (!entry.medium || path != entry.path) {
    if (entry.medium) entry.medium->Flush();
    entry.medium = OpenMedium(path);
    entry.path = path;
  }
  return entry.medium;
}

void InstallMedium(uint8_t drive, std::shared_ptr<DiscMedium> medium) {
  DriveEntry& entry = Drives()[drive];
  if (entry.medium) entry.medium->Flush();
  entry = {};
  if (medium) {
    entry.medium = std::move(medium);
    entry.installed = true;
  }
}

void RevalidateAllMedia() {
  for (auto& [drive, entry] : Drives())
    if (entry.medium) entry.medium->Revalidate();
}

void FlushAllMedia() {
  for (auto& [drive, entry] : Drives())
    if (entry.medium) entry.medium->Flush();
}

}  // namespace sector
