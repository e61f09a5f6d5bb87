// The window manager's side of the screen backend, shared by platform/user
// and platform/backend only: the Backend interface the backend implements
// (installed with SetBackend), and what the backend may read of our
// top-level windows. Input travels the other way through input.h. Without a
// backend, windows live only in memory (their backing stores are still
// painted).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/base/types.h"
#include "platform/gdi/gdi_objects.h"

namespace plat::user {

struct Backend {
  virtual ~Backend() = default;
  // Top-level windows (and layered ones) as they come and go.
  virtual void Create(HWND hwnd) = 0;
  virtual void Destroy(HWND hwnd) = 0;
  // Geometry (screen rect of the whole window), visibility, title, stacking.
  virtual void Update(HWND hwnd) = 0;
  // The window's pixels changed inside r (window coordinates).
  virtual void Present(HWND hwnd, const RECT& r) = 0;
  virtual void Activate(HWND hwnd) = 0;
  // Runs pending events of the display; waits up to timeoutMs for one when
  // wait is set (timeoutMs < 0: no limit).
  virtual void ProcessEvents(bool wait, int timeoutMs) = 0;
  virtual SIZE ScreenSize() = 0;
  virtual void SetCursorShape(HCURSOR cursor, uintptr_t standardId) = 0;
  virtual void MoveCursor(POINT screen) = 0;
  // The focus window's input-method state (on/off, caret) changed.
  virtual void ImeChanged() = 0;
};

// Installs the backend (nullptr removes it). Top-level windows that already
// exist are announced to it.
void SetBackend(Backend* backend);
Backend* GetBackend();

// What the backend shows of a top-level window.
struct TopLevelInfo {
  RECT rect{};  // the whole window, screen coordinates
  DWORD style = 0, exStyle = 0;
  HWND owner;
  std::string title;
  // WM_GETMINMAXINFO's smallest and largest sizes for sizing by the user
  POINT minTrack{}, maxTrack{};
  // The style's WS_MINIMIZE and WS_MAXIMIZE tell the state; a window whose
  // owner (or its owner's owner ...) is minimised is not shown either.
  bool ownerMinimised = false;
  // Minimised from maximised: a restore maximises it again.
  bool restoreToMax = false;
  // Modal: an enabled window whose owner is disabled (a dialog or message
  // box running its loop over it).
  bool modal = false;
  // The change being reported came from the display: its geometry is the
  // display's already.
  bool fromDisplay = false;
  // SetWindowRgn's region (window coordinates), when there is one.
  bool hasRegion = false;
  std::vector<RECT> region;
};
// False when hwnd is not a top-level window.
bool GetTopLevelInfo(HWND hwnd, TopLevelInfo* out);

// The pixels a top-level window shows: its backing store (32 bits, top-down,
// fourth byte unused), or for a layered window that has been given its image
// (UpdateLayeredWindow) that premultiplied image and the constant alpha it
// is shown with. The surface stays valid until the window changes size or
// goes away; nullptr when hwnd is not a top-level window.
struct ShownPixels {
  const gdi::Surface* surface = nullptr;
  bool layered = false;
  BYTE constantAlpha = 255;
};
ShownPixels GetShownPixels(HWND top);

}  // namespace plat::user
