/*
 * A user control that draws its popup menus owner-drawn and pops them up at screen points. Its
 * ctxHookMenu is created lazily, on the first Show or PopAt once the window exists, and Terminate
 * drops it.
 */
#include "Controls/HookMenu/qMenuOwner.h"

#include "platform/user/user.h"

using namespace plat;
using namespace plat::rt;

qMenuOwner::~qMenuOwner() = default;

void qMenuOwner::Initialize() {
  ScaleMode(3);
  BackColor(0x80000005);
}

void qMenuOwner::Show() { AttachMenuDrawing(); }

void qMenuOwner::Terminate() { ctxHookMenu1.reset(); }

void qMenuOwner::AttachMenuDrawing() {
  // At most one hook is made, and none before the window exists.
  if (ctxHookMenu1 || !hWnd()) return;
  ctxHookMenu1 = std::make_unique<ctxHookMenu>();
  FontObject f = ctxHookMenu1->Font();
  f.Name = "Tahoma";
  f.Size = 8.25;
  ctxHookMenu1->Font(f);
  ctxHookMenu1->Init(hWnd());
}

void qMenuOwner::PopAt(Menu& menu, int32_t x, int32_t y) {
  if (!hWnd()) return;
  AttachMenuDrawing();
  POINT p{x, y};
  // The screen point is made client-relative in pixels, then scaled from pixel mode (3) to the
  // control's ScaleMode; Initialize sets that to 3, so the values stay unchanged.
  ScreenToClient(hWnd(), &p);
  PopupMenu(menu, 0, ScaleX(static_cast<float>(p.x), 3, ScaleMode()), ScaleY(static_cast<float>(p.y), 3, ScaleMode()));
}
