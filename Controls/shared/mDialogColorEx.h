// The colour dialog whose hook mirrors the colour being chosen into a
// palette pad while the dialog is open.
#pragma once

#include <cstdint>

#include "platform/comdlg/comdlg.h"

namespace mDialogColorEx {

// What the hook calls of a pad.
class PadTarget {
 public:
  virtual ~PadTarget() = default;
  virtual void SetSelectionColor(uint32_t& Color) = 0;
};

// A live pad's handle for the window property "ObjPtr" (never 0, never
// reused); the pad unregisters when it ends, after which the hook ignores
// the handle.
plat::LONG_PTR RegisterPad(PadTarget* pad);
void UnregisterPad(plat::LONG_PTR handle);

// Module state, shared by every dialog and kept between them.
extern plat::HWND OwnerWindow;
extern int32_t Red, Green, Blue;
extern uint32_t LastColor;   // the colour last sent from the edit fields
extern int32_t SampleColor;  // the colour last read from the sample; -1: none held

bool ShowColorDialogEx(plat::HWND owner, uint32_t& colour);
plat::UINT_PTR ColorDialogHookProc(plat::HWND dlg, plat::UINT msg, plat::WPARAM wParam, plat::LPARAM lParam);

}  // namespace mDialogColorEx
