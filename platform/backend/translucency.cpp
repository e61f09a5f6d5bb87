// Whether the display composes translucent top-level windows. On X11 that
// takes a compositing manager, which owns the selection _NET_WM_CM_S<screen>;
// without one a window's alpha is not shown (its pixels appear over black),
// nor is it on the offscreen platform.
#include <QGuiApplication>
#include <QtGui/qguiapplication_platform.h>

#include <cstdlib>
#include <string>

#if QT_CONFIG(xcb)
#include <xcb/xcb.h>
#endif

#include "platform/backend/backend.h"

namespace plat::backend {

namespace {

#if QT_CONFIG(xcb)
// The screen number of DISPLAY ("host:display.screen"), 0 when it names none.
int ScreenNumber() {
  const char* d = std::getenv("DISPLAY");
  if (!d) return 0;
  const std::string s = d;
  const size_t colon = s.rfind(':');
  const size_t dot = s.find('.', colon == std::string::npos ? 0 : colon);
  if (dot == std::string::npos) return 0;
  return std::atoi(s.c_str() + dot + 1);
}

bool X11Compositing() {
  auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  xcb_connection_t* c = x11 ? x11->connection() : nullptr;
  if (!c) return false;
  const std::string name = "_NET_WM_CM_S" + std::to_string(ScreenNumber());
  xcb_intern_atom_reply_t* atom =
      xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, static_cast<uint16_t>(name.size()), name.c_str()), nullptr);
  if (!atom) return false;
  xcb_get_selection_owner_reply_t* owner =
      xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, atom->atom), nullptr);
  const bool composited = owner && owner->owner != XCB_NONE;
  std::free(owner);
  std::free(atom);
  return composited;
}
#endif

}  // namespace

bool TranslucentWindows() {
  const std::string p = Started() ? PlatformName() : std::string();
  // The offscreen platform shows a window's pixels as they are, over black.
  if (p == "offscreen" || p == "minimal") return false;
#if QT_CONFIG(xcb)
  if (p == "xcb") return X11Compositing();
#endif
  return true;
}

}  // namespace plat::backend
