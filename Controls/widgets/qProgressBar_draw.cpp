// qProgressBar: the redraw. Every redraw builds the image afresh in a 32-bit
// off-screen bitmap and copies it onto the control.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "Controls/buttons/mColor.h"
#include "Controls/widgets/mColour.h"
#include "Controls/widgets/qProgressBar.h"
#include "platform/base/vbmath.h"
#include "platform/gdi/gdi.h"

using namespace plat;
using lumora::widgets::TranslateColor;

namespace {

// ---- 32-bit pixel helpers (rows bottom-up in memory) ----

inline uint8_t* Row(cDIB_Progress& d, int32_t y) {
  // DIB rows are stored bottom-up, so picture row y sits height - 1 - y stored rows past lpBits:
  // in a 10-row bitmap row 0 is the last stored row. The offset is widened to 64 bits before
  // multiplying.
  return d.lpBits() + static_cast<int64_t>(d.Height() - 1 - y) * d.widthBytes();
}

// Example: 0x0000FF (red in this colour order) becomes 0x00FF0000, whose bytes in memory read B 0,
// G 0, R 255.
inline uint32_t Px(int32_t c) {  // 0x00BBGGRR to the B, G, R, A bytes as one value, alpha 0
  return static_cast<uint32_t>((c & 0xFF) << 16 | (c & 0xFF00) | ((c >> 16) & 0xFF));
}

// A new 32-bit bitmap filled with colour c (a negative c leaves it black).
bool NewBmp(cDIB_Progress& d, int32_t w, int32_t h, int32_t c) {
  // A zero or negative size also destroys d, so afterwards hDib() reports no bitmap; callers test
  // that to skip work.
  if (w <= 0 || h <= 0) {
    d.Destroy();
    return false;
  }
  return d.Create(w, h, 32, c >= 0 ? static_cast<uint32_t>(c) : 0u);
}

// A plain copy of a region of s (a width or height of 0 or less means the
// bitmap's own).
void PaintCopy(cDIB_Progress& s, HDC dst, int32_t x, int32_t y, int32_t xs, int32_t ys, int32_t w, int32_t h) {
  // Does nothing without a source bitmap or target DC, so callers can pass a picture bitmap that
  // was never decoded.
  if (!s.hDib() || !dst) return;
  if (w <= 0) w = s.Width();
  if (h <= 0) h = s.Height();
  BitBlt(dst, x, y, w, h, s.hdc(), xs, ys, SRCCOPY);
}

// Source rectangle to destination rectangle; sizes of 0 or less are the
// bitmap's own; equal sizes copy, others stretch in HALFTONE mode.
void StretchTo(cDIB_Progress& s, HDC dst, int32_t x, int32_t y, int32_t xs, int32_t ys, int32_t w, int32_t h, int32_t dw,
               int32_t dh) {
  if (!s.hDib() || !dst) return;
  if (w <= 0) w = s.Width();
  if (h <= 0) h = s.Height();
  if (dw <= 0) dw = s.Width();
  if (dh <= 0) dh = s.Height();
  // Equal sizes avoid a stretch; otherwise HALFTONE is set for the stretch and the target's
  // previous mode is restored.
  if (w == dw && h == dh) {
    BitBlt(dst, x, y, w, h, s.hdc(), xs, ys, SRCCOPY);
    return;
  }
  int old = SetStretchBltMode(dst, HALFTONE);
  StretchBlt(dst, x, y, dw, dh, s.hdc(), xs, ys, w, h, SRCCOPY);
  SetStretchBltMode(dst, old);
}

// A w x h picture of 32-bit pixels blended onto target at (x, y) with a
// constant alpha, clipped to the target; its row r starts at top + r * step.
void BlendRows(const uint8_t* top, ptrdiff_t step, int32_t w, int32_t h, cDIB_Progress& target, int32_t x, int32_t y,
               int32_t alpha) {
  // Clips to the target: with x = -3, w = 10 and a 5-pixel-wide target, columns 0 to 4 are written
  // from source columns 3 to 7.
  int32_t x0 = std::max(0, x), x1 = std::min(target.Width(), x + w);
  int32_t y0 = std::max(0, y), y1 = std::min(target.Height(), y + h);
  if (x0 >= x1 || y0 >= y1) return;
  // Alpha is clamped to 0..255; 255 copies blue, green and red, and any other value mixes them
  // with rounding, e.g. alpha 128 with source 255 over 0 gives (128 * 255 + 127) / 255 = 128. The
  // target's fourth byte is never written.
  int32_t a = std::clamp(alpha, 0, 255), na = 255 - a;
  for (int32_t yy = y0; yy < y1; ++yy) {
    const uint8_t* s = top + (yy - y) * step + static_cast<ptrdiff_t>(x0 - x) * 4;
    uint8_t* d = Row(target, yy) + static_cast<size_t>(x0) * 4;
    if (a == 255) {
      for (int32_t xx = x0; xx < x1; ++xx, s += 4, d += 4) d[0] = s[0], d[1] = s[1], d[2] = s[2];
      continue;
    }
    for (int32_t xx = x0; xx < x1; ++xx, s += 4, d += 4)
      for (int k = 0; k < 3; ++k) d[k] = static_cast<uint8_t>((a * s[k] + na * d[k] + 127) / 255);
  }
}

// The whole of tile blended onto target at (x, y).
void BlendConst(cDIB_Progress& tile, cDIB_Progress& target, int32_t x, int32_t y, int32_t alpha) {
  if (!tile.hDib()) return;
  // The tile's rows are stored bottom-up, so reading starts at its top picture row and steps
  // backwards in memory by one stored row width.
  BlendRows(Row(tile, 0), -static_cast<ptrdiff_t>(tile.widthBytes()), tile.Width(), tile.Height(), target, x, y,
            alpha);
}

// A 1-pixel horizontal line from x0 to x1 (x1 excluded) on row y.
void HLine(cDIB_Progress& d, int32_t x0, int32_t x1, int32_t y, int32_t c) {
  // Rows off the bitmap and columns outside it are dropped, which the block fills rely on when
  // their row formulas run past the tile's edge.
  if (y < 0 || y >= d.Height()) return;
  x0 = std::max(0, x0);
  x1 = std::min(d.Width(), x1);
  if (x0 >= x1) return;
  uint32_t* p = reinterpret_cast<uint32_t*>(Row(d, y));
  std::fill(p + x0, p + x1, Px(c));
}




// Only the border is drawn, through a hollow brush; GDI leaves the right and bottom coordinates
// out, so (0, 0, w, h) rings exactly the pixels 0..w-1 by 0..h-1. The pen and brush are restored
// before the pen is deleted.
void Outline(HDC dc, int32_t c, int32_t l, int32_t t, int32_t r, int32_t b) {
  HPEN pen = CreatePen(PS_SOLID, 1, static_cast<COLORREF>(c));
  HGDIOBJ op = SelectObject(dc, pen);
  HGDIOBJ ob = SelectObject(dc, GetStockObject(HOLLOW_BRUSH));
  Rectangle(dc, l, t, r, b);
  SelectObject(dc, ob);
  SelectObject(dc, op);
  DeleteObject(pen);
}

// The byte of c at bit shift s: 0 red, 8 green, 16 blue.
int32_t Chan(int32_t c, int s) { return (c >> s) & 0xFF; }

}  // namespace

// ---- colour routines ----

int32_t qProgressBar::ShadeColor(int32_t Color, int16_t Amount) {
  // Works in hue, lightness and saturation so only lightness moves. Lightness (0..1) changes by
  // half of Amount * l / 240 + Amount / 180: at l = 0.5 and Amount 30 that is (0.0625 + 0.1667) /
  // 2, about 0.115, giving 0.615. Positive amounts lighten, negative darken, and the result is
  // clamped before converting back.
  float h, s, l;
  mColor::RGBToHLS(static_cast<uint8_t>(Color & 0xFF), static_cast<uint8_t>((Color >> 8) & 0xFF),
                            static_cast<uint8_t>((Color >> 16) & 0xFF), h, s, l);
  float a = static_cast<float>(Amount);
  l = l + (a * l / 240.0f + a / 180.0f) / 2.0f;
  l = std::clamp(l, 0.0f, 1.0f);
  uint8_t R, G, B;
  mColor::HLSToRGB(h, s, l, R, G, B);
  return R | G << 8 | B << 16;
}

// Count entries, starting at A and stepping by (B - A) / Count per channel, so the last entry
// stops one step short of B: red 0 to 255 in 3 entries gives 0, 85, 170. A Count below 1 gives an
// empty table.
std::vector<int32_t> qProgressBar::MakeGradientTable(int32_t A, int32_t B, int32_t Count) {
  std::vector<int32_t> t;
  if (Count < 1) return t;
  t.reserve(static_cast<size_t>(Count));
  float n = static_cast<float>(Count);
  float sr = static_cast<float>(Chan(B, 0) - Chan(A, 0)) / n, sg = static_cast<float>(Chan(B, 8) - Chan(A, 8)) / n,
        sb = static_cast<float>(Chan(B, 16) - Chan(A, 16)) / n;
  for (int32_t i = 1; i <= Count; ++i) {
    float k = static_cast<float>(i - 1);
    int32_t r = std::clamp(CLng(Chan(A, 0) + k * sr), 0, 255), g = std::clamp(CLng(Chan(A, 8) + k * sg), 0, 255),
            b = std::clamp(CLng(Chan(A, 16) + k * sb), 0, 255);
    t.push_back(r | g << 8 | b << 16);
  }
  return t;
}

// Unlike MakeGradientTable, this reaches the end colour exactly at Index = Steps - 1; Steps of 1
// or less gives the begin colour. Example: a channel going 0 to 255 over 5 steps is 127.5 at index
// 2 before rounding. Clamping before and after conversion keeps indices past either end to valid
// channel values.
int32_t qProgressBar::GradientColorAt(int32_t Index, int32_t Steps) const {
  int32_t b = TranslateColor(GraColorBegin_), e = TranslateColor(GraColorEnd_);
  if (Steps <= 1) return b;
  int32_t out = 0;
  for (int s = 0; s <= 16; s += 8) {
    double v = Chan(b, s) + static_cast<double>(Index) * (Chan(e, s) - Chan(b, s)) / (Steps - 1);
    out |= std::clamp(CLng(std::clamp(v, -1.0, 256.0)), 0, 255) << s;
  }
  return out;
}

// ---- geometry ----

int32_t qProgressBar::FrameCornerWidth() const { return frameBmp_.hDib() ? frameBmp_.Width() / 3 : 0; }
// Corners are a third of the frame picture in each direction, and 0 when no frame picture is
// decoded.
int32_t qProgressBar::FrameCornerHeight() const { return frameBmp_.hDib() ? frameBmp_.Height() / 3 : 0; }

// Length of the bar area along the direction of travel: the frame takes 1 pixel a side in frame
// style 0, nothing in styles 1 and 2, a picture corner in style 3, and ProSpace more on each side.
// Example: a 200-pixel width, style 0 and ProSpace 1 give 200 - 2 - 2 = 196. Other
// ProgressBarModes give 0.
int32_t qProgressBar::BarLength(int32_t SW, int32_t SH) const {
  if (ProgressBarMode_ != 0 && ProgressBarMode_ != 1) return 0;
  int32_t s = Vertical() ? SH : SW, v;
  switch (FrameStyleMode_) {
    case 0: v = s - 2; break;
    case 1: case 2: v = s; break;
    case 3: v = s - 2 * FrameCornerWidth(); break;
    default: v = 0;
  }
  return v - 2 * ProSpace_;
}

// The same rule across the bar: with SH 20, style 0 and ProSpace 1 the thickness is 16.
int32_t qProgressBar::BarThickness(int32_t SW, int32_t SH) const {
  if (ProgressBarMode_ != 0 && ProgressBarMode_ != 1) return 0;
  int32_t s = Vertical() ? SW : SH, v;
  switch (FrameStyleMode_) {
    case 0: v = s - 2; break;
    case 1: case 2: v = s; break;
    case 3: v = s - 2 * FrameCornerHeight(); break;
    default: v = 0;
  }
  return v - 2 * ProSpace_;
}

// Offset of the bar area in the bitmap before any turn; style 0 with ProSpace 1 gives 2, just
// inside the outline.
int32_t qProgressBar::BarLeft() const {
  if (ProgressBarMode_ != 0 && ProgressBarMode_ != 1) return 0;
  int32_t v = FrameStyleMode_ == 0 ? 1 : FrameStyleMode_ == 3 ? (Vertical() ? FrameCornerHeight() : FrameCornerWidth()) : 0;
  return v + ProSpace_;
}

int32_t qProgressBar::BarTop() const {
  if (ProgressBarMode_ != 0 && ProgressBarMode_ != 1) return 0;
  int32_t v = FrameStyleMode_ == 0 ? 1 : FrameStyleMode_ == 3 ? (Vertical() ? FrameCornerWidth() : FrameCornerHeight()) : 0;
  return v + ProSpace_;
}

// The value drawn, held inside Min..Max.
int32_t qProgressBar::ClampedValue() const {
  // Works with Min above Max too: Min 100, Max 0 and Value 150 give 100.
  return std::clamp(Value_, std::min(Min_, Max_), std::max(Min_, Max_));
}

// The clamped value's share of Min..Max times the bar length: Min 0, Max 100 and Value 25 on a
// 196-pixel bar give 49. With Min 100 and Max 0 the same value gives 0.75 of the bar, 147.
int32_t qProgressBar::ProgressLength(int32_t SW, int32_t SH) const {
  if (Max_ == Min_) return 0;
  double f = (static_cast<double>(ClampedValue()) - Min_) / (static_cast<double>(Max_) - Min_);
  return CLng(f * BarLength(SW, SH));
}

// Truncated, not rounded: 2 out of 3 gives 66.
float qProgressBar::PercentDone() const {
  if (Max_ == Min_) return 0.0f;
  double f = (static_cast<double>(ClampedValue()) - Min_) / (static_cast<double>(Max_) - Min_) * 100.0;
  return static_cast<float>(std::trunc(f));
}

// Runs from -32 at Min to len + 32 at Max, so a band 32 pixels either side of its centre starts
// and ends fully off the bar; half way along a 196-pixel bar the centre is 0.5 * 260 - 32 = 98.
int32_t qProgressBar::SweepPosition(int32_t len) const {
  if (Max_ == Min_) return -32;
  double f = (static_cast<double>(ClampedValue()) - Min_) / (static_cast<double>(Max_) - Min_);
  return CLng(f * (len + 64.0) - 32.0);
}

// Pixels the block frame style occupies on each edge; the fills start their edge rows inside it.
int32_t qProgressBar::BlockFrameWidth() const {
  switch (BlockFrame_) {
    case 1: case 2: case 5: return 1;
    case 3: case 4: case 7: return 2;
    case 6: return 3;
    default: return 0;
  }
}

// ---- the redraw ----

bool qProgressBar::RenderTo(cDIB_Progress& W, int32_t SW, int32_t SH) {
  if (ProgressBarMode_ != 0 && ProgressBarMode_ != 1) return false;
  // A vertical bar is drawn lying down, SH wide and SW high, and turned upright at the end, so all
  // the bar geometry works along the bitmap's width.
  int32_t ww = Vertical() ? SH : SW, wh = Vertical() ? SW : SH;
  if (!NewBmp(W, ww, wh, TranslateColor(BackColor_))) return false;
  int32_t len = BarLength(SW, SH), th = BarThickness(SW, SH);
  // The background picture is stretched over the bar area only, under the frame and progress.
  if (backBmp_.hDib()) StretchTo(backBmp_, W.hdc(), BarLeft(), BarTop(), 0, 0, 0, 0, len, th);
  // Rebuilt on every redraw, since the bar's length and thickness may have changed.
  BuildGradientStrip(len, th);
  DrawFrame(W, SW, SH);
  // An empty range draws no progress but still the frame and text.
  if (Max_ != Min_) DrawProgress(W, SW, SH);
  // The text is drawn after the turn so that it reads upright.
  if (Vertical()) W.picRotate(90);
  DrawBarText(W, SW, SH);
  return true;
}

void qProgressBar::BuildGradientStrip(int32_t len, int32_t th) {
  if (!NewBmp(strip_, len, th, TranslateColor(BackColor_))) return;
  // One table entry per column, so the gradient runs along the bar's length; theme 1 cuts this
  // strip at the progress length, theme 2 squeezes the whole of it.
  std::vector<int32_t> T = MakeGradientTable(TranslateColor(GraColorBegin_), TranslateColor(GraColorEnd_), len);
  uint32_t* r0 = reinterpret_cast<uint32_t*>(strip_.lpBits());
  for (int32_t x = 0; x < len; ++x) r0[x] = Px(T[static_cast<size_t>(x)]);
  for (int32_t y = 1; y < th; ++y) std::memcpy(Row(strip_, y), r0, static_cast<size_t>(len) * 4);
}

// The corner thirds are copied unscaled and the edges and centre stretched to fill TW x TH.
// Example: a 30 x 30 source onto 200 x 40 keeps 10 x 10 corners, stretches the top edge from 10 to
// 180 wide and the centre from 10 x 10 to 180 x 20.
void qProgressBar::PaintNineSlice(HDC dc, cDIB_Progress& S, int32_t TW, int32_t TH) {
  if (!dc || !S.hDib()) return;
  int32_t w = S.Width(), h = S.Height(), c = w / 3, d = h / 3;
  PaintCopy(S, dc, 0, 0, 0, 0, c, d);
  PaintCopy(S, dc, 0, TH - d, 0, h - d, c, d);
  PaintCopy(S, dc, TW - c, 0, w - c, 0, c, d);
  PaintCopy(S, dc, TW - c, TH - d, w - c, h - d, c, d);
  StretchTo(S, dc, c, 0, c, 0, c, d, TW - 2 * c, d);
  StretchTo(S, dc, c, TH - d, c, h - d, c, d, TW - 2 * c, d);
  StretchTo(S, dc, TW - c, d, w - c, d, c, d, c, TH - 2 * d);
  StretchTo(S, dc, 0, d, 0, d, c, d, c, TH - 2 * d);
  StretchTo(S, dc, c, d, c, d, c, d, TW - 2 * c, TH - 2 * d);
}

// Style 0 outlines the whole bitmap in one pixel, the pixel BarLength and BarLeft leave for it;
// styles 1 and 2, and style 3 without a picture, draw no frame.
void qProgressBar::DrawFrame(cDIB_Progress& W, int32_t SW, int32_t SH) {
  if (FrameStyleMode_ == 0) {
    Outline(W.hdc(), TranslateColor(FrameColor_), 0, 0, W.Width(), W.Height());
  } else if (FrameStyleMode_ == 3 && frameBmp_.hDib()) {
    // Laid over the bitmap as drawn, so a lying (vertical) bar gets a
    // frame that fits it after the turn.
    (void)SW, (void)SH;
    PaintNineSlice(W.hdc(), frameBmp_, W.Width(), W.Height());
  }
}

void qProgressBar::DrawBlock(cDIB_Progress& target, int32_t Left, int32_t Top, int32_t Width, int32_t Height, int32_t Color,
                             int32_t Alpha) {
  // Tiles are read top-down, one row every Width * 4 bytes.
  const std::vector<uint32_t>* t = BlockTile(Width, Height, TranslateColor(Color));
  if (t)
    BlendRows(reinterpret_cast<const uint8_t*>(t->data()), static_cast<ptrdiff_t>(Width) * 4, Width, Height, target,
              Left, Top, Alpha);
}

namespace {
// An 8 x 20 tile takes 640 bytes, so about 1638 of them fit.
constexpr size_t kTileBudget = size_t{1} << 20;  // bytes of kept tiles, and of kept gloss shapes
}

// Only the block tiles: gloss shapes depend on tile size alone, not on colour or style, and stay.
void qProgressBar::ForgetTiles() {
  tiles_.clear();
  tileBytes_ = 0;
}

// The block of colour c (translated) with the fill and frame styles in
// force: composed once, then kept while it fits the budget.
const std::vector<uint32_t>* qProgressBar::BlockTile(int32_t w, int32_t h, int32_t c) {
  if (w <= 0 || h <= 0) return nullptr;
  auto it = tiles_.find(TileKey{w, h, c});
  if (it != tiles_.end()) return &it->second;
  // A scratch bitmap of the same size is refilled with the colour instead of being recreated.
  if (scratch_.hDib() && scratch_.Width() == w && scratch_.Height() == h) {
    for (int32_t y = 0; y < h; ++y) {
      uint32_t* p = reinterpret_cast<uint32_t*>(Row(scratch_, y));
      std::fill(p, p + w, Px(c));
    }
  } else if (!NewBmp(scratch_, w, h, c)) {
    return nullptr;
  }
  if (BlockFill_ != 0) DrawBlockFill(scratch_, w, h, c);
  if (BlockFrame_ != 0) DrawBlockFrame(scratch_, w, h, c);
  // The composed tile is copied out top-down, so it outlives the next use of scratch_.
  const size_t n = static_cast<size_t>(w) * static_cast<size_t>(h);
  std::vector<uint32_t> px(n);
  for (int32_t y = 0; y < h; ++y)
    std::memcpy(px.data() + static_cast<size_t>(y) * w, Row(scratch_, y), static_cast<size_t>(w) * 4);
  // A tile larger than the whole budget is kept only in bigTile_, valid until the next oversize
  // tile replaces it.
  if (n * 4 > kTileBudget) {
    bigTile_ = std::move(px);
    return &bigTile_;
  }
  // When a new tile would overflow the budget the whole cache is dropped, not one entry; pointers
  // returned earlier from tiles_ are only good until then.
  if (tileBytes_ + n * 4 > kTileBudget) ForgetTiles();
  tileBytes_ += n * 4;
  return &tiles_.emplace(TileKey{w, h, c}, std::move(px)).first->second;
}

// Where the gloss fill's ellipses and rounded rectangles fall on a w x h
// tile with k and half as DrawBlockFill has them: each shape painted in its
// own number, so a pixel holds the last shape over it (0 none). The shapes
// are solid and unblended, so the pixels of any colour follow from these.
const std::vector<uint32_t>* qProgressBar::GlossShapes(int32_t w, int32_t h, int32_t k, int32_t half) {
  auto it = gloss_.find({w, h});
  if (it != gloss_.end()) return &it->second;
  if (int64_t{half} + k >= 0xFFFFFF) return nullptr;  // more shapes than colour numbers
  cDIB_Progress L;
  if (!NewBmp(L, w, h, 0)) return nullptr;
  HDC dc = L.hdc();
  // The null pen leaves each shape as a pure fill, so no outline pixels carry a colour that is not
  // a shape number.
  HGDIOBJ op = SelectObject(dc, GetStockObject(NULL_PEN));
  // Shape numbers: ellipses get 1..half, then the rounded rectangles half + 1..half + k, the order
  // DrawBlockFill builds its colour table in.
  uint32_t next = 1;
  auto shape = [&](auto draw) {
    // Each brush colour is the shape's number as a COLORREF, so a later shape overwrites an
    // earlier one where they overlap.
    HBRUSH br = CreateSolidBrush(static_cast<COLORREF>(next++));
    HGDIOBJ ob = SelectObject(dc, br);
    draw();
    SelectObject(dc, ob);
    DeleteObject(br);
  };
  for (int32_t y0 = k + 1; y0 <= k + half; ++y0) shape([&] { Ellipse(dc, -3, y0, w + 2, h + 2 * (y0 - k) - 3); });
  int32_t hh = CLng(h / 2.0), kk = CLng(k / 2.0);
  for (int32_t i = 1; i <= k; ++i) shape([&] { RoundRect(dc, 1, i - hh, w, CLng(k - i / 2.0), kk, kk); });
  SelectObject(dc, op);
  const size_t n = static_cast<size_t>(w) * static_cast<size_t>(h);
  std::vector<uint32_t> lab(n);
  for (int32_t y = 0; y < h; ++y) {
    const uint8_t* p = Row(L, y);
    // Reverses the colour packing: red is the low byte of the number, so p[2], p[1], p[0] rebuild
    // it.
    for (int32_t x = 0; x < w; ++x, p += 4) lab[static_cast<size_t>(y) * w + x] = p[2] | p[1] << 8 | p[0] << 16;
  }
  // Like the tile cache, a full budget drops every kept shape map at once.
  if (glossBytes_ + n * 4 > kTileBudget) {
    gloss_.clear();
    glossBytes_ = 0;
  }
  glossBytes_ += n * 4;
  return &gloss_.emplace(std::make_pair(w, h), std::move(lab)).first->second;
}

void qProgressBar::DrawBlockFill(cDIB_Progress& tile, int32_t w, int32_t h, int32_t c) {
  auto S = [c](int16_t a) { return ShadeColor(c, a); };
  auto G = MakeGradientTable;
  // Rows the fills place at the edges start after this many frame pixels.
  int32_t t = BlockFrameWidth();
  // entry i (1-based) of table T on row rowOf(i), full width
  auto rows = [&](const std::vector<int32_t>& T, auto rowOf) {
    for (size_t i = 1; i <= T.size(); ++i) HLine(tile, 0, w, rowOf(static_cast<int32_t>(i)), T[i - 1]);
  };
  switch (BlockFill_) {
    case 1: {
      // Example h = 24: k = 9, so rows 1..9 take A and rows 10..23 the 14 entries of B, both
      // leaving columns 0 and w - 1 alone.
      int32_t k = static_cast<int32_t>(std::trunc(h / 5.0 * 2.0));
      if (k < 1 || h - k - 1 < 1) return;  // no gloss on pieces this low
      std::vector<int32_t> A = G(S(30), c, k), B = G(S(-30), S(-80), h - k - 1);
      for (int32_t y = 1; y <= k; ++y) HLine(tile, 1, w - 1, y, A[static_cast<size_t>(y - 1)]);
      for (int32_t y = k + 1; y <= h - 1; ++y) HLine(tile, 1, w - 1, y, B[static_cast<size_t>(y - k - 1)]);
      // For h = 24, mi = 12 - 9 = 3, so m is B's third entry and half = 7 ellipses shade from m
      // toward a lighter tone.
      int32_t mi = std::clamp(CLng(h / 2.0) - k, 1, static_cast<int32_t>(B.size()));
      int32_t m = B[static_cast<size_t>(mi - 1)];
      int32_t half = CLng((h - k - 1) / 2.0);
      std::vector<int32_t> C = G(m, ShadeColor(m, 128), half);
      // A copy of the tile with ellipses in C (lower half) and rounded
      // rectangles in A2 (upper half) painted over it, blended back at 128.
      const std::vector<uint32_t>* shapes = GlossShapes(w, h, k, half);
      if (!shapes) return;
      int32_t o = A[static_cast<size_t>(k - 1)];
      std::vector<int32_t> A2 = G(ShadeColor(o, 128), o, k);
      // Index 0 stays unused for unlabelled pixels; 1..half hold the ellipses' colours, half +
      // 1..half + k the rectangles', A2 read backwards.
      std::vector<uint32_t> colour(static_cast<size_t>(half + k) + 1);
      for (int32_t j = 0; j < half; ++j) colour[static_cast<size_t>(j) + 1] = Px(C[static_cast<size_t>(j)]);
      for (int32_t i = 1; i <= k; ++i) colour[static_cast<size_t>(half + i)] = Px(A2[static_cast<size_t>(k - i)]);
      for (int32_t y = 0; y < h; ++y) {
        const uint32_t* lab = shapes->data() + static_cast<size_t>(y) * w;
        uint8_t* d = Row(tile, y);
        for (int32_t x = 0; x < w; ++x, d += 4) {
          if (!lab[x] || lab[x] >= colour.size()) continue;  // the copy's own pixel: blending keeps it
          uint32_t s = colour[lab[x]];
          // Weights 128 and 127 out of 255 blend the shape colour and the tile pixel about half
          // and half.
          for (int b = 0; b < 3; ++b) d[b] = static_cast<uint8_t>((128 * (s >> (8 * b) & 0xFF) + 127 * d[b] + 127) / 255);
        }
      }
      break;
    }
    // h + 1 entries on rows 0..h; the entry for row h falls off the tile and HLine drops it.
    case 2: rows(G(S(50), S(-50), h + 1), [](int32_t i) { return i - 1; }); break;
    // Three rows just inside the top frame, fading from lighter to the block colour.
    case 3: rows(G(S(40), c, 3), [t](int32_t i) { return t + i - 1; }); break;
    case 4:
    case 5: {
      int32_t top = BlockFill_ == 4 ? S(40) : S(-20);
      rows(G(top, c, 3), [t](int32_t i) { return t + i - 1; });
      // Rows counted up from the bottom: i = 1 lands on h - t - 1, the last row inside the frame,
      // mirroring the top.
      rows(G(top, c, 2), [t, h](int32_t i) { return h - t - i; });
      break;
    }
    case 6: {
      // A 5-row highlight at the top and its mirror at the bottom.
      std::vector<int32_t> T = G(S(80), c, 5);
      rows(T, [t](int32_t i) { return t + i - 1; });
      rows(T, [t, h](int32_t i) { return h - t - i; });
      break;
    }
    case 7:
      // Darker at the top, reaching the block colour over h - 3 rows, with a 3-row darker band
      // mirrored at the bottom.
      rows(G(S(-40), c, h - 3), [t](int32_t i) { return t + i - 1; });
      rows(G(S(-40), c, 3), [t, h](int32_t i) { return h - t - i; });
      break;
    case 8:
      // Two rows from t, then the dark gradient from row t + 2 down.
      rows(G(S(10), c, 2), [t](int32_t i) { return t + i - 1; });
      rows(G(S(-40), c, h - 3), [t](int32_t i) { return t + i + 1; });
      break;
    default: break;
  }
}

void qProgressBar::DrawBlockFrame(cDIB_Progress& tile, int32_t w, int32_t h, int32_t c) {
  HDC dc = tile.hdc();
  // Each R is a one-pixel ring in a shade of the block colour; negative coordinates, or ones at w
  // and h, put part of a ring outside the tile, leaving only two of its sides visible.
  auto R = [&](int16_t a, int32_t l, int32_t t, int32_t r, int32_t b) { Outline(dc, ShadeColor(c, a), l, t, r, b); };
  switch (BlockFrame_) {
    case 1: R(40, 1, 1, w, h), R(-40, -1, -1, w - 1, h - 1); break;
    case 2: R(40, 1, 1, w - 1, h - 1); break;
    case 3: R(40, 1, 1, w, h), R(-40, 0, 0, w - 1, h - 1); break;
    case 4: R(40, 1, 1, w - 1, h - 1), R(-40, 0, 0, w - 1, h - 1), R(80, 0, 0, w, h), R(-80, -1, -1, w, h); break;
    case 5: R(60, 0, 0, w + 1, h + 1), R(-60, -1, -1, w, h); break;
    case 6:
      R(120, 1, 1, w, h), R(-120, 0, 0, w - 1, h - 1), R(-40, 0, 0, w, h), R(80, -1, -1, w, h),
          R(40, 2, 2, w - 2, h - 2);
      break;
    case 7: R(-40, 1, 1, w, h), R(-40, 0, 0, w, h), R(80, 0, 0, w - 1, h - 1); break;
    default: return;
  }
  // Every known frame style ends with the outermost ring in the plain block colour, drawn last so
  // it covers the shaded rings at the edge.
  Outline(dc, c, 0, 0, w, h);
}

void qProgressBar::DrawProgress(cDIB_Progress& W, int32_t SW, int32_t SH) {
  const int32_t L = BarLeft(), T = BarTop(), len = BarLength(SW, SH), th = BarThickness(SW, SH);
  // p is one block step, block plus gap: block width 8 and space 2 give 10.
  const int32_t P = ProgressLength(SW, SH), BW = BlockWidth_, p = BlockWidth_ + BlockSpace_;
  const int32_t theme = ProgressTheme_;
  HDC dc = W.hdc();

  // Continuous bar: theme 0 a solid or styled block of the done length, 1 the gradient strip cut
  // to it, 2 the whole strip squeezed into it, 3 the bar picture cut, 4 the bar picture stretched.
  if (ProgressBlock_ == 0) {
    switch (theme) {
      case 0: DrawBlock(W, L, T, P, th, ProBarColor_, 255); break;
      case 1: if (P > 0) PaintCopy(strip_, dc, L, T, 0, 0, P, th); break;
      case 2: if (P > 0) StretchTo(strip_, dc, L, T, 0, 0, 0, 0, P, th); break;
      case 3: if (P > 0) PaintCopy(barBmp_, dc, L, T, 0, 0, P, th); break;
      case 4: StretchTo(barBmp_, dc, L, T, 0, 0, 0, 0, P, th); break;
      default: break;
    }
    return;
  }
  if (ProgressBlock_ == 1 || ProgressBlock_ == 2) {
    if (p == 0) return;  // no block step, no blocks
    // Blocks done, rounded: a 49-pixel progress with step 10 gives 5; N is how many whole steps
    // fit the bar, 19 for a 196-pixel bar.
    const int32_t n = CLng(static_cast<double>(P) / p);
    if (n < 1) return;
    const int32_t N = len / p;
    auto x = [&](int32_t i) { return L + i * p; };
    // With len 196, BW 8, step 10 and n 19, 8 + 190 passes 196, so piece 19 is cut to 6 pixels.
    const int32_t lastW = BW + n * p > len ? len - n * p : BW;  // piece n, cut at the bar's end
    // the tile of theme 4: the bar picture nine-sliced into one block
    cDIB_Progress tile4;
    if (theme == 4) {
      if (!barBmp_.hDib() || !NewBmp(tile4, BW, th, BackColor_)) return;
      PaintNineSlice(tile4.hdc(), barBmp_, BW, th);
    }
    auto piece = [&](int32_t i, int32_t wi, int32_t alpha, bool last) {
      if (wi <= 0) return;
      switch (theme) {
        case 0: DrawBlock(W, x(i), T, wi, th, ProBarColor_, alpha); break;
        // Theme 1 colours block i by its place in the whole bar; theme 2 by its place in the done
        // part in style 1, or among the three runner blocks in style 2, where i - n + 2 gives 0,
        // 1, 2.
        case 1: if (N >= 1) DrawBlock(W, x(i), T, wi, th, GradientColorAt(i, N + 1), alpha); break;
        case 2:
          DrawBlock(W, x(i), T, wi, th,
                    ProgressBlock_ == 1 ? GradientColorAt(i, n + 1) : GradientColorAt(i - n + 2, 3), alpha);
          break;
        case 3:
          if (ProgressBlock_ == 1) {
            // Style 1 copies the matching region of the bar picture, so the picture shows through
            // at the block positions.
            PaintCopy(barBmp_, dc, x(i), T, x(i), T, wi, th);
          } else if (barBmp_.hDib()) {
            cDIB_Progress t3;
            if (!NewBmp(t3, last ? wi : BW, th, 0xFFFFFF)) return;
            PaintCopy(barBmp_, t3.hdc(), 0, 0, x(i), T, t3.Width(), th);
            BlendConst(t3, W, x(i), T, alpha);
          }
          break;
        case 4:
          if (ProgressBlock_ == 1 || last) {
            BitBlt(dc, x(i), T, wi, th, tile4.hdc(), 0, 0, SRCCOPY);
          } else {
            BlendConst(tile4, W, x(i), T, alpha);
          }
          break;
        default: break;
      }
    };
    // Style 1 draws blocks 0..n-1 opaque; style 2 only blocks n-2 and n-1 at alpha 85 and 170, a
    // fading tail behind piece n drawn next. Example n = 5: blocks 3, 4 and 5 at 85, 170 and 255.
    if (ProgressBlock_ == 1) {
      for (int32_t i = 0; i < n; ++i) piece(i, BW, 255, false);
    } else {
      for (int32_t i = n - 2; i <= n - 1; ++i) piece(i, BW, (i - n + 3) * 85, false);
    }
    // Piece n comes last and at full strength, possibly cut at the bar's end; with n of 1 it is
    // not drawn.
    if (n >= 2) piece(n, lastW, 255, true);
    return;
  }
  if (ProgressBlock_ == 3) {
    cDIB_Progress sweep;
    // The sweep paints the whole bar in the theme, whatever the progress.
    if (!NewBmp(sweep, len, th, ProBarColor_)) return;
    switch (theme) {
      case 0: DrawBlock(sweep, 0, 0, len, th, ProBarColor_, 255); break;
      case 1: PaintCopy(strip_, sweep.hdc(), 0, 0, 0, 0, len, th); break;
      case 2: StretchTo(strip_, sweep.hdc(), 0, 0, 0, 0, 0, 0, len, th); break;
      case 3: PaintCopy(barBmp_, sweep.hdc(), 0, 0, 0, 0, len, th); break;
      case 4: StretchTo(barBmp_, sweep.hdc(), 0, 0, 0, 0, 0, 0, len, th); break;
      default: break;
    }
    {
      // The band's centre from SweepPosition and a half-width of 32 go to SetVistaSearch2.
      int32_t mid = SweepPosition(len), half = 32;
      sweep.SetVistaSearch2(mid, half);
    }
    BitBlt(dc, L, T, len, th, sweep.hdc(), 0, 0, SRCCOPY);
  }
}

// TextShowMode 1 shows the truncated percentage, 2 the caption without leading or trailing spaces;
// any other mode, an empty string or a TextColorMode other than 0 or 1 shows nothing.
void qProgressBar::DrawBarText(cDIB_Progress& W, int32_t SW, int32_t SH) {
  std::string s;
  if (TextShowMode_ == 1) {
    s = std::to_string(static_cast<int32_t>(PercentDone())) + "%";
  } else if (TextShowMode_ == 2) {
    size_t a = Text_.find_first_not_of(' '), b = Text_.find_last_not_of(' ');
    if (a != std::string::npos) s = Text_.substr(a, b - a + 1);
  }
  if (s.empty() || (TextColorMode_ != 0 && TextColorMode_ != 1)) return;
  // The text lies over the bar area of the upright control.
  int32_t mode = ProgressBarMode_;
  // W has already been turned upright, so the text area is worked out as for a horizontal bar and
  // the real mode is put back at once.
  ProgressBarMode_ = 0;
  int32_t Lt = BarLeft(), Tt = BarTop(), Wt = BarLength(SW, SH), Ht = BarThickness(SW, SH);
  ProgressBarMode_ = mode;
  cDIB_Progress X;
  // X starts as the complement of the text colour: black text gives a white background.
  if (!NewBmp(X, Wt, Ht, (0xFFFFFF - TextColor_) & 0xFFFFFF)) return;
  // In mode 0 the bar area under the text is copied into X, the text drawn on it and the result
  // copied back, so the text lies over the bar.
  if (TextColorMode_ == 0) BitBlt(X.hdc(), 0, 0, Wt, Ht, W.hdc(), Lt, Tt, SRCCOPY);
  HDC dc = X.hdc();
  // Without a created font the DC's default font is used.
  HGDIOBJ of = hFont_ ? SelectObject(dc, hFont_) : HGDIOBJ{};
  SIZE ext{0, 0};
  GetTextExtentPoint32(dc, s.c_str(), static_cast<int>(s.size()), &ext);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, static_cast<COLORREF>(TextColor_ & 0xFFFFFF));
  // Centred in the bar area: a 30-pixel-wide string in 196 pixels starts at 83.
  TextOut(dc, CLng((Wt - ext.cx) / 2.0), CLng((Ht - ext.cy) / 2.0), s.c_str(), static_cast<int>(s.size()));
  if (of) SelectObject(dc, of);
  if (TextColorMode_ == 0)
    BitBlt(W.hdc(), Lt, Tt, Wt, Ht, dc, 0, 0, SRCCOPY);
  else
    {
    int32_t clr = TextColor_;
    // Mode 1 hands X, the bar area's position and the text colour to SetTextInvert.
    W.SetTextInvert(X, Lt, Tt, clr);
  }
}
