// Geometry of the editing canvas: zoomed sizes, placement, the part of the
// image a view shows and the conversions between view and image pixels.
// Every float-to-integer step rounds to nearest, ties to even, unless it
// says it truncates.
#pragma once

#include <cmath>
#include <cstdint>

namespace canvasgeom {

inline int32_t Nearest(double v) { return static_cast<int32_t>(std::nearbyint(v)); }

struct Rect {
  int32_t left = 0, top = 0, right = 0, bottom = 0;
  bool Empty() const { return right <= left || bottom <= top; }
  bool operator==(const Rect&) const = default;
};

struct Size {
  int32_t width = 0, height = 0;
  bool operator==(const Size&) const = default;
};

// The largest size of a W x H image that fits an a x b view; never enlarges.
Size FitSize(int32_t a, int32_t b, int32_t W, int32_t H);

// The view state the conversions need: Z the effective scale, PicLeft / picTop
// the picture's offset, W x H the image.
struct View {
  float Z = 1;
  int32_t PicLeft = 0, picTop = 0;
  int32_t W = 0, H = 0;
  int32_t ZoomWidth = 0, ZoomHeight = 0;
  int32_t ox() const { return PicLeft < 0 ? PicLeft : 0; }
  int32_t oy() const { return picTop < 0 ? picTop : 0; }
};

// (ZoomHeight / H + ZoomWidth / W) / 2; 0 without an image.
float RealScale(int32_t ZoomWidth, int32_t ZoomHeight, int32_t W, int32_t H);

Rect ImageRectToView(const View& v, Rect r);
// Edges clamped to 0 and to W / H: the right and bottom edges are exclusive.
Rect ViewRectToImage(const View& v, Rect r);
// Press points: nearest, clamped to the image.
void ViewPointToImage(const View& v, int32_t x, int32_t y, int32_t& ix, int32_t& iy);
// Pointer moves and releases: truncated, clamped to the image.
void PointerToImage(const View& v, int32_t x, int32_t y, int32_t& ix, int32_t& iy);
// Swaps reversed edges; keeps a centred picture's rectangle inside it.
Rect NormalizeViewRect(const View& v, Rect r);
// At least nearest(Z) (and 1) wide and high.
Rect MinimumSize(float Z, Rect r);

// One axis of the part drawn: source start and count in image pixels,
// destination start and size in view pixels.
struct Span {
  int32_t src = 0, count = 0, dst = 0, size = 0;
  bool operator==(const Span&) const = default;
};
Span VisibleSpan(float Z, int32_t offset, int32_t visible, int32_t imageSize);

// One axis of the layout: the picture's new offset. view is the control's
// inner size, frame the frame's size before the layout, paint the paint
// surface's size after it; old the offset before.
int32_t LayoutOffset(int32_t view, int32_t zoom, int32_t old, int32_t frame, int32_t paint, bool keepScroll,
                     float prevScale, float scale);

}  // namespace canvasgeom
