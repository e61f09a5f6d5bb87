// The anti-aliased drawing object: pen, brush, text, shadow, warp-shape and
// string-format settings held as properties, and lines, shapes, crescents
// and styled, warped text drawn with them onto any device context through
// the GDI+ flat interface. Colours are 0xAARRGGBB (GdiColor, GdiRGB).
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "image/FontObject.h"
#include "platform/base/types.h"
#include "platform/gdiplus/gdiplus.h"

#define LUMORA_DRAW_PROP(type, name) \
  type name() const { return name##_; } \
  void name(type v) { name##_ = v; }

class cGDIplus_Draw {
 public:
  using ARGB = plat::ARGB;
  using PointList = std::vector<plat::GpPointF>;

  struct Events {
    std::function<void()> Change;       // declared, never raised
    std::function<void()> TextPainted;  // at the end of every gDrawText
  } events;

  cGDIplus_Draw();
  cGDIplus_Draw(const cGDIplus_Draw&) = delete;
  cGDIplus_Draw& operator=(const cGDIplus_Draw&) = delete;
  ~cGDIplus_Draw();

  // Points to pixels at the screen's vertical resolution.
  int32_t B2P(int32_t pointSize) const;

  // ---- properties ----
  LUMORA_DRAW_PROP(int32_t, DrawWidth)
  LUMORA_DRAW_PROP(ARGB, DrawColor1)
  LUMORA_DRAW_PROP(ARGB, DrawColor2)
  LUMORA_DRAW_PROP(ARGB, FillColor1)
  LUMORA_DRAW_PROP(ARGB, FillColor2)
  LUMORA_DRAW_PROP(int32_t, LineType)
  LUMORA_DRAW_PROP(int32_t, BrushType)
  LUMORA_DRAW_PROP(int32_t, LineDashStyle)
  LUMORA_DRAW_PROP(int32_t, LineCapStyle1)
  LUMORA_DRAW_PROP(int32_t, LineCapStyle2)
  LUMORA_DRAW_PROP(int32_t, DashCapStyle)
  LUMORA_DRAW_PROP(float, DashOffset)
  LUMORA_DRAW_PROP(int32_t, SmoothMode)
  LUMORA_DRAW_PROP(bool, GammaCorrection)
  LUMORA_DRAW_PROP(int32_t, LineJoinStyle)
  LUMORA_DRAW_PROP(float, BrushAngle)
  LUMORA_DRAW_PROP(int32_t, BrushHatchStyle)
  LUMORA_DRAW_PROP(int32_t, LineAlignMode)
  LUMORA_DRAW_PROP(float, TextAngle)
  LUMORA_DRAW_PROP(bool, TextRenderingHintMode)
  LUMORA_DRAW_PROP(int32_t, TextUnit)
  LUMORA_DRAW_PROP(float, TextSize)
  LUMORA_DRAW_PROP(int32_t, TextStyle)
  LUMORA_DRAW_PROP(int32_t, TextOutSize)
  LUMORA_DRAW_PROP(int32_t, TextShadowStyle)
  LUMORA_DRAW_PROP(int32_t, TextShadowSize)
  LUMORA_DRAW_PROP(int32_t, TextShadowDistance)
  LUMORA_DRAW_PROP(float, TextShadowAngle)
  LUMORA_DRAW_PROP(int32_t, TextShadowAdvance)
  LUMORA_DRAW_PROP(ARGB, TextColor)
  LUMORA_DRAW_PROP(ARGB, TextOutColor)
  LUMORA_DRAW_PROP(ARGB, TextShadowColor)
  LUMORA_DRAW_PROP(float, TextStretchingX)
  LUMORA_DRAW_PROP(float, TextStretchingY)
  LUMORA_DRAW_PROP(float, TextShearX)
  LUMORA_DRAW_PROP(float, TextShearY)
  LUMORA_DRAW_PROP(int32_t, TextShapeStyle)
  LUMORA_DRAW_PROP(float, TextShapeParam1)
  LUMORA_DRAW_PROP(float, TextShapeParam2)
  LUMORA_DRAW_PROP(int32_t, StringFormat_Align)
  LUMORA_DRAW_PROP(int32_t, StringFormat_LineAlign)
  LUMORA_DRAW_PROP(int32_t, StringFormat_Flag)
  LUMORA_DRAW_PROP(int32_t, StringFormat_Trimming)
  float TextWidth() const { return textBounds_.Width; }
  float TextHeight() const { return textBounds_.Height; }

  // The font of drawn text; setting it rebuilds the GDI+ font and family and
  // sets TextSize from its point size.
  const std::optional<FontObject>& Font() const { return font_; }
  void Font(const FontObject& f);

  // Rebuilds the string format from the StringFormat_ properties; 0.
  int32_t gCreateStringFormat();

  // Colour 0x00BBGGRR and alpha to 0xAARRGGBB; four bytes to 0xAARRGGBB.
  static ARGB GdiColor(int32_t colour, uint8_t dAlpha);
  static ARGB GdiRGB(uint8_t dR, uint8_t dG, uint8_t dB, uint8_t dAlpha);

  // A new pen or brush of the LineType / BrushType settings, placed for a
  // gradient by width, height, x, y; 0 for "none". The caller deletes it.
  plat::GpPen gCreatePen(int32_t& width, int32_t& height, int32_t& x, int32_t& y);
  plat::GpBrush gCreateBrush(int32_t& width, int32_t& height, int32_t& x, int32_t& y);

  // ---- lines, shapes, crescents ----
  void gDrawLine(plat::HDC hdc, int32_t x1, int32_t y1, int32_t x2, int32_t y2);
  void gDrawLineI(plat::HDC hdc, float x1, float y1, float x2, float y2);
  // dShape 0 rectangle, 1 ellipse; dDraw 0 outline, 1 fill, 2 fill then outline.
  void gDrawShape(plat::HDC hdc, int32_t x, int32_t y, int32_t width, int32_t height, int32_t dShape,
                  int32_t dDraw);
  void gDrawShapeI(plat::HDC hdc, float x, float y, float width, float height, int32_t dShape, int32_t dDraw);
  void gDrawMoon(plat::HDC hdc, int32_t x, int32_t y, int32_t width, int32_t height, float dAngle, float dScale,
                 float dScale2);

  // ---- bounding rectangles and angle helpers ----
  static plat::GpRectF gPointGetRECTF(const PointList& POINTs);
  static plat::GpRectF gPathGetRECTF(plat::GpPath& lPath);
  static plat::GpRect gPathGetRECTL(const PointList& POINTs);
  static float MyAtn(float x, float y);
  static float MySin(float x, float y);

  // ---- text ----
  void gGetTextWH(plat::HDC hdc, const std::string& dString, float& width, float& height);
  void gDrawText(plat::HDC hdc, int32_t x1, int32_t y1, std::string dString, int32_t x2, int32_t y2);

  // ---- path transforms and warps ----
  void gPath(plat::GpPath& lPath);
  static void gPathStretching(PointList& POINTs, float& sx, float& sy);
  static void gPathShear(PointList& POINTs, float& shx, float& shy);
  static void gPath扇形(PointList& POINTs, float a, uint8_t b);
  static void gPath下弧(PointList& POINTs, float a, uint8_t b);
  static void gPath上弧(PointList& POINTs, float a, uint8_t b);
  static void gPath拱形(PointList& POINTs, float a, uint8_t b);
  static void gPath凸起(PointList& POINTs, float a, uint8_t b);
  static void gPath旗帜(PointList& POINTs, float a, uint8_t b);
  static void gPath鱼形(PointList& POINTs, float a, uint8_t b);
  static void gPath折叠(PointList& POINTs, float a, uint8_t b);
  // Cuts every straight edge of a point list into unit steps (closing edges
  // written out back to the figure's start), as the warps need.
  static void Densify(const PointList& points, const std::vector<uint8_t>& types, PointList& outPoints,
                      std::vector<uint8_t>& outTypes);

  // ---- shadow blur ----
  // Pixels: B, G, R, A, width x 4 bytes a row, top row first. FastBlur sets
  // every alpha to the truncated mean of the (2R+1)^2 square around it
  // (clipped to the buffer) and the colour to BKColor's; false only when
  // its working copy cannot be had (the buffer is then unchanged).
  static bool FastBlur(uint8_t* lPtr, int32_t width, int32_t height, int32_t Radius, const ARGB& BKColor);
  // Raises every non-zero alpha by Alpha percent, at most BKColor's alpha.
  // Always false.
  static bool AdvanceBlur(uint8_t* lPtr, int32_t width, int32_t height, uint8_t Alpha, const ARGB& BKColor);

 private:
  bool gIsStarted() const { return token_ != 0; }
  void gCreateFont();
  // Paints the path by the TextStyle rule (style 0: the string itself
  // without a warp, else the filled path).
  void PaintTextPath(plat::GpGraphics g, plat::GpPath path, plat::GpBrush brush, plat::GpPen pen,
                     const std::string& text, const plat::GpRectF& layout);
  void DrawSoftShadow(plat::GpGraphics g, plat::GpPath path, plat::GpBrush brush, plat::GpPen pen);

  plat::ULONG_PTR token_ = 0;
  std::optional<FontObject> font_;
  plat::GpFontFamily family_{};
  plat::GpFont gpFont_{};
  plat::GpStringFormat format_{};
  plat::GpRectF textBounds_{};

  int32_t DrawWidth_ = 0;
  ARGB DrawColor1_ = 0, DrawColor2_ = 0, FillColor1_ = 0, FillColor2_ = 0;
  int32_t LineType_ = 0, BrushType_ = 0, LineDashStyle_ = 0, LineCapStyle1_ = 0, LineCapStyle2_ = 0,
          DashCapStyle_ = 0;
  float DashOffset_ = 0;
  int32_t SmoothMode_ = 0;
  bool GammaCorrection_ = false;
  int32_t LineJoinStyle_ = 0;
  float BrushAngle_ = 0;
  int32_t BrushHatchStyle_ = 0, LineAlignMode_ = 0;
  float TextAngle_ = 0;
  bool TextRenderingHintMode_ = false;
  int32_t TextUnit_ = 3;
  float TextSize_ = 0;
  int32_t TextStyle_ = 0, TextOutSize_ = 0, TextShadowStyle_ = 0, TextShadowSize_ = 0, TextShadowDistance_ = 0;
  float TextShadowAngle_ = 0;
  int32_t TextShadowAdvance_ = 0;
  ARGB TextColor_ = 0, TextOutColor_ = 0, TextShadowColor_ = 0;
  float TextStretchingX_ = 0, TextStretchingY_ = 0, TextShearX_ = 0, TextShearY_ = 0;
  int32_t TextShapeStyle_ = 0;
  float TextShapeParam1_ = 0, TextShapeParam2_ = 0;
  int32_t StringFormat_Align_ = 0, StringFormat_LineAlign_ = 0, StringFormat_Flag_ = 0, StringFormat_Trimming_ = 0;
};

#undef LUMORA_DRAW_PROP
