// qProgressBar: properties, persistence, orientation swap, shape mask.
#include "Controls/widgets/qProgressBar.h"

#include <cmath>

#include "Controls/widgets/mColour.h"
#include "platform/base/vbmath.h"
#include "platform/gdi/gdi.h"
#include "platform/runtime/core/stdfont.h"
#include "platform/runtime/core/stdpicture.h"

using namespace plat;
using namespace plat::rt;

// Sets up the hidden helpers the rest of the class leans on: Resize paints the shape mask into
// picMask, and InitProperties and ReadProperties take their default text font from lblText.
// ScaleMode 3 is the scale in which Resize and Refresh read ScaleWidth and ScaleHeight and hand
// them on as pixel counts.
qProgressBar::qProgressBar() {
  ScaleMode(3);
  AutoRedraw(true);
  // Name lookup finds this class's own BackColor setter, which hides the base one, so the value is
  // stored in BackColor_ and goes through Changed; InitProperties and ReadProperties both
  // overwrite it.
  BackColor(0x80000005u);
  // picMask is a hidden 1 x 1 magenta canvas with AutoRedraw on, so the image Resize paints into
  // it persists and can be read back through Image(); lblText stays hidden and is used here only
  // for its font.
  Layout({
      Row("picMask", picMask, px(0, 0, 1, 1),
          "BackColor = &HFF00FF  ScaleMode = 3  AutoRedraw = True  BorderStyle = 0  Visible = False"),
      Row("lblText", lblText, px(0, 0), "AutoSize = True  BackStyle = 0  Visible = False"),
  });
}

// Releases the GDI font created by TextFont; Terminate zeroes hFont_ after deleting it, so the
// handle is not deleted twice.
qProgressBar::~qProgressBar() {
  if (hFont_) DeleteObject(hFont_);
}

void qProgressBar::Terminate() {
  if (hFont_) DeleteObject(hFont_);
  hFont_ = HFONT{};
}

// Shared tail of the plain setters: redraw first, then report the name so the host knows the
// stored properties changed. Before the control is loaded Refresh returns at once, so only the
// report happens.
void qProgressBar::Changed(const char* name) {
  Refresh();
  PropertyChanged(name);
}

// Each generated setter stores the value with no range check and passes the stringized name to
// Changed, so the reported name is exactly the key ReadProperties and WriteProperties use.
#define LUMORA_PROP(name)              \
  void qProgressBar::name(int32_t v) { \
    name##_ = v;                       \
    Changed(#name);                    \
  }
LUMORA_PROP(Min)
LUMORA_PROP(Max)
LUMORA_PROP(Value)
LUMORA_PROP(TextShowMode)
LUMORA_PROP(BackColor)
LUMORA_PROP(ProBarColor)
LUMORA_PROP(FrameColor)
LUMORA_PROP(TextColor)
LUMORA_PROP(TextColorMode)
LUMORA_PROP(ProgressTheme)
LUMORA_PROP(ProgressBlock)
LUMORA_PROP(BlockWidth)
LUMORA_PROP(BlockSpace)
LUMORA_PROP(ProSpace)

// The block tiles hold the fill and frame: they go with either.
void qProgressBar::BlockFill(int32_t v) {
  BlockFill_ = v;
  // Must come before Changed: the redraw inside it would otherwise reuse cached tiles, which are
  // keyed only by size and colour and so still carry the old fill.
  ForgetTiles();
  Changed("BlockFill");
}
void qProgressBar::BlockFrame(int32_t v) {
  BlockFrame_ = v;
  // Same order as in BlockFill, here for the old frame style.
  ForgetTiles();
  Changed("BlockFrame");
}
LUMORA_PROP(FrameStyleMode)
LUMORA_PROP(FrameLineStyle)
LUMORA_PROP(GraColorBegin)
LUMORA_PROP(GraColorEnd)
#undef LUMORA_PROP

void qProgressBar::Text(const std::string& v) {
  // Stored untouched; DrawBarText trims leading and trailing spaces only when TextShowMode is 2.
  Text_ = v;
  Changed("Text");
}

void qProgressBar::IfRoundRECT(bool v) {
  IfRoundRECT_ = v;
  Changed("IfRoundRECT");
}

// A null font is stored as TextFont_ but leaves hFont_ as it was, so the text keeps being drawn
// with the previous handle.
void qProgressBar::TextFont(const std::shared_ptr<StdFont>& f) {
  TextFont_ = f;
  if (f) {
    // The new handle exists before the old one is deleted, so hFont_ is not left naming a released
    // font during the swap.
    HFONT h = CreateFontHandle(*f);
    if (hFont_) DeleteObject(hFont_);
    hFont_ = h;
  }
  Changed("TextFont");
}

// The orientation swap turns the extender on every assignment, also when
// the mode stays the same.
void qProgressBar::ProgressBarMode(int32_t v) {
  ProgressBarMode_ = v;
  if (Loaded()) {
    Control& e = Extender();
    float l = e.Left(), t = e.Top(), h = e.Height(), w = e.Width();
    // Width and height trade places: a 200 x 20 extender becomes 20 x 200. Before load only the
    // stored mode changes; ReadProperties assigns ProgressBarMode_ directly and so never turns the
    // extender.
    e.Move(l, t, h, w);
  }
  Changed("ProgressBarMode");
}

// Only a non-null picture whose Type() is 1 is decoded into the given bitmap.
void qProgressBar::DecodePicture(const plat::rt::Picture& p, cDIB_Progress& into) {
  if (!p || p->Type() != 1) return;
  into.CreateFromStdPicture(p.get());
}

// The picture setters skip Changed: they decode into the matching bitmap and report the change,
// and the bitmap is used at the next Refresh, or for the mask at the next Resize.
void qProgressBar::FrameMaskPicture(const plat::rt::Picture& p) {
  FrameMaskPicture_ = p;
  DecodePicture(p, maskBmp_);
  PropertyChanged("FrameMaskPicture");
}
void qProgressBar::FramePicture(const plat::rt::Picture& p) {
  FramePicture_ = p;
  DecodePicture(p, frameBmp_);
  PropertyChanged("FramePicture");
}
void qProgressBar::ProBarPicture(const plat::rt::Picture& p) {
  ProBarPicture_ = p;
  DecodePicture(p, barBmp_);
  PropertyChanged("ProBarPicture");
}
void qProgressBar::BackPicture(const plat::rt::Picture& p) {
  BackPicture_ = p;
  DecodePicture(p, backBmp_);
  PropertyChanged("BackPicture");
}

// Example: an 8.25-point font rounds to 8 points; at 96 dots per inch MulDiv(8, 96, 72) gives
// 10.67, rounded to 11, returned as -11. The negative sign asks CreateFont for a character height
// rather than a cell height.
int32_t qProgressBar::CreateFontHandleHeight(const StdFont& f) {
  // Whole points, ties to even, then the character height at the screen's
  // pixel density.
  int32_t pts = static_cast<int32_t>(std::nearbyint(f.Size().ToDouble()));
  HDC screen = GetDC(HWND{});
  int dpi = GetDeviceCaps(screen, LOGPIXELSY);
  ReleaseDC(HWND{}, screen);
  // A screen DC that reports no vertical density falls back to 96.
  if (dpi <= 0) dpi = 96;
  return -MulDiv(pts, dpi, 72);
}

// The caller owns the returned handle: TextFont deletes the one it replaces, and Terminate or the
// destructor deletes the last.
HFONT qProgressBar::CreateFontHandle(const StdFont& f) {
  return CreateFont(CreateFontHandleHeight(f), 0, 0, 0, f.Weight(), f.Italic(), f.Underline(), f.Strikethrough(),
                    static_cast<DWORD>(f.Charset()), 0, 0, PROOF_QUALITY, 0, f.Name().c_str());
}

// The defaults here must match the fallbacks in ReadProperties and the defaults in
// WriteProperties. TextFont_ is assigned directly, so no hFont_ is created; until the TextFont
// setter runs, DrawBarText uses the DC's default font.
void qProgressBar::InitProperties() {
  Min_ = 0;
  Max_ = 100;
  Value_ = 0;
  TextShowMode_ = 1;
  Text_.clear();
  TextFont_ = lblText.Font();
  BackColor_ = 0xFFFFFF;
  ProBarColor_ = 0xFF0000;
  FrameColor_ = 0;
  TextColor_ = 0;
  TextColorMode_ = 1;
  IfRoundRECT_ = false;
  ProgressTheme_ = 0;
  ProgressBlock_ = 0;
  BlockWidth_ = 8;
  BlockSpace_ = 2;
  BlockFill_ = 0;
  BlockFrame_ = 0;
  // The block styles were just reset, so tiles composed with the old ones are dropped.
  ForgetTiles();
  ProSpace_ = 1;
  FrameStyleMode_ = 0;
  FrameLineStyle_ = 0;
  ProgressBarMode_ = 0;
  GraColorBegin_ = 0xFFFFFF;
  GraColorEnd_ = 0;
  RoundBlock_ = false;
}

// Fields are assigned directly, which skips Changed and its per-property redraw; one Refresh at
// the end draws the loaded state.
void qProgressBar::ReadProperties(PropertyBag& b) {
  auto L = [&](const char* k, int32_t d) { return b.ReadProperty(k, Variant(d)).ToLong(); };
  Min_ = L("Min", 0);
  Max_ = L("Max", 100);
  Value_ = L("Value", 0);
  TextShowMode_ = L("TextShowMode", 1);
  Text_ = b.ReadProperty("Text", Variant("")).ToString();
  BackColor_ = L("BackColor", 0xFFFFFF);
  ProBarColor_ = L("ProBarColor", 0xFF0000);
  FrameColor_ = L("FrameColor", 0);
  GraColorBegin_ = L("GraColorBegin", 0xFFFFFF);
  GraColorEnd_ = L("GraColorEnd", 0);
  TextColorMode_ = L("TextColorMode", 1);
  TextColor_ = L("TextColor", 0);
  std::shared_ptr<StdFont> f = b.ReadProperty("TextFont", Variant(lblText.Font())).ToFont();
  // Goes through the setter so that hFont_ is created; a bag without a usable font falls back to
  // the label's font.
  TextFont(f ? f : lblText.Font());
  IfRoundRECT_ = b.ReadProperty("IfRoundRECT", Variant(false)).ToBool();
  ProgressTheme_ = L("ProgressTheme", 0);
  ProgressBlock_ = L("ProgressBlock", 0);
  BlockWidth_ = L("BlockWidth", 8);
  BlockSpace_ = L("BlockSpace", 2);
  BlockFill_ = L("BlockFill", 0);
  BlockFrame_ = L("BlockFrame", 0);
  // Needed because BlockFill_ and BlockFrame_ were written without their setters.
  ForgetTiles();
  ProSpace_ = L("ProSpace", 1);
  FrameStyleMode_ = L("FrameStyleMode", 0);
  FrameLineStyle_ = L("FrameLineStyle", 0);
  ProgressBarMode_ = L("ProgressBarMode", 0);
  auto P = [&](const char* k) { return b.ReadProperty(k, Variant(std::make_shared<StdPicture>())).ToPicture(); };
  // The pictures go through their setters so that each is decoded into its bitmap before the final
  // Refresh.
  FrameMaskPicture(P("FrameMaskPicture"));
  FramePicture(P("FramePicture"));
  ProBarPicture(P("ProBarPicture"));
  BackPicture(P("BackPicture"));
  Refresh();
}

// Each third argument is the default, equal to the fallback ReadProperties uses for the same key;
// a changed default has to be changed in InitProperties, ReadProperties and here together.
void qProgressBar::WriteProperties(PropertyBag& b) {
  b.WriteProperty("Min", Variant(Min_), Variant(int32_t(0)));
  b.WriteProperty("Max", Variant(Max_), Variant(int32_t(100)));
  b.WriteProperty("Value", Variant(Value_), Variant(int32_t(0)));
  b.WriteProperty("TextShowMode", Variant(TextShowMode_), Variant(int32_t(1)));
  b.WriteProperty("Text", Variant(Text_), Variant(""));
  b.WriteProperty("BackColor", Variant(BackColor_), Variant(int32_t(0xFFFFFF)));
  b.WriteProperty("ProBarColor", Variant(ProBarColor_), Variant(int32_t(0xFF0000)));
  b.WriteProperty("FrameColor", Variant(FrameColor_), Variant(int32_t(0)));
  b.WriteProperty("GraColorBegin", Variant(GraColorBegin_), Variant(int32_t(0xFFFFFF)));
  b.WriteProperty("GraColorEnd", Variant(GraColorEnd_), Variant(int32_t(0)));
  b.WriteProperty("TextColorMode", Variant(TextColorMode_), Variant(int32_t(1)));
  b.WriteProperty("TextColor", Variant(TextColor_), Variant(int32_t(0)));
  b.WriteProperty("TextFont", Variant(TextFont_), Variant(lblText.Font()));
  b.WriteProperty("IfRoundRECT", Variant(IfRoundRECT_), Variant(false));
  b.WriteProperty("ProgressTheme", Variant(ProgressTheme_), Variant(int32_t(0)));
  b.WriteProperty("ProgressBlock", Variant(ProgressBlock_), Variant(int32_t(0)));
  b.WriteProperty("BlockWidth", Variant(BlockWidth_), Variant(int32_t(8)));
  b.WriteProperty("BlockSpace", Variant(BlockSpace_), Variant(int32_t(2)));
  b.WriteProperty("BlockFill", Variant(BlockFill_), Variant(int32_t(0)));
  b.WriteProperty("BlockFrame", Variant(BlockFrame_), Variant(int32_t(0)));
  b.WriteProperty("RoundBlock", Variant(RoundBlock_), Variant(false));
  b.WriteProperty("ProSpace", Variant(ProSpace_), Variant(int32_t(1)));
  b.WriteProperty("FrameStyleMode", Variant(FrameStyleMode_), Variant(int32_t(0)));
  b.WriteProperty("FrameLineStyle", Variant(FrameLineStyle_), Variant(int32_t(0)));
  b.WriteProperty("ProgressBarMode", Variant(ProgressBarMode_), Variant(int32_t(0)));
  auto empty = Variant(std::make_shared<StdPicture>());
  b.WriteProperty("FrameMaskPicture", Variant(FrameMaskPicture_), empty);
  b.WriteProperty("FramePicture", Variant(FramePicture_), empty);
  b.WriteProperty("ProBarPicture", Variant(ProBarPicture_), empty);
  b.WriteProperty("BackPicture", Variant(BackPicture_), empty);
}

// Shape mask: the mask bitmap nine-sliced over a magenta canvas, or a white
// canvas that keeps the whole rectangle; then a full redraw.
void qProgressBar::Resize() {
  // The control's size in scale units as whole numbers, used as the mask's pixel size.
  int32_t SW = plat::CLng(ScaleWidth()), SH = plat::CLng(ScaleHeight());
  bool present = static_cast<bool>(maskBmp_.hDib());
  picMask.Cls();
  picMask.BackColor(present ? 0xFF00FFu : 0xFFFFFFu);
  picMask.Move(0, 0, static_cast<float>(SW), static_cast<float>(SH));
  if (present) PaintNineSlice(picMask.hDC(), maskBmp_, SW, SH);
  // These three calls apply picMask's image as the control's mask, with magenta as the cut-out
  // colour.
  MaskColor(0xFF00FF);
  MaskPicture(picMask.Image());
  BackStyle(0);
  // The new size needs a new image, so the whole control is redrawn.
  Refresh();
}

void qProgressBar::Refresh() {
  // Nothing is drawn before the control is loaded.
  if (!Loaded()) return;
  int32_t SW = plat::CLng(ScaleWidth()), SH = plat::CLng(ScaleHeight());
  cDIB_Progress work;
  // RenderTo fails for a ProgressBarMode other than 0 or 1 and for a zero size; the control then
  // keeps its previous image.
  if (!RenderTo(work, SW, SH)) return;
  // The finished image reaches the control in a single copy.
  BitBlt(hDC(), 0, 0, work.Width(), work.Height(), work.hdc(), 0, 0, SRCCOPY);
  UserControl::Refresh();
}
