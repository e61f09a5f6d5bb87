// Diffuse glow and the soft-light blends: a luminance mask or a copy of the
// image, blurred and laid back over it.
#include "filters/neighbourhood/cDIBFilter_glow.h"
#include "filters/colour/cDIBFilter_brightness.h"
#include "filters/colour/cDIBFilter_greymap.h"
#include "filters/colour/cDIBFilter_hue.h"
#include "filters/frame/cDIBFilter_clear.h"
#include "filters/frame/cDIBFilter_mix.h"
#include "filters/neighbourhood/cDIBFilter_blur.h"

#include "filters/neighbourhood/NeighbourFrame.h"

namespace {

bool Depth24or32(const cDIB& DIB) {
  return filt::HasBits(DIB) && (DIB.ColorBit() == 24 || DIB.ColorBit() == 32);
}

// A black, fully transparent 32-bit image of the image's size.
bool MakeGlow(cDIB& glow, const cDIB& DIB) {
  return glow.Create(DIB.Width(), DIB.Height(), 32, 0) && glow.lpBits() != nullptr;
}

// Sets all four bytes of each glow pixel of the rectangle to fn(b, g, r) of
// the image pixel at the same place; Progress per ProMod rows.
template <class Fn>
void FillGlow(const cDIB& DIB, const cDIB& glow, const cDIBFilterBase::Area& a, cDIBFilterBase::Run& run, Fn&& fn) {
  const int32_t P = DIB.ColorBit() / 8;
  const PixelRows src = DIB.Rows(), dst = glow.Rows();
  for (int32_t m = a.first; m <= a.last; ++m) {
    const uint8_t* p = src.Row(m) + static_cast<ptrdiff_t>(a.L) * P;
    uint8_t* o = dst.Row(m) + static_cast<ptrdiff_t>(a.L) * 4;
    // fn receives blue, green and red in storage order. The glow always has 4 bytes per pixel,
    // whatever the image depth.
    for (int32_t x = a.L; x <= a.R; ++x, p += P, o += 4) o[0] = o[1] = o[2] = o[3] = fn(p[0], p[1], p[2]);
    run.Row(m);
  }
}

// Alpha of the glow pixels of rows first .. last, columns L .. R, from
// their blue byte.
void AlphaFromBlue(const cDIB& glow, int32_t first, int32_t last, int32_t L, int32_t R) {
  const PixelRows rows = glow.Rows();
  for (int32_t m = first; m <= last; ++m) {
    uint8_t* o = rows.Row(m) + static_cast<ptrdiff_t>(L) * 4;
    for (int32_t x = L; x <= R; ++x, o += 4) o[3] = o[0];
  }
}

}  // namespace

bool cDIBFilter_glow::扩散亮光(cDIB& DIB, int32_t pStyle, int32_t pPlus, int32_t pMinus, int32_t pDo, int32_t pColor) {
  if (!Depth24or32(DIB)) return false;
  const Area a = fr.ClampedArea(DIB.Width(), DIB.Height());
  Run run(fr);
  run.Begin(a.first, a.last);
  cDIB glow;
  if (!MakeGlow(glow, DIB)) return false;  // image unchanged; the run raises ProgressEnd
  // Radius and repeat count are at least 1. map scales and shifts the luminance: for pPlus 150 and
  // pMinus -20, luminance 100 becomes 130, clamped to 0 .. 255.
  const int32_t radius = std::max(pStyle, 1), times = std::max(pDo, 1);
  const float p = static_cast<float>(pPlus / 100.0);
  uint8_t map[256];
  for (int32_t i = 0; i < 256; ++i) map[i] = filt::ClampByte(static_cast<double>(p) * i + pMinus);
  FillGlow(DIB, glow, a, run, [&](uint8_t b, uint8_t g, uint8_t r) {
    return map[filt::ClampByte(g * 0.587 + r * 0.299 + b * 0.114)];
  });
  {
    Silence quiet(fr);
    // A failed blur leaves the image as it was, since only the glow has been written so far.
    if (!fr.As<cDIBFilter_blur>().模糊(glow, radius)) return false;
    fr.As<cDIBFilter_greymap>().色调2(glow, static_cast<uint32_t>(pColor), glow.PAL);
  }
  cDIBFilter_clear& paint = fr.As<cDIBFilter_clear>();
  // The one glow is painted over the rectangle times times.
  for (int32_t k = 0; k < times; ++k) paint.AlphaPaintPicture(DIB, glow.hdc(), a.L, a.T, a.w(), a.h(), a.L, a.T, 255);
  run.End();
  return true;
}

bool cDIBFilter_glow::柔光Test(cDIB& DIB, int32_t pStyle, int32_t pLight, int16_t pAlpha) {
  if (!filt::HasImage(DIB)) return false;
  cDIB copy;
  // The copy is blurred by pStyle and passed through 调整色相 with pLight / 100 as its second
  // argument. It is then mixed onto the image in MixStat mode 7 with pAlpha, and the image gets
  // the same 调整色相 call.
  if (!copy.CreateFromHdc(DIB.hdc(), -1) || !copy.lpBits()) return false;
  const float s = static_cast<float>(pLight / 100.0);
  fr.As<cDIBFilter_blur>().模糊(copy, pStyle);
  fr.As<cDIBFilter_hue>().调整色相(copy, 0.0f, s, 0.0f);
  fr.As<cDIBFilter_mix>().MixStat(7);
  fr.As<cDIBFilter_mix>().MixLayer(DIB, copy, pAlpha);
  fr.As<cDIBFilter_hue>().调整色相(DIB, 0.0f, s, 0.0f);
  return false;
}

bool cDIBFilter_glow::柔光Test1(cDIB& DIB, int32_t pStyle, int32_t pLight, int16_t pAlpha) {
  if (!Depth24or32(DIB)) return false;
  const Area a = fr.ClampedArea(DIB.Width(), DIB.Height());
  cDIB copy;
  const bool made = copy.CreateFromHdc(DIB.hdc(), -1) && copy.lpBits();
  int32_t t[256];
  // t is added to each colour byte. Below 128 the result is about pLight / 128 * i; from 128 it is
  // i + pLight - 127 until that reaches 255; above that it is 255. For pLight 160, 64 becomes 80,
  // 200 becomes 233 and 230 becomes 255. For any pLight, each entry from 128 to 255 is set by
  // exactly one of the two later loops.
  for (int32_t i = 0; i < 128; ++i) t[i] = filt::RoundI(pLight / 128.0 * i - i);
  for (int32_t i = 128; i <= 382 - pLight && i < 256; ++i) t[i] = pLight - 127;
  for (int32_t i = std::max(383 - pLight, 128); i < 256; ++i) t[i] = 255 - i;
  Run run(fr);
  run.Begin(a.first, a.last);
  if (!made) return false;
  const int32_t P = DIB.ColorBit() / 8;
  const PixelRows rows = copy.Rows();
  for (int32_t m = a.first; m <= a.last; ++m) {
    uint8_t* p = rows.Row(m) + static_cast<ptrdiff_t>(a.L) * P;
    for (int32_t x = a.L; x <= a.R; ++x, p += P)
      for (int ch = 0; ch < 3; ++ch) p[ch] = static_cast<uint8_t>(std::clamp(p[ch] + t[p[ch]], 0, 255));
  }
  {
    Silence quiet(fr);
    fr.As<cDIBFilter_blur>().模糊(copy, pStyle);
    fr.As<cDIBFilter_mix>().MixStat(11);
    // The adjusted copy is blurred and mixed in at 128 in MixStat mode 11. It is then
    // alpha-blended over the rectangle again with the low byte of pAlpha.
    fr.As<cDIBFilter_mix>().MixLayer(DIB, copy, 128);
  }
  fr.As<cDIBFilter_mix>().DoAlphablend(DIB.hdc(), a.L, a.T, a.w(), a.h(), copy.hdc(), a.L, a.T, a.w(), a.h(),
                                    static_cast<uint8_t>(pAlpha & 0xFF));
  run.End();
  return false;
}

bool cDIBFilter_glow::柔光Test2(cDIB& DIB, int32_t pStyle, int32_t pPlus, int32_t pMinus, int32_t pDo) {
  if (!Depth24or32(DIB)) return false;
  const Area a = fr.ClampedArea(DIB.Width(), DIB.Height());
  cDIB glow, second;
  const bool made = MakeGlow(glow, DIB);
  Run run(fr);
  run.Begin(a.first, a.last);
  if (!made) return false;
  const float p = static_cast<float>(pPlus / 128.0);
  FillGlow(DIB, glow, a, run, [&](uint8_t b, uint8_t g, uint8_t r) {
    // The weights sum to 32768, so L / 32768 stays in 0 .. 255. pPlus 128 leaves it unscaled
    // before pMinus is added.
    const int32_t L = 19235 * g + 3735 * r + 9798 * b;
    return filt::ClampByte(L / 32768.0 * p + pMinus);
  });
  // The glow's own blur: all four bytes of a glow pixel are equal, so the
  // means of the colour bytes are those of the alpha bytes.
  const int64_t r = std::max(pStyle, 0);
  if (!second.CreateFromHdc(glow.hdc(), -1) || !second.lpBits()) return false;
  // The row pass covers r extra rows on each side, kept within 0 .. H - 1, because the column pass
  // over first .. last reaches r rows away.
  const int32_t bf = static_cast<int32_t>(std::max<int64_t>(a.first - r, 0));
  const int32_t bl = static_cast<int32_t>(std::min<int64_t>(a.last + r, a.H - 1));
  filt::RowMeans(second.Rows(), glow.Rows(), bf, bl, a.L, a.R, r, 4);
  AlphaFromBlue(glow, bf, bl, a.L, a.R);
  // second is refreshed with the row-pass result before the column pass reads it.
  std::memcpy(second.lpBits(), glow.lpBits(), static_cast<size_t>(glow.widthBytes()) * static_cast<size_t>(a.H));
  if (!filt::ColumnMeans(second.Rows(), glow.Rows(), a.first, a.last, a.L, a.R, r, 4)) return false;
  AlphaFromBlue(glow, a.first, a.last, a.L, a.R);
  second.Destroy();
  cDIBFilter_clear& paint = fr.As<cDIBFilter_clear>();
  // Unlike 扩散亮光, pDo is not raised to 1, so a pDo of 0 or less paints nothing.
  for (int32_t k = 0; k < pDo; ++k) paint.AlphaPaintPicture(DIB, glow.hdc(), a.L, a.T, a.w(), a.h(), a.L, a.T, 255);
  run.End();
  return false;
}

bool cDIBFilter_glow::柔光Test3(cDIB& DIB, int32_t /*pStyle*/, int32_t /*pLight*/) {
  if (!Depth24or32(DIB)) return false;
  const Area a = fr.ClampedArea(DIB.Width(), DIB.Height());
  cDIB glow;
  const bool made = MakeGlow(glow, DIB);
  Run run(fr);
  run.Begin(a.first, a.last);
  if (!made) return false;
  FillGlow(DIB, glow, a, run, [&](uint8_t b, uint8_t g, uint8_t r) {
    const int32_t L = 19235 * g + 3735 * r + 9798 * b;
    // Luminance 64 or lower gives 0; the rest is shifted down by 64 before the blur with 20.
    return filt::ClampByte(L / 32768.0 - 64.0);
  });
  {
    Silence quiet(fr);
    fr.As<cDIBFilter_blur>().模糊(glow, 20);
    AlphaFromBlue(glow, a.first, a.last, a.L, a.R);
    fr.As<cDIBFilter_brightness>().亮度_对比度(glow, 0, 0, 0, 1.5f, 1.5f, 1.5f);
    fr.As<cDIBFilter_hue>().调整色相(DIB, 0.0f, 0.05f, 0.0f);
  }
  // The paint uses origin 0, 0 and sizes -1 rather than the rectangle's bounds. pStyle and pLight
  // take no part in this method.
  fr.As<cDIBFilter_clear>().AlphaPaintPicture(DIB, glow.hdc(), 0, 0, -1, -1, 0, 0, 255);
  run.End();
  return false;
}
