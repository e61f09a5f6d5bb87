// The window manager: classes, windows, messages, painting, input, timers.
// Standard names and values; one thread. The public header of platform/user:
// everything above the layer uses the window manager through it.
#pragma once

#include <cstdint>
#include <string>

#include "platform/base/types.h"
#include "platform/base/trace.h"
#include "platform/gdi/gdi_core.h"

namespace plat {

using WNDPROC = LRESULT (*)(HWND, UINT, WPARAM, LPARAM);
using SUBCLASSPROC = LRESULT (*)(HWND, UINT, WPARAM, LPARAM, uintptr_t id, uintptr_t refData);
using HOOKPROC = LRESULT (*)(int code, WPARAM, LPARAM);
using TIMERPROC = void (*)(HWND, UINT, uintptr_t, DWORD);
using WNDENUMPROC = BOOL (*)(HWND, LPARAM);
using ATOM = WORD;

// ---- messages ----------------------------------------------------------------
inline constexpr UINT WM_NULL = 0x0000, WM_CREATE = 0x0001, WM_DESTROY = 0x0002, WM_MOVE = 0x0003,
                      WM_SIZE = 0x0005, WM_ACTIVATE = 0x0006, WM_SETFOCUS = 0x0007,
                      WM_KILLFOCUS = 0x0008, WM_ENABLE = 0x000A, WM_SETTEXT = 0x000C,
                      WM_GETTEXT = 0x000D, WM_GETTEXTLENGTH = 0x000E, WM_PAINT = 0x000F,
                      WM_CLOSE = 0x0010, WM_QUIT = 0x0012, WM_ERASEBKGND = 0x0014,
                      WM_SYSCOLORCHANGE = 0x0015, WM_SHOWWINDOW = 0x0018, WM_SETCURSOR = 0x0020,
                      WM_MOUSEACTIVATE = 0x0021, WM_GETMINMAXINFO = 0x0024, WM_DRAWITEM = 0x002B,
                      WM_MEASUREITEM = 0x002C, WM_SETFONT = 0x0030, WM_GETFONT = 0x0031,
                      WM_WINDOWPOSCHANGING = 0x0046, WM_WINDOWPOSCHANGED = 0x0047,
                      WM_NOTIFY = 0x004E, WM_CONTEXTMENU = 0x007B, WM_NCCREATE = 0x0081,
                      WM_NCDESTROY = 0x0082, WM_NCCALCSIZE = 0x0083, WM_NCHITTEST = 0x0084,
                      WM_NCPAINT = 0x0085, WM_NCACTIVATE = 0x0086, WM_GETDLGCODE = 0x0087,
                      WM_NCMOUSEMOVE = 0x00A0, WM_NCLBUTTONDOWN = 0x00A1, WM_NCLBUTTONUP = 0x00A2,
                      WM_NCLBUTTONDBLCLK = 0x00A3, WM_NCRBUTTONDOWN = 0x00A4,
                      WM_NCRBUTTONUP = 0x00A5, WM_NCRBUTTONDBLCLK = 0x00A6,
                      WM_NCMBUTTONDOWN = 0x00A7, WM_NCMBUTTONUP = 0x00A8,
                      WM_NCMBUTTONDBLCLK = 0x00A9, WM_KEYDOWN = 0x0100, WM_KEYUP = 0x0101,
                      WM_CHAR = 0x0102, WM_SYSKEYDOWN = 0x0104, WM_SYSKEYUP = 0x0105,
                      WM_SYSCHAR = 0x0106, WM_IME_STARTCOMPOSITION = 0x010D,
                      WM_IME_ENDCOMPOSITION = 0x010E, WM_IME_COMPOSITION = 0x010F,
                      WM_INITDIALOG = 0x0110, WM_COMMAND = 0x0111, WM_TIMER = 0x0113,
                      WM_HSCROLL = 0x0114, WM_VSCROLL = 0x0115, WM_CTLCOLOREDIT = 0x0133,
                      WM_CTLCOLORLISTBOX = 0x0134, WM_CTLCOLORBTN = 0x0135,
                      WM_CTLCOLORDLG = 0x0136, WM_CTLCOLORSCROLLBAR = 0x0137,
                      WM_CTLCOLORSTATIC = 0x0138, WM_MOUSEMOVE = 0x0200,
                      WM_LBUTTONDOWN = 0x0201, WM_LBUTTONUP = 0x0202, WM_LBUTTONDBLCLK = 0x0203,
                      WM_RBUTTONDOWN = 0x0204, WM_RBUTTONUP = 0x0205, WM_RBUTTONDBLCLK = 0x0206,
                      WM_MBUTTONDOWN = 0x0207, WM_MBUTTONUP = 0x0208, WM_MBUTTONDBLCLK = 0x0209,
                      WM_MOUSEWHEEL = 0x020A, WM_PARENTNOTIFY = 0x0210,
                      WM_ENTERSIZEMOVE = 0x0231, WM_EXITSIZEMOVE = 0x0232,
                      WM_CAPTURECHANGED = 0x0215, WM_IME_CHAR = 0x0286, WM_MOUSEHOVER = 0x02A1,
                      WM_MOUSELEAVE = 0x02A3, WM_CUT = 0x0300, WM_COPY = 0x0301,
                      WM_PASTE = 0x0302, WM_CLEAR = 0x0303, WM_UNDO = 0x0304,
                      WM_DRAWCLIPBOARD = 0x0308, WM_CHANGECBCHAIN = 0x030D, WM_PRINT = 0x0317,
                      WM_PRINTCLIENT = 0x0318, WM_USER = 0x0400;

// ---- styles ------------------------------------------------------------------
inline constexpr DWORD WS_OVERLAPPED = 0, WS_POPUP = 0x80000000u, WS_CHILD = 0x40000000u,
                       WS_VISIBLE = 0x10000000u, WS_DISABLED = 0x08000000u,
                       WS_CLIPSIBLINGS = 0x04000000u, WS_CLIPCHILDREN = 0x02000000u,
                       WS_CAPTION = 0x00C00000u, WS_BORDER = 0x00800000u,
                       WS_DLGFRAME = 0x00400000u, WS_VSCROLL = 0x00200000u,
                       WS_HSCROLL = 0x00100000u, WS_SYSMENU = 0x00080000u,
                       WS_THICKFRAME = 0x00040000u, WS_GROUP = 0x00020000u,
                       WS_TABSTOP = 0x00010000u, WS_MINIMIZEBOX = 0x00020000u,
                       WS_MAXIMIZEBOX = 0x00010000u, WS_MINIMIZE = 0x20000000u,
                       WS_MAXIMIZE = 0x01000000u,
                       WS_OVERLAPPEDWINDOW = 0x00CF0000u;
// Extended style bits, kept apart from the WS_ styles in the GWL_EXSTYLE value.
inline constexpr DWORD WS_EX_DLGMODALFRAME = 0x1, WS_EX_NOPARENTNOTIFY = 0x4, WS_EX_TOPMOST = 0x8,
                       WS_EX_TRANSPARENT = 0x20, WS_EX_TOOLWINDOW = 0x80,
                       WS_EX_WINDOWEDGE = 0x100, WS_EX_CLIENTEDGE = 0x200,
                       WS_EX_CONTROLPARENT = 0x10000, WS_EX_STATICEDGE = 0x20000,
                       WS_EX_LAYERED = 0x80000, WS_EX_NOACTIVATE = 0x08000000;
// Class style bits, for the style field of WNDCLASS and WNDCLASSEX.
inline constexpr UINT CS_VREDRAW = 0x1, CS_HREDRAW = 0x2, CS_DBLCLKS = 0x8, CS_OWNDC = 0x20,
                      CS_DROPSHADOW = 0x20000;
// 0x80000000 converted to int is INT_MIN, -2147483648, far outside the ±kMaxWindowPos range of
// real positions, so it cannot be mistaken for a coordinate.
inline constexpr int CW_USEDEFAULT = static_cast<int>(0x80000000u);

// ---- window longs, class longs -------------------------------------------------
inline constexpr int GWL_WNDPROC = -4, GWL_HINSTANCE = -6, GWL_HWNDPARENT = -8, GWL_ID = -12,
                     GWL_STYLE = -16, GWL_EXSTYLE = -20, GWL_USERDATA = -21;
inline constexpr int GCL_HBRBACKGROUND = -10, GCL_HCURSOR = -12, GCL_WNDPROC = -24,
                     GCL_STYLE = -26;

// ---- structures -------------------------------------------------------------
struct WNDCLASSEX {
  // Defaults to 48, so a default-constructed WNDCLASSEX already carries its size.
  UINT cbSize = 48;
  UINT style = 0;
  WNDPROC lpfnWndProc = nullptr;
  int cbClsExtra = 0;
  int cbWndExtra = 0;
  HINSTANCE hInstance;
  HICON hIcon;
  HCURSOR hCursor;
  HBRUSH hbrBackground;  // a brush, or COLOR_x + 1
  const char* lpszMenuName = nullptr;
  const char* lpszClassName = nullptr;
  HICON hIconSm;
};
// WNDCLASSEX without cbSize and the small icon.
struct WNDCLASS {
  UINT style = 0;
  WNDPROC lpfnWndProc = nullptr;
  int cbClsExtra = 0;
  int cbWndExtra = 0;
  HINSTANCE hInstance;
  HICON hIcon;
  HCURSOR hCursor;
  HBRUSH hbrBackground;
  const char* lpszMenuName = nullptr;
  const char* lpszClassName = nullptr;
};

// The creation arguments, as WM_NCCREATE and WM_CREATE receive them through lParam.
struct CREATESTRUCT {
  void* lpCreateParams = nullptr;
  HINSTANCE hInstance;
  HMENU hMenu;
  HWND hwndParent;
  // Sizes come before positions, and y before x, in this structure's standard field order.
  int cy = 0, cx = 0, y = 0, x = 0;
  LONG style = 0;
  const char* lpszName = nullptr;
  const char* lpszClass = nullptr;
  DWORD dwExStyle = 0;
};

// The position, size and z-order placement being applied, with SWP_ flags, as WM_WINDOWPOSCHANGING
// and WM_WINDOWPOSCHANGED carry it.
struct WINDOWPOS {
  HWND hwnd;
  HWND hwndInsertAfter;
  int x = 0, y = 0, cx = 0, cy = 0;
  UINT flags = 0;
};

// Three rectangles and the WINDOWPOS being applied, as WM_NCCALCSIZE's parameter.
struct NCCALCSIZE_PARAMS {
  RECT rgrc[3];
  WINDOWPOS* lppos = nullptr;
};

// Size and tracking limits, as WM_GETMINMAXINFO asks a window to adjust them.
struct MINMAXINFO {
  POINT ptReserved, ptMaxSize, ptMaxPosition, ptMinTrackSize, ptMaxTrackSize;
};

// A queued message. A due timer fills it with the timer id in wParam, its TIMERPROC in lParam, the
// tick count in time and the cursor position in pt.
struct MSG {
  HWND hwnd;
  UINT message = 0;
  WPARAM wParam = 0;
  LPARAM lParam = 0;
  DWORD time = 0;
  POINT pt;
};

// Filled by BeginPaint and handed back to EndPaint; rcPaint is the area to repaint and fErase says
// whether the background still needs erasing.
struct PAINTSTRUCT {
  HDC hdc;
  BOOL fErase = FALSE;
  RECT rcPaint;
  BOOL fRestore = FALSE, fIncUpdate = FALSE;
};

// Fields in reverse order of a window procedure's arguments, lParam first: the record a
// WH_CALLWNDPROC hook receives.
struct CWPSTRUCT {
  LPARAM lParam = 0;
  WPARAM wParam = 0;
  UINT message = 0;
  HWND hwnd;
};

// While a TME_HOVER request is tracked, its hover deadline also bounds the message wait that
// timers compute.
struct TRACKMOUSEEVENT {
  DWORD cbSize = 24;
  DWORD dwFlags = 0;
  HWND hwndTrack;
  DWORD dwHoverTime = 0;
};


// ---- constants --------------------------------------------------------------
inline constexpr HWND HWND_TOP{0u}, HWND_BOTTOM{1u}, HWND_TOPMOST{0xFFFFFFFFu},
    HWND_NOTOPMOST{0xFFFFFFFEu};
// SetWindowPos flags; each is its own bit and they combine with |.
inline constexpr UINT SWP_NOSIZE = 0x1, SWP_NOMOVE = 0x2, SWP_NOZORDER = 0x4,
                      SWP_NOREDRAW = 0x8, SWP_NOACTIVATE = 0x10, SWP_FRAMECHANGED = 0x20,
                      SWP_SHOWWINDOW = 0x40, SWP_HIDEWINDOW = 0x80, SWP_NOOWNERZORDER = 0x200;
// Several names share a value: SW_NORMAL with SW_SHOWNORMAL, SW_MAXIMIZE with SW_SHOWMAXIMIZED.
inline constexpr int SW_HIDE = 0, SW_SHOWNORMAL = 1, SW_NORMAL = 1, SW_SHOWMINIMIZED = 2,
                     SW_SHOWMAXIMIZED = 3, SW_MAXIMIZE = 3, SW_SHOWNOACTIVATE = 4, SW_SHOW = 5,
                     SW_MINIMIZE = 6, SW_SHOWMINNOACTIVE = 7, SW_SHOWNA = 8, SW_RESTORE = 9;
// GW_HWNDFIRST, LAST, NEXT and PREV index the parent's children list; GW_OWNER gives null for
// WS_CHILD windows; any other value fails with ERROR_INVALID_PARAMETER.
inline constexpr UINT GW_HWNDFIRST = 0, GW_HWNDLAST = 1, GW_HWNDNEXT = 2, GW_HWNDPREV = 3,
                      GW_OWNER = 4, GW_CHILD = 5;
inline constexpr UINT PM_NOREMOVE = 0, PM_REMOVE = 1;
inline constexpr int WH_CALLWNDPROC = 4, HC_ACTION = 0;
// The wParam values of WM_SIZE.
inline constexpr WPARAM SIZE_RESTORED = 0, SIZE_MINIMIZED = 1, SIZE_MAXIMIZED = 2;
// Hit-test results, as WM_NCHITTEST returns them.
inline constexpr int HTERROR = -2, HTTRANSPARENT = -1, HTNOWHERE = 0, HTCLIENT = 1,
                     HTCAPTION = 2, HTSYSMENU = 3, HTMENU = 5, HTHSCROLL = 6, HTVSCROLL = 7,
                     HTLEFT = 10, HTRIGHT = 11, HTTOP = 12, HTTOPLEFT = 13, HTTOPRIGHT = 14,
                     HTBOTTOM = 15, HTBOTTOMLEFT = 16, HTBOTTOMRIGHT = 17, HTBORDER = 18;
// Results of WM_MOUSEACTIVATE: whether to activate, and whether the click is then discarded.
inline constexpr int MA_ACTIVATE = 1, MA_ACTIVATEANDEAT = 2, MA_NOACTIVATE = 3,
                     MA_NOACTIVATEANDEAT = 4;
inline constexpr WORD WA_INACTIVE = 0, WA_ACTIVE = 1, WA_CLICKACTIVE = 2;
// Key and button state bits carried in the wParam of mouse messages.
inline constexpr WPARAM MK_LBUTTON = 0x1, MK_RBUTTON = 0x2, MK_SHIFT = 0x4, MK_CONTROL = 0x8,
                        MK_MBUTTON = 0x10;
// The delta of one wheel notch in WM_MOUSEWHEEL.
inline constexpr int WHEEL_DELTA = 120;
inline constexpr DWORD TME_HOVER = 0x1, TME_LEAVE = 0x2, TME_NONCLIENT = 0x10,
                       TME_QUERY = 0x40000000u, TME_CANCEL = 0x80000000u,
                       HOVER_DEFAULT = 0xFFFFFFFFu;
// RedrawWindow flags; SetParent passes RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_FRAME to
// repaint a moved window with its frame and all its children.
inline constexpr UINT RDW_INVALIDATE = 0x1, RDW_INTERNALPAINT = 0x2, RDW_ERASE = 0x4,
                      RDW_VALIDATE = 0x8, RDW_NOINTERNALPAINT = 0x10, RDW_NOERASE = 0x20,
                      RDW_NOCHILDREN = 0x40, RDW_ALLCHILDREN = 0x80, RDW_UPDATENOW = 0x100,
                      RDW_ERASENOW = 0x200, RDW_FRAME = 0x400, RDW_NOFRAME = 0x800;
// Flags of UpdateLayeredWindow's last argument: a colour key, an alpha blend, or opaque.
inline constexpr DWORD ULW_COLORKEY = 0x1, ULW_ALPHA = 0x2, ULW_OPAQUE = 0x4;
// What WM_PRINT and WM_PRINTCLIENT draw, as bits of their lParam.
inline constexpr UINT PRF_CHECKVISIBLE = 0x1, PRF_NONCLIENT = 0x2, PRF_CLIENT = 0x4,
                      PRF_ERASEBKGND = 0x8, PRF_CHILDREN = 0x10;

// Virtual keys.
inline constexpr int VK_LBUTTON = 0x01, VK_RBUTTON = 0x02, VK_MBUTTON = 0x04, VK_BACK = 0x08,
                     VK_TAB = 0x09, VK_RETURN = 0x0D, VK_SHIFT = 0x10, VK_CONTROL = 0x11,
                     VK_MENU = 0x12, VK_PAUSE = 0x13, VK_CAPITAL = 0x14, VK_ESCAPE = 0x1B,
                     VK_SPACE = 0x20, VK_PRIOR = 0x21, VK_NEXT = 0x22, VK_END = 0x23,
                     VK_HOME = 0x24, VK_LEFT = 0x25, VK_UP = 0x26, VK_RIGHT = 0x27,
                     VK_DOWN = 0x28, VK_INSERT = 0x2D, VK_DELETE = 0x2E, VK_APPS = 0x5D, VK_NUMPAD0 = 0x60,
                     VK_MULTIPLY = 0x6A, VK_ADD = 0x6B, VK_SUBTRACT = 0x6D, VK_DECIMAL = 0x6E,
                     VK_DIVIDE = 0x6F, VK_F1 = 0x70, VK_F4 = 0x73, VK_F10 = 0x79, VK_F12 = 0x7B,
                     VK_NUMLOCK = 0x90, VK_SCROLL = 0x91, VK_LSHIFT = 0xA0, VK_RSHIFT = 0xA1,
                     VK_LCONTROL = 0xA2, VK_RCONTROL = 0xA3, VK_LMENU = 0xA4, VK_RMENU = 0xA5,
                     VK_OEM_1 = 0xBA, VK_OEM_PLUS = 0xBB, VK_OEM_COMMA = 0xBC,
                     VK_OEM_MINUS = 0xBD, VK_OEM_PERIOD = 0xBE, VK_OEM_2 = 0xBF,
                     VK_OEM_3 = 0xC0, VK_OEM_4 = 0xDB, VK_OEM_5 = 0xDC, VK_OEM_6 = 0xDD,
                     VK_OEM_7 = 0xDE;

// Cursors.
inline constexpr uintptr_t IDC_ARROW = 32512, IDC_IBEAM = 32513, IDC_WAIT = 32514,
                           IDC_CROSS = 32515, IDC_UPARROW = 32516, IDC_SIZENWSE = 32642,
                           IDC_SIZENESW = 32643, IDC_SIZEWE = 32644, IDC_SIZENS = 32645,
                           IDC_SIZEALL = 32646, IDC_NO = 32648, IDC_HAND = 32649,
                           IDC_APPSTARTING = 32650;

// Error numbers of this library.
inline constexpr uint32_t ERROR_CLASS_ALREADY_EXISTS = 1410, ERROR_CANNOT_FIND_WND_CLASS = 1407,
                          ERROR_CLASS_DOES_NOT_EXIST = 1411, ERROR_CLASS_HAS_WINDOWS = 1412,
                          ERROR_INVALID_HOOK_HANDLE = 1404, ERROR_INVALID_HOOK_FILTER = 1426,
                          ERROR_TLW_WITH_WSCHILD = 1406, ERROR_INVALID_INDEX = 1413,
                          ERROR_RESOURCE_TYPE_NOT_FOUND = 1813;

// ---- limits of this window manager ---------------------------------------------
// Window widths and heights lie in 0..kMaxWindowSize (what the words of
// WM_SIZE can carry); top-level windows, each with a backing store of its full
// size, in 0..kMaxTopLevelSize (a store of 256 MiB at the most). Positions lie
// within +-kMaxWindowPos, so coordinates summed over the tree cannot overflow.
// CreateWindowEx, SetWindowPos and the desktop's resizing clamp to these.
inline constexpr int kMaxWindowSize = 32767, kMaxTopLevelSize = 8192, kMaxWindowPos = 1 << 20;

// ---- classes ----------------------------------------------------------------
ATOM RegisterClassEx(const WNDCLASSEX* wc);
ATOM RegisterClass(const WNDCLASS* wc);
BOOL UnregisterClass(const char* name, HINSTANCE inst);
// lpszClassName comes back as the name passed in (it outlives the class).
BOOL GetClassInfo(HINSTANCE inst, const char* name, WNDCLASS* out);
BOOL GetClassInfoEx(HINSTANCE inst, const char* name, WNDCLASSEX* out);
int GetClassName(HWND hwnd, char* buf, int cap);
uintptr_t GetClassLong(HWND hwnd, int index);
uintptr_t SetClassLong(HWND hwnd, int index, uintptr_t value);
// The Ptr forms forward unchanged, since the values are already uintptr_t.
inline uintptr_t GetClassLongPtr(HWND h, int i) { return GetClassLong(h, i); }
inline uintptr_t SetClassLongPtr(HWND h, int i, uintptr_t v) { return SetClassLong(h, i, v); }

// ---- windows ----------------------------------------------------------------
HWND CreateWindowEx(DWORD exStyle, const char* className, const char* title, DWORD style, int x,
                    int y, int w, int h, HWND parent, HMENU menuOrId, HINSTANCE inst,
                    void* param);
// CreateWindowEx with no extended style.
inline HWND CreateWindow(const char* cls, const char* title, DWORD style, int x, int y, int w,
                         int h, HWND parent, HMENU menu, HINSTANCE inst, void* param) {
  return CreateWindowEx(0, cls, title, style, x, y, w, h, parent, menu, inst, param);
}
BOOL DestroyWindow(HWND hwnd);
BOOL IsWindow(HWND hwnd);
LONG_PTR GetWindowLong(HWND hwnd, int index);
LONG_PTR SetWindowLong(HWND hwnd, int index, LONG_PTR value);
// The Ptr forms forward unchanged; LONG_PTR already holds a pointer-sized value.
inline LONG_PTR GetWindowLongPtr(HWND h, int i) { return GetWindowLong(h, i); }
inline LONG_PTR SetWindowLongPtr(HWND h, int i, LONG_PTR v) { return SetWindowLong(h, i, v); }
LRESULT CallWindowProc(WNDPROC proc, HWND hwnd, UINT msg, WPARAM w, LPARAM l);
// Lets a procedure held as a LONG_PTR be called without a cast at the call site; the value is
// reinterpreted as a WNDPROC.
inline LRESULT CallWindowProc(LONG_PTR proc, HWND h, UINT m, WPARAM w, LPARAM l) {
  return CallWindowProc(reinterpret_cast<WNDPROC>(proc), h, m, w, l);
}
LRESULT DefWindowProc(HWND hwnd, UINT msg, WPARAM w, LPARAM l);

// Adds proc with id in front of the window's procedure, or only replaces refData when that (proc,
// id) pair is already present; FALSE for a null proc, an invalid window or the desktop. The first
// subclass puts SubclassChainProc in place of the window's procedure.
BOOL SetWindowSubclass(HWND hwnd, SUBCLASSPROC proc, uintptr_t id, uintptr_t refData);
// refData, when given, is set to 0 if the pair is not found.
BOOL GetWindowSubclass(HWND hwnd, SUBCLASSPROC proc, uintptr_t id, uintptr_t* refData);
// Once the last subclass is gone and no subclass call is running for the window, its own procedure
// comes back, unless the chain's procedure was replaced meanwhile.
BOOL RemoveWindowSubclass(HWND hwnd, SUBCLASSPROC proc, uintptr_t id);
// From inside a subclass procedure, calls the next older subclass, or the window's original
// procedure after the oldest; outside any subclass call it calls the original procedure directly.
LRESULT DefSubclassProc(HWND hwnd, UINT msg, WPARAM w, LPARAM l);

// Geometry.
BOOL MoveWindow(HWND hwnd, int x, int y, int w, int h, BOOL repaint);
// after is a sibling to place the window behind, or one of the HWND_ values.
BOOL SetWindowPos(HWND hwnd, HWND after, int x, int y, int cx, int cy, UINT flags);
BOOL BringWindowToTop(HWND hwnd);
BOOL GetWindowRect(HWND hwnd, RECT* r);
BOOL GetClientRect(HWND hwnd, RECT* r);
BOOL ClientToScreen(HWND hwnd, POINT* p);
BOOL ScreenToClient(HWND hwnd, POINT* p);
int MapWindowPoints(HWND from, HWND to, POINT* pts, UINT count);
BOOL AdjustWindowRectEx(RECT* r, DWORD style, BOOL menu, DWORD exStyle);
inline BOOL AdjustWindowRect(RECT* r, DWORD style, BOOL menu) {
  return AdjustWindowRectEx(r, style, menu, 0);
}

// Tree and queries.
HWND GetParent(HWND hwnd);
// A null parent means the desktop. Returns the previous parent, or null when the call fails,
// including when parent lies inside child's own subtree.
HWND SetParent(HWND child, HWND parent);
HWND GetWindow(HWND hwnd, UINT cmd);
HWND GetAncestor(HWND hwnd, UINT flags);  // GA_PARENT 1, GA_ROOT 2, GA_ROOTOWNER 3
inline constexpr UINT GA_PARENT = 1, GA_ROOT = 2, GA_ROOTOWNER = 3;
// Reaches every descendant, depth first, not only direct children; a null parent means the
// desktop, hence every window. Returns TRUE even when fn stopped the walk early; FALSE for a null
// fn or an invalid parent.
BOOL EnumChildWindows(HWND parent, WNDENUMPROC fn, LPARAM l);
HWND FindWindowEx(HWND parent, HWND after, const char* className, const char* title);
// Searches the desktop's direct children only, that is the top-level windows.
inline HWND FindWindow(const char* cls, const char* title) {
  return FindWindowEx(HWND(), HWND(), cls, title);
}
HWND GetDesktopWindow();
// TRUE only when parent is reached by climbing WS_CHILD links from hwnd; owned windows do not
// count.
BOOL IsChild(HWND parent, HWND hwnd);
BOOL IsWindowVisible(HWND hwnd);
BOOL IsWindowEnabled(HWND hwnd);
// Returns the calling thread's id whatever valid hwnd is given, and 0 for an invalid one.
DWORD GetWindowThreadProcessId(HWND hwnd, DWORD* pid);
HWND WindowFromPoint(POINT screen);
HWND ChildWindowFromPoint(HWND parent, POINT client);
// The flags combine with |; CWP_ALL, being 0, skips nothing.
inline constexpr UINT CWP_ALL = 0, CWP_SKIPINVISIBLE = 1, CWP_SKIPDISABLED = 2,
                      CWP_SKIPTRANSPARENT = 4;
HWND ChildWindowFromPointEx(HWND parent, POINT client, UINT flags);

BOOL ShowWindow(HWND hwnd, int cmd);
// Minimised (iconic) and maximised (zoomed) top-level windows.
BOOL IsIconic(HWND hwnd);
BOOL IsZoomed(HWND hwnd);
BOOL EnableWindow(HWND hwnd, BOOL enable);
// Window text (D17): UTF-8, with lengths and limits in GBK bytes. WM_GETTEXT
// takes the limit in wParam (GBK bytes, the terminating 0 included, as the
// "A" call counts it) and a std::string* in lParam, which receives the
// longest prefix of whole characters within the limit; it returns that
// prefix's GBK length. GetWindowText(h, &s, GetWindowTextLength(h) + 1)
// therefore gets the whole text.
BOOL SetWindowText(HWND hwnd, const char* text);
int GetWindowText(HWND hwnd, std::string* out, int limit);
std::string GetWindowText(HWND hwnd);  // the whole text
int GetWindowTextLength(HWND hwnd);

BOOL SetProp(HWND hwnd, const char* name, LONG_PTR value);
LONG_PTR GetProp(HWND hwnd, const char* name);
LONG_PTR RemoveProp(HWND hwnd, const char* name);

UINT RegisterWindowMessage(const char* name);

// ---- messages ------------------------------------------------------------------
LRESULT SendMessage(HWND hwnd, UINT msg, WPARAM w, LPARAM l);
BOOL PostMessage(HWND hwnd, UINT msg, WPARAM w, LPARAM l);
void PostQuitMessage(int code);
BOOL GetMessage(MSG* msg, HWND hwnd, UINT min, UINT max);
BOOL PeekMessage(MSG* msg, HWND hwnd, UINT min, UINT max, UINT remove);
BOOL TranslateMessage(const MSG* msg);
LRESULT DispatchMessage(const MSG* msg);
BOOL WaitMessage();
BOOL InSendMessage();
DWORD GetMessageTime();
DWORD GetMessagePos();

HHOOK SetWindowsHookEx(int kind, HOOKPROC proc, HINSTANCE module, DWORD threadId);
LRESULT CallNextHookEx(HHOOK hook, int code, WPARAM w, LPARAM l);
BOOL UnhookWindowsHookEx(HHOOK hook);

// ---- timers -------------------------------------------------------------------
uintptr_t SetTimer(HWND hwnd, uintptr_t id, UINT ms, TIMERPROC proc);
// Needs the exact (hwnd, id) pair; for a thread timer that is the id SetTimer returned, which may
// differ from the one asked for. No match fails with ERROR_INVALID_PARAMETER.
BOOL KillTimer(HWND hwnd, uintptr_t id);

// ---- painting ------------------------------------------------------------------
HDC GetDC(HWND hwnd);
HDC GetWindowDC(HWND hwnd);
int ReleaseDC(HWND hwnd, HDC dc);
// BeginPaint and EndPaint pair up around the painting for one WM_PAINT, with the same PAINTSTRUCT.
HDC BeginPaint(HWND hwnd, PAINTSTRUCT* ps);
BOOL EndPaint(HWND hwnd, const PAINTSTRUCT* ps);
BOOL InvalidateRect(HWND hwnd, const RECT* r, BOOL erase);
BOOL InvalidateRgn(HWND hwnd, HRGN rgn, BOOL erase);
BOOL ValidateRect(HWND hwnd, const RECT* r);
BOOL ValidateRgn(HWND hwnd, HRGN rgn);
BOOL UpdateWindow(HWND hwnd);
BOOL RedrawWindow(HWND hwnd, const RECT* r, HRGN rgn, UINT flags);
BOOL GetUpdateRect(HWND hwnd, RECT* r, BOOL erase);
int SetWindowRgn(HWND hwnd, HRGN rgn, BOOL redraw);
int GetWindowRgn(HWND hwnd, HRGN rgn);
BOOL UpdateLayeredWindow(HWND hwnd, HDC screen, const POINT* pos, const SIZE* size, HDC src,
                         const POINT* srcPos, COLORREF key, const BLENDFUNCTION* blend,
                         DWORD flags);
HWND WindowFromDC(HDC dc);

// ---- input --------------------------------------------------------------------
HWND SetCapture(HWND hwnd);
BOOL ReleaseCapture();
HWND GetCapture();
BOOL TrackMouseEvent(TRACKMOUSEEVENT* tme);
// The same call under its common-control name.
inline BOOL _TrackMouseEvent(TRACKMOUSEEVENT* tme) { return TrackMouseEvent(tme); }
BOOL GetCursorPos(POINT* p);
BOOL SetCursorPos(int x, int y);
// Key state as a 16-bit value; in the standard encoding the high bit set means the key is down.
int16_t GetKeyState(int vk);
int16_t GetAsyncKeyState(int vk);
HWND SetFocus(HWND hwnd);
HWND GetFocus();
HWND SetActiveWindow(HWND hwnd);
HWND GetActiveWindow();
BOOL SetForegroundWindow(HWND hwnd);
HWND GetForegroundWindow();
HCURSOR LoadCursor(HINSTANCE inst, uintptr_t id);
HCURSOR SetCursor(HCURSOR cursor);
HCURSOR GetCursor();
// DestroyCursor is GDI's (cursors are icons); LoadCursor's shared cursors are
// not icons and stay for the whole run.
UINT GetDoubleClickTime();

// ---- message boxes --------------------------------------------------------------
inline constexpr UINT MB_OK = 0x0, MB_OKCANCEL = 0x1, MB_YESNOCANCEL = 0x3, MB_YESNO = 0x4,
                      MB_ICONHAND = 0x10, MB_ICONERROR = 0x10, MB_ICONQUESTION = 0x20,
                      MB_ICONEXCLAMATION = 0x30, MB_ICONWARNING = 0x30,
                      MB_ICONINFORMATION = 0x40, MB_DEFBUTTON1 = 0x0, MB_DEFBUTTON2 = 0x100,
                      MB_DEFBUTTON3 = 0x200, MB_TYPEMASK = 0xF, MB_ICONMASK = 0xF0;
// The results MessageBox returns for its buttons.
inline constexpr int IDOK = 1, IDCANCEL = 2, IDYES = 6, IDNO = 7;
// Our own modal dialog, centred on its owner (disabled meanwhile) or on the
// screen; buttons "确定", "取消", "是(&Y)", "否(&N)"; 0 on failure.
int MessageBox(HWND owner, const char* text, const char* caption, UINT flags);

}  // namespace plat

#include "platform/user/menu.h"
#include "platform/user/sysparams.h"
#include "platform/user/controls/controls.h"
