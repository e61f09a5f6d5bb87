/*
 * Reads the colour data stored in the program's resources and draws the pictures of the colour
 * pages. Palette and colour-list resources are copied out and unscrambled by mdlRes before use. A
 * colour list's text is decoded from GBK and split on "|" into its name and its entries, and each
 * entry is parsed by its first character. The colour at any point of the spectrum comes from its
 * column (hue) and its row (lightness), and SpectrumPicture asks for every pixel in turn; the swap
 * and reset icons are drawn from character art.
 */
#include "app/mdlColorPad.h"

#include <algorithm>
#include <cmath>
#include <span>

#include "image/mdlRes.h"
#include "platform/base/text.h"
#include "platform/gdi/gdi.h"
#include "platform/runtime/core/resources.h"

using namespace plat;

namespace mdlColorPad {

namespace {

// Value of one hexadecimal digit in either case; -1 for anything else, which HexPair turns into a
// 0 result.
int HexDigit(char32_t c) {
  if (c >= U'0' && c <= U'9') return static_cast<int>(c - U'0');
  if (c >= U'A' && c <= U'F') return static_cast<int>(c - U'A' + 10);
  if (c >= U'a' && c <= U'f') return static_cast<int>(c - U'a' + 10);
  return -1;
}

// Two characters as a hexadecimal number; 0 when either is not a digit.
uint32_t HexPair(const std::u32string& s, size_t at) {
  // A pair that runs past the end counts as 0. "#F" leaves a tail of one character, so all three
  // channels read 0 and the colour is black.
  if (at + 2 > s.size()) return 0;
  const int hi = HexDigit(s[at]), lo = HexDigit(s[at + 1]);
  return hi < 0 || lo < 0 ? 0 : static_cast<uint32_t>(hi * 16 + lo);
}

// The rest of the string from position n, back in UTF-8. It is "" when n reaches the end, so a
// field with nothing after its colour gets an empty name.
std::string After(const std::u32string& s, size_t n) { return n >= s.size() ? std::string() : FromUTF32(s.substr(n)); }

// A custom resource with the substitution undone (empty when absent).
std::vector<uint8_t> Unscrambled(int32_t id, std::string_view type) {
  // A missing resource gives an empty vector; otherwise the stored bytes are copied into a vector
  // and unscrambled there, and the resource data stays as it was.
  std::span<const uint8_t> stored;
  if (!FindResData(id, type, &stored)) return {};
  std::vector<uint8_t> bytes(stored.begin(), stored.end());
  mdlRes::UnscrambleBytes(bytes);
  return bytes;
}

// Splits at every "|" and keeps empty fields: "a||b" gives "a", "" and "b", a trailing "|" gives a
// last empty field, and "" gives one empty field.
std::vector<std::string> Fields(const std::string& text) {
  std::vector<std::string> out;
  size_t start = 0;
  for (;;) {
    const size_t bar = text.find('|', start);
    out.push_back(text.substr(start, bar == std::string::npos ? std::string::npos : bar - start));
    if (bar == std::string::npos) return out;
    start = bar + 1;
  }
}

}  // namespace

// The field is widened to UTF-32 so the positions below count characters, not bytes; a name
// decoded from GBK may use several UTF-8 bytes per character.
bool ParseColorListItem(std::string_view field, std::string& name, uint32_t& colour) {
  const std::u32string s = ToUTF32(field);
  if (s.size() < 2) return false;
  const std::u32string tail = s.substr(1);
  switch (s[0]) {
    case U'#':
      // Example: "#FF8000Orange" has the tail "FF8000Orange", which gives RGB(255, 128, 0) and the
      // name "Orange".
      colour = RGB(static_cast<int>(HexPair(tail, 0)), static_cast<int>(HexPair(tail, 2)),
                   static_cast<int>(HexPair(tail, 4)));
      name = After(tail, 6);
      return true;
    case U'@':
      // Example: "@0F" followed by a name gives 0x80000000 + 15 = 0x8000000F.
      colour = 0x80000000u + HexPair(tail, 0);
      name = After(tail, 2);
      return true;
    case U'0': {
      // The leading run of digits (a sign is not a digit); a colour is at most &HFFFFFF.
      uint32_t v = 0;
      // Example: "00255Blue" has the tail "0255Blue"; its digits 0255 give 255, and After(tail, 4)
      // gives the name "Blue". Clamping at each step keeps v * 10 within 32 bits.
      for (size_t i = 0; i < tail.size() && tail[i] >= U'0' && tail[i] <= U'9'; ++i)
        v = std::min<uint32_t>(v * 10 + static_cast<uint32_t>(tail[i] - U'0'), 0xFFFFFFu);
      colour = v;
      name = After(tail, 4);
      return true;
    }
    default:
      return false;
  }
}

// Stops at the first missing string or after i = 20, so only resources 100 to 119 are read.
std::vector<std::string> PaletteNames() {
  std::vector<std::string> names;
  for (int32_t i = 1; i <= 20 && HasResString(99 + i); ++i) names.push_back(LoadResString(99 + i));
  return names;
}

// Palette n is resource 99 + n of type "COLORPAD", so n = 1 reads 100.
std::vector<uint8_t> PaletteBytes(int32_t n) { return Unscrambled(99 + n, "COLORPAD"); }

std::string ColorListText(int32_t n) {
  // List n is resource 100 + n of type "ColorList", so lists 0 to 3 read 100 to 103; the bytes are
  // decoded as GBK.
  const std::vector<uint8_t> bytes = Unscrambled(100 + n, "ColorList");
  return FromGBK(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

std::string ColorListName(int32_t n) {
  const std::string text = ColorListText(n);
  // With no "|", find gives npos and substr returns the whole text.
  return text.substr(0, text.find('|'));
}

std::vector<ColorListItem> ColorListItems(int32_t n) { return ParseColorList(ColorListText(n)); }

std::vector<ColorListItem> ParseColorList(const std::string& text) {
  std::vector<ColorListItem> items;
  const std::vector<std::string> fields = Fields(text);
  // Field 0 is the list's name, so entries start at field 1. Fields the parser rejects are dropped
  // and the rest keep their order.
  for (size_t i = 1; i < fields.size(); ++i) {
    ColorListItem it;
    if (ParseColorListItem(fields[i], it.Name, it.Color)) items.push_back(std::move(it));
  }
  return items;
}

COLORREF SpectrumColor(int32_t x, int32_t y) {
  // Points outside the picture are first clamped to its edge.
  x = std::clamp(x, 0, kSpectrumWidth - 1);
  y = std::clamp(y, 0, kSpectrumHeight - 1);
  // Hue falls from 360 at the left to 0 at the right: red, magenta, blue,
  // cyan, green, yellow, red in steps of 24 columns.
  const double hue = std::fmod(360.0 - 360.0 * x / (kSpectrumWidth - 1), 360.0);
  // The hue falls into one of six 60-degree sectors, and f is the position inside the sector.
  // Example x = 24: hue = 360 − 360 × 24 / 144 = 300, sector 5, f = 0, which gives red 1, green 0,
  // blue 1. At x = 0 the fmod turns 360 into 0, so both edges are red.
  const double sector = hue / 60.0;
  const int k = static_cast<int>(std::floor(sector)) % 6;
  const double f = sector - std::floor(sector);
  double rgb[3];
  switch (k) {
    case 0: rgb[0] = 1, rgb[1] = f, rgb[2] = 0; break;
    case 1: rgb[0] = 1 - f, rgb[1] = 1, rgb[2] = 0; break;
    case 2: rgb[0] = 0, rgb[1] = 1, rgb[2] = f; break;
    case 3: rgb[0] = 0, rgb[1] = 1 - f, rgb[2] = 1; break;
    case 4: rgb[0] = f, rgb[1] = 0, rgb[2] = 1; break;
    default: rgb[0] = 1, rgb[1] = 0, rgb[2] = 1 - f; break;
  }
  // Rows 0 .. 37 run from white to the pure hue, rows 37 .. 74 on to black.
  const int mid = (kSpectrumHeight - 1) / 2;
  // mid is 37. Above it each channel moves from 255 to its pure value, and below it from the pure
  // value to 0. For a channel whose pure value is 0, row 18 gives 255 − 255 × 18 / 37 ≈ 131; row
  // 74 gives 0 in every channel.
  int c[3];
  for (int i = 0; i < 3; ++i) {
    const double pure = rgb[i] * 255.0;
    const double v = y <= mid ? 255.0 + (pure - 255.0) * y / mid
                              : pure * (kSpectrumHeight - 1 - y) / (kSpectrumHeight - 1 - mid);
    c[i] = static_cast<int>(std::lround(v));
  }
  return RGB(c[0], c[1], c[2]);
}

namespace {

// An icon from pixel art: '#' dark grey, 'w' white, '.' transparent.
rt::Picture IconFromArt(const char* const* rows) {
  // A top-down 32-bit colour bitmap (negative height), so rows[0] is the top row, and a 1-bit mask
  // whose two-entry colour table is black and white.
  constexpr int n = kSwatchIconSize;
  BITMAPINFO bi{};
  bi.bmiHeader.biSize = 40;
  bi.bmiHeader.biWidth = n;
  bi.bmiHeader.biHeight = -n;
  bi.bmiHeader.biPlanes = 1;
  bi.bmiHeader.biBitCount = 32;
  void* colourBits = nullptr;
  HBITMAP colour = CreateDIBSection(HDC(), &bi, DIB_RGB_COLORS, &colourBits, HANDLE(), 0);
  struct {
    BITMAPINFOHEADER h;
    RGBQUAD c[2];
  } mi{};
  mi.h = bi.bmiHeader;
  mi.h.biBitCount = 1;
  mi.c[1] = RGBQUAD{255, 255, 255, 0};
  void* maskBits = nullptr;
  HBITMAP mask = CreateDIBSection(HDC(), reinterpret_cast<BITMAPINFO*>(&mi), DIB_RGB_COLORS, &maskBits, HANDLE(), 0);
  // If either bitmap or its bits are missing, whichever exists is freed and an empty picture is
  // returned.
  if (!colour || !mask || !colourBits || !maskBits) {
    if (colour) DeleteObject(colour);
    if (mask) DeleteObject(mask);
    return std::make_shared<rt::StdPicture>();
  }
  auto* px = static_cast<uint32_t*>(colourBits);
  auto* m = static_cast<uint8_t*>(maskBits);
  // Mask rows are padded to four bytes: for 14 pixels, (14 + 31) / 32 × 4 = 4 bytes per row.
  const int maskStride = (n + 31) / 32 * 4;
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      const char c = rows[y][x];
      // Drawn pixels carry full alpha. A '.' pixel is 0 in colour and sets its mask bit, filled
      // from the high bit of each byte.
      px[y * n + x] = c == '#' ? 0xFF404040u : c == 'w' ? 0xFFFFFFFFu : 0u;
      if (c == '.') m[y * maskStride + x / 8] |= static_cast<uint8_t>(0x80 >> (x % 8));
    }
  ICONINFO ii;
  ii.fIcon = TRUE;
  ii.hbmMask = mask;
  ii.hbmColor = colour;
  HICON icon = CreateIconIndirect(&ii);
  // Both bitmaps are deleted whether or not the icon was made; a failed icon gives an empty
  // picture.
  DeleteObject(colour);
  DeleteObject(mask);
  if (!icon) return std::make_shared<rt::StdPicture>();
  return rt::StdPicture::FromIcon(icon, true);
}

}  // namespace

// Each art table has kSwatchIconSize rows of that many characters, because IconFromArt reads n × n
// characters.
rt::Picture SwapPicture() {
  static const char* const art[kSwatchIconSize] = {
      "....#.........",
      "...##.........",
      "..###.........",
      ".##########...",
      "..###.....#...",
      "...##.....#...",
      "....#.....#...",
      "..........#...",
      "..........#...",
      "..........#...",
      ".......#######",
      "........#####.",
      ".........###..",
      "..........#...",
  };
  return IconFromArt(art);
}

rt::Picture ResetPicture() {
  static const char* const art[kSwatchIconSize] = {
      "#########.....",
      "#########.....",
      "#########.....",
      "#########.....",
      "#########.....",
      "##############",
      "#########wwww#",
      "#########wwww#",
      "#########wwww#",
      ".....#wwwwwww#",
      ".....#wwwwwww#",
      ".....#wwwwwww#",
      ".....#wwwwwww#",
      ".....#########",
  };
  return IconFromArt(art);
}

rt::Picture SpectrumPicture() {
  // A positive height makes a bottom-up 24-bit DIB, which is why the loop below writes picture row
  // y at storage row height − 1 − y.
  BITMAPINFO bi{};
  bi.bmiHeader.biSize = 40;
  bi.bmiHeader.biWidth = kSpectrumWidth;
  bi.bmiHeader.biHeight = kSpectrumHeight;
  bi.bmiHeader.biPlanes = 1;
  bi.bmiHeader.biBitCount = 24;
  void* bits = nullptr;
  HBITMAP bmp = CreateDIBSection(HDC(), &bi, DIB_RGB_COLORS, &bits, HANDLE(), 0);
  if (!bmp || !bits) return std::make_shared<rt::StdPicture>();
  // Rows are padded to four bytes: 145 × 3 = 435 bytes become (3480 + 31) / 32 × 4 = 436.
  const int stride = (kSpectrumWidth * 24 + 31) / 32 * 4;
  auto* p = static_cast<uint8_t*>(bits);
  for (int y = 0; y < kSpectrumHeight; ++y) {
    uint8_t* row = p + static_cast<size_t>(kSpectrumHeight - 1 - y) * stride;  // rows bottom-up
    for (int x = 0; x < kSpectrumWidth; ++x) {
      const COLORREF c = SpectrumColor(x, y);
      // Pixels are stored blue, green, red, while a COLORREF keeps red in its low byte, so the
      // three bytes are written in reverse order.
      row[3 * x] = static_cast<uint8_t>((c >> 16) & 0xFF);
      row[3 * x + 1] = static_cast<uint8_t>((c >> 8) & 0xFF);
      row[3 * x + 2] = static_cast<uint8_t>(c & 0xFF);
    }
  }
  return rt::StdPicture::FromBitmap(bmp, true);
}

}  // namespace mdlColorPad
