#pragma once
// Byte strings: std::string, one char a byte, never transcoded. These helpers
// count character positions from 1 where the runtime does (Mid, InStr).
#include <cstddef>
#include <cstdint>
#include <string>

namespace rt {

std::string Mid(const std::string& s, long long start, long long length = -1);  // start >= 1
std::string Left(const std::string& s, long long length);
std::string Right(const std::string& s, long long length);
long long InStr(const std::string& s, const std::string& find, long long start = 1);  // 0 if absent
long long InStrRev(const std::string& s, const std::string& find);  // 0 if absent
std::string UCase(std::string s);   // ASCII letters only
std::string LCase(std::string s);
std::string Trim(const std::string& s);   // blanks only, as the runtime trims
std::string LTrim(const std::string& s);
std::string RTrim(const std::string& s);
std::string Space(long long count);
std::string StringOf(long long count, char c);
std::string Chr(int code);            // 0..255, else error 5
int Asc(const std::string& s);        // first byte, error 5 for ""
std::string Replace(std::string s, const std::string& find, const std::string& with);
bool EqualsNoCase(const std::string& a, const std::string& b);
bool EndsWithNoCase(const std::string& s, const std::string& suffix);
uint8_t ByteAt(const std::string& s, size_t offset);  // 0-based; error 9 outside

}  // namespace rt
