// The effects engine: one public member per image operation. Every member
// takes the target image first and works on it in place, inside the process
// rectangle (rLeft..rRight x rTop..rBottom, inclusive, row 0 at the top)
// where the operation uses one.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "filters/frame/cDIBFilter_modes.h"
#include "platform/base/types.h"

class cDIB;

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

  enum class FlipKind { X, Y, MirX, MirXRev, MirY, MirYRev };
  void FlipCommon(cDIB& DIB, FlipKind kind);
};
