/*
 * Reads and writes single keys of the INI file that belongs to a design, and converts notes
 * between real line breaks and a stored mark. Reading and writing both take the path from
 * DesignInfoFileOf, so they work on the same file. Reading turns a runtime error into an empty
 * string, while writing lets it reach the caller. ShownDesignNotes asks DesignInfoProblem first
 * and reads the notes only when that has nothing to report.
 */
#include "DesignInfo.h"

#include "FileSystem.h"
#include "PrivateProfile.h"
#include "RuntimeError.h"
#include "Strings.h"

namespace hoopview {
namespace {

const char* kWriteSection = "data";
const char* kReadSection = "DATA";
const char* kLineBreakMark = "<br>";

}  // namespace

std::string DesignInfoFileOf(const std::string& designPath, rt::NoCaseResolver* names) {
  // Only the file name is lower-cased: the folder is spelt as it exists.
  std::string folder = rt::FolderOf(designPath);
  std::string name = rt::LCase(rt::NameOf(designPath)) + ".ini";
  // The root folder is its own slash, so no second one is added: "/" gives "/rose.dst.ini", while
  // "/a" gives "/a/rose.dst.ini".
  std::string path = folder.empty() ? name : (folder == "/" ? "/" : folder + "/") + name;
  return names ? names->Resolve(path) : rt::ResolveNoCase(path);
}

std::string ReadDesignInfo(const std::string& key, const std::string& designPath, rt::NoCaseResolver* names) {
  try {
    return rt::Trim(ini::GetPrivateProfileString(kReadSection, key, "", DesignInfoFileOf(designPath, names)));
  } catch (const rt::RuntimeError&) {
    return {};
  }
}

void WriteDesignInfo(const std::string& key, const std::string& value, const std::string& designPath) {
  // The profile layer would refuse it with no more than "Invalid procedure call".
  if (value.find_first_of("\r\n") != std::string::npos)
    rt::Raise(rt::kInvalidArgument, "A line break is not allowed in a description.");
  ini::WritePrivateProfileString(kWriteSection, key, value, DesignInfoFileOf(designPath));
}

std::string ReadDesignNotes(const std::string& designPath, rt::NoCaseResolver* names) {
  return ReadDesignInfo("notes", designPath, names);
}

std::string DesignInfoProblem(const std::string& designPath) {
  std::string file = DesignInfoFileOf(designPath);
  try {
    // A file of exactly kMaxProfileBytes still passes. An error while looking at the file counts
    // as nothing to report.
    if (rt::FileExists(file) && rt::FileLen(file) > ini::kMaxProfileBytes)
      return "The information file is larger than 1 MB, not read.";
  } catch (const rt::RuntimeError&) {
  }
  return {};
}

std::string ShownDesignNotes(const std::string& designPath, const std::string& lineBreak) {
  std::string problem = DesignInfoProblem(designPath);
  if (!problem.empty()) return "(" + problem + ")";
  return StoredNotesToText(ReadDesignNotes(designPath), lineBreak);
}

std::string NotesToStored(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r') {
      // CR LF is one break, so its LF is skipped: "a\r\nb" becomes "a<br>b", not "a<br><br>b".
      if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
      out += kLineBreakMark;
    } else if (text[i] == '\n') {
      out += kLineBreakMark;
    } else {
      out += text[i];
    }
  }
  return out;
}

std::string StoredNotesToText(const std::string& stored, const std::string& lineBreak) {
  return rt::Replace(stored, kLineBreakMark, lineBreak);
}

}  // namespace hoopview
