// Test entry: synthetic input delivered as the display would deliver it
// (through the backend's Qt event translation), and queue pumping. Included
// by tests and benchmarks only; no Qt type appears here.
#pragma once

#include <cstdint>
#include <string>

#include "platform/base/types.h"

namespace plat::test {

// Mouse at client coordinates of hwnd (any window; top-level or child).
// button: 0 left, 1 right, 2 middle. Each call pumps the queue until idle.
void MouseMove(HWND hwnd, int x, int y);
void MouseDown(HWND hwnd, int x, int y, int button = 0);
void MouseUp(HWND hwnd, int x, int y, int button = 0);
void Click(HWND hwnd, int x, int y, int button = 0);
void Wheel(HWND hwnd, int x, int y, int delta);
// The pointer leaves every window of ours.
void MouseLeaveAll();
// A key pressed and released (virtual key; modifiers by KeyDown/KeyUp).
void KeyPress(int vk);
void KeyDown(int vk);
void KeyUp(int vk);
// Text typed: ASCII as key presses, anything else as input-method commits.
void Type(const std::string& utf8);
// Moves the fake clock (a plat::test::FakeClock must be installed) and pumps.
void AdvanceClock(uint32_t ms);
// Runs every ready message; returns how many were dispatched.
int Pump();
// Changes system colour n and sends WM_SYSCOLORCHANGE to every top-level
// window and its children (D22).
void SetSysColor(int index, COLORREF colour);

}  // namespace plat::test
