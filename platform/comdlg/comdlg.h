// The common dialogs: open and save, colour, font and print, with their
// records, flags, notifications and messages under the standard names and
// numbers. Each runs modally inside its call on "#32770" windows of the
// built-in controls. Texts are UTF-8; lengths and offsets count GBK bytes.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/base/types.h"
#include "platform/comdlg/print.h"
#include "platform/gdi/gdi.h"
#include "platform/user/user.h"

namespace plat {

using UINT_PTR = uintptr_t;

// ---- errors ---------------------------------------------------------------------------
inline constexpr DWORD CDERR_DIALOGFAILURE = 0xFFFF, CDERR_INITIALIZATION = 0x0002,
                       FNERR_BUFFERTOOSMALL = 0x3003, PDERR_NODEFAULTPRN = 0x1008;
// The extended error of the last common dialog call (0 after OK or Cancel).
DWORD CommDlgExtendedError();

// A hook of a common dialog; its answer is the dialog procedure's.
using CommDlgHook = std::function<UINT_PTR(HWND, UINT, WPARAM, LPARAM)>;

// ---- open and save ---------------------------------------------------------------------
inline constexpr DWORD OFN_READONLY = 0x1, OFN_OVERWRITEPROMPT = 0x2, OFN_HIDEREADONLY = 0x4,
                       OFN_NOCHANGEDIR = 0x8, OFN_ENABLEHOOK = 0x20, OFN_ALLOWMULTISELECT = 0x200,
                       OFN_PATHMUSTEXIST = 0x800, OFN_FILEMUSTEXIST = 0x1000, OFN_EXPLORER = 0x80000,
                       OFN_ENABLESIZING = 0x800000;

struct OPENFILENAME {
  DWORD lStructSize = 76;
  HWND hwndOwner;
  HINSTANCE hInstance;
  std::string lpstrFilter;  // "description\0patterns\0" pairs
  DWORD nFilterIndex = 0;
  std::string lpstrFile;    // in: the initial name up to its first NUL; out: the result
  DWORD nMaxFile = 0;       // GBK bytes, NULs counted; 0: no limit
  std::string lpstrFileTitle;
  DWORD nMaxFileTitle = 0;
  std::string lpstrInitialDir;
  std::string lpstrTitle;
  DWORD Flags = 0;
  WORD nFileOffset = 0, nFileExtension = 0;
  std::string lpstrDefExt;
  LPARAM lCustData = 0;
  CommDlgHook lpfnHook;
};
using OPENFILENAMEA = OPENFILENAME;

struct OFNOTIFY {
  NMHDR hdr;
  OPENFILENAME* lpOFN = nullptr;
  const char* pszFile = nullptr;
};

inline constexpr UINT CDN_FIRST = static_cast<UINT>(-601);
inline constexpr UINT CDN_INITDONE = static_cast<UINT>(-601), CDN_SELCHANGE = static_cast<UINT>(-602),
                      CDN_FOLDERCHANGE = static_cast<UINT>(-603), CDN_SHAREVIOLATION = static_cast<UINT>(-604),
                      CDN_HELP = static_cast<UINT>(-605), CDN_FILEOK = static_cast<UINT>(-606),
                      CDN_TYPECHANGE = static_cast<UINT>(-607);
inline constexpr UINT CDM_GETSPEC = 0x464, CDM_GETFILEPATH = 0x465, CDM_GETFOLDERPATH = 0x466,
                      CDM_SETCONTROLTEXT = 0x468, CDM_HIDECONTROL = 0x469, CDM_SETDEFEXT = 0x46A;

// Control ids of the open and save dialog.
inline constexpr int stc2 = 0x441, stc3 = 0x442, stc4 = 0x443, lst1 = 0x460, lst2 = 0x461, cmb1 = 0x470,
                     cmb2 = 0x471, edt1 = 0x480;
inline constexpr int kFileListId = 1;  // the "SysListView32" inside lst2

BOOL GetOpenFileName(OPENFILENAME* ofn);
BOOL GetSaveFileName(OPENFILENAME* ofn);
inline BOOL GetOpenFileNameA(OPENFILENAME* ofn) { return GetOpenFileName(ofn); }
inline BOOL GetSaveFileNameA(OPENFILENAME* ofn) { return GetSaveFileName(ofn); }

// ---- colour ----------------------------------------------------------------------------
inline constexpr DWORD CC_RGBINIT = 0x1, CC_FULLOPEN = 0x2, CC_PREVENTFULLOPEN = 0x4, CC_ENABLEHOOK = 0x10,
                       CC_SOLIDCOLOR = 0x80;
struct CHOOSECOLOR {
  DWORD lStructSize = 36;
  HWND hwndOwner;
  HINSTANCE hInstance;
  COLORREF rgbResult = 0;
  COLORREF* lpCustColors = nullptr;  // 16 colours
  DWORD Flags = 0;
  LPARAM lCustData = 0;
  CommDlgHook lpfnHook;
};
using CHOOSECOLORA = CHOOSECOLOR;
// Control ids of the colour dialog.
inline constexpr int COLOR_HUE = 703, COLOR_SAT = 704, COLOR_LUM = 705, COLOR_RED = 706, COLOR_GREEN = 707,
                     COLOR_BLUE = 708, COLOR_CURRENT = 709, COLOR_RAINBOW = 710, COLOR_LUMSCROLL = 702,
                     COLOR_BOX1 = 720, COLOR_CUSTOM1 = 721, COLOR_ADD = 712, COLOR_MIX = 719,
                     COLOR_SOLID = 713;
BOOL ChooseColor(CHOOSECOLOR* cc);
inline BOOL ChooseColorA(CHOOSECOLOR* cc) { return ChooseColor(cc); }

// ---- font ------------------------------------------------------------------------------
inline constexpr DWORD CF_SCREENFONTS = 0x1, CF_PRINTERFONTS = 0x2, CF_BOTH = 0x3, CF_INITTOLOGFONTSTRUCT = 0x40,
                       CF_EFFECTS = 0x100, CF_FORCEFONTEXIST = 0x10000;
inline constexpr WORD BOLD_FONTTYPE = 0x100, ITALIC_FONTTYPE = 0x200, REGULAR_FONTTYPE = 0x400,
                      SCREEN_FONTTYPE = 0x2000;
struct CHOOSEFONT {
  DWORD lStructSize = 60;
  HWND hwndOwner;
  HDC hDC;
  LOGFONT* lpLogFont = nullptr;
  int iPointSize = 0;  // tenths of a point
  DWORD Flags = 0;
  COLORREF rgbColors = 0;
  LPARAM lCustData = 0;
  WORD nFontType = 0;
};
using CHOOSEFONTA = CHOOSEFONT;
// Control ids of the font dialog.
// Each box is an "Edit" over its "ListBox".
inline constexpr int edtFont = 0x480, edtStyle = 0x481, edtSize = 0x482, lstFont = 0x470, lstStyle = 0x471,
                     lstSize = 0x472, stc5Sample = 0x444;
BOOL ChooseFont(CHOOSEFONT* cf);
inline BOOL ChooseFontA(CHOOSEFONT* cf) { return ChooseFont(cf); }

// ---- print -----------------------------------------------------------------------------
inline constexpr DWORD PD_ALLPAGES = 0x0, PD_SELECTION = 0x1, PD_PAGENUMS = 0x2, PD_COLLATE = 0x10,
                       PD_PRINTTOFILE = 0x20, PD_RETURNDC = 0x100, PD_SHOWHELP = 0x800;
struct PRINTDLG {
  DWORD lStructSize = 66;
  HWND hwndOwner;
  HGLOBAL hDevMode, hDevNames;
  HDC hDC;
  DWORD Flags = 0;
  WORD nFromPage = 0, nToPage = 0, nMinPage = 0, nMaxPage = 0, nCopies = 0;
  HINSTANCE hInstance;
  LPARAM lCustData = 0;
};
using PRINTDLGA = PRINTDLG;
// Control ids of the print dialog.
inline constexpr int kPdPrinter = 0x470, kPdToFile = 0x410, kPdAll = 0x420, kPdSelection = 0x421,
                     kPdPages = 0x422, kPdFrom = 0x480, kPdTo = 0x481, kPdCopies = 0x482, kPdCollate = 0x411;
BOOL PrintDlg(PRINTDLG* pd);
inline BOOL PrintDlgA(PRINTDLG* pd) { return PrintDlg(pd); }

namespace test {
// Runs fn with the next common dialog's handle once its modal loop has
// started (one dialog; set it again for the next). Tests drive the dialog
// from fn through the backend's test input.
void WhenDialogOpens(std::function<void(HWND)> fn);
}  // namespace test

}  // namespace plat
