// Private to platform/gdiplus: the GDI+ objects, the handle checks and the
// renderer shared by the GDI+ implementation files.
// Drawing renders coverage with QPainter into a scratch mask and composites
// it onto the target's pixels with the rules of D3 (our own code).
#pragma once

#include <QPainterPath>
#include <QTransform>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/handles.h"
#include "platform/gdi/gdi_shared.h"
#include "platform/gdi/gdi_text.h"
#include "platform/gdiplus/gdiplus.h"
#include "platform/gdiplus/gp_pixelmem.h"

class QPainter;

namespace plat::gp {

// True while a startup token is live.
bool Live();

// ---- objects ---------------------------------------------------------------------
struct CodecState;  // gp_codec.h: what a decoded image keeps of its file

struct BitmapObj : Object {
  int width = 0, height = 0;
  PixelFormat format = PixelFormat32bppARGB;
  int stride = 0;             // may be negative
  uint8_t* scan0 = nullptr;   // caller memory or own
  PixelVec own;
  std::vector<ARGB> palette;
  uint32_t paletteFlags = 0;
  // lock state
  bool locked = false;
  GpRect lockRect;
  uint32_t lockFlags = 0;
  PixelFormat lockFormat = 0;
  std::vector<uint8_t> lockBuf;
  bool lockDirect = false;
  // Set for images decoded from a file or stream.
  std::shared_ptr<CodecState> codec;

  uint8_t* Row(int y) const { return scan0 + static_cast<ptrdiff_t>(y) * stride; }
  int Bpp() const { return (format >> 8) & 0xFF; }
};

struct GraphicsObj : Object {
  uint32_t dc = 0;      // HDC value, or
  uint32_t image = 0;   // GpImage value
  int smoothing = 0, textHint = 0, interpolation = 0, pixelOffset = 0;
  QTransform world;
};

struct BrushObj : Object {
  enum Type { Solid = 0, Hatch = 1, Linear = 4 } type = Solid;
  ARGB color = 0;
  int hatch = 0;
  ARGB fore = 0, back = 0;
  QPointF p1, p2;       // linear: start and end (world coordinates)
  ARGB c1 = 0, c2 = 0;
  int wrap = 0;
  bool gamma = false;
};

struct PenObj : Object {
  float width = 1;
  BrushObj brush;       // the pen's fill (solid for GdipCreatePen1)
  int dashStyle = 0;
  float dashOffset = 0;
  int dashCap = 0, startCap = 0, endCap = 0, join = 0, alignment = 0;
};

struct PathObj : Object {
  std::vector<GpPointF> points;
  std::vector<uint8_t> types;
  int fillMode = 0;
  bool newFigure = true;
};

struct RegionObj : Object {
  bool infinite = false;
  QPainterPath path;
};

struct FamilyObj : Object {
  std::string name;
  gdi::FaceResolution face;
};

struct FontObj : Object {
  std::string familyName;
  gdi::FaceResolution face;
  float emPx = 12;   // em size in pixels
  float size = 12;   // as given
  int unit = UnitPixel;
  int style = 0;
};

struct FormatObj : Object {
  int flags = 0, align = 0, lineAlign = 0, trimming = 0;
  uint16_t language = 0;
};

template <class T>
T* Get(uint32_t v, ObjKind k) {
  return registry::Get<T>(v, k);
}

// ---- handles ---------------------------------------------------------------------
// The object type and registry kind behind each handle type.
template <class H>
struct HandleOf;
template <class T, ObjKind K>
struct HandleTraits {
  using Obj = T;
  static constexpr ObjKind kind = K;
};
template <> struct HandleOf<GpGraphics> : HandleTraits<GraphicsObj, ObjKind::GpGraphics> {};
template <> struct HandleOf<GpImage> : HandleTraits<BitmapObj, ObjKind::GpImage> {};
template <> struct HandleOf<GpPen> : HandleTraits<PenObj, ObjKind::GpPen> {};
template <> struct HandleOf<GpBrush> : HandleTraits<BrushObj, ObjKind::GpBrush> {};
template <> struct HandleOf<GpPath> : HandleTraits<PathObj, ObjKind::GpPath> {};
template <> struct HandleOf<GpRegion> : HandleTraits<RegionObj, ObjKind::GpRegion> {};
template <> struct HandleOf<GpFontFamily> : HandleTraits<FamilyObj, ObjKind::GpFontFamily> {};
template <> struct HandleOf<GpFont> : HandleTraits<FontObj, ObjKind::GpFont> {};
template <> struct HandleOf<GpStringFormat> : HandleTraits<FormatObj, ObjKind::GpStringFormat> {};

// The object behind a handle; nullptr when the value is stale, foreign or of
// another kind.
template <class H>
typename HandleOf<H>::Obj* Find(H h) {
  return registry::Get<typename HandleOf<H>::Obj>(h.v, HandleOf<H>::kind);
}

// Registers a new object and hands its handle out: Ok, or OutOfMemory when
// the registry has no value left (D18).
template <class H>
Status AddObject(std::unique_ptr<typename HandleOf<H>::Obj> obj, H* out) {
  const uint32_t v = registry::Add(HandleOf<H>::kind, std::move(obj));
  *out = H(v);
  return v ? Ok : OutOfMemory;
}

// The opening check of a call on a handle: a live session and a live object.
//   auto p = gp::Open(pen);
//   if (!p || !std::isfinite(offset)) return p.Fail();
// Fail() gives GdiplusNotInitialized without a session, InvalidParameter
// otherwise (a bad handle or a bad argument).
template <class T>
struct Opened {
  T* obj = nullptr;
  bool live = false;
  operator T*() const { return obj; }
  T* operator->() const { return obj; }
  Status Fail() const { return live ? InvalidParameter : GdiplusNotInitialized; }
};
template <class H>
Opened<typename HandleOf<H>::Obj> Open(H h) {
  const bool live = Live();
  return {live ? Find(h) : nullptr, live};
}

// True for a bitmap whose pixels came from a decoder (gp_image_io.cpp).
bool DecodedPixels(const BitmapObj& b);

// ---- targets and compositing -------------------------------------------------------
enum class Rule { Straight, Premultiplied, Opaque };

struct Target {
  gdi::Surface surf;       // view of the pixels, rows top-down through Row()
  Rule rule = Rule::Straight;
  bool keepAlphaFF = false;  // 32bppRGB bitmaps: the fourth byte reads 255
  gdi::RegionData clip;    // device pixels
  QPointF offset;          // logical -> device translation
  POINT patternOrigin{};   // hatch alignment (device pixels)
};

// Resolves what a graphics object draws on. False when it has no pixels.
bool MakeTarget(GraphicsObj& g, Target& t);
// Surface view of a GDI+ bitmap.
gdi::Surface BitmapSurface(const BitmapObj& b);

// Composites n pixels of row y from x0 with coverage cov (0..255) and source
// colours src (straight ARGB, or premultiplied when premulSrc).
void CompositeSpan(const Target& t, int y, int x0, int n, const uint8_t* cov, const ARGB* src, bool premulSrc);
// The same for n straight 32bppARGB source pixels at full coverage (an
// unscaled image draw): no copies and no coverage arithmetic per pixel.
void CompositeRowARGB(const Target& t, int y, int x0, int n, const ARGB* src);

// Colour sources evaluated per device pixel.
struct ColorSource {
  BrushObj brush;
  QTransform toWorld;   // device pixel centre (x + 0.5, y + 0.5) -> world
  POINT origin{};
  void Fill(int y, int x0, int n, ARGB* out) const;
};
ColorSource MakeSource(const BrushObj& b, const QTransform& worldToDevice, POINT origin);

// The transform from world coordinates to Qt device space for a graphics
// object (world transform, DC offset, pixel-offset shift for anti-aliased
// rendering and for image sampling).
QTransform DeviceTransform(const GraphicsObj& g, const Target& t, bool antialiased);

// Fills a device-space path: coverage rendered anti-aliased or not (mono
// thresholds an anti-aliased coverage at one half), clipped to the target's
// clip and, when given, to clipPath (device space).
void FillDevicePath(const Target& t, const QPainterPath& path, bool antialias, bool mono, const ColorSource& src,
                    const QPainterPath* clipPath = nullptr);
// The same for coverage that paint draws in black on a mask covering the
// device rectangle bounds (the painter maps device space, clipped as above).
void FillDeviceMask(const Target& t, QRectF bounds, bool antialias, bool mono, const ColorSource& src,
                    const QPainterPath* clipPath, const std::function<void(QPainter&)>& paint);

// ---- paths -------------------------------------------------------------------------------
QPainterPath ToQPath(const PathObj& p);
// Appends a Qt path (glyph outlines) in the GDI+ encoding, every figure closed.
void AppendQPath(PathObj& p, const QPainterPath& q);
// The outline a pen draws around a world-space path (already world space).
QPainterPath StrokeOutline(const PenObj& pen, const PathObj& path, const QTransform& world);
bool SmoothingOn(int mode);

// ---- text --------------------------------------------------------------------------------
struct PlacedGlyph {
  char32_t ch;
  QPointF origin;              // left end of the glyph's baseline (world)
};
struct TextLayout {
  GpRectF box;                 // measured box (world)
  QPainterPath path;           // glyph outlines placed, with the bars (world)
  QPainterPath bars;           // underlines and strike-outs (world)
  std::vector<PlacedGlyph> glyphs;  // the glyphs with an outline
  int codepoints = 0;
  int lines = 0;
};
TextLayout LayoutString(std::u32string_view text, const gdi::FaceResolution& face, float emPx, int style,
                        const GpRectF& layout, const FormatObj* format);
// Above this device em size monochrome text is filled from its outlines:
// its strokes are wide enough for that, and the rasteriser emboldens faces
// without a bold weight only at small sizes.
constexpr double kMaxHintedEm = 48;
// Draws a layout's glyphs in a font monochrome from the rasteriser's hinted
// bilevel mode, and its bars filled aliased. False, nothing drawn, when the
// world transform rotates, shears, mirrors or scales unevenly, or the size
// is out of range: the caller fills the outlines instead.
bool DrawMonochromeGlyphs(const GraphicsObj& g, const Target& t, const TextLayout& l, const FontObj& f,
                          const ColorSource& src, const QPainterPath* clip);

// ---- hatch -------------------------------------------------------------------------------
extern const uint8_t kHatch[53][8];

// Appends an ellipse inscribed in (x, y, w, h) as a closed figure of four
// cubic Béziers, starting at the rightmost point.
void AddEllipse(PathObj& p, double x, double y, double w, double h);

}  // namespace plat::gp
