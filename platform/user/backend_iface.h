// What the window manager needs of the real screen. platform/backend
// implements it on Qt and installs it with SetBackend; without one, windows
// live only in memory (their backing stores are still painted).
#pragma once

#include <cstdint>
#include <string>

#include "platform/base/types.h"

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

}  // namespace plat::user
