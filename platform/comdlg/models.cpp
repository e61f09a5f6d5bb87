/*
 * Converts colours between RGB and an integer HLS scale of 0..240 using rounded integer
 * arithmetic. It also holds the font-size model: the table of offered sizes, the parsing of a
 * typed size into tenths of a point, and conversion between those and lfHeight at 96 pixels per
 * inch. FontSizes feeds both the dialog's size list and ParseFontSize's name lookup, so a name
 * shown in the list is accepted when typed. The functions keep no state beyond that static table.
 */
#include "platform/comdlg/models.h"

#include <algorithm>
#include <cstdlib>

#include "platform/base/vbmath.h"

namespace plat::comdlg {

Hls RgbToHls(COLORREF rgb) {
  // COLORREF keeps red in the low byte and blue in the third.
  int r = rgb & 0xFF, g = (rgb >> 8) & 0xFF, b = (rgb >> 16) & 0xFF;
  int mx = std::max({r, g, b}), mn = std::min({r, g, b});
  Hls o;
  // Luminosity is the mean of max and min, rescaled from 0..255 to 0..240 with rounding. Pure red
  // (255,0,0) gives l 120, s 240 and h 0.
  o.l = ((mx + mn) * kHlsMax + 255) / (2 * 255);
  if (mx == mn) {
    o.s = 0;
    o.h = 160;  // undefined hue: the dialog's customary 160
    return o;
  }
  int d = mx - mn;
  // Dark colours divide the spread by mx+mn and light ones by 510-mx-mn, each adding half the
  // divisor to round.
  if (o.l <= kHlsMax / 2) o.s = (d * kHlsMax + (mx + mn) / 2) / (mx + mn);
  else o.s = (d * kHlsMax + (2 * 255 - mx - mn) / 2) / (2 * 255 - mx - mn);
  // Each channel's distance from the maximum is measured in sixths of the hue circle (40 units)
  // and rounded.
  int rd = ((mx - r) * (kHlsMax / 6) + d / 2) / d;
  int gd = ((mx - g) * (kHlsMax / 6) + d / 2) / d;
  int bd = ((mx - b) * (kHlsMax / 6) + d / 2) / d;
  int h;
  if (r == mx) h = bd - gd;
  else if (g == mx) h = kHlsMax / 3 + rd - bd;
  else h = 2 * kHlsMax / 3 + gd - rd;
  // Wraps the hue into 0..239.
  if (h < 0) h += kHlsMax;
  if (h >= kHlsMax) h -= kHlsMax;
  o.h = h;
  return o;
}

namespace {
int HueToRgb(int n1, int n2, int hue) {
  // The hue is first wrapped once. The result rises from n1 to n2 over the first sixth, stays at
  // n2 up to the half, falls back over the next sixth and is n1 beyond that.
  if (hue < 0) hue += kHlsMax;
  if (hue > kHlsMax) hue -= kHlsMax;
  if (hue < kHlsMax / 6) return n1 + ((n2 - n1) * hue + kHlsMax / 12) / (kHlsMax / 6);
  if (hue < kHlsMax / 2) return n2;
  if (hue < kHlsMax * 2 / 3) return n1 + ((n2 - n1) * (kHlsMax * 2 / 3 - hue) + kHlsMax / 12) / (kHlsMax / 6);
  return n1;
}
}  // namespace

COLORREF HlsToRgb(int h, int l, int s) {
  // Out-of-range inputs are clamped, not rejected.
  h = std::clamp(h, 0, kHlsMax - 1);
  l = std::clamp(l, 0, kHlsMax);
  s = std::clamp(s, 0, kHlsMax);
  int r, g, b;
  if (s == 0) {
    // Grey: l 240 gives 255, and l 120 gives 127 (truncated).
    r = g = b = (l * 255) / kHlsMax;
  } else {
    int m2 = l <= kHlsMax / 2 ? (l * (kHlsMax + s) + kHlsMax / 2) / kHlsMax : l + s - (l * s + kHlsMax / 2) / kHlsMax;
    int m1 = 2 * l - m2;
    // Red, green and blue sample the hue a third ahead, at it, and a third behind. For h 0, l 120,
    // s 240 this gives m2 240 and m1 0, and returns (255, 0, 0).
    r = (HueToRgb(m1, m2, h + kHlsMax / 3) * 255 + kHlsMax / 2) / kHlsMax;
    g = (HueToRgb(m1, m2, h) * 255 + kHlsMax / 2) / kHlsMax;
    b = (HueToRgb(m1, m2, h - kHlsMax / 3) * 255 + kHlsMax / 2) / kHlsMax;
  }
  auto c = [](int v) { return static_cast<COLORREF>(std::clamp(v, 0, 255)); };
  return c(r) | (c(g) << 8) | (c(b) << 16);
}

const std::vector<FontSize>& FontSizes() {
  static const std::vector<FontSize> sizes = {
      {"8", 80},     {"9", 90},     {"10", 100},   {"11", 110},   {"12", 120},   {"14", 140},   {"16", 160},
      {"18", 180},   {"20", 200},   {"22", 220},   {"24", 240},   {"26", 260},   {"28", 280},   {"36", 360},
      {"48", 480},   {"72", 720},   {"初号", 420}, {"小初", 360}, {"一号", 260}, {"小一", 240}, {"二号", 220},
      {"小二", 180}, {"三号", 160}, {"小三", 150}, {"四号", 140}, {"小四", 120}, {"五号", 105}, {"小五", 90},
      {"六号", 75},  {"小六", 65},  {"七号", 55},  {"八号", 50}};
  return sizes;
}

std::optional<int> ParseFontSize(const std::string& text) {
  std::string t = text;
  while (!t.empty() && t.front() == ' ') t.erase(t.begin());
  while (!t.empty() && t.back() == ' ') t.pop_back();
  // Names are tried only for text that does not start with a digit, so digits always go through
  // the numeric parse below.
  for (const FontSize& f : FontSizes())
    if (f.text == t && (t[0] < '0' || t[0] > '9')) return f.tenths;
  int whole = 0, digits = 0, frac = 0;
  size_t i = 0;
  while (i < t.size() && t[i] >= '0' && t[i] <= '9' && digits < 4) whole = whole * 10 + (t[i++] - '0'), ++digits;
  if (digits == 0) return std::nullopt;
  if (i < t.size() && t[i] == '.') {
    ++i;
    // At most one decimal digit: "10.5" gives 105, "10." gives 100, and "12.34" is rejected.
    if (i < t.size() && t[i] >= '0' && t[i] <= '9') frac = t[i++] - '0';
  }
  if (i != t.size()) return std::nullopt;
  int tenths = whole * 10 + frac;
  // Accepts 1.0 to 999.0 points.
  if (tenths < 10 || tenths > 9990) return std::nullopt;
  return tenths;
}

int HeightToPoints(LONG lfHeight) {
  long long h = std::llabs(static_cast<long long>(lfHeight));
  if (h == 0) h = 12;  // 0 asks for the default 12 pixels
  // 15 pixels gives 11.25, so 11 points.
  return static_cast<int>(CLng(static_cast<double>(h) * 72.0 / 96.0));
}

// 105 tenths gives 10.5*96/72 = 14 pixels, so -14. The negative sign asks for character height
// rather than cell height.
LONG TenthsToHeight(int tenths) { return -static_cast<LONG>(CLng(static_cast<double>(tenths) * 96.0 / 720.0)); }

}  // namespace plat::comdlg
