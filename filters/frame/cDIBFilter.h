// The effects engine: one public member per image operation. Every member
// takes the target image first and works on it in place, inside the process
// rectangle (rLeft..rRight x rTop..rBottom, inclusive, row 0 at the top)
// where the operation uses one.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "filters/frame/cDIBFilter_modes.h"
#include "platform/base/types.h"

class cDIB;
class cDIBPal;

class cDIBFilter {
 public:
  cDIBFilter();
  ~cDIBFilter();
  cDIBFilter(const cDIBFilter&) = delete;
  cDIBFilter& operator=(const cDIBFilter&) = delete;

  // ---- public fields -------------------------------------------------------
  int32_t rLeft = 0;
  int32_t rTop = 0;
  int32_t rRight = 0;   // 0 or less: the last column
  int32_t rBottom = 0;  // 0 or less: the last row
  int32_t pLeft = 0;
  int32_t pTop = 0;
  bool DisableProgress = false;  // no ProgressBegin / ProgressEnd while true
  int32_t dProgress = 0;
  int32_t ProMod = 40;  // Progress after every row whose index is a multiple of it

  // ---- events, in declared order --------------------------------------------
  struct Events {
    std::function<void(int32_t pMin, int32_t pMax)> ProgressBegin;
    std::function<void(int32_t p)> Progress;
    std::function<void(int32_t& Tmr)> ProgressEnd;
  };
  Events events;

  // Stores the rectangle as given (note the order: left, right, top, bottom).
  void SetProcessArea(int32_t proLeft, int32_t proRight, int32_t proTop, int32_t proBottom);

  // ---- rotation ----------------------------------------------------------------
  bool DIBRotate(cDIB& DIB, bool RotateMode, float Angle, uint32_t rBkClr);
  bool DIBRotate90(cDIB& DIB, bool CCW);
  bool DIBRotate180Self(cDIB& DIB);
  void picRotate(cDIB& DIB, int32_t Degrees);
  bool 旋转(cDIB& DIB, int16_t iRotateAngle, uint32_t iBkClr);
  bool 旋转_双线性插值(cDIB& DIB, int16_t iRotateAngle, uint32_t iBkClr);
  static double Max(double a, double b) { return a > b ? a : b; }
  static int32_t Max(int32_t a, int32_t b) { return a > b ? a : b; }

  // ---- scaling -----------------------------------------------------------------
  // ScaleMode: ScaleModes.
  bool DIBScale(cDIB& DIB, int32_t Width, int32_t Height, int32_t ScaleMode);

  // ---- flip and mirror ---------------------------------------------------------
  void FlipX(cDIB& DIB);
  void FlipY(cDIB& DIB);
  void FlipXY(cDIB& DIB, int32_t pStyle);  // FlipStyles
  void MirrorX(cDIB& DIB);
  void MirrorXRev(cDIB& DIB);
  void MirrorY(cDIB& DIB);
  void MirrorYRev(cDIB& DIB);

  // ---- canvas size and frame ---------------------------------------------------
  // outMode: Anchors.
  bool ResizeMap(cDIB& DIB, int32_t& outMode, int32_t& OutWidth, int32_t& OutHeight,
                 int32_t& OutLeft, int32_t& OutTop, int32_t& OutBkClr);
  void ExpandFrame(cDIB& DIB, bool bCopyEdge, int32_t iLeft, int32_t iTop, int32_t iRight,
                   int32_t iBottom);

  // ---- offset and shear --------------------------------------------------------
  void OffsetXY(cDIB& DIB, int32_t oX, int32_t oY, uint8_t bRepeat, uint32_t bColor);  // OffsetFills
  // One shift per row of the rectangle, entry 0 for its bottom row; FillMode:
  // ShearFills.
  bool 切变(cDIB& DIB, const std::vector<int32_t>& arrShear, uint8_t FillMode);

  // ---- rectangle clearing and alpha painting -----------------------------------
  void ClearRECT(cDIB& DIB, int32_t BKColor);
  void ClearCustomRECT(cDIB& DIB, int32_t tL, int32_t tt, int32_t tR, int32_t tB);
  void AlphaPaintPicture(cDIB& dDIB, plat::HDC lHDC, int32_t lDestLeft, int32_t lDestTop,
                         int32_t lDestWidth, int32_t lDestHeight, int32_t lSrcLeft,
                         int32_t lSrcTop, uint8_t lConstantAlpha);

  // ---- HLS colour model --------------------------------------------------------
  // Hue in sextants -1..5 (red 0, yellow 1, green 2, cyan 3, blue 4, magenta
  // 5 or -1), saturation and lightness 0..1.
  void qRGBtoHLS(uint8_t R, uint8_t G, uint8_t B, float& h, float& s, float& l) const;
  void qHLStoRGB(float h, float s, float l, uint8_t& R, uint8_t& G, uint8_t& B) const;
  int32_t HSVToColor() { return 0; }
  void ColorToHSV() {}

  // ---- binarization ------------------------------------------------------------
  // The process rectangle of a 24 or 32-bit image becomes clrBlack below a
  // threshold of the luminance and clrWhite from it up (colours 0x00BBGGRR;
  // 32-bit pixels become opaque, transparent ones clrWhite). False, with
  // nothing changed, for other depths. The threshold: the mean luminance,
  // Threshold, the middle of the luminance range, maximum entropy, Otsu's
  // level (itself dark), the level below which the fraction tile of the
  // pixels lies (tile is clamped to 0..1 in place).
  bool 二值化(cDIB& DIB, uint32_t clrBlack, uint32_t clrWhite);
  bool 二值化_阈值(cDIB& DIB, uint8_t Threshold, uint32_t clrBlack, uint32_t clrWhite);
  bool 二值化_BestThreshold(cDIB& DIB, uint32_t clrBlack, uint32_t clrWhite);
  bool 二值化_MaxEntropy(cDIB& DIB, uint32_t clrBlack, uint32_t clrWhite);
  bool 二值化_Otsu(cDIB& DIB, uint32_t clrBlack, uint32_t clrWhite);
  bool 二值化_PTile(cDIB& DIB, float& tile, uint32_t clrBlack, uint32_t clrWhite);

  // ---- channel exchange and greyscale ------------------------------------------
  // pStyle 0: red and green, 1: red and blue, 2: green and blue.
  bool 颜色互换(cDIB& DIB, int32_t pStyle);
  // pStyle 1: (R, G, B) = old (B, R, G); otherwise old (G, B, R).
  bool 颜色轮换(cDIB& DIB, int32_t pStyle);
  // Luminance grey of 24 and 32-bit images (false for other depths).
  bool 黑白(cDIB& DIB);
  // True for 256 grey entries holding every level 0..255 once.
  bool IsGreyPalette(const cDIBPal& PAL) const;
  // Grey from the channel extremes, one weight per colour range (1.0 =
  // 100 percent); with AddHS tinted with hue h (sextants) and saturation s.
  bool 黑白Mk3(cDIB& DIB, float bRed, float bYellow, float bGreen, float bCyan, float bBlue,
               float bMagenta, bool AddHS, float h, float s);

  // ---- polar coordinates ------------------------------------------------------------
  // pMode 0: rectangular to polar, 1: polar to rectangular (other values:
  // nothing changes). 24 and 32 bits only. Bilinear and nearest sampling.
  bool 极坐标_双线性插值(cDIB& DIB, int32_t pMode);
  bool 极坐标(cDIB& DIB, int32_t pMode);

  // ---- displacement map --------------------------------------------------------------
  // Moves each pixel of the rectangle by the map picture's red (columns) and
  // green (rows) less 128, in percent xScale / yScale. StretchMode -1
  // stretches the map over the rectangle, others tile it; RepeatMode non-zero
  // wraps positions inside the rectangle, 0 clamps them to its edge. 8, 24
  // and 32 bits (8-bit pixels stay as they are). False when the map picture
  // cannot be read.
  bool 置换(cDIB& DIB, const std::string& inFileName, int16_t xScale, int16_t yScale,
            int16_t StretchMode, int16_t RepeatMode);
  // The same with a map picture already in memory.
  bool 置换(cDIB& DIB, const cDIB& MapPicture, int16_t xScale, int16_t yScale, int16_t StretchMode,
            int16_t RepeatMode);

  // ---- wave and ripple ---------------------------------------------------------------
  bool Wave(cDIB& DIB, int32_t nWavelength, int32_t nAmplitude, float fPhase);
  bool Ripple(cDIB& DIB, int32_t nWavelength, int32_t nAmplitude, bool bSinType);

  // ---- whirl and pinch ---------------------------------------------------------------
  // fWhirl in degrees (-360..360), fPinch in percent (-100..100).
  bool WhirlPinch(cDIB& DIB, int32_t fWhirl, int32_t fPinch);

  // ---- tile reflection ---------------------------------------------------------------
  bool TileReflection(cDIB& DIB, int32_t nAngle, int32_t nSquareSize, int32_t nCurvature);
  // ---- hue, saturation and lightness -------------------------------------------
  // Adds the amounts to hue (sextants), saturation and lightness of every
  // colour. 1-bit images are refused.
  bool 调整色相(cDIB& DIB, float addH, float addS, float addL);
  // The same with extra amounts for the colours whose largest or smallest
  // channel places them in the red, yellow, green, cyan, blue or magenta range.
  bool 调整色相_多通道(cDIB& DIB, float hAll, float sAll, float lAll, float hRed, float sRed,
                       float lRed, float hYellow, float sYellow, float lYellow, float hGreen,
                       float sGreen, float lGreen, float hCyan, float sCyan, float lCyan,
                       float hBlue, float sBlue, float lBlue, float hMagenta, float sMagenta,
                       float lMagenta);
  // Every colour takes the hue of pColor (0x00BBGGRR).
  bool 色调3(cDIB& DIB, int32_t pColor);
  // Every channel c becomes max + min - c of its colour.
  bool 补色(cDIB& DIB);

  // ---- Hunter Lab (RGB on the 0..255 scale) -------------------------------------
  void qRGBtoHunterLab(uint8_t R, uint8_t G, uint8_t B, float& L, float& a, float& b) const;
  void qHunterLabtoRGB(float L, float a, float b, uint8_t& R, uint8_t& G, uint8_t& B) const;

  // ---- brightness, contrast and channels --------------------------------------
  // Channel codes: red when even, green when a multiple of 3, blue when a
  // multiple of 5; 0 selects all three.
  bool 亮度_对比度(cDIB& DIB, float RedOffset, float GreenOffset, float BlueOffset, float RedContrast,
                 float GreenContrast, float BlueContrast);
  bool 亮度_对比度2(cDIB& DIB, float RedOffset, float GreenOffset, float BlueOffset, float RedContrast,
                  float GreenContrast, float BlueContrast);
  bool 单色(cDIB& DIB, uint8_t pStyle);
  bool 去色(cDIB& DIB);
  bool 反色(cDIB& DIB, int32_t pStyle);

  // ---- curves and colour replacement -------------------------------------------
  // Curve tables map an input level to an output level.
  using CurveTable = std::array<uint8_t, 256>;
  // AdjustChanel 0: red, green and blue; 1 red; 2 green; 3 blue.
  bool 曲线(cDIB& DIB, const CurveTable& AdjustArr, int32_t AdjustChanel);
  // Each channel through its own curve, then through the composite one.
  bool 曲线_多通道(cDIB& DIB, const CurveTable& AdjustGrey, const CurveTable& AdjustR, const CurveTable& AdjustG,
                 const CurveTable& AdjustB);
  bool 替换颜色(cDIB& DIB, uint32_t pColor, uint32_t bColor, uint8_t pTolerance);

  // ---- hard and soft colour casts, Lab greyscale -------------------------------
  bool HardColor(cDIB& DIB, int32_t pStyle);  // styles 1..4
  bool SoftColor(cDIB& DIB, int32_t pStyle);  // styles 1..5
  bool Lab灰度(cDIB& DIB);

  // ---- grey and tone mappings ----------------------------------------------------
  bool 灰度(cDIB& DIB, int32_t GreyMode, float Gamma);  // GreyMode 0..4; Gamma <= 0: the mode's own
  bool 灰阶着色(cDIB& DIB, uint32_t gClr);
  bool 灰阶转彩色(cDIB& DIB);
  bool 灰阶转彩色_HSL(cDIB& DIB);
  using GradientTable = std::array<uint32_t, 256>;  // colours 0x00BBGGRR by luminance
  bool 渐变映射(cDIB& DIB, const GradientTable& GradientArr);
  bool 色调1(cDIB& DIB, uint32_t pColor);
  bool 色调2(cDIB& DIB, uint32_t pColor, cDIBPal& PAL);  // PAL is not used

  // ---- automatic adjustments -----------------------------------------------------
  bool 自动色阶(cDIB& DIB, float LevelPercent);
  bool 自动对比度(cDIB& DIB);
  bool 自动色调(cDIB& DIB, float pColor);
  bool 自动调整(cDIB& DIB, float pColor);

  // ---- channel equalization and decolour -----------------------------------------
  bool 色彩均衡(cDIB& DIB);
  bool 色彩均衡_亮度对比度(cDIB& DIB);
  bool 色彩均衡_色彩饱和度(cDIB& DIB, uint8_t& pStyle);  // 0 becomes 128
  bool 脱色(cDIB& DIB);

  // ---- rich colour ------------------------------------------------------------------
  // Blurs a copy by pStyle, raises its saturation by pLight / 100 and lays it
  // over the image in soft light with opacity pAlpha (low byte).
  bool 浓郁色彩(cDIB& DIB, int32_t pStyle, int32_t pLight, int16_t pAlpha);

  // ---- layer blending ----------------------------------------------------------------
  // Blend modes 0..22 (0 normal, 1 dissolve, 2..18 by table, 19..22 by HLS
  // components); setting a table mode fills the blend table.
  int32_t MixStat() const { return mixStat_; }
  void MixStat(int32_t vNewValue);
  // Lays sDIB over dDIB at (pLeft, pTop) in the MixStat mode, then with the
  // constant opacity Alpha (low byte). False, with dDIB unchanged, when either
  // image has no pixels, dDIB is not 24 or 32 bits, the depths differ or the
  // layer lies wholly outside the base.
  bool MixLayer(cDIB& dDIB, const cDIB& sDIB, int16_t Alpha);
  void DoAlphablend(plat::HDC hdcDest, int32_t DestLeft, int32_t DestTop, int32_t DestWidth, int32_t DestHeight,
                    plat::HDC hdcSrc, int32_t SrcLeft, int32_t SrcTop, int32_t SrcWidth, int32_t SrcHeight,
                    uint8_t AlphaVal);
  // The random numbers of Dissolve: given the seed, a source of numbers in
  // 0..1. Empty: the engine's own seeded generator.
  std::function<std::function<float()>(int32_t seed)> DissolveRandom;

  // ---- gradient colours --------------------------------------------------------------
  // Tables between two colours (0x00BBGGRR). GetGradientArr and Get渐变映射
  // fill pixel order (blue in the low byte) in two segments through the mean
  // colour at MidPos (percent of the table, or an index); GetGradientColors
  // fills ordinary colours in one segment. A count below 1 leaves gClr as it
  // was; MidPos is taken as 100 when above.
  void GetGradientArr(std::vector<uint32_t>& gClr, uint32_t inColor, uint32_t outColor, uint8_t MidPos,
                      int32_t gcHeight);
  void GetGradientColors(std::vector<uint32_t>& gClr, uint32_t inColor, uint32_t outColor, int32_t gcHeight);
  void Get渐变映射(std::array<uint32_t, 256>& gClr, uint32_t inColor, uint32_t outColor, uint8_t MidPos);
  // Draws a ramp over 0, 0 .. gpWidth, gpHeight: GSMode 1 vertical bands,
  // 2 horizontal bands, 3 nested boxes, 4 concentric discs; GStep -1 bands
  // of a hundredth of the size (at least 2), others 1 pixel.
  void GradientPlus(plat::HDC hdcGra, int32_t gpWidth, int32_t gpHeight, uint32_t inColor, uint32_t outColor,
                    int32_t GSMode, int16_t GStep);
  // Paints a 256-entry pixel-order table as a strip 256 x gpHeight (GSMode 1).
  void GradientPlus渐变映射(plat::HDC hdcGra, const std::array<uint32_t, 256>& gClr, int32_t gpHeight,
                            int32_t GSMode);

  // ---- box blur ----------------------------------------------------------------------
  // Mean of the pixels within pStyle of each pixel of the rectangle (windows
  // cut to the image); 24 and 32 bits, pStyle >= 1.
  bool 模糊(cDIB& DIB, int32_t pStyle);
  // Fixed 3 x 3 mean; edge pixels take the mean of the six inside the
  // image, the corners keep theirs. The divisor is (2 pStyle + 1) squared.
  bool 模糊ONE2(cDIB& DIB, int16_t pStyle);
  // Earlier box blurs: inner 3 x 3 only; horizontal then vertical with two
  // roundings; exact two-dimensional means in one pass and in two passes;
  // one direction (pPOS 1 rows, 2 columns; always false).
  bool 模糊ONE(cDIB& DIB, int16_t pStyle);
  bool 模糊_OLD_New(cDIB& DIB, int16_t pStyle);
  bool 模糊_Normal_Now(cDIB& DIB, int32_t pStyle);
  bool 模糊0111(cDIB& DIB, int32_t pStyle);
  bool TestBlur(cDIB& DIB, int16_t pStyle, int16_t pPOS);
  // Told the elapsed milliseconds of 模糊0111 (the host shows them in a
  // message box); nothing happens without a listener.
  std::function<void(int32_t ms)> TimingMessage;

  // ---- sharpen and custom kernel ---------------------------------------------------
  bool 锐化(cDIB& DIB, float pDV);
  // 25 weights, k (memory rows, -2..2, upward) outer, l (columns) inner.
  using Kernel5x5 = std::array<int16_t, 25>;
  bool 自定(cDIB& DIB, const Kernel5x5& InArr, int16_t iScale, int32_t iOffset);

  // ---- edge detection and enhancement ----------------------------------------------
  // EdgeType 1..25 (not 18); EdgeV 0 detect, 1 blend, 2 add; Strength 0..100.
  bool 边缘增强(cDIB& DIB, int32_t EdgeType, uint8_t EdgeV, uint8_t Strength);

  // ---- image comparison ------------------------------------------------------------
  float 比较图像(cDIB& sDIB, cDIB& dDIB);

  // ---- mosaic ------------------------------------------------------------------------
  bool Mozaic(cDIB& DIB, int32_t pStyle, int32_t pDis);
  bool MozaicDIB(cDIB& DIB, int32_t pStyle, int32_t pDis);
  bool MozaicDIBAdv(cDIB& DIB, int32_t pStyle, int32_t pDis);

  // ---- grey-level dilation and erosion, bit looks ------------------------------------
  bool Dilate(cDIB& DIB, int32_t pStyle);
  bool Erode(cDIB& DIB, int32_t pStyle);
  bool ErodePic(cDIB& DIB, int32_t pStyle);
  bool BlowPic(cDIB& DIB, int32_t pStyle);

  // ---- motion blur -------------------------------------------------------------------
  // pPOS 0 along rows, 1 along columns, other values blur nothing.
  bool 运动模糊(cDIB& DIB, int16_t pStyle, int16_t pPOS);

  // ---- sketch and outline looks ------------------------------------------------------
  bool 素描(cDIB& DIB, int32_t pDV);
  bool 轮廓线_水彩(cDIB& DIB, int32_t pDV, uint8_t pStyle);
  bool 轮廓线_炭笔画(cDIB& DIB, int32_t pDV, uint8_t pStyle);

  // ---- watercolour, neon and emboss --------------------------------------------------
  bool 水彩2(cDIB& DIB);
  bool 霓虹(cDIB& DIB);
  // Channels: red when pStyle is even, green when a multiple of 3, blue of 5.
  bool 浮雕(cDIB& DIB, int32_t pStyle, int32_t Level);

  // ---- noise looks -------------------------------------------------------------------
  bool FogPic(cDIB& DIB, int32_t pStyle);
  bool RainPic(cDIB& DIB, int32_t pStyle);
  bool 斑点(cDIB& DIB, int32_t pDV, bool pStyle);
  bool 斑点RND(cDIB& DIB, int16_t pDV, bool pStyle);
  bool 点化(cDIB& DIB, int32_t pDV);
  // When set, the members that seed from the clock seed from this instead.
  std::optional<double> NoiseSeed;

  // ---- diffuse glow and soft-light blends ----------------------------------------------
  bool 扩散亮光(cDIB& DIB, int32_t pStyle, int32_t pPlus, int32_t pMinus, int32_t pDo, int32_t pColor);
  bool 柔光Test(cDIB& DIB, int32_t pStyle, int32_t pLight, int16_t pAlpha);
  bool 柔光Test1(cDIB& DIB, int32_t pStyle, int32_t pLight, int16_t pAlpha);
  bool 柔光Test2(cDIB& DIB, int32_t pStyle, int32_t pPlus, int32_t pMinus, int32_t pDo);
  bool 柔光Test3(cDIB& DIB, int32_t pStyle, int32_t pLight);

  // ---- skin-tone smoothing -------------------------------------------------------------
  bool 正规化RGB(cDIB& DIB, float pStyle);
  bool 正规化RGB2(cDIB& DIB, float pStyle);
  bool 去噪点(cDIB& DIB, int32_t Tolerance);
  // ---- other colour models (RGB bytes, float results stored as singles) ---------
  // HSI, orthonormal form (hue in radians, 0 for red) and triangle form.
  void qRGBtoHSI(uint8_t R, uint8_t G, uint8_t B, float& h, float& s, float& i) const;
  void qRGBtoHSI1(uint8_t R, uint8_t G, uint8_t B, float& h, float& s, float& i) const;
  void qHSItoRGB(float h, float s, float i, uint8_t& R, uint8_t& G, uint8_t& B) const;
  void qHSItoRGB1(float h, float s, float i, uint8_t& R, uint8_t& G, uint8_t& B) const;
  void qRGBtoCMYK(uint8_t R, uint8_t G, uint8_t B, uint8_t& c, uint8_t& m, uint8_t& Y,
                  uint8_t& k) const;
  void qCMYKtoRGB(uint8_t c, uint8_t m, uint8_t Y, uint8_t k, uint8_t& R, uint8_t& G,
                  uint8_t& B) const;
  // u and v carry an offset of 0.5, which the way back removes.
  void qRGBtoYUV(uint8_t R, uint8_t G, uint8_t B, float& Y, float& u, float& v) const;
  void qYUVtoRGB(float Y, float u, float v, uint8_t& R, uint8_t& G, uint8_t& B) const;
  void qRGBtoYIQ(uint8_t R, uint8_t G, uint8_t B, float& Y, float& i, float& Q) const;
  void qRGBtoYIQ1(uint8_t R, uint8_t G, uint8_t B, float& Y, float& i, float& Q) const;
  void qYIQtoRGB(float Y, float i, float Q, uint8_t& R, uint8_t& G, uint8_t& B) const;
  void qYIQtoRGB1(float Y, float i, float Q, uint8_t& R, uint8_t& G, uint8_t& B) const;
  // Outputs in the order Y, Cr, Cb.
  void qRGBToYCrCb(uint8_t R, uint8_t G, uint8_t B, uint8_t& Y, uint8_t& Cr, uint8_t& Cb) const;
  void qYCrCbToRGB(uint8_t Y, uint8_t Cr, uint8_t Cb, uint8_t& R, uint8_t& G, uint8_t& B) const;
  void qRGBtoCIERGB(uint8_t R, uint8_t G, uint8_t B, float& CieR, float& CieG, float& CieB) const;
  void qCIERGBtoXYZ(float CieR, float CieG, float CieB, float& X, float& Y, float& Z) const;
  void qXYZtoCIERGB(float X, float Y, float Z, float& CieR, float& CieG, float& CieB) const;
  void qRGBtoXYZ(uint8_t R, uint8_t G, uint8_t B, float& X, float& Y, float& Z) const;
  void qRGBtoXYZ_REC709(uint8_t R, uint8_t G, uint8_t B, float& X, float& Y, float& Z) const;
  void qRGBtoXYZ_ITU(uint8_t R, uint8_t G, uint8_t B, float& X, float& Y, float& Z) const;
  void qXYZtoRGB(float X, float Y, float Z, uint8_t& R, uint8_t& G, uint8_t& B) const;
  void qXYZtoRGB_REC709(float X, float Y, float Z, uint8_t& R, uint8_t& G, uint8_t& B) const;
  void qXYZtoRGB_ITU(float X, float Y, float Z, uint8_t& R, uint8_t& G, uint8_t& B) const;
  void qRGBtoCIELab(uint8_t R, uint8_t G, uint8_t B, float& L, float& a, float& b) const;
  void qCIELabtoRGB(float L, float a, float b, uint8_t& R, uint8_t& G, uint8_t& B) const;
  void qCIELabtoRGB1(float L, float a, float b, uint8_t& R, uint8_t& G, uint8_t& B) const;
  // CIE 1964 U*V*W*, and the distance of two colours in it.
  void qRGBtoUVW(uint8_t R, uint8_t G, uint8_t B, float& u, float& v, float& w) const;
  float qULCS_Color(int32_t Color1, int32_t Color2) const;
  float qULCS_RGB(uint8_t R1, uint8_t g1, uint8_t b1, uint8_t R2, uint8_t g2, uint8_t b2) const;
  // Arc tangent of numberX / numberY in (-pi/2, 3pi/2); 0 when numberY is 0.
  double Atan2(const float& numberX, const float& numberY) const;
  // Whole-image walks over a 32-bit copy of the picture (the image is
  // converted to 32 bits first); always false. YCrCb_Test only visits the
  // pixels, qTestRGB and qTestRGB1 compute qRGBtoYIQ / qRGBtoYIQ1 of each,
  // YIQ_Test blackens the pixels of one hue wedge (alpha kept).
  bool YCrCb_Test(cDIB& DIB);
  bool YIQ_Test(cDIB& DIB);
  bool qTestRGB(cDIB& DIB);
  bool qTestRGB1(cDIB& DIB);

  // ---- levels and posterize ------------------------------------------------------
  // Level curve: inputs below InputLeftLimit give OutLeftLimit, from
  // InputRightLimit up OutRightLimit, straight segments in between meeting
  // at InputMid. Limits outside 0..255 are taken as 0 or 255.
  bool 调整色阶_多通道(cDIB& DIB, int32_t InputLeftLimit, int32_t InputMid, int32_t InputRightLimit,
                       int32_t OutLeftLimit, int32_t OutRightLimit, int32_t InputLeftLimitR,
                       int32_t InputMidR, int32_t InputRightLimitR, int32_t OutLeftLimitR,
                       int32_t OutRightLimitR, int32_t InputLeftLimitG, int32_t InputMidG,
                       int32_t InputRightLimitG, int32_t OutLeftLimitG, int32_t OutRightLimitG,
                       int32_t InputLeftLimitB, int32_t InputMidB, int32_t InputRightLimitB,
                       int32_t OutLeftLimitB, int32_t OutRightLimitB);
  // OutChanel: 0 all channels, 1 red, 2 green, 3 blue; others change nothing.
  bool 调整色阶(cDIB& DIB, int32_t InputLeftLimit, int32_t InputMid, int32_t InputRightLimit,
                int32_t OutLeftLimit, int32_t OutRightLimit, int32_t& OutChanel);
  // pDV evenly spaced levels per channel (held to 2..255).
  bool 色调分离(cDIB& DIB, int16_t pDV);

  // ---- colour adjust and channel mixer ----------------------------------------------
  // pStyle 0: pR, pG, pB added to the channels; otherwise percentages.
  bool 调整颜色(cDIB& DIB, int32_t pR, int32_t pG, int32_t pB, uint8_t pStyle);
  // Each new channel: percent weights of red, green, blue plus a constant
  // in percent of 255.
  bool 通道混合器(cDIB& DIB, int32_t rRed, int32_t rGreen, int32_t rBlue, int32_t rConst,
                  int32_t gRed, int32_t gGreen, int32_t gBlue, int32_t gConst, int32_t bRed,
                  int32_t bGreen, int32_t bBlue, int32_t bConst);
  // One weighted sum written to all channels (OutputChanel 0) or to red,
  // green or blue (1, 2, 3); other values change nothing.
  bool 通道混合器_单通道(cDIB& DIB, int32_t OutputChanel, int32_t pRed, int32_t pGreen,
                         int32_t pBlue, int32_t ConstFactor);

  // ---- selective colour (24 and 32-bit images) ----------------------------------------
  // Cyan, magenta, yellow and black amounts (1 = 100 %) for the reds,
  // yellows, greens, cyans, blues, magentas, whites, neutrals and blacks;
  // SelColorMode 0 relative, 1 absolute, other values change nothing.
  bool 可选颜色_多通道(cDIB& DIB, int32_t SelColorMode, float bCyan1, float bMagenta1,
                       float bYellow1, float bBlack1, float bCyan2, float bMagenta2,
                       float bYellow2, float bBlack2, float bCyan3, float bMagenta3,
                       float bYellow3, float bBlack3, float bCyan4, float bMagenta4,
                       float bYellow4, float bBlack4, float bCyan5, float bMagenta5,
                       float bYellow5, float bBlack5, float bCyan6, float bMagenta6,
                       float bYellow6, float bBlack6, float bCyan7, float bMagenta7,
                       float bYellow7, float bBlack7, float bCyan8, float bMagenta8,
                       float bYellow8, float bBlack8, float bCyan9, float bMagenta9,
                       float bYellow9, float bBlack9);
  // One range: SelColor 0 reds .. 5 magentas, 6 blacks, 7 neutrals.
  bool 可选颜色(cDIB& DIB, int32_t SelColor, int32_t SelColorMode, float bCyan, float bMagenta,
                float bYellow, float bBlack);

  // ---- colour balance (24 and 32-bit images) -----------------------------------------
  // Cyan-red, magenta-green and yellow-blue moves for the shadows (1),
  // midtones (2) and highlights (3); bPreserveLuminosity keeps the
  // lightness of every pixel.
  bool 色彩平衡(cDIB& DIB, bool bPreserveLuminosity, int16_t Cyan_Red1, int16_t Magenta_Green1,
                int16_t Yellow_Blue1, int16_t Cyan_Red2, int16_t Magenta_Green2,
                int16_t Yellow_Blue2, int16_t Cyan_Red3, int16_t Magenta_Green3,
                int16_t Yellow_Blue3);

  // ---- gamma and histogram mappings ----------------------------------------------------
  // 255 x (v / 255)^(1 / gamma) per channel; a negative gamma is refused.
  bool GammaRGB(cDIB& DIB, float sGammaR, float sGammaG, float sGammaB);
  // Stretch between the first and last levels whose count exceeds
  // Threshold x the peak: Method 1 the three channels in one histogram, 2
  // each channel on its own, others the luminance. False when there is
  // nothing to stretch.
  bool HistogramStretch(cDIB& DIB, uint8_t Method, float Threshold);
  // Luminance stretch between the 1 % percentiles; false for one flat level.
  bool HistogramNormalize(cDIB& DIB);
  // Luminance curves k ln(Y + 1) and k sqrt(Y) scaled by the brightest level.
  bool HistogramLog(cDIB& DIB);
  bool HistogramRoot(cDIB& DIB);
  bool Light(cDIB& DIB, int32_t Brightness, int32_t Contrast);
  // Always false; does nothing.
  bool Gamma(cDIB& DIB, float sGamma);

  // ---- equalize and linear stretches ---------------------------------------------------
  // pMode 1: cumulative distribution, 2: stretch from the darkest used level;
  // hMode 1: channels together, 2: each channel, 3: by luminance.
  bool 色调均化(cDIB& DIB, int32_t pMode, int32_t hMode);
  // Every channel v becomes v x fA + fB.
  bool 线性变换(cDIB& DIB, float fA, float fB);
  // Three straight segments through (x1, y1) and (x2, y2); palette images
  // take the entries of PAL, which is then written into their colour table.
  bool 灰度拉伸(cDIB& DIB, uint8_t x1, uint8_t x2, uint8_t y1, uint8_t y2, cDIBPal& PAL);
  // Converts the image to 32 bits and inverts red, green and blue of every
  // stored row from 10 up (all but the bottom ten picture rows); always false.
  bool MapArr2D示范(cDIB& DIB);

  // ---- white balance ---------------------------------------------------------------------
  // Grey world: each channel shifted so that its mean becomes the mean luminance.
  bool 自动白平衡(cDIB& DIB);
  // Red and blue scaled so that the mean of the near-white colours (Y - |Cb|
  // - |Cr| above Threshold) becomes neutral; green stays.
  bool 自动白平衡2(cDIB& DIB, uint8_t Threshold);
  // Each channel shifted so that wbRGB (0x00BBGGRR) becomes the grey of its
  // own luminance.
  bool 手动白平衡(cDIB& DIB, int32_t wbRGB);

  // ---- the member frame, shared by every member's source file ------------------
  // Progress and timing of one member call. The start time is read on
  // construction. A Begin is always matched by an End, also on early returns.
  class Run {
   public:
    explicit Run(cDIBFilter& f);
    ~Run();
    Run(const Run&) = delete;
    Run& operator=(const Run&) = delete;
    void Begin(int32_t pMin, int32_t pMax);  // unless DisableProgress
    // Progress (i + offset) after row i when i is a multiple of ProMod.
    void Row(int32_t i, int32_t offset = 0) {
      if (mod_ > 0 && i % mod_ == 0) f_.RaiseProgress(i + offset);
    }
    void Close(int32_t last) { f_.RaiseProgress(last); }  // whatever DisableProgress says
    void End();  // ProgressEnd (elapsed ms) unless DisableProgress; once

   private:
    cDIBFilter& f_;
    uint32_t start_;
    int32_t mod_;
    bool begun_ = false;
    bool ended_ = false;
  };

  // Sets DisableProgress for an inner call and puts back the value found.
  class Silence {
   public:
    explicit Silence(cDIBFilter& f) : f_(f), saved_(f.DisableProgress) { f.DisableProgress = true; }
    ~Silence() { f_.DisableProgress = saved_; }
    Silence(const Silence&) = delete;
    Silence& operator=(const Silence&) = delete;

   private:
    cDIBFilter& f_;
    bool saved_;
  };

  // The clamped process rectangle of an image, in both row orders.
  struct Area {
    int32_t W = 0, H = 0;      // image size
    int32_t L = 0, R = 0;      // columns, inclusive
    int32_t T = 0, B = 0;      // picture rows, inclusive
    int32_t first = 0, last = 0;  // storage rows H-1-B .. H-1-T
    int32_t w() const { return R - L + 1; }
    int32_t h() const { return B - T + 1; }
  };
  // Clamps the rectangle to the image and returns it.
  Area ClampedArea(int32_t W, int32_t H);

  void RaiseProgressBegin(int32_t a, int32_t b) {
    if (events.ProgressBegin) events.ProgressBegin(a, b);
  }
  void RaiseProgress(int32_t p) {
    if (events.Progress) events.Progress(p);
  }
  void RaiseProgressEnd(int32_t t) {
    if (events.ProgressEnd) events.ProgressEnd(t);
  }

 private:
  void ClampProcessArea(int32_t Width, int32_t Height);
  float MaxOfTwo(float a, float b) const { return a >= b ? a : b; }
  float MaxOfThree(float& a, float& b, float& c) const;
  float MinOfThree(float& a, float& b, float& c) const;

  // Layer blending: the mode and the table of the last table mode set.
  int32_t mixStat_ = 0;
  std::unique_ptr<uint8_t[]> mixTable_;  // 256 x 256: [base * 256 + layer]

  // The displacement map with its picture from a file (file set) or memory.
  bool Displace(cDIB& DIB, const std::string* file, const cDIB* picture, int16_t xScale, int16_t yScale,
                int16_t StretchMode, int16_t RepeatMode);

  enum class FlipKind { X, Y, MirX, MirXRev, MirY, MirYRev };
  void FlipCommon(cDIB& DIB, FlipKind kind);
  // ---- neighbourhood filters: morphology, thinning, sharpening, painterly looks ----
 public:
  // Binary morphology of 1-bit images with a 3 x 3 element (pStyle 0
  // horizontal, 1 vertical, 2 the selected cells of pStyle2, row by row from
  // the top-left as displayed); the whole image, BlackIndex the foreground.
  using MorphCells = std::array<int16_t, 9>;
  bool 腐蚀运算(cDIB& DIB, int32_t pStyle = 0, const MorphCells& pStyle2 = {}, uint8_t BlackIndex = 0);
  bool 膨胀运算(cDIB& DIB, int32_t pStyle = 0, const MorphCells& pStyle2 = {}, uint8_t BlackIndex = 0);
  bool 开运算(cDIB& DIB, int32_t pStyle = 0, const MorphCells& pStyle2 = {}, uint8_t BlackIndex = 0);
  bool 闭运算(cDIB& DIB, int32_t pStyle = 0, const MorphCells& pStyle2 = {}, uint8_t BlackIndex = 0);
  // Thinning of 1-bit images (PAL is not used).
  bool 细化(cDIB& DIB, cDIBPal& PAL, uint8_t BlackIndex = 0);
  bool 细化2(cDIB& DIB, cDIBPal& PAL, uint8_t BlackIndex = 0);
  bool 细化3(cDIB& DIB, cDIBPal& PAL, uint8_t BlackIndex = 0);
  bool UnsharpMask(cDIB& DIB, int32_t Radius = 5, int32_t Amount = 50, int32_t Threshold = 0);
  bool Contour(cDIB& DIB);
  bool Despeckle(cDIB& DIB);
  bool Outline(cDIB& DIB, int32_t Level = -50, int32_t Shift = 5);
  bool RepairChannel(cDIB& DIB, int32_t lRadius = 25);
  bool Fragment(cDIB& DIB, int32_t Fragments = 4, int32_t Distance = 8, int32_t Rotation = 0);
  bool 浮雕_角度(cDIB& DIB, int32_t pStyle = 30, int32_t iRotateAngle = 0, int32_t Level = 100);
  bool OilPaint(cDIB& DIB, int32_t nRadius);
  bool Video(cDIB& DIB, int32_t VIDEO_TYPE);
  bool BlurZoom(cDIB& DIB, int32_t m_nLength);
  bool BlurRadian(cDIB& DIB, int32_t nAngle);
  bool FastBlur(cDIB& DIB, int32_t Radius);

  // ---- named colour looks --------------------------------------------------------------
  // Each recolours the process rectangle of a 24 or 32-bit image (32-bit
  // pixels whose alpha is 0 stay, except under Flame and Liquid) or every
  // palette entry of a 1 or 8-bit image by a fixed rule; other depths stay
  // unchanged. False only for an image without device context or bitmap.
  bool Afrika(cDIB& DIB);
  bool Aquarel(cDIB& DIB);
  bool Comic(cDIB& DIB);
  bool Exposal(cDIB& DIB);
  bool Flame(cDIB& DIB);
  bool Heat(cDIB& DIB);
  bool Ice(cDIB& DIB);
  // pStyle: 128 brown, 256 dark brown; 0 is taken (and left) as 1.
  bool Brown(cDIB& DIB, int32_t& pStyle);
  bool DarkMoon(cDIB& DIB);
  bool Liquid(cDIB& DIB);
  bool PurpleRain(cDIB& DIB);
  bool Retro(cDIB& DIB);
  bool Spooky(cDIB& DIB);
  bool Spotted(cDIB& DIB);
  bool TotalEclipse(cDIB& DIB);
  bool UnReal(cDIB& DIB);
  bool WetPaper(cDIB& DIB);
  bool Yellow(cDIB& DIB);

  // ---- photo looks (24 and 32-bit images; others: false) -------------------------------
  bool 反转片(cDIB& DIB);
  bool 非主流色调(cDIB& DIB);
  bool 欧式风格效果(cDIB& DIB);
  bool 旧照片(cDIB& DIB, uint8_t Alpha);  // strength in percent
  bool 非主流美化(cDIB& DIB);
  bool 暖色婚照(cDIB& DIB);
  bool 非主流Lab蓝色(cDIB& DIB);
  bool 柔软的淡色调(cDIB& DIB, uint8_t Alpha);  // strength in percent
  // Grain of amplitude pPoint, the same for the three channels of a pixel;
  // seeded from the clock, or from NoiseSeed when set.
  bool LOMO图效(cDIB& DIB, uint8_t pPoint);
  // Luminance posterised to SplitRGB levels and burnt into red, with grain
  // of amplitude pPoint (held to -255..255) and an optional sharpening pass.
  bool 摇滚黑红效果(cDIB& DIB, int16_t MinusR, uint8_t SplitRGB, int16_t pPoint, bool USM, bool Invert);
};
