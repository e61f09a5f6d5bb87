// Picture button: eight state pictures with an optional centred caption;
// push button, check box or option button. Option buttons of one container
// form a group kept in window properties of the container window.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "Controls/HookMenu/cSubclass.h"
#include "platform/runtime/controls.h"
#include "platform/runtime/usercontrol.h"

class QMacButton : public plat::rt::UserControl {
 public:
  struct EventsT {
    std::function<void()> Click;
    std::function<void()> DblClick;
    std::function<void()> MouseExit;
    std::function<void()> MouseIn;
    std::function<void()> ButtonCheck;
    std::function<void(int16_t Button, int16_t Shift, float X, float Y)> MouseDown;
    std::function<void(int16_t Button, int16_t Shift, float X, float Y)> MouseUp;
    std::function<void()> ValueChange;
  } Events;

  plat::rt::Label lblText;

  QMacButton();
  ~QMacButton() override;

  bool Enabled() const { return plat::rt::UserControl::Enabled(); }
  void Enabled(bool v) override;
  std::string Text() const { return lblText.Caption(); }
  void Text(const std::string& v);
  bool AutoSize() const { return autoSize_; }
  void AutoSize(bool v);
  int32_t Mode() const { return mode_; }
  void Mode(int32_t v);
  bool Value() const { return value_; }
  void Value(bool v);
  std::shared_ptr<plat::rt::StdFont> Font() const { return lblText.Font(); }
  void Font(const std::shared_ptr<plat::rt::StdFont>& f);
  // The picture of state i (0 main, 1 over, 2 down, 3 no focus, 4 disabled,
  // 5 checked, 6 checked over, 7 checked down).
  plat::rt::Picture StatePicture(int i) const { return pics_[i & 7]; }
  void StatePicture(int i, const plat::rt::Picture& p);
  plat::rt::Picture PictureMain() const { return pics_[0]; }
  void PictureMain(const plat::rt::Picture& p) { StatePicture(0, p); }
  plat::HWND hwnd() const { return hWnd(); }
  void Initialize() override;
  void Refresh() override { DrawState(0, true); }

  int16_t LastState() const { return lastState_; }
  // The live button behind a group entry (nullptr when it has ended).
  static QMacButton* FromHandle(plat::LONG_PTR h);
  plat::LONG_PTR Handle() const { return handle_; }

 protected:
  void InitProperties() override;
  void ReadProperties(plat::rt::PropertyBag& PropBag) override;
  void WriteProperties(plat::rt::PropertyBag& PropBag) override;
  void Resize() override { Initialize(); }
  void MouseDown(int16_t Button, int16_t Shift, float X, float Y) override;
  void MouseUp(int16_t Button, int16_t Shift, float X, float Y) override;
  void DblClick() override;
  void Terminate() override;
  void AccessKeyPress(int16_t& KeyAscii) override;

 private:
  void DrawState(int16_t s, bool forced);
  void ClearOthers();
  void Register();
  void Unregister(bool clear = true);
  void SetValueQuiet(bool v);
  void RaiseClick();

  plat::rt::Picture pics_[8];
  bool autoSize_ = true, value_ = false, loaded_ = false, pressed_ = false;
  int32_t mode_ = 0;
  int16_t lastState_ = -1;
  plat::HWND container_{};
  plat::LONG_PTR handle_ = 0;
  std::unique_ptr<cSubclass> m_cSubclass;
};
