// Windows: creation and destruction order, subclass chains, hooks, sent
// messages, text, properties and registered messages.
#include <algorithm>
#include <climits>
#include <string>
#include <vector>

#include "tests/platform/user/user_fixture.h"

namespace usertest {
namespace {

// The life-cycle messages the creation test compares; Msgs drops all other traffic, so only the
// order among these is checked.
const std::vector<UINT> kLife = {WM_GETMINMAXINFO, WM_NCCREATE, WM_NCCALCSIZE, WM_CREATE,
                                 WM_SIZE, WM_MOVE, WM_SHOWWINDOW, WM_PARENTNOTIFY,
                                 WM_DESTROY, WM_NCDESTROY};

TEST_F(UserTest, CreationSendsItsMessagesInOrder) {
  struct Case {
    DWORD style;
    bool child;
    std::vector<UINT> expect;
  };
  // A child gets no WM_GETMINMAXINFO, and only a WS_VISIBLE window gets WM_SHOWWINDOW during
  // creation; the child's WM_PARENTNOTIFY is logged for the parent, so Msgs(h, ...) leaves it out.
  const Case cases[] = {
      {WS_POPUP, false, {WM_GETMINMAXINFO, WM_NCCREATE, WM_NCCALCSIZE, WM_CREATE, WM_SIZE, WM_MOVE}},
      {WS_POPUP | WS_VISIBLE, false,
       {WM_GETMINMAXINFO, WM_NCCREATE, WM_NCCALCSIZE, WM_CREATE, WM_SIZE, WM_MOVE, WM_SHOWWINDOW}},
      {WS_CHILD, true, {WM_NCCREATE, WM_NCCALCSIZE, WM_CREATE, WM_SIZE, WM_MOVE}},
  };
  HWND parent = Top(0, 0, 200, 200);
  for (const Case& c : cases) {
    ClearLog();
    // The log is cleared per case so only this window's creation is compared; the child id 7
    // reappears in the WM_PARENTNOTIFY wParam.
    HWND h = c.child ? Child(parent, 5, 6, 50, 40, 7, c.style) : Top(10, 10, 100, 80, c.style);
    ASSERT_TRUE(IsWindow(h));
    EXPECT_EQ(Msgs(h, kLife), c.expect);
    if (c.child) {
      auto pn = Of(WM_PARENTNOTIFY);
      ASSERT_EQ(pn.size(), 1u);
      EXPECT_EQ(pn[0].hwnd, parent);
      // wParam packs the event in the low word and the child id in the high word; lParam carries
      // the child handle, compared by its raw value.
      EXPECT_EQ(pn[0].w, MAKEWPARAM(WM_CREATE, 7));
      EXPECT_EQ(static_cast<uint32_t>(pn[0].l), h.v);
    }
  }
  // WM_SIZE carries the client size, WM_MOVE the client origin.
  ClearLog();
  // WS_BORDER takes one pixel from each side: a 100x80 window at (30,40) has a 98x78 client whose
  // origin is (31,41), the values WM_SIZE and WM_MOVE carry.
  HWND b = Top(30, 40, 100, 80, WS_POPUP | WS_BORDER);
  auto sz = Of(WM_SIZE);
  ASSERT_EQ(sz.size(), 1u);
  EXPECT_EQ(sz[0].l, MAKELPARAM(98, 78));
  EXPECT_EQ(Of(WM_MOVE)[0].l, MAKELPARAM(31, 41));
  RECT r;
  GetClientRect(b, &r);
  EXPECT_EQ(r, (RECT{0, 0, 98, 78}));
}

// Refuses WM_NCCREATE when the window has no "x" property and wParam is 0, so CreateWindowEx
// returns no window; every message is still logged.
LRESULT CALLBACK_Refuse(HWND h, UINT m, WPARAM w, LPARAM l) {
  Log().push_back(Entry{h, m, w, l});
  if (m == WM_NCCREATE && GetProp(h, "x") == 0 && w == 0) return FALSE;
  return DefWindowProc(h, m, w, l);
}
// Returning -1 from WM_CREATE fails creation after the window already existed, so it is destroyed
// and still gets its destruction messages.
LRESULT CreateFails(HWND h, UINT m, WPARAM w, LPARAM l) {
  Log().push_back(Entry{h, m, w, l});
  if (m == WM_CREATE) return -1;
  return DefWindowProc(h, m, w, l);
}

TEST_F(UserTest, RefusedCreationGivesNoWindow) {
  WNDCLASSEX wc;
  wc.lpfnWndProc = CALLBACK_Refuse;
  wc.lpszClassName = "Refuse";
  RegisterClassEx(&wc);
  wc.lpfnWndProc = CreateFails;
  wc.lpszClassName = "CreateFails";
  RegisterClassEx(&wc);
  EXPECT_FALSE(CreateWindowEx(0, "Refuse", "", WS_POPUP, 0, 0, 10, 10, HWND(), HMENU(), HINSTANCE(), nullptr));
  // The lowercase name still finds the class registered as "CreateFails", because class lookup
  // ignores case.
  HWND none = CreateWindowEx(0, "createfails", "", WS_POPUP, 0, 0, 10, 10, HWND(), HMENU(), HINSTANCE(), nullptr);
  EXPECT_FALSE(none);
  // The refused window still got its WM_DESTROY and WM_NCDESTROY.
  EXPECT_EQ(Msgs(HWND(), {WM_CREATE, WM_DESTROY, WM_NCDESTROY}).back(), WM_NCDESTROY);
  // An unknown class fails before any window exists and leaves ERROR_CANNOT_FIND_WND_CLASS.
  EXPECT_FALSE(CreateWindowEx(0, "NoSuchClass", "", WS_POPUP, 0, 0, 1, 1, HWND(), HMENU(), HINSTANCE(), nullptr));
  EXPECT_EQ(GetLastError(), ERROR_CANNOT_FIND_WND_CLASS);
  // A child whose parent handle names no window is refused.
  EXPECT_FALSE(CreateWindowEx(0, kClass, "", WS_CHILD, 0, 0, 1, 1, HWND(12345u), HMENU(), HINSTANCE(), nullptr));
}

TEST_F(UserTest, DestructionOrder) {
  HWND p = Top(0, 0, 300, 300);
  HWND c1 = Child(p, 0, 0, 50, 50, 1);
  HWND gc = Child(c1, 0, 0, 10, 10, 3);
  HWND c2 = Child(p, 60, 0, 50, 50, 2);
  HWND owned = CreateWindowEx(0, kClass, "owned", WS_POPUP | WS_VISIBLE, 0, 0, 20, 20, p, HMENU(),
                              HINSTANCE(), nullptr);
  // The property, timer and capture set here must all be gone once p is destroyed, as the checks
  // after DestroyWindow show.
  SetProp(p, "Obj", 5);
  SetTimer(p, 1, 100, nullptr);
  SetCapture(c2);
  ClearLog();
  ASSERT_TRUE(DestroyWindow(p));
  std::vector<std::pair<HWND, UINT>> got;
  for (auto& e : Log())
    if (e.msg == WM_DESTROY || e.msg == WM_NCDESTROY) got.emplace_back(e.hwnd, e.msg);
  // Owned windows are destroyed completely before their owner starts; then WM_DESTROY goes down
  // the child tree parent first (p, c1, gc, c2) and WM_NCDESTROY comes back children first, with p
  // last.
  std::vector<std::pair<HWND, UINT>> want = {
      {owned, WM_DESTROY}, {owned, WM_NCDESTROY}, {p, WM_DESTROY},     {c1, WM_DESTROY},
      {gc, WM_DESTROY},    {c2, WM_DESTROY},      {gc, WM_NCDESTROY},  {c1, WM_NCDESTROY},
      {c2, WM_NCDESTROY},  {p, WM_NCDESTROY}};
  EXPECT_EQ(got, want);
  for (HWND h : {p, c1, gc, c2, owned}) EXPECT_FALSE(IsWindow(h));
  EXPECT_FALSE(GetCapture());
  EXPECT_EQ(GetProp(p, "Obj"), 0);
  // Reads on the dead handle return 0, and this call leaves ERROR_INVALID_WINDOW_HANDLE for the
  // next line to read.
  EXPECT_EQ(GetWindowLong(p, GWL_STYLE), 0);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_WINDOW_HANDLE);
  EXPECT_FALSE(DestroyWindow(p));
  // Destroying a child notifies its parent first.
  HWND q = Top(0, 0, 100, 100);
  HWND k = Child(q, 0, 0, 10, 10, 9);
  ClearLog();
  DestroyWindow(k);
  EXPECT_EQ(Msgs(HWND(), {WM_PARENTNOTIFY, WM_DESTROY, WM_NCDESTROY}),
            (std::vector<UINT>{WM_PARENTNOTIFY, WM_DESTROY, WM_NCDESTROY}));
  // The parent is told with WM_DESTROY in the low word and the child id 9 in the high word.
  EXPECT_EQ(Of(WM_PARENTNOTIFY)[0].w, MAKEWPARAM(WM_DESTROY, 9));
}

// Destroys its own window while handling the sent WM_USER and still returns 42 to the sender;
// other messages are logged.
LRESULT SelfDestroy(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (m == WM_USER) {
    DestroyWindow(h);
    return 42;
  }
  return LoggingProc(h, m, w, l);
}

TEST_F(UserTest, DestroyingInsideOwnMessageIsSafe) {
  HWND h = Top(0, 0, 50, 50);
  SetWindowLong(h, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(SelfDestroy));
  PostMessage(h, WM_USER + 1, 0, 0);
  EXPECT_EQ(SendMessage(h, WM_USER, 0, 0), 42);
  EXPECT_FALSE(IsWindow(h));
  EXPECT_EQ(test::Pump(), 0);  // the posted message went with the window
  // Once the window is gone a send returns 0 and a post is refused.
  EXPECT_EQ(SendMessage(h, WM_USER, 0, 0), 0);
  EXPECT_FALSE(PostMessage(h, WM_USER, 0, 0));
}

// ---- classes ------------------------------------------------------------------------------
LRESULT OtherProc(HWND h, UINT m, WPARAM w, LPARAM l) { return LoggingProc(h, m, w, l); }

TEST_F(UserTest, ClassInfoAndClassLongs) {
  WNDCLASSEX wc;
  wc.style = CS_DBLCLKS;
  wc.lpfnWndProc = LoggingProc;
  wc.cbClsExtra = 16;
  wc.cbWndExtra = 8;
  wc.hbrBackground = HBRUSH(static_cast<uint32_t>(COLOR_BTNFACE + 1));
  wc.hCursor = LoadCursor(HINSTANCE(), IDC_CROSS);
  wc.lpszClassName = "InfoClass";
  ASSERT_NE(RegisterClassEx(&wc), 0);
  WNDCLASS info;
  ASSERT_TRUE(GetClassInfo(HINSTANCE(), "infoclass", &info));  // names are case-insensitive
  EXPECT_EQ(info.style, static_cast<UINT>(CS_DBLCLKS));
  EXPECT_EQ(info.lpfnWndProc, LoggingProc);
  EXPECT_EQ(info.cbClsExtra, 16);
  EXPECT_EQ(info.cbWndExtra, 8);
  EXPECT_EQ(info.hbrBackground, wc.hbrBackground);
  EXPECT_EQ(info.hCursor, wc.hCursor);
  EXPECT_FALSE(GetClassInfo(HINSTANCE(), "NoSuchClass", &info));
  EXPECT_EQ(GetLastError(), ERROR_CLASS_DOES_NOT_EXIST);

  // Windows of InfoClass are pushed onto created by hand, since Top always uses the logging class.
  auto make = [&](int x) {
    HWND h = CreateWindowEx(0, "InfoClass", "", WS_POPUP | WS_VISIBLE, x, 0, 40, 40, HWND(), HMENU(),
                            HINSTANCE(), nullptr);
    created.push_back(h);
    return h;
  };
  // a spans x 0 to 40 and b x 100 to 140, so screen point (120,20) lies in b and shows its
  // background.
  HWND a = make(0), b = make(100);
  test::Pump();
  EXPECT_EQ(ScreenPixel(120, 20), RGB(236, 233, 216));  // button face
  // A class long set through one window holds for every window of the class.
  EXPECT_EQ(SetClassLong(a, GCL_STYLE, 0), static_cast<uintptr_t>(CS_DBLCLKS));
  // SetClassLong returns the old value, and the style cleared through a reads back as 0 through b.
  EXPECT_EQ(GetClassLong(b, GCL_STYLE), 0u);
  // Moving the fake clock by 2000 separates the two clicks below from any earlier click, so only
  // they could pair into a double click.
  clock->Advance(2000);
  test::Click(b, 5, 5);
  ClearLog();
  test::Click(b, 5, 5);
  // With CS_DBLCLKS gone from the class, b's second click comes as a plain WM_LBUTTONDOWN.
  EXPECT_EQ(Msgs(b, {WM_LBUTTONDOWN, WM_LBUTTONDBLCLK}), (std::vector<UINT>{WM_LBUTTONDOWN}));
  HBRUSH brush = CreateSolidBrush(RGB(10, 20, 30));
  // The brush is a class long too: it was set through a, yet repainting b shows the new colour.
  EXPECT_EQ(SetClassLong(a, GCL_HBRBACKGROUND, brush.v), wc.hbrBackground.v);
  InvalidateRect(b, nullptr, TRUE);
  test::Pump();
  EXPECT_EQ(ScreenPixel(120, 20), RGB(10, 20, 30));
  // A new procedure serves windows created afterwards.
  EXPECT_EQ(SetClassLong(a, GCL_WNDPROC, reinterpret_cast<uintptr_t>(OtherProc)),
            reinterpret_cast<uintptr_t>(LoggingProc));
  // b keeps the procedure it was created with; only the window made after the change gets
  // OtherProc.
  EXPECT_EQ(GetWindowLong(b, GWL_WNDPROC), reinterpret_cast<LONG_PTR>(LoggingProc));
  EXPECT_EQ(GetWindowLong(make(200), GWL_WNDPROC), reinterpret_cast<LONG_PTR>(OtherProc));
  // The class's extra bytes.
  EXPECT_EQ(SetClassLong(a, 8, 0x1234), 0u);
  EXPECT_EQ(GetClassLong(b, 8), 0x1234u);
  EXPECT_EQ(SetClassLong(a, 12, 1), 0u);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_INDEX);
  EXPECT_EQ(GetClassLong(HWND(0x7FFFFFF0u), GCL_STYLE), 0u);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_WINDOW_HANDLE);
  // The old brush goes back into the class before the new one is deleted, so the class never holds
  // a deleted brush.
  SetClassLong(a, GCL_HBRBACKGROUND, wc.hbrBackground.v);
  DeleteObject(brush);
}

TEST_F(UserTest, ClassInfoNameOutlivesTheClass) {
  WNDCLASS wc;
  wc.lpfnWndProc = LoggingProc;
  wc.lpszClassName = "ShortLived";
  ASSERT_NE(RegisterClass(&wc), 0);
  const std::string asked = "SHORTLIVED";
  WNDCLASSEX info;
  ASSERT_TRUE(GetClassInfoEx(HINSTANCE(), asked.c_str(), &info));
  // Unregistering right after the query shows that info does not point into the class record: the
  // name it holds is the very c_str the caller passed.
  ASSERT_TRUE(UnregisterClass("ShortLived", HINSTANCE()));
  // The name handed back is the caller's own string, still readable.
  EXPECT_EQ(info.lpszClassName, asked.c_str());
  EXPECT_STREQ(info.lpszClassName, "SHORTLIVED");
  // Once unregistered the class is no longer found.
  EXPECT_FALSE(GetClassInfoEx(HINSTANCE(), "ShortLived", &info));
}

// ---- subclass chains ----------------------------------------------------------------
std::vector<std::string> g_chain;
// Id of the subclass that removes itself on its next WM_USER; 0 matches none, since the ids used
// are 1 to 3.
uintptr_t g_removeId = 0;

// One procedure installed under ids 1 to 3, with ref choosing behaviour: ref 1 adds 10 to wParam
// before passing WM_USER on, ref 2 returns from WM_NCDESTROY without calling DefSubclassProc. The
// log records wParam before any rewrite.
LRESULT Sub(HWND h, UINT m, WPARAM w, LPARAM l, uintptr_t id, uintptr_t ref) {
  if (m == WM_USER || m == WM_NCDESTROY) g_chain.push_back("s" + std::to_string(id) + ":" + std::to_string(w));
  if (m == WM_USER && id == g_removeId) RemoveWindowSubclass(h, Sub, id);
  if (m == WM_USER && ref == 1) w += 10;  // a "before" handler rewriting the message
  if (m == WM_NCDESTROY && ref == 2) return 0;  // swallows it
  return DefSubclassProc(h, m, w, l);
}

// The window's own procedure below all subclasses; WM_USER returns 7 so the test can see the
// result travel back up the chain.
LRESULT Base(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (m == WM_USER || m == WM_NCDESTROY) g_chain.push_back("base:" + std::to_string(w));
  if (m == WM_USER) return 7;
  return DefWindowProc(h, m, w, l);
}

TEST_F(UserTest, SubclassChain) {
  HWND h = Top(0, 0, 10, 10);
  SetWindowLong(h, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(Base));
  ASSERT_TRUE(SetWindowSubclass(h, Sub, 1, 0));
  ASSERT_TRUE(SetWindowSubclass(h, Sub, 2, 1));
  ASSERT_TRUE(SetWindowSubclass(h, Sub, 3, 0));
  g_chain.clear();
  g_removeId = 0;
  // Newest subclass first: 3 passes 1, 2 logs 1 and passes 11, so 1 and Base both see 11; Base's 7
  // comes back through every layer.
  EXPECT_EQ(SendMessage(h, WM_USER, 1, 0), 7);
  EXPECT_EQ(g_chain, (std::vector<std::string>{"s3:1", "s2:1", "s1:11", "base:11"}));

  // Removal inside the subclass's own call: it still passes the message on,
  // and receives nothing afterwards.
  g_chain.clear();
  // Subclass 2 removes itself while handling this message; this call's chain is unchanged,
  // including its +10.
  g_removeId = 2;
  SendMessage(h, WM_USER, 1, 0);
  EXPECT_EQ(g_chain, (std::vector<std::string>{"s3:1", "s2:1", "s1:11", "base:11"}));
  g_chain.clear();
  g_removeId = 0;
  SendMessage(h, WM_USER, 1, 0);
  // With 2 gone nothing adds 10, so subclass 1 and Base see the original wParam of 1.
  EXPECT_EQ(g_chain, (std::vector<std::string>{"s3:1", "s1:1", "base:1"}));
  uintptr_t ref = 9;
  EXPECT_FALSE(GetWindowSubclass(h, Sub, 2, &ref));
  EXPECT_TRUE(GetWindowSubclass(h, Sub, 3, &ref));

  // Removal in any order; the window gets its own procedure back.
  EXPECT_TRUE(RemoveWindowSubclass(h, Sub, 1));
  EXPECT_TRUE(RemoveWindowSubclass(h, Sub, 3));
  EXPECT_FALSE(RemoveWindowSubclass(h, Sub, 3));
  // After the last subclass goes, GWL_WNDPROC reads Base again.
  EXPECT_EQ(GetWindowLong(h, GWL_WNDPROC), reinterpret_cast<LONG_PTR>(Base));
  g_chain.clear();
  SendMessage(h, WM_USER, 1, 0);
  EXPECT_EQ(g_chain, (std::vector<std::string>{"base:1"}));
}

TEST_F(UserTest, EverySubclassGetsNcDestroy) {
  HWND h = Top(0, 0, 10, 10);
  SetWindowLong(h, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(Base));
  SetWindowSubclass(h, Sub, 1, 0);
  SetWindowSubclass(h, Sub, 2, 2);  // swallows WM_NCDESTROY
  SetWindowSubclass(h, Sub, 3, 0);
  g_chain.clear();
  g_removeId = 0;
  DestroyWindow(h);
  // Subclass 2 returns without passing WM_NCDESTROY on, yet 1 and Base still get it: each member
  // of the chain receives this message whatever the others return.
  EXPECT_EQ(g_chain, (std::vector<std::string>{"s3:0", "s2:0", "s1:0", "base:0"}));
}

// Installed with SetWindowLong over a subclassed window; it reads the previous procedure value
// from GWL_USERDATA and forwards every message through CallWindowProc.
LRESULT Replacement(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (m == WM_USER) g_chain.push_back("repl");
  LONG_PTR prev = GetWindowLong(h, GWL_USERDATA);
  return CallWindowProc(prev, h, m, w, l);
}

TEST_F(UserTest, WindowProcReplacementOverSubclasses) {
  HWND h = Top(0, 0, 10, 10);
  SetWindowLong(h, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(Base));
  SetWindowSubclass(h, Sub, 1, 0);
  // For a subclassed window the previous value leads into the subclass chain, not straight to
  // Base, as the s1 then base log shows.
  LONG_PTR prev = SetWindowLong(h, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(Replacement));
  SetWindowLong(h, GWL_USERDATA, prev);
  g_chain.clear();
  g_removeId = 0;
  EXPECT_EQ(SendMessage(h, WM_USER, 4, 0), 7);
  EXPECT_EQ(g_chain, (std::vector<std::string>{"repl", "s1:4", "base:4"}));
  // A subclass added over the replacement joins the same chain.
  SetWindowSubclass(h, Sub, 2, 0);
  g_chain.clear();
  EXPECT_EQ(SendMessage(h, WM_USER, 4, 0), 7);
  // The new subclass sits below the replacement, between it and subclass 1.
  EXPECT_EQ(g_chain, (std::vector<std::string>{"repl", "s2:4", "s1:4", "base:4"}));
  // Procedure values never handed out are refused.
  EXPECT_EQ(CallWindowProc(reinterpret_cast<WNDPROC>(0x1234), h, WM_USER, 0, 0), 0);
}

// ---- hooks ---------------------------------------------------------------------------
std::vector<std::pair<int, UINT>> g_hookLog;
// Kept globally so each hook can pass its own handle to CallNextHookEx.
HHOOK g_h1, g_h2;

// Logs WM_CREATE under tag 99, showing that the procedure Hook1 installs during WM_CREATE handles
// that same message.
LRESULT HookedProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (m == WM_CREATE) g_hookLog.emplace_back(99, m);
  return DefWindowProc(h, m, w, l);
}

// For WH_CALLWNDPROC, l points to a CWPSTRUCT describing the sent message; this hook logs it under
// tag 1.
LRESULT Hook1(int code, WPARAM w, LPARAM l) {
  auto* c = reinterpret_cast<CWPSTRUCT*>(l);
  if (code == HC_ACTION) g_hookLog.emplace_back(1, c->message);
  // Installs a procedure on WM_CREATE: it handles that very message.
  if (code == HC_ACTION && c->message == WM_CREATE && GetProp(c->hwnd, "hookme"))
    SetWindowLong(c->hwnd, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(HookedProc));
  return CallNextHookEx(g_h1, code, w, l);
}

LRESULT Hook2(int code, WPARAM w, LPARAM l) {
  if (code == HC_ACTION) g_hookLog.emplace_back(2, reinterpret_cast<CWPSTRUCT*>(l)->message);
  return CallNextHookEx(g_h2, code, w, l);
}

// Class procedure of HookTarget: the "hookme" property set at WM_NCCREATE tells Hook1 which window
// to switch. Tag 0 would mean WM_CREATE reached this procedure; the test expects none, since Hook1
// replaces it first.
LRESULT SetPropOnNcCreate(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (m == WM_NCCREATE) SetProp(h, "hookme", 1);
  if (m == WM_CREATE) g_hookLog.emplace_back(0, m);  // the class procedure
  return DefWindowProc(h, m, w, l);
}

TEST_F(UserTest, CallWndProcHooksSeeSentMessagesFirst) {
  WNDCLASSEX wc;
  wc.lpfnWndProc = SetPropOnNcCreate;
  wc.lpszClassName = "HookTarget";
  RegisterClassEx(&wc);
  g_h1 = SetWindowsHookEx(WH_CALLWNDPROC, Hook1, HINSTANCE(), 0);
  // Hook2 is installed last and so runs first.
  g_h2 = SetWindowsHookEx(WH_CALLWNDPROC, Hook2, HINSTANCE(), 0);
  ASSERT_TRUE(g_h1 && g_h2);
  g_hookLog.clear();
  HWND h = CreateWindowEx(0, "HookTarget", "", WS_POPUP, 0, 0, 10, 10, HWND(), HMENU(), HINSTANCE(), nullptr);
  created.push_back(h);
  std::vector<std::pair<int, UINT>> create;
  for (auto& e : g_hookLog)
    if (e.second == WM_CREATE) create.push_back(e);
  // Newest hook first, then the older one, then the procedure the hook installed.
  EXPECT_EQ(create, (std::vector<std::pair<int, UINT>>{{2, WM_CREATE}, {1, WM_CREATE}, {99, WM_CREATE}}));
  // Posted messages do not pass the hooks.
  g_hookLog.clear();
  PostMessage(h, WM_USER + 5, 0, 0);
  test::Pump();
  for (auto& e : g_hookLog) EXPECT_NE(e.second, WM_USER + 5);
  EXPECT_TRUE(UnhookWindowsHookEx(g_h2));
  // A second unhook of the same handle fails; afterwards only Hook1 sees the sent WM_USER.
  EXPECT_FALSE(UnhookWindowsHookEx(g_h2));
  g_hookLog.clear();
  SendMessage(h, WM_USER, 0, 0);
  EXPECT_EQ(g_hookLog, (std::vector<std::pair<int, UINT>>{{1, WM_USER}}));
  UnhookWindowsHookEx(g_h1);
  EXPECT_FALSE(SetWindowsHookEx(2, Hook1, HINSTANCE(), 0));  // other kinds fail
}

// ---- sent messages --------------------------------------------------------------------
HWND g_a, g_b;
// Bounces WM_USER between g_a and g_b, counting wParam down; at 0 it returns 1000 and each level
// adds 1 on the way back.
LRESULT PingPong(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (m == WM_USER) {
    if (w == 0) return 1000;
    return SendMessage(h == g_a ? g_b : g_a, WM_USER, w - 1, l) + 1;
  }
  return DefWindowProc(h, m, w, l);
}

TEST_F(UserTest, SendMessageIsSynchronousAndReentrant) {
  g_a = Top(0, 0, 10, 10);
  g_b = Top(0, 0, 10, 10);
  SetWindowLong(g_a, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(PingPong));
  SetWindowLong(g_b, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(PingPong));
  // 200 nested sends each add 1 to the innermost 1000: 1000 + 200 = 1200, which needs every
  // SendMessage to return its callee's result before going on.
  EXPECT_EQ(SendMessage(g_a, WM_USER, 200, 0), 1200);
}

// ---- text, properties, registered messages --------------------------------------------------
TEST_F(UserTest, WindowTextCountsGbkBytes) {
  HWND h = Top(0, 0, 10, 10);
  struct Case {
    const char* text;
    int length;
  };
  // An emoji has no GBK form: it counts as the one "?" it would become.
  const Case cases[] = {{"", 0}, {"abc", 3}, {"中文ab", 6}, {"图像", 4}, {"a😀b", 3}};
  // Lengths are GBK bytes: each Chinese character takes 2, so "中文ab" is 2+2+1+1 = 6.
  for (const Case& c : cases) {
    ASSERT_TRUE(SetWindowText(h, c.text));
    EXPECT_EQ(GetWindowTextLength(h), c.length) << c.text;
    EXPECT_EQ(GetWindowText(h), c.text);
    // The usual buffer of length + 1 receives the whole text.
    std::string got = "old";
    // The count returned is GBK bytes without the terminating 0, while the string receives the
    // text as given, replacing "old" entirely.
    EXPECT_EQ(GetWindowText(h, &got, GetWindowTextLength(h) + 1), c.length) << c.text;
    EXPECT_EQ(got, c.text);
  }
  // Smaller limits (GBK bytes with the terminating 0) cut at whole characters.
  struct Cut {
    const char* text;
    int limit;
    const char* got;
    int result;
  };
  // The limit includes the terminating 0, and a character that does not fit is dropped whole: at
  // limit 4, 3 bytes remain, 中 takes 2 and 文 would need 2 more, so "中" and 2 result. The emoji
  // counts 1, so "a😀b" at 3 keeps "a😀".
  const Cut cuts[] = {{"中文ab", 6, "中文a", 5}, {"中文ab", 5, "中文", 4}, {"中文ab", 4, "中", 2},
                      {"ab中", 4, "ab", 2},     {"中", 2, "", 0},          {"a😀b", 3, "a😀", 2},
                      {"abc", 1, "", 0},        {"abc", 0, "", 0}};
  for (const Cut& c : cuts) {
    SetWindowText(h, c.text);
    std::string got;
    EXPECT_EQ(GetWindowText(h, &got, c.limit), c.result) << c.text << " " << c.limit;
    EXPECT_EQ(got, c.got) << c.text << " " << c.limit;
  }
  // WM_GETTEXT itself counts the same way.
  SetWindowText(h, "中文ab");
  std::string got;
  // WM_GETTEXT takes the limit in wParam and a std::string pointer in lParam: 5 keeps "中文" and
  // returns its 4 bytes.
  EXPECT_EQ(SendMessage(h, WM_GETTEXT, 5, reinterpret_cast<LPARAM>(&got)), 4);
  EXPECT_EQ(got, "中文");
  // For a handle that names no window both calls return 0, and GetWindowText empties the string it
  // was given.
  EXPECT_EQ(GetWindowTextLength(HWND(77u)), 0);
  got = "x";
  EXPECT_EQ(GetWindowText(HWND(77u), &got, 10), 0);
  EXPECT_EQ(got, "");
}

TEST_F(UserTest, PropertiesAndRegisteredMessages) {
  HWND h = Top(0, 0, 10, 10);
  // Property names ignore case: set as "ObjPtr", read as "OBJPTR", removed as "objptr"; RemoveProp
  // returns the removed value, after which GetProp gives 0.
  EXPECT_TRUE(SetProp(h, "ObjPtr", 0x123456789));
  EXPECT_EQ(GetProp(h, "OBJPTR"), 0x123456789);
  EXPECT_EQ(RemoveProp(h, "objptr"), 0x123456789);
  EXPECT_EQ(GetProp(h, "ObjPtr"), 0);
  UINT a = RegisterWindowMessage("InitMenuMsg");
  // Registered numbers lie in 0xC000 to 0xFFFF; the name in lower case gives the same number,
  // another name a different one, and the empty name 0.
  EXPECT_GE(a, 0xC000u);
  EXPECT_LE(a, 0xFFFFu);
  EXPECT_EQ(RegisterWindowMessage("initmenumsg"), a);
  EXPECT_NE(RegisterWindowMessage("Lumora Quit:/tmp"), a);
  EXPECT_EQ(RegisterWindowMessage(""), 0u);
}

TEST_F(UserTest, TreeQueries) {
  // The 1-pixel border puts p's client origin at screen (101,101), which the expected points below
  // add to client coordinates.
  HWND p = Top(100, 100, 200, 200, WS_POPUP | WS_VISIBLE | WS_BORDER);
  HWND a = Child(p, 0, 0, 50, 50, 1);
  HWND b = Child(p, 20, 20, 50, 50, 2);
  HWND hidden = Child(p, 150, 150, 10, 10, 3, WS_CHILD);
  EXPECT_EQ(GetWindow(p, GW_CHILD), a);  // creation order is z-order
  EXPECT_EQ(GetWindow(a, GW_HWNDNEXT), b);
  EXPECT_EQ(GetParent(a), p);
  EXPECT_TRUE(IsChild(p, b));
  EXPECT_FALSE(IsWindowVisible(hidden));
  EXPECT_EQ(FindWindowEx(p, HWND(), kClass, nullptr), a);
  EXPECT_EQ(FindWindowEx(p, a, "LOGWND", nullptr), b);
  POINT pt{30, 30};
  // Client (30,30) lies in both a (0 to 50) and b (20 to 70); a was created first and so is on
  // top.
  EXPECT_EQ(ChildWindowFromPoint(p, pt), a);  // a is above b
  // Screen (161,161) is client (60,60): outside a, inside b.
  EXPECT_EQ(WindowFromPoint(POINT{101 + 60, 101 + 60}), b);
  EXPECT_EQ(WindowFromPoint(POINT{101 + 155, 101 + 155}), p);  // hidden skipped
  POINT m{5, 5};
  // b sits at (20,20) in p's client, so b's (5,5) is p's (25,25) and screen (126,126).
  MapWindowPoints(b, HWND(), &m, 1);
  EXPECT_EQ(m, (POINT{101 + 25, 101 + 25}));
  RECT wr;
  GetWindowRect(b, &wr);
  // b is 50x50 at client (20,20) of p, so it starts at screen 101 + 20 = 121.
  EXPECT_EQ(wr, (RECT{121, 121, 171, 171}));
  // Raising b to HWND_TOP makes it the first child.
  SetWindowPos(b, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  EXPECT_EQ(GetWindow(p, GW_CHILD), b);
  HWND p2 = Top(0, 0, 50, 50);
  // SetParent returns the old parent.
  EXPECT_EQ(SetParent(a, p2), p);
  EXPECT_EQ(GetParent(a), p2);
  EXPECT_FALSE(IsChild(p, a));
  DWORD pid = 0;
  EXPECT_NE(GetWindowThreadProcessId(p, &pid), 0u);
  EXPECT_NE(pid, 0u);
}

// The stacking of the given top-level windows, top first.
std::vector<HWND> Stacking(std::initializer_list<HWND> of) {
  // Walks the desktop's children from top to bottom, keeping only the given windows, so other
  // top-level windows do not affect the comparison.
  std::vector<HWND> r;
  for (HWND h = GetWindow(GetDesktopWindow(), GW_CHILD); h; h = GetWindow(h, GW_HWNDNEXT))
    if (std::find(of.begin(), of.end(), h) != of.end()) r.push_back(h);
  return r;
}

TEST_F(UserTest, OwnedWindowsStayAboveTheirOwnerInTheirOrder) {
  HWND o = Top(0, 0, 50, 50);
  auto owned = [&](HWND owner, const char* name) {
    HWND h = CreateWindowEx(0, kClass, name, WS_POPUP | WS_VISIBLE, 0, 0, 10, 10, owner, HMENU(),
                            HINSTANCE(), nullptr);
    created.push_back(h);
    return h;
  };
  HWND a = owned(o, "a");
  HWND b = owned(o, "b");
  HWND c = owned(a, "c");  // owned by an owned window
  HWND x = Top(100, 0, 50, 50);
  // Newest on top: the creation order o, a, b, c, x reversed.
  ASSERT_EQ(Stacking({o, a, b, c, x}), (std::vector<HWND>{x, c, b, a, o}));
  // Activating the owner raises it with everything it owns, in their order.
  SetActiveWindow(o);
  // o comes up directly under every window it owns, directly or through a, and those keep their
  // order c, b, a.
  EXPECT_EQ(Stacking({o, a, b, c, x}), (std::vector<HWND>{c, b, a, o, x}));
  // So does bringing it to the top.
  SetActiveWindow(x);
  SetWindowPos(o, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  EXPECT_EQ(Stacking({o, a, b, c, x}), (std::vector<HWND>{c, b, a, o, x}));
  // A new owner takes the window above itself.
  SetWindowPos(x, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  // GWL_HWNDPARENT on a top-level window sets its owner: b leaves o's group and goes directly
  // above x.
  SetWindowLong(b, GWL_HWNDPARENT, static_cast<LONG_PTR>(x.v));
  EXPECT_EQ(Stacking({o, a, b, c, x}), (std::vector<HWND>{b, x, c, a, o}));
}

}  // namespace
}  // namespace usertest

#include "platform/user/clipboard/clipboard.h"

namespace usertest {
namespace {

TEST_F(UserTest, ClipboardViewerChainReachesOurWindows) {
  HWND a = Top(0, 0, 10, 10);
  HWND b = Top(0, 0, 10, 10);
  test::Pump();
  ClearLog();
  // The first viewer joins an empty chain and gets no next viewer; the second gets a as the next
  // one.
  EXPECT_FALSE(SetClipboardViewer(a));
  EXPECT_EQ(SetClipboardViewer(b), a);
  test::Pump();
  // Across both joins a and b each get exactly one WM_DRAWCLIPBOARD.
  EXPECT_EQ(Msgs(a, {WM_DRAWCLIPBOARD}).size(), 1u);
  EXPECT_EQ(Msgs(b, {WM_DRAWCLIPBOARD}).size(), 1u);
  ClearLog();
  // Removing b sends WM_CHANGECBCHAIN with the removed window in wParam and its successor a in
  // lParam.
  EXPECT_TRUE(ChangeClipboardChain(b, a));
  auto c = Of(WM_CHANGECBCHAIN);
  ASSERT_EQ(c.size(), 1u);
  EXPECT_EQ(c[0].w, b.v);
  EXPECT_EQ(static_cast<uint32_t>(c[0].l), a.v);
  // Removes a too, so no window of this test stays in the chain.
  ChangeClipboardChain(a, HWND());
}

}  // namespace
}  // namespace usertest

namespace usertest {
namespace {

// Sets x to 77 in the WINDOWPOS of any move, so the test can see SetWindowPos apply what the
// handler left in the structure.
LRESULT Placer(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (m == WM_WINDOWPOSCHANGING) {
    auto* p = reinterpret_cast<WINDOWPOS*>(l);
    if (!(p->flags & SWP_NOMOVE)) p->x = 77;  // the handler's changes apply
  }
  return LoggingProc(h, m, w, l);
}

TEST_F(UserTest, WindowPosChangesAndFrameChanges) {
  HWND h = Top(0, 0, 100, 100);
  SetWindowLong(h, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(Placer));
  ClearLog();
  ASSERT_TRUE(SetWindowPos(h, HWND(), 10, 20, 120, 90, SWP_NOZORDER));
  RECT r;
  GetWindowRect(h, &r);
  // x is 77 from the handler, y is 20 as asked, and the 120x90 size gives right 197 and bottom
  // 110.
  EXPECT_EQ(r, (RECT{77, 20, 197, 110}));
  // After the position change WM_SIZE comes before WM_MOVE.
  EXPECT_EQ(Msgs(h, {WM_WINDOWPOSCHANGING, WM_NCCALCSIZE, WM_WINDOWPOSCHANGED, WM_MOVE, WM_SIZE}),
            (std::vector<UINT>{WM_WINDOWPOSCHANGING, WM_NCCALCSIZE, WM_WINDOWPOSCHANGED, WM_SIZE, WM_MOVE}));
  // Frame bits take effect at SWP_FRAMECHANGED.
  SetWindowLong(h, GWL_EXSTYLE, WS_EX_CLIENTEDGE);
  GetClientRect(h, &r);
  // Still 120x90: the new extended style has not yet been applied to the frame.
  EXPECT_EQ(r, (RECT{0, 0, 120, 90}));
  ClearLog();
  SetWindowPos(h, HWND(), 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED);
  EXPECT_EQ(Msgs(h, {WM_NCCALCSIZE}).size(), 1u);
  GetClientRect(h, &r);
  // The client edge takes 2 pixels from each side: 120 - 4 = 116 by 90 - 4 = 86.
  EXPECT_EQ(r, (RECT{0, 0, 116, 86}));
  RECT adj{0, 0, 116, 86};
  // AdjustWindowRectEx goes the other way, growing the 116x86 client by 2 on every side.
  AdjustWindowRectEx(&adj, WS_POPUP, FALSE, WS_EX_CLIENTEDGE);
  EXPECT_EQ(adj, (RECT{-2, -2, 118, 88}));
}

}  // namespace
}  // namespace usertest

namespace usertest {
namespace {

TEST_F(UserTest, WindowSizesAndPositionsStayWithinTheLimits) {
  // A top-level window asked for at INT_MAX x INT_MAX gets the top-level
  // limit, and a backing store of that size only.
  HWND h = Top(0, 0, INT_MAX, INT_MAX, WS_POPUP);
  ASSERT_TRUE(h);
  test::Pump();
  RECT r;
  GetWindowRect(h, &r);
  EXPECT_EQ(r, (RECT{0, 0, kMaxTopLevelSize, kMaxTopLevelSize}));
  // Resizing and moving clamp alike; positions stay where no sum overflows.
  struct Case {
    int x, y, cx, cy;
    RECT want;
  };
  const int m = kMaxWindowPos;
  // Negative sizes become 0 with the position kept; INT_MAX and INT_MIN positions clamp to plus or
  // minus kMaxWindowPos and sizes to kMaxTopLevelSize, so right and bottom never overflow.
  const Case cases[] = {
      {10, 20, 30, 40, RECT{10, 20, 40, 60}},
      {-5, -6, -7, -8, RECT{-5, -6, -5, -6}},
      {INT_MAX, INT_MIN, INT_MAX, 5, RECT{m, -m, m + kMaxTopLevelSize, -m + 5}},
      {INT_MIN, INT_MAX, 1, INT_MAX, RECT{-m, m, -m + 1, m + kMaxTopLevelSize}},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(SetWindowPos(h, HWND(), c.x, c.y, c.cx, c.cy, SWP_NOZORDER | SWP_NOACTIVATE));
    GetWindowRect(h, &r);
    EXPECT_EQ(r, c.want) << c.x << "," << c.y << " " << c.cx << "x" << c.cy;
  }
  MoveWindow(h, 0, 0, 100, 100, TRUE);
  ShowWindow(h, SW_SHOW);
  test::Pump();
  EXPECT_EQ(ScreenPixel(50, 50), RGB(255, 255, 255));  // the class brush
  // Children have no backing store: they may be as large as WM_SIZE can say.
  HWND k = Child(h, INT_MAX, 0, INT_MAX, INT_MAX);
  ASSERT_TRUE(k);
  GetClientRect(k, &r);
  // A child is bounded by kMaxWindowSize, not the top-level limit, and its x of INT_MAX clamps to
  // m; with h at the origin, ClientToScreen adds just m.
  EXPECT_EQ(r, (RECT{0, 0, kMaxWindowSize, kMaxWindowSize}));
  POINT p{kMaxWindowSize - 1, 0};
  ClientToScreen(k, &p);
  EXPECT_EQ(p, (POINT{m + kMaxWindowSize - 1, 0}));
  // A child wider than the top-level limit moved to the desktop keeps its
  // size; its backing store stops at the limit, and drawing past it is clipped.
  HWND wide = Child(h, 0, 0, kMaxWindowSize, 20, 2);
  // The style becomes WS_POPUP before SetParent to the desktop makes wide top-level; it goes into
  // created by hand because Child does not record windows.
  SetWindowLong(wide, GWL_STYLE, WS_POPUP | WS_VISIBLE);
  SetParent(wide, HWND());
  created.push_back(wide);
  SetWindowPos(wide, HWND(), 0, 200, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  test::Pump();
  GetWindowRect(wide, &r);
  EXPECT_EQ(r, (RECT{0, 200, kMaxWindowSize, 220}));
  // Within the top-level limit the window shows its class brush.
  EXPECT_EQ(ScreenPixel(500, 210), RGB(255, 255, 255));
  HDC dc = GetDC(wide);
  HBRUSH b = CreateSolidBrush(RGB(1, 2, 3));
  RECT all{0, 0, kMaxWindowSize, 20};
  EXPECT_TRUE(FillRect(dc, &all, b));
  ReleaseDC(wide, dc);
  DeleteObject(b);
  // FillRect over the full width succeeds, and the part inside the backing store reaches the
  // composed screen.
  EXPECT_EQ(ScreenPixel(1000, 210), RGB(1, 2, 3));
}

TEST_F(UserTest, StaleHandlesAndBadArgumentsFailQuietly) {
  // A destroyed handle and one that names no window must fail alike in every call below.
  HWND gone = Top(0, 0, 10, 10);
  DestroyWindow(gone);
  HWND bogus(0x7FFFFFF0u);
  for (HWND h : {gone, bogus}) {
    RECT r{};
    POINT p{};
    PAINTSTRUCT ps;
    EXPECT_FALSE(IsWindow(h));
    EXPECT_EQ(SendMessage(h, WM_USER, 0, 0), 0);
    EXPECT_FALSE(PostMessage(h, WM_USER, 0, 0));
    EXPECT_FALSE(SetWindowPos(h, HWND(), 0, 0, 1, 1, 0));
    EXPECT_FALSE(GetWindowRect(h, &r));
    EXPECT_FALSE(GetClientRect(h, &r));
    EXPECT_FALSE(ClientToScreen(h, &p));
    EXPECT_FALSE(ShowWindow(h, SW_SHOW));
    EXPECT_FALSE(EnableWindow(h, TRUE));
    EXPECT_FALSE(SetWindowText(h, "x"));
    EXPECT_EQ(GetWindowText(h), "");
    EXPECT_FALSE(SetProp(h, "a", 1));
    EXPECT_FALSE(GetDC(h));
    EXPECT_FALSE(BeginPaint(h, &ps));
    EXPECT_FALSE(InvalidateRect(h, nullptr, TRUE));
    EXPECT_FALSE(UpdateWindow(h));
    EXPECT_EQ(SetWindowRgn(h, HRGN(), TRUE), 0);
    EXPECT_FALSE(SetWindowSubclass(h, nullptr, 0, 0));
    EXPECT_FALSE(SetFocus(h));
    EXPECT_FALSE(SetCapture(h));
    EXPECT_FALSE(SetActiveWindow(h));
    EXPECT_EQ(SetTimer(h, 1, 10, nullptr), 0u);
    EXPECT_FALSE(DestroyWindow(h));
    EXPECT_FALSE(GetParent(h));
    EXPECT_FALSE(GetWindow(h, GW_CHILD));
    EXPECT_EQ(GetClassName(h, nullptr, 0), 0);
    TRACKMOUSEEVENT t;
    t.dwFlags = TME_LEAVE;
    t.hwndTrack = h;
    EXPECT_FALSE(TrackMouseEvent(&t));
  }
  HWND ok = Top(0, 0, 10, 10);
  // Null out-pointers fail even for a live window.
  EXPECT_FALSE(GetWindowRect(ok, nullptr));
  EXPECT_FALSE(BeginPaint(ok, nullptr));
  EXPECT_FALSE(SetWindowSubclass(ok, nullptr, 0, 0));
  // An index far outside the window's extra bytes returns 0 and leaves ERROR_INVALID_INDEX.
  EXPECT_EQ(GetWindowLong(ok, 4000), 0);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_INDEX);
  EXPECT_EQ(ReleaseDC(ok, HDC(0x7FFFFFF0u)), 0);
  EXPECT_FALSE(RegisterClassEx(nullptr));
  WNDCLASSEX wc;
  wc.lpszClassName = kClass;
  wc.lpfnWndProc = LoggingProc;
  EXPECT_FALSE(RegisterClassEx(&wc));  // exists already
  EXPECT_EQ(GetLastError(), ERROR_CLASS_ALREADY_EXISTS);
  EXPECT_FALSE(UnregisterClass(kClass, HINSTANCE()));  // windows of it still exist
  MSG m;
  // PeekMessage refuses a null MSG pointer and a filter window that does not exist;
  // DispatchMessage of null returns 0.
  EXPECT_FALSE(PeekMessage(nullptr, HWND(), 0, 0, PM_REMOVE));
  EXPECT_FALSE(PeekMessage(&m, bogus, 0, 0, PM_REMOVE));
  EXPECT_EQ(DispatchMessage(nullptr), 0);
}

}  // namespace
}  // namespace usertest
