// QButtonXP: properties, persistence, colour styles, interaction and option groups.
#include "Controls/buttons/QButtonXP.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>

#include "Controls/buttons/mColor.h"
#include "Controls/shared/FontConvert.h"
#include "platform/base/vbmath.h"
#include "platform/gdi/gdi.h"
#include "platform/runtime/core/resources.h"
#include "platform/user/user.h"

using namespace plat;
using plat::rt::Variant;

namespace {

// Palette values at or above kSys mark system colours, which GetStateColors turns into real
// colours at its end.
constexpr uint32_t kSys = 0x80000000u;
// Face, frame, text and shadow of styles 0..4 by [style][checked][state].
constexpr uint32_t kPalette[5][2][4][4] = {
    {{{0xFF9B37, 0xFF8000, 0xFFFFFF, 0x9D8D88}, {0xFFBC79, 0xFF8000, 0xFFFFFF, 0x9D8D88},
      {0xFFA953, 0xFF8000, 0xFFFFFF, 0x9D8D88}, {0xFF9B37, 0x9D8D88, 0xFFFFFF, 0x9D8D88}},
     {{0xFFD2A6, 0xFF9B37, 0xFFFFFF, 0x9D8D88}, {0xFFD9B3, 0xFF8000, 0xFFFFFF, 0x9D8D88},
      {0xFFB871, 0xFF8000, 0xFFFFFF, 0x9D8D88}, {0xFFD2A6, 0x9D8D88, 0xFFFFFF, 0x9D8D88}}},
    {{{0xC8D0D4, 0x9C8181, 0, 0x9D8D88}, {0xD1ADAD, 0x800000, 0, 0x9D8D88},
      {0xC08080, 0x800000, 0, 0x9D8D88}, {0xC8D0D4, 0x9D8D88, 0, 0x9D8D88}},
     {{0xD8D5D4, 0x643232, 0, 0x9D8D88}, {0xB59285, 0x6A240A, 0, 0x9D8D88},
      {0xC8918C, 0x6A240A, 0, 0x9D8D88}, {0xD8D5D4, 0x9D8D88, 0, 0x9D8D88}}},
    {{{0xC8D0D4, 0xC8D0D4, 0, 0x9D8D88}, {0xD2BDB6, 0x6A240A, 0, 0x9D8D88},
      {0xB59285, 0x6A240A, 0, 0x9D8D88}, {0xC8D0D4, 0x9D8D88, 0x9D8D88, 0x9D8D88}},
     {{0xD8D5D4, 0x643232, 0, 0x9D8D88}, {0xB59285, 0x6A240A, 0, 0x9D8D88},
      {0xC8918C, 0x6A240A, 0, 0x9D8D88}, {0xD8D5D4, 0x9D8D88, 0, 0x9D8D88}}},
    {{{0xEEEEEE, 0xC0C0C0, 0, 0x8C8C8C}, {0xFECFAA, 0xBF6924, 0, 0x8C8C8C},
      {0xBF6924, 0xBF6924, 0, 0x8C8C8C}, {0xEEEEEE, 0x8C8C8C, 0x8C8C8C, 0x8C8C8C}},
     {{0xFFD9B4, 0x643232, 0, 0x8C8C8C}, {0xFECFAA, 0xBF6924, 0, 0x8C8C8C},
      {0xC8918C, 0xBF6924, 0, 0x8C8C8C}, {0xFFD9B4, 0x8C8C8C, 0, 0x8C8C8C}}},
    {{{kSys + 15, kSys + 16, kSys + 18, kSys + 17}, {kSys + 19, kSys + 16, kSys + 18, kSys + 17},
      {kSys + 13, kSys + 16, kSys + 18, kSys + 17}, {kSys + 15, kSys + 17, kSys + 17, kSys + 17}},
     {{kSys + 19, kSys + 16, kSys + 18, kSys + 17}, {kSys + 19, kSys + 16, kSys + 18, kSys + 17},
      {kSys + 13, kSys + 16, kSys + 18, kSys + 17}, {kSys + 19, kSys + 17, kSys + 18, kSys + 17}}},
};

// Names of the properties on the container window: entries qb_Obj1 to qb_ObjN, with N held in
// qb_OptCount, make up the option group.
std::string EntryKey(int32_t i) { return "qb_Obj" + std::to_string(i); }

}  // namespace

QButtonXP::QButtonXP() {
  // ScaleMode 3 keeps coordinates in pixels. The fade timer starts off, and once enabled it calls
  // FadeTick every 50 ms.
  ScaleMode(3);
  AutoRedraw(true);
  BackStyle(0);
  MaskColor(0xFF00FF);
  Font_ = plat::rt::StdFont::New();
  Layout({plat::rt::Row("tmrFade", tmrFade, plat::rt::px(0, 0), "Interval = 50  Enabled = False")});
  tmrFade.Events.Timer = [this] { FadeTick(); };
}

QButtonXP::~QButtonXP() {
  // Terminate is called by its qualified name; m_hFont is the GDI font this button made in
  // MakeFont.
  QButtonXP::Terminate();
  if (m_hFont) DeleteObject(m_hFont);
}

// A destroyed button must not be reachable through its option group: every
// entry it made (joining twice makes two) goes.
void QButtonXP::Terminate() {
  // Only a button that recorded a container that is still a window can have group entries to
  // remove.
  if (m_ContainerHwnd && IsWindow(m_ContainerHwnd)) {
    const bool v = Value_;
    Value_ = false;  // leaving must not clear the others
    // Each Leave removes one entry, so the group is read again and Leave repeated until no entry
    // points at this button; a button that joined twice leaves twice.
    for (std::vector<QButtonXP*> g = OptionGroup(m_ContainerHwnd); std::find(g.begin(), g.end(), this) != g.end();
         g = OptionGroup(m_ContainerHwnd))
      UpdateOptionGroup(GroupOp::Leave);
    // Value_ is restored so the button's reported value is unchanged.
    Value_ = v;
    // Clearing the container makes a second Terminate, from the destructor, do nothing.
    m_ContainerHwnd = HWND();
  }
}

// ---- first values and persistence --------------------------------------------------

void QButtonXP::InitProperties() {
  // First values for a newly placed button come from colour style 0. Many differ from the defaults
  // WriteProperties compares against, e.g. BackColor 0xFF9B37 against 0xC8D0D4.
  BackColor_ = 0xFF9B37, BackColorChecked_ = 0xFFD2A6;
  ForeColor_ = ForeColorChecked_ = ForeColorMove_ = ForeColorDown_ = 0xFFFFFF;
  ForeColorMoveChecked_ = ForeColorDownChecked_ = 0xFFFFFF;
  ColorMask_ = 0xFFFFFF, ColorFrameNoFocus_ = 0xFF8000, ColorFrameNoFocusChecked_ = 0xFF9B37;
  ColorFrame_ = ColorFrameChecked_ = 0xFF8000, ColorMain_ = 0xFFBC79, ColorMainChecked_ = 0xFFD9B3;
  ColorDown_ = 0xFFA953, ColorDownChecked_ = 0xFFB871, ColorShadow_ = 0x9D8D88, ColorShine_ = 0xFFFFFF;
  ShineShowText_ = true, ColorStyle_ = 0, TextPosition_ = 0, ButtonStyle_ = 3, Button3DStyle_ = 2;
  Text3DStyle_ = 0, Button3DDrawWidth_ = 1, ButtonXPStyle_ = 2, AutoMaskColor_ = true, AutoSize_ = false;
  Shape_ = 0, RoundX_ = RoundY_ = 8, MouseMoveMode_ = 0, Fade_ = PicContrast_ = false;
  MousePointer_ = 0, UseMaskColor_ = ManualPicSize_ = false, ManualPicW_ = ManualPicH_ = 16;
  plat::rt::Control::Enabled(true);
  // The caption starts as the name the container gives the control.
  Text_ = Ambient().DisplayName;
  SetDrawFont();
  MakeFont();
  // The container is recorded before Initialize, which may draw and use the option group.
  m_ContainerHwnd = ContainerHwnd();
  // m_Ready lets Initialize and Refresh work; before it is set they return at once.
  m_Ready = true;
  Initialize();
}

void QButtonXP::WriteProperties(plat::rt::PropertyBag& b) {
  // Colours are written as signed longs, so values above 0x7FFFFFFF, such as system colours, keep
  // their bits; ReadProperties casts them back.
  auto colour = [&](const char* k, uint32_t v, uint32_t d) {
    b.WriteProperty(k, Variant(static_cast<int32_t>(v)), Variant(static_cast<int32_t>(d)));
  };
  auto flag = [&](const char* k, bool v, bool d) { b.WriteProperty(k, Variant(v), Variant(d)); };
  auto num = [&](const char* k, int32_t v, int32_t d) { b.WriteProperty(k, Variant(v), Variant(d)); };
  colour("BackColor", BackColor_, 0xC8D0D4);
  colour("BackColorChecked", BackColorChecked_, 0xD8D5D4);
  colour("ForeColor", ForeColor_, 0);
  colour("ForeColorChecked", ForeColorChecked_, 0);
  colour("ForeColorMove", ForeColorMove_, 0);
  colour("ForeColorMoveChecked", ForeColorMoveChecked_, 0);
  colour("ForeColorDown", ForeColorDown_, 0);
  colour("ForeColorDownChecked", ForeColorDownChecked_, 0);
  colour("ColorFrameNoFocus", ColorFrameNoFocus_, 0xC8D0D4);
  colour("ColorFrameNoFocusChecked", ColorFrameNoFocusChecked_, 0x643232);
  colour("ColorFrame", ColorFrame_, 0x6A240A);
  colour("ColorFrameChecked", ColorFrameChecked_, 0x6A240A);
  colour("ColorMain", ColorMain_, 0xD2BDB6);
  colour("ColorMainChecked", ColorMainChecked_, 0xB59285);
  colour("ColorDown", ColorDown_, 0xB59285);
  colour("ColorDownChecked", ColorDownChecked_, 0xC8918C);
  colour("ColorShadow", ColorShadow_, 0x9D8D88);
  colour("ColorShine", ColorShine_, 0xFFFFFF);
  flag("ShineShowText", ShineShowText_, true);
  colour("ColorMask", ColorMask_, 0xFFFFFF);
  flag("AutoMaskColor", AutoMaskColor_, true);
  flag("UseMaskColor", UseMaskColor_, false);
  num("MouseMoveMode", MouseMoveMode_, 0);
  num("Mode", Mode_, 0);
  flag("Value", Value_, false);
  num("ColorStyle", ColorStyle_, 0);
  flag("Enabled", Enabled(), true);
  flag("TextAntiAlias", TextAntiAlias_, false);
  b.WriteProperty("Text", Variant(Text_), Variant("QButtonXP"));
  num("ButtonStyle", ButtonStyle_, 1);
  num("ButtonXPStyle", ButtonXPStyle_, 0);
  b.WriteProperty("TextPosition", Variant(TextPosition_), Variant(uint8_t{0}));
  flag("AutoSize", AutoSize_, false);
  num("Shape", Shape_, 0);
  num("RoundX", RoundX_, 8);
  num("RoundY", RoundY_, 8);
  num("Button3DStyle", Button3DStyle_, 1);
  num("Text3DStyle", Text3DStyle_, 3);
  b.WriteProperty("Button3DDrawWidth", Variant(Button3DDrawWidth_), Variant(uint8_t{1}));
  b.WriteProperty("Font", Variant(Font_));
  flag("Fade", Fade_, false);
  flag("PicContrast", PicContrast_, false);
  flag("ManualPicSize", ManualPicSize_, false);
  num("ManualPicW", ManualPicW_, 16);
  num("ManualPicH", ManualPicH_, 16);
  num("MousePointer", MousePointer_, 0);
  // The picture is saved either as a picture object (PictureType 1) or as raw file bytes
  // (PictureType 2). With neither, nothing is written.
  if (m_Picture) {
    b.WriteProperty("Picture", Variant(m_Picture), Variant());
    b.WriteProperty("PictureType", Variant(int32_t{1}), Variant(int32_t{0}));
  } else if (!m_PicBytes.empty()) {
    b.WriteProperty("Picture", Variant(m_PicBytes), Variant());
    b.WriteProperty("PictureType", Variant(int32_t{2}), Variant(int32_t{0}));
  }
}

void QButtonXP::ReadProperties(plat::rt::PropertyBag& b) {
  auto colour = [&](const char* k, uint32_t d) {
    return static_cast<uint32_t>(b.ReadProperty(k, Variant(static_cast<int32_t>(d))).ToLong());
  };
  auto flag = [&](const char* k, bool d) { return b.ReadProperty(k, Variant(d)).ToBool(); };
  auto num = [&](const char* k, int32_t d) { return b.ReadProperty(k, Variant(d)).ToLong(); };
  BackColor_ = colour("BackColor", 0xC8D0D4);
  BackColorChecked_ = colour("BackColorChecked", 0xD8D5D4);
  ForeColor_ = colour("ForeColor", 0);
  ForeColorChecked_ = colour("ForeColorChecked", 0);
  ForeColorMove_ = colour("ForeColorMove", 0);
  ForeColorMoveChecked_ = colour("ForeColorMoveChecked", 0);
  ForeColorDown_ = colour("ForeColorDown", 0);
  ForeColorDownChecked_ = colour("ForeColorDownChecked", 0);
  ColorFrameNoFocus_ = colour("ColorFrameNoFocus", 0xC8D0D4);
  ColorFrameNoFocusChecked_ = colour("ColorFrameNoFocusChecked", 0x643232);
  ColorFrame_ = colour("ColorFrame", 0x6A240A);
  ColorFrameChecked_ = colour("ColorFrameChecked", 0x6A240A);
  ColorMain_ = colour("ColorMain", 0xD2BDB6);
  ColorMainChecked_ = colour("ColorMainChecked", 0xB59285);
  ColorDown_ = colour("ColorDown", 0xB59285);
  ColorDownChecked_ = colour("ColorDownChecked", 0xC8918C);
  MouseMoveMode_ = num("MouseMoveMode", 0);
  Shape_ = num("Shape", 0);
  RoundX_ = num("RoundX", 8);
  RoundY_ = num("RoundY", 8);
  ColorShadow_ = colour("ColorShadow", 0x9D8D88);
  ColorShine_ = colour("ColorShine", 0xFFFFFF);
  ShineShowText_ = flag("ShineShowText", true);
  ColorMask_ = colour("ColorMask", 0xFFFFFF);
  AutoMaskColor_ = flag("AutoMaskColor", true);
  UseMaskColor_ = flag("UseMaskColor", false);
  ManualPicSize_ = flag("ManualPicSize", false);
  ManualPicW_ = num("ManualPicW", 16);
  ManualPicH_ = num("ManualPicH", 16);
  // The container must be known before Mode is read, because Mode 2 joins its option group at
  // once.
  m_ContainerHwnd = ContainerHwnd();
  Mode_ = num("Mode", 0);
  Value_ = flag("Value", false);
  // Join runs after Value_ is read, so a button saved as set clears the others already in the
  // group.
  if (Mode_ == 2) UpdateOptionGroup(GroupOp::Join);
  ColorStyle_ = num("ColorStyle", 0);
  // A row's Enabled is the extender's (already applied): it is the default here.
  plat::rt::Control::Enabled(flag("Enabled", enabled_));
  Text_ = b.ReadProperty("Text", Variant("QButtonXP")).ToString();
  ButtonStyle_ = num("ButtonStyle", 1);
  ButtonXPStyle_ = num("ButtonXPStyle", 0);
  TextPosition_ = static_cast<uint8_t>(num("TextPosition", 0));
  AutoSize_ = flag("AutoSize", false);
  Button3DStyle_ = num("Button3DStyle", 1);
  Text3DStyle_ = num("Text3DStyle", 3);
  Button3DDrawWidth_ = static_cast<uint8_t>(num("Button3DDrawWidth", 1));
  TextAntiAlias_ = flag("TextAntiAlias", false);
  m_Draw.StringFormat_Flag(0x4000);
  m_Draw.DrawWidth(1);
  m_Draw.TextRenderingHintMode(TextAntiAlias_);
  // A missing Font keeps the current Font_ and only hands it to the drawing object.
  if (auto f = b.ReadProperty("Font", Variant()).ToFont()) {
    Font(f);
  } else {
    SetDrawFont();
  }
  Fade_ = flag("Fade", false);
  PicContrast_ = flag("PicContrast", false);
  MousePointer(num("MousePointer", 0));
  const int32_t type = num("PictureType", 0);
  if (type == 1) {
    if (auto p = b.ReadProperty("Picture", Variant()).ToPicture()) Picture(p);
  } else if (type == 2) {
    const Variant v = b.ReadProperty("Picture", Variant());
    if (!v.IsEmpty()) {
      // The bytes are kept in m_PicBytes for saving and decoded from a copy; Picture(span) leaves
      // m_PicBytes as it is.
      m_PicBytes = v.ToBytes();
      const std::vector<uint8_t> copy = m_PicBytes;
      Picture(std::span<const uint8_t>(copy));
    }
  }
  // An existing GDI font is kept; only a button without one makes it here.
  if (!m_hFont) MakeFont();
  // m_Ready is set last, so the Initialize and Refresh calls made by the setters above return
  // early and the single Resize lays out with every value read.
  m_Ready = true;
  Resize();
  // A press left over from before loading is cleared.
  m_Pressed = false;
}

// ---- setters ---------------------------------------------------------------------

void QButtonXP::SetColour(uint32_t& field, uint32_t v, const char* name) {
  // A shared setter for colour fields: it stores the value, reports the property name and redraws.
  Touch();
  field = v;
  Changed(name);
  Refresh();
}

void QButtonXP::ForeColor(uint32_t v) {
  Touch();
  ForeColor_ = v;
  Changed("ForeColor");
  // With colour style 5 the normal state is redrawn at once; other styles wait for the next
  // redraw.
  if (ColorStyle_ == 5) SetButtonState(0, true);
}

// Each generated setter runs Touch, stores the value in name_, reports the property name, then
// runs its after step: Refresh, Initialize, or nothing.
#define QBXP_SETTER(Type, name, after) \
  void QButtonXP::name(Type v) {       \
    Touch();                           \
    name##_ = v;                       \
    Changed(#name);                    \
    after;                             \
  }
QBXP_SETTER(bool, ShineShowText, Refresh())
QBXP_SETTER(int32_t, ColorStyle, Refresh())
QBXP_SETTER(int32_t, ButtonStyle, Refresh())
QBXP_SETTER(int32_t, Button3DStyle, Refresh())
QBXP_SETTER(int32_t, Text3DStyle, Refresh())
QBXP_SETTER(uint8_t, Button3DDrawWidth, Refresh())
QBXP_SETTER(int32_t, ButtonXPStyle, Refresh())
QBXP_SETTER(bool, AutoMaskColor, Refresh())
QBXP_SETTER(bool, AutoSize, Initialize())
QBXP_SETTER(int32_t, Shape, Initialize())
QBXP_SETTER(int32_t, RoundX, Initialize())
QBXP_SETTER(int32_t, RoundY, Initialize())
QBXP_SETTER(int32_t, MouseMoveMode, (void)0)
QBXP_SETTER(bool, Fade, (void)0)
QBXP_SETTER(bool, PicContrast, (void)0)
QBXP_SETTER(bool, UseMaskColor, (void)0)
QBXP_SETTER(bool, ManualPicSize, (void)0)
QBXP_SETTER(int32_t, ManualPicW, (void)0)
QBXP_SETTER(int32_t, ManualPicH, (void)0)
#undef QBXP_SETTER

void QButtonXP::Text(const std::string& v) {
  Touch();
  Text_ = v;
  Changed("Text");
  // Only button styles 1 and 3 lay out again on a text change.
  if (ButtonStyle_ == 1 || ButtonStyle_ == 3) Initialize();
}

void QButtonXP::TextPosition(uint8_t v) {
  Touch();
  TextPosition_ = v;
  Changed("TextPosition");
  if (ButtonStyle_ == 3) Initialize();
}

void QButtonXP::TextAntiAlias(bool v) {
  Touch();
  TextAntiAlias_ = v;
  m_Draw.TextRenderingHintMode(v);
  Changed("TextAntiAlias");
  Refresh();
}

void QButtonXP::Font(const std::shared_ptr<plat::rt::StdFont>& f) {
  Touch();
  // A null font is ignored, although Touch has already run.
  if (!f) return;
  Font_ = f;
  SetDrawFont();
  Changed("Font");
  if (ButtonStyle_ == 1 || ButtonStyle_ == 3) Initialize();
}

void QButtonXP::MousePointer(int32_t v) {
  Touch();
  MousePointer_ = v;
  Changed("MousePointer");
}

void QButtonXP::Enabled(bool v) {
  Touch();
  plat::rt::Control::Enabled(v);
  Changed("Enabled");
  Refresh();
}

void QButtonXP::Mode(int32_t v) {
  Touch();
  Mode_ = v;
  UpdateOptionGroup(v == 2 ? GroupOp::Join : GroupOp::Leave);
  Refresh();
  Changed("Mode");
}

void QButtonXP::Value(bool v) {
  Touch();
  // Mode 0 never holds a value, and an unchanged value does nothing, so there is no Changed and no
  // group update.
  if (Mode_ == 0 || v == Value_) return;
  Value_ = v;
  Refresh();
  // Only an option set to true updates its group, clearing the others; clearing an option leaves
  // the others alone.
  if (v && Mode_ == 2) UpdateOptionGroup(GroupOp::ValueSet);
  Changed("Value");
}

// ---- fonts -------------------------------------------------------------------------

void QButtonXP::SetDrawFont() {
  m_Draw.Font(FromStdFont(*Font_));
  MeasureText();
}

void QButtonXP::MakeFont() {
  if (m_hFont) DeleteObject(m_hFont);
  // A DC compatible with the screen, used only to read the vertical dpi.
  HDC screen = CreateCompatibleDC(HDC());
  const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
  DeleteDC(screen);
  // The point size is rounded to whole points, and the negative height asks for a character height
  // in pixels; e.g. 8.25 pt rounds to 8, and at 96 dpi -MulDiv(8, 96, 72) is -11.
  const int pt = static_cast<int>(std::nearbyint(Font_->Size().ToDouble()));
  m_hFont = CreateFont(-MulDiv(pt, dpi, 72), 0, 0, 0, Font_->Weight(), Font_->Italic(), Font_->Underline(),
                       Font_->Strikethrough(), static_cast<DWORD>(Font_->Charset()), OUT_DEFAULT_PRECIS,
                       CLIP_DEFAULT_PRECIS, PROOF_QUALITY, 0, Font_->Name().c_str());
  MeasureText();
}

// The extent of Text in the button's font, in pixels.
void QButtonXP::MeasureText() {
  // Empty text measures 0 by 0 without touching GDI.
  m_TextW = m_TextH = 0;
  if (Text_.empty()) return;
  HDC dc = CreateCompatibleDC(HDC());
  // A temporary font made like MakeFont's, so measuring does not depend on m_hFont.
  HFONT f = CreateFont(-MulDiv(static_cast<int>(std::nearbyint(Font_->Size().ToDouble())),
                               GetDeviceCaps(dc, LOGPIXELSY), 72),
                       0, 0, 0, Font_->Weight(), Font_->Italic(), Font_->Underline(), Font_->Strikethrough(),
                       static_cast<DWORD>(Font_->Charset()), OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, PROOF_QUALITY, 0,
                       Font_->Name().c_str());
  HGDIOBJ old = SelectObject(dc, f);
  SIZE sz{};
  GetTextExtentPoint32(dc, Text_.c_str(), static_cast<int>(Text_.size()), &sz);
  // The old font is selected back before the temporary one is deleted, as GDI requires for a
  // selected object.
  SelectObject(dc, old);
  DeleteObject(f);
  DeleteDC(dc);
  m_TextW = sz.cx, m_TextH = sz.cy;
}

// ---- picture -----------------------------------------------------------------------

void QButtonXP::AfterPicture() {
  // Only button styles 2 and 3 lay out again; the others only report the change.
  if (ButtonStyle_ == 2 || ButtonStyle_ == 3) Initialize();
  Changed("Picture");
}

void QButtonXP::Picture(const plat::rt::Picture& p) {
  Touch();
  // Each overload frees the previous decoded picture first, so a failed load leaves none.
  m_PicDIB.Destroy();
  if (!p) {
    // The picture the button drew is gone: draw it again without.
    if (ButtonStyle_ == 2 || ButtonStyle_ == 3) Initialize();
    return;
  }
  // A decoded picture is converted to 32 bits per pixel. If decoding fails the DIB stays empty,
  // but m_Picture is still kept.
  if (m_PicDIB.CreateFromStdPicture(p.get(), m_PicPal)) m_PicDIB.ChangeBitMode(32);
  m_Picture = p;
  m_PicBytes.clear();
  AfterPicture();
}

void QButtonXP::Picture(const std::string& fileName) {
  Touch();
  m_PicDIB.Destroy();
  std::ifstream f(fileName, std::ios::binary);
  std::vector<uint8_t> bytes;
  // A missing, unreadable or empty file gives no bytes and clears both picture forms.
  if (!fileName.empty() && f) bytes.assign(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
  if (bytes.empty()) {
    m_Picture.reset();
    m_PicBytes.clear();
  } else {
    cDIBPal pal;
    if (m_PicDIB.CreateFromPtr(bytes, pal)) m_PicDIB.ChangeBitMode(32);
    m_Picture.reset();
    // The file's bytes are kept so they can be saved as PictureType 2.
    m_PicBytes = std::move(bytes);
  }
  AfterPicture();
}

void QButtonXP::Picture(std::span<const uint8_t> bytes) {
  Touch();
  m_PicDIB.Destroy();
  cDIBPal pal;
  if (m_PicDIB.CreateFromPtr(bytes, pal)) m_PicDIB.ChangeBitMode(32);
  m_Picture.reset();
  AfterPicture();
}

// Reports whichever form is held, the picture object first; with neither, it returns an empty
// Variant.
Variant QButtonXP::Picture() const {
  if (m_Picture) return Variant(m_Picture);
  if (!m_PicBytes.empty()) return Variant(m_PicBytes);
  return Variant();
}

void QButtonXP::LoadResImage(int32_t ResID, const std::string& ResType) {
  Touch();
  std::span<const uint8_t> data;
  // An unknown resource or empty data leaves the picture unchanged.
  if (!FindResData(ResID, ResType, &data) || data.empty()) return;
  const std::vector<uint8_t> copy(data.begin(), data.end());
  Picture(std::span<const uint8_t>(copy));
}

// ---- layout ------------------------------------------------------------------------

void QButtonXP::FaceSize(int32_t& w, int32_t& h) const {
  RECT r{};
  GetClientRect(hWnd(), &r);
  // The client size of the button's window in pixels; r stays zero if GetClientRect fails.
  w = r.right - r.left, h = r.bottom - r.top;
}

void QButtonXP::Initialize() {
  // Layout is skipped until m_Ready; InitProperties and ReadProperties finish with a full pass.
  if (!m_Ready) return;
  MeasureText();
  FitButtonSize();
  int32_t w, h;
  FaceSize(w, h);
  switch (Shape_) {
    // Shapes 0 and 2 fill the client area, and other unknown shapes keep the last face.
    case 0: case 2: m_FaceLeft = 0, m_FaceTop = 0, m_FaceWidth = w, m_FaceHeight = h; break;
    case 1: case 3:
      if (h < w) {
        // Shapes 1 and 3 use a square of the shorter side, centred along the longer one; e.g. 100
        // by 40 gives left 30, top 0 and a 40 by 40 face.
        m_FaceLeft = (w - h) / 2, m_FaceTop = 0, m_FaceWidth = m_FaceHeight = h;
      } else {
        m_FaceLeft = 0, m_FaceTop = (h - w) / 2, m_FaceWidth = m_FaceHeight = w;
      }
      break;
    default: break;
  }
  BuildButtonMask();
  Refresh();
}

void QButtonXP::Refresh() {
  if (!m_Ready || !hWnd()) return;
  FitButtonSize();
  BuildButtonMask();
  // A disabled window always draws state 3. Once it is enabled again, a leftover state 3 falls
  // back to 0.
  if (!IsWindowEnabled(hWnd())) {
    SetButtonState(3, true);
  } else {
    if (m_State == 3) m_State = 0;
    SetButtonState(m_State, true);
  }
}

void QButtonXP::Resize() {
  int32_t w, h;
  FaceSize(w, h);
  // Layout runs only for a real, non-empty size.
  if (m_Ready && w > 0 && h > 0) Initialize();
}

// ---- colour styles -----------------------------------------------------------------

std::array<uint32_t, 4> QButtonXP::GetStateColors(int32_t state) const {
  // Returns face, frame, text and shadow for a state; e.g. ColorStyle 0, unchecked, state 1 gives
  // 0xFFBC79, 0xFF8000, 0xFFFFFF and 0x9D8D88.
  std::array<uint32_t, 4> c{0, 0, 0, 0};
  const bool chk = Checked();
  // Out-of-range states are clamped, so -1 reads as 0 and 7 as 3.
  const int s = std::clamp(state, 0, 3);
  // Styles 0 to 4 come from the fixed palette, 5 from the button's own colours, and 6 derives
  // frame and hover from BackColor; any other style gives all zeros.
  if (ColorStyle_ >= 0 && ColorStyle_ <= 4) {
    for (int i = 0; i < 4; ++i) c[i] = kPalette[ColorStyle_][chk][s][i];
  } else if (ColorStyle_ == 5) {
    if (!chk) {
      const uint32_t F[4] = {BackColor_, ColorMain_, ColorDown_, BackColor_};
      const uint32_t R[4] = {ColorFrameNoFocus_, ColorFrame_, ColorFrame_, ColorShadow_};
      const uint32_t T[4] = {ForeColor_, ForeColorMove_, ForeColorDown_, ColorShadow_};
      c = {F[s], R[s], T[s], ColorShadow_};
    } else {
      const uint32_t F[4] = {BackColorChecked_, ColorMainChecked_, ColorDownChecked_, BackColorChecked_};
      const uint32_t R[4] = {ColorFrameNoFocusChecked_, ColorFrameChecked_, ColorFrameChecked_, ColorShadow_};
      // A checked button in state 3 keeps its checked text colour, while an unchecked one shows
      // its text in ColorShadow_.
      const uint32_t T[4] = {ForeColorChecked_, ForeColorMoveChecked_, ForeColorDownChecked_, ForeColorChecked_};
      c = {F[s], R[s], T[s], ColorShadow_};
    }
  } else if (ColorStyle_ == 6) {
    if (chk) {
      // Checked style 6 ignores the state.
      c = {BackColorChecked_, mColor::BrightenColor(BackColorChecked_, -40), ForeColorChecked_, ColorShadow_};
    } else if (s == 1) {
      // Hover (state 1) lightens the face by 20 and darkens the frame by 20; other unchecked
      // states keep BackColor with a frame darkened by 40.
      c = {mColor::BrightenColor(BackColor_, 20), mColor::BrightenColor(BackColor_, -20), ForeColor_, ColorShadow_};
    } else {
      c = {BackColor_, mColor::BrightenColor(BackColor_, -40), ForeColor_, ColorShadow_};
    }
  }
  // System colour markers, from the palette or from the user's colours, are turned into real
  // colours last.
  for (uint32_t& v : c) v = mColor::TranslateSysColor(v);
  return c;
}

// ---- interaction -------------------------------------------------------------------

bool QButtonXP::CursorOverMe() const {
  POINT p{};
  GetCursorPos(&p);
  // True only when the topmost window under the cursor is this one; a window over it counts as not
  // over.
  return WindowFromPoint(p) == hWnd();
}

void QButtonXP::MouseDown(int16_t Button, int16_t Shift, float X, float Y) {
  // Any mouse button sets m_Pressed, but only the left one draws the pressed state and records
  // m_LeftDown for DblClick.
  m_Pressed = true;
  if (Button == 1) {
    SetButtonState(2, true);
    m_LeftDown = true;
  } else {
    m_LeftDown = false;
  }
  Raise([](auto& e) -> auto& { return e.MouseDown; }, Button, Shift, X, Y);
}

// The press of a push, check or option button, by its Mode.
void QButtonXP::PressAction() {
  if (Mode_ == 0) {
    Raise([](auto& e) -> auto& { return e.Click; });
  } else if (Mode_ == 1) {
    Raise([](auto& e) -> auto& { return e.Click; });
    // Mode 1 toggles the value, with Click raised before the change.
    Value(!Value_);
    Raise([](auto& e) -> auto& { return e.ValueChange; });
  } else if (Mode_ == 2 && !Value_) {
    Value(true);
    Raise([](auto& e) -> auto& { return e.Click; });
    Raise([](auto& e) -> auto& { return e.ValueChange; });
  }
}

void QButtonXP::MouseUp(int16_t Button, int16_t Shift, float X, float Y) {
  m_Pressed = false;
  // Released over the button: MouseUp comes first, then for the left button the hover state and
  // the press action. Released elsewhere: the press is cancelled with no action.
  if (CursorOverMe()) {
    Raise([](auto& e) -> auto& { return e.MouseUp; }, Button, Shift, X, Y);
    if (Button == 1) {
      SetButtonState(1, true);
      PressAction();
      // The action may have moved or hidden the button, or destroyed its window, so the cursor is
      // checked again.
      if (hWnd() && !CursorOverMe()) SetButtonState(0, true);
    }
  } else {
    SetButtonState(0, true);
    Raise([](auto& e) -> auto& { return e.MouseUp; }, Button, Shift, X, Y);
  }
  // UpdateWindow paints the new state at once.
  if (hWnd()) UpdateWindow(hWnd());
}

void QButtonXP::DblClick() {
  // The second click of a double-click arrives as DblClick instead of MouseDown. A left
  // double-click is turned into a press here so that the following MouseUp runs the action.
  if (m_LeftDown) {
    MouseDown(1, 0, 0.0f, 0.0f);
    m_LeftDown = false;
  }
  Raise([](auto& e) -> auto& { return e.DblClick; });
}

// Space presses the focused button: down on the key's press, the action on
// its release.
void QButtonXP::KeyDown(int16_t& KeyCode, int16_t Shift) {
  // Ignored with any modifier key, during a mouse press, or when disabled.
  if (KeyCode != VK_SPACE || Shift != 0 || m_Pressed || !Enabled()) return;
  m_SpaceDown = true;
  SetButtonState(2, true);
}

void QButtonXP::KeyUp(int16_t& KeyCode, int16_t) {
  // Only a release that follows a press handled here acts; once LostFocus has cleared m_SpaceDown,
  // a release does nothing.
  if (KeyCode != VK_SPACE || !m_SpaceDown) return;
  m_SpaceDown = false;
  SetButtonState(CursorOverMe() ? 1 : 0, true);
  PressAction();
}

// The focus rectangle shows when the focus came from the keyboard (Tab,
// an access key, the form's first focus), not from a click on the button.
void QButtonXP::GotFocus() {
  // GetKeyState is negative while a key is down, so focus arriving with neither mouse button held
  // came from the keyboard.
  m_FocusCue = GetKeyState(VK_LBUTTON) >= 0 && GetKeyState(VK_RBUTTON) >= 0;
  if (m_FocusCue) Refresh();
}

void QButtonXP::LostFocus() {
  m_SpaceDown = false;
  if (!m_FocusCue) return;
  m_FocusCue = false;
  // A pressed look left behind when focus goes is reset, unless the mouse still holds the button.
  if (m_State == 2 && !m_Pressed) m_State = 0;
  Refresh();
}

// The focus rectangle shows only while this window actually has the focus.
bool QButtonXP::FocusCueShown() const { return m_FocusCue && hWnd() && GetFocus() == hWnd(); }

void QButtonXP::AccessKeyPress(int16_t& KeyAscii) {
  // A Mode 0 button clicks on any access key, while other modes skip Enter (13) and Escape (27).
  // Only Click is raised, and the value does not change.
  if (Mode_ == 0 || (KeyAscii != 13 && KeyAscii != 27)) Raise([](auto& e) -> auto& { return e.Click; });
}

void QButtonXP::MouseMove(int16_t, int16_t, float, float) {
  if (!m_Tracking) {
    // The first move after the cursor came on: enter, then ask for the leave.
    m_Tracking = true;
    OnMouseEnter();
    TRACKMOUSEEVENT t;
    t.dwFlags = TME_LEAVE;
    t.hwndTrack = hWnd();
    // TrackMouseEvent asks for one WM_MOUSELEAVE, which Handle turns into OnMouseLeave and which
    // clears m_Tracking, so the next move asks again.
    TrackMouseEvent(&t);
  }
  OnHoverMove();
}

LRESULT QButtonXP::Handle(UINT m, WPARAM w, LPARAM l) {
  if (m == WM_MOUSELEAVE) {
    m_Tracking = false;
    OnMouseLeave();
    return 0;
  }
  return UserControl::Handle(m, w, l);
}

void QButtonXP::OnMouseEnter() {
  if (!m_Hover) {
    m_Hover = true;
    Raise([](auto& e) -> auto& { return e.MouseIn; });
  }
}

void QButtonXP::OnMouseLeave() {
  // A leave counts only if the cursor really is off the button.
  if (m_Hover && !CursorOverMe()) {
    m_Hover = false;
    SetButtonState(0, true);
    Raise([](auto& e) -> auto& { return e.MouseExit; });
  }
}

void QButtonXP::OnHoverMove() {
  // Hover effects run only when enabled and in user mode.
  if (!Enabled() || !Ambient().UserMode) return;
  const bool over = CursorOverMe();
  // With no press, being over the button shows state 1; leaving is handled by OnMouseLeave.
  if (!m_Pressed) {
    if (over) {
      SetButtonState(1, false);
      if (!m_Hover) {
        m_Hover = true;
        Raise([](auto& e) -> auto& { return e.MouseIn; });
      }
    }
  } else if (MouseMoveMode_ == 1) {
    SetButtonState(2, false);
  } else if (over && !m_Hover) {
    m_Hover = true;
    SetButtonState(2, false);
    Raise([](auto& e) -> auto& { return e.MouseIn; });
  } else if (!over && m_Hover) {
    m_Hover = false;
    SetButtonState(0, false);
    Raise([](auto& e) -> auto& { return e.MouseExit; });
  }
}

void QButtonXP::FadeTick() {
  // Five steps of 51 blend m_FadeDIB in at 51, 102 and so on up to 255; the tick after the fifth
  // stops the timer and redraws the hover state.
  if (m_FadeStep >= 5) {
    tmrFade.Enabled(false);
    OnHoverMove();
    return;
  }
  ++m_FadeStep;
  int32_t w, h;
  FaceSize(w, h);
  m_FadeDIB.DoAlphablend(hDC(), 0, 0, w, h, static_cast<uint8_t>(m_FadeStep * 51));
  // The base class's Refresh shows the blended picture; this class's Refresh would draw the state
  // afresh instead.
  plat::rt::Control::Refresh();
}

// ---- option groups -----------------------------------------------------------------

std::vector<QButtonXP*> QButtonXP::OptionGroup(HWND container) {
  std::vector<QButtonXP*> v;
  // A missing count reads as 0, which gives an empty group.
  const LONG_PTR n = GetProp(container, "qb_OptCount");
  for (LONG_PTR i = 1; i <= n; ++i)
    v.push_back(reinterpret_cast<QButtonXP*>(GetProp(container, EntryKey(static_cast<int32_t>(i)).c_str())));
  return v;
}

void QButtonXP::UpdateOptionGroup(GroupOp op) {
  const HWND c = m_ContainerHwnd;
  // With no container recorded there is no group.
  if (!c) return;
  const int32_t n = static_cast<int32_t>(GetProp(c, "qb_OptCount"));
  // Any operation by a button whose value is set first clears every other member, as Join does for
  // a button saved as set.
  if (Value_) {
    for (int32_t i = 1; i <= n; ++i) {
      auto* b = reinterpret_cast<QButtonXP*>(GetProp(c, EntryKey(i).c_str()));
      if (b && b != this) b->Value(false);
    }
  }
  if (op == GroupOp::Join) {
    // Join appends at N+1 without checking, so joining twice makes two entries.
    SetProp(c, "qb_OptCount", n + 1);
    SetProp(c, EntryKey(n + 1).c_str(), reinterpret_cast<LONG_PTR>(this));
  } else if (op == GroupOp::Leave) {
    for (int32_t i = 1; i <= n; ++i) {
      if (reinterpret_cast<QButtonXP*>(GetProp(c, EntryKey(i).c_str())) != this) continue;
      // Leave removes the first entry for this button and shifts the later ones down; e.g. A, B, C
      // with B leaving gives A, C and a count of 2.
      for (int32_t j = i; j < n; ++j) SetProp(c, EntryKey(j).c_str(), GetProp(c, EntryKey(j + 1).c_str()));
      RemoveProp(c, EntryKey(n).c_str());
      // When the last member leaves, the count property itself is removed.
      if (n == 1) {
        RemoveProp(c, "qb_OptCount");
      } else {
        SetProp(c, "qb_OptCount", n - 1);
      }
      break;
    }
  }
}
