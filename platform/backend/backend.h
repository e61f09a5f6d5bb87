// The real screen on Qt 6 Gui: one Qt window per top-level window of ours,
// presenting its backing store; Qt's input comes back as our messages. The
// public header of platform/backend (the program's start-up, tests and
// screenshots); no Qt type appears here.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/base/types.h"

namespace plat::backend {

// Starts Qt (the platform from QT_QPA_PLATFORM: offscreen in tests, xcb on a
// desktop or under Xvfb) and installs the backend into the window manager.
// False when Qt cannot start. Later calls do nothing.
bool Start();
bool Started();
// The Qt platform in use ("offscreen", "xcb", ...).
std::string PlatformName();

// When the connection to the display is lost (the X server went away), the
// program ends at once with status 1, wherever its loops are: handler runs
// first (it may tidy files; it must not touch windows), then no destructor
// runs. Without a display no window can be unloaded soundly.
void OnDisplayLost(void (*handler)());

// Whether the display shows the translucency of layered windows (on X11 only
// with a compositing manager; never on the offscreen platform). Where it does
// not, a layered window appears as its pixels over black.
bool TranslucentWindows();

// A picture of the screen as the display shows it (0xAARRGGBB, top-down rows).
struct Screenshot {
  int width = 0, height = 0;
  std::vector<uint32_t> pixels;
  COLORREF At(int x, int y) const;  // CLR_INVALID outside
};
bool GrabScreen(Screenshot* out);
// Saves a screenshot as PNG.
bool SaveScreenshot(const Screenshot& shot, const std::string& path);

}  // namespace plat::backend
