/*
 * Converts text between UTF-8, UTF-32, UTF-16 and GBK, and implements the run-time string
 * functions over UTF-8. A single decoder, SeqLen, judges each UTF-8 sequence, and validation,
 * decoding, character counting and byte offsets all walk the text through it, so a damaged byte
 * counts as one character everywhere. GBK goes through two iconv descriptors that are opened on
 * first use and kept for the process. Run feeds them in chunks and puts "?" in place of each bad
 * sequence. Len, Left, Right, Mid and InStr turn character positions into byte offsets with
 * ByteOffset before slicing.
 */
#include "platform/base/text.h"

#include <errno.h>
#include <iconv.h>

#include "platform/base/errors.h"
#include "platform/base/trace.h"

namespace plat {
namespace {

// Length of the UTF-8 sequence starting at s[i] when well-formed, else 0.
size_t SeqLen(std::string_view s, size_t i, char32_t* cp) {
  // Bytes are read as unsigned, so the lead-byte ranges below compare correctly where char is
  // signed.
  auto b = [&](size_t k) { return static_cast<uint8_t>(s[k]); };
  uint8_t c = b(i);
  if (c < 0x80) {
    *cp = c;
    return 1;
  }
  size_t n;
  char32_t v;
  // Lead bytes 0xC0, 0xC1 and 0xF5 to 0xFF are refused here: 0xC0 and 0xC1 could only start
  // overlong two-byte forms, and leads above 0xF4 would pass U+10FFFF. The mask keeps only the
  // payload bits of the lead byte.
  if (c >= 0xC2 && c <= 0xDF) n = 2, v = c & 0x1F;
  else if (c >= 0xE0 && c <= 0xEF) n = 3, v = c & 0x0F;
  else if (c >= 0xF0 && c <= 0xF4) n = 4, v = c & 0x07;
  else return 0;
  // A sequence cut off by the end of the text is refused rather than read past the view.
  if (i + n > s.size()) return 0;
  for (size_t k = 1; k < n; ++k) {
    if ((b(i + k) & 0xC0) != 0x80) return 0;
    v = v << 6 | (b(i + k) & 0x3F);
  }
  // Rejects overlong three- and four-byte forms, values past U+10FFFF and UTF-16 surrogates. For
  // example, E0 80 80 decodes to 0 and fails the 0x800 bound.
  if ((n == 3 && v < 0x800) || (n == 4 && (v < 0x10000 || v > 0x10FFFF)) || (v >= 0xD800 && v <= 0xDFFF)) return 0;
  *cp = v;
  return n;
}

// One direction of iconv, opened once.
class Converter {
 public:
  // On failure iconv_open returns (iconv_t)-1. The object is still built, and Run then yields
  // empty text.
  Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {
    if (!ok()) Trace(std::string("iconv cannot convert ") + from + " to " + to);
  }
  ~Converter() {
    if (cd_ != reinterpret_cast<iconv_t>(-1)) iconv_close(cd_);
  }
  bool ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }

  // skip(in, pos) gives the number of input bytes to drop on a bad sequence.
  template <class Skip>
  std::string Run(std::string_view in, Skip skip) {
    std::string out;
    if (!ok()) return out;
    // Resets the shift state, so each call starts fresh whatever an earlier call left behind.
    iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    out.reserve(in.size() * 2 + 4);
    size_t pos = 0;
    char buf[1024];
    while (pos < in.size()) {
      char* ip = const_cast<char*>(in.data() + pos);
      size_t il = in.size() - pos;
      char* op = buf;
      size_t ol = sizeof buf;
      size_t r = iconv(cd_, &ip, &il, &op, &ol);
      // errno is saved at once because the append below may allocate. iconv has already moved ip
      // and op past what it converted, even on error, so that output is kept and pos recomputed
      // first.
      int e = errno;
      out.append(buf, static_cast<size_t>(op - buf));
      pos = static_cast<size_t>(ip - in.data());
      if (r != static_cast<size_t>(-1)) continue;
      // E2BIG only means the 1024-byte buffer filled; the loop has drained it and resumes at the
      // new pos.
      if (e == E2BIG) continue;
      // EILSEQ or EINVAL: one "?" for the bad sequence.
      out += '?';
      // skip must return at least 1 for the loop to advance. The state is reset again so the next
      // chunk decodes from scratch.
      pos += skip(in, pos);
      iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    }
    return out;
  }

 private:
  iconv_t cd_;
};

// Function-local statics open each descriptor on the first conversion in that direction and share
// it with every later caller.
Converter& ToGbkConv() {
  static Converter c("GBK", "UTF-8");
  return c;
}
Converter& FromGbkConv() {
  static Converter c("UTF-8", "GBK");
  return c;
}

// Steps over one well-formed sequence, or over a single damaged byte, so callers always move
// forward.
size_t SkipUtf8(std::string_view s, size_t i) {
  char32_t cp;
  size_t n = SeqLen(s, i, &cp);
  return n ? n : 1;
}

}  // namespace

bool IsValidUTF8(std::string_view s) {
  for (size_t i = 0; i < s.size();) {
    char32_t cp;
    size_t n = SeqLen(s, i, &cp);
    if (!n) return false;
    i += n;
  }
  return true;
}

std::u32string ToUTF32(std::string_view s) {
  std::u32string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size();) {
    char32_t cp;
    size_t n = SeqLen(s, i, &cp);
    // Each byte that does not start a valid sequence becomes one U+FFFD, so C3 41 gives U+FFFD and
    // then 'A'.
    if (!n) {
      out += U'\uFFFD';
      ++i;
    } else {
      out += cp;
      i += n;
    }
  }
  return out;
}

// Encodes one code point. Surrogates and values above U+10FFFF cannot be encoded and give "?".
std::string FromCodePoint(char32_t cp) {
  std::string o;
  if (cp < 0x80) {
    o += static_cast<char>(cp);
  } else if (cp < 0x800) {
    o += static_cast<char>(0xC0 | (cp >> 6));
    o += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    if (cp >= 0xD800 && cp <= 0xDFFF) return "?";
    o += static_cast<char>(0xE0 | (cp >> 12));
    o += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    o += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp <= 0x10FFFF) {
    o += static_cast<char>(0xF0 | (cp >> 18));
    o += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    o += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    o += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    return "?";
  }
  return o;
}

std::string FromUTF32(std::u32string_view cps) {
  std::string o;
  for (char32_t c : cps) o += FromCodePoint(c);
  return o;
}

// A well-formed character that GBK cannot hold is skipped whole, since SkipUtf8 sees a valid
// sequence there. A damaged byte is skipped alone. Each case adds one "?".
std::string ToGBK(std::string_view utf8) { return ToGbkConv().Run(utf8, SkipUtf8); }

// GBK characters are one or two bytes, so a bad sequence is dropped one byte at a time.
std::string FromGBK(std::string_view gbk) {
  return FromGbkConv().Run(gbk, [](std::string_view, size_t) -> size_t { return 1; });
}

std::u16string ToUTF16(std::string_view utf8) {
  std::u16string out;
  out.reserve(utf8.size());
  for (size_t i = 0; i < utf8.size();) {
    char32_t cp;
    size_t n = SeqLen(utf8, i, &cp);
    if (!n) {
      out += u'?';
      ++i;
      continue;
    }
    i += n;
    // Code points above the BMP become a surrogate pair. For U+1F600, 0xF600 >> 10 is 0x3D and
    // 0xF600 & 0x3FF is 0x200, giving D83D DE00.
    if (cp >= 0x10000) {
      cp -= 0x10000;
      out += static_cast<char16_t>(0xD800 + (cp >> 10));
      out += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
    } else {
      out += static_cast<char16_t>(cp);
    }
  }
  return out;
}

std::string FromUTF16(std::u16string_view u) {
  std::string out;
  for (size_t i = 0; i < u.size(); ++i) {
    char32_t c = u[i];
    // A high surrogate followed by a low one joins into one code point; any other surrogate unit
    // gives "?".
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < u.size() && u[i + 1] >= 0xDC00 && u[i + 1] <= 0xDFFF) {
      c = 0x10000 + ((c - 0xD800) << 10) + (u[i + 1] - 0xDC00);
      ++i;
    } else if (c >= 0xD800 && c <= 0xDFFF) {
      out += '?';
      continue;
    }
    out += FromCodePoint(c);
  }
  return out;
}

std::string ToUTF16LE(std::string_view utf8) {
  std::u16string u = ToUTF16(utf8);
  std::string b;
  b.reserve(u.size() * 2);
  for (char16_t c : u) {
    b += static_cast<char>(c & 0xFF);
    b += static_cast<char>(c >> 8);
  }
  return b;
}

// Units are read little-endian from byte pairs; an odd final byte is ignored.
std::string FromUTF16LE(std::string_view bytes) {
  std::u16string u;
  for (size_t i = 0; i + 1 < bytes.size(); i += 2)
    u += static_cast<char16_t>(static_cast<uint8_t>(bytes[i]) | static_cast<uint8_t>(bytes[i + 1]) << 8);
  return FromUTF16(u);
}

// ---- run-time string functions ------------------------------------------------------
int32_t LenB(std::string_view s) {
  // Pure ASCII has the same length in GBK, so iconv runs only when some byte is 0x80 or above. A
  // character GBK cannot hold counts as the one byte of its "?".
  size_t ascii = 0;
  for (char c : s) ascii += static_cast<uint8_t>(c) < 0x80;
  if (ascii == s.size()) return static_cast<int32_t>(s.size());
  return static_cast<int32_t>(ToGBK(s).size());
}

// A negative count gives 0, and a count past the end stops at s.size().
size_t ByteOffset(std::string_view s, int32_t chars) {
  size_t i = 0;
  for (int32_t k = 0; k < chars && i < s.size(); ++k) i += SkipUtf8(s, i);
  return i;
}

int32_t Len(std::string_view s) {
  int32_t n = 0;
  // Counts code points; each damaged byte counts as one.
  for (size_t i = 0; i < s.size(); i += SkipUtf8(s, i)) ++n;
  return n;
}

std::string Left(std::string_view s, int32_t n) {
  if (n < 0) RaiseError(err::InvalidCall);
  return std::string(s.substr(0, ByteOffset(s, n)));
}

std::string Right(std::string_view s, int32_t n) {
  if (n < 0) RaiseError(err::InvalidCall);
  int32_t len = Len(s);
  // When n reaches the length the whole text is returned, so ByteOffset is never asked for a
  // negative index.
  if (n >= len) return std::string(s);
  return std::string(s.substr(ByteOffset(s, len - n)));
}

std::string Mid(std::string_view s, int32_t start, int32_t length) {
  if (start < 1) RaiseError(err::InvalidCall);
  // start is 1-based, so start - 1 characters are skipped first; a start beyond the end gives
  // empty text.
  size_t b = ByteOffset(s, start - 1);
  if (b >= s.size()) return "";
  std::string_view rest = s.substr(b);
  if (length < 0) return std::string(rest);
  return std::string(rest.substr(0, ByteOffset(rest, length)));
}

int32_t InStr(int32_t start, std::string_view s, std::string_view find) {
  if (start < 1) RaiseError(err::InvalidCall);
  int32_t len = Len(s);
  if (len == 0 || start > len) return 0;
  if (find.empty()) return start;
  size_t b = ByteOffset(s, start - 1);
  if (b >= s.size()) return 0;
  // The search runs on bytes from the start's byte offset. The match is turned back into a 1-based
  // character position by counting the characters before it. For "éb" (C3 A9 62), finding "b"
  // gives at = 2, Len of the first two bytes is 1, and the result is 2.
  size_t at = s.find(find, b);
  if (at == std::string_view::npos) return 0;
  return Len(s.substr(0, at)) + 1;
}

std::string LTrim(std::string_view s) {
  size_t i = s.find_first_not_of(' ');
  return i == std::string_view::npos ? "" : std::string(s.substr(i));
}
std::string RTrim(std::string_view s) {
  size_t i = s.find_last_not_of(' ');
  return i == std::string_view::npos ? "" : std::string(s.substr(0, i + 1));
}
std::string Trim(std::string_view s) { return LTrim(RTrim(s)); }

// Every byte of a multi-byte UTF-8 sequence is 0x80 or above, so only ASCII letters change.
std::string UCase(std::string_view s) {
  std::string o(s);
  for (char& c : o)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
  return o;
}
std::string LCase(std::string_view s) {
  std::string o(s);
  for (char& c : o)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
  return o;
}

int16_t Asc(std::string_view s) {
  if (s.empty()) RaiseError(err::InvalidCall);
  // Only the first character is converted. A two-byte GBK code is packed high byte first into 16
  // bits, so codes from 0x8000 up come out negative.
  std::string g = ToGBK(s.substr(0, SkipUtf8(s, 0)));
  if (g.size() >= 2) return static_cast<int16_t>(static_cast<uint8_t>(g[0]) << 8 | static_cast<uint8_t>(g[1]));
  return static_cast<int16_t>(static_cast<uint8_t>(g[0]));
}

int16_t AscW(std::string_view s) {
  if (s.empty()) RaiseError(err::InvalidCall);
  std::u16string u = ToUTF16(s.substr(0, SkipUtf8(s, 0)));
  return static_cast<int16_t>(u[0]);
}

std::string Chr(int32_t code) {
  // A negative code is the Integer form of an Asc result: -10544 & 0xFFFF is 0xD6D0, passed on as
  // the bytes D6 D0. Codes below 0x80 are ASCII, and 0x80 to 0xFF go to iconv as a single byte.
  if (code < -32768 || code > 65535) RaiseError(err::InvalidCall);
  uint16_t c = static_cast<uint16_t>(code & 0xFFFF);
  if (c < 0x100) {
    if (c < 0x80) return std::string(1, static_cast<char>(c));
    return FromGBK(std::string(1, static_cast<char>(c)));
  }
  char b[2] = {static_cast<char>(c >> 8), static_cast<char>(c & 0xFF)};
  return FromGBK(std::string_view(b, 2));
}

std::string ChrW(int32_t code) {
  if (code < -32768 || code > 65535) RaiseError(err::InvalidCall);
  // Masking folds negative Integers into 0 to 0xFFFF; a surrogate value then gives "?" from
  // FromCodePoint.
  return FromCodePoint(static_cast<char32_t>(code & 0xFFFF));
}

std::string StrConv(std::string_view s, int32_t conversion) {
  switch (conversion) {
    case vbUpperCase: return UCase(s);
    case vbLowerCase: return LCase(s);
    case vbUnicode: return FromGBK(s);
    case vbFromUnicode: return ToGBK(s);
    default: RaiseError(err::InvalidCall);
  }
}

std::vector<std::string> SplitLines(std::string_view s) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '\n') {
      // Only a CR right before the LF is removed; a CR elsewhere stays in the line, and "a\r\nb\n"
      // gives "a", "b" and "".
      size_t end = (i > start && s[i - 1] == '\r') ? i - 1 : i;
      lines.emplace_back(s.substr(start, end - start));
      start = i + 1;
    }
  }
  // The text after the last LF is always added as a line, so empty input gives one empty line.
  lines.emplace_back(s.substr(start));
  return lines;
}

}  // namespace plat
