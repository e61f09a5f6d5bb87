/*
 * Reads and writes the text form of a property bag. Formatting helpers turn each Variant kind into
 * its literal: numbers at the shortest precision that reads back exactly, quoted strings with
 * escapes, fonts as field lists, and pictures as base64 PNG or ICO data. A recursive-descent
 * Parser turns that text back into Variants: FromText runs Items over the whole text, Items calls
 * Value for each item, and Value hands off to FontBody, PictureBody or a nested Items call. A
 * nested bag is held as a "BAG:"-prefixed byte array, so FormatValue parses such bytes again to
 * print them as Bag(...). Items keep first-write order, with a parallel read_ vector marking keys
 * that ReadProperty has returned.
 */
#include "platform/runtime/core/propertybag.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "platform/base/errors.h"
#include "platform/gdi/gdi.h"
#include "platform/runtime/core/picture_codec.h"
#include "platform/runtime/core/stdfont.h"
#include "platform/runtime/core/stdpicture.h"

namespace plat::rt {
namespace {

// Keys of different lengths never match; only ASCII a to z are folded to upper case, so bytes of
// 0x80 and above must be equal exactly.
bool SameKey(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'a' && x <= 'z') x = static_cast<char>(x - 32);
    if (y >= 'a' && y <= 'z') y = static_cast<char>(y - 32);
    if (x != y) return false;
  }
  return true;
}

// Any byte of 0x80 or more counts as a key character, so UTF-8 names are read by Word and written
// by FormatKey without quotes.
bool IsKeyChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == ':' ||
         static_cast<unsigned char>(c) >= 0x80;
}

// Only the four-byte prefix is checked here; whether the rest parses is left to FromText.
bool IsBag(const Variant::Bytes& b) { return b.size() >= 4 && std::memcmp(b.data(), "BAG:", 4) == 0; }

// The shortest text that reads back as the same double (or single).
std::string Number(double d, int digits) {
  char buf[40];
  // Tries precisions 1, 2, 3 and so on until the text reads back equal. For digits up to 9 both
  // sides are narrowed to float first, so 0.1f stops at p = 1 with "0.1". If no precision matches,
  // buf keeps the output at the full digits count.
  for (int p = 1; p <= digits; ++p) {
    std::snprintf(buf, sizeof buf, "%.*g", p, d);
    double back = std::strtod(buf, nullptr);
    if (digits <= 9 ? static_cast<float>(back) == static_cast<float>(d) : back == d) break;
  }
  return buf;
}

std::string Quote(const std::string& s) {
  std::string r = "\"";
  for (unsigned char c : s) {
    switch (c) {
      case '\\': r += "\\\\"; break;
      case '"': r += "\\\""; break;
      case '\r': r += "\\r"; break;
      case '\n': r += "\\n"; break;
      case '\t': r += "\\t"; break;
      default:
        if (c < 0x20) {
          char buf[12];
          std::snprintf(buf, sizeof buf, "\\u{%X}", c);
          r += buf;
        } else {
          r += static_cast<char>(c);
        }
    }
  }
  return r + "\"";
}

// An empty key, or one holding any character outside IsKeyChar, is written quoted; Items accepts a
// quoted string wherever a key word may stand.
std::string FormatKey(const std::string& k) {
  bool plain = !k.empty();
  for (char c : k) plain = plain && IsKeyChar(c);
  return plain ? k : Quote(k);
}

std::string FormatPicture(const Picture& p) {
  // A null picture or one of type 0 is written as Picture(), which PictureBody reads back as an
  // empty StdPicture.
  if (!p || p->Type() == 0) return "Picture()";
  if (p->Type() == 3) {
    // An icon as an .ico file of one 32-bit entry with its AND mask.
    ICONINFO ii;
    if (!GetIconInfo(HICON(p->Handle()), &ii)) return "Picture()";
    BITMAP bm;
    HBITMAP colour = ii.hbmColor ? ii.hbmColor : ii.hbmMask;
    GetObject(colour, sizeof bm, &bm);
    // A monochrome icon has no colour bitmap, and its mask bitmap then stacks image and AND mask
    // at twice the icon height. That is why h is halved here and mk gets 2*h rows.
    int w = bm.bmWidth, h = ii.hbmColor ? bm.bmHeight : bm.bmHeight / 2;
    std::vector<uint32_t> px(static_cast<size_t>(w) * h), mk(static_cast<size_t>(w) * (ii.hbmColor ? h : 2 * h));
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = 40;
    bi.bmiHeader.biWidth = w;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    HDC dc = CreateCompatibleDC(HDC());
    bi.bmiHeader.biHeight = h;  // bottom-up, as the file stores them
    if (ii.hbmColor) GetDIBits(dc, ii.hbmColor, 0, h, px.data(), &bi, DIB_RGB_COLORS);
    // The mask is read through the same 32-bit header, so each mask pixel arrives as a 32-bit word
    // whose low 24 bits are nonzero where the pixel is white.
    bi.bmiHeader.biHeight = static_cast<LONG>(mk.size() / w);
    GetDIBits(dc, ii.hbmMask, 0, static_cast<UINT>(mk.size() / w), mk.data(), &bi, DIB_RGB_COLORS);
    DeleteDC(dc);
    if (ii.hbmColor) DeleteObject(ii.hbmColor);
    DeleteObject(ii.hbmMask);
    // Monochrome icon: the upper half of the mask (bottom-up: rows h..2h-1) is the AND mask.
    size_t andRow0 = ii.hbmColor ? 0 : static_cast<size_t>(h);
    // Without a colour bitmap, rows 0 to h-1 of the bottom-up mask are the image, and their low 24
    // bits are copied in as colour with a zero top byte.
    if (!ii.hbmColor)
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) px[static_cast<size_t>(y) * w + x] = mk[static_cast<size_t>(y) * w + x] & 0xFFFFFF;
    // Each AND-mask row is padded to a multiple of 32 bits; a width of 20 gives (20+31)/32*4 = 4
    // bytes per row.
    size_t mstride = ((static_cast<size_t>(w) + 31) / 32) * 4;
    // The 6-byte directory header, one 16-byte directory entry and the 40-byte BITMAPINFOHEADER
    // come first; pixels and mask are appended after them, and all fields are little-endian.
    std::vector<uint8_t> f(6 + 16 + 40);
    auto put16 = [&](size_t o, uint32_t v) { f[o] = uint8_t(v), f[o + 1] = uint8_t(v >> 8); };
    auto put32 = [&](size_t o, uint32_t v) { put16(o, v & 0xFFFF), put16(o + 2, v >> 16); };
    // Offset 2 holds the type, 1 for an icon and 2 for a cursor. For a cursor, the entry carries
    // the hotspot where an icon stores planes and bit count.
    put16(2, ii.fIcon ? 1 : 2);
    put16(4, 1);
    // Width and height take one byte each, so a 256-pixel side is stored as 0.
    f[6] = static_cast<uint8_t>(w & 0xFF), f[7] = static_cast<uint8_t>(h & 0xFF);
    put16(10, ii.fIcon ? 1 : ii.xHotspot);
    put16(12, ii.fIcon ? 32 : ii.yHotspot);
    // The image size is the header, 4 bytes per pixel and the padded mask; a 32x32 icon gives 40 +
    // 4096 + 128 = 4264.
    uint32_t size = static_cast<uint32_t>(40 + px.size() * 4 + mstride * h);
    put32(14, size);
    // The image data starts at offset 22, right after the header and the single entry.
    put32(18, 22);
    put32(22, 40);
    put32(26, static_cast<uint32_t>(w));
    // The header height counts colour rows and mask rows together, so it is twice the icon height.
    put32(30, static_cast<uint32_t>(2 * h));
    put16(34, 1);
    put16(36, 32);
    for (uint32_t v : px) {
      f.push_back(uint8_t(v)), f.push_back(uint8_t(v >> 8)), f.push_back(uint8_t(v >> 16)), f.push_back(uint8_t(v >> 24));
    }
    std::vector<uint8_t> mask(mstride * h, 0);
    // Mask bits are packed most significant bit first: pixel x sets bit 0x80 >> (x & 7) of byte x
    // >> 3, so x = 10 sets 0x20 in byte 1.
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        if (mk[(andRow0 + y) * w + x] & 0xFFFFFF) mask[y * mstride + (x >> 3)] |= static_cast<uint8_t>(0x80 >> (x & 7));
    f.insert(f.end(), mask.begin(), mask.end());
    return "Picture(ico, \"" + codec::Base64Encode(f) + "\")";
  }
  // Every picture type other than 0 and 3 is handled as a bitmap handle.
  HBITMAP b(p->Handle());
  DIBSECTION ds;
  int got = GetObject(b, sizeof ds, &ds);
  if (!got) return "Picture()";
  // GetObject fills a whole DIBSECTION only for a DIB section; for a device-dependent bitmap it
  // returns the smaller BITMAP size, and that is how dib is decided.
  bool dib = got == static_cast<int>(sizeof(DIBSECTION));
  codec::Pixels px;
  px.width = ds.dsBm.bmWidth;
  px.height = ds.dsBm.bmHeight;
  px.argb.resize(static_cast<size_t>(px.width) * px.height);
  BITMAPINFO bi{};
  bi.bmiHeader.biSize = 40;
  bi.bmiHeader.biWidth = px.width;
  // A negative height asks for top-down rows, so row 0 of argb is the top row.
  bi.bmiHeader.biHeight = -px.height;
  bi.bmiHeader.biPlanes = 1;
  bi.bmiHeader.biBitCount = 32;
  HDC dc = CreateCompatibleDC(HDC());
  GetDIBits(dc, b, 0, static_cast<UINT>(px.height), px.argb.data(), &bi, DIB_RGB_COLORS);
  DeleteDC(dc);
  // Only a 32-bit DIB section is encoded as Rgba with its alpha kept, a 1-bit bitmap becomes
  // Grey1, and every other depth becomes Rgb. PictureBody makes the matching choices when it reads
  // the PNG back.
  codec::PngKind kind = ds.dsBm.bmBitsPixel == 1 ? codec::PngKind::Grey1
                        : (dib && ds.dsBm.bmBitsPixel == 32) ? codec::PngKind::Rgba
                                                             : codec::PngKind::Rgb;
  return "Picture(png, \"" + codec::Base64Encode(codec::EncodePng(px, kind)) + "\")";
}

// Every field is written, with Size as the shortest exact Currency text, so FontBody can rebuild
// the font field by field.
std::string FormatFont(const StdFont& f) {
  char size[40];
  std::snprintf(size, sizeof size, "%s", Number(f.Size().ToDouble(), 17).c_str());
  return "Font(Name = " + Quote(f.Name()) + ", Size = Currency(" + size + "), Weight = " +
         std::to_string(f.Weight()) + ", Italic = " + (f.Italic() ? "True" : "False") +
         ", Underline = " + (f.Underline() ? "True" : "False") +
         ", Strikethrough = " + (f.Strikethrough() ? "True" : "False") + ", Charset = " + std::to_string(f.Charset()) +
         ")";
}

// ---- parsing -----------------------------------------------------------------

struct Parser {
  // The text being parsed; i is the read position within it and is the position quoted in each
  // error message.
  std::string_view s;
  size_t i = 0;
  std::string error;
  int depth = 0;  // nested bags and fonts, bounded so damaged text cannot exhaust the stack

  // Keeps the first failure only: callers unwinding after an inner failure also call Fail, and
  // those later messages are dropped. It always returns false so it can end a return statement.
  bool Fail(const std::string& what) {
    if (error.empty()) error = what + " at " + std::to_string(i);
    return false;
  }
  // Skips blanks, line ends and ' comments to the end of the line. Semicolons count only between
  // items (Items calls Skip()); everything else calls Skip(false), so a ; inside a value fails.
  void Skip(bool semicolons = true) {
    for (;;) {
      while (i < s.size() && (s[i] == ' ' || s[i] == '\t' || s[i] == '\r' || s[i] == '\n' || (semicolons && s[i] == ';'))) ++i;
      if (i < s.size() && s[i] == '\'') {
        while (i < s.size() && s[i] != '\n') ++i;
        continue;
      }
      break;
    }
  }
  bool Eat(char c) {
    Skip(false);
    if (i < s.size() && s[i] == c) {
      ++i;
      return true;
    }
    return false;
  }
  // Reads a run of key characters after blanks; it returns false when none is found, leaving i at
  // the run's start.
  bool Word(std::string& w) {
    Skip(false);
    size_t st = i;
    while (i < s.size() && IsKeyChar(s[i])) ++i;
    w = std::string(s.substr(st, i - st));
    return !w.empty();
  }
  // Undoes Quote's escapes; a raw line end inside the quotes is kept as it is.
  bool String(std::string& out) {
    Skip(false);
    if (i >= s.size() || s[i] != '"') return Fail("string expected");
    ++i;
    out.clear();
    while (i < s.size() && s[i] != '"') {
      char c = s[i++];
      if (c != '\\') {
        out += c;
        continue;
      }
      if (i >= s.size()) return Fail("bad escape");
      char e = s[i++];
      switch (e) {
        case '\\': out += '\\'; break;
        case '"': out += '"'; break;
        case 'r': out += '\r'; break;
        case 'n': out += '\n'; break;
        case 't': out += '\t'; break;
        case 'u': {
          if (i >= s.size() || s[i] != '{') return Fail("bad \\u");
          size_t close = s.find('}', i);
          // Requires 1 to 6 hex digits between the braces: close == i + 1 means empty braces, and
          // close - i > 7 means more than six digits.
          if (close == std::string_view::npos || close == i + 1 || close - i > 7) return Fail("bad \\u");
          uint32_t cp = 0;
          for (size_t k = i + 1; k < close; ++k) {
            char h = s[k];
            int d = h >= '0' && h <= '9' ? h - '0' : h >= 'a' && h <= 'f' ? h - 'a' + 10 : h >= 'A' && h <= 'F' ? h - 'A' + 10 : -1;
            if (d < 0) return Fail("bad \\u");
            cp = cp * 16 + static_cast<uint32_t>(d);
          }
          // Code points above U+10FFFF and the UTF-16 surrogate range cannot be written as UTF-8
          // and are refused.
          if (cp > 0x10FFFF || (cp >= 0xD800 && cp < 0xE000)) return Fail("bad \\u");
          if (cp < 0x80) out += static_cast<char>(cp);
          else if (cp < 0x800) out += static_cast<char>(0xC0 | (cp >> 6)), out += static_cast<char>(0x80 | (cp & 63));
          else if (cp < 0x10000)
            out += static_cast<char>(0xE0 | (cp >> 12)), out += static_cast<char>(0x80 | ((cp >> 6) & 63)),
                out += static_cast<char>(0x80 | (cp & 63));
          else
            out += static_cast<char>(0xF0 | (cp >> 18)), out += static_cast<char>(0x80 | ((cp >> 12) & 63)),
                out += static_cast<char>(0x80 | ((cp >> 6) & 63)), out += static_cast<char>(0x80 | (cp & 63));
          i = close + 1;
          break;
        }
        default: return Fail("bad escape");
      }
    }
    if (i >= s.size()) return Fail("unterminated string");
    ++i;
    return true;
  }
  // A number: decimal, &H hex; isReal tells a point or exponent.
  bool Num(double& d, bool& isReal) {
    Skip(false);
    isReal = false;
    // Hex takes at most 8 digits and may end with a & marker. The 32 bits are read as signed, so
    // &H80000005 gives -2147483643, and isReal stays false.
    if (i + 1 < s.size() && s[i] == '&' && (s[i + 1] == 'H' || s[i + 1] == 'h')) {
      i += 2;
      size_t st = i;
      uint64_t v = 0;
      while (i < s.size() && std::isxdigit(static_cast<unsigned char>(s[i])) && i - st < 8) {
        char h = s[i++];
        v = v * 16 + static_cast<uint64_t>(h <= '9' ? h - '0' : (h | 32) - 'a' + 10);
      }
      if (i == st) return Fail("hex digits expected");
      if (i < s.size() && s[i] == '&') ++i;  // &H...& (Long marker)
      d = static_cast<double>(static_cast<int32_t>(static_cast<uint32_t>(v)));
      return true;
    }
    size_t st = i;
    if (i < s.size() && (s[i] == '-' || s[i] == '+')) ++i;
    // Gathers digits, points, exponent letters and a sign right after an exponent letter, then
    // lets strtod judge the whole run; text such as 1.2.3 leaves characters over and fails as a
    // bad number.
    while (i < s.size() && (std::isdigit(static_cast<unsigned char>(s[i])) || s[i] == '.' || s[i] == 'e' || s[i] == 'E' ||
                            ((s[i] == '-' || s[i] == '+') && (s[i - 1] == 'e' || s[i - 1] == 'E'))))
      ++i;
    std::string t(s.substr(st, i - st));
    if (t.empty() || t == "-" || t == "+") return Fail("number expected");
    // isReal follows the written form, so 2.0 becomes a Double in Value while 2 becomes a Long.
    isReal = t.find_first_of(".eE") != std::string::npos;
    char* end = nullptr;
    d = std::strtod(t.c_str(), &end);
    if (*end) return Fail("bad number");
    // Literals such as 1e999 overflow to infinity and are refused.
    if (!std::isfinite(d)) return Fail("number out of range");
    return true;
  }
  bool Value(Variant& v);
  bool Items(PropertyBag& bag, char close);
  bool FontBody(Variant& v);
  bool PictureBody(Variant& v);
};

// Starts from a default StdFont and sets only the fields named, in any order, so Font() gives the
// defaults. Field names match without regard to ASCII case, and a repeated field takes its last
// value. A setter or conversion that raises RuntimeError becomes a parse failure.
bool Parser::FontBody(Variant& v) {
  auto f = StdFont::New();
  if (!Eat('(')) return Fail("( expected");
  if (Eat(')')) {
    v = Variant(f);
    return true;
  }
  do {
    std::string k;
    if (!Word(k) || !Eat('=')) return Fail("font field expected");
    Variant x;
    if (!Value(x)) return false;
    try {
      if (SameKey(k, "Name")) f->Name(x.ToString());
      else if (SameKey(k, "Size")) f->Size(x.ToCurrency());
      else if (SameKey(k, "Weight")) f->Weight(x.ToInteger());
      else if (SameKey(k, "Italic")) f->Italic(x.ToBool());
      else if (SameKey(k, "Underline")) f->Underline(x.ToBool());
      else if (SameKey(k, "Strikethrough")) f->Strikethrough(x.ToBool());
      else if (SameKey(k, "Charset")) f->Charset(x.ToInteger());
      else return Fail("unknown font field " + k);
    } catch (const RuntimeError&) {
      return Fail("bad font field " + k);
    }
  } while (Eat(','));
  if (!Eat(')')) return Fail(") expected");
  v = Variant(f);
  return true;
}

// Accepts either Picture() or Picture(kind, "base64") with kind png or ico; a RuntimeError raised
// while building the picture becomes a parse failure.
bool Parser::PictureBody(Variant& v) {
  if (!Eat('(')) return Fail("( expected");
  if (Eat(')')) {
    v = Variant(std::make_shared<StdPicture>());
    return true;
  }
  std::string kind, data;
  if (!Word(kind) || !Eat(',') || !String(data) || !Eat(')')) return Fail("picture expected");
  std::vector<uint8_t> bytes;
  if (!codec::Base64Decode(data, bytes)) return Fail("bad base64");
  try {
    if (SameKey(kind, "png")) {
      codec::Pixels px;
      bool mono = false;
      if (!codec::DecodePng(bytes, px, &mono)) return Fail("bad png");
      HBITMAP b;
      if (mono) {
        // Rows of a 1-bit bitmap are padded to 16 bits, so a 20-pixel row takes (20+15)/16*2 = 4
        // bytes; each pixel with nonzero colour sets its bit.
        size_t stride = ((static_cast<size_t>(px.width) + 15) / 16) * 2;
        std::vector<uint8_t> bits(stride * px.height, 0);
        for (int y = 0; y < px.height; ++y)
          for (int x = 0; x < px.width; ++x)
            if (px.argb[static_cast<size_t>(y) * px.width + x] & 0xFFFFFF) bits[y * stride + (x >> 3)] |= static_cast<uint8_t>(0x80 >> (x & 7));
        b = CreateBitmap(px.width, px.height, 1, 1, bits.data());
        v = Variant(StdPicture::FromBitmap(b, true));
        return true;
      }
      // An RGBA image is a 32-bit DIB section keeping the fourth byte; RGB a DDB.
      bool rgba = bytes.size() > 25 && bytes[25] == 6;
      if (rgba) {
        v = Variant(StdPicture::FromPixels(px.width, px.height, px.argb.data()));
        return true;
      }
      b = CreateBitmap(px.width, px.height, 1, 32, nullptr);
      BITMAPINFO bi{};
      bi.bmiHeader.biSize = 40;
      bi.bmiHeader.biWidth = px.width;
      bi.bmiHeader.biHeight = -px.height;
      bi.bmiHeader.biPlanes = 1;
      bi.bmiHeader.biBitCount = 32;
      // The top byte is cleared before SetDIBits, so the device-dependent bitmap receives colour
      // only.
      for (uint32_t& p : px.argb) p &= 0xFFFFFF;
      SetDIBits(HDC(), b, 0, static_cast<UINT>(px.height), px.argb.data(), &bi, DIB_RGB_COLORS);
      v = Variant(StdPicture::FromBitmap(b, true));
      return true;
    }
    if (SameKey(kind, "ico")) {
      // ICO data is handed to LoadPictureFromBytes whole.
      v = Variant(LoadPictureFromBytes(bytes));
      return true;
    }
  } catch (const RuntimeError&) {
    return Fail("picture does not decode");
  }
  return Fail("unknown picture kind " + kind);
}

// Picks the value kind from its first character. A quote starts a string; a sign, digit, point or
// & starts a number; anything else must be a word such as True, Font, Bag or a typed wrapper like
// Integer(...).
bool Parser::Value(Variant& v) {
  Skip(false);
  if (i >= s.size()) return Fail("value expected");
  char c = s[i];
  if (c == '"') {
    std::string t;
    if (!String(t)) return false;
    v = Variant(t);
    return true;
  }
  if (c == '&' || c == '-' || c == '+' || c == '.' || std::isdigit(static_cast<unsigned char>(c))) {
    double d;
    bool real;
    if (!Num(d, real)) return false;
    // A real literal stays a Double. An integer within 32-bit range becomes a Long, and a larger
    // one falls back to Double, so 3000000000 reads as a Double.
    if (real) v = Variant(d);
    else if (d >= -2147483648.0 && d <= 2147483647.0) v = Variant(static_cast<int32_t>(d));
    else v = Variant(d);
    return true;
  }
  std::string w;
  if (!Word(w)) return Fail("value expected");
  if (SameKey(w, "True")) return v = Variant(true), true;
  if (SameKey(w, "False")) return v = Variant(false), true;
  if (SameKey(w, "Empty")) return v = Variant(), true;
  if (SameKey(w, "Font")) return FontBody(v);
  if (SameKey(w, "Picture")) return PictureBody(v);
  if (SameKey(w, "Bag")) {
    if (!Eat('(')) return Fail("( expected");
    if (depth >= 32) return Fail("bags nested too deeply");
    PropertyBag inner;
    ++depth;
    bool ok = Items(inner, ')');
    --depth;
    if (!ok) return false;
    // The inner bag is stored as its Contents bytes, "BAG:" followed by its text, which
    // FormatValue prints again as Bag(...).
    v = Variant(inner.Contents());
    return true;
  }
  // Every remaining word needs parentheses: Bytes and Bytes64 read their own contents, and the
  // other words read one number.
  if (!Eat('(')) return Fail("( expected after " + w);
  if (SameKey(w, "Bytes")) {
    Variant::Bytes b;
    for (;;) {
      Skip(false);
      if (i < s.size() && s[i] == ')') break;
      // Reads pairs of hex digits with optional blanks between pairs, so 001F and 00 1F give the
      // same two bytes; a lone trailing digit fails.
      if (i + 1 >= s.size() || !std::isxdigit(static_cast<unsigned char>(s[i])) || !std::isxdigit(static_cast<unsigned char>(s[i + 1])))
        return Fail("hex byte expected");
      b.push_back(static_cast<uint8_t>(std::stoi(std::string(s.substr(i, 2)), nullptr, 16)));
      i += 2;
    }
    // Steps over the closing ) that ended the loop.
    ++i;
    v = Variant(b);
    return true;
  }
  if (SameKey(w, "Bytes64")) {
    std::string t;
    Variant::Bytes b;
    if (!String(t) || !Eat(')')) return Fail("Bytes64 expected");
    if (!codec::Base64Decode(t, b)) return Fail("bad base64");
    v = Variant(b);
    return true;
  }
  double d;
  bool real;
  // The typed wrappers convert through Variant, and any conversion that raises RuntimeError is
  // reported as out of range.
  if (!Num(d, real) || !Eat(')')) return Fail("number expected");
  try {
    if (SameKey(w, "Integer")) return v = Variant(static_cast<int16_t>(Variant(d).ToInteger())), true;
    if (SameKey(w, "Byte")) return v = Variant(Variant(d).ToByte()), true;
    if (SameKey(w, "Single")) {
      // A value that fits a double but not a float, such as 1e300, turns infinite when narrowed
      // and is refused.
      if (!std::isfinite(static_cast<float>(d))) return Fail("number out of range");
      return v = Variant(static_cast<float>(d)), true;
    }
    if (SameKey(w, "Currency")) return v = Variant(Currency::FromDouble(d)), true;
    if (SameKey(w, "Double")) return v = Variant(d), true;
    if (SameKey(w, "Long")) return v = Variant(Variant(d).ToLong()), true;
  } catch (const RuntimeError&) {
    return Fail("number out of range");
  }
  return Fail("unknown kind " + w);
}

// Reads key = value pairs until close, or to the end of the text when close is 0 at the top level.
// A repeated key replaces the earlier value through WriteProperty and keeps its first position.
bool Parser::Items(PropertyBag& bag, char close) {
  for (;;) {
    Skip();
    if (i >= s.size()) return close ? Fail("unterminated bag") : true;
    if (close && s[i] == close) {
      ++i;
      return true;
    }
    std::string key;
    if (s[i] == '"') {
      if (!String(key)) return false;
    } else if (!Word(key)) {
      return Fail("key expected");
    }
    if (!Eat('=')) return Fail("= expected after " + key);
    Variant v;
    if (!Value(v)) return false;
    bag.WriteProperty(key, v);
  }
}

}  // namespace

// Long and Double are written bare while every other numeric type carries a wrapper, so Value can
// tell the kinds apart when reading.
std::string FormatValue(const Variant& v) {
  switch (v.Type()) {
    case VarType::Empty: return "Empty";
    case VarType::Boolean: return v.ToBool() ? "True" : "False";
    case VarType::Byte: return "Byte(" + std::to_string(v.ToByte()) + ")";
    case VarType::Integer: return "Integer(" + std::to_string(*v.Get<int16_t>()) + ")";
    case VarType::Long: return std::to_string(*v.Get<int32_t>());
    case VarType::Single: return "Single(" + Number(*v.Get<float>(), 9) + ")";
    case VarType::Double: {
      std::string n = Number(*v.Get<double>(), 17);
      // A whole Double gets ".0" so it does not read back as a Long; 2.0 comes from Number as "2"
      // and is written as "2.0".
      if (n.find_first_of(".e") == std::string::npos && n.find("inf") == std::string::npos) n += ".0";
      return n;
    }
    case VarType::Currency: return "Currency(" + Number(v.Get<Currency>()->ToDouble(), 17) + ")";
    case VarType::String: return Quote(*v.Get<std::string>());
    case VarType::ByteArray: {
      const auto& b = v.ToBytes();
      if (IsBag(b)) {
        // Bytes that only look like a bag stay bytes.
        std::string_view t(reinterpret_cast<const char*>(b.data()) + 4, b.size() - 4);
        // The bytes are written as Bag(...) only when the rest parses; otherwise they fall through
        // to the byte forms.
        if (auto inner = PropertyBag::FromText(t)) return "Bag(" + inner->Text() + ")";
      }
      // Arrays longer than 48 bytes use base64; shorter ones are written as spaced hex pairs.
      if (b.size() > 48) return "Bytes64(\"" + codec::Base64Encode(b) + "\")";
      std::string r = "Bytes(";
      char h[4];
      for (size_t k = 0; k < b.size(); ++k) {
        std::snprintf(h, sizeof h, k ? " %02X" : "%02X", b[k]);
        r += h;
      }
      return r + ")";
    }
    case VarType::Object:
      // A font Variant holding a null font is written as Empty.
      if (auto f = v.Get<Variant::Font>()) return *f ? FormatFont(**f) : "Empty";
      return FormatPicture(v.ToPicture());
  }
  return "Empty";
}

// Scans in first-write order with ASCII-case-insensitive comparison and returns the index, or -1
// when the key is absent.
int PropertyBag::Find(std::string_view name) const {
  for (size_t k = 0; k < items_.size(); ++k)
    if (SameKey(items_[k].first, name)) return static_cast<int>(k);
  return -1;
}

bool PropertyBag::Has(std::string_view name) const { return Find(name) >= 0; }

// read_ is mutable and can be shorter than items_, so it is grown here before the mark is set;
// UnreadKeys reports the keys never marked.
Variant PropertyBag::ReadProperty(std::string_view name, const Variant& def) const {
  int k = Find(name);
  if (k < 0) return def;
  if (read_.size() < items_.size()) read_.resize(items_.size(), false);
  read_[k] = true;
  const Variant& v = items_[k].second;
  // Fonts and pictures come back as new objects.
  if (auto f = v.Get<Variant::Font>(); f && *f) return Variant((*f)->Clone());
  return v;
}

// A font is stored as a clone, so later changes to the caller's font leave the bag alone. An
// existing key keeps its position and its original spelling.
void PropertyBag::WriteProperty(std::string_view name, const Variant& value) {
  Variant copy = value;
  if (auto f = value.Get<Variant::Font>(); f && *f) copy = Variant((*f)->Clone());
  int k = Find(name);
  if (k >= 0) {
    items_[k].second = std::move(copy);
  } else {
    items_.emplace_back(std::string(name), std::move(copy));
    read_.resize(items_.size(), false);
  }
}

// A value equal to def removes the key together with its read mark, keeping items_ and read_
// aligned.
void PropertyBag::WriteProperty(std::string_view name, const Variant& value, const Variant& def) {
  if (SameValue(value, def)) {
    int k = Find(name);
    if (k >= 0) {
      items_.erase(items_.begin() + k);
      if (static_cast<size_t>(k) < read_.size()) read_.erase(read_.begin() + k);
    }
    return;
  }
  WriteProperty(name, value);
}

// Items are joined with line ends in stored order, in the form FromText reads back.
std::string PropertyBag::Text() const {
  std::string r;
  for (auto& [k, v] : items_) {
    if (!r.empty()) r += "\n";
    r += FormatKey(k) + " = " + FormatValue(v);
  }
  return r;
}

Variant::Bytes PropertyBag::Contents() const {
  std::string t = "BAG:" + Text();
  return Variant::Bytes(t.begin(), t.end());
}

// The bag is replaced only after a full parse, so on error 380 it is left unchanged.
void PropertyBag::Contents(const Variant::Bytes& bytes) {
  if (!IsBag(bytes)) RaiseError(380);
  std::string_view t(reinterpret_cast<const char*>(bytes.data()) + 4, bytes.size() - 4);
  auto bag = FromText(t);
  if (!bag) RaiseError(380);
  *this = std::move(*bag);
}

// Parses into a fresh bag; running out of memory while parsing becomes an ordinary failure. On
// success every key starts unread.
std::optional<PropertyBag> PropertyBag::FromText(std::string_view text, std::string* error) {
  Parser p;
  p.s = text;
  PropertyBag bag;
  bool ok = false;
  try {
    ok = p.Items(bag, 0);
  } catch (const std::bad_alloc&) {
    p.error = "out of memory";
  }
  if (!ok) {
    if (error) *error = p.error;
    return std::nullopt;
  }
  bag.ClearReadMarks();
  return bag;
}

// Lists, in stored order, the keys whose read mark is false or was never sized in.
std::vector<std::string> PropertyBag::UnreadKeys() const {
  std::vector<std::string> r;
  for (size_t k = 0; k < items_.size(); ++k)
    if (k >= read_.size() || !read_[k]) r.push_back(items_[k].first);
  return r;
}

}  // namespace plat::rt
