/*
 * Reads and writes the INI text as a list of sections with their entries. Each get, save or delete
 * works on the file afresh: Load parses it into a Store, the call looks up or changes an entry,
 * and a change goes back through Save, which renders the whole Store. Nothing is cached between
 * calls. Lines the parser skips, such as notes without an equals sign, are gone after the next
 * write.
 */
#include "Settings.h"

#include <cstdlib>
#include <vector>

#include "BinaryFile.h"
#include "FileSystem.h"
#include "RuntimeError.h"
#include "Strings.h"

namespace forms {
namespace {

struct Entry {
  std::string key;
  std::string value;
};
struct Section {
  std::string name;
  std::vector<Entry> entries;
};
using Store = std::vector<Section>;

// Line breaks and backslashes are escaped so that any value survives one line.
std::string Escape(const std::string& value) {
  std::string out;
  for (char c : value) {
    if (c == '\\') out += "\\\\";
    else if (c == '\n') out += "\\n";
    else if (c == '\r') out += "\\r";
    else out += c;
  }
  return out;
}

std::string Unescape(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    // A backslash at the very end has nothing to pair with and is kept as it stands.
    if (text[i] != '\\' || i + 1 == text.size()) {
      out += text[i];
      continue;
    }
    // Pairs are consumed from left to right, so the stored text \\n gives a backslash and an n,
    // not a line break.
    char next = text[++i];
    out += next == 'n' ? '\n' : next == 'r' ? '\r' : next;
  }
  return out;
}

Store Parse(const std::string& text) {
  Store store;
  size_t pos = 0;
  while (pos < text.size()) {
    size_t end = text.find('\n', pos);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(pos, end - pos);
    pos = end + 1;
    // Drops the end of a CRLF line; a carriage return inside a value is stored escaped, so none is
    // lost here.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.size() >= 2 && line.front() == '[' && line.back() == ']') {
      store.push_back({line.substr(1, line.size() - 2), {}});
      continue;
    }
    // The first equals sign splits the line, so a value may contain more of them: a=b=c gives key
    // a and value b=c.
    size_t eq = line.find('=');
    if (eq == std::string::npos || store.empty()) continue;
    store.back().entries.push_back({line.substr(0, eq), Unescape(line.substr(eq + 1))});
  }
  return store;
}

std::string Render(const Store& store) {
  std::string text;
  for (const Section& s : store) {
    // A section whose last key was deleted disappears from the file.
    if (s.entries.empty()) continue;
    text += "[" + s.name + "]\n";
    for (const Entry& e : s.entries) text += e.key + "=" + Escape(e.value) + "\n";
    text += "\n";
  }
  return text;
}

Store Load(const std::string& appName) {
  std::string path = SettingsFileOf(appName);
  if (!rt::FileExists(path)) return {};
  return Parse(rt::ReadWholeFile(path, 16 << 20));
}

void Save(const std::string& appName, const Store& store) {
  rt::MakeFolder(SettingsFolder(), 0700);
  rt::WriteFileReplacing(SettingsFileOf(appName), Render(store));
}

// The first match wins. The pointer goes into the vector, so adding a section can invalidate it.
Section* FindSection(Store& store, const std::string& name) {
  for (Section& s : store)
    if (rt::EqualsNoCase(s.name, name)) return &s;
  return nullptr;
}

Entry* FindEntry(Section& section, const std::string& key) {
  for (Entry& e : section.entries)
    if (rt::EqualsNoCase(e.key, key)) return &e;
  return nullptr;
}

// An application name becomes a file name: it must not leave the folder.
std::string SafeFileStem(const std::string& appName) {
  std::string stem;
  for (char c : appName) stem += (c == '/' || c == '\0') ? '_' : c;
  // These names would mean a folder or nothing; .. becomes _.. and an empty name becomes _.
  if (stem.empty() || stem == "." || stem == "..") stem = "_" + stem;
  return stem;
}

}  // namespace

std::string SettingsFolder() {
  // An empty XDG_CONFIG_HOME counts as unset.
  if (const char* x = std::getenv("XDG_CONFIG_HOME"); x && *x) return std::string(x) + "/Vorla";
  const char* home = std::getenv("HOME");
  return std::string(home ? home : "") + "/.config/Vorla";
}

std::string SettingsFileOf(const std::string& appName) {
  return SettingsFolder() + "/" + SafeFileStem(appName) + ".ini";
}

std::string GetSetting(const std::string& appName, const std::string& section, const std::string& key,
                       const std::string& defaultValue) {
  Store store = Load(appName);
  Section* s = FindSection(store, section);
  Entry* e = s ? FindEntry(*s, key) : nullptr;
  return e ? e->value : defaultValue;
}

void SaveSetting(const std::string& appName, const std::string& section, const std::string& key,
                 const std::string& value) {
  Store store = Load(appName);
  Section* s = FindSection(store, section);
  if (!s) {
    store.push_back({section, {}});
    // Taken after push_back, which may move the sections in memory.
    s = &store.back();
  }
  if (Entry* e = FindEntry(*s, key)) e->value = value;
  else s->entries.push_back({key, value});
  Save(appName, store);
}

void DeleteSetting(const std::string& appName, const std::string& section, const std::string& key) {
  Store store = Load(appName);
  Section* s = FindSection(store, section);
  if (!s) return;
  for (auto it = s->entries.begin(); it != s->entries.end(); ++it) {
    if (rt::EqualsNoCase(it->key, key)) {
      s->entries.erase(it);
      Save(appName, store);
      return;
    }
  }
}

}  // namespace forms
