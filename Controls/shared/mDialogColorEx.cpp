/*
 * Shows the colour dialog with a hook that watches the controls' colour messages. The hook
 * identifies the sample and the red, green and blue edits by their client rectangles, and sends
 * each new colour to the pad registered under the owner's "ObjPtr" property. Pads live in a map
 * keyed by handle value, and a handle missing from the map is ignored.
 */
#include "Controls/shared/mDialogColorEx.h"

#include <map>

#include "platform/base/vbmath.h"
#include "platform/comdlg/comdlg.h"

namespace mDialogColorEx {
using namespace plat;

HWND OwnerWindow;
int32_t Red = 0, Green = 0, Blue = 0;
uint32_t LastColor = 0;
int32_t SampleColor = -1;

namespace {

std::map<LONG_PTR, PadTarget*>& Pads() {
  // A function-local static, so the map exists before the first registration.
  static std::map<LONG_PTR, PadTarget*> pads;
  return pads;
}

// The pad behind the owner's "ObjPtr", when it is still alive.
PadTarget* OwnerPad() {
  LONG_PTR h = OwnerWindow ? GetProp(OwnerWindow, "ObjPtr") : 0;
  if (!h) return nullptr;
  auto it = Pads().find(h);
  return it == Pads().end() ? nullptr : it->second;
}

enum class Ctl { none, sample, red, green, blue };

Ctl Recognise(HWND dlg, HWND ctl) {
  RECT r;
  // A control is identified only by its exact client rectangle; any other rectangle gives none,
  // and nothing is sent for it.
  if (!GetWindowRect(ctl, &r)) return Ctl::none;
  POINT a{r.left, r.top}, b{r.right, r.bottom};
  ScreenToClient(dlg, &a);
  ScreenToClient(dlg, &b);
  auto is = [&](int l, int t, int rr, int bb) { return a.x == l && a.y == t && b.x == rr && b.y == bb; };
  if (is(228, 186, 288, 225)) return Ctl::sample;
  if (is(441, 186, 468, 204)) return Ctl::red;
  if (is(441, 207, 468, 225)) return Ctl::green;
  if (is(441, 228, 468, 246)) return Ctl::blue;
  return Ctl::none;
}

}  // namespace

LONG_PTR RegisterPad(PadTarget* pad) {
  // Handles step by 4 from 0x5000, giving 0x5004, then 0x5008, and so on.
  static LONG_PTR next = 0x5000;
  next += 4;
  Pads()[next] = pad;
  return next;
}

void UnregisterPad(LONG_PTR handle) { Pads().erase(handle); }

bool ShowColorDialogEx(HWND owner, uint32_t& colour) {
  // The owner is kept so the hook can find the pad.
  OwnerWindow = owner;
  COLORREF custom[16] = {};
  CHOOSECOLOR cc;
  cc.lStructSize = 36;
  cc.hwndOwner = owner;
  cc.rgbResult = colour;
  cc.lpCustColors = custom;
  cc.Flags = CC_RGBINIT | CC_FULLOPEN | CC_PREVENTFULLOPEN | CC_ENABLEHOOK | CC_SOLIDCOLOR;
  cc.lpfnHook = ColorDialogHookProc;
  if (!ChooseColor(&cc)) return false;
  colour = cc.rgbResult;
  return true;
}

UINT_PTR ColorDialogHookProc(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam) {
  // For both colour messages, lParam carries the control's handle.
  HWND ctl(static_cast<uint32_t>(lParam));
  if (msg == WM_CTLCOLORSTATIC) {
    if (Recognise(dlg, ctl) == Ctl::sample)
      SampleColor = static_cast<int32_t>(GetPixel(HDC(static_cast<uint32_t>(wParam)), 1, 1));
    if (SampleColor != -1)
      if (PadTarget* pad = OwnerPad()) {
        uint32_t c = static_cast<uint32_t>(SampleColor);
        pad->SetSelectionColor(c);
      }
  } else if (msg == WM_CTLCOLOREDIT) {
    // After a sample reading, the next edit message only clears it.
    if (SampleColor != -1) {
      SampleColor = -1;
      return 0;
    }
    Ctl which = Recognise(dlg, ctl);
    if (which == Ctl::none) return 0;
    std::string text;
    GetWindowText(ctl, &text, GetWindowTextLength(ctl) + 1);
    int32_t v = 0;
    try {
      // Text that is not a number gives 0.
      v = CLng(Val(text));
    } catch (...) {
      v = 0;
    }
    if (which == Ctl::red) Red = v;
    else if (which == Ctl::green) Green = v;
    else if (which == Ctl::blue) {
      Blue = v;
      uint32_t c = RGB(Red, Green, Blue);
      if (c == LastColor) return 0;
      LastColor = c;
      if (PadTarget* pad = OwnerPad()) pad->SetSelectionColor(c);
    }
  }
  return 0;
}

}  // namespace mDialogColorEx
