/*
 * Reads one folder into a sorted list of file names and keeps one of them selected. SetPath and
 * SetPattern store their value and call Refresh, which rebuilds the names through the wildcard
 * matcher. ShowNames puts given names in their place and sets a flag that makes Refresh return at
 * once until a pattern is set. The selection is an index into the names, so it is reset whenever
 * they are replaced.
 */
#include "FileList.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cctype>

#include "DesignPairJournal.h"
#include "RuntimeError.h"
#include "Strings.h"

namespace forms {
namespace {

constexpr int kInvalidPropertyArrayIndex = 381;

bool MatchFrom(const char* name, const char* pattern) {
  // Iterative wildcard match with one backtrack point: linear in practice.
  const char* starPattern = nullptr;
  const char* starName = nullptr;
  while (*name) {
    if (*pattern == '?' ||
        std::tolower(static_cast<unsigned char>(*pattern)) == std::tolower(static_cast<unsigned char>(*name))) {
      ++pattern;
      ++name;
    } else if (*pattern == '*') {
      starPattern = pattern++;
      starName = name;
    } else if (starPattern) {
      // On a mismatch the last star takes one more character and the rest of the pattern starts
      // over: for "a.b.c" against "*.c", the ".c" fails at the first dot and matches at the
      // second.
      pattern = starPattern + 1;
      name = ++starName;
    } else {
      return false;
    }
  }
  while (*pattern == '*') ++pattern;
  return *pattern == '\0';
}

bool LessNoCase(const std::string& a, const std::string& b) {
  std::string la = rt::LCase(a), lb = rt::LCase(b);
  // Names that differ only in case fall back to the exact comparison, which gives them a fixed
  // order.
  return la != lb ? la < lb : a < b;
}

}  // namespace

bool PatternMatches(const std::string& name, const std::string& pattern) {
  // "*.*" names every file, also one without a dot, as the platform's lists did.
  if (pattern == "*.*" || pattern == "*") return true;
  return MatchFrom(name.c_str(), pattern.c_str());
}

bool AnyPatternMatches(const std::string& name, const std::string& patterns) {
  size_t start = 0;
  while (start <= patterns.size()) {
    size_t end = patterns.find(';', start);
    if (end == std::string::npos) end = patterns.size();
    std::string one = rt::Trim(patterns.substr(start, end - start));
    // Empty pieces are skipped, so "*.a;" matches no more than "*.a", and an empty list matches
    // nothing.
    if (!one.empty() && PatternMatches(name, one)) return true;
    start = end + 1;
  }
  return false;
}

void FileList::SetPath(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) rt::Raise(rt::kPathNotFound);
  path_ = path;
  Refresh();
}

void FileList::SetPattern(const std::string& pattern) {
  pattern_ = pattern;
  showsNames_ = false;
  Refresh();
}

void FileList::ShowNames(std::vector<std::string> names) {
  names_ = std::move(names);
  listIndex_ = -1;
  showsNames_ = true;
}

void FileList::Refresh() {
  if (showsNames_) return;
  // Kept by name, since its index may differ once the names are read and sorted again.
  std::string selected = FileName();
  names_.clear();
  listIndex_ = -1;
  if (path_.empty()) return;
  DIR* dir = ::opendir(path_.c_str());
  if (!dir) return;
  std::vector<std::string> pairJournals;
  while (dirent* entry = ::readdir(dir)) {
    std::string name = entry->d_name;
    if (name == "." || name == "..") continue;
    // Journals are picked out before the pattern test, so they are settled whatever the pattern
    // is, and are not listed.
    if (rt::IsDesignPairJournalName(name)) {
      pairJournals.push_back(path_ + "/" + name);
      continue;
    }
    if (!AnyPatternMatches(name, pattern_)) continue;
    bool regular = entry->d_type == DT_REG;
    // Some file systems give no type, and a link has its own. stat follows the link, so a link to
    // a regular file is listed and a broken one is not.
    if (entry->d_type == DT_UNKNOWN || entry->d_type == DT_LNK) {
      struct stat st {};
      regular = ::stat((path_ + "/" + name).c_str(), &st) == 0 && S_ISREG(st.st_mode);
    }
    if (regular) names_.push_back(std::move(name));
  }
  ::closedir(dir);
  // A design whose sidecars a killed conversion left unfinished is shown
  // with the right ones.
  for (const std::string& journal : pairJournals) rt::SettleDesignPairJournal(journal);
  std::sort(names_.begin(), names_.end(), LessNoCase);
  // A refresh keeps the selected file selected while it is still listed.
  if (!selected.empty()) {
    auto it = std::find(names_.begin(), names_.end(), selected);
    if (it != names_.end()) listIndex_ = static_cast<long>(it - names_.begin());
  }
}

const std::string& FileList::List(long index) const {
  if (index < 0 || index >= ListCount()) rt::Raise(kInvalidPropertyArrayIndex, "Invalid property array index");
  return names_[static_cast<size_t>(index)];
}

void FileList::SetListIndex(long index) {
  if (index < -1 || index >= ListCount()) rt::Raise(rt::kInvalidPropertyValue);
  listIndex_ = index;
}

}  // namespace forms
