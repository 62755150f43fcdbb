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

}  // namespace ini
