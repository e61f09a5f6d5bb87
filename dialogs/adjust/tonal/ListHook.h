// The owner-drawn list of a dialog painted by its parent: hooked once the
// dialog is up (the caption bar takes the controls into itself when the
// window shows, so the list's parent is known only then) and let go at unload.
#pragma once

#include "Controls/shared/clsOwnerDrawCombo.h"

class ListHook {
 public:
  void Hook(plat::HWND list) {
    if (hooked_) return;
    hooked_ = true;
    draw_.HookCombo(list);
  }
  void Unhook() {
    draw_.UnHookCombo();
    hooked_ = false;
  }

 private:
  clsOwnerDrawCombo draw_;
  bool hooked_ = false;
};
