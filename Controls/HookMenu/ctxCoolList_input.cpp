// Mouse, keyboard and wheel input of ctxCoolList, with the automatic
// scrolling while a button is held outside the list.
#include <algorithm>
#include <cmath>

#include "Controls/HookMenu/ctxCoolList.h"
#include "platform/kernel/clock.h"
#include "platform/user/user.h"

using namespace plat;

void ctxCoolList::AttachWindow(HWND hWnd) {
  // Only wheel messages are routed to Before, ahead of the window's own handling.
  thunk_.AddBeforeMsgs({WM_MOUSEWHEEL});
  thunk_.Subclass(hWnd, this, false, false);
}

void ctxCoolList::Before(bool&, LRESULT&, HWND&, UINT& uMsg, WPARAM& wParam, LPARAM&) {
  if (uMsg != WM_MOUSEWHEEL) return;
  try {
    Wheel(wParam);
  } catch (...) {
    // Errors of the wheel handling are ignored.
  }
}

void ctxCoolList::Wheel(WPARAM wParam) {
  if (ListCount_ == 0 || ListIndex_ > ListCount_ - 1) return;
  // The wheel delta is in the high word, so a negative low 32 bits means rotation towards the
  // user, which moves down the list.
  const bool towardsUser = static_cast<int32_t>(wParam) < 0;
  if (towardsUser) {
    if (ListIndex_ < ListCount_ - 1) {
      // Moves by up to five items and raises Click. Already on the last item, it only reassigns
      // it, without Click. With no current item, a downward turn selects min(4, ListCount_ - 1)
      // and an upward turn selects 0.
      ListIndex(std::min(ListIndex_ + 5, ListCount_ - 1));
      PaintVisible();
      Raise(Events.Click);
    } else {
      ListIndex(ListCount_ - 1);
    }
  } else {
    if (ListIndex_ > 0) {
      ListIndex(std::max(ListIndex_ - 5, 0));
      PaintVisible();
      Raise(Events.Click);
    } else {
      ListIndex(0);
    }
  }
}

void ctxCoolList::picDC_MouseDown(int16_t Button, int16_t Shift, float X, float Y) {
  // The right button (2) does not select. The row is the top index plus Y divided by the row
  // height, e.g. top 10, rows of 18 pixels and Y 40 give item 12.
  if (Button != 2 && m_lRowHeight > 0) {
    const int32_t item = m_olSB.Value() + static_cast<int32_t>(std::nearbyint(Y)) / m_lRowHeight;
    if (item >= 0 && item < ListCount_) {
      if (SelectMode_ == 0) {
        m_aSelected[static_cast<size_t>(item)] = true;
      } else if (SelectMode_ == 1) {
        // In multiple-selection mode a press toggles the item, and the new state becomes the state
        // that dragging applies to further rows.
        m_aSelected[static_cast<size_t>(item)] = !m_aSelected[static_cast<size_t>(item)];
        m_bDragState = m_aSelected[static_cast<size_t>(item)];
      }
      // The press position is remembered so that MouseMove only acts once the pointer reaches
      // another row.
      m_sngSelY = Y;
      ListIndex(item);
    }
  }
  m_bButtonHeld = true;
  if (auto f = Events.MouseDown) f(Button, Shift, X, Y);
}

int32_t ctxCoolList::AutoScrollInterval(int32_t y) const {
  // The interval shrinks by 20 ms per pixel outside the list, down to 40 ms. For example, y = -10
  // gives 300 ms, and with a height of 100, y = 110 gives 320 ms.
  if (y < 0) return std::max(40, 500 + 20 * y);
  return std::max(40, 500 - 20 * (y - height_ - 1));
}

void ctxCoolList::AutoScroll(bool down) {
  // The interval is fixed when the loop starts; a nested move with a new distance starts its own
  // loop.
  const int32_t interval = AutoScrollInterval(m_lMouseY);
  uint32_t last = 0;
  bool first = true;
  // A further move outside arrives as a nested mouse move, which starts the
  // stepping again from there; its end (pointer back, button released) ends
  // this loop too.
  while (m_bButtonHeld && (down ? m_lMouseY > height_ - 1 : m_lMouseY < 0)) {
    const uint32_t now = GetTickCount();
    // The first step happens at once, later ones once the interval has passed; unsigned
    // subtraction keeps the test right when the tick count wraps.
    if (first || now - last > static_cast<uint32_t>(interval)) {
      first = false;
      last = now;
      if (down && ListIndex_ < ListCount_ - 1) {
        // In multiple-selection mode the new row takes the drag state, so the selection grows or
        // shrinks along the path.
        if (SelectMode_ == 1) m_aSelected[static_cast<size_t>(ListIndex_ + 1)] = m_bDragState;
        ListIndex(ListIndex_ + 1);
      } else if (!down && ListIndex_ > 0) {
        if (SelectMode_ == 1) m_aSelected[static_cast<size_t>(ListIndex_ - 1)] = m_bDragState;
        ListIndex(ListIndex_ - 1);
      }
    }
    // Let queued messages run: further moves and the release end the loop.
    MSG msg;
    bool any = false;
    while (PeekMessage(&msg, HWND(), 0, 0, PM_REMOVE)) {
      any = true;
      TranslateMessage(&msg);
      DispatchMessage(&msg);
    }
    // Sleeping briefly when no message is waiting keeps the loop from spinning the CPU.
    if (!any) Sleep(1);
  }
}

void ctxCoolList::picDC_MouseMove(int16_t Button, int16_t Shift, float X, float Y) {
  m_lMouseY = static_cast<int32_t>(std::nearbyint(Y));
  if (Y < 0) {
    AutoScroll(false);
  } else if (Y > static_cast<float>(height_)) {
    AutoScroll(true);
  } else if (m_lRowHeight > 0) {
    const int32_t r = m_lMouseY / m_lRowHeight;
    const int32_t r0 = static_cast<int32_t>(std::nearbyint(m_sngSelY)) / m_lRowHeight;
    // Acts only on a change of row, and only while hovering selection is enabled or a button is
    // down.
    if (r != r0 && (HoverSelection_ || Button != 0)) {
      const int32_t item = m_olSB.Value() + r;
      if (item >= 0 && item < ListCount_) {
        m_aSelected[static_cast<size_t>(item)] = m_bDragState;
        ListIndex(item);
        m_sngSelY = Y;
      }
    }
  }
  if (auto f = Events.MouseMove) f(Button, Shift, X, Y);
}

void ctxCoolList::picDC_MouseUp(int16_t Button, int16_t Shift, float X, float Y) {
  m_bButtonHeld = false;
  // Back to true, the state a drag applies when no press in multiple-selection mode has set it.
  m_bDragState = true;
  if (auto f = Events.MouseUp) f(Button, Shift, X, Y);
}

void ctxCoolList::picDC_Click() {
  if (ListIndex_ >= 0) Raise(Events.Click);
}

void ctxCoolList::picDC_DblClick() {
  if (ListIndex_ >= 0) Raise(Events.DblClick);
}

void ctxCoolList::UserControl_KeyDown(int16_t KeyCode, int16_t Shift) {
  // Navigation needs a current item; without one, the key only reaches the KeyDown event.
  if (ListCount_ > 0 && ListIndex_ != -1) {
    const int32_t L = ListIndex_, n = ListCount_, v = m_lVisibleRows;
    switch (KeyCode) {
      case 38:
        if (L > 0) {
          ListIndex(L - 1);
          Raise(Events.Click);
        }
        break;
      case 40:
        if (L < n - 1) {
          ListIndex(L + 1);
          Raise(Events.Click);
        }
        break;
      case 33:
        // Page Up moves one page, e.g. from 12 with 5 rows to 7, and from 3 it stops at 0.
        ListIndex(L > v ? L - v : 0);
        Raise(Events.Click);
        break;
      case 34:
        // Page Down, e.g. 20 items and 5 rows: from 10 it goes to 15, from 15 it goes to 19.
        ListIndex(L < n - v - 1 ? L + v : n - 1);  // no Click, as the only host expects
        break;
      case 36:
        ListIndex(0);
        Raise(Events.Click);
        break;
      case 35:
        ListIndex(n - 1);
        Raise(Events.Click);
        break;
      case 32:
        // Space toggles the current item only in multiple-selection mode, but raises Click in
        // either mode.
        if (SelectMode_ != 0) {
          m_aSelected[static_cast<size_t>(L)] = !m_aSelected[static_cast<size_t>(L)];
          PaintItem(L);
          DrawFocusRow(L);
        }
        Raise(Events.Click);
        break;
      default: break;
    }
  }
  // The event takes its arguments by reference, so copies are passed.
  int16_t k = KeyCode, s = Shift;
  if (auto f = Events.KeyDown) f(k, s);
}

void ctxCoolList::UserControl_KeyPress(int16_t KeyAscii) {
  if (auto f = Events.KeyPress) f(KeyAscii);
}

void ctxCoolList::UserControl_KeyUp(int16_t KeyCode, int16_t Shift) {
  if (auto f = Events.KeyUp) f(KeyCode, Shift);
}

void ctxCoolList::UserControl_EnterFocus() {
  m_bHasFocus = true;
  // Taking focus redraws the focus mark on the current row, and losing it repaints the row
  // plainly.
  DrawFocusRow(ListIndex_);
}

void ctxCoolList::UserControl_ExitFocus() {
  m_bHasFocus = false;
  PaintItem(ListIndex_);
}
