#pragma once
// Text read from files that older programs wrote in the Windows-1252 code page
// and newer ones in UTF-8.
#include <string>
#include <string_view>

namespace ini {

bool IsValidUtf8(std::string_view bytes);
// Windows-1252 bytes as UTF-8. The five bytes the code page leaves undefined
// become the control characters of the same number, as Windows maps them.
std::string Windows1252ToUtf8(std::string_view bytes);
// UTF-8 as it stands, anything else read as Windows-1252.
std::string AsUtf8(std::string_view bytes);

// How a text file's bytes hold its text: as they stand (UTF-8 or
// Windows-1252, line by line), or after a byte-order mark as UTF-8, UTF-16LE
// or UTF-16BE. Editors on other systems write all three forms.
enum class TextForm { Bytes, Utf8Bom, Utf16Le, Utf16Be };

struct DecodedText {
  TextForm form = TextForm::Bytes;
  std::string text;  // without the mark; UTF-16 turned into UTF-8
};

// The text of a file's bytes. Broken UTF-16 (an unpaired surrogate, a last odd
// byte) reads as U+FFFD, never past the end.
DecodedText DecodeText(std::string_view bytes);
// The bytes of `text` in `form`, with its mark. For the UTF-16 forms the text
// is first read as AsUtf8 does.
std::string EncodeText(std::string_view text, TextForm form);

}  // namespace ini
