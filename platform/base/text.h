// Text: UTF-8 inside. GBK (code page 936) where a file or a count is "ANSI",
// UTF-16LE where the platform speaks it. Characters that the target cannot
// represent (and damaged input) become "?".
//
// The string functions of the run time count characters (code points), not
// bytes: Len, Left, Mid, InStr. LenB counts GBK bytes.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace plat {

// UTF-8 <-> GBK bytes.
std::string ToGBK(std::string_view utf8);
std::string FromGBK(std::string_view gbk);
// UTF-8 <-> UTF-16 (host order code units; ToUTF16LE gives the bytes).
std::u16string ToUTF16(std::string_view utf8);
std::string FromUTF16(std::u16string_view utf16);
std::string ToUTF16LE(std::string_view utf8);
std::string FromUTF16LE(std::string_view bytes);

// True when the bytes are well-formed UTF-8.
bool IsValidUTF8(std::string_view bytes);
// Decodes the code points (damaged sequences give U+FFFD, one per byte).
std::u32string ToUTF32(std::string_view utf8);
std::string FromUTF32(std::u32string_view cps);
std::string FromCodePoint(char32_t cp);

// Run-time string functions (positions and lengths in characters, 1-based).
int32_t LenB(std::string_view s);  // GBK bytes
int32_t Len(std::string_view s);
std::string Left(std::string_view s, int32_t n);    // n < 0: error 5
std::string Right(std::string_view s, int32_t n);   // n < 0: error 5
std::string Mid(std::string_view s, int32_t start, int32_t length = -1);  // start < 1: error 5
// Position of `find` in `s` from `start` (1-based), 0 when absent; an empty
// `find` gives start (0 when start is beyond the end).
int32_t InStr(int32_t start, std::string_view s, std::string_view find);
inline int32_t InStr(std::string_view s, std::string_view find) { return InStr(1, s, find); }
// Blanks are U+0020 only (not U+3000).
std::string Trim(std::string_view s);
std::string LTrim(std::string_view s);
std::string RTrim(std::string_view s);
// ASCII letters only.
std::string UCase(std::string_view s);
std::string LCase(std::string_view s);
// Asc: the GBK code of the first character as a 16-bit Integer (double-byte
// codes are negative: Asc("中") = -10544); AscW: its UTF-16 unit as an
// Integer. Empty text: error 5.
int16_t Asc(std::string_view s);
int16_t AscW(std::string_view s);
// Chr: the character of a GBK code (-32768..65535, else error 5); ChrW: of a
// UTF-16 unit (-32768..65535, else error 5); a lone surrogate gives "?".
std::string Chr(int32_t code);
std::string ChrW(int32_t code);
// StrConv: vbUpperCase 1 / vbLowerCase 2 (ASCII letters), vbUnicode 64 (GBK
// bytes to text), vbFromUnicode 128 (text to GBK bytes); other values error 5.
inline constexpr int32_t vbUpperCase = 1;
inline constexpr int32_t vbLowerCase = 2;
inline constexpr int32_t vbUnicode = 64;
inline constexpr int32_t vbFromUnicode = 128;
std::string StrConv(std::string_view s, int32_t conversion);
// Splits at CR LF (a lone LF also ends a line); a last empty line is kept.
std::vector<std::string> SplitLines(std::string_view s);
// Byte offset of character index `chars` (0-based; clamped to the end).
size_t ByteOffset(std::string_view s, int32_t chars);

}  // namespace plat
