/*
 * Builds the multi-line flat box: an edit box inside a picture box that clips it, inside a
 * one-pixel frame that darkens while the pointer is over the control or the box. The inner box's
 * Change is passed on unfiltered as the control's Change, and the property setters hand their
 * values straight to the inner box. m_Ready holds the layout back until InitProperties or
 * ReadProperties has run, and ScrollBars rewrites the edit window's style bits.
 */
#include "Controls/widgets/QMacTextBoxMultiLine.h"

#include "Controls/widgets/mWidgetKit.h"

using namespace plat;
using namespace plat::rt;

QMacTextBoxMultiLine::QMacTextBoxMultiLine() {
  ScaleMode(3);
  Layout({
      // The picture box only clips the edit box: the keyboard goes to the box.
      Row("picContain", picContain, px(1, 1, 58, 19),
          "BorderStyle = 0  ScaleMode = 3  BackColor = &H80000005  TabStop = False"),
      Row("txtMain", txtMain, px(0, 0, 59, 20), "BorderStyle = 0  MultiLine = True  ScrollBars = 3").In(picContain),
      Row("shp", shp, px(0, 0, 60, 21), "BorderColor = &HC8C8C8"),
  });
  // Every change is raised, the user's or a set by code alike.
  txtMain.Events.Change = [this] { RaiseEvent(Events, [](EventsT& e) -> auto& { return e.Change; }); };
}

void QMacTextBoxMultiLine::Initialize() {
  m_cSubTxt = std::make_unique<cSubclass>();
  // Each entry arms a single hover report, on which the control's tooltip is copied to the inner
  // box.
  m_cSubTxt->Events.MouseEnter = [this] {
    UpdateFrame();
    TRACKMOUSEEVENT t{sizeof(TRACKMOUSEEVENT), TME_HOVER, txtMain.hWnd(), HOVER_DEFAULT};
    TrackMouseEvent(&t);
  };
  m_cSubTxt->Events.MouseLeave = [this] { UpdateFrame(); };
  m_cSubTxt->Events.MouseHover = [this] { txtMain.ToolTipText(ToolTipText()); };
  m_cSubTxt->AddSubclass(txtMain.hWnd());
  m_cSubUser = std::make_unique<cSubclass>();
  m_cSubUser->Events.MouseEnter = [this] { UpdateFrame(); };
  m_cSubUser->Events.MouseLeave = [this] { UpdateFrame(); };
  m_cSubUser->AddSubclass(hWnd());
}

void QMacTextBoxMultiLine::UpdateFrame() {
  POINT p;
  GetCursorPos(&p);
  HWND under = WindowFromPoint(p);
  bool over = under && (under == hWnd() || under == txtMain.hWnd());
  shp.BorderColor(over ? 0x969696 : 0xC8C8C8);
}

void QMacTextBoxMultiLine::BackColor(uint32_t v) {
  txtMain.BackColor(mWidgetKit::TranslateColor(v));
  Canvas::BackColor(txtMain.BackColor());
  PropertyChanged("BackColor");
}
void QMacTextBoxMultiLine::Alignment(int16_t v) {
  txtMain.Alignment(v);
  PropertyChanged("Alignment");
}
// Unlike the flat box, the inner box is enabled and disabled with the control.
void QMacTextBoxMultiLine::Enabled(bool v) {
  UserControl::Enabled(v);
  txtMain.Enabled(v);
  PropertyChanged("Enabled");
}
void QMacTextBoxMultiLine::Font(const std::shared_ptr<StdFont>& f) {
  txtMain.Font(f);
  DoLayout();
  PropertyChanged("Font");
}
void QMacTextBoxMultiLine::ForeColor(uint32_t v) {
  txtMain.ForeColor(mWidgetKit::TranslateColor(v));
  PropertyChanged("ForeColor");
}
void QMacTextBoxMultiLine::Locked(bool v) {
  txtMain.Locked(v);
  PropertyChanged("Locked");
}
void QMacTextBoxMultiLine::MaxLength(int32_t v) {
  txtMain.MaxLength(v);
  PropertyChanged("MaxLength");
}
void QMacTextBoxMultiLine::ScrollBars(int32_t v) {
  // An unchanged value returns before the style is rewritten.
  if (v == m_ScrollBars) return;
  m_ScrollBars = v;
  ApplyScrollBars(v);
  PropertyChanged("ScrollBars");
}
void QMacTextBoxMultiLine::Text(const std::string& v) {
  txtMain.Text(v);
  PropertyChanged("Text");
}

// Values 1 and 3 set the bits of 0x100080, values 2 and 3 those of 0x200040, and any other value
// clears both groups; SetWindowPos follows so the window takes up the changed style.
void QMacTextBoxMultiLine::ApplyScrollBars(int32_t v) {
  HWND h = txtMain.hWnd();
  LONG_PTR style = GetWindowLong(h, GWL_STYLE);
  if (v == 1 || v == 3) style |= 0x100080;
  else style &= ~static_cast<LONG_PTR>(0x100080);
  if (v == 2 || v == 3) style |= 0x200040;
  else style &= ~static_cast<LONG_PTR>(0x200040);
  SetWindowLong(h, GWL_STYLE, style);
  SetWindowPos(h, HWND(), 0, 0, 0, 0, 0x27);
}

// The inner box is one larger than the picture box each way, so its right and bottom edges fall
// outside the clip: a 60 by 21 control gives 58 by 19 and 59 by 20. The frame returns to the light
// colour at each layout.
void QMacTextBoxMultiLine::DoLayout() {
  if (!m_Ready) return;
  float w = InnerWidth() / 15, h = InnerHeight() / 15;
  picContain.Move(1, 1, w - 2, h - 2);
  txtMain.Move(0, 0, w - 1, h - 1);
  shp.BorderColor(0xC8C8C8);
  shp.Move(0, 0, w, h);
}

void QMacTextBoxMultiLine::InitProperties() {
  m_Ready = false;
  // As in the flat box, this resize only sets the width; the next one lays out at 900 by 315.
  Size(900, InnerHeight());
  m_Ready = true;
  Size(900, 315);
  txtMain.Text("");
}

void QMacTextBoxMultiLine::ReadProperties(PropertyBag& b) {
  txtMain.Text(b.ReadProperty("Text", Variant("")).ToString());
  txtMain.Alignment(b.ReadProperty("Alignment", Variant(int16_t{0})).ToInteger());
  if (!b.ReadProperty("Enabled", Variant(true)).ToBool()) UserControl::Enabled(false);
  txtMain.ForeColor(static_cast<uint32_t>(b.ReadProperty("ForeColor", Variant(int32_t{0})).ToLong()));
  BackColor(static_cast<uint32_t>(b.ReadProperty("BackColor", Variant(int32_t{0xFFFFFF})).ToLong()));
  Variant f = b.ReadProperty("Font", Variant(Canvas::Font()));
  if (f.ToFont()) txtMain.Font(f.ToFont());
  txtMain.MaxLength(b.ReadProperty("MaxLength", Variant(int32_t{0})).ToLong());
  txtMain.Locked(b.ReadProperty("Locked", Variant(false)).ToBool());
  // The field is written and ApplyScrollBars called directly because the setter returns early on
  // an unchanged value; a stored 0 still clears both style groups.
  m_ScrollBars = b.ReadProperty("ScrollBars", Variant(int32_t{0})).ToLong();
  ApplyScrollBars(m_ScrollBars);
  m_Ready = true;
  DoLayout();
}

void QMacTextBoxMultiLine::WriteProperties(PropertyBag& b) {
  b.WriteProperty("Alignment", Variant(txtMain.Alignment()), Variant(int16_t{0}));
  b.WriteProperty("Enabled", Variant(UserControl::Enabled()), Variant(true));
  b.WriteProperty("Text", Variant(txtMain.Text()), Variant(""));
  b.WriteProperty("ForeColor", Variant(static_cast<int32_t>(txtMain.ForeColor())), Variant(int32_t{0}));
  b.WriteProperty("BackColor", Variant(static_cast<int32_t>(txtMain.BackColor())), Variant(int32_t{0xFFFFFF}));
  // Saved against the control's own font as default.
  b.WriteProperty("Font", Variant(txtMain.Font()), Variant(Canvas::Font()));
  b.WriteProperty("MaxLength", Variant(txtMain.MaxLength()));
  b.WriteProperty("ScrollBars", Variant(m_ScrollBars));
  b.WriteProperty("Locked", Variant(txtMain.Locked()));
}
