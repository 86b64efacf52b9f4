// Text encodings met in files written by earlier versions.
#pragma once

#include <string>
#include <string_view>

namespace tovrane {

// Single-byte Windows-1252 text as UTF-8. The five bytes the code page leaves
// undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) map to the control characters of
// the same number, as Windows itself converts them.
std::string Windows1252ToUtf8(std::string_view bytes);

// Appends a code point as UTF-8.
void AppendUtf8(std::string& out, char32_t cp);

}  // namespace tovrane
