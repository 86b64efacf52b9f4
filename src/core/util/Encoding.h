// Text encodings met in files written by earlier versions.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tovrane {

// Single-byte Windows-1252 text as UTF-8. The five bytes the code page leaves
// undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) map to the control characters of
// the same number, as Windows itself converts them.
std::string Windows1252ToUtf8(std::string_view bytes);
// The bytes that text takes as UTF-8.
std::size_t Utf8SizeOfWindows1252(std::string_view bytes);

// Appends a code point as UTF-8.
void AppendUtf8(std::string& out, char32_t cp);

// Whether the bytes are well-formed UTF-8 (no overlong forms, surrogates or
// code points beyond U+10FFFF).
bool IsValidUtf8(std::string_view bytes);

// The bytes as well-formed UTF-8: each byte that begins no character U+FFFD.
std::string ValidUtf8(std::string_view bytes);

// UTF-16 text (little-endian or big-endian, without its byte order mark) as
// UTF-8; an unpaired surrogate becomes U+FFFD.
std::string Utf16ToUtf8(std::string_view bytes, bool bigEndian);
// The bytes that text takes as UTF-8, at most (an unpaired surrogate's U+FFFD counted).
std::size_t Utf8SizeOfUtf16(std::string_view bytes, bool bigEndian);

// The number of characters (code points) of UTF-8 text.
std::size_t Utf8Length(std::string_view text);

// Cuts UTF-8 text after its first maxCharacters characters (code points),
// never inside a character; true when something was cut.
bool CutUtf8(std::string& text, std::size_t maxCharacters);

}  // namespace tovrane
