// The built-in controls and dialog boxes: styles, messages, notifications,
// structures and calls, with the standard names and values. Included by
// user.h; text follows D17 (UTF-8 inside, lengths and offsets in GBK bytes).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/base/types.h"

#include "platform/user/owner_draw.h"
#include "platform/user/user.h"  // MSG; user.h includes this header at its end

namespace plat {

using INT_PTR = intptr_t;

// Texts copied into a caller's buffer of cap bytes (LB_GETTEXT,
// CB_GETLBTEXT, LVM_GETITEMTEXT): never written past cap, cut at a
// character boundary and NUL-terminated.
struct TextOutBuf {
  // The caller's buffer; CopyToBuffer writes nothing when it is null.
  char* buf = nullptr;
  // The capacity counts the terminating NUL, so at most cap - 1 text bytes are written. A cap of 0
  // writes nothing and returns 0.
  size_t cap = 0;
};

// ---- Button -------------------------------------------------------------------
inline constexpr DWORD BS_PUSHBUTTON = 0x0, BS_DEFPUSHBUTTON = 0x1, BS_CHECKBOX = 0x2,
                       BS_AUTOCHECKBOX = 0x3, BS_RADIOBUTTON = 0x4, BS_3STATE = 0x5,
                       BS_AUTO3STATE = 0x6, BS_GROUPBOX = 0x7, BS_AUTORADIOBUTTON = 0x9,
                       BS_OWNERDRAW = 0xB, BS_TYPEMASK = 0xF, BS_BITMAP = 0x80;
// UpdateDefault sends BM_SETSTYLE with BS_DEFPUSHBUTTON or BS_PUSHBUTTON to move the default
// frame. Mnemonics and arrow keys send BM_CLICK to press a button.
inline constexpr UINT BM_GETCHECK = 0xF0, BM_SETCHECK = 0xF1, BM_GETSTATE = 0xF2,
                      BM_SETSTATE = 0xF3, BM_SETSTYLE = 0xF4, BM_CLICK = 0xF5,
                      BM_SETIMAGE = 0xF7;
// BST_UNCHECKED, BST_CHECKED and BST_INDETERMINATE are values for BM_SETCHECK and BM_GETCHECK,
// while BST_PUSHED and BST_FOCUS are separate bits. CheckRadioButton sends BST_CHECKED to one id
// and BST_UNCHECKED to the others in its range.
inline constexpr WPARAM BST_UNCHECKED = 0, BST_CHECKED = 1, BST_INDETERMINATE = 2,
                        BST_PUSHED = 4, BST_FOCUS = 8;
// This code goes in the high word of WM_COMMAND's wParam. A dialog without its own procedure ends
// on it when the id is IDOK or IDCANCEL.
inline constexpr WORD BN_CLICKED = 0;

// ---- Static -------------------------------------------------------------------
inline constexpr DWORD SS_LEFT = 0x0, SS_CENTER = 0x1, SS_RIGHT = 0x2, SS_ETCHEDHORZ = 0x10,
                       SS_BITMAP = 0xE, SS_NOPREFIX = 0x80, SS_NOTIFY = 0x100,
                       SS_CENTERIMAGE = 0x200, SS_SUNKEN = 0x1000, SS_TYPEMASK = 0x1F;
inline constexpr UINT STM_SETIMAGE = 0x172, STM_GETIMAGE = 0x173;
inline constexpr WPARAM IMAGE_BITMAP = 0;
// STN_CLICKED has the same value as BN_CLICKED, so the code alone does not tell a static apart
// from a button.
inline constexpr WORD STN_CLICKED = 0, STN_DBLCLK = 1;

// ---- Edit ---------------------------------------------------------------------
inline constexpr DWORD ES_LEFT = 0x0, ES_CENTER = 0x1, ES_RIGHT = 0x2, ES_MULTILINE = 0x4,
                       ES_PASSWORD = 0x20, ES_AUTOVSCROLL = 0x40, ES_AUTOHSCROLL = 0x80,
                       ES_NOHIDESEL = 0x100, ES_READONLY = 0x800, ES_WANTRETURN = 0x1000,
                       ES_NUMBER = 0x2000;
// EM_LIMITTEXT and EM_SETLIMITTEXT are one message (0xC5). EM_SETSEL with 0 and -1 selects all the
// text; FocusControl sends it to controls that report DLGC_HASSETSEL.
inline constexpr UINT EM_GETSEL = 0xB0, EM_SETSEL = 0xB1, EM_SCROLLCARET = 0xB7,
                      EM_GETMODIFY = 0xB8, EM_SETMODIFY = 0xB9, EM_GETLINECOUNT = 0xBA,
                      EM_LINEINDEX = 0xBB, EM_LINELENGTH = 0xC1, EM_REPLACESEL = 0xC2,
                      EM_GETLINE = 0xC4, EM_LIMITTEXT = 0xC5, EM_SETLIMITTEXT = 0xC5,
                      EM_CANUNDO = 0xC6, EM_UNDO = 0xC7, EM_LINEFROMCHAR = 0xC9,
                      EM_GETFIRSTVISIBLELINE = 0xCE, EM_SETREADONLY = 0xCF,
                      EM_EMPTYUNDOBUFFER = 0xCD, EM_SETPASSWORDCHAR = 0xCC,
                      EM_GETLIMITTEXT = 0xD5, EM_POSFROMCHAR = 0xD6, EM_CHARFROMPOS = 0xD7;
// Edit notices travel in the high word of WM_COMMAND's wParam.
inline constexpr WORD EN_SETFOCUS = 0x100, EN_KILLFOCUS = 0x200, EN_CHANGE = 0x300,
                      EN_UPDATE = 0x400, EN_ERRSPACE = 0x500, EN_MAXTEXT = 0x501,
                      EN_HSCROLL = 0x601, EN_VSCROLL = 0x602;

// ---- ListBox ------------------------------------------------------------------
inline constexpr DWORD LBS_NOTIFY = 0x1, LBS_SORT = 0x2, LBS_NOREDRAW = 0x4,
                       LBS_MULTIPLESEL = 0x8, LBS_OWNERDRAWFIXED = 0x10,
                       LBS_OWNERDRAWVARIABLE = 0x20, LBS_HASSTRINGS = 0x40,
                       LBS_USETABSTOPS = 0x80, LBS_NOINTEGRALHEIGHT = 0x100,
                       LBS_WANTKEYBOARDINPUT = 0x400, LBS_EXTENDEDSEL = 0x800, LBS_DISABLENOSCROLL = 0x1000,
                       LBS_STANDARD = 0xA00003;
// Item indices and lengths come back as LRESULT, with the negative LB_ERR values below marking
// failure.
inline constexpr UINT LB_ADDSTRING = 0x180, LB_INSERTSTRING = 0x181, LB_DELETESTRING = 0x182,
                      LB_RESETCONTENT = 0x184, LB_SETSEL = 0x185, LB_SETCURSEL = 0x186,
                      LB_GETSEL = 0x187, LB_GETCURSEL = 0x188, LB_GETTEXT = 0x189,
                      LB_GETTEXTLEN = 0x18A, LB_GETCOUNT = 0x18B, LB_SELECTSTRING = 0x18C,
                      LB_GETTOPINDEX = 0x18E, LB_FINDSTRING = 0x18F, LB_GETSELCOUNT = 0x190,
                      LB_GETSELITEMS = 0x191, LB_SETTOPINDEX = 0x197, LB_GETITEMRECT = 0x198,
                      LB_GETITEMDATA = 0x199, LB_SETITEMDATA = 0x19A, LB_SELITEMRANGE = 0x19B,
                      LB_SETCARETINDEX = 0x19E, LB_GETCARETINDEX = 0x19F,
                      LB_SETITEMHEIGHT = 0x1A0, LB_GETITEMHEIGHT = 0x1A1,
                      LB_FINDSTRINGEXACT = 0x1A2, LB_ITEMFROMPOINT = 0x1A9;
// LB_OKAY is 0 and so is a valid index, so callers must compare with LB_ERR and LB_ERRSPACE rather
// than test for zero.
inline constexpr LRESULT LB_OKAY = 0, LB_ERR = -1, LB_ERRSPACE = -2;
// LBN_ERRSPACE is 0xFFFE, the 16-bit form of -2, so it fits the WORD code of WM_COMMAND.
inline constexpr WORD LBN_ERRSPACE = 0xFFFE, LBN_SELCHANGE = 1, LBN_DBLCLK = 2,
                      LBN_SELCANCEL = 3, LBN_SETFOCUS = 4, LBN_KILLFOCUS = 5;

// ---- ComboBox -----------------------------------------------------------------
inline constexpr DWORD CBS_SIMPLE = 0x1, CBS_DROPDOWN = 0x2, CBS_DROPDOWNLIST = 0x3,
                       CBS_OWNERDRAWFIXED = 0x10, CBS_OWNERDRAWVARIABLE = 0x20,
                       CBS_AUTOHSCROLL = 0x40, CBS_SORT = 0x100, CBS_HASSTRINGS = 0x200;
inline constexpr UINT CB_GETEDITSEL = 0x140, CB_LIMITTEXT = 0x141, CB_SETEDITSEL = 0x142,
                      CB_ADDSTRING = 0x143, CB_DELETESTRING = 0x144, CB_GETCOUNT = 0x146,
                      CB_GETCURSEL = 0x147, CB_GETLBTEXT = 0x148, CB_GETLBTEXTLEN = 0x149,
                      CB_INSERTSTRING = 0x14A, CB_RESETCONTENT = 0x14B, CB_FINDSTRING = 0x14C,
                      CB_SELECTSTRING = 0x14D, CB_SETCURSEL = 0x14E, CB_SHOWDROPDOWN = 0x14F,
                      CB_GETITEMDATA = 0x150, CB_SETITEMDATA = 0x151,
                      CB_GETDROPPEDCONTROLRECT = 0x152, CB_SETITEMHEIGHT = 0x153,
                      CB_GETITEMHEIGHT = 0x154, CB_GETDROPPEDSTATE = 0x157,
                      CB_FINDSTRINGEXACT = 0x158;
// These work like the list box results: compare with CB_ERR rather than testing for zero.
inline constexpr LRESULT CB_OKAY = 0, CB_ERR = -1, CB_ERRSPACE = -2;
// CBN_ERRSPACE is 0xFFFF, the 16-bit form of -1.
inline constexpr WORD CBN_ERRSPACE = 0xFFFF, CBN_SELCHANGE = 1, CBN_DBLCLK = 2,
                      CBN_SETFOCUS = 3, CBN_KILLFOCUS = 4, CBN_EDITCHANGE = 5,
                      CBN_EDITUPDATE = 6, CBN_DROPDOWN = 7, CBN_CLOSEUP = 8,
                      CBN_SELENDOK = 9, CBN_SELENDCANCEL = 10;

// ---- ScrollBar ------------------------------------------------------------------
inline constexpr DWORD SBS_HORZ = 0x0, SBS_VERT = 0x1;
// SB_HORZ and SB_VERT name a window's own bars, while SB_CTL names the bar of a "ScrollBar"
// control itself.
inline constexpr int SB_HORZ = 0, SB_VERT = 1, SB_CTL = 2, SB_BOTH = 3;
// Pairs such as SB_LINEUP and SB_LINELEFT share a value because the same code serves either
// orientation.
inline constexpr WORD SB_LINEUP = 0, SB_LINELEFT = 0, SB_LINEDOWN = 1, SB_LINERIGHT = 1,
                      SB_PAGEUP = 2, SB_PAGELEFT = 2, SB_PAGEDOWN = 3, SB_PAGERIGHT = 3,
                      SB_THUMBPOSITION = 4, SB_THUMBTRACK = 5, SB_TOP = 6, SB_LEFT = 6,
                      SB_BOTTOM = 7, SB_RIGHT = 7, SB_ENDSCROLL = 8;
inline constexpr UINT SBM_SETPOS = 0xE0, SBM_GETPOS = 0xE1, SBM_SETRANGE = 0xE2,
                      SBM_GETRANGE = 0xE3, SBM_ENABLE_ARROWS = 0xE4,
                      SBM_SETRANGEREDRAW = 0xE6, SBM_SETSCROLLINFO = 0xE9,
                      SBM_GETSCROLLINFO = 0xEA;
// SIF_ALL is 1 | 2 | 4 | 0x10, which is range, page, position and track position, leaving out
// SIF_DISABLENOSCROLL.
inline constexpr UINT SIF_RANGE = 0x1, SIF_PAGE = 0x2, SIF_POS = 0x4,
                      SIF_DISABLENOSCROLL = 0x8, SIF_TRACKPOS = 0x10, SIF_ALL = 0x17;
// ESB_DISABLE_BOTH is the two one-sided bits together (1 | 2).
inline constexpr UINT ESB_ENABLE_BOTH = 0, ESB_DISABLE_LTUP = 1, ESB_DISABLE_RTDN = 2,
                      ESB_DISABLE_BOTH = 3;
struct SCROLLINFO {
  // 28 is seven 4-byte fields, the size of this struct when int and UINT are 4 bytes.
  UINT cbSize = 28;
  // SIF_ bits that pick which of the fields below are meant.
  UINT fMask = 0;
  int nMin = 0, nMax = 0;
  UINT nPage = 0;
  int nPos = 0, nTrackPos = 0;
};
// The scroll bars of a window (SB_HORZ, SB_VERT: the bars of WS_HSCROLL and
// WS_VSCROLL) or of a "ScrollBar" control (SB_CTL).
int SetScrollInfo(HWND hwnd, int bar, const SCROLLINFO* si, BOOL redraw);
BOOL GetScrollInfo(HWND hwnd, int bar, SCROLLINFO* si);
int SetScrollPos(HWND hwnd, int bar, int pos, BOOL redraw);
int GetScrollPos(HWND hwnd, int bar);
BOOL SetScrollRange(HWND hwnd, int bar, int min, int max, BOOL redraw);
BOOL GetScrollRange(HWND hwnd, int bar, int* min, int* max);
BOOL ShowScrollBar(HWND hwnd, int bar, BOOL show);
BOOL EnableScrollBar(HWND hwnd, UINT bar, UINT arrows);

// ---- tooltips ---------------------------------------------------------------------
inline constexpr const char* TOOLTIPS_CLASS = "tooltips_class32";
inline constexpr DWORD TTS_ALWAYSTIP = 0x1, TTS_NOPREFIX = 0x2;
inline constexpr UINT TTF_IDISHWND = 0x1, TTF_CENTERTIP = 0x2, TTF_SUBCLASS = 0x10;
// TTM_ADDTOOL and TTM_ADDTOOLA are one message, just as TOOLINFOA is the same struct as TOOLINFO.
inline constexpr UINT TTM_ACTIVATE = 0x401, TTM_SETDELAYTIME = 0x403, TTM_ADDTOOL = 0x404,
                      TTM_ADDTOOLA = 0x404, TTM_DELTOOL = 0x405, TTM_NEWTOOLRECT = 0x406,
                      TTM_RELAYEVENT = 0x407, TTM_GETTOOLCOUNT = 0x40D,
                      TTM_UPDATETIPTEXT = 0x40C, TTM_GETDELAYTIME = 0x415,
                      TTM_SETMAXTIPWIDTH = 0x418, TTM_GETMAXTIPWIDTH = 0x419, TTM_POP = 0x41C;
// Selectors that go in wParam of TTM_SETDELAYTIME and TTM_GETDELAYTIME.
inline constexpr WPARAM TTDT_AUTOMATIC = 0, TTDT_RESHOW = 1, TTDT_AUTOPOP = 2,
                        TTDT_INITIAL = 3;
struct TOOLINFO {
  UINT cbSize = 40;
  // TTF_ bits; with TTF_IDISHWND, uId holds a window handle instead of a number.
  UINT uFlags = 0;
  HWND hwnd;
  uintptr_t uId = 0;
  RECT rect{};
  HINSTANCE hinst;
  const char* lpszText = nullptr;
  LPARAM lParam = 0;
};
using TOOLINFOA = TOOLINFO;

// ---- list view (the file dialog's list) --------------------------------------------
inline constexpr const char* WC_LISTVIEW = "SysListView32";
// LVS_ICON to LVS_LIST are the view modes 0–3 in the low two bits; LVS_SINGLESEL and
// LVS_SHOWSELALWAYS are flags above them.
inline constexpr DWORD LVS_ICON = 0x0, LVS_REPORT = 0x1, LVS_SMALLICON = 0x2, LVS_LIST = 0x3,
                       LVS_SINGLESEL = 0x4, LVS_SHOWSELALWAYS = 0x8;
inline constexpr UINT LVM_FIRST = 0x1000, LVM_GETITEMCOUNT = 0x1004, LVM_DELETEITEM = 0x1008,
                      LVM_DELETEALLITEMS = 0x1009, LVM_GETNEXTITEM = 0x100C,
                      LVM_ENSUREVISIBLE = 0x1013, LVM_SETITEMSTATE = 0x102B,
                      LVM_GETITEMSTATE = 0x102C, LVM_GETITEMTEXT = 0x102D,
                      LVM_GETSELECTEDCOUNT = 0x1032, LVM_INSERTITEM = 0x1007,
                      LVM_SETITEMTEXT = 0x102E;
// LVNI_ALL is 0, meaning no state filter.
inline constexpr UINT LVNI_ALL = 0x0, LVNI_FOCUSED = 0x1, LVNI_SELECTED = 0x2;
// LVIF_ bits in `mask` say which LVITEM fields are meaningful.
inline constexpr UINT LVIF_TEXT = 0x1, LVIF_IMAGE = 0x2, LVIF_PARAM = 0x4, LVIF_STATE = 0x8;
// LVIS_ bits used in state and stateMask.
inline constexpr UINT LVIS_FOCUSED = 0x1, LVIS_SELECTED = 0x2;
struct LVITEM {
  UINT mask = 0;
  int iItem = 0, iSubItem = 0;
  UINT state = 0, stateMask = 0;
  // LVM_GETITEMTEXT: the buffer (a TextOutBuf*); LVM_INSERTITEM, LVM_SETITEMTEXT:
  // the UTF-8 text.
  const char* pszText = nullptr;
  int cchTextMax = 0;
  int iImage = 0;
  LPARAM lParam = 0;
};
// NMHDR comes first in every notification struct, as in NMLISTVIEW below, so a pointer to one can
// be read as a pointer to its header.
struct NMHDR {
  HWND hwndFrom;
  uintptr_t idFrom = 0;
  UINT code = 0;
};
struct NMLISTVIEW {
  NMHDR hdr;
  // -1 means the notice concerns no particular item.
  int iItem = -1, iSubItem = 0;
  UINT uNewState = 0, uOldState = 0, uChanged = 0;
  POINT ptAction{};
  LPARAM lParam = 0;
};
// Negative codes stored as UINT wrap around (-2 becomes 0xFFFFFFFE), so compare against these
// constants, never against small numbers.
inline constexpr UINT NM_CLICK = static_cast<UINT>(-2), NM_DBLCLK = static_cast<UINT>(-3),
                      NM_SETFOCUS = static_cast<UINT>(-7), NM_KILLFOCUS = static_cast<UINT>(-8),
                      LVN_ITEMCHANGED = static_cast<UINT>(-101),
                      LVN_ITEMACTIVATE = static_cast<UINT>(-114);

// ---- common controls ----------------------------------------------------------------
struct INITCOMMONCONTROLSEX {
  // 8 is the two DWORD fields of this struct.
  DWORD dwSize = 8;
  DWORD dwICC = 0;
};
// The controls exist without them: both return TRUE.
void InitCommonControls();
BOOL InitCommonControlsEx(const INITCOMMONCONTROLSEX* icc);

// ---- dialog boxes ("#32770") ------------------------------------------------------------
inline constexpr const char* WC_DIALOG = "#32770";
// Of these, MakeDialog reads DS_CENTER: a top-level dialog is centred over its owner's top-level
// window, or over the desktop, and kept on the desktop.
inline constexpr DWORD DS_MODALFRAME = 0x80, DS_SETFONT = 0x40, DS_CENTER = 0x800,
                       DS_CONTROL = 0x400;
// DM_GETDEFID answers with the id in the low word and DC_HASDEFID in the high word. DM_SETDEFID
// takes the id in wParam and moves the default frame at once.
inline constexpr UINT DM_GETDEFID = 0x400, DM_SETDEFID = 0x401;
// The high-word marker that IsDialogMessage checks before trusting DM_GETDEFID's low word, falling
// back to IDOK otherwise.
inline constexpr WPARAM DC_HASDEFID = 0x534B;
// Replies to WM_GETDLGCODE, combined with OR. A control that reports WANTTAB, WANTARROWS or
// WANTALLKEYS keeps those keys from dialog navigation. DLGC_WANTMESSAGE has the same value as
// DLGC_WANTALLKEYS.
inline constexpr LRESULT DLGC_WANTARROWS = 0x1, DLGC_WANTTAB = 0x2, DLGC_WANTALLKEYS = 0x4,
                         DLGC_WANTMESSAGE = 0x4, DLGC_HASSETSEL = 0x8,
                         DLGC_DEFPUSHBUTTON = 0x10, DLGC_UNDEFPUSHBUTTON = 0x20,
                         DLGC_RADIOBUTTON = 0x40, DLGC_WANTCHARS = 0x80, DLGC_STATIC = 0x100,
                         DLGC_BUTTON = 0x2000;
// Index 0 of the dialog's extra window bytes. When a dialog procedure returns nonzero for a
// message other than WM_INITDIALOG or a WM_CTLCOLOR* message, the reply is taken from here.
inline constexpr int DWL_MSGRESULT = 0, DWLP_MSGRESULT = 0;
using DLGPROC = INT_PTR (*)(HWND, UINT, WPARAM, LPARAM);

// A dialog template written in code: the dialog and its controls in tab
// order, positions and sizes in pixels of the client area.
struct DlgItemTemplate {
  // Compared with "button" by SameName when a BS_DEFPUSHBUTTON item sets the default id.
  std::string className;  // "Button", "Edit", … or a registered class
  std::string text;
  DWORD style = 0;        // WS_CHILD | WS_VISIBLE are added
  DWORD exStyle = 0;
  // Relative to the dialog's client area.
  int x = 0, y = 0, cx = 0, cy = 0;
  // Becomes the control's window id, which GetDlgItem looks up; the last BS_DEFPUSHBUTTON button's
  // id becomes the default id.
  int id = 0;
};
struct DlgTemplate {
  std::string title;
  DWORD style = 0x80000000u | 0x00C00000u | 0x80000u;  // WS_POPUP | WS_CAPTION | WS_SYSMENU
  DWORD exStyle = 0;
  int x = 0, y = 0, cx = 0, cy = 0;  // client size; DS_CENTER centres on the owner
  HFONT font;                        // 0: the GUI font
  // Created in this order, which fixes both the tab order and the WS_GROUP groups. If any item
  // cannot be created, the whole dialog is destroyed.
  std::vector<DlgItemTemplate> items;
};
// A modeless dialog: WM_SETFONT to each control, then WM_INITDIALOG(focus
// control, param); the focus goes to the first tab stop unless
// WM_INITDIALOG returns FALSE. dlgProc may be null.
HWND CreateDialogIndirectParam(HINSTANCE inst, const DlgTemplate* tpl, HWND owner, DLGPROC proc,
                               LPARAM param);
// Modal: the owner's top-level window is disabled until EndDialog; returns
// EndDialog's result, or -1 when the dialog could not be made.
INT_PTR DialogBoxIndirectParam(HINSTANCE inst, const DlgTemplate* tpl, HWND owner, DLGPROC proc,
                               LPARAM param);
// Marks the dialog ended with its result. A modal dialog is destroyed by its loop, while a
// modeless one is only hidden.
BOOL EndDialog(HWND dlg, INT_PTR result);
// Keyboard navigation of a dialog (Tab, arrows in groups, Enter, Esc,
// mnemonics): TRUE when msg was a dialog key and has been handled.
BOOL IsDialogMessage(HWND dlg, MSG* msg);
// Searches direct children only, returning the first with the id; when none matches it returns
// null and sets an error.
HWND GetDlgItem(HWND dlg, int id);
// Returns 0 for a window without WS_CHILD.
int GetDlgCtrlID(HWND hwnd);
BOOL SetDlgItemText(HWND dlg, int id, const char* text);
// out is cleared and 0 returned when the control does not exist.
UINT GetDlgItemText(HWND dlg, int id, std::string* out, int limit);
// Accepts spaces around the number, a sign only when isSigned, and at least one digit. Anything
// else, a value over 0xFFFFFFFF, or a signed value outside int32 returns 0 with *ok FALSE.
UINT GetDlgItemInt(HWND dlg, int id, BOOL* ok, BOOL isSigned);
// With isSigned, value is printed as an int, so 0xFFFFFFFF becomes "-1".
BOOL SetDlgItemInt(HWND dlg, int id, UINT value, BOOL isSigned);
// Returns 0 when the control is missing, which cannot be told apart from a reply of 0.
LRESULT SendDlgItemMessage(HWND dlg, int id, UINT msg, WPARAM w, LPARAM l);
// TRUE whenever the control exists, whatever it replies.
BOOL CheckDlgButton(HWND dlg, int id, UINT check);
UINT IsDlgButtonChecked(HWND dlg, int id);
// Covers ids first to last inclusive, skipping missing ones; a check outside that range unchecks
// them all.
BOOL CheckRadioButton(HWND dlg, int first, int last, int check);
// Wraps around at either end. A null ctl gives the first tab stop, or the last when previous is
// set.
HWND GetNextDlgTabItem(HWND dlg, HWND ctl, BOOL previous);
// Moves only inside ctl's WS_GROUP group; returns null when ctl is not one of the dialog's
// controls.
HWND GetNextDlgGroupItem(HWND dlg, HWND ctl, BOOL previous);
LRESULT DefDlgProc(HWND dlg, UINT msg, WPARAM w, LPARAM l);

}  // namespace plat
