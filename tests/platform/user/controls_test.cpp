// Built-in controls and dialogs: scripted input against state and notices.
#include <algorithm>
#include <cstring>
#include <functional>

#include "platform/base/text.h"
#include "platform/kernel/global.h"
#include "platform/user/clipboard/clipboard.h"
#include "platform/user/input.h"
#include "tests/platform/user/user_fixture.h"
#include "tests/support/user/timed_steps.h"

#include <QClipboard>
#include <QGuiApplication>

namespace usertest {
namespace {

// WM_COMMAND notices the parent received: (id, code).
std::vector<std::pair<int, int>> Commands(HWND parent) {
  // Scans the whole shared log in arrival order, so a test calls ClearLog before an action to see
  // only that action's notices.
  std::vector<std::pair<int, int>> r;
  for (auto& e : Log())
    if (e.hwnd == parent && e.msg == WM_COMMAND) r.push_back({LOWORD(e.w), HIWORD(e.w)});
  return r;
}

// Every control is made a visible child, and its id travels as the HMENU argument, which is the
// value WM_COMMAND reports in its low word.
HWND Make(const char* cls, const char* text, DWORD style, int x, int y, int w, int h, HWND parent, int id) {
  return CreateWindowEx(0, cls, text, style | WS_CHILD | WS_VISIBLE, x, y, w, h, parent,
                        HMENU(static_cast<uint32_t>(id)), HINSTANCE(), nullptr);
}

// Grabs the whole screen and copies the rectangle row by row; r must lie inside the screenshot,
// since the indices are not checked against its size.
void SaveCrop(const std::string& name, RECT r) {
  backend::Screenshot shot;
  ASSERT_TRUE(backend::GrabScreen(&shot));
  backend::Screenshot crop;
  crop.width = r.right - r.left;
  crop.height = r.bottom - r.top;
  for (int y = r.top; y < r.bottom; ++y)
    for (int x = r.left; x < r.right; ++x) crop.pixels.push_back(shot.pixels[static_cast<size_t>(y * shot.width + x)]);
  std::string path = ::testing::TempDir() + name;
  ASSERT_TRUE(backend::SaveScreenshot(crop, path));
  std::printf("screenshot: %s\n", path.c_str());
}


// A parent that logs and, when asked, colours its static children red and
// records the owner-draw requests it gets.
HBRUSH g_redBrush;
// These globals steer ParentProc for the running test; SetUp resets every one of them except the
// brush.
bool g_colourStatics = false;
std::vector<DRAWITEMSTRUCT> g_drawn;
std::vector<MEASUREITEMSTRUCT> g_measured;
std::vector<UINT> g_notifyCodes;
// When set, ParentProc destroys the control that sends a WM_COMMAND or WM_VSCROLL, to test
// controls that die inside their own notices.
bool g_destroyOnNotice = false;

// Logs every message first, so the log holds even those it answers itself. Owner-draw requests are
// copied before the item is filled with the highlight colour; WM_NOTIFY codes are recorded and
// then passed on to DefWindowProc.
LRESULT ParentProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  Log().push_back(Entry{h, m, w, l});
  if (m == WM_CTLCOLORSTATIC && g_colourStatics) {
    // wParam carries the static's DC: yellow text on red background, with the red brush returned
    // to fill the rest.
    SetTextColor(HDC(static_cast<uint32_t>(w)), RGB(255, 255, 0));
    SetBkColor(HDC(static_cast<uint32_t>(w)), RGB(255, 0, 0));
    return static_cast<LRESULT>(g_redBrush.v);
  }
  if (m == WM_DRAWITEM) {
    auto* di = reinterpret_cast<DRAWITEMSTRUCT*>(l);
    g_drawn.push_back(*di);
    FillRect(di->hDC, &di->rcItem, GetSysColorBrush(COLOR_HIGHLIGHT));
    return TRUE;
  }
  // Only notices whose lParam holds a control handle are affected; returning 0 keeps DefWindowProc
  // from seeing a message whose sender is gone.
  if (g_destroyOnNotice && (m == WM_COMMAND || m == WM_VSCROLL) && l) {
    DestroyWindow(HWND(static_cast<uint32_t>(l)));
    return 0;
  }
  if (m == WM_NOTIFY) g_notifyCodes.push_back(reinterpret_cast<const NMHDR*>(l)->code);
  if (m == WM_MEASUREITEM) {
    g_measured.push_back(*reinterpret_cast<MEASUREITEMSTRUCT*>(l));
    return TRUE;  // the height stays what the control proposed
  }
  return DefWindowProc(h, m, w, l);
}

class Controls : public UserTest {
 protected:
  // The class and the red brush are made only once per process, guarded by the static flag, and
  // are kept across tests; the per-test globals are reset each time.
  void SetUp() override {
    UserTest::SetUp();
    static bool registered = false;
    if (!registered) {
      WNDCLASSEX wc;
      wc.lpfnWndProc = ParentProc;
      wc.lpszClassName = "CtlParent";
      // COLOR_BTNFACE + 1 passed as a brush is the system-colour convention for a class
      // background.
      wc.hbrBackground = HBRUSH(static_cast<uint32_t>(COLOR_BTNFACE + 1));
      ASSERT_NE(RegisterClassEx(&wc), 0);
      registered = true;
      g_redBrush = CreateSolidBrush(RGB(255, 0, 0));
    }
    g_colourStatics = false;
    g_drawn.clear();
    g_measured.clear();
    g_notifyCodes.clear();
    g_destroyOnNotice = false;
    parent = CreateWindowEx(0, "CtlParent", "parent", WS_POPUP | WS_VISIBLE, 50, 50, 400, 300, HWND(), HMENU(),
                            HINSTANCE(), nullptr);
    created.push_back(parent);
    // Activation is pumped through before ClearLog, so the activation messages do not appear in
    // the test's log.
    SetActiveWindow(parent);
    test::Pump();
    ClearLog();
  }
  std::vector<std::pair<int, int>> Notices() { return Commands(parent); }
  HWND parent;
};

// Returns an empty string when the clipboard cannot be opened or holds no CF_UNICODETEXT; the
// UTF-16 text is converted with FromUTF16, and the clipboard is closed on every path after a
// successful open.
std::string ClipText() {
  std::string r;
  if (!OpenClipboard(HWND())) return r;
  HGLOBAL g(HGLOBAL(GetClipboardData(CF_UNICODETEXT)));
  if (g)
    if (auto* p = static_cast<const char16_t*>(GlobalLock(g))) {
      r = FromUTF16(p);
      GlobalUnlock(g);
    }
  CloseClipboard();
  return r;
}

TEST_F(Controls, EditTypesChineseThroughTheInputMethodWithinItsGbkLimit) {
  // The limit and offsets below count GBK bytes: ASCII letters take one byte, each Chinese
  // character two.
  HWND e = Make("Edit", "", ES_AUTOHSCROLL, 10, 10, 200, 21, parent, 7);
  SetFocus(e);
  SendMessage(e, EM_LIMITTEXT, 5, 0);
  EXPECT_EQ(SendMessage(e, EM_GETLIMITTEXT, 0, 0), 5);
  ClearLog();
  // a and b take 2 bytes and 中 makes 4; 文 would make 6, over the limit of 5, so it is refused with
  // EN_MAXTEXT.
  test::Type("ab中文");  // 2 + 2 bytes fit; the second character would make 6
  EXPECT_EQ(GetWindowText(e), "ab中");
  EXPECT_EQ(GetWindowTextLength(e), 4);
  // Each accepted character: EN_UPDATE then EN_CHANGE; the refused one: EN_MAXTEXT.
  std::vector<std::pair<int, int>> want = {{7, EN_UPDATE}, {7, EN_CHANGE}, {7, EN_UPDATE}, {7, EN_CHANGE},
                                           {7, EN_UPDATE}, {7, EN_CHANGE}, {7, EN_MAXTEXT}};
  EXPECT_EQ(Notices(), want);
  // c brings the total to exactly 5 bytes; d would make 6 and is refused.
  test::Type("cd");
  EXPECT_EQ(GetWindowText(e), "ab中c");
  DWORD a = 0, b = 0;
  SendMessage(e, EM_GETSEL, reinterpret_cast<WPARAM>(&a), reinterpret_cast<LPARAM>(&b));
  EXPECT_EQ(a, 5u);  // offsets count GBK bytes
  EXPECT_EQ(b, 5u);
  // The input method's candidate window follows the caret.
  RECT caret{};
  // FocusImeState reports the input method's caret rectangle in screen coordinates; three
  // characters of text put it more than 20 pixels into the edit.
  ASSERT_TRUE(user::FocusImeState(&caret));
  RECT er;
  GetWindowRect(e, &er);
  EXPECT_GT(caret.left, er.left + 20);
  EXPECT_LT(caret.left, er.right);
  // It is the system caret, which the edit owns while it has the focus.
  POINT cp{};
  ASSERT_TRUE(GetCaretPos(&cp));
  // GetCaretPos is relative to the edit's client area, so adding the edit's screen left must give
  // the input method's x.
  EXPECT_EQ(cp.x + er.left, caret.left);
  SetFocus(parent);
  // Moving the focus away takes the caret with it, so GetCaretPos fails until the edit has the
  // focus again.
  EXPECT_FALSE(GetCaretPos(&cp));
  SetFocus(e);
  // A subclass that swallows WM_IME_CHAR stops the input method's text.
  SendMessage(e, EM_LIMITTEXT, 0, 0);
  // Subclass id 1; the limit of 0 set just before lifts the earlier limit, so x is accepted while
  // the swallowed 图 never reaches the text.
  SetWindowSubclass(e, [](HWND h, UINT m, WPARAM w, LPARAM l, uintptr_t, uintptr_t) -> LRESULT {
    return m == WM_IME_CHAR ? 0 : DefSubclassProc(h, m, w, l);
  }, 1, 0);
  test::Type("图x");
  EXPECT_EQ(GetWindowText(e), "ab中cx");
}

TEST_F(Controls, EditSetTextNotifiesInsideTheCall) {
  HWND e = Make("Edit", "old", 0, 10, 10, 200, 21, parent, 7);
  ClearLog();
  // "新的" is two Chinese characters, 4 GBK bytes, which the length check below confirms; setting
  // the text leaves nothing to undo.
  SetWindowText(e, "新的");
  // Sent, not posted: here before any pumping.
  std::vector<std::pair<int, int>> want = {{7, EN_UPDATE}, {7, EN_CHANGE}};
  EXPECT_EQ(Notices(), want);
  EXPECT_EQ(GetWindowTextLength(e), 4);
  EXPECT_FALSE(SendMessage(e, EM_CANUNDO, 0, 0));
  // A single-line edit keeps its first line.
  SetWindowText(e, "one\r\ntwo");
  // Text after the first CR LF is dropped.
  EXPECT_EQ(GetWindowText(e), "one");
}

TEST_F(Controls, EditSelectionClipboardAndUndoByKeysAndMouse) {
  HWND e = Make("Edit", "hello world", ES_AUTOHSCROLL, 10, 10, 200, 21, parent, 7);
  // Home then Shift+End selects all 11 characters of "hello world".
  SetFocus(e);
  test::KeyPress(VK_HOME);
  test::KeyDown(VK_SHIFT);
  test::KeyPress(VK_END);
  test::KeyUp(VK_SHIFT);
  DWORD a = 9, b = 9;
  SendMessage(e, EM_GETSEL, reinterpret_cast<WPARAM>(&a), reinterpret_cast<LPARAM>(&b));
  EXPECT_EQ(a, 0u);
  EXPECT_EQ(b, 11u);
  test::KeyDown(VK_CONTROL);
  test::KeyPress('C');
  test::KeyUp(VK_CONTROL);
  // Ctrl+C fills both the program's clipboard, read through ClipText, and the Qt system clipboard.
  EXPECT_EQ(ClipText(), "hello world");
  EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), "hello world");
  // Another program's text comes in through the system clipboard.
  QGuiApplication::clipboard()->setText(QString::fromUtf8("别的程序"));
  // Pumping lets the platform take up the Qt clipboard change before the paste reads it.
  test::Pump();
  SendMessage(e, EM_SETSEL, 6, 11);  // "world"
  test::KeyDown(VK_CONTROL);
  test::KeyPress('V');
  test::KeyUp(VK_CONTROL);
  EXPECT_EQ(GetWindowText(e), "hello 别的程序");
  test::KeyDown(VK_CONTROL);
  // Ctrl+Z undoes the whole paste, bringing back "world".
  test::KeyPress('Z');
  test::KeyUp(VK_CONTROL);
  EXPECT_EQ(GetWindowText(e), "hello world");
  // Backspace and Delete at the caret; Ctrl+Left jumps a word.
  test::KeyPress(VK_END);
  // End then Backspace removes d, leaving "hello worl"; Ctrl+Left puts the caret before w at
  // offset 6, and Delete removes it, giving "hello orl".
  test::KeyPress(VK_BACK);
  test::KeyDown(VK_CONTROL);
  test::KeyPress(VK_LEFT);
  test::KeyUp(VK_CONTROL);
  test::KeyPress(VK_DELETE);
  EXPECT_EQ(GetWindowText(e), "hello orl");
  // A drag selects; a subclass can take WM_CUT over.
  RECT c;
  GetClientRect(e, &c);
  // Pressing at x 2 and dragging to 60 selects from offset 0; the check only asks for more than
  // three characters.
  test::MouseDown(e, 2, c.bottom / 2);
  test::MouseMove(e, 60, c.bottom / 2);
  test::MouseUp(e, 60, c.bottom / 2);
  SendMessage(e, EM_GETSEL, reinterpret_cast<WPARAM>(&a), reinterpret_cast<LPARAM>(&b));
  EXPECT_EQ(a, 0u);
  EXPECT_GT(b, 3u);
  // Ctrl+X reaches the edit as WM_CUT, which this subclass swallows, so the text stays.
  SetWindowSubclass(e, [](HWND h, UINT m, WPARAM w, LPARAM l, uintptr_t, uintptr_t) -> LRESULT {
    return m == WM_CUT ? 0 : DefSubclassProc(h, m, w, l);
  }, 1, 0);
  test::KeyDown(VK_CONTROL);
  test::KeyPress('X');
  test::KeyUp(VK_CONTROL);
  EXPECT_EQ(GetWindowText(e), "hello orl");
  // Read-only edits take no typing and colour through WM_CTLCOLORSTATIC.
  SendMessage(e, EM_SETREADONLY, TRUE, 0);
  // Typing is ignored once EM_SETREADONLY is set.
  test::Type("zz");
  EXPECT_EQ(GetWindowText(e), "hello orl");
  ClearLog();
  // The first UpdateWindow flushes any pending paint; the forced repaint after ClearLog must then
  // ask WM_CTLCOLORSTATIC and not WM_CTLCOLOREDIT.
  UpdateWindow(e);
  InvalidateRect(e, nullptr, FALSE);
  UpdateWindow(e);
  EXPECT_FALSE(Of(WM_CTLCOLORSTATIC).empty());
  EXPECT_TRUE(Of(WM_CTLCOLOREDIT).empty());
}

// Steps run one per timer tick while a modal loop (a menu, a dialog) pumps.
void Steps(std::vector<std::function<void()>> steps) { testsupport::RunTimedSteps(std::move(steps), 10); }

// Reads each item's text, state and type into a 32-byte buffer; separators become "-", and greyed
// items get " (灰)" appended so the state can be compared as text.
std::vector<std::string> MenuTexts(HMENU m) {
  std::vector<std::string> r;
  for (int i = 0; i < GetMenuItemCount(m); ++i) {
    char buf[32] = {};
    MENUITEMINFO mi;
    mi.fMask = MIIM_STRING | MIIM_STATE | MIIM_FTYPE;
    mi.dwTypeData = buf;
    mi.cch = sizeof buf;
    GetMenuItemInfo(m, static_cast<UINT>(i), TRUE, &mi);
    std::string t = (mi.fType & MFT_SEPARATOR) ? "-" : buf;
    if (mi.fState & MFS_GRAYED) t += " (灰)";
    r.push_back(t);
  }
  return r;
}

// The menu runs its own modal loop inside test::Click, so its checks are queued with Steps
// beforehand and run on a timer tick while the menu is open.
TEST_F(Controls, EditContextMenuByTheRightButtonAndTheKeyboard) {
  HWND e = Make("Edit", "hello world", ES_AUTOHSCROLL, 10, 10, 200, 21, parent, 7);
  SetFocus(e);
  SendMessage(e, EM_SETSEL, 0, 5);
  // The right button: the menu's items and states, then Copy by its mnemonic.
  std::vector<std::string> items;
  // The popup's handle is the wParam of the last WM_INITMENUPOPUP logged for the edit, which only
  // the logging subclass set up below puts in the log; C is Copy's mnemonic.
  Steps({[&] {
    // Stays handle 0 if no WM_INITMENUPOPUP was logged.
    HMENU m(static_cast<uint32_t>(0));
    for (auto& en : Log())
      if (en.hwnd == e && en.msg == WM_INITMENUPOPUP) m = HMENU(static_cast<uint32_t>(en.w));
    items = MenuTexts(m);
    RECT pr{};
    GetWindowRect(FindWindowEx(HWND(), HWND(), "#32768", nullptr), &pr);
    // The crop starts at the parent's corner (50, 50) and reaches 10 pixels past the menu, or at
    // least to (280, 100).
    SaveCrop("edit_menu.png", RECT{50, 50, std::max<LONG>(pr.right + 10, 280), std::max<LONG>(pr.bottom + 10, 100)});
    test::KeyPress('C');
  }});
  // The edit's own messages are logged through a subclass.
  SetWindowSubclass(e, [](HWND h, UINT m, WPARAM w, LPARAM l, uintptr_t, uintptr_t) -> LRESULT {
    // Subclass id 1 logs the edit's own messages, so WM_CONTEXTMENU and WM_COPY appear with the
    // edit's handle.
    Log().push_back(Entry{h, m, w, l});
    return DefSubclassProc(h, m, w, l);
  }, 1, 0);
  ClearLog();
  test::Click(e, 20, 10, 1);
  std::vector<std::string> want = {"撤消(&U) (灰)", "-", "剪切(&T)", "复制(&C)", "粘贴(&P)", "删除(&D)", "-", "全选(&A)"};
  // Paste depends on what the clipboard held before; compare the rest.
  ASSERT_EQ(items.size(), want.size());
  // Paste's greyed state depends on what the clipboard held before the test, so the expected text
  // replaces it before the comparison.
  items[4] = want[4];
  EXPECT_EQ(items, want);
  EXPECT_FALSE(Of(WM_CONTEXTMENU).empty());
  EXPECT_EQ(Of(WM_CONTEXTMENU)[0].hwnd, e);
  EXPECT_FALSE(Of(WM_COPY).empty());
  EXPECT_EQ(ClipText(), "hello");
  // Shift+F10: Select All, then Delete from the menu again.
  Steps({[] { test::KeyPress('A'); }});
  // Shift+F10 opens the menu from the keyboard; the queued step presses A for Select All, giving
  // the selection 0..11.
  test::KeyDown(VK_SHIFT);
  test::KeyPress(VK_F10);
  test::KeyUp(VK_SHIFT);
  DWORD a = 9, b = 9;
  SendMessage(e, EM_GETSEL, reinterpret_cast<WPARAM>(&a), reinterpret_cast<LPARAM>(&b));
  EXPECT_EQ(a, 0u);
  EXPECT_EQ(b, 11u);
  // VK_APPS opens the menu again, and D deletes the whole selection, leaving the edit empty.
  Steps({[] { test::KeyPress('D'); }});
  test::KeyPress(VK_APPS);
  EXPECT_EQ(GetWindowText(e), "");
  // A subclass that takes WM_CONTEXTMENU keeps the menu away.
  SetWindowSubclass(e, [](HWND h, UINT m, WPARAM w, LPARAM l, uintptr_t, uintptr_t) -> LRESULT {
    // Subclass id 2 stacks on top of the logging subclass id 1 instead of replacing it, and
    // swallowing WM_CONTEXTMENU means no popup is ever built.
    return m == WM_CONTEXTMENU ? 0 : DefSubclassProc(h, m, w, l);
  }, 2, 0);
  ClearLog();
  test::Click(e, 20, 10, 1);
  EXPECT_TRUE(Of(WM_INITMENUPOPUP).empty());
}

TEST_F(Controls, MultiLineEditBreaksLinesAtCrLf) {
  HWND e = Make("Edit", "", ES_MULTILINE | ES_WANTRETURN | ES_AUTOHSCROLL, 10, 10, 200, 80, parent, 7);
  SetFocus(e);
  test::Type("ab");
  test::KeyPress(VK_RETURN);
  test::Type("cd");
  EXPECT_EQ(GetWindowText(e), "ab\r\ncd");
  EXPECT_EQ(SendMessage(e, EM_GETLINECOUNT, 0, 0), 2);
  EXPECT_EQ(SendMessage(e, EM_LINEINDEX, 1, 0), 4);
  EXPECT_EQ(SendMessage(e, EM_LINELENGTH, 4, 0), 2);
  test::KeyPress(VK_UP);  // caret from the end of line 1 to the end of line 0
  test::Type("X");
  EXPECT_EQ(GetWindowText(e), "abX\r\ncd");
  test::KeyPress(VK_RIGHT);  // over the line break in one step
  // The caret is at offset 5, after CR LF, so Backspace removes both bytes of the break at once,
  // joining the lines.
  test::KeyPress(VK_BACK);
  EXPECT_EQ(GetWindowText(e), "abXcd");
  // A vertical bar switched on by style takes effect at SWP_FRAMECHANGED.
  RECT before, after;
  GetClientRect(e, &before);
  // The style change alone does not alter the client area; SWP_FRAMECHANGED recomputes the frame,
  // and the bar takes 16 pixels.
  SetWindowLong(e, GWL_STYLE, GetWindowLong(e, GWL_STYLE) | WS_VSCROLL | ES_AUTOVSCROLL);
  SetWindowPos(e, HWND(), 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED);
  GetClientRect(e, &after);
  EXPECT_EQ(after.right, before.right - 16);
}

// A list made with WS_VSCROLL shows its bar only while the items overflow
// its height; LBS_DISABLENOSCROLL keeps it always.
TEST_F(Controls, ListBoxBarOnlyWhenItemsOverflow) {
  HWND lb = Make("ListBox", "", LBS_NOTIFY | WS_VSCROLL, 10, 10, 120, 100, parent, 7);
  const int ih = static_cast<int>(SendMessage(lb, LB_GETITEMHEIGHT, 0, 0));
  ASSERT_GT(ih, 0);
  // With the client height 100, fit whole rows can show without the bar.
  const int fit = 100 / ih;  // whole rows in the client height (no border)
  auto width = [&] {
    RECT r;
    GetClientRect(lb, &r);
    return r.right;
  };
  // The list starts empty, so the bar and even the WS_VSCROLL style bit are off.
  EXPECT_EQ(width(), 120);
  EXPECT_FALSE(GetWindowLong(lb, GWL_STYLE) & WS_VSCROLL);
  for (int i = 0; i < fit; ++i) SendMessage(lb, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("项目"));
  EXPECT_EQ(width(), 120) << fit << " items fit";
  SendMessage(lb, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("溢出"));
  // One item past fit brings the 16-pixel bar, shrinking the client to 104, and turns the style
  // bit on.
  EXPECT_EQ(width(), 104);
  EXPECT_TRUE(GetWindowLong(lb, GWL_STYLE) & WS_VSCROLL);
  SendMessage(lb, LB_DELETESTRING, 0, 0);
  EXPECT_EQ(width(), 120);
  // A taller list holds one more row: the bar goes.
  SendMessage(lb, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("溢出"));
  EXPECT_EQ(width(), 104);
  // Growing the height by one row lets fit + 1 items show, so the bar goes again.
  MoveWindow(lb, 10, 10, 120, 100 + ih, TRUE);
  EXPECT_EQ(width(), 120);
  SendMessage(lb, LB_RESETCONTENT, 0, 0);
  EXPECT_EQ(width(), 120);

  HWND keep = Make("ListBox", "", LBS_NOTIFY | WS_VSCROLL | LBS_DISABLENOSCROLL, 140, 10, 120, 100, parent, 8);
  RECT r;
  GetClientRect(keep, &r);
  // LBS_DISABLENOSCROLL shows the bar while the list is still empty.
  EXPECT_EQ(r.right, 104);
  // Without WS_VSCROLL no bar comes, however many items.
  HWND none = Make("ListBox", "", LBS_NOTIFY, 270, 10, 120, 40, parent, 9);
  // Twenty items in a 40-pixel list would overflow it, but without WS_VSCROLL the client keeps the
  // full 120 pixels.
  for (int i = 0; i < 20; ++i) SendMessage(none, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("项目"));
  GetClientRect(none, &r);
  EXPECT_EQ(r.right, 120);
}

TEST_F(Controls, SimpleComboShowsItsListBelowTheEdit) {
  HWND cb = Make("ComboBox", "", CBS_SIMPLE, 10, 10, 120, 120, parent, 6);
  for (const char* s : {"one", "two", "three"}) SendMessage(cb, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
  RECT r;
  GetWindowRect(cb, &r);
  // A simple combo keeps the full height it was given; its list is a visible ComboLBox child.
  EXPECT_EQ(r.bottom - r.top, 120);
  HWND list = FindWindowEx(cb, HWND(), "ComboLBox", nullptr);
  ASSERT_TRUE(list);
  EXPECT_TRUE(IsWindowVisible(list));
  int ih = static_cast<int>(SendMessage(cb, CB_GETITEMHEIGHT, 0, 0));
  // The edit takes the top line, one field high, and the list lies below it.
  HWND edit = FindWindowEx(cb, HWND(), "Edit", nullptr);
  ASSERT_TRUE(edit);
  RECT er, lr;
  GetWindowRect(edit, &er);
  GetWindowRect(list, &lr);
  // WPARAM -1 asks for the field's height rather than an item's.
  const int field = static_cast<int>(SendMessage(cb, CB_GETITEMHEIGHT, static_cast<WPARAM>(-1), 0));
  EXPECT_EQ(er.bottom - er.top, field);
  // The edit starts 3 pixels below the combo's top, and the list ends at the combo's bottom.
  EXPECT_EQ(er.top, r.top + 3);
  EXPECT_LE(er.bottom, lr.top);
  EXPECT_EQ(lr.bottom, r.bottom);
  // Three items fit: the list shows no scroll bar.
  RECT lc;
  GetClientRect(list, &lc);
  // Only the list's two border pixels are missing from its client width: no bar.
  EXPECT_EQ(lc.right, lr.right - lr.left - 2);
  ClearLog();
  // y ih + 2 lands in item 1, "two", whose text the combo copies into its edit.
  test::Click(list, 5, ih + 2);
  EXPECT_EQ(SendMessage(cb, CB_GETCURSEL, 0, 0), 1);
  EXPECT_EQ(GetWindowText(cb), "two");
  EXPECT_EQ(Notices().back(), (std::pair<int, int>{6, CBN_SELCHANGE}));
}


TEST_F(Controls, ButtonsClickToggleAndNotify) {
  HWND push = Make("Button", "按钮", BS_PUSHBUTTON, 10, 10, 80, 23, parent, 1);
  HWND check = Make("Button", "检查", BS_AUTOCHECKBOX, 10, 40, 80, 18, parent, 2);
  HWND tri = Make("Button", "三态", BS_AUTO3STATE, 10, 60, 80, 18, parent, 3);
  HWND r1 = Make("Button", "一", BS_AUTORADIOBUTTON | WS_GROUP, 10, 80, 80, 18, parent, 4);
  HWND r2 = Make("Button", "二", BS_AUTORADIOBUTTON, 10, 100, 80, 18, parent, 5);
  HWND other = Make("Button", "三", BS_AUTORADIOBUTTON | WS_GROUP, 10, 120, 80, 18, parent, 6);
  // other starts its own group and is checked beforehand, to show that clicks in r1 and r2 leave
  // it alone.
  SendMessage(other, BM_SETCHECK, BST_CHECKED, 0);
  test::Pump();
  ClearLog();
  // This click gives the one BN_CLICKED expected below; the press dragged off and released adds
  // nothing.
  test::Click(push, 5, 5);
  // Pressed, dragged off and released: no click.
  test::MouseDown(push, 5, 5);
  EXPECT_TRUE(SendMessage(push, BM_GETSTATE, 0, 0) & BST_PUSHED);
  // Moving off the button while it holds the capture clears the pushed look.
  test::MouseMove(push, 200, 5);
  EXPECT_FALSE(SendMessage(push, BM_GETSTATE, 0, 0) & BST_PUSHED);
  test::MouseUp(push, 200, 5);
  EXPECT_EQ(Notices(), (std::vector<std::pair<int, int>>{{1, BN_CLICKED}}));
  test::Click(check, 3, 3);
  EXPECT_EQ(SendMessage(check, BM_GETCHECK, 0, 0), BST_CHECKED);
  SetFocus(check);
  test::KeyPress(VK_SPACE);
  EXPECT_EQ(SendMessage(check, BM_GETCHECK, 0, 0), BST_UNCHECKED);
  // Each BM_CLICK moves an auto three-state box on: checked (1), indeterminate (2), unchecked (0).
  for (int want : {1, 2, 0}) {
    SendMessage(tri, BM_CLICK, 0, 0);
    EXPECT_EQ(SendMessage(tri, BM_GETCHECK, 0, 0), want);
  }
  test::Click(r1, 3, 3);
  test::Click(r2, 3, 3);
  EXPECT_EQ(SendMessage(r1, BM_GETCHECK, 0, 0), BST_UNCHECKED);
  EXPECT_EQ(SendMessage(r2, BM_GETCHECK, 0, 0), BST_CHECKED);
  EXPECT_EQ(SendMessage(other, BM_GETCHECK, 0, 0), BST_CHECKED);  // another group
  // BM_SETCHECK with the third state on a two-state box checks it.
  SendMessage(check, BM_SETCHECK, BST_INDETERMINATE, 0);
  EXPECT_EQ(SendMessage(check, BM_GETCHECK, 0, 0), BST_CHECKED);
  // A disabled button takes no click.
  EnableWindow(push, FALSE);
  // Neither a mouse click nor BM_CLICK gets through to a disabled button.
  ClearLog();
  test::Click(push, 5, 5);
  SendMessage(push, BM_CLICK, 0, 0);
  EXPECT_TRUE(Notices().empty());
  // Colours: push buttons ask WM_CTLCOLORBTN, check boxes WM_CTLCOLORSTATIC.
  ClearLog();
  // Each invalidate and update paints a control once, so exactly one colour message arrives for
  // each; its lParam is the control's handle.
  InvalidateRect(push, nullptr, FALSE);
  UpdateWindow(push);
  InvalidateRect(check, nullptr, FALSE);
  UpdateWindow(check);
  ASSERT_EQ(Of(WM_CTLCOLORBTN).size(), 1u);
  EXPECT_EQ(HWND(static_cast<uint32_t>(Of(WM_CTLCOLORBTN)[0].l)), push);
  ASSERT_EQ(Of(WM_CTLCOLORSTATIC).size(), 1u);
  EXPECT_EQ(HWND(static_cast<uint32_t>(Of(WM_CTLCOLORSTATIC)[0].l)), check);
}

TEST_F(Controls, OwnerDrawnButtonAsksItsParent) {
  HWND b = Make("Button", "x", BS_OWNERDRAW, 10, 10, 60, 20, parent, 9);
  // Pumping lets the first paint reach ParentProc as WM_DRAWITEM.
  test::Pump();
  ASSERT_FALSE(g_drawn.empty());
  EXPECT_EQ(g_drawn.back().CtlType, ODT_BUTTON);
  EXPECT_EQ(g_drawn.back().CtlID, 9u);
  EXPECT_EQ(g_drawn.back().hwndItem, b);
  EXPECT_EQ(g_drawn.back().itemState & ODS_SELECTED, 0u);
  test::MouseDown(b, 5, 5);
  // The press repaints the button with ODS_SELECTED; the release over it sends BN_CLICKED.
  test::Pump();
  EXPECT_NE(g_drawn.back().itemState & ODS_SELECTED, 0u);
  test::MouseUp(b, 5, 5);
  EXPECT_EQ(Notices().back(), (std::pair<int, int>{9, BN_CLICKED}));
}

TEST_F(Controls, StaticPaintsWithItsParentsColoursAndPassesTheMouseOn) {
  // Set before the statics are made, so their first paint already uses the red brush that the
  // pixel check reads back.
  g_colourStatics = true;
  HWND plain = Make("Static", "", SS_LEFT, 10, 10, 40, 20, parent, 1);
  HWND notify = Make("Static", "点我", SS_NOTIFY, 10, 40, 40, 20, parent, 2);
  test::Pump();
  HDC dc = GetDC(plain);
  EXPECT_EQ(GetPixel(dc, 1, 1), RGB(255, 0, 0));
  ReleaseDC(plain, dc);
  ClearLog();
  // A static without SS_NOTIFY lets the press through, so WM_LBUTTONDOWN is logged for the parent.
  test::Click(plain, 5, 5);  // goes through to the parent
  EXPECT_FALSE(Of(WM_LBUTTONDOWN).empty());
  EXPECT_EQ(Of(WM_LBUTTONDOWN)[0].hwnd, parent);
  ClearLog();
  test::Click(notify, 5, 5);
  // SS_NOTIFY turns the click into a single STN_CLICKED.
  EXPECT_EQ(Notices(), (std::vector<std::pair<int, int>>{{2, STN_CLICKED}}));
}

LRESULT LbText(HWND lb, int i, size_t cap, std::string* out) {
  // The buffer is cap + 4 bytes of '#', so a write past cap shows as a changed byte; LB_GETTEXT is
  // given a TextOutBuf holding the pointer and the capacity.
  std::string buf(cap + 4, '#');
  TextOutBuf t{buf.data(), cap};
  LRESULT r = SendMessage(lb, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&t));
  *out = buf;
  return r;
}

TEST_F(Controls, ListBoxSelectionModelsByMouseAndKeys) {
  struct Case {
    DWORD style;
    std::vector<int> selected;  // after: click 1, shift+click 3, ctrl+click 2
  };
  // Clicks at ih * k + 2 hit item k. Extended: 1, Shift extends to 1..3, Ctrl toggles 2 off.
  // Multiple: every click toggles, Shift included, giving 1, 3, 2. Single: the last click wins.
  const Case cases[] = {
      {LBS_NOTIFY, {2}},                         // the last click wins
      {LBS_NOTIFY | LBS_EXTENDEDSEL, {1, 3}},    // range 1..3, then 2 toggled off
      {LBS_NOTIFY | LBS_MULTIPLESEL, {1, 2, 3}},  // every click toggles
  };
  for (const Case& c : cases) {
    HWND lb = Make("ListBox", "", c.style, 10, 10, 120, 120, parent, 5);
    for (const char* s : {"zero", "one", "two", "three", "four"})
      SendMessage(lb, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
    int ih = static_cast<int>(SendMessage(lb, LB_GETITEMHEIGHT, 0, 0));
    ASSERT_GT(ih, 0);
    test::Click(lb, 5, ih * 1 + 2);
    test::KeyDown(VK_SHIFT);
    test::Click(lb, 5, ih * 3 + 2);
    test::KeyUp(VK_SHIFT);
    test::KeyDown(VK_CONTROL);
    test::Click(lb, 5, ih * 2 + 2);
    test::KeyUp(VK_CONTROL);
    std::vector<int> got;
    // Multiple-selection lists report through LB_GETSELCOUNT and LB_GETSELITEMS; a
    // single-selection list has only LB_GETCURSEL.
    if (c.style & (LBS_EXTENDEDSEL | LBS_MULTIPLESEL)) {
      int n = static_cast<int>(SendMessage(lb, LB_GETSELCOUNT, 0, 0));
      got.resize(static_cast<size_t>(n));
      SendMessage(lb, LB_GETSELITEMS, static_cast<WPARAM>(n), reinterpret_cast<LPARAM>(got.data()));
    } else {
      got.push_back(static_cast<int>(SendMessage(lb, LB_GETCURSEL, 0, 0)));
    }
    EXPECT_EQ(got, c.selected) << std::hex << c.style;
    // Each list is destroyed so the next case's list, same id and place, stands alone.
    DestroyWindow(lb);
  }
  // Keys in a single-selection list; notices only for the user's changes.
  HWND lb = Make("ListBox", "", LBS_NOTIFY, 10, 10, 120, 60, parent, 6);
  // The list is 60 pixels high, too short for five rows, so End must scroll.
  for (const char* s : {"Alpha", "beta", "Bravo", "中文", "delta"})
    SendMessage(lb, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
  SetFocus(lb);
  ClearLog();
  // A selection set by the program sends no notice; only the two keys below do.
  SendMessage(lb, LB_SETCURSEL, 0, 0);
  EXPECT_TRUE(Notices().empty());
  test::KeyPress(VK_DOWN);
  test::KeyPress(VK_END);
  EXPECT_EQ(SendMessage(lb, LB_GETCURSEL, 0, 0), 4);
  EXPECT_EQ(Notices(), (std::vector<std::pair<int, int>>{{6, LBN_SELCHANGE}, {6, LBN_SELCHANGE}}));
  EXPECT_GT(SendMessage(lb, LB_GETTOPINDEX, 0, 0), 0);  // scrolled to show it
  // Prefix search without case, after the start index, wrapping.
  EXPECT_EQ(SendMessage(lb, LB_FINDSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("b")), 1);
  // Searches start after the given index and wrap: from -1, "b" first matches beta at 1; from 1,
  // "B" matches Bravo at 2; from 2, it passes 中文 and delta and wraps to beta at 1. "x" matches
  // nothing, and the exact search ignores case.
  EXPECT_EQ(SendMessage(lb, LB_FINDSTRING, 1, reinterpret_cast<LPARAM>("B")), 2);
  EXPECT_EQ(SendMessage(lb, LB_FINDSTRING, 2, reinterpret_cast<LPARAM>("b")), 1);
  EXPECT_EQ(SendMessage(lb, LB_FINDSTRING, 0, reinterpret_cast<LPARAM>("x")), LB_ERR);
  EXPECT_EQ(SendMessage(lb, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("BETA")), 1);
  // Texts in GBK bytes, copied within the caller's buffer.
  EXPECT_EQ(SendMessage(lb, LB_GETTEXTLEN, 3, 0), 4);
  // "中文" takes 4 GBK bytes.
  std::string got;
  EXPECT_EQ(LbText(lb, 3, 16, &got), 4);
  EXPECT_STREQ(got.c_str(), "中文");
  EXPECT_EQ(LbText(lb, 3, 4, &got), 2);  // room for one character and the NUL
  EXPECT_STREQ(got.c_str(), "中");
  // Byte 4 still holds '#': nothing is written past the capacity of 4.
  EXPECT_EQ(got[4], '#');
  // Index 9 is past the five items.
  EXPECT_EQ(LbText(lb, 9, 16, &got), LB_ERR);
  // Point to item: low word the index, high word 1 below the items.
  int ih = static_cast<int>(SendMessage(lb, LB_GETITEMHEIGHT, 0, 0));
  // With the top index 0, y ih + 1 falls in item 1; a high word of 0 means the point lies on an
  // item.
  SendMessage(lb, LB_SETTOPINDEX, 0, 0);
  EXPECT_EQ(SendMessage(lb, LB_ITEMFROMPOINT, 0, MAKELPARAM(5, static_cast<WORD>(ih + 1))), MAKELPARAM(1, 0));
}

TEST_F(Controls, OwnerDrawnListMeasuresOnceAndDrawsEachItem) {
  HWND lb = Make("ListBox", "", LBS_OWNERDRAWFIXED | LBS_HASSTRINGS, 10, 10, 120, 100, parent, 8);
  SendMessage(lb, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("a"));
  SendMessage(lb, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("b"));
  SendMessage(lb, LB_SETITEMDATA, 1, 77);
  test::Pump();
  // A fixed-height owner-drawn list asks its parent once for the whole list, not once per item.
  ASSERT_EQ(g_measured.size(), 1u);
  EXPECT_EQ(g_measured[0].CtlType, ODT_LISTBOX);
  // Unanswered: the font's height + 2.
  HDC dc = CreateCompatibleDC(HDC());
  // ParentProc answers WM_MEASUREITEM without changing the height, so the proposed height stands:
  // the default GUI font's height + 2.
  SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
  TEXTMETRIC tm;
  GetTextMetrics(dc, &tm);
  DeleteDC(dc);
  EXPECT_EQ(SendMessage(lb, LB_GETITEMHEIGHT, 0, 0), tm.tmHeight + 2);
  ASSERT_GE(g_drawn.size(), 2u);
  // The second item's draw carries its item data 77 and starts one row, tmHeight + 2, down.
  EXPECT_EQ(g_drawn[1].itemID, 1u);
  EXPECT_EQ(g_drawn[1].itemData, 77u);
  EXPECT_EQ(g_drawn[1].rcItem.top, tm.tmHeight + 2);
}


std::string LbTextOf(HWND combo, int i) {
  // The buffer starts zeroed, so the text comes back NUL-terminated when it is shorter than 64
  // bytes.
  char buf[64] = {};
  TextOutBuf t{buf, sizeof buf};
  SendMessage(combo, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&t));
  return buf;
}

TEST_F(Controls, DropDownListByMouseAndKeyboard) {
  HWND cb = Make("ComboBox", "", CBS_DROPDOWNLIST, 10, 10, 120, 200, parent, 3);
  for (const char* s : {"宋体", "Arial", "黑体", "Courier"}) SendMessage(cb, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
  // The window keeps the field's height; the given height is the dropped one (D29).
  SendMessage(cb, CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), 15);
  // The window is 21 pixels high, not the 200 it was made with, and a move keeps that height; the
  // given height becomes the dropped list's.
  RECT r;
  GetWindowRect(cb, &r);
  EXPECT_EQ(r.bottom - r.top, 21);
  MoveWindow(cb, 10, 10, 120, 150, TRUE);
  GetWindowRect(cb, &r);
  EXPECT_EQ(r.bottom - r.top, 21);
  RECT dropped;
  SendMessage(cb, CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(&dropped));
  EXPECT_EQ(dropped.bottom - dropped.top, 150);
  EXPECT_EQ(SendMessage(cb, CB_GETITEMHEIGHT, static_cast<WPARAM>(-1), 0), 15);
  // Prefix search after an index, wrapping, without regard to case.
  EXPECT_EQ(SendMessage(cb, CB_FINDSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("c")), 3);
  // From 3 the search wraps to 0 and finds Arial at 1; from -1, "c" finds Courier at 3 and "黑"
  // finds 黑体 at 2. "宋体" is 4 GBK bytes long.
  EXPECT_EQ(SendMessage(cb, CB_FINDSTRING, 3, reinterpret_cast<LPARAM>("A")), 1);
  EXPECT_EQ(SendMessage(cb, CB_FINDSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("黑")), 2);
  EXPECT_EQ(SendMessage(cb, CB_FINDSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("Z")), CB_ERR);
  EXPECT_EQ(SendMessage(cb, CB_GETLBTEXTLEN, 0, 0), 4);
  EXPECT_EQ(LbTextOf(cb, 2), "黑体");

  // Mouse: press on the field drops the list; a click on an item chooses it.
  ClearLog();
  // The dropped list is a top-level ComboLBox, found with no parent, and it hangs from the combo's
  // bottom edge.
  test::Click(cb, 20, 10);
  EXPECT_TRUE(SendMessage(cb, CB_GETDROPPEDSTATE, 0, 0));
  HWND list = FindWindowEx(HWND(), HWND(), "ComboLBox", nullptr);
  ASSERT_TRUE(list);
  EXPECT_TRUE(IsWindowVisible(list));
  RECT lr;
  GetWindowRect(list, &lr);
  EXPECT_EQ(lr.top, r.bottom);
  int ih = static_cast<int>(SendMessage(cb, CB_GETITEMHEIGHT, 0, 0));
  // Third item: the list's top + 1 border pixel + two rows + half a row, converted to the combo's
  // client coordinates because the combo has the capture.
  POINT p{lr.left + 10, lr.top + 1 + ih * 2 + ih / 2};  // the third item, in screen coordinates
  ScreenToClient(cb, &p);
  test::MouseMove(cb, p.x, p.y);
  test::Click(cb, p.x, p.y);
  EXPECT_FALSE(SendMessage(cb, CB_GETDROPPEDSTATE, 0, 0));
  EXPECT_FALSE(IsWindowVisible(list));
  EXPECT_EQ(SendMessage(cb, CB_GETCURSEL, 0, 0), 2);
  EXPECT_EQ(GetWindowText(cb), "黑体");
  // Notices run: focus, drop, choice confirmed, close, then the selection change.
  std::vector<std::pair<int, int>> want = {
      {3, CBN_SETFOCUS}, {3, CBN_DROPDOWN}, {3, CBN_SELENDOK}, {3, CBN_CLOSEUP}, {3, CBN_SELCHANGE}};
  EXPECT_EQ(Notices(), want);

  // Keyboard: arrows choose without opening; F4 opens, Esc cancels, Enter chooses.
  SetFocus(cb);
  ClearLog();
  // Down moves from 2 to 3 without opening. F4 opens, Up notifies at once, Esc goes back to 3. F4,
  // Home goes to 0, and Enter confirms it.
  test::KeyPress(VK_DOWN);
  EXPECT_EQ(SendMessage(cb, CB_GETCURSEL, 0, 0), 3);
  test::KeyPress(VK_F4);
  test::KeyPress(VK_UP);
  test::KeyPress(VK_ESCAPE);
  EXPECT_EQ(SendMessage(cb, CB_GETCURSEL, 0, 0), 3);
  test::KeyPress(VK_F4);
  test::KeyPress(VK_HOME);
  test::KeyPress(VK_RETURN);
  EXPECT_EQ(SendMessage(cb, CB_GETCURSEL, 0, 0), 0);
  // Arrows in the open list report at once; the cancel reports the way back.
  want = {{3, CBN_SELCHANGE}, {3, CBN_DROPDOWN}, {3, CBN_SELCHANGE}, {3, CBN_SELENDCANCEL}, {3, CBN_CLOSEUP},
          {3, CBN_SELCHANGE}, {3, CBN_DROPDOWN}, {3, CBN_SELCHANGE}, {3, CBN_SELENDOK}, {3, CBN_CLOSEUP}};
  EXPECT_EQ(Notices(), want);
  // A letter chooses the next item it begins.
  test::Type("c");
  // Typing c from item 0 chooses Courier at 3, the next item beginning with it.
  EXPECT_EQ(SendMessage(cb, CB_GETCURSEL, 0, 0), 3);
  // A press outside closes the list without a choice.
  SendMessage(cb, CB_SHOWDROPDOWN, TRUE, 0);
  // A press on the parent outside the open list closes it, leaving the selection at 3.
  test::Click(parent, 300, 250);
  EXPECT_FALSE(SendMessage(cb, CB_GETDROPPEDSTATE, 0, 0));
  EXPECT_EQ(SendMessage(cb, CB_GETCURSEL, 0, 0), 3);
}

TEST_F(Controls, EditableComboNotifiesAndLimitsInGbkBytes) {
  HWND cb = Make("ComboBox", "", CBS_DROPDOWN, 10, 10, 120, 200, parent, 4);
  SendMessage(cb, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("12"));
  SendMessage(cb, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("24"));
  SendMessage(cb, CB_LIMITTEXT, 2, 0);
  // The drop-down combo's first child is its Edit, which takes the focus when the combo is given
  // it.
  HWND edit = GetWindow(cb, GW_CHILD);
  ASSERT_TRUE(edit);
  char cls[16];
  GetClassName(edit, cls, sizeof cls);
  EXPECT_STREQ(cls, "Edit");
  SetFocus(cb);
  EXPECT_EQ(GetFocus(), edit);
  ClearLog();
  // The limit of 2 is in GBK bytes: 中 fills it and x is refused. Only one update and one change
  // notice come out; no max-text notice is reported.
  test::Type("中x");  // one Chinese character fills two bytes
  EXPECT_EQ(GetWindowText(cb), "中");
  std::vector<std::pair<int, int>> want = {{4, CBN_EDITUPDATE}, {4, CBN_EDITCHANGE}};
  EXPECT_EQ(Notices(), want);
  // Choosing an item puts its text into the edit (a choice, not an edit).
  ClearLog();
  test::KeyPress(VK_DOWN);
  // Down chooses item 0 and copies "12" into the edit, reported only as CBN_SELCHANGE, with no
  // edit notices.
  EXPECT_EQ(GetWindowText(cb), "12");
  EXPECT_EQ(SendMessage(cb, CB_GETCURSEL, 0, 0), 0);
  EXPECT_EQ(Notices(), (std::vector<std::pair<int, int>>{{4, CBN_SELCHANGE}}));
  // The edit's colours are asked of the combo's parent.
  ClearLog();
  InvalidateRect(edit, nullptr, FALSE);
  UpdateWindow(edit);
  // The combo's edit asks WM_CTLCOLOREDIT of the combo's parent, whose handle is logged.
  ASSERT_FALSE(Of(WM_CTLCOLOREDIT).empty());
  EXPECT_EQ(Of(WM_CTLCOLOREDIT)[0].hwnd, parent);
}

LRESULT CALLBACK_OwnerDrawHook(int code, WPARAM w, LPARAM l) {
  // As the editor's start-up hook does: every combo box made from now on
  // becomes owner-drawn with strings while it is being created.
  auto* cwp = reinterpret_cast<CWPSTRUCT*>(l);
  // WH_CALLWNDPROC sees WM_CREATE before the combo handles it, so the added owner-draw style is
  // already in place when the combo sets itself up.
  if (code == HC_ACTION && cwp->message == WM_CREATE) {
    char cls[16] = {};
    GetClassName(cwp->hwnd, cls, sizeof cls);
    if (std::strcmp(cls, "ComboBox") == 0)
      SetWindowLong(cwp->hwnd, GWL_STYLE, GetWindowLong(cwp->hwnd, GWL_STYLE) | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS);
  }
  return CallNextHookEx(HHOOK(), code, w, l);
}

TEST_F(Controls, ComboMadeOwnerDrawnDuringCreationDrawsThroughItsParent) {
  // A thread-wide hook is installed only for the creation of this one combo.
  HHOOK hook = SetWindowsHookEx(WH_CALLWNDPROC, CALLBACK_OwnerDrawHook, HINSTANCE(), 0);
  HWND cb = Make("ComboBox", "", CBS_DROPDOWNLIST, 10, 10, 120, 200, parent, 5);
  UnhookWindowsHookEx(hook);
  test::Pump();
  // The empty field: itemID -1 with ODS_COMBOBOXEDIT.
  ASSERT_FALSE(g_drawn.empty());
  // The first draw is of the empty field, before any items exist.
  EXPECT_EQ(g_drawn.back().CtlType, ODT_COMBOBOX);
  EXPECT_EQ(g_drawn.back().itemID, static_cast<UINT>(-1));
  EXPECT_NE(g_drawn.back().itemState & ODS_COMBOBOXEDIT, 0u);
  EXPECT_EQ(g_drawn.back().hwndItem, cb);
  SendMessage(cb, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("#CFF0000红"));
  // CBS_HASSTRINGS keeps each string, so the text comes back unchanged.
  EXPECT_EQ(LbTextOf(cb, 0), "#CFF0000红");  // the strings are kept
  SendMessage(cb, CB_SETCURSEL, 0, 0);
  g_drawn.clear();
  // Opening the list draws item 0 as a list item, without ODS_COMBOBOXEDIT.
  SendMessage(cb, CB_SHOWDROPDOWN, TRUE, 0);
  test::Pump();
  bool item = false;
  for (auto& d : g_drawn) item |= d.itemID == 0 && !(d.itemState & ODS_COMBOBOXEDIT) && d.CtlType == ODT_COMBOBOX;
  EXPECT_TRUE(item);
  // Heights were asked for the field (-1) and the items (0).
  ASSERT_GE(g_measured.size(), 2u);
  EXPECT_EQ(g_measured[0].CtlType, ODT_COMBOBOX);
  SendMessage(cb, CB_SHOWDROPDOWN, FALSE, 0);
}

struct ScrollNote {
  WORD code;
  int pos;
};
// The position in the high word is read as a signed 16-bit value.
std::vector<ScrollNote> Scrolls(HWND parent, UINT msg) {
  std::vector<ScrollNote> r;
  for (auto& e : Log())
    if (e.hwnd == parent && e.msg == msg) r.push_back({LOWORD(e.w), static_cast<int16_t>(HIWORD(e.w))});
  return r;
}

TEST_F(Controls, ScrollBarArrowsTrackAndThumb) {
  HWND sb = Make("ScrollBar", "", SBS_VERT, 10, 10, 16, 116, parent, 2);
  SCROLLINFO si;
  si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
  si.nMin = 0;
  si.nMax = 99;
  si.nPage = 20;
  si.nPos = 0;
  SetScrollInfo(sb, SB_CTL, &si, TRUE);
  // Up arrow 0..15, track 16..99 (84 pixels), thumb 84*20/100 = 16 pixels, down arrow 100..115.
  ClearLog();
  // The press at y 110 hits the down arrow: one SB_LINEDOWN on the press, one at the first repeat
  // after 400 ms, one 50 ms later, then SB_ENDSCROLL on release.
  test::MouseDown(sb, 8, 110);
  test::AdvanceClock(400);  // the first repeat
  test::AdvanceClock(50);
  test::MouseUp(sb, 8, 110);
  auto s = Scrolls(parent, WM_VSCROLL);
  ASSERT_EQ(s.size(), 4u);
  EXPECT_EQ(s[0].code, SB_LINEDOWN);
  EXPECT_EQ(s[1].code, SB_LINEDOWN);
  EXPECT_EQ(s[2].code, SB_LINEDOWN);
  EXPECT_EQ(s[3].code, SB_ENDSCROLL);
  // A scroll bar control sends its own handle as lParam.
  EXPECT_EQ(Of(WM_VSCROLL)[0].l, static_cast<LPARAM>(sb.v));
  // The track below the thumb pages down; the position moves only when the owner sets it.
  ClearLog();
  // y 80 lies in the track below the thumb, which sits at 16..31 while the position is 0; the bar
  // reports a page but leaves the position for the owner to set.
  test::Click(sb, 8, 80);
  s = Scrolls(parent, WM_VSCROLL);
  ASSERT_EQ(s.size(), 2u);
  EXPECT_EQ(s[0].code, SB_PAGEDOWN);
  EXPECT_EQ(GetScrollPos(sb, SB_CTL), 0);
  // Dragging the thumb: 34 pixels of 68 is half of 0..80.
  ClearLog();
  // The thumb travels 84 - 16 = 68 pixels over positions 0..99 - 20 + 1 = 80, so 34 pixels give
  // 40.
  test::MouseDown(sb, 8, 20);
  test::MouseMove(sb, 8, 20 + 34);
  SCROLLINFO tp;
  tp.fMask = SIF_TRACKPOS;
  GetScrollInfo(sb, SB_CTL, &tp);
  EXPECT_EQ(tp.nTrackPos, 40);
  test::MouseMove(sb, 8, 200);  // past the end: the last position
  test::MouseUp(sb, 8, 200);
  s = Scrolls(parent, WM_VSCROLL);
  ASSERT_EQ(s.size(), 4u);
  EXPECT_EQ(s[0].code, SB_THUMBTRACK);
  EXPECT_EQ(s[0].pos, 40);
  EXPECT_EQ(s[1].code, SB_THUMBTRACK);
  EXPECT_EQ(s[1].pos, 80);
  EXPECT_EQ(s[2].code, SB_THUMBPOSITION);
  EXPECT_EQ(s[2].pos, 80);
  EXPECT_EQ(s[3].code, SB_ENDSCROLL);
  // Positions stay inside min .. max - page + 1.
  EXPECT_EQ(SendMessage(sb, SBM_SETPOS, 500, TRUE), 0);
  // 500 is clamped to 80, and SBM_SETPOS returned the old position, 0.
  EXPECT_EQ(SendMessage(sb, SBM_GETPOS, 0, 0), 80);
  // Keys: Home and End send SB_TOP and SB_BOTTOM.
  SetFocus(sb);
  // End gives SB_BOTTOM, then SB_ENDSCROLL.
  ClearLog();
  test::KeyPress(VK_END);
  s = Scrolls(parent, WM_VSCROLL);
  ASSERT_EQ(s.size(), 2u);
  EXPECT_EQ(s[0].code, SB_BOTTOM);
}

TEST_F(Controls, WindowScrollBarOfAMultiLineEditScrollsIt) {
  HWND e = Make("Edit", "1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n8\r\n9\r\n10", ES_MULTILINE | WS_VSCROLL, 10, 10, 150, 60,
                parent, 3);
  RECT c;
  GetClientRect(e, &c);
  // The window bar takes 16 pixels of the 150-pixel width.
  EXPECT_EQ(c.right, 150 - 16);
  EXPECT_EQ(SendMessage(e, EM_GETFIRSTVISIBLELINE, 0, 0), 0);
  // The down arrow lies at the bottom of the bar, in the non-client area.
  RECT wr;
  GetWindowRect(e, &wr);
  POINT p{wr.right - 8, wr.bottom - 4};
  ScreenToClient(e, &p);
  test::Click(e, p.x, p.y);
  EXPECT_EQ(SendMessage(e, EM_GETFIRSTVISIBLELINE, 0, 0), 1);
  EXPECT_EQ(GetScrollPos(e, SB_VERT), 1);
  SendMessage(e, WM_VSCROLL, SB_BOTTOM, 0);
  int lh = static_cast<int>(SendMessage(e, EM_GETFIRSTVISIBLELINE, 0, 0));
  // SB_BOTTOM scrolls ten lines so that more than five are above the view.
  EXPECT_GT(lh, 5);
}


// A modal dialog driven from a timer inside its own loop.
struct DialogRun {
  // Filled by the timer script and the dialog procedure, and read after DialogBoxIndirectParam
  // returns; each test resets it to a fresh DialogRun.
  std::vector<std::string> focusOrder;
  bool ownerEnabled = true;
  LPARAM initParam = 0;
  std::vector<int> commands;
};
DialogRun g_run;
HWND g_dlgOwner;
// The script run once from the timer, with the active window, the dialog, as its argument.
std::function<void(HWND)> g_script;

std::string FocusName() {
  HWND f = GetFocus();
  // Empty when nothing has the focus.
  return f ? GetWindowText(f) : std::string();
}

INT_PTR CALLBACK_TestDialog(HWND h, UINT m, WPARAM w, LPARAM l) {
  // Saves the init parameter and returns TRUE, which lets the dialog set the focus on its first
  // tab stop.
  if (m == WM_INITDIALOG) {
    g_run.initParam = l;
    return TRUE;
  }
  if (m == WM_COMMAND && HIWORD(w) == BN_CLICKED) {
    g_run.commands.push_back(LOWORD(w));
    // OK ends the dialog with 100 and Cancel with 200; other clicks are only recorded.
    if (LOWORD(w) == IDOK || LOWORD(w) == IDCANCEL) EndDialog(h, LOWORD(w) == IDOK ? 100 : 200);
    return TRUE;
  }
  // FALSE leaves every other message to default dialog handling.
  return FALSE;
}

void RunScript(HWND, UINT, uintptr_t id, DWORD) {
  // The timer is killed first, so the script runs once even though its key presses pump further
  // messages inside it.
  KillTimer(HWND(), id);
  HWND dlg = GetActiveWindow();
  // A modal dialog disables its owner, which this records while the dialog is open.
  g_run.ownerEnabled = IsWindowEnabled(g_dlgOwner) != FALSE;
  g_script(dlg);
}

DlgTemplate NavTemplate() {
  DlgTemplate t;
  t.title = "导航";
  t.style |= DS_CENTER;
  t.cx = 300;
  t.cy = 200;
  // WS_GROUP starts the edit, the check box, the radio group r1..r3 and the button row; the
  // label's &N mnemonic leads to the edit after it.
  t.items = {
      {"Static", "名称(&N):", SS_LEFT, 0, 10, 10, 60, 16, 10},
      {"Edit", "edit", ES_AUTOHSCROLL | WS_TABSTOP | WS_GROUP, WS_EX_CLIENTEDGE, 80, 8, 120, 21, 11},
      {"Button", "check", BS_AUTOCHECKBOX | WS_TABSTOP | WS_GROUP, 0, 10, 40, 100, 18, 12},
      {"Button", "r1", BS_AUTORADIOBUTTON | WS_TABSTOP | WS_GROUP, 0, 10, 60, 100, 18, 13},
      {"Button", "r2", BS_AUTORADIOBUTTON, 0, 10, 80, 100, 18, 14},
      {"Button", "r3", BS_AUTORADIOBUTTON, 0, 10, 100, 100, 18, 15},
      {"Button", "应用(&A)", BS_PUSHBUTTON | WS_TABSTOP | WS_GROUP, 0, 10, 160, 80, 23, 16},
      {"Button", "确定", BS_DEFPUSHBUTTON | WS_TABSTOP, 0, 120, 160, 80, 23, IDOK},
      {"Button", "取消", BS_PUSHBUTTON | WS_TABSTOP, 0, 210, 160, 80, 23, IDCANCEL},
  };
  return t;
}

TEST_F(Controls, ModalDialogKeyboardNavigationAndModality) {
  g_dlgOwner = parent;
  DlgTemplate t = NavTemplate();
  g_run = DialogRun{};
  g_script = [](HWND dlg) {
    // Tab steps run edit, check, r1, 应用, 确定, 取消, and Shift+Tab goes back to 确定. Arrows move focus
    // and check together from r1 to r3, sending 14 and 15. A on a focused button presses 应用 as 16,
    // Alt+N goes to the edit, and Enter presses the default 确定.
    g_run.focusOrder.push_back(FocusName());  // the first tab stop
    for (int i = 0; i < 5; ++i) {
      test::KeyPress(VK_TAB);
      g_run.focusOrder.push_back(FocusName());
    }
    test::KeyDown(VK_SHIFT);
    test::KeyPress(VK_TAB);
    test::KeyUp(VK_SHIFT);
    g_run.focusOrder.push_back(FocusName());
    // Into the radio group, then down its arrows: focus and check move together.
    SetFocus(GetDlgItem(dlg, 13));
    test::KeyPress(VK_DOWN);
    test::KeyPress(VK_DOWN);
    g_run.focusOrder.push_back(FocusName());
    // A mnemonic without Alt on a button, and with Alt on a label.
    test::Type("a");
    test::KeyDown(VK_MENU);
    test::KeyPress('N');
    test::KeyUp(VK_MENU);
    g_run.focusOrder.push_back(FocusName());
    // Enter in the edit goes to the default button.
    test::KeyPress(VK_RETURN);
  };
  SetTimer(HWND(), 0, 50, RunScript);
  // DialogBoxIndirectParam returns only when the dialog ends, so the timer set beforehand drives
  // it from inside its loop; 1234 comes back as the WM_INITDIALOG lParam.
  INT_PTR r = DialogBoxIndirectParam(HINSTANCE(), &t, parent, CALLBACK_TestDialog, 1234);
  EXPECT_EQ(r, 100);
  EXPECT_EQ(g_run.initParam, 1234);
  EXPECT_FALSE(g_run.ownerEnabled);
  // The owner was disabled while the dialog ran and is enabled again after.
  EXPECT_TRUE(IsWindowEnabled(parent));
  std::vector<std::string> order = {"edit", "check", "r1", "应用(&A)", "确定", "取消", "确定", "r3", "edit"};
  EXPECT_EQ(g_run.focusOrder, order);
  EXPECT_EQ(g_run.commands, (std::vector<int>{14, 15, 16, IDOK}));
  // No "#32770" dialog window is left after the dialog ends.
  EXPECT_EQ(FindWindowEx(HWND(), HWND(), "#32770", nullptr), HWND());

  // Esc goes to IDCANCEL; closing the window too.
  g_script = [](HWND) { test::KeyPress(VK_ESCAPE); };
  // Esc and WM_CLOSE both end as IDCANCEL, returning 200.
  SetTimer(HWND(), 0, 50, RunScript);
  EXPECT_EQ(DialogBoxIndirectParam(HINSTANCE(), &t, parent, CALLBACK_TestDialog, 0), 200);
  g_script = [](HWND dlg) { SendMessage(dlg, WM_CLOSE, 0, 0); };
  SetTimer(HWND(), 0, 50, RunScript);
  EXPECT_EQ(DialogBoxIndirectParam(HINSTANCE(), &t, parent, CALLBACK_TestDialog, 0), 200);
  // The dialog's own window destroyed from outside ends its loop.
  g_script = [](HWND dlg) { DestroyWindow(dlg); };
  // Destroying the dialog outright ends its loop with 0 and still re-enables the owner.
  SetTimer(HWND(), 0, 50, RunScript);
  EXPECT_EQ(DialogBoxIndirectParam(HINSTANCE(), &t, parent, CALLBACK_TestDialog, 0), 0);
  EXPECT_TRUE(IsWindowEnabled(parent));
}

TEST_F(Controls, EnterInAnOpenComboChoosesInsteadOfEndingTheDialog) {
  g_dlgOwner = parent;
  DlgTemplate t;
  t.cx = 200;
  t.cy = 120;
  t.items = {{"ComboBox", "", CBS_DROPDOWNLIST | WS_TABSTOP, 0, 10, 10, 120, 150, 20},
             {"Button", "确定", BS_DEFPUSHBUTTON | WS_TABSTOP, 0, 10, 80, 80, 23, IDOK}};
  g_run = DialogRun{};
  // F4 opens the list and Down chooses item 0; the first Enter only closes the open list, so the
  // recorded selection is "0" and just the second Enter reaches the default button.
  g_script = [](HWND dlg) {
    HWND cb = GetDlgItem(dlg, 20);
    SendMessage(cb, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("一"));
    SendMessage(cb, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("二"));
    SetFocus(cb);
    test::KeyPress(VK_F4);
    test::KeyPress(VK_DOWN);
    test::KeyPress(VK_RETURN);  // chooses in the list
    g_run.focusOrder.push_back(std::to_string(SendMessage(cb, CB_GETCURSEL, 0, 0)));
    test::KeyPress(VK_RETURN);  // now the default button
  };
  SetTimer(HWND(), 0, 50, RunScript);
  EXPECT_EQ(DialogBoxIndirectParam(HINSTANCE(), &t, parent, CALLBACK_TestDialog, 0), 100);
  EXPECT_EQ(g_run.focusOrder, (std::vector<std::string>{"0"}));
  EXPECT_EQ(g_run.commands, (std::vector<int>{IDOK}));
}

TEST_F(Controls, DialogItemCalls) {
  DlgTemplate t = NavTemplate();
  // A modeless dialog with no procedure; its window class is "#32770".
  HWND dlg = CreateDialogIndirectParam(HINSTANCE(), &t, parent, nullptr, 0);
  ASSERT_TRUE(dlg);
  char cls[16];
  GetClassName(dlg, cls, sizeof cls);
  EXPECT_STREQ(cls, "#32770");
  HWND edit = GetDlgItem(dlg, 11);
  EXPECT_EQ(GetDlgCtrlID(edit), 11);
  EXPECT_EQ(GetDlgItem(dlg, 999), HWND());
  // Signed: -42 goes in as text and comes back as -42 with ok set.
  EXPECT_TRUE(SetDlgItemInt(dlg, 11, static_cast<UINT>(-42), TRUE));
  BOOL ok = FALSE;
  EXPECT_EQ(static_cast<int>(GetDlgItemInt(dlg, 11, &ok, TRUE)), -42);
  EXPECT_TRUE(ok);
  SetDlgItemText(dlg, 11, "12x");
  // "12x" is not a whole number, so ok is false.
  GetDlgItemInt(dlg, 11, &ok, FALSE);
  EXPECT_FALSE(ok);
  std::string s;
  // A limit of 3 leaves room for two characters and the NUL: "12", returning 2.
  EXPECT_EQ(GetDlgItemText(dlg, 11, &s, 3), 2u);
  EXPECT_EQ(s, "12");
  // Checks 14 and clears the others in 13..15.
  CheckRadioButton(dlg, 13, 15, 14);
  EXPECT_EQ(IsDlgButtonChecked(dlg, 13), 0u);
  EXPECT_EQ(IsDlgButtonChecked(dlg, 14), 1u);
  EXPECT_EQ(SendDlgItemMessage(dlg, 12, BM_GETCHECK, 0, 0), 0);
  // The low word is the id of the BS_DEFPUSHBUTTON, IDOK.
  EXPECT_EQ(LOWORD(static_cast<uintptr_t>(SendMessage(dlg, DM_GETDEFID, 0, 0))), IDOK);
  // A window embedded with WS_EX_CONTROLPARENT takes part in the tab order.
  HWND panel = CreateWindowEx(WS_EX_CONTROLPARENT, kClass, "", WS_CHILD | WS_VISIBLE, 0, 120, 300, 30, dlg, HMENU(50u),
                              HINSTANCE(), nullptr);
  // The panel's WS_EX_CONTROLPARENT puts its children into the dialog's tab order.
  HWND inner = Make("Edit", "inner", WS_TABSTOP, 5, 5, 100, 20, panel, 51);
  // inner comes after the dialog's last tab stop, IDCANCEL, and before it wraps to the first, the
  // edit 11; going backwards from inner gives IDCANCEL.
  EXPECT_EQ(GetNextDlgTabItem(dlg, GetDlgItem(dlg, IDCANCEL), FALSE), inner);
  EXPECT_EQ(GetNextDlgTabItem(dlg, inner, FALSE), GetDlgItem(dlg, 11));
  EXPECT_EQ(GetNextDlgTabItem(dlg, inner, TRUE), GetDlgItem(dlg, IDCANCEL));
  DestroyWindow(dlg);
}

TEST_F(Controls, TooltipShowsAfterTheDelayAndHides) {
  HWND tool = Make("Button", "工具", BS_PUSHBUTTON, 100, 100, 80, 24, parent, 1);
  HWND tip = CreateWindowEx(WS_EX_TOPMOST, "tooltips_class32", nullptr, TTS_ALWAYSTIP | TTS_NOPREFIX, CW_USEDEFAULT,
                            CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, parent, HMENU(), HINSTANCE(), nullptr);
  ASSERT_TRUE(tip);
  created.push_back(tip);
  // The first TTM_SETMAXTIPWIDTH returns the old width, -1.
  EXPECT_EQ(SendMessage(tip, TTM_SETMAXTIPWIDTH, 0, 300), -1);
  TOOLINFO ti;
  // TTF_SUBCLASS lets the tooltip see the tool's mouse messages itself; TTF_CENTERTIP centres it
  // below the tool.
  ti.uFlags = TTF_IDISHWND | TTF_SUBCLASS | TTF_CENTERTIP;
  ti.hwnd = tool;
  ti.uId = tool.v;
  GetClientRect(tool, &ti.rect);
  ti.lpszText = "提示文字";
  EXPECT_TRUE(SendMessage(tip, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&ti)));
  SendMessage(tip, TTM_SETDELAYTIME, TTDT_INITIAL, 40000);
  // An initial delay of 40000 is clamped to 32767.
  EXPECT_EQ(SendMessage(tip, TTM_GETDELAYTIME, TTDT_INITIAL, 0), 32767);
  SendMessage(tip, TTM_SETDELAYTIME, TTDT_INITIAL, 300);
  SendMessage(tip, TTM_SETDELAYTIME, TTDT_AUTOPOP, 2000);
  test::MouseMove(tool, 10, 10);
  test::AdvanceClock(250);
  // 250 ms is short of the 300 ms delay; 100 more shows the tip.
  EXPECT_FALSE(IsWindowVisible(tip));
  test::AdvanceClock(100);
  ASSERT_TRUE(IsWindowVisible(tip));
  // Centred below the tool.
  RECT tr, wr;
  GetWindowRect(tool, &tr);
  GetWindowRect(tip, &wr);
  EXPECT_NEAR((wr.left + wr.right) / 2, (tr.left + tr.right) / 2, 1);
  EXPECT_GE(wr.top, tr.bottom);
  SaveCrop("tooltip.png", RECT{tr.left - 20, tr.top - 10, std::max(tr.right, wr.right) + 20, wr.bottom + 10});
  HDC dc = GetDC(tip);
  EXPECT_EQ(GetPixel(dc, 2, 2), GetSysColor(COLOR_INFOBK));
  ReleaseDC(tip, dc);
  // Showing the tip does not take activation.
  EXPECT_NE(GetActiveWindow(), tip);
  // A press hides it; so does the auto-pop delay.
  test::MouseDown(tool, 10, 10);
  // A press hides the tip; moving out and back in arms the delay again.
  EXPECT_FALSE(IsWindowVisible(tip));
  test::MouseUp(tool, 10, 10);
  test::MouseMove(parent, 5, 5);
  test::MouseMove(tool, 12, 12);
  test::AdvanceClock(350);
  EXPECT_TRUE(IsWindowVisible(tip));
  // The 2000 ms auto-pop delay hides the tip without any mouse movement.
  test::AdvanceClock(2000);
  EXPECT_FALSE(IsWindowVisible(tip));
  // Leaving the tool hides it.
  test::MouseMove(parent, 5, 5);
  test::MouseMove(tool, 20, 12);
  test::AdvanceClock(350);
  EXPECT_TRUE(IsWindowVisible(tip));
  test::MouseMove(parent, 5, 5);
  // Moving onto the parent hides the tip at once, with no clock advance.
  EXPECT_FALSE(IsWindowVisible(tip));
}

TEST_F(Controls, ListViewItemsSelectionAndNotices) {
  HWND lv = Make("SysListView32", "", LVS_LIST | LVS_SHOWSELALWAYS, 10, 10, 200, 120, parent, 1);
  for (const char* s : {"a.png", "图片.jpg", "c.bmp"}) {
    LVITEM it;
    it.mask = LVIF_TEXT;
    // An index beyond the count still inserts the item; three items result.
    it.iItem = 99;
    it.pszText = s;
    SendMessage(lv, LVM_INSERTITEM, 0, reinterpret_cast<LPARAM>(&it));
  }
  EXPECT_EQ(SendMessage(lv, LVM_GETITEMCOUNT, 0, 0), 3);
  EXPECT_EQ(SendMessage(lv, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED), -1);
  ClearLog();
  test::Click(lv, 5, 3);
  HDC dc = CreateCompatibleDC(HDC());
  SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
  TEXTMETRIC tm;
  GetTextMetrics(dc, &tm);
  DeleteDC(dc);
  // Rows are the default GUI font's height + 4, so rh * 2 + 2 lands in item 2.
  int rh = tm.tmHeight + 4;  // a row
  test::KeyDown(VK_CONTROL);
  test::Click(lv, 5, rh * 2 + 2);
  test::KeyUp(VK_CONTROL);
  EXPECT_EQ(SendMessage(lv, LVM_GETSELECTEDCOUNT, 0, 0), 2);
  EXPECT_EQ(SendMessage(lv, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED), 0);
  EXPECT_EQ(SendMessage(lv, LVM_GETNEXTITEM, 0, LVNI_SELECTED), 2);
  // item 0 selected and focused, then item 2 selected and focused (item 0 loses the focus)
  EXPECT_EQ(std::count(g_notifyCodes.begin(), g_notifyCodes.end(), LVN_ITEMCHANGED), 5);
  // Each of the two clicks sends one NM_CLICK.
  EXPECT_EQ(std::count(g_notifyCodes.begin(), g_notifyCodes.end(), NM_CLICK), 2);
  char buf[10];
  TextOutBuf out{buf, sizeof buf};
  LVITEM get;
  // pszText carries a pointer to the TextOutBuf, which holds the caller's buffer and its 10-byte
  // capacity.
  get.pszText = reinterpret_cast<const char*>(&out);
  // "图片.jpg" is 11 UTF-8 bytes: "图片.jp" (9) and the NUL fill the buffer; 7 GBK bytes.
  EXPECT_EQ(SendMessage(lv, LVM_GETITEMTEXT, 1, reinterpret_cast<LPARAM>(&get)), 7);
  EXPECT_STREQ(buf, "图片.jp");
}


TEST_F(Controls, ControlsSurviveBeingDestroyedByTheirOwnNotices) {
  // ParentProc now destroys each control inside the first WM_COMMAND or WM_VSCROLL it sends.
  g_destroyOnNotice = true;
  HWND b = Make("Button", "b", BS_AUTOCHECKBOX, 10, 10, 80, 20, parent, 1);
  // The auto check box is destroyed by its BN_CLICKED.
  test::Click(b, 3, 3);
  EXPECT_FALSE(IsWindow(b));
  HWND e = Make("Edit", "", 0, 10, 10, 80, 20, parent, 2);
  SetFocus(e);
  // The first character's notice destroys the edit, and the second is typed at a window that is
  // gone.
  test::Type("ab");
  EXPECT_FALSE(IsWindow(e));
  HWND lb = Make("ListBox", "", LBS_NOTIFY, 10, 10, 80, 60, parent, 3);
  SendMessage(lb, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("x"));
  // The list is destroyed by its LBN_SELCHANGE.
  test::Click(lb, 3, 3);
  EXPECT_FALSE(IsWindow(lb));
  HWND cb = Make("ComboBox", "", CBS_DROPDOWNLIST, 10, 10, 80, 100, parent, 4);
  SendMessage(cb, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("x"));
  test::Click(cb, 3, 3);  // CBN_DROPDOWN destroys it
  EXPECT_FALSE(IsWindow(cb));
  // The dropped ComboLBox goes with its combo.
  EXPECT_EQ(FindWindowEx(HWND(), HWND(), "ComboLBox", nullptr), HWND());
  HWND sb = Make("ScrollBar", "", SBS_VERT, 10, 10, 16, 80, parent, 5);
  // The press on the up arrow destroys the bar with its first WM_VSCROLL; the 500 ms advance would
  // be the repeat on a dead window.
  test::MouseDown(sb, 8, 4);
  test::AdvanceClock(500);
  test::MouseUp(sb, 8, 4);
  EXPECT_FALSE(IsWindow(sb));
}

TEST_F(UserTest, DialogWithEveryControlScreenshot) {
  // Uses the plain UserTest fixture, so ParentProc is not involved; the dialog is a captioned
  // child of the host window.
  HWND host = Top(0, 0, 520, 400);
  DlgTemplate tpl;
  tpl.title = "控件示例";
  tpl.style = WS_CHILD | WS_CAPTION | WS_DLGFRAME | WS_VISIBLE;
  tpl.x = 10;
  tpl.y = 10;
  tpl.cx = 480;
  tpl.cy = 330;
  tpl.items = {
      {"Button", "选项(&O)", BS_GROUPBOX, 0, 10, 8, 150, 120, 100},
      {"Button", "复选框(&C)", BS_AUTOCHECKBOX | WS_TABSTOP | WS_GROUP, 0, 20, 28, 120, 18, 101},
      {"Button", "三态(&T)", BS_AUTO3STATE | WS_TABSTOP, 0, 20, 50, 120, 18, 102},
      {"Button", "单选一(&1)", BS_AUTORADIOBUTTON | WS_TABSTOP | WS_GROUP, 0, 20, 72, 120, 18, 103},
      {"Button", "单选二(&2)", BS_AUTORADIOBUTTON, 0, 20, 94, 120, 18, 104},
      {"Static", "名称(&N):", SS_LEFT | WS_GROUP, 0, 175, 12, 60, 16, 105},
      {"Edit", "Lumora 图像", ES_AUTOHSCROLL | WS_TABSTOP | WS_GROUP, WS_EX_CLIENTEDGE, 240, 8, 150, 21, 106},
      {"Static", "说明:", SS_LEFT, 0, 175, 40, 60, 16, 107},
      {"Edit", "第一行\r\n第二行 second line\r\n第三行\r\n第四行\r\n第五行\r\n第六行", ES_MULTILINE | ES_AUTOVSCROLL | WS_VSCROLL | WS_TABSTOP, WS_EX_CLIENTEDGE, 240, 36, 150, 70, 108},
      {"ListBox", "", LBS_NOTIFY | WS_VSCROLL | WS_TABSTOP, WS_EX_CLIENTEDGE, 10, 140, 150, 100, 109},
      {"ComboBox", "", CBS_DROPDOWNLIST | WS_TABSTOP, 0, 175, 120, 120, 200, 110},
      {"ComboBox", "宋体", CBS_DROPDOWN | WS_TABSTOP, 0, 305, 120, 120, 200, 111},
      {"ScrollBar", "", SBS_HORZ | WS_TABSTOP, 0, 175, 160, 215, 16, 112},
      {"ScrollBar", "", SBS_VERT | WS_TABSTOP, 0, 400, 8, 16, 150, 113},
      {"Static", "右对齐文字", SS_RIGHT, 0, 175, 190, 215, 16, 114},
      {"Button", "禁用按钮", BS_PUSHBUTTON | WS_DISABLED, 0, 175, 215, 90, 23, 115},
      {"ComboBox", "", CBS_SIMPLE | WS_TABSTOP, 0, 10, 250, 150, 75, 116},
      {"ListBox", "", LBS_NOTIFY | WS_VSCROLL, WS_EX_CLIENTEDGE, 280, 215, 110, 60, 117},
      {"Button", "确定", BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP, 0, 300, 295, 80, 23, IDOK},
      {"Button", "取消", BS_PUSHBUTTON | WS_TABSTOP, 0, 390, 295, 80, 23, IDCANCEL},
  };
  HWND dlg = CreateDialogIndirectParam(HINSTANCE(), &tpl, host, nullptr, 0);
  ASSERT_TRUE(dlg);
  CheckDlgButton(dlg, 101, BST_CHECKED);
  CheckDlgButton(dlg, 102, BST_INDETERMINATE);
  CheckDlgButton(dlg, 103, BST_CHECKED);
  // The same eight strings fill the list 109 and the combos 110, 111 and 116.
  for (const char* s : {"红色", "绿色", "蓝色", "Alpha", "Beta", "Gamma", "Delta", "Epsilon"}) {
    SendDlgItemMessage(dlg, 109, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
    SendDlgItemMessage(dlg, 110, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
    SendDlgItemMessage(dlg, 111, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
    SendDlgItemMessage(dlg, 116, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
  }
  // Two items in a list with room for more: no scroll bar.
  for (const char* s : {"短列表", "两项"}) SendDlgItemMessage(dlg, 117, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
  // List item 2 and combo item 1 are selected so the screenshot shows a selection in each.
  SendDlgItemMessage(dlg, 109, LB_SETCURSEL, 2, 0);
  SendDlgItemMessage(dlg, 110, CB_SETCURSEL, 1, 0);
  SCROLLINFO si;
  si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
  si.nMin = 0;
  si.nMax = 100;
  si.nPage = 20;
  si.nPos = 30;
  // Both bars get range 0..100, page 20, position 30.
  SetScrollInfo(GetDlgItem(dlg, 112), SB_CTL, &si, TRUE);
  SetScrollInfo(GetDlgItem(dlg, 113), SB_CTL, &si, TRUE);
  SetFocus(GetDlgItem(dlg, 106));
  // The first 6 characters of the name edit are selected while it has the focus.
  SendDlgItemMessage(dlg, 106, EM_SETSEL, 0, 6);
  test::Pump();
  SaveCrop("controls_dialog.png", RECT{0, 0, 520, 400});

  // The drop-down list open.
  HWND combo = GetDlgItem(dlg, 110);
  // The list is dropped by message, pumped so that it paints, and closed again after the second
  // screenshot.
  SendMessage(combo, CB_SHOWDROPDOWN, TRUE, 0);
  test::Pump();
  EXPECT_TRUE(SendMessage(combo, CB_GETDROPPEDSTATE, 0, 0));
  SaveCrop("controls_dialog_dropped.png", RECT{0, 0, 520, 400});
  SendMessage(combo, CB_SHOWDROPDOWN, FALSE, 0);
  DestroyWindow(dlg);
}

}  // namespace
}  // namespace usertest
