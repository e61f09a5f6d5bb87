// Window manager state shared by the files of platform/user, and only by
// them (the backend reads windows through backend_iface.h). Window objects are
// always reached through their handle: code never keeps a WindowObj* across a
// call that may run a window procedure. Each group below names the file that
// implements it.
#pragma once

#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/handles.h"
#include "platform/base/trace.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/user/backend_iface.h"
#include "platform/user/user.h"

namespace plat::user {

// System parameters the layer follows (D22).
inline constexpr UINT kDoubleClickTime = 500;  // ms between the presses of a double click
inline constexpr int kDoubleClickSize = 4;     // SM_CXDOUBLECLK: the presses lie in this square
inline constexpr DWORD kHoverTime = 400;       // HOVER_DEFAULT, ms
inline constexpr int kHoverSize = 4;           // the pointer rests within this square
inline constexpr int kCaptionHeight = 19;      // SM_CYCAPTION: our own captions
inline constexpr int kMenuBarHeight = 19;      // SM_CYMENU
// The most extra bytes a class may ask for its windows or for itself.
inline constexpr int kMaxExtraBytes = 40000;
// PeekMessage's window filter for thread messages only (hwnd -1).
inline constexpr HWND kThreadMessages{0xFFFFFFFFu};

struct ClassObj {
  std::string name;
  UINT style = 0;
  WNDPROC proc = nullptr;
  int clsExtra = 0, wndExtra = 0;
  HINSTANCE inst;
  HICON icon, iconSm;
  HCURSOR cursor;
  HBRUSH brush;
  std::vector<uint8_t> extra;
  int windows = 0;
  ATOM atom = 0;
};

struct SubclassEntry {
  SUBCLASSPROC proc = nullptr;
  uintptr_t id = 0;
  uintptr_t ref = 0;
  uint64_t seq = 0;
};

// Pixels of a top-level window: the backing store (whole window, 32 bits,
// top-down, no alpha) and, for layered windows, the premultiplied image
// given to UpdateLayeredWindow.
struct TopStore {
  gdi::PixelBuffer mem;
  gdi::Surface surface;
  RECT dirty{};  // window coordinates, empty when nothing waits for the screen
  gdi::PixelBuffer layeredMem;
  gdi::Surface layered;  // 32 bits premultiplied, empty until UpdateLayeredWindow
  BYTE layeredAlpha = 255;
};

struct WindowObj : Object {
  HWND self;
  std::shared_ptr<ClassObj> cls;
  DWORD style = 0, exStyle = 0;
  WNDPROC proc = nullptr;
  LONG_PTR id = 0, userData = 0;
  HINSTANCE inst;
  std::vector<uint8_t> extra;
  std::string text;
  HWND parent;  // the desktop for top-level windows
  HWND owner;
  std::vector<HWND> children;  // z-order, top first
  RECT rect{};                 // in the parent's client coordinates
  RECT client{};               // client area in window coordinates
  std::vector<std::pair<std::string, LONG_PTR>> props;
  std::vector<SubclassEntry> subclasses;  // oldest first
  WNDPROC subclassOrig = nullptr;         // procedure under the subclass chain
  bool chained = false;                   // the chain's procedure was installed
  // WM_GETMINMAXINFO's last answer (top-level windows)
  POINT minTrack{}, maxTrack{}, maxSize{}, maxPos{};
  RECT normalRect{};          // the rectangle to restore while minimised or maximised
  bool restoreToMax = false;  // minimised from maximised
  // painting
  gdi::RegionData update;  // client coordinates
  bool erase = false, ncPaint = false, internalPaint = false;
  std::optional<gdi::RegionData> region;  // SetWindowRgn, window coordinates
  std::unique_ptr<TopStore> store;        // top-level windows
  uint32_t ownDC = 0;
  // life
  bool created = false;    // WM_NCCREATE accepted
  bool destroying = false;
  bool destroyed = false;  // WM_DESTROY sent
  bool desktop = false;
  // input method: switched off, and the caret its candidate window follows
  bool imeOff = false;
  RECT imeCaret{};  // client coordinates
  HMENU menu;       // the menu bar (top-level windows)
};

struct TimerRec {
  HWND hwnd;
  uintptr_t id = 0;
  UINT interval = 0;
  uint32_t due = 0;
  TIMERPROC proc = nullptr;
};

// Input as the display delivers it, turned into window messages when the
// queue hands it out (hit testing, capture, activation, double clicks).
struct RawInput {
  enum class Kind : uint8_t { Move, Down, Up, Wheel, Key, Ime, Activate, Geometry, Placed, KeyState } kind = Kind::Move;
  HWND hwnd;  // Activate, Geometry, Placed
  SIZE size{};  // Geometry (cx < 0: position only), Placed
  int state = 0;  // Placed: 0 normal, 1 minimised, 2 maximised; KeyState: modifier bits, -1 all keys up
  POINT pt{};
  int button = 0;  // 0 left, 1 right, 2 middle
  int delta = 0;
  int vk = 0, scan = 0;
  bool extended = false, down = false;
  bool outside = false;  // Move: the pointer left every window of ours
  std::u16string text;  // characters of a key press, or committed IME text
};

struct QueueEntry {
  MSG msg;
  bool raw = false;
  RawInput in;
};

struct HookObj : Object {
  int kind = 0;
  HOOKPROC proc = nullptr;
  bool removed = false;
  uint64_t seq = 0;
};

struct SubclassFrame {
  HWND hwnd;
  uint64_t seq = 0;      // entry being called; next goes to older ones
  bool fillMode = false; // WM_NCDESTROY to a subclass that was skipped
  bool reachedProc = false;
  std::vector<uint64_t>* received = nullptr;
};

struct Tracking {
  HWND hwnd;
  DWORD flags = 0;  // TME_HOVER | TME_LEAVE still pending
  DWORD hoverTime = kHoverTime;
  POINT hoverOrigin{};  // screen
  uint32_t hoverStart = 0;
};

struct State {
  HWND desktop;
  std::vector<std::shared_ptr<ClassObj>> classes;
  std::deque<QueueEntry> queue;
  bool quit = false;
  int quitCode = 0;
  std::vector<TimerRec> timers;
  uintptr_t nextTimerId = 1;
  std::vector<HHOOK> hooks;  // oldest first
  uint64_t hookSeq = 0;
  int inHook = 0;
  std::vector<SubclassFrame> frames;
  HWND focus, active, capture, implicitCapture;
  POINT cursorPos{};
  int buttons = 0;  // bit per button down (as delivered)
  struct Click { HWND hwnd; int button = -1; uint32_t time = 0; POINT pt{}; } lastClick;
  Tracking track;
  uint8_t keys[256] = {};       // GetKeyState: 0x80 down, 0x01 toggled
  uint8_t asyncKeys[256] = {};  // GetAsyncKeyState: 0x80 down
  Backend* backend = nullptr;
  HCURSOR cursor;
  MSG current;                    // message last retrieved
  std::vector<std::pair<std::string, UINT>> registered;
  HWND placing;  // the window whose placement the display is reporting
  bool menuKeyAlone = false;  // Alt or F10 is down and no other key was pressed since
};

State& S();

// ---- lookups and coordinates (state.cpp) -------------------------------------
WindowObj* Win(HWND h);
inline WindowObj* Win(uint32_t v) { return Win(HWND(v)); }
// The window a call was given, for the calls' opening check: nullptr, with
// ERROR_INVALID_WINDOW_HANDLE set, when h names no window, or names the
// desktop and the call cannot act on it (Desk::Refused).
//   WindowObj* w = WinArg(hwnd, Desk::Refused);
//   if (!w) return FALSE;
enum class Desk : uint8_t { Allowed, Refused };
WindowObj* WinArg(HWND h, Desk desk = Desk::Allowed);
// Sets the last error and returns r: `return Fail(ERROR_INVALID_PARAMETER, FALSE);`
template <class T>
T Fail(uint32_t error, T r) {
  SetLastError(error);
  return r;
}
bool IsTopLevel(const WindowObj* w);
HWND TopLevelOf(HWND h);
// Origins in screen coordinates.
POINT WindowOrigin(const WindowObj* w);
POINT ClientOrigin(const WindowObj* w);
// The window's visibility including its ancestors.
bool Visible(const WindowObj* w);
bool Enabled(const WindowObj* w);
// Non-client widths (left, top, right, bottom) for a style.
RECT FrameInsets(DWORD style, DWORD exStyle, bool child);
// Sizes and positions brought within the limits of user.h (a top-level
// window's size, or a child's).
int ClampSize(int v, bool topLevel);
int ClampPos(int v);
// ASCII case folding for class, property and message names.
std::string Lower(const char* s);
bool SameName(const std::string& a, const char* b);
// Window procedures the layer has handed out or received (CallWindowProc
// refuses others).
bool IsKnownProc(WNDPROC p);
void RememberProc(WNDPROC p);
// GBK byte length of UTF-8 text (D17).
size_t GbkLength(const std::string& utf8);

// ---- classes (classes.cpp) ------------------------------------------------------
std::shared_ptr<ClassObj> FindClass(const char* name);

// ---- minimised and maximised windows (placement.cpp) ----------------------------
// Asks the window its sizes (WM_GETMINMAXINFO) and keeps the answer.
void QueryMinMax(HWND h);
// 0 normal, 1 minimised, 2 maximised, read from the style.
int ShowState(const WindowObj* w);
// Takes a top-level window to a state; `display` is the rectangle the
// display reports with it (nullptr when the program asked).
void Place(HWND h, int state, const RECT* display);
// A style change that sets WS_MINIMIZE or WS_MAXIMIZE keeps the rectangle to restore.
void StyleStateChanging(WindowObj* w, DWORD newStyle);
// A placement the display reported (RawInput::Kind::Placed).
bool CookPlaced(const RawInput& in);

// ---- stacking (zorder.cpp) -------------------------------------------------------
// Puts h among parent's children: after == HWND_BOTTOM at the bottom;
// HWND_TOP, HWND_TOPMOST or HWND_NOTOPMOST at the top of its band (top-level
// windows without WS_EX_TOPMOST stay below the topmost ones); otherwise just
// below the sibling after (at the top when after is no sibling). Among
// top-level windows, h's owned windows are then kept above it.
void PlaceInZOrder(WindowObj* parent, HWND h, HWND after);
// Takes w out of its parent's children.
void RemoveFromZOrder(WindowObj* w);
// Owned windows stay above their owner (D21): every top-level window owned
// by owner, directly or through others, that lies below it moves to just
// above it; the moved windows keep their order.
void KeepOwnedAbove(HWND owner);

// ---- the subclass chain (subclass.cpp) ------------------------------------------
LRESULT SubclassChainProc(HWND hwnd, UINT msg, WPARAM w, LPARAM l);

// ---- window text (window_text.cpp) ------------------------------------------------
// The longest prefix of text, in whole characters, of at most maxGbk GBK
// bytes: its length in UTF-8 bytes; its GBK length goes to *gbk.
size_t GbkPrefix(const std::string& text, size_t maxGbk, size_t* gbk);
// WM_GETTEXT's default: that prefix for limit - 1 GBK bytes into *out; the
// result is its GBK length.
LRESULT CopyWindowText(const std::string& text, WPARAM limit, std::string* out);

// ---- the clock, messages, hooks, timers (messages.cpp, hooks.cpp, timers.cpp) ----
// The clock of timers, double clicks and hover (ms, wraps at 32 bits).
uint32_t TickNow();
LRESULT Send(HWND h, UINT msg, WPARAM w, LPARAM l);
void PostRaw(const RawInput& in);
// A message stamped with the current time and cursor position.
MSG MakeMsg(HWND h, UINT m, WPARAM w, LPARAM l);
// Whether a message for msgHwnd passes PeekMessage's window filter.
bool ForWindow(HWND msgHwnd, HWND filter);
bool InRange(UINT m, UINT lo, UINT hi);
// Calls the WH_CALLWNDPROC hooks for a sent message (nothing while a hook runs).
void CallWndProcHooks(HWND h, UINT msg, WPARAM w, LPARAM l);
// The due timer that comes first, as a WM_TIMER message; with remove it then
// waits a full interval again (D23).
bool DueTimer(MSG* out, HWND filter, UINT lo, UINT hi, bool remove);
// Milliseconds until the next timer or hover is due (0 when one is), -1 when
// none is pending.
int NextTimerWait(uint32_t now);
// Drops the timers of a window.
void KillTimersOf(HWND h);

// ---- window DCs (window_dc.cpp) ------------------------------------------------------
gdi::RegionData RectRegion(LONG l, LONG t, LONG r, LONG b);
void OnGeometryChanged();       // refresh the clips of live window DCs
void ReleaseWindowDCs(HWND hwnd);  // the window's DCs go (0: all DCs refresh their clips)
// A client-area DC of hwnd clipped to update (client coordinates), for
// BeginPaint and the erase of RDW_ERASENOW.
HDC MakePaintDC(HWND hwnd, const gdi::RegionData& update);
// What live window DCs may have drawn waits for the screen.
void MarkWindowDCsDirty();

// ---- painting (paint.cpp) -------------------------------------------------------------
void ExposeArea(HWND parent, const RECT& r);  // parent client coords: repaint what lies there
bool NextPaint(MSG* out, HWND filter);

// ---- backing stores (store.cpp) --------------------------------------------------------
void EnsureStore(WindowObj* w);               // (re)size a top-level backing store
void MarkDirty(HWND top, const RECT& windowRect);
void FlushScreen();                           // hand changed pixels to the backend
// Our visible top-level windows over the desktop colour, into dst (D20).
void ComposeScreen(const gdi::Surface& dst);

// ---- input ---------------------------------------------------------------------------
// Raw input becomes its message when the queue hands it out; messages that
// must come first go to before. False when the input itself produces no
// message (inject.cpp).
bool CookInput(QueueEntry& e, std::vector<MSG>& before);
bool CookMouse(QueueEntry& e, std::vector<MSG>& before);  // mouse.cpp
bool CookKey(QueueEntry& e, std::vector<MSG>& before);    // keyboard.cpp
// The key tables brought to what the display reports (DisplayModifiers,
// DisplayDeactivated): state -1 all keys up, else the modifier bits.
void SyncKeys(uint8_t* table, int state);                  // keyboard.cpp
// The characters TranslateMessage made of the key m, taken from the front of
// the queue where they wait (keyboard.cpp).
std::vector<QueueEntry> TakeKeyChars(const MSG& m);
// Hit testing (hittest.cpp): the window under a screen point, asking
// WM_NCHITTEST when ask is set (HTTRANSPARENT passes the point on to what
// lies below); *hit receives the hit code.
HWND HitIn(HWND parent, POINT screen, int* hit, bool ask);
bool InWindow(const WindowObj* w, POINT screen);
bool InClient(const WindowObj* w, POINT screen);
LPARAM ScreenLParam(POINT p);
// Mouse (mouse.cpp).
void CheckHover(uint32_t now);
// Ends leave tracking: WM_MOUSELEAVE goes to before, or is posted.
void EndLeave(std::vector<MSG>* before);
// The key table (keyboard.cpp): MK_ flags of the buttons and modifiers held,
// and a key's change in a table (toggle: the low bit flips on a press).
WPARAM KeyFlags();
void SetKey(uint8_t* table, int vk, bool down, bool toggle);
int ButtonVk(int button);  // 0 left, 1 right, 2 middle
// The characters a key types when the display gave none (posted key
// messages), from the shift state of the key table (keytables.cpp).
std::u16string DefaultKeyText(int vk);
// Focus and activation (focus.cpp).
HWND Activate(HWND h, WORD how);
void OnWindowGone(HWND h);     // focus, capture, tracking, activation
void ActivateNext(HWND leaving);
// The visible, enabled top-level window highest in the z-order that h owns,
// directly or through other owned windows (inject.cpp).
HWND EnabledPopupOf(HWND h);
// The IDC_ number of a cursor of LoadCursor (0 for other cursors; cursor.cpp).
uintptr_t StandardCursorId(HCURSOR c);

// ---- menus (menu/) and the caret (caret.cpp) ------------------------------------
// DefWindowProc's part for the menu bar (hit testing, clicks, Alt, F10 and
// mnemonics): true when it answered msg, with the answer in *result.
bool MenuDefProc(HWND hwnd, UINT msg, WPARAM w, LPARAM l, LRESULT* result);
// Lays out hwnd's menu bar for a non-client width and returns its height (0
// without a menu bar); paints it into a window DC.
int MenuBarHeight(HWND hwnd, int width);
void PaintMenuBar(HWND hwnd, HDC windowDC);
// DispatchMessage's filter: input an open menu takes for itself.
bool MenuFilter(const MSG& m);
// A window goes: its menu bar is destroyed and a menu it owns closes.
void MenuWindowGone(HWND hwnd);
// BeginPaint and EndPaint hide the caret of the painted window meanwhile.
void CaretPaintBegin(HWND hwnd);
void CaretPaintEnd(HWND hwnd);

}  // namespace plat::user
