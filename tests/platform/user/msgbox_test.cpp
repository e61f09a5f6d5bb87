// MessageBox: buttons, keys and clicks, owner disabled while it shows.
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

}  // namespace
}  // namespace usertest
