// Built-in controls and dialogs: scripted input against state and notices.
#include <cstring>

#include "platform/base/text.h"
#include "platform/kernel/global.h"
#include "platform/user/clipboard/clipboard.h"
#include "platform/user/input.h"
#include "tests/platform/user/user_fixture.h"

#include <QClipboard>
#include <QGuiApplication>

namespace usertest {
namespace {

// WM_COMMAND notices the parent received: (id, code).
std::vector<std::pair<int, int>> Commands(HWND parent) {
  std::vector<std::pair<int, int>> r;
  for (auto& e : Log())
    if (e.hwnd == parent && e.msg == WM_COMMAND) r.push_back({LOWORD(e.w), HIWORD(e.w)});
  return r;
}

HWND Make(const char* cls, const char* text, DWORD style, int x, int y, int w, int h, HWND parent, int id) {
  return CreateWindowEx(0, cls, text, style | WS_CHILD | WS_VISIBLE, x, y, w, h, parent,
                        HMENU(static_cast<uint32_t>(id)), HINSTANCE(), nullptr);
}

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
bool g_colourStatics = false;
std::vector<DRAWITEMSTRUCT> g_drawn;
std::vector<MEASUREITEMSTRUCT> g_measured;

LRESULT ParentProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  Log().push_back(Entry{h, m, w, l});
  if (m == WM_CTLCOLORSTATIC && g_colourStatics) {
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
  if (m == WM_MEASUREITEM) {
    g_measured.push_back(*reinterpret_cast<MEASUREITEMSTRUCT*>(l));
    return TRUE;  // the height stays what the control proposed
  }
  return DefWindowProc(h, m, w, l);
}

class Controls : public UserTest {
 protected:
  void SetUp() override {
    UserTest::SetUp();
    static bool registered = false;
    if (!registered) {
      WNDCLASSEX wc;
      wc.lpfnWndProc = ParentProc;
      wc.lpszClassName = "CtlParent";
      wc.hbrBackground = HBRUSH(static_cast<uint32_t>(COLOR_BTNFACE + 1));
      ASSERT_NE(RegisterClassEx(&wc), 0);
      registered = true;
      g_redBrush = CreateSolidBrush(RGB(255, 0, 0));
    }
    g_colourStatics = false;
    g_drawn.clear();
    g_measured.clear();
    parent = CreateWindowEx(0, "CtlParent", "parent", WS_POPUP | WS_VISIBLE, 50, 50, 400, 300, HWND(), HMENU(),
                            HINSTANCE(), nullptr);
    created.push_back(parent);
    SetActiveWindow(parent);
    test::Pump();
    ClearLog();
  }
  std::vector<std::pair<int, int>> Notices() { return Commands(parent); }
  HWND parent;
};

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
  HWND e = Make("Edit", "", ES_AUTOHSCROLL, 10, 10, 200, 21, parent, 7);
  SetFocus(e);
  SendMessage(e, EM_LIMITTEXT, 5, 0);
  EXPECT_EQ(SendMessage(e, EM_GETLIMITTEXT, 0, 0), 5);
  ClearLog();
  test::Type("ab中文");  // 2 + 2 bytes fit; the second character would make 6
  EXPECT_EQ(GetWindowText(e), "ab中");
  EXPECT_EQ(GetWindowTextLength(e), 4);
  // Each accepted character: EN_UPDATE then EN_CHANGE; the refused one: EN_MAXTEXT.
  std::vector<std::pair<int, int>> want = {{7, EN_UPDATE}, {7, EN_CHANGE}, {7, EN_UPDATE}, {7, EN_CHANGE},
                                           {7, EN_UPDATE}, {7, EN_CHANGE}, {7, EN_MAXTEXT}};
  EXPECT_EQ(Notices(), want);
  test::Type("cd");
  EXPECT_EQ(GetWindowText(e), "ab中c");
  DWORD a = 0, b = 0;
  SendMessage(e, EM_GETSEL, reinterpret_cast<WPARAM>(&a), reinterpret_cast<LPARAM>(&b));
  EXPECT_EQ(a, 5u);  // offsets count GBK bytes
  EXPECT_EQ(b, 5u);
  // The input method's candidate window follows the caret.
  RECT caret{};
  ASSERT_TRUE(user::FocusImeState(&caret));
  RECT er;
  GetWindowRect(e, &er);
  EXPECT_GT(caret.left, er.left + 20);
  EXPECT_LT(caret.left, er.right);
  // A subclass that swallows WM_IME_CHAR stops the input method's text.
  SendMessage(e, EM_LIMITTEXT, 0, 0);
  SetWindowSubclass(e, [](HWND h, UINT m, WPARAM w, LPARAM l, uintptr_t, uintptr_t) -> LRESULT {
    return m == WM_IME_CHAR ? 0 : DefSubclassProc(h, m, w, l);
  }, 1, 0);
  test::Type("图x");
  EXPECT_EQ(GetWindowText(e), "ab中cx");
}

TEST_F(Controls, EditSetTextNotifiesInsideTheCall) {
  HWND e = Make("Edit", "old", 0, 10, 10, 200, 21, parent, 7);
  ClearLog();
  SetWindowText(e, "新的");
  // Sent, not posted: here before any pumping.
  std::vector<std::pair<int, int>> want = {{7, EN_UPDATE}, {7, EN_CHANGE}};
  EXPECT_EQ(Notices(), want);
  EXPECT_EQ(GetWindowTextLength(e), 4);
  EXPECT_FALSE(SendMessage(e, EM_CANUNDO, 0, 0));
  // A single-line edit keeps its first line.
  SetWindowText(e, "one\r\ntwo");
  EXPECT_EQ(GetWindowText(e), "one");
}

TEST_F(Controls, EditSelectionClipboardAndUndoByKeysAndMouse) {
  HWND e = Make("Edit", "hello world", ES_AUTOHSCROLL, 10, 10, 200, 21, parent, 7);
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
  EXPECT_EQ(ClipText(), "hello world");
  EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), "hello world");
  // Another program's text comes in through the system clipboard.
  QGuiApplication::clipboard()->setText(QString::fromUtf8("别的程序"));
  test::Pump();
  SendMessage(e, EM_SETSEL, 6, 11);  // "world"
  test::KeyDown(VK_CONTROL);
  test::KeyPress('V');
  test::KeyUp(VK_CONTROL);
  EXPECT_EQ(GetWindowText(e), "hello 别的程序");
  test::KeyDown(VK_CONTROL);
  test::KeyPress('Z');
  test::KeyUp(VK_CONTROL);
  EXPECT_EQ(GetWindowText(e), "hello world");
  // Backspace and Delete at the caret; Ctrl+Left jumps a word.
  test::KeyPress(VK_END);
  test::KeyPress(VK_BACK);
  test::KeyDown(VK_CONTROL);
  test::KeyPress(VK_LEFT);
  test::KeyUp(VK_CONTROL);
  test::KeyPress(VK_DELETE);
  EXPECT_EQ(GetWindowText(e), "hello orl");
  // A drag selects; a subclass can take WM_CUT over.
  RECT c;
  GetClientRect(e, &c);
  test::MouseDown(e, 2, c.bottom / 2);
  test::MouseMove(e, 60, c.bottom / 2);
  test::MouseUp(e, 60, c.bottom / 2);
  SendMessage(e, EM_GETSEL, reinterpret_cast<WPARAM>(&a), reinterpret_cast<LPARAM>(&b));
  EXPECT_EQ(a, 0u);
  EXPECT_GT(b, 3u);
  SetWindowSubclass(e, [](HWND h, UINT m, WPARAM w, LPARAM l, uintptr_t, uintptr_t) -> LRESULT {
    return m == WM_CUT ? 0 : DefSubclassProc(h, m, w, l);
  }, 1, 0);
  test::KeyDown(VK_CONTROL);
  test::KeyPress('X');
  test::KeyUp(VK_CONTROL);
  EXPECT_EQ(GetWindowText(e), "hello orl");
  // Read-only edits take no typing and colour through WM_CTLCOLORSTATIC.
  SendMessage(e, EM_SETREADONLY, TRUE, 0);
  test::Type("zz");
  EXPECT_EQ(GetWindowText(e), "hello orl");
  ClearLog();
  UpdateWindow(e);
  InvalidateRect(e, nullptr, FALSE);
  UpdateWindow(e);
  EXPECT_FALSE(Of(WM_CTLCOLORSTATIC).empty());
  EXPECT_TRUE(Of(WM_CTLCOLOREDIT).empty());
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
  test::KeyPress(VK_BACK);
  EXPECT_EQ(GetWindowText(e), "abXcd");
}


TEST_F(Controls, ButtonsClickToggleAndNotify) {
  HWND push = Make("Button", "按钮", BS_PUSHBUTTON, 10, 10, 80, 23, parent, 1);
  HWND check = Make("Button", "检查", BS_AUTOCHECKBOX, 10, 40, 80, 18, parent, 2);
  HWND tri = Make("Button", "三态", BS_AUTO3STATE, 10, 60, 80, 18, parent, 3);
  HWND r1 = Make("Button", "一", BS_AUTORADIOBUTTON | WS_GROUP, 10, 80, 80, 18, parent, 4);
  HWND r2 = Make("Button", "二", BS_AUTORADIOBUTTON, 10, 100, 80, 18, parent, 5);
  HWND other = Make("Button", "三", BS_AUTORADIOBUTTON | WS_GROUP, 10, 120, 80, 18, parent, 6);
  SendMessage(other, BM_SETCHECK, BST_CHECKED, 0);
  test::Pump();
  ClearLog();
  test::Click(push, 5, 5);
  // Pressed, dragged off and released: no click.
  test::MouseDown(push, 5, 5);
  EXPECT_TRUE(SendMessage(push, BM_GETSTATE, 0, 0) & BST_PUSHED);
  test::MouseMove(push, 200, 5);
  EXPECT_FALSE(SendMessage(push, BM_GETSTATE, 0, 0) & BST_PUSHED);
  test::MouseUp(push, 200, 5);
  EXPECT_EQ(Notices(), (std::vector<std::pair<int, int>>{{1, BN_CLICKED}}));
  test::Click(check, 3, 3);
  EXPECT_EQ(SendMessage(check, BM_GETCHECK, 0, 0), BST_CHECKED);
  SetFocus(check);
  test::KeyPress(VK_SPACE);
  EXPECT_EQ(SendMessage(check, BM_GETCHECK, 0, 0), BST_UNCHECKED);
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
  ClearLog();
  test::Click(push, 5, 5);
  SendMessage(push, BM_CLICK, 0, 0);
  EXPECT_TRUE(Notices().empty());
  // Colours: push buttons ask WM_CTLCOLORBTN, check boxes WM_CTLCOLORSTATIC.
  ClearLog();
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
  test::Pump();
  ASSERT_FALSE(g_drawn.empty());
  EXPECT_EQ(g_drawn.back().CtlType, ODT_BUTTON);
  EXPECT_EQ(g_drawn.back().CtlID, 9u);
  EXPECT_EQ(g_drawn.back().hwndItem, b);
  EXPECT_EQ(g_drawn.back().itemState & ODS_SELECTED, 0u);
  test::MouseDown(b, 5, 5);
  test::Pump();
  EXPECT_NE(g_drawn.back().itemState & ODS_SELECTED, 0u);
  test::MouseUp(b, 5, 5);
  EXPECT_EQ(Notices().back(), (std::pair<int, int>{9, BN_CLICKED}));
}

TEST_F(Controls, StaticPaintsWithItsParentsColoursAndPassesTheMouseOn) {
  g_colourStatics = true;
  HWND plain = Make("Static", "", SS_LEFT, 10, 10, 40, 20, parent, 1);
  HWND notify = Make("Static", "点我", SS_NOTIFY, 10, 40, 40, 20, parent, 2);
  test::Pump();
  HDC dc = GetDC(plain);
  EXPECT_EQ(GetPixel(dc, 1, 1), RGB(255, 0, 0));
  ReleaseDC(plain, dc);
  ClearLog();
  test::Click(plain, 5, 5);  // goes through to the parent
  EXPECT_FALSE(Of(WM_LBUTTONDOWN).empty());
  EXPECT_EQ(Of(WM_LBUTTONDOWN)[0].hwnd, parent);
  ClearLog();
  test::Click(notify, 5, 5);
  EXPECT_EQ(Notices(), (std::vector<std::pair<int, int>>{{2, STN_CLICKED}}));
}

LRESULT LbText(HWND lb, int i, size_t cap, std::string* out) {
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
    if (c.style & (LBS_EXTENDEDSEL | LBS_MULTIPLESEL)) {
      int n = static_cast<int>(SendMessage(lb, LB_GETSELCOUNT, 0, 0));
      got.resize(static_cast<size_t>(n));
      SendMessage(lb, LB_GETSELITEMS, static_cast<WPARAM>(n), reinterpret_cast<LPARAM>(got.data()));
    } else {
      got.push_back(static_cast<int>(SendMessage(lb, LB_GETCURSEL, 0, 0)));
    }
    EXPECT_EQ(got, c.selected) << std::hex << c.style;
    DestroyWindow(lb);
  }
  // Keys in a single-selection list; notices only for the user's changes.
  HWND lb = Make("ListBox", "", LBS_NOTIFY, 10, 10, 120, 60, parent, 6);
  for (const char* s : {"Alpha", "beta", "Bravo", "中文", "delta"})
    SendMessage(lb, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
  SetFocus(lb);
  ClearLog();
  SendMessage(lb, LB_SETCURSEL, 0, 0);
  EXPECT_TRUE(Notices().empty());
  test::KeyPress(VK_DOWN);
  test::KeyPress(VK_END);
  EXPECT_EQ(SendMessage(lb, LB_GETCURSEL, 0, 0), 4);
  EXPECT_EQ(Notices(), (std::vector<std::pair<int, int>>{{6, LBN_SELCHANGE}, {6, LBN_SELCHANGE}}));
  EXPECT_GT(SendMessage(lb, LB_GETTOPINDEX, 0, 0), 0);  // scrolled to show it
  // Prefix search without case, after the start index, wrapping.
  EXPECT_EQ(SendMessage(lb, LB_FINDSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("b")), 1);
  EXPECT_EQ(SendMessage(lb, LB_FINDSTRING, 1, reinterpret_cast<LPARAM>("B")), 2);
  EXPECT_EQ(SendMessage(lb, LB_FINDSTRING, 2, reinterpret_cast<LPARAM>("b")), 1);
  EXPECT_EQ(SendMessage(lb, LB_FINDSTRING, 0, reinterpret_cast<LPARAM>("x")), LB_ERR);
  EXPECT_EQ(SendMessage(lb, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("BETA")), 1);
  // Texts in GBK bytes, copied within the caller's buffer.
  EXPECT_EQ(SendMessage(lb, LB_GETTEXTLEN, 3, 0), 4);
  std::string got;
  EXPECT_EQ(LbText(lb, 3, 16, &got), 4);
  EXPECT_STREQ(got.c_str(), "中文");
  EXPECT_EQ(LbText(lb, 3, 4, &got), 2);  // room for one character and the NUL
  EXPECT_STREQ(got.c_str(), "中");
  EXPECT_EQ(got[4], '#');
  EXPECT_EQ(LbText(lb, 9, 16, &got), LB_ERR);
  // Point to item: low word the index, high word 1 below the items.
  int ih = static_cast<int>(SendMessage(lb, LB_GETITEMHEIGHT, 0, 0));
  SendMessage(lb, LB_SETTOPINDEX, 0, 0);
  EXPECT_EQ(SendMessage(lb, LB_ITEMFROMPOINT, 0, MAKELPARAM(5, static_cast<WORD>(ih + 1))), MAKELPARAM(1, 0));
}

TEST_F(Controls, OwnerDrawnListMeasuresOnceAndDrawsEachItem) {
  HWND lb = Make("ListBox", "", LBS_OWNERDRAWFIXED | LBS_HASSTRINGS, 10, 10, 120, 100, parent, 8);
  SendMessage(lb, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("a"));
  SendMessage(lb, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("b"));
  SendMessage(lb, LB_SETITEMDATA, 1, 77);
  test::Pump();
  ASSERT_EQ(g_measured.size(), 1u);
  EXPECT_EQ(g_measured[0].CtlType, ODT_LISTBOX);
  // Unanswered: the font's height + 2.
  HDC dc = CreateCompatibleDC(HDC());
  SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
  TEXTMETRIC tm;
  GetTextMetrics(dc, &tm);
  DeleteDC(dc);
  EXPECT_EQ(SendMessage(lb, LB_GETITEMHEIGHT, 0, 0), tm.tmHeight + 2);
  ASSERT_GE(g_drawn.size(), 2u);
  EXPECT_EQ(g_drawn[1].itemID, 1u);
  EXPECT_EQ(g_drawn[1].itemData, 77u);
  EXPECT_EQ(g_drawn[1].rcItem.top, tm.tmHeight + 2);
}

TEST_F(UserTest, DialogWithEveryControlScreenshot) {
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
      {"Button", "确定", BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP, 0, 300, 295, 80, 23, IDOK},
      {"Button", "取消", BS_PUSHBUTTON | WS_TABSTOP, 0, 390, 295, 80, 23, IDCANCEL},
  };
  HWND dlg = CreateDialogIndirectParam(HINSTANCE(), &tpl, host, nullptr, 0);
  ASSERT_TRUE(dlg);
  CheckDlgButton(dlg, 101, BST_CHECKED);
  CheckDlgButton(dlg, 102, BST_INDETERMINATE);
  CheckDlgButton(dlg, 103, BST_CHECKED);
  for (const char* s : {"红色", "绿色", "蓝色", "Alpha", "Beta", "Gamma", "Delta", "Epsilon"}) {
    SendDlgItemMessage(dlg, 109, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
    SendDlgItemMessage(dlg, 110, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
    SendDlgItemMessage(dlg, 111, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
  }
  SendDlgItemMessage(dlg, 109, LB_SETCURSEL, 2, 0);
  SendDlgItemMessage(dlg, 110, CB_SETCURSEL, 1, 0);
  SCROLLINFO si;
  si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
  si.nMin = 0;
  si.nMax = 100;
  si.nPage = 20;
  si.nPos = 30;
  SetScrollInfo(GetDlgItem(dlg, 112), SB_CTL, &si, TRUE);
  SetScrollInfo(GetDlgItem(dlg, 113), SB_CTL, &si, TRUE);
  SetFocus(GetDlgItem(dlg, 106));
  SendDlgItemMessage(dlg, 106, EM_SETSEL, 0, 6);
  test::Pump();
  SaveCrop("controls_dialog.png", RECT{0, 0, 520, 400});

  // The drop-down list open.
  HWND combo = GetDlgItem(dlg, 110);
  SendMessage(combo, CB_SHOWDROPDOWN, TRUE, 0);
  test::Pump();
  EXPECT_TRUE(SendMessage(combo, CB_GETDROPPEDSTATE, 0, 0));
  SaveCrop("controls_dialog_dropped.png", RECT{0, 0, 520, 400});
  SendMessage(combo, CB_SHOWDROPDOWN, FALSE, 0);
  DestroyWindow(dlg);
}

}  // namespace
}  // namespace usertest
