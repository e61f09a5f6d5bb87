// The effects engine: one public member per image operation. Every member
// takes the target image first and works on it in place, inside the process
// rectangle (rLeft..rRight x rTop..rBottom, inclusive, row 0 at the top)
// where the operation uses one.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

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
  bool DIBScale(cDIB& DIB, int32_t Width, int32_t Height, int32_t ScaleMode);

  // ---- flip and mirror ---------------------------------------------------------
  void FlipX(cDIB& DIB);
  void FlipY(cDIB& DIB);
  void FlipXY(cDIB& DIB, int32_t pStyle);
  void MirrorX(cDIB& DIB);
  void MirrorXRev(cDIB& DIB);
  void MirrorY(cDIB& DIB);
  void MirrorYRev(cDIB& DIB);

  // ---- canvas size and frame ---------------------------------------------------
  bool ResizeMap(cDIB& DIB, int32_t& outMode, int32_t& OutWidth, int32_t& OutHeight,
                 int32_t& OutLeft, int32_t& OutTop, int32_t& OutBkClr);
  void ExpandFrame(cDIB& DIB, bool bCopyEdge, int32_t iLeft, int32_t iTop, int32_t iRight,
                   int32_t iBottom);

  // ---- offset and shear --------------------------------------------------------
  void OffsetXY(cDIB& DIB, int32_t oX, int32_t oY, uint8_t bRepeat, uint32_t bColor);
  // One shift per row of the rectangle, entry 0 for its bottom row.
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

  // ---- box blur ----------------------------------------------------------------------
  // Mean of the pixels within pStyle of each pixel of the rectangle (windows
  // cut to the image); 24 and 32 bits, pStyle >= 1.
  bool 模糊(cDIB& DIB, int32_t pStyle);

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
    void Row(int32_t i) {
      if (mod_ > 0 && i % mod_ == 0) f_.RaiseProgress(i);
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

  enum class FlipKind { X, Y, MirX, MirXRev, MirY, MirYRev };
  void FlipCommon(cDIB& DIB, FlipKind kind);
  bool QuarterTurn(cDIB& DIB, bool CCW, bool events);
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
};
