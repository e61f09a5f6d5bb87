// Shared by the dialogs of this folder.
#pragma once

#include <functional>
#include <string>

#include "platform/comdlg/comdlg.h"

namespace plat::comdlg {

// The message that runs a test's WhenDialogOpens inside the modal loop.
inline constexpr UINT kRunTestMsg = 0xB3F0;

// Sets the extended error of the call in progress.
void SetError(DWORD e);
// Posts kRunTestMsg to dlg when a test waits for a dialog.
void OnDialogInit(HWND dlg);
// Handles kRunTestMsg: runs the waiting test with dlg (or with the message
// box that Ask shows). True when msg was kRunTestMsg.
bool RunTestIfAsked(HWND dlg, UINT msg);
// A message box over dlg, reachable by WhenDialogOpens.
int Ask(HWND dlg, const std::string& text, const std::string& title, UINT flags);
// Copies text into a caller's buffer (cut at a character boundary,
// NUL-terminated); the text's GBK length + 1.
LRESULT CopyOut(const std::string& text, WPARAM capacity, LPARAM buffer);
// Registers the dialog-only classes ("ToolbarWindow32", "SHELLDLL_DefView",
// the colour dialog's painted parts).
void RegisterClasses();
// True when owner is 0 or a window; otherwise CDERR_DIALOGFAILURE is set.
bool OwnerOk(HWND owner);

}  // namespace plat::comdlg
