// Flat single-line text box: an edit box in a one-pixel frame that darkens
// under the pointer, with an optional numeric mode and switches that refuse
// cut, copy, paste, the context menu and outside reads of the text.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "Controls/HookMenu/cSubclass.h"
#include "platform/runtime/builtin.h"
#include "platform/runtime/controls.h"
#include "platform/runtime/usercontrol.h"

// Number texts as the box shows them.
namespace mNumText {
double Value(const std::string& s);       // the leading number; 0 when none
std::string Text(double v);               // 15 significant digits, ".5" style
std::string Fixed(double v, int32_t d);   // d decimals, halves away from zero
}  // namespace mNumText

class QMacTextBox : public plat::rt::UserControl {
 public:
  // Events, in their declared order (F: plat::rt::Fn for one box,
  // plat::rt::IndexedFn for the handlers of a control array).
  template <template <class...> class F>
  struct EventSet {
    F<> Change;
    F<> Changed;
    F<std::string&> NumberChange;  // cNumber
    F<std::string&> NumberChanged;
  };
  using EventsT = EventSet<plat::rt::Fn>;
  using IndexedEvents = EventSet<plat::rt::IndexedFn>;
  EventsT Events;

  plat::rt::TextBox txtMain;
  plat::rt::Shape shp;
  plat::rt::Label lblTmp;

  QMacTextBox();
  ~QMacTextBox() override;


  std::string StripNulls(const std::string& Item) const;
  uint32_t ForeColor() const;
  void ForeColor(uint32_t v);
  uint32_t BackColor() const { return m_BackColor; }
  void BackColor(uint32_t v);
  plat::HWND hwnd() const { return hWnd(); }
  int16_t Alignment() const { return txtMain.Alignment(); }
  void Alignment(int16_t v);
  bool Enabled() const { return plat::rt::UserControl::Enabled(); }
  void Enabled(bool v) override;
  bool FixNumber() const { return fix_; }
  void FixNumber(bool v);
  int32_t DigitAfter0() const { return digits_; }
  void DigitAfter0(int32_t v) { Touch(), digits_ = v, PropertyChanged("DigitAfter0"); }
  bool EnableCUT() const { return sw_[0]; }
  void EnableCUT(bool v) { Touch(), sw_[0] = v, PropertyChanged("EnableCUT"); }
  bool EnableCOPY() const { return sw_[1]; }
  void EnableCOPY(bool v) { Touch(), sw_[1] = v, PropertyChanged("EnableCOPY"); }
  bool EnablePASTE() const { return sw_[2]; }
  void EnablePASTE(bool v) { Touch(), sw_[2] = v, PropertyChanged("EnablePASTE"); }
  bool EnableCONTEXTMENU() const { return sw_[3]; }
  void EnableCONTEXTMENU(bool v) { Touch(), sw_[3] = v, PropertyChanged("EnableCONTEXTMENU"); }
  bool EnableGETTEXT() const { return sw_[4]; }
  void EnableGETTEXT(bool v) { Touch(), sw_[4] = v, PropertyChanged("EnableGETTEXT"); }
  std::shared_ptr<plat::rt::StdFont> Font() const { return Canvas::Font(); }
  void Font(const std::shared_ptr<plat::rt::StdFont>& f);
  bool IsNumText() const { return isNum_; }
  void IsNumText(bool v);
  double Max() const { return max_; }
  void Max(double v);
  int32_t MaxLength() const { return txtMain.MaxLength(); }
  void MaxLength(int32_t v);
  double Min() const { return min_; }
  void Min(double v);
  int32_t SelLength() const { return txtMain.SelLength(); }
  void SelLength(int32_t v) { txtMain.SelLength(v); }
  int32_t SelStart() const { return txtMain.SelStart(); }
  void SelStart(int32_t v) { txtMain.SelStart(v); }
  std::string SelText() const { return txtMain.SelText(); }
  void SelText(const std::string& v) { txtMain.SelText(v); }
  std::string Text() const { return txtMain.Text(); }
  void Text(const std::string& v);
  void EnterPress();
  std::string LimitText(const std::string& inString, bool nMaxMin);
  std::string GetToolTipText() const { return ToolTipText(); }
  std::string MyFormatNumber(const std::string& inNumber) const;

  // The frame's colour now (for tests).
  uint32_t FrameColor() const { return shp.BorderColor(); }

 protected:
  void Initialize() override;
  void InitProperties() override;
  void ReadProperties(plat::rt::PropertyBag& PropBag) override;
  void WriteProperties(plat::rt::PropertyBag& PropBag) override;
  void Resize() override { DoLayout(); }

 private:
  void AttachInner();
  void OnInnerMessage(int32_t& WM, plat::LPARAM& lParam, plat::WPARAM& wParam, bool& bHandled);
  void CharFilter(plat::WPARAM c, plat::LPARAM lParam, bool& bHandled);
  // user: the inner box reported an edit of the user's (not a text set).
  void ChangeHandling(bool user);
  // A number held to Min..Max (whole with FixNumber).
  double Held(double v) const;
  void DoLayout();
  void UpdateFrame();
  void Write(const std::string& s) { txtMain.Text(s); }
  void RaiseChange();
  void RaiseChanged();
  template <class Sel, class... A>
  void Raise(Sel sel, A&... a) {
    if (quiet_) return;
    if (arrayEvents_) {
      int16_t i = index_;
      RaiseEvent(*arrayEvents_, sel, i, a...);
    } else {
      RaiseEvent(Events, sel, a...);
    }
  }
  static plat::LRESULT InnerProc(plat::HWND, plat::UINT, plat::WPARAM, plat::LPARAM, uintptr_t, uintptr_t);

  bool isNum_ = false, fix_ = false;
  double min_ = 0, max_ = 100;
  int32_t digits_ = -1;
  bool sw_[5] = {false, false, false, false, false};
  bool m_Ready = false;
  int32_t m_TextHeight = 0;
  uint32_t m_BackColor = 0xFFFFFF;
  uint32_t m_FrameColor[2] = {0xC8C8C8, 0x969696};  // pointer away, pointer over
  bool m_SetTextFlag = false;
  int32_t m_ImeChar = 0;
  std::string m_LastNumber, m_LastCommitted;
  // While the user edits, the text stays as typed: a host's write into this
  // box from its change events waits here for the commit.
  bool typing_ = false;
  std::optional<std::string> pending_;
  bool quiet_ = false;  // the held write goes in without events
  void TakePending();
  int setTextDepth_ = 0;   // WM_SETTEXT calls of the inner box under way
  bool enterCommitted_ = false;  // Enter's key press committed; its character need not
  std::unique_ptr<cSubclass> m_cSubTxt, m_cSubUser;
  plat::HWND guarded_{};
  template <class> friend class plat::rt::ControlArray;
  IndexedEvents* arrayEvents_ = nullptr;
};
