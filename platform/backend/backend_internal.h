// The Qt window behind a top-level window of ours. Private to
// platform/backend: the one header of ours that holds Qt types.
#pragma once

#include <QBackingStore>
#include <QPoint>
#include <QWindow>

#include <memory>

#include "platform/base/types.h"

namespace plat::backend {

class LWindow : public QWindow {
 public:
  explicit LWindow(HWND h);
  ~LWindow() override;
  // Copies r (window coordinates) of our pixels to the screen.
  void PresentRect(const QRect& r);

  HWND hwnd;
  std::unique_ptr<QBackingStore> store;
  bool syncing = false;        // our own geometry changes are not reported back
  bool layeredFormat = false;
  bool syncPending = false;  // the display's placement is reported once its events are in
  // Our state (0 normal, 1 minimised, 2 maximised) when the window was last
  // updated: only a change of ours goes to the display, so a state the
  // desktop changed, whose report is still on its way, is not undone.
  int ourState = 0;

  // Reports the display's geometry and state to the window manager.
  void SyncPlacement();
  void ScheduleSync();

 protected:
  bool event(QEvent* e) override;
  void exposeEvent(QExposeEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  void moveEvent(QMoveEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void wheelEvent(QWheelEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void keyReleaseEvent(QKeyEvent* e) override;
};

// Whether a window manager decorates and places our windows (on X11 one that
// announces itself; never on the offscreen platform).
bool WindowManagerRunning();

// The display's connection (display.cpp): whether it is broken, ending the
// program for that (the OnDisplayLost handler, then _exit), and the watch on
// the toolkit's messages that sees the loss before the toolkit exits.
bool DisplayLost();
[[noreturn]] void EndForLostDisplay();
void WatchDisplay();

// The window we last asked the display to activate, until it says so; the
// display's activation notices for other windows meanwhile are stale.
extern HWND g_expectedActive;

// The Qt window of a top-level window (nullptr when there is none).
LWindow* WindowOf(HWND h);

// The keyboard's modifiers now: the display's own state (on X11 the server
// is asked), on the offscreen platform the ones the tests' input holds down.
Qt::KeyboardModifiers ModifiersNow();
bool IsOffscreen();
// The bits of user::DisplayModifiers: 1 Shift, 2 Ctrl, 4 Alt.
int ModifierBits(Qt::KeyboardModifiers m);
extern Qt::KeyboardModifiers g_testModifiers;

}  // namespace plat::backend
