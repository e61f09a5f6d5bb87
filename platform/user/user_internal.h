// Window manager state shared by the files of platform/user and by the
// backend. Window objects are always reached through their handle: code never
// keeps a WindowObj* across a call that may run a window procedure.
#pragma once

#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/handles.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/user/backend_iface.h"
#include "platform/user/user.h"

namespace plat::user {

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
  POINT minTrack{};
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
  enum class Kind : uint8_t { Move, Down, Up, Wheel, Key, Ime, Activate, Geometry } kind = Kind::Move;
  HWND hwnd;  // Activate, Geometry
  SIZE size{};  // Geometry (cx < 0: position only)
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
  DWORD hoverTime = 400;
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
  int sendDepth = 0;
  std::vector<SubclassFrame> frames;
  HWND focus, active, capture, implicitCapture;
  POINT cursorPos{};
  int buttons = 0;  // bit per button down (as delivered)
  struct Click { HWND hwnd; int button = -1; uint32_t time = 0; POINT pt{}; } lastClick;
  Tracking track;
  HWND lastMouseWindow;
  uint8_t keys[256] = {};       // GetKeyState: 0x80 down, 0x01 toggled
  uint8_t asyncKeys[256] = {};  // GetAsyncKeyState: 0x80 down
  std::u16string lastKeyText;   // text of the key message last handed out
  int lastKeyVk = -1;
  Backend* backend = nullptr;
  HCURSOR cursor;
  std::vector<uint32_t> liveDCs;  // window DCs handed out (to keep clips current)
  MSG current;                    // message last retrieved
  std::vector<std::pair<std::string, UINT>> registered;
};

State& S();

// Lookups.
WindowObj* Win(HWND h);
inline WindowObj* Win(uint32_t v) { return Win(HWND(v)); }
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

// The clock of timers, double clicks and hover (ms, wraps at 32 bits).
uint32_t TickNow();

// Painting hooks used by the window code.
void OnGeometryChanged();                   // refresh the clips of live window DCs
void ExposeArea(HWND parent, const RECT& r); // parent client coords: repaint what lies there
void EnsureStore(WindowObj* w);              // (re)size a top-level backing store
void ReleaseWindowDCs(HWND hwnd);
void FlushScreen();                          // hand changed pixels to the backend
void MarkDirty(HWND top, const RECT& windowRect);
bool NextPaint(MSG* out, HWND filter);
bool HasPaint();

// Input hooks used by the queue.
// Turns raw input into its message; messages that must come first go to
// before. False when the input itself produces no message.
bool CookInput(QueueEntry& e, std::vector<MSG>& before);
void CheckHover(uint32_t now);
void OnWindowGone(HWND h);     // focus, capture, tracking, activation
void ActivateNext(HWND leaving);

// Messages.
LRESULT Send(HWND h, UINT msg, WPARAM w, LPARAM l);
void PostRaw(const RawInput& in);
LRESULT SubclassChainProc(HWND hwnd, UINT msg, WPARAM w, LPARAM l);
bool IsKnownProc(WNDPROC p);
void RememberProc(WNDPROC p);

// The IDC_ number of a cursor of LoadCursor (0 for other cursors).
uintptr_t StandardCursorId(HCURSOR c);

// GBK byte length of UTF-8 text (D17).
size_t GbkLength(const std::string& utf8);

}  // namespace plat::user
