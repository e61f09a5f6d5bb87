// A small user control that owns popup menus and shows them owner-drawn:
// a ctxHookMenu (Tahoma 8.25) on its window from Show on, and a popup at a
// screen point that returns when the menu has closed.
#pragma once

#include <cstdint>
#include <memory>

#include "Controls/HookMenu/ctxHookMenu.h"
#include "platform/runtime/menu.h"
#include "platform/runtime/usercontrol.h"

class qMenuOwner : public plat::rt::UserControl {
 public:
  ~qMenuOwner() override;

  plat::HWND hwnd() const { return hWnd(); }

 protected:
  void Initialize() override;
  void Show() override;
  void Terminate() override;

  // Shows menu at x, y (screen pixels); returns when the menu has closed.
  // Nothing without a window.
  void PopAt(plat::rt::Menu& menu, int32_t x, int32_t y);

 private:
  void AttachMenuDrawing();
  std::unique_ptr<ctxHookMenu> ctxHookMenu1;
};
