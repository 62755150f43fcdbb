/*
 * Implements the runtime's string functions on byte strings. Positions are counted from 1 for the
 * caller and shifted to 0-based offsets inside, which leaves 0 free to mean not found. A negative
 * count or a position below 1 raises error 5, while a length reaching past the end is cut to what
 * is there.
 */
#include "Strings.h"

#include <algorithm>
#include <cctype>

#include "RuntimeError.h"

namespace rt {

std::string Mid(const std::string& s, long long start, long long length) {
  // The only negative length that passes is -1, which means up to the end. Mid of "abc" from 3 for
  // 5 gives "c", and from 4 gives an empty string.
  if (start < 1 || length < -1) Raise(kInvalidArgument);
  size_t from = static_cast<size_t>(start - 1);
  if (from >= s.size()) return {};
  return length < 0 ? s.substr(from) : s.substr(from, static_cast<size_t>(length));
}

std::string Left(const std::string& s, long long length) {
  if (length < 0) Raise(kInvalidArgument);
  return s.substr(0, std::min<size_t>(s.size(), static_cast<size_t>(length)));
}

std::string Right(const std::string& s, long long length) {
  if (length < 0) Raise(kInvalidArgument);
  size_t n = std::min<size_t>(s.size(), static_cast<size_t>(length));
  return s.substr(s.size() - n);
}

long long InStr(const std::string& s, const std::string& find, long long start) {
  if (start < 1) Raise(kInvalidArgument);
  // A start one past the end still searches: in "abc" from 4 only an empty text is found, at 4.
  if (static_cast<size_t>(start - 1) > s.size()) return 0;
  size_t p = s.find(find, static_cast<size_t>(start - 1));
  return p == std::string::npos ? 0 : static_cast<long long>(p) + 1;
}

long long InStrRev(const std::string& s, const std::string& find) {
  size_t p = s.rfind(find);
  return p == std::string::npos ? 0 : static_cast<long long>(p) + 1;
}

std::string UCase(std::string s) {
  // toupper is undefined for negative values, so bytes above 127 must pass through unsigned char.
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

std::string LCase(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

std::string LTrim(const std::string& s) {
  size_t b = s.find_first_not_of(' ');
  return b == std::string::npos ? std::string() : s.substr(b);
}

std::string RTrim(const std::string& s) {
  size_t e = s.find_last_not_of(' ');
  return e == std::string::npos ? std::string() : s.substr(0, e + 1);
}

std::string Trim(const std::string& s) { return LTrim(RTrim(s)); }

std::string Space(long long count) { return StringOf(count, ' '); }

std::string StringOf(long long count, char c) {
  if (count < 0) Raise(kInvalidArgument);
  return std::string(static_cast<size_t>(count), c);
}

std::string Chr(int code) {
  if (code < 0 || code > 255) Raise(kInvalidArgument);
  return std::string(1, static_cast<char>(code));
}

int Asc(const std::string& s) {
  if (s.empty()) Raise(kInvalidArgument);
  // Through unsigned char, byte 0xE9 gives 233 and not a negative number.
  return static_cast<unsigned char>(s[0]);
}

std::string Replace(std::string s, const std::string& find, const std::string& with) {
  // An empty text matches at every position, so the loop below would never end.
  if (find.empty()) return s;
  // Stepping over the inserted text keeps it from being searched again: "a" to "aa" in "aa" gives
  // "aaaa" and stops.
  for (size_t p = 0; (p = s.find(find, p)) != std::string::npos; p += with.size()) s.replace(p, find.size(), with);
  return s;
}

bool EqualsNoCase(const std::string& a, const std::string& b) { return a.size() == b.size() && UCase(a) == UCase(b); }

bool EndsWithNoCase(const std::string& s, const std::string& suffix) {
  // The size test comes first because the subtraction would wrap for a suffix longer than the
  // text.
  return s.size() >= suffix.size() && EqualsNoCase(s.substr(s.size() - suffix.size()), suffix);
}

uint8_t ByteAt(const std::string& s, size_t offset) {
  if (offset >= s.size()) Raise(kSubscriptOutOfRange);
  return static_cast<uint8_t>(s[offset]);
}

}  // namespace rt
