// The open and save dialog with an embedded preview: the hook moves the
// preview panel (fDialogEx) into the dialog once it has initialised and
// decodes each selected file into the shared PreviewDIB, which Open then
// makes the document. One dialog at a time.
#pragma once

#include <cstdint>
#include <string>

#include "image/cDIB.h"
#include "platform/base/types.h"
#include "platform/comdlg/comdlg.h"

class fDialogEx;

namespace mDialogEx {

// ---- state of the module ----
// The dialog window (the parent of the hook's window); 0 until it has initialised.
inline plat::HWND hDialog;
// The panel the caller passed.
inline fDialogEx* PreviewForm = nullptr;
// The panel's parent before it was embedded; 0 when it is not embedded.
inline plat::HWND hOldParent;
inline bool OpenMode = false;
// The filter list as the dialog received it (NUL-separated, padded).
inline std::string FilterText;
// The pattern of the type last chosen in a save dialog ("*.GIF"); kept
// from one dialog to the next.
inline std::string TypePattern;
// The path the dialog last reported on a selection change; kept.
inline std::string LastPath;

// The picture the preview decoded last, made on first use.
cDIB& PreviewDIB();
// Drops it, so the next use starts with an empty picture.
void ReleasePreviewDIB();
// The path and frame PreviewDIB holds ("" when it holds no decode).
const std::string& PreviewPath();
int32_t PreviewFrame();

// Shows the open (OpenMode) or save dialog with PreviewForm embedded.
// Filter: descriptions and pattern lists separated by "|", rewritten with
// NULs; FilterIndex 0 is derived from InitFile and written back;
// OwnerWindow 0 means the main window, whose handle is written back.
// Returns the chosen path, "" when cancelled or failed.
std::string ShowFileDialogEx(const std::string& InitFile, std::string& Filter, int32_t& FilterIndex,
                             const std::string& Title, bool OpenMode, fDialogEx& PreviewForm,
                             plat::HWND& OwnerWindow);

// The dialog's hook; always 0.
plat::UINT_PTR FileDialogHook(plat::HWND hWnd, plat::UINT Msg, plat::WPARAM wParam, plat::LPARAM lParam);
// The pattern of the type chosen in the type box when it is a single one; else "".
std::string GetFilterPattern();
// 1-based position of the first single-pattern entry of FilterText that
// matches the name's extension.
int32_t FilterIndexFromFile(const std::string& FileName);
// The name of the file selected in the list when a selection change left
// the dialog's path unchanged; else "".
std::string GetSelectedName();
void EmbedPreview(bool Embed);
// Decodes the dialog's current path into PreviewDIB and shows it on the panel.
void PreviewFile();
// The text up to its first NUL.
std::string TrimNul(const std::string& s);

// The picture Open makes the document from the chosen path: PreviewDIB when
// the preview decoded exactly that path, otherwise the path decoded now
// (without EXIF, at the frame the panel shows for it, else the first).
// False, with PreviewDIB unchanged, when the file does not decode.
bool DecodeChosenFile(const std::string& path, const fDialogEx* panel);
// Records that PreviewDIB now holds frame `frame` of `path` (the panel's frame buttons).
void NotePreviewDecode(const std::string& path, int32_t frame);

// The preview switch and zoom choice: the main window's, or the module's
// own while there is no main window.
bool DialogPreview();
void DialogPreview(bool v);
int32_t DialogFitMode();
void DialogFitMode(int32_t v);

}  // namespace mDialogEx
