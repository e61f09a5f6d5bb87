// Makes the parent of a combo box draw its owner-drawn combo boxes: the
// parent's window procedure is replaced by the owner-draw parent procedure
// until the parent ends (or UnHookCombo puts it back).
#pragma once

#include "platform/user/user.h"

class clsOwnerDrawCombo {
 public:
  clsOwnerDrawCombo() = default;
  ~clsOwnerDrawCombo();
  clsOwnerDrawCombo(const clsOwnerDrawCombo&) = delete;
  clsOwnerDrawCombo& operator=(const clsOwnerDrawCombo&) = delete;

  // One call serves every owner-drawn combo box of that parent; the object
  // remembers the last parent it was called for.
  void HookCombo(plat::HWND hCombo);
  void UnHookCombo();

 private:
  plat::HWND m_hCombo;
  plat::HWND m_hParent;
  plat::LONG_PTR m_PrevProc = 0;
};
