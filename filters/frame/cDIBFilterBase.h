// The effects engine's frame: the process rectangle, the progress events and
// what every member shares (Run, Silence, the clamped rectangle, the HLS
// model). The engine's members come in families, one class per topic file
// (cDIBFilter_blur.h …), each a cDIBFilterFamily that reaches this frame
// through its fr; cDIBFilter (cDIBFilter.h) is the frame and every family in
// one object. Code that needs only the frame or one family includes only its
// header.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include "platform/base/types.h"

class cDIB;
class cDIBPal;
class cDIBFilter;

class cDIBFilterBase {
 public:
  cDIBFilterBase();
  ~cDIBFilterBase();
  cDIBFilterBase(const cDIBFilterBase&) = delete;
  cDIBFilterBase& operator=(const cDIBFilterBase&) = delete;

  // The frame of an engine for code that does not include cDIBFilter.h.
  static cDIBFilterBase& Of(cDIBFilter& engine);
  static const cDIBFilterBase& Of(const cDIBFilter& engine);
  // One family of this engine (a whole cDIBFilter): As<cDIBFilter_blur>().模糊(…).
  // Each family has its instance in cDIBFilter.cpp.
  template <class Family>
  Family& As();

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
  // When set, the members that seed from the clock seed from this instead.
  std::optional<double> NoiseSeed;

  // ---- events, in declared order --------------------------------------------
  struct Events {
    std::function<void(int32_t pMin, int32_t pMax)> ProgressBegin;
    std::function<void(int32_t p)> Progress;
    std::function<void(int32_t& Tmr)> ProgressEnd;
  };
  Events events;

  // Stores the rectangle as given (note the order: left, right, top, bottom).
  void SetProcessArea(int32_t proLeft, int32_t proRight, int32_t proTop, int32_t proBottom);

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
    explicit Run(cDIBFilterBase& f);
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
    cDIBFilterBase& f_;
    uint32_t start_;
    int32_t mod_;
    bool begun_ = false;
    bool ended_ = false;
  };

  // Sets DisableProgress for an inner call and puts back the value found.
  class Silence {
   public:
    explicit Silence(cDIBFilterBase& f) : f_(f), saved_(f.DisableProgress) { f.DisableProgress = true; }
    ~Silence() { f_.DisableProgress = saved_; }
    Silence(const Silence&) = delete;
    Silence& operator=(const Silence&) = delete;

   private:
    cDIBFilterBase& f_;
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

 protected:
  float MaxOfThree(float& a, float& b, float& c) const;
  float MinOfThree(float& a, float& b, float& c) const;

 private:
  friend class cDIBFilter;
  void ClampProcessArea(int32_t Width, int32_t Height);

  cDIBFilter* whole_ = nullptr;  // the engine this frame belongs to
};

// The base of every family of members. A family holds no frame of its own:
// fr is the engine's one frame, given by cDIBFilter when it makes the family.
// No class of the engine is polymorphic, so a pointer to any member converts
// to a pointer to a member of cDIBFilter and calls through it.
class cDIBFilterFamily {
 protected:
  explicit cDIBFilterFamily(cDIBFilterBase* frame) : fr(*frame) {}
  ~cDIBFilterFamily() = default;
  cDIBFilterFamily(const cDIBFilterFamily&) = delete;
  cDIBFilterFamily& operator=(const cDIBFilterFamily&) = delete;

  using Area = cDIBFilterBase::Area;
  using Run = cDIBFilterBase::Run;
  using Silence = cDIBFilterBase::Silence;

  cDIBFilterBase& fr;
};

// One family of a whole engine, for code that includes that family's header
// and not cDIBFilter.h: FamilyOf<cDIBFilter_flip>(engine).FlipXY(…).
template <class Family>
Family& FamilyOf(cDIBFilter& engine) {
  return cDIBFilterBase::Of(engine).As<Family>();
}
