// The skinned button: a push button, check box or option button drawn by
// software into an off-screen face bitmap (cDIB_ButtonXP) in one of four
// states, coloured from one of seven colour styles, with a surface style, a
// frame style, a face shape, a text and a picture.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "Controls/buttons/cSkinDIB.h"
#include "image/cGDIplus_Draw.h"
#include "platform/runtime/controls.h"
#include "platform/runtime/usercontrol.h"

// Visual states.
enum QButtonState : int32_t { qbsNormal = 0, qbsHover = 1, qbsDown = 2, qbsDisabled = 3 };

class QButtonXP : public plat::rt::UserControl {
 public:
  // Events, in their declared order (F: plat::rt::Fn for one button,
  // plat::rt::IndexedFn for the handlers of a control array).
  template <template <class...> class F>
  struct EventSet {
    F<> Click;
    F<> DblClick;
    F<> MouseExit;
    F<> MouseIn;
    F<int16_t, int16_t, float, float> MouseDown;  // Button, Shift, X, Y
    F<int16_t, int16_t, float, float> MouseUp;
    F<> ValueChange;
  };
  using IndexedEvents = EventSet<plat::rt::IndexedFn>;
  EventSet<plat::rt::Fn> Events;

  // Stored defaults and first values differ; see the constructor and InitProperties.
  QButtonXP();
  ~QButtonXP() override;

  // ---- colours ----
#define QBXP_COLOUR(name)                     \
  uint32_t name() const { return name##_; }  \
  void name(uint32_t v) { SetColour(name##_, v, #name); }
  QBXP_COLOUR(BackColor)
  QBXP_COLOUR(BackColorChecked)
  QBXP_COLOUR(ForeColorChecked)
  QBXP_COLOUR(ForeColorMove)
  QBXP_COLOUR(ForeColorDown)
  QBXP_COLOUR(ForeColorMoveChecked)
  QBXP_COLOUR(ForeColorDownChecked)
  QBXP_COLOUR(ColorMask)
  QBXP_COLOUR(ColorFrameNoFocus)
  QBXP_COLOUR(ColorFrameNoFocusChecked)
  QBXP_COLOUR(ColorFrame)
  QBXP_COLOUR(ColorFrameChecked)
  QBXP_COLOUR(ColorMain)
  QBXP_COLOUR(ColorMainChecked)
  QBXP_COLOUR(ColorDown)
  QBXP_COLOUR(ColorDownChecked)
  QBXP_COLOUR(ColorShadow)
  QBXP_COLOUR(ColorShine)
#undef QBXP_COLOUR
  uint32_t ForeColor() const { return ForeColor_; }
  void ForeColor(uint32_t v);

  // ---- looks ----
  bool ShineShowText() const { return ShineShowText_; }
  void ShineShowText(bool v);
  int32_t ColorStyle() const { return ColorStyle_; }
  void ColorStyle(int32_t v);
  const std::string& Text() const { return Text_; }
  void Text(const std::string& v);
  uint8_t TextPosition() const { return TextPosition_; }
  void TextPosition(uint8_t v);
  int32_t ButtonStyle() const { return ButtonStyle_; }
  void ButtonStyle(int32_t v);
  int32_t Button3DStyle() const { return Button3DStyle_; }
  void Button3DStyle(int32_t v);
  int32_t Text3DStyle() const { return Text3DStyle_; }
  void Text3DStyle(int32_t v);
  uint8_t Button3DDrawWidth() const { return Button3DDrawWidth_; }
  void Button3DDrawWidth(uint8_t v);
  int32_t ButtonXPStyle() const { return ButtonXPStyle_; }
  void ButtonXPStyle(int32_t v);
  bool AutoMaskColor() const { return AutoMaskColor_; }
  void AutoMaskColor(bool v);
  bool AutoSize() const { return AutoSize_; }
  void AutoSize(bool v);
  int32_t Shape() const { return Shape_; }
  void Shape(int32_t v);
  int32_t RoundX() const { return RoundX_; }
  void RoundX(int32_t v);
  int32_t RoundY() const { return RoundY_; }
  void RoundY(int32_t v);
  bool TextAntiAlias() const { return TextAntiAlias_; }
  void TextAntiAlias(bool v);
  const std::shared_ptr<plat::rt::StdFont>& Font() const { return Font_; }
  void Font(const std::shared_ptr<plat::rt::StdFont>& f);

  // ---- behaviour ----
  using plat::rt::Control::Enabled;
  void Enabled(bool v) override;
  int32_t Mode() const { return Mode_; }
  void Mode(int32_t v);
  bool Value() const { return Value_; }
  void Value(bool v);
  int32_t MouseMoveMode() const { return MouseMoveMode_; }
  void MouseMoveMode(int32_t v);
  bool Fade() const { return Fade_; }
  void Fade(bool v);
  bool PicContrast() const { return PicContrast_; }
  void PicContrast(bool v);
  bool UseMaskColor() const { return UseMaskColor_; }
  void UseMaskColor(bool v);
  bool ManualPicSize() const { return ManualPicSize_; }
  void ManualPicSize(bool v);
  int32_t ManualPicW() const { return ManualPicW_; }
  void ManualPicW(int32_t v);
  int32_t ManualPicH() const { return ManualPicH_; }
  void ManualPicH(int32_t v);
  int32_t MousePointer() const { return MousePointer_; }
  void MousePointer(int32_t v);
  plat::HWND hwnd() const { return hWnd(); }

  // ---- picture ----
  // A picture object (nullptr clears the decoded picture only).
  void Picture(const plat::rt::Picture& p);
  // An image file by name; an empty name clears the picture and its stored copy.
  void Picture(const std::string& fileName);
  // An image file held in memory: the bytes are copied and decoded; the
  // stored copy of the picture is left as it was.
  void Picture(std::span<const uint8_t> bytes);
  // The picture object last given, else the stored bytes, else Empty.
  plat::rt::Variant Picture() const;
  // The raw bytes of resource (ResID, ResType) as the picture; nothing changes
  // when the resource does not exist.
  void LoadResImage(int32_t ResID, const std::string& ResType);

  void Initialize() override;
  void Refresh() override;

  // ---- state read by tests and the hosts ----
  QButtonState State() const { return static_cast<QButtonState>(m_State); }
  std::array<int32_t, 4> FaceRect() const { return {m_FaceLeft, m_FaceTop, m_FaceWidth, m_FaceHeight}; }
  // The face colour, frame, text and shadow of a state (translated).
  std::array<uint32_t, 4> GetStateColors(int32_t state) const;
  // Where the picture (0) or text (1) goes; false when it has no place.
  bool GetContentPosition(int what, int32_t& x, int32_t& y) const;
  // The 24-bit face of a state, as DrawButtonState composes it.
  void ComposeFace(int32_t state, cDIB_ButtonXP& face);
  // The decoded picture.
  const cDIB_ButtonXP& PicDIB() const { return m_PicDIB; }
  // A push button takes Enter while it has the focus; step buttons and
  // buttons that toggle a setting (TakesEnter False) leave Enter to the
  // form's default button, as check boxes and spin arrows do.
  bool DefaultCancel() const override { return Mode_ == 0 && takesEnter_; }
  bool TakesEnter() const { return takesEnter_; }
  void TakesEnter(bool v) { takesEnter_ = v; }
  // The focus rectangle is drawn (the focus came from the keyboard).
  bool FocusCueShown() const;
  // The option group of a container: the member buttons in entry order.
  static std::vector<QButtonXP*> OptionGroup(plat::HWND container);

  // The hover handling of the subclass: cursor entered, left, moved.
  void OnMouseEnter();
  void OnMouseLeave();
  void OnHoverMove();
  // One tick of the hover fade.
  void FadeTick();

 protected:
  void InitProperties() override;
  void ReadProperties(plat::rt::PropertyBag& PropBag) override;
  void WriteProperties(plat::rt::PropertyBag& PropBag) override;
  void Resize() override;
  void AccessKeyPress(int16_t& KeyAscii) override;
  void KeyDown(int16_t& KeyCode, int16_t Shift) override;
  void KeyUp(int16_t& KeyCode, int16_t Shift) override;
  void GotFocus() override;
  void LostFocus() override;
  void MouseDown(int16_t Button, int16_t Shift, float X, float Y) override;
  void MouseMove(int16_t Button, int16_t Shift, float X, float Y) override;
  void MouseUp(int16_t Button, int16_t Shift, float X, float Y) override;
  void DblClick() override;
  void Terminate() override;
  plat::LRESULT Handle(plat::UINT m, plat::WPARAM w, plat::LPARAM l) override;

 private:
  template <class> friend class plat::rt::ControlArray;
  IndexedEvents* arrayEvents_ = nullptr;
  // Raises an event on the button or, for an array element, on its array.
  template <class Sel, class... A>
  void Raise(Sel sel, A&... a) {
    if (arrayEvents_) {
      int16_t i = index_;
      RaiseEvent(*arrayEvents_, sel, i, a...);
    } else {
      RaiseEvent(Events, sel, a...);
    }
  }

  plat::rt::Timer tmrFade;

  // Properties.
  uint32_t BackColor_ = 0xC8D0D4, BackColorChecked_ = 0xD8D5D4, ForeColor_ = 0, ForeColorChecked_ = 0,
           ForeColorMove_ = 0, ForeColorDown_ = 0, ForeColorMoveChecked_ = 0, ForeColorDownChecked_ = 0,
           ColorMask_ = 0xFFFFFF, ColorFrameNoFocus_ = 0xC8D0D4, ColorFrameNoFocusChecked_ = 0x643232,
           ColorFrame_ = 0x6A240A, ColorFrameChecked_ = 0x6A240A, ColorMain_ = 0xD2BDB6,
           ColorMainChecked_ = 0xB59285, ColorDown_ = 0xB59285, ColorDownChecked_ = 0xC8918C,
           ColorShadow_ = 0x9D8D88, ColorShine_ = 0xFFFFFF;
  bool ShineShowText_ = true;
  int32_t ColorStyle_ = 0;
  std::string Text_ = "QButtonXP";
  uint8_t TextPosition_ = 0;
  int32_t ButtonStyle_ = 1, Button3DStyle_ = 1, Text3DStyle_ = 3, ButtonXPStyle_ = 0;
  uint8_t Button3DDrawWidth_ = 1;
  bool AutoMaskColor_ = true, AutoSize_ = false;
  int32_t Shape_ = 0, RoundX_ = 8, RoundY_ = 8;
  bool TextAntiAlias_ = false;
  std::shared_ptr<plat::rt::StdFont> Font_;
  int32_t Mode_ = 0;
  bool Value_ = false;
  int32_t MouseMoveMode_ = 0;
  bool Fade_ = false, PicContrast_ = false, UseMaskColor_ = false, ManualPicSize_ = false;
  int32_t ManualPicW_ = 16, ManualPicH_ = 16, MousePointer_ = 0;

  // Companions and internal state.
  cGDIplus_Draw m_Draw;
  cDIB_ButtonXP m_PicDIB;
  cDIBPal m_PicPal;
  plat::rt::Picture m_Picture;
  std::vector<uint8_t> m_PicBytes;
  cDIB_ButtonXP m_FadeDIB;
  plat::HFONT m_hFont;
  bool m_Ready = false;
  plat::HWND m_ContainerHwnd;
  int32_t m_State = 0;
  bool m_Pressed = false, m_LeftDown = false, m_Hover = false, m_Tracking = false;
  bool m_SpaceDown = false, m_FocusCue = false;
  bool takesEnter_ = true;
  int32_t m_FadeStep = 0;
  int32_t m_FaceLeft = 0, m_FaceTop = 0, m_FaceWidth = 0, m_FaceHeight = 0;
  int32_t m_TextW = 0, m_TextH = 0;

  void SetColour(uint32_t& field, uint32_t v, const char* name);
  void Changed(const char* name) { PropertyChanged(name); }
  bool Checked() const { return Value_ && Mode_ != 0; }
  bool CursorOverMe() const;
  void PressAction();
  void MeasureText();
  void MakeFont();
  void SetDrawFont();

  // Rendering.
  void SetButtonState(int32_t state, bool force);
  void DrawButtonState(int32_t state, plat::HDC hdc);
  void BuildButtonMask();
  void FitButtonSize();
  void DrawFaceOutline(plat::HDC hdc, uint32_t colour, int32_t left, int32_t top, int32_t width, int32_t height,
                       bool fill = false);
  void GetSurfaceInsets(int32_t state, int32_t& top, int32_t& bottom) const;
  void DrawButtonSurface(int32_t state, cDIB_ButtonXP& face, uint32_t& F, uint32_t S);
  void DrawButtonFrame(int32_t state, plat::HDC hdc, uint32_t F);
  void DrawPictureLayer(int32_t state, cDIB_ButtonXP& face, uint32_t S);
  void DrawTextLayer(int32_t state, cDIB_ButtonXP& face, uint32_t F, uint32_t T, uint32_t S);
  void PictureSize(int32_t& pw, int32_t& ph) const;
  void AfterPicture();

  // Option group.
  enum class GroupOp { Join, Leave, ValueSet };
  void UpdateOptionGroup(GroupOp op);
  void FaceSize(int32_t& w, int32_t& h) const;
};
