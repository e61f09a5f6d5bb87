// Per-level histograms of an image inside a process rectangle (red, green,
// blue, their sum and grey), statistics over them, and the drawing of one
// channel as a curve or as bars into a device context.
//
// Channel numbers: 0 RGB (sum counts), 1 red, 2 green, 3 blue, 4 grey,
// 5 colour (statistics of the sum; drawn as red, green and blue overlaid).
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "platform/base/types.h"

class cDIB;

class cDibSectionHistgram {
 public:
  // 256 counts, index = level.
  using Counts = std::array<int32_t, 256>;

  cDibSectionHistgram();
  cDibSectionHistgram(const cDibSectionHistgram&) = delete;
  cDibSectionHistgram& operator=(const cDibSectionHistgram&) = delete;
  ~cDibSectionHistgram();

  // The count tables. A reference stays valid only until the next
  // GetHistgramData, Process or CopyHistData of this engine.
  const Counts& PtrR() const { return *r_; }
  const Counts& PtrG() const { return *g_; }
  const Counts& PtrB() const { return *b_; }
  const Counts& PtrAll() const { return *all_; }
  const Counts& PtrGrey() const { return *grey_; }

  int32_t PointCount() const { return PointCount_; }
  int32_t TotalColor() const { return TotalColor_; }

  // Takes the modes and copies the five tables (the sum copied, not
  // recomputed); PointCount and TotalColor both become cpCount.
  void CopyHistData(bool cpPro_Mode, bool cpColorFul, bool cpLine_Mode, const Counts& cpPtrR,
                    const Counts& cpPtrG, const Counts& cpPtrB, const Counts& cpPtrAll,
                    const Counts& cpPtrGrey, int32_t cpCount);

  bool Line_Mode() const { return Line_Mode_; }
  void Line_Mode(bool v) { Line_Mode_ = v; }

  // Statistics of a channel; 0 for a channel outside 0..5, and 0 when no
  // pixel was counted.
  int64_t ToTal(int32_t inChanel) const;
  float Average(int32_t inChanel) const;
  uint8_t Middle(int32_t inChanel) const;
  float StandardDeviation(int32_t inChanel) const;

  // Records the image's depth, pixels, width and height.
  void InputDIB(const cDIB& dib);
  void OutWidth(int32_t v) { OutWidth_ = v; }
  void OutHeight(int32_t v) { OutHeight_ = v; }
  int32_t OutWidth() const { return OutWidth_; }
  int32_t OutHeight() const { return OutHeight_; }
  void Pro_Mode(bool v) { Pro_Mode_ = v; }
  bool Pro_Mode() const { return Pro_Mode_; }
  void ColorFulLine(bool v) { ColorFulLine_ = v; }
  bool ColorFulLine() const { return ColorFulLine_; }
  void OutChanel(int32_t v) { OutChanel_ = v; }
  int32_t OutChanel() const { return OutChanel_; }

  // The count at the level under drawing column X (0 while OutWidth <= 0).
  int32_t CurrentLevel(int32_t inChanel, int32_t X) const;

  void DrawHistgram();
  // Counts the image inside the process rectangle; false (counts kept) for an
  // image without pixels or of a depth other than 8, 24 or 32 bits.
  bool GetHistgramData(const cDIB& iDIB);

  plat::HDC OutputHdc() const { return OutputHdc_; }
  void OutputHdc(plat::HDC v) { OutputHdc_ = v; }

  // The table object of channel 0 (sum), 1, 2 or 3; nullptr otherwise.
  const Counts* OutputPtr(int32_t OutputChanel) const;

  // GetHistgramData, then DrawHistgram when it counted.
  bool Process(const cDIB& iDIB);
  void SetProcessArea(int32_t proLeft, int32_t proRight, int32_t proTop, int32_t proBottom);

  // The sum counts the image would have after a levels adjustment of its
  // red, green and blue channels; everything else is kept. Always 0.
  int32_t 调整色阶(int32_t InputLeftLimitR, int32_t InputMidR, int32_t InputRightLimitR, int32_t OutLeftLimitR,
                   int32_t OutRightLimitR, int32_t InputLeftLimitG, int32_t InputMidG, int32_t InputRightLimitG,
                   int32_t OutLeftLimitG, int32_t OutRightLimitG, int32_t InputLeftLimitB, int32_t InputMidB,
                   int32_t InputRightLimitB, int32_t OutLeftLimitB, int32_t OutRightLimitB);

  // What a test reads: the rectangle as stored (normalised by each count),
  // the maxima, and the facts of the image last given.
  int32_t RectLeft() const { return left_; }
  int32_t RectTop() const { return top_; }
  int32_t RectRight() const { return right_; }
  int32_t RectBottom() const { return bottom_; }
  // Maximum of channel 0 (sum), 1, 2, 3 or 4 (grey); 0 otherwise.
  int32_t Maximum(int32_t inChanel) const;
  int32_t ImageBits() const { return bits_; }
  int32_t ImageWidth() const { return width_; }
  int32_t ImageHeight() const { return height_; }
  // Counts run the widest pixel code the processor has: 2 eight pixels a
  // step (AVX2), 1 four (SSE2/SSSE3), 0 one. A test holds every engine to a
  // narrower one to check it; gives the width now in use.
  static int32_t PixelWidth(int32_t width);

 private:
  const Counts* Table(int32_t inChanel) const;
  void Normalise();
  void RecomputeMaxima();
  void Reallocate();
  // Lowers the maximum m to the cap when Pro_Mode is on and the cap is smaller.
  void ApplyCap(int32_t& m, double cap) const;
  void Plot(plat::HDC dc, const Counts& a, int32_t M, uint32_t penColour) const;
  void DrawComposite();

  int32_t left_ = 0, top_ = 0, right_ = 0, bottom_ = 0;
  const uint8_t* lpBits_ = nullptr;
  int32_t width_ = 0, height_ = 0, bits_ = 0;
  plat::HDC OutputHdc_;
  int32_t OutWidth_ = 0, OutHeight_ = 0, OutChanel_ = 0;
  bool Pro_Mode_ = false, ColorFulLine_ = false, Line_Mode_ = false;
  std::unique_ptr<Counts> r_, g_, b_, all_, grey_;
  int32_t maxR_ = 0, maxG_ = 0, maxB_ = 0, maxAll_ = 0, maxGrey_ = 0;
  int32_t PointCount_ = 0, TotalColor_ = 0;
};
