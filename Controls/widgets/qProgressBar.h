// The skinnable progress bar: a value between Min and Max shown as a
// continuous bar, blocks, a three-block runner or a sweeping band, coloured
// solid, by a gradient or by a picture, with a line or picture frame and an
// optional percentage or caption; horizontal or vertical. Every property
// assignment redraws the whole control.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Controls/widgets/cDIB_Progress.h"
#include "platform/runtime/controls.h"
#include "platform/runtime/usercontrol.h"

class qProgressBar : public plat::rt::UserControl {
 public:
  plat::rt::PictureBox picMask;
  plat::rt::Label lblText;

  qProgressBar();
  ~qProgressBar() override;

  int32_t Min() const { return Min_; }
  void Min(int32_t v);
  int32_t Max() const { return Max_; }
  void Max(int32_t v);
  int32_t Value() const { return Value_; }
  void Value(int32_t v);
  int32_t TextShowMode() const { return TextShowMode_; }
  void TextShowMode(int32_t v);
  const std::string& Text() const { return Text_; }
  void Text(const std::string& v);
  std::shared_ptr<plat::rt::StdFont> TextFont() const { return TextFont_; }
  void TextFont(const std::shared_ptr<plat::rt::StdFont>& f);
  int32_t BackColor() const { return BackColor_; }
  void BackColor(int32_t v);
  int32_t ProBarColor() const { return ProBarColor_; }
  void ProBarColor(int32_t v);
  int32_t FrameColor() const { return FrameColor_; }
  void FrameColor(int32_t v);
  int32_t TextColor() const { return TextColor_; }
  void TextColor(int32_t v);
  int32_t TextColorMode() const { return TextColorMode_; }
  void TextColorMode(int32_t v);
  bool IfRoundRECT() const { return IfRoundRECT_; }
  void IfRoundRECT(bool v);
  int32_t ProgressTheme() const { return ProgressTheme_; }
  void ProgressTheme(int32_t v);
  int32_t ProgressBlock() const { return ProgressBlock_; }
  void ProgressBlock(int32_t v);
  int32_t BlockWidth() const { return BlockWidth_; }
  void BlockWidth(int32_t v);
  int32_t BlockSpace() const { return BlockSpace_; }
  void BlockSpace(int32_t v);
  int32_t BlockFill() const { return BlockFill_; }
  void BlockFill(int32_t v);
  int32_t BlockFrame() const { return BlockFrame_; }
  void BlockFrame(int32_t v);
  int32_t ProSpace() const { return ProSpace_; }
  void ProSpace(int32_t v);
  int32_t FrameStyleMode() const { return FrameStyleMode_; }
  void FrameStyleMode(int32_t v);
  int32_t FrameLineStyle() const { return FrameLineStyle_; }
  void FrameLineStyle(int32_t v);
  int32_t ProgressBarMode() const { return ProgressBarMode_; }
  void ProgressBarMode(int32_t v);
  int32_t GraColorBegin() const { return GraColorBegin_; }
  void GraColorBegin(int32_t v);
  int32_t GraColorEnd() const { return GraColorEnd_; }
  void GraColorEnd(int32_t v);
  plat::rt::Picture FrameMaskPicture() const { return FrameMaskPicture_; }
  void FrameMaskPicture(const plat::rt::Picture& p);
  plat::rt::Picture FramePicture() const { return FramePicture_; }
  void FramePicture(const plat::rt::Picture& p);
  plat::rt::Picture ProBarPicture() const { return ProBarPicture_; }
  void ProBarPicture(const plat::rt::Picture& p);
  plat::rt::Picture BackPicture() const { return BackPicture_; }
  void BackPicture(const plat::rt::Picture& p);

  // Redraws the control completely.
  void Refresh() override;

  // ---- the redraw's pieces (public so that they can be checked alone) ----
  // Builds the image of a control of SW x SH pixels into Work (32 bits; the
  // vertical bar already turned upright). False when ProgressBarMode draws
  // nothing (Work is then left as it was).
  bool RenderTo(cDIB_Progress& Work, int32_t SW, int32_t SH);
  // Geometry of the bar area for a control of SW x SH pixels.
  int32_t BarLength(int32_t SW, int32_t SH) const;
  int32_t BarThickness(int32_t SW, int32_t SH) const;
  int32_t BarLeft() const;
  int32_t BarTop() const;
  int32_t ProgressLength(int32_t SW, int32_t SH) const;
  float PercentDone() const;
  int32_t GradientColorAt(int32_t Index, int32_t Steps) const;
  static std::vector<int32_t> MakeGradientTable(int32_t ColorA, int32_t ColorB, int32_t Count);
  static int32_t ShadeColor(int32_t Color, int16_t Amount);
  static int32_t CreateFontHandleHeight(const plat::rt::StdFont& f);
  // The sweep band's centre column for a bar of length len.
  int32_t SweepPosition(int32_t len) const;

 protected:
  void InitProperties() override;
  void ReadProperties(plat::rt::PropertyBag& PropBag) override;
  void WriteProperties(plat::rt::PropertyBag& PropBag) override;
  void Resize() override;
  void Terminate() override;

 private:
  plat::HFONT CreateFontHandle(const plat::rt::StdFont& f);
  void Changed(const char* name);
  void DecodePicture(const plat::rt::Picture& p, cDIB_Progress& into);
  int32_t ClampedValue() const;
  int32_t FrameCornerWidth() const;
  int32_t FrameCornerHeight() const;
  bool Vertical() const { return ProgressBarMode_ == 1; }

  void BuildGradientStrip(int32_t len, int32_t th);
  void DrawFrame(cDIB_Progress& W, int32_t SW, int32_t SH);
  void DrawProgress(cDIB_Progress& W, int32_t SW, int32_t SH);
  void DrawBarText(cDIB_Progress& W, int32_t SW, int32_t SH);
  void DrawBlock(cDIB_Progress& target, int32_t Left, int32_t Top, int32_t Width, int32_t Height, int32_t Color,
                 int32_t Alpha);
  const std::vector<uint32_t>* BlockTile(int32_t Width, int32_t Height, int32_t Color);
  const std::vector<uint32_t>* GlossShapes(int32_t Width, int32_t Height, int32_t k, int32_t half);
  void ForgetTiles();
  void DrawBlockFill(cDIB_Progress& tile, int32_t Width, int32_t Height, int32_t Color);
  void DrawBlockFrame(cDIB_Progress& tile, int32_t Width, int32_t Height, int32_t Color);
  int32_t BlockFrameWidth() const;
  void PaintNineSlice(plat::HDC dc, cDIB_Progress& S, int32_t TW, int32_t TH);

  int32_t Min_ = 0, Max_ = 100, Value_ = 0, TextShowMode_ = 1;
  std::string Text_;
  std::shared_ptr<plat::rt::StdFont> TextFont_;
  int32_t BackColor_ = 0xFFFFFF, ProBarColor_ = 0xFF0000, FrameColor_ = 0, TextColor_ = 0, TextColorMode_ = 1;
  bool IfRoundRECT_ = false;
  int32_t ProgressTheme_ = 0, ProgressBlock_ = 0, BlockWidth_ = 8, BlockSpace_ = 2, BlockFill_ = 0, BlockFrame_ = 0;
  int32_t ProSpace_ = 1, FrameStyleMode_ = 0, FrameLineStyle_ = 0, ProgressBarMode_ = 0;
  int32_t GraColorBegin_ = 0xFFFFFF, GraColorEnd_ = 0;
  plat::rt::Picture FrameMaskPicture_, FramePicture_, ProBarPicture_, BackPicture_;
  bool RoundBlock_ = false;
  plat::HFONT hFont_{};
  cDIB_Progress maskBmp_, frameBmp_, barBmp_, backBmp_;
  cDIB_Progress strip_;

  // Finished block tiles (top-down pixels) by size and translated colour,
  // for the BlockFill and BlockFrame in force: forgotten when either changes.
  struct TileKey {
    int32_t w, h, c;
    auto operator<=>(const TileKey&) const = default;
  };
  std::map<TileKey, std::vector<uint32_t>> tiles_;
  size_t tileBytes_ = 0;
  std::vector<uint32_t> bigTile_;  // a tile too large to keep
  cDIB_Progress scratch_;          // where a tile is composed
  // The gloss fill's shapes by tile size: per pixel 0, or 1 + the index of
  // the last of its ellipses and rounded rectangles that covers it.
  std::map<std::pair<int32_t, int32_t>, std::vector<uint32_t>> gloss_;
  size_t glossBytes_ = 0;
};
