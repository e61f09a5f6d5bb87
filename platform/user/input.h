// How input reaches the window manager, shared by platform/user, the screen
// backend and the window tests: the backend (and tests) hand over what the
// display reports, in screen coordinates; the queue turns it into window
// messages when it is retrieved. Also each window's input-method state and
// the queue pump the backend's test entry uses.
#pragma once

#include <cstdint>
#include <string>

#include "platform/base/types.h"

namespace plat {
struct MSG;
}

namespace plat::user {

void InjectMouseMove(POINT screen);
// The pointer left all our windows (its last position stays).
void InjectMouseLeave();
void InjectMouseButton(POINT screen, int button, bool down);  // 0 left, 1 right, 2 middle
void InjectWheel(POINT screen, int delta);                    // +-120 per notch
// A key press or release: virtual key, set-1 scan code, extended flag and the
// characters it types (empty for keys that type nothing).
void InjectKey(int vk, int scan, bool extended, bool down, const std::u16string& text);
// Text committed by the input method: one WM_IME_CHAR per UTF-16 unit.
void InjectImeCommit(const std::u16string& text);

// The input method of a window: switched off (the run time's IMEMode 3) or
// on, and the caret rectangle (client coordinates) its candidate window
// follows. Committed text reaches only windows whose input method is on.
BOOL SetImeEnabled(HWND hwnd, bool enabled);
BOOL SetImeCaret(HWND hwnd, const RECT& caret);
// For the backend: whether the focus window takes input-method text, and
// its caret in screen coordinates.
bool FocusImeState(RECT* caretScreen);

// The display's own requests.
void DisplayClose(HWND top);                 // WM_CLOSE
void DisplayActivated(HWND top, bool active);
// The keyboard's modifiers as they are now (bits: 1 Shift, 2 Ctrl, 4 Alt),
// reported when one of our windows is activated: a release the desktop took
// (the Alt of Alt+Tab) no longer counts as held.
void DisplayModifiers(int down);
// None of our windows has the keyboard any more: every key counts as up
// until it is pressed again.
void DisplayDeactivated();
void DisplayMoved(HWND top, POINT screen);   // the desktop moved a decorated window
void DisplayResized(HWND top, SIZE size);
// The desktop placed a window: its rectangle (screen) and state, 0 normal,
// 1 minimised, 2 maximised; the rectangle of a minimised window is not used.
void DisplayPlaced(HWND top, const RECT& rect, int state);

// The program's key filter: DispatchMessage hands it each WM_KEYDOWN and
// WM_SYSKEYDOWN (after the menu loop's filter, before the window procedure),
// whatever loop pumps the key; true when it took the key, which then goes no
// further and neither do the characters TranslateMessage made of it. The
// run time's takes its forms' menu shortcuts. Null: none.
using KeyFilter = bool (*)(const MSG& m);
void SetKeyFilter(KeyFilter filter);

// Runs every message that is ready (posted, input, paints, due timers) and
// returns when nothing is left; returns the number of messages dispatched.
int PumpUntilIdle(int limit = 100000);

// Default set-1 scan code of a virtual key (0 when there is none), and
// whether the key is one of the extended keys.
int ScanCodeOf(int vk);
bool IsExtendedKey(int vk);

}  // namespace plat::user
