// Flat multi-line text box: a multi-line edit box in the same one-pixel
// frame as the flat text box, with switchable scroll bars.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "Controls/HookMenu/cSubclass.h"
#include "platform/runtime/builtin.h"
#include "platform/runtime/controls.h"
#include "platform/runtime/usercontrol.h"

// The control holds no text or format of its own: text, colours, font, MaxLength, Locked and
// selection are read from and written to txtMain.
class QMacTextBoxMultiLine : public plat::rt::UserControl {
 public:
  struct EventsT {
    std::function<void()> Change;
  } Events;

  plat::rt::PictureBox picContain;
  plat::rt::TextBox txtMain;
  plat::rt::Shape shp;

  QMacTextBoxMultiLine();

  // The colour after TranslateColor, as the inner box holds it; this is also what is saved.
  uint32_t BackColor() const { return txtMain.BackColor(); }
  void BackColor(uint32_t v);
  int16_t Alignment() const { return txtMain.Alignment(); }
  void Alignment(int16_t v);
  bool Enabled() const { return plat::rt::UserControl::Enabled(); }
  void Enabled(bool v) override;
  std::shared_ptr<plat::rt::StdFont> Font() const { return txtMain.Font(); }
  void Font(const std::shared_ptr<plat::rt::StdFont>& f);
  uint32_t ForeColor() const { return txtMain.ForeColor(); }
  void ForeColor(uint32_t v);
  // The inner box's handle, not the control's.
  plat::HWND hwnd() const { return txtMain.hWnd(); }
  bool Locked() const { return txtMain.Locked(); }
  void Locked(bool v);
  int32_t MaxLength() const { return txtMain.MaxLength(); }
  void MaxLength(int32_t v);
  int32_t ScrollBars() const { return m_ScrollBars; }
  void ScrollBars(int32_t v);
  int32_t SelLength() const { return txtMain.SelLength(); }
  void SelLength(int32_t v) { txtMain.SelLength(v); }
  int32_t SelStart() const { return txtMain.SelStart(); }
  void SelStart(int32_t v) { txtMain.SelStart(v); }
  std::string SelText() const { return txtMain.SelText(); }
  void SelText(const std::string& v) { txtMain.SelText(v); }
  std::string Text() const { return txtMain.Text(); }
  void Text(const std::string& v);

  // 0x969696 while the pointer is over the control or the inner box, 0xC8C8C8 otherwise and after
  // each layout.
  uint32_t FrameColor() const { return shp.BorderColor(); }

 protected:
  void Initialize() override;
  void InitProperties() override;
  void ReadProperties(plat::rt::PropertyBag& PropBag) override;
  void WriteProperties(plat::rt::PropertyBag& PropBag) override;
  void Resize() override { DoLayout(); }

 private:
  void ApplyScrollBars(int32_t v);
  void DoLayout();
  void UpdateFrame();

  // Layout is skipped while false; InitProperties and ReadProperties set it.
  bool m_Ready = false;
  // The last value given to ApplyScrollBars.
  int32_t m_ScrollBars = 0;
  // Mouse tracking on the inner box and on the control's own window.
  std::unique_ptr<cSubclass> m_cSubTxt, m_cSubUser;
};
