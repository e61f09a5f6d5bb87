// MessageBox: buttons, keys and clicks, owner disabled while it shows.
#include "platform/user/input.h"
#include "tests/platform/user/user_fixture.h"

namespace usertest {
namespace {

struct Seen {
  std::string caption;
  bool ownerEnabled = true;
  RECT rect{};
};
Seen g_seen;
HWND g_owner;
std::vector<int> g_keys;
bool g_click = false;
bool g_shot = false;
std::string g_seenClass;
std::vector<std::string> g_seenButtons;

void Answer(HWND, UINT, uintptr_t id, DWORD) {
  KillTimer(HWND(), id);
  HWND box = GetActiveWindow();
  g_seen.caption = GetWindowText(box);
  g_seen.ownerEnabled = IsWindowEnabled(g_owner) != FALSE;
  GetWindowRect(box, &g_seen.rect);
  if (g_shot) {
    char cls[16] = {};
    GetClassName(box, cls, sizeof cls);
    g_seenClass = cls;
    g_seenButtons.clear();
    for (HWND c = GetWindow(box, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
      GetClassName(c, cls, sizeof cls);
      if (std::string(cls) == "Button") g_seenButtons.push_back(GetWindowText(c));
    }
    // A picture of the box (its client area; the desktop draws its caption).
    backend::Screenshot shot, crop;
    backend::GrabScreen(&shot);
    RECT r = g_seen.rect;
    crop.width = r.right - r.left;
    crop.height = r.bottom - r.top;
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x) crop.pixels.push_back(shot.pixels[static_cast<size_t>(y * shot.width + x)]);
    backend::SaveScreenshot(crop, ::testing::TempDir() + "message_box.png");
  }
  if (g_click) {
    RECT c;
    GetClientRect(box, &c);
    int buttonsW = 2 * 75 + 6;
    test::Click(box, (c.right - buttonsW) / 2 + 75 + 6 + 10, c.bottom - 12 - 10);  // second button
    return;
  }
  for (int k : g_keys) test::KeyPress(k);
}

int Ask(UINT flags, std::vector<int> keys, bool click = false) {
  g_keys = std::move(keys);
  g_click = click;
  SetTimer(HWND(), 0, 50, Answer);
  return MessageBox(g_owner, "要保存对图像的修改吗？", "Lumora", flags);
}

TEST_F(UserTest, MessageBoxAnswers) {
  g_owner = Top(100, 100, 400, 300);
  test::Pump();
  struct Case {
    UINT flags;
    std::vector<int> keys;
    int result;
  };
  const Case cases[] = {
      {MB_OK, {VK_ESCAPE}, IDOK},
      {MB_OKCANCEL | MB_ICONQUESTION, {VK_ESCAPE}, IDCANCEL},
      {MB_OKCANCEL, {VK_RETURN}, IDOK},
      {MB_YESNO | MB_DEFBUTTON2, {VK_RETURN}, IDNO},
      {MB_YESNOCANCEL | MB_ICONEXCLAMATION, {'Y'}, IDYES},
      {MB_YESNO, {VK_ESCAPE, 'N'}, IDNO},  // Esc does nothing without a Cancel button
      {MB_YESNOCANCEL | MB_DEFBUTTON3, {VK_TAB, VK_RETURN}, IDYES},
  };
  for (const Case& c : cases) {
    g_seen = Seen{};
    EXPECT_EQ(Ask(c.flags, c.keys), c.result) << c.flags;
    EXPECT_EQ(g_seen.caption, "Lumora");
    EXPECT_FALSE(g_seen.ownerEnabled);
    EXPECT_TRUE(IsWindowEnabled(g_owner));
    EXPECT_EQ(GetActiveWindow(), g_owner);
  }
  // Centred on the owner.
  int cx = (g_seen.rect.left + g_seen.rect.right) / 2, cy = (g_seen.rect.top + g_seen.rect.bottom) / 2;
  EXPECT_NEAR(cx, 300, 1);
  EXPECT_NEAR(cy, 250, 1);
  EXPECT_EQ(Ask(MB_OKCANCEL, {}, true), IDCANCEL);
  // Built of the dialog and button classes.
  g_shot = true;
  EXPECT_EQ(Ask(MB_YESNOCANCEL | MB_ICONQUESTION, {VK_ESCAPE}), IDCANCEL);
  g_shot = false;
  EXPECT_EQ(g_seenClass, "#32770");
  EXPECT_EQ(g_seenButtons, (std::vector<std::string>{"是(&Y)", "否(&N)", "取消"}));
  EXPECT_EQ(MessageBox(HWND(999u), "x", "y", MB_OK), 0);
}

// A box asked from inside a dialog (the save dialog's overwrite question):
// the dialog is disabled while the box is up, and the desktop activating it
// (a click on it) hands the activation to the box, so neither typing nor
// clicks reach the dialog; afterwards it is enabled and active again.
TEST_F(UserTest, MessageBoxOwnedByADialogKeepsItOutOfReach) {
  DlgTemplate tpl;
  tpl.title = "保存";
  tpl.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
  tpl.x = 80;
  tpl.y = 80;
  tpl.cx = 300;
  tpl.cy = 120;
  tpl.items.push_back({"Edit", "a.png", ES_AUTOHSCROLL | WS_TABSTOP | WS_BORDER, 0, 10, 10, 200, 22, 1001});
  HWND dlg = CreateDialogIndirectParam(HINSTANCE(), &tpl, HWND(), [](HWND, UINT, WPARAM, LPARAM) -> INT_PTR { return FALSE; }, 0);
  ASSERT_TRUE(dlg);
  ShowWindow(dlg, SW_SHOW);
  HWND edit = GetDlgItem(dlg, 1001);
  SetFocus(edit);
  test::Pump();
  struct During {
    bool dlgEnabled = true;
    HWND activeAfterDesktop, box;
    bool focusInBox = false;
    std::string focusText;
  } seen;
  static During* s_seen;
  static HWND s_dlg, s_edit;
  s_seen = &seen;
  s_dlg = dlg;
  s_edit = edit;
  SetTimer(HWND(), 0, 50, [](HWND, UINT, uintptr_t id, DWORD) {
    KillTimer(HWND(), id);
    s_seen->box = GetActiveWindow();
    s_seen->dlgEnabled = IsWindowEnabled(s_dlg) != FALSE;
    // The desktop activates the dialog (the user clicked it), then the user
    // clicks into its edit and types.
    user::DisplayActivated(s_dlg, true);
    test::Pump();
    s_seen->activeAfterDesktop = GetActiveWindow();
    HWND f = GetFocus();
    s_seen->focusInBox = f == s_seen->box || IsChild(s_seen->box, f);
    s_seen->focusText = GetWindowText(f) + "/" + GetWindowText(GetParent(f));
    test::Click(s_edit, 5, 5);
    test::Type("zz");
    test::KeyPress(VK_BACK);
    // The box still answers its own keys.
    test::KeyPress('N');
  });
  EXPECT_EQ(MessageBox(edit, "a.png 已存在。\n要替换它吗？", "另存为", MB_YESNO | MB_DEFBUTTON2), IDNO);
  EXPECT_FALSE(seen.dlgEnabled);
  EXPECT_NE(seen.box, dlg);
  EXPECT_EQ(seen.activeAfterDesktop, seen.box);
  EXPECT_TRUE(seen.focusInBox) << seen.focusText;
  EXPECT_EQ(GetWindowText(edit), "a.png");
  EXPECT_TRUE(IsWindowEnabled(dlg));
  EXPECT_EQ(GetActiveWindow(), dlg);
  DestroyWindow(dlg);
}

}  // namespace
}  // namespace usertest
