/*
 * Finds and sets single values in INI text by splitting it into lines and working on offsets into
 * that text, so a write can copy everything around the changed line unaltered. Reading and writing
 * share the same path: DecodeText strips the mark, SplitLines cuts the lines, FindSection gives
 * the range of the section and KeyOf takes a line apart. The two functions that work on bytes
 * touch no file; the two that take a file name add the size limit, the handling of a missing file
 * and the replacing write. The string views made on the way point into the decoded text, which
 * must outlive them.
 */
#include "PrivateProfile.h"

#include <vector>

#include "BinaryFile.h"
#include "FileSystem.h"
#include "RuntimeError.h"
#include "Strings.h"
#include "TextEncoding.h"

namespace ini {
namespace {

// One line of the text: [begin, contentEnd) is its content, [contentEnd, end)
// its line break (CR LF, LF or CR; none on a last line without one).
struct Line {
  // Offsets into the whole text. Each line's end is the next line's begin, so the lines cover the
  // text without gaps.
  size_t begin, contentEnd, end;
};

// For "a", CR LF, LF, "b" the lines are {0,1,3}, {3,3,4} and {4,5,5}. A break at the very end adds
// no empty line after it, and empty text gives no lines.
std::vector<Line> SplitLines(std::string_view text) {
  std::vector<Line> lines;
  size_t pos = 0;
  while (pos < text.size()) {
    size_t stop = text.find_first_of("\r\n", pos);
    if (stop == std::string_view::npos) {
      lines.push_back({pos, text.size(), text.size()});
      break;
    }
    size_t next = stop + 1;
    if (text[stop] == '\r' && next < text.size() && text[next] == '\n') ++next;
    lines.push_back({pos, stop, next});
    pos = next;
  }
  return lines;
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view TrimBlanks(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

bool SameName(std::string_view a, std::string_view b) {
  return rt::EqualsNoCase(std::string(a), std::string(b));
}

// The section name of a "[name]" line; nullopt for any other line.
std::optional<std::string_view> SectionOf(std::string_view content) {
  content = TrimBlanks(content);
  if (content.empty() || content.front() != '[') return std::nullopt;
  content.remove_prefix(1);
  size_t close = content.find(']');
  // A header without its closing bracket still counts, with the rest of the line as its name; text
  // after the bracket is ignored.
  return TrimBlanks(close == std::string_view::npos ? content : content.substr(0, close));
}

struct KeyLine {
  std::string_view key, value;
};

std::optional<KeyLine> KeyOf(std::string_view content) {
  // The first "=" divides the line, so "a=b=c" has the key "a" and the value "b=c". A line without
  // one is no key line and is passed over.
  size_t eq = content.find('=');
  if (eq == std::string_view::npos) return std::nullopt;
  return KeyLine{TrimBlanks(content.substr(0, eq)), TrimBlanks(content.substr(eq + 1))};
}

std::string_view Unquoted(std::string_view value) {
  // The length check keeps a value that is a single quote character from being taken as both ends
  // of a pair.
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
    return value.substr(1, value.size() - 2);
  return value;
}

// Where a section lies: its header line and the line after its last line.
struct SectionSpan {
  size_t header, end;
};

// The span ends at the next header of whatever name, or at the end of the text. A later section of
// the same name is not searched, for reading or for writing.
std::optional<SectionSpan> FindSection(std::string_view text, const std::vector<Line>& lines,
                                       std::string_view section) {
  for (size_t i = 0; i < lines.size(); ++i) {
    auto name = SectionOf(text.substr(lines[i].begin, lines[i].contentEnd - lines[i].begin));
    if (!name || !SameName(*name, section)) continue;
    size_t end = i + 1;
    while (end < lines.size() && !SectionOf(text.substr(lines[end].begin, lines[end].contentEnd - lines[end].begin)))
      ++end;
    return SectionSpan{i, end};
  }
  return std::nullopt;
}

std::string_view ContentOf(std::string_view text, const Line& line) {
  return text.substr(line.begin, line.contentEnd - line.begin);
}

// Refuses what would change the structure of the text: a break would start a new line, a "]" would
// end the section name early, an "=" would end the key early, and a key starting with "[" would be
// read as a header. The emptiness test must come before front(), which needs at least one
// character.
void CheckWritable(std::string_view section, std::string_view key, std::string_view value) {
  auto hasBreak = [](std::string_view s) { return s.find_first_of("\r\n") != std::string_view::npos; };
  bool badSection = TrimBlanks(section).empty() || hasBreak(section) || section.find(']') != std::string_view::npos;
  bool badKey = TrimBlanks(key).empty() || hasBreak(key) || key.find('=') != std::string_view::npos ||
                TrimBlanks(key).front() == '[';
  if (badSection || badKey || hasBreak(value)) rt::Raise(rt::kInvalidArgument);
}

std::string ReadProfileFile(const std::string& file) {
  // The size is checked before the read, so a file over the limit is not loaded or cut short; one
  // of exactly the limit passes.
  if (rt::FileLen(file) > kMaxProfileBytes)
    rt::Raise(rt::kOutOfMemory, "'" + rt::NameOf(file) + "' is larger than 1 MB, not read.");
  return rt::ReadWholeFile(file, kMaxProfileBytes);
}

// The text (no mark, UTF-8 or Windows-1252 lines) with the key set.
std::string WithValueInText(std::string_view text, std::string_view section, std::string_view key,
                            std::string_view value) {
  section = TrimBlanks(section);
  key = TrimBlanks(key);
  const std::string crlf = "\r\n";
  std::vector<Line> lines = SplitLines(text);
  auto span = FindSection(text, lines, section);
  std::string out;
  if (!span) {
    out = std::string(text);
    // The last line may lack its break; without one added, the new header would be glued to it.
    // Empty text needs none and becomes just the header and the key line.
    if (!out.empty() && out.back() != '\n' && out.back() != '\r') out += crlf;
    return out + "[" + std::string(section) + "]" + crlf + std::string(key) + "=" + std::string(value) + crlf;
  }
  for (size_t i = span->header + 1; i < span->end; ++i) {
    auto entry = KeyOf(ContentOf(text, lines[i]));
    if (!entry || !SameName(entry->key, key)) continue;
    // The key keeps its spelling; only what follows it changes.
    out = std::string(text.substr(0, lines[i].begin));
    out += std::string(entry->key) + "=" + std::string(value);
    out += std::string(text.substr(lines[i].contentEnd));
    return out;
  }
  // A new key goes after the section's last line that is not blank.
  size_t last = span->header;
  // Blank lines that separate this section from the next stay below the new key. With only blank
  // lines in the section, the key goes directly under the header.
  for (size_t i = span->header + 1; i < span->end; ++i)
    if (!TrimBlanks(ContentOf(text, lines[i])).empty()) last = i;
  const Line& after = lines[last];
  out = std::string(text.substr(0, after.end));
  if (after.end == after.contentEnd) out += crlf;  // the text's last line had no line break
  out += std::string(key) + "=" + std::string(value) + crlf;
  out += std::string(text.substr(after.end));
  return out;
}

}  // namespace

std::optional<std::string> FindProfileValue(std::string_view bytes, std::string_view section, std::string_view key) {
  const std::string text = DecodeText(bytes).text;
  section = TrimBlanks(section);
  key = TrimBlanks(key);
  std::vector<Line> lines = SplitLines(text);
  auto span = FindSection(text, lines, section);
  if (!span) return std::nullopt;
  for (size_t i = span->header + 1; i < span->end; ++i) {
    auto entry = KeyOf(ContentOf(text, lines[i]));
    // The conversion to UTF-8 happens for this value alone, so a Windows-1252 line elsewhere in
    // the file does not affect how it is read. It also makes the copy that outlives the decoded
    // text.
    if (entry && SameName(entry->key, key)) return AsUtf8(Unquoted(entry->value));
  }
  return std::nullopt;
}

std::string WithProfileValue(std::string_view bytes, std::string_view section, std::string_view key,
                             std::string_view value) {
  CheckWritable(section, key, value);
  // The file keeps its form: a mark stays, and UTF-16 stays UTF-16.
  DecodedText decoded = DecodeText(bytes);
  // UTF-16 holds Unicode text only: bytes that are no UTF-8 could not be read back.
  bool utf16 = decoded.form == TextForm::Utf16Le || decoded.form == TextForm::Utf16Be;
  if (utf16 && !(IsValidUtf8(section) && IsValidUtf8(key) && IsValidUtf8(value))) rt::Raise(rt::kInvalidArgument);
  return EncodeText(WithValueInText(decoded.text, section, key, value), decoded.form);
}

std::string GetPrivateProfileString(const std::string& section, const std::string& key,
                                    const std::string& defaultValue, const std::string& file) {
  if (!rt::FileExists(file)) return defaultValue;
  std::optional<std::string> value = FindProfileValue(ReadProfileFile(file), section, key);
  return value ? *value : defaultValue;
}

void WritePrivateProfileString(const std::string& section, const std::string& key, const std::string& value,
                               const std::string& file) {
  // Checked here as well as in WithProfileValue, so bad arguments raise before the file is looked
  // at.
  CheckWritable(section, key, value);
  std::string text = rt::FileExists(file) ? ReadProfileFile(file) : std::string();
  rt::WriteFileReplacing(file, WithProfileValue(text, section, key, value));
}

}  // namespace ini
