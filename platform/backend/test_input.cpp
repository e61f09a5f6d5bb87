// Synthetic input for tests, sent as Qt events to our Qt windows so it takes
// the same translation as the display's own input.
#include "platform/backend/test_input.h"

#include <QCoreApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QWheelEvent>

#include "platform/backend/backend.h"
#include "platform/backend/backend_internal.h"
#include "platform/backend/keymap.h"
#include "platform/base/text.h"
#include "platform/base/trace.h"
#include "platform/gdi/gdi_shared.h"
#include "platform/kernel/clock.h"
#include "platform/user/input.h"
#include "platform/user/user.h"

namespace plat::test {

namespace {

using backend::LWindow;

// Buttons held across calls, so each mouse event reports every button still down.
Qt::MouseButtons g_buttons;
// Aliases the backend's test modifiers, so the backend and these events see the same modifier
// state.
Qt::KeyboardModifiers& g_mods = backend::g_testModifiers;
// Last window that got mouse input; QPointer turns null if that window is destroyed.
QPointer<LWindow> g_last;

// Converts *screen from hwnd's client coordinates to screen coordinates in place. local is the
// offset from the root window's rect: with the root at (100,50) and screen (130,80), local is
// (30,30). Null when the root has no Qt window or its rect cannot be read.
LWindow* Target(HWND hwnd, POINT* screen, QPointF* local) {
  backend::Start();
  HWND top = GetAncestor(hwnd, GA_ROOT);
  LWindow* q = backend::WindowOf(top);
  RECT t{};
  if (!q || !GetWindowRect(top, &t)) return nullptr;
  ClientToScreen(hwnd, screen);
  *local = QPointF(screen->x - t.left, screen->y - t.top);
  return q;
}

Qt::MouseButton QtButton(int b) {
  // 1 is right, 2 is middle, and any other value is left.
  return b == 1 ? Qt::RightButton : b == 2 ? Qt::MiddleButton : Qt::LeftButton;
}

void SendMouse(HWND hwnd, int x, int y, QEvent::Type type, int button) {
  POINT p{x, y};
  QPointF local;
  LWindow* q = Target(hwnd, &p, &local);
  if (!q) {
    Trace("test input: no window");
    return;
  }
  g_last = q;
  Qt::MouseButton b = type == QEvent::MouseMove ? Qt::NoButton : QtButton(button);
  // Press adds the button before the event is built and release removes it, so a release reports
  // only the buttons still held. Example: press left, press right, release left gives Right.
  if (type == QEvent::MouseButtonPress) g_buttons |= b;
  if (type == QEvent::MouseButtonRelease) g_buttons &= ~Qt::MouseButtons(b);
  QMouseEvent e(type, local, QPointF(p.x, p.y), b, g_buttons, g_mods);
  QCoreApplication::sendEvent(q, &e);
}

// With Ctrl, letters give control codes (A gives 1, C gives 3) and other keys give no text. Shift
// selects case for letters. Digits give text only unshifted, and other unlisted keys give none.
QString KeyText(int vk) {
  bool shift = g_mods & Qt::ShiftModifier, ctrl = g_mods & Qt::ControlModifier;
  if (vk >= 'A' && vk <= 'Z') {
    if (ctrl) return QString(QChar(vk - 'A' + 1));
    return QString(QChar(shift ? vk : vk - 'A' + 'a'));
  }
  if (ctrl) return QString();
  if (vk >= '0' && vk <= '9' && !shift) return QString(QChar(vk));
  switch (vk) {
    case VK_SPACE: return QStringLiteral(" ");
    case VK_RETURN: return QStringLiteral("\r");
    case VK_BACK: return QStringLiteral("\b");
    case VK_TAB: return QStringLiteral("\t");
    case VK_ESCAPE: return QString(QChar(0x1B));
  }
  return QString();
}

// Left, right and generic variants map to one modifier. Any other key gives NoModifier, so the |=
// and &= in KeyDown and KeyUp leave g_mods unchanged.
Qt::KeyboardModifier ModOf(int vk) {
  switch (vk) {
    case VK_SHIFT: case VK_LSHIFT: case VK_RSHIFT: return Qt::ShiftModifier;
    case VK_CONTROL: case VK_LCONTROL: case VK_RCONTROL: return Qt::ControlModifier;
    case VK_MENU: case VK_LMENU: case VK_RMENU: return Qt::AltModifier;
  }
  return Qt::NoModifier;
}

// Focused window, else the active one, resolved to its root's Qt window; null when there is none.
LWindow* KeyTarget() {
  backend::Start();
  HWND f = GetFocus();
  if (!f) f = GetActiveWindow();
  LWindow* q = f ? backend::WindowOf(GetAncestor(f, GA_ROOT)) : nullptr;
  return q;
}

void SendKey(int qtKey, bool down, const QString& text) {
  LWindow* q = KeyTarget();
  if (!q) {
    Trace("test input: no window for keys");
    return;
  }
  // Carries the current g_mods and does not pump; callers pump.
  QKeyEvent e(down ? QEvent::KeyPress : QEvent::KeyRelease, qtKey, g_mods, text);
  QCoreApplication::sendEvent(q, &e);
}

}  // namespace

int Pump() { return user::PumpUntilIdle(); }

namespace {
// Children are collected before recursing, and each is checked with IsWindow, because a handler
// may destroy windows while a message is being sent.
void SendTree(HWND h) {
  SendMessage(h, WM_SYSCOLORCHANGE, 0, 0);
  std::vector<HWND> kids;
  for (HWND k = GetWindow(h, GW_CHILD); k; k = GetWindow(k, GW_HWNDNEXT)) kids.push_back(k);
  for (HWND k : kids)
    if (IsWindow(k)) SendTree(k);
}
}  // namespace

void SetSysColor(int index, COLORREF colour) {
  gdi::SetSysColorForTest(index, colour);
  std::vector<HWND> tops;
  for (HWND t = GetWindow(GetDesktopWindow(), GW_CHILD); t; t = GetWindow(t, GW_HWNDNEXT)) tops.push_back(t);
  for (HWND t : tops)
    if (IsWindow(t)) SendTree(t);
}

void MouseMove(HWND hwnd, int x, int y) {
  SendMouse(hwnd, x, y, QEvent::MouseMove, 0);
  Pump();
}

void MouseDown(HWND hwnd, int x, int y, int button) {
  SendMouse(hwnd, x, y, QEvent::MouseButtonPress, button);
  Pump();
}

void MouseUp(HWND hwnd, int x, int y, int button) {
  SendMouse(hwnd, x, y, QEvent::MouseButtonRelease, button);
  Pump();
}

// Move, press and release go out back to back with a single pump at the end, unlike three separate
// calls.
void Click(HWND hwnd, int x, int y, int button) {
  SendMouse(hwnd, x, y, QEvent::MouseMove, 0);
  SendMouse(hwnd, x, y, QEvent::MouseButtonPress, button);
  SendMouse(hwnd, x, y, QEvent::MouseButtonRelease, button);
  Pump();
}

void Wheel(HWND hwnd, int x, int y, int delta) {
  POINT p{x, y};
  QPointF local;
  LWindow* q = Target(hwnd, &p, &local);
  if (!q) return;
  // delta is the vertical angle delta and the pixel delta is zero. A missing window returns
  // without a trace.
  QWheelEvent e(local, QPointF(p.x, p.y), QPoint(), QPoint(0, delta), g_buttons, g_mods,
                Qt::NoScrollPhase, false);
  QCoreApplication::sendEvent(q, &e);
  Pump();
}

void MouseLeaveAll() {
  // Leave goes to the last mouse window while it is alive and the backend has started; otherwise
  // it goes through user::InjectMouseLeave.
  if (g_last && backend::Started()) {
    QEvent e(QEvent::Leave);
    QCoreApplication::sendEvent(g_last, &e);
  } else {
    user::InjectMouseLeave();
  }
  Pump();
}

void KeyDown(int vk) {
  // The modifier is set before the press and cleared after the release, so both events of a Shift
  // key carry ShiftModifier.
  g_mods |= ModOf(vk);
  SendKey(backend::VkToQtKey(vk), true, KeyText(vk));
  Pump();
}

void KeyUp(int vk) {
  SendKey(backend::VkToQtKey(vk), false, QString());
  g_mods &= ~Qt::KeyboardModifiers(ModOf(vk));
  Pump();
}

void KeyPress(int vk) {
  KeyDown(vk);
  KeyUp(vk);
}

void Type(const std::string& utf8) {
  for (char32_t cp : ToUTF32(utf8)) {
    // Printable ASCII (0x20 to 0x7E) becomes a press and release. Lower-case letters use the
    // upper-case key code, and g_mods is untouched, so 'A' carries no Shift. Other code points are
    // input-method commits and are skipped when there is no target.
    if (cp >= 0x20 && cp < 0x7F) {
      QString t(QChar(static_cast<char16_t>(cp)));
      int key = (cp >= 'a' && cp <= 'z') ? static_cast<int>(cp - 'a' + 'A') : static_cast<int>(cp);
      SendKey(key, true, t);
      SendKey(key, false, QString());
    } else {
      LWindow* q = KeyTarget();
      if (!q) continue;
      QInputMethodEvent e;
      e.setCommitString(QString::fromStdString(FromCodePoint(cp)));
      QCoreApplication::sendEvent(q, &e);
    }
  }
  Pump();
}

void AdvanceClock(uint32_t ms) {
  auto* fake = dynamic_cast<FakeClock*>(&Clock());
  if (!fake) {
    Trace("AdvanceClock: no fake clock installed");
    return;
  }
  // Step through the time so timers and hover fire in order.
  while (ms > 0) {
    // Steps of at most 10 ms, each followed by a pump: 25 ms gives 10, 10 and 5 with three pumps,
    // and 0 ms does nothing.
    uint32_t step = ms > 10 ? 10 : ms;
    fake->Advance(step);
    ms -= step;
    Pump();
  }
}

}  // namespace plat::test
