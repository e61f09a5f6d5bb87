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

// A window manager announces itself with _NET_SUPPORTING_WM_CHECK on the root.
bool X11WindowManager() {
  auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  xcb_connection_t* c = x11 ? x11->connection() : nullptr;
  if (!c) return false;
  const xcb_setup_t* setup = xcb_get_setup(c);
  xcb_screen_iterator_t it = xcb_setup_roots_iterator(setup);
  for (int n = ScreenNumber(); n > 0 && it.rem; --n) xcb_screen_next(&it);
  if (!it.rem) return false;
  static const char kName[] = "_NET_SUPPORTING_WM_CHECK";
  xcb_intern_atom_reply_t* atom =
      xcb_intern_atom_reply(c, xcb_intern_atom(c, 1, sizeof kName - 1, kName), nullptr);
  if (!atom || atom->atom == XCB_NONE) {
    std::free(atom);
    return false;
  }
  xcb_get_property_reply_t* prop = xcb_get_property_reply(
      c, xcb_get_property(c, 0, it.data->root, atom->atom, XCB_ATOM_WINDOW, 0, 1), nullptr);
  const bool running = prop && prop->type == XCB_ATOM_WINDOW && xcb_get_property_value_length(prop) >= 4;
  std::free(prop);
  std::free(atom);
  return running;
}
#endif

}  // namespace

bool WindowManagerRunning() {
  const std::string p = Started() ? PlatformName() : std::string();
#if QT_CONFIG(xcb)
  if (p == "xcb") return X11WindowManager();
#endif
  return p != "offscreen" && p != "minimal" && !p.empty();
}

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
