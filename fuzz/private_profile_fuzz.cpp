// Any profile text is read without fault, and a value written into it reads
// back as written. The input is the text; its first line also gives the
// section, key and value to write (separated by "|").
#include <cstdint>
#include <cstdlib>
#include <string>

#include "PrivateProfile.h"
#include "RuntimeError.h"
#include "TextEncoding.h"

namespace {

std::string Field(const std::string& line, size_t index) {
  size_t start = 0;
  for (size_t i = 0; i < index; ++i) {
    start = line.find('|', start);
    if (start == std::string::npos) return {};
    ++start;
  }
  return line.substr(start, line.find('|', start) - start);
}

// A value that reads back as itself: no line break, no outer blanks or quotes, UTF-8.
bool ReadsBackAsItself(const std::string& value) {
  if (value.find_first_of("\r\n") != std::string::npos || !ini::IsValidUtf8(value)) return false;
  if (!value.empty() && (value.front() == ' ' || value.front() == '\t' || value.back() == ' ' || value.back() == '\t'))
    return false;
  return value.size() < 2 || !((value.front() == '"' || value.front() == '\'') && value.back() == value.front());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  std::string line = text.substr(0, text.find_first_of("\r\n"));
  std::string section = Field(line, 0), key = Field(line, 1), value = Field(line, 2);
  ini::FindProfileValue(text, section.empty() ? "data" : section, key.empty() ? "notes" : key);
  try {
    std::string written = ini::WithProfileValue(text, section, key, value);
    if (ReadsBackAsItself(value) && ini::FindProfileValue(written, section, key) != value) std::abort();
  } catch (const rt::RuntimeError&) {
    // Refused: a name or value that could not be written as one line.
  }
  return 0;
}
