#pragma once
// Private-profile (INI) files, read and written the way the Windows profile
// calls treat them, so files other programs wrote read the same here:
// - section and key names match without regard to case, and the first
//   matching section, and in it the first matching key, wins;
// - a value is trimmed of blanks and tabs, and one pair of enclosing quotes
//   (" or ') is removed; an empty value is written as "key=";
// - a write changes or adds one line and keeps every other line byte for
//   byte; the lines it writes end in CR LF and are UTF-8;
// - a line that is not valid UTF-8 is read as Windows-1252;
// - a file that begins with a byte-order mark is read after it, as UTF-8,
//   UTF-16LE or UTF-16BE, and written back in the same form with its mark.
// Not safe to call for one file from two threads at once.
#include <optional>
#include <string>
#include <string_view>

namespace ini {

// The value of `key` in `section` of a profile file's bytes; nullopt when either is absent.
std::optional<std::string> FindProfileValue(std::string_view text, std::string_view section, std::string_view key);

// The profile file's bytes with `key` of `section` set to `value`: the first matching
// key line replaced, or a line added at the end of the section, or the section
// added at the end of the text. Raises 5 (invalid argument) for a section or
// key that could not be read back as one (empty, a line break, "=" in a key,
// "]" in a section), for a value holding CR or LF, and, in a UTF-16 file, for
// a name or value that is not UTF-8.
std::string WithProfileValue(std::string_view text, std::string_view section, std::string_view key,
                             std::string_view value);

// The file's value, or `defaultValue` when the file, the section or the key is
// absent. A file that exists but cannot be read raises its runtime error.
std::string GetPrivateProfileString(const std::string& section, const std::string& key,
                                    const std::string& defaultValue, const std::string& file);

// Sets one key, creating the file and the section when missing. The file is
// replaced atomically: a failure leaves it as it was. A file that exists but
// cannot be read is never overwritten (its runtime error is raised).
void WritePrivateProfileString(const std::string& section, const std::string& key, const std::string& value,
                               const std::string& file);

// Files larger than this are refused whole rather than read or rewritten.
constexpr long long kMaxProfileBytes = 1 << 20;

}  // namespace ini
