// The colour and font dialogs' number models: hue, saturation and
// luminosity on the 0..240 scale, and the font sizes with their Chinese
// names.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/types.h"

namespace plat::comdlg {

inline constexpr int kHlsMax = 240;  // hue 0..239, saturation and luminosity 0..240

struct Hls {
  int h = 0, l = 0, s = 0;
};
Hls RgbToHls(COLORREF rgb);
COLORREF HlsToRgb(int h, int l, int s);

struct FontSize {
  std::string text;
  int tenths = 0;  // 105 for 五号
};
// The sizes the list offers: 8 … 72, then 初号 … 八号.
const std::vector<FontSize>& FontSizes();
// A typed size: 1..999 with at most one decimal, or one of the names;
// tenths of a point, or nothing.
std::optional<int> ParseFontSize(const std::string& text);
// lfHeight (either sign) to whole points, halves to even.
int HeightToPoints(LONG lfHeight);
// Points in tenths to lfHeight (negative), halves to even.
LONG TenthsToHeight(int tenths);

}  // namespace plat::comdlg
