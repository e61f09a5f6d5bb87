// The editing menus by keyboard: Alt with the top menus' mnemonics, the
// mnemonics of the items inside, arrows and Enter, Esc, and Del for
// "清除选区".
#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

#include "filters/frame/cDIBFilter.h"
#include "platform/kernel/clock.h"
#include "platform/user/user.h"
#include "tests/app/frmmain_fixture.h"

using namespace plat;
using namespace plat::rt;

namespace mwtest {
namespace {

// Keys pressed one step per timer tick while the menu loop pumps.
std::vector<std::vector<int>> g_keys;
size_t g_next = 0;
bool g_done = false;
// A menu still up after the last keys (a key that came too early) is closed,
// so that a faulty run fails instead of hanging.
void Tick(HWND, UINT, uintptr_t id, DWORD) {
  // A key's press pumps messages, and on a busy machine the next tick is due
  // by then: it waits for the next pump after this press has ended, so the
  // keys (and the EndMenu after the last ones) come one tick after another.
  static bool inside = false;
  if (inside) return;
  struct Inside {
    Inside() { inside = true; }
    ~Inside() { inside = false; }
  } guard;
  // On a busy machine the first tick can come before Alt and the letter have
  // opened the menu: the first keys wait for its popup (up to 30 s).
  static uint32_t waitSince = 0;
  if (g_next == 0 && (waitSince == 0 || timeGetTime() - waitSince < 30000)) {
    bool open = false;
    for (HWND h = FindWindowEx(HWND(), HWND(), "#32768", nullptr); h && !open;
         h = FindWindowEx(HWND(), h, "#32768", nullptr))
      open = IsWindowVisible(h);
    if (!open) {
      if (waitSince == 0) waitSince = timeGetTime();
      return;
    }
  }
  waitSince = 0;
  if (g_next >= g_keys.size()) {
    KillTimer(HWND(), id);
    EndMenu();
    g_done = true;
    return;
  }
  for (int k : g_keys[g_next++]) test::KeyPress(k);
}

class MenuKeysTest : public MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    const std::string path = TempFile("keys.bmp");
    cDIB d;
    ASSERT_TRUE(d.Create(20, 10, 24, 0x3366CC));  // 0x00BBGGRR: R CC, G 66, B 33
    ASSERT_TRUE(d.SaveBMP(path));
    ASSERT_TRUE(f->OpenFile(path));
    test::Pump();
  }
  void Select() { f->qCanvas1.uc_DIBFilter->SetProcessArea(2, 5, 2, 5); }
  // Alt with a letter, then each later group of keys on a tick of its own.
  void Keys(int altLetter, std::vector<std::vector<int>> then) {
    g_keys = std::move(then);
    g_next = 0;
    g_done = false;
    SetTimer(HWND(), 0, 20, Tick);
    test::KeyDown(VK_MENU);
    test::KeyPress(altLetter);
    test::KeyUp(VK_MENU);
    // The keys run from the timer, inside the menu loop or after it: up to 60 s.
    const uint32_t start = timeGetTime();
    while (!g_done && timeGetTime() - start < 60000) {
      test::Pump();
      usleep(10000);
    }
    EXPECT_TRUE(g_done);
    test::Pump();
  }
  uint32_t Pixel(int x, int y) {
    const PixelRows r = f->qCanvas1.uc_DIB->Rows();
    const uint8_t* p = r.PicRow(y) + x * 3;
    return static_cast<uint32_t>(p[2]) << 16 | p[1] << 8 | p[0];
  }
};

TEST_F(MenuKeysTest, MnemonicsArrowsEnterEscAndDel) {
  struct Case {
    const char* what;
    int alt;
    std::vector<std::vector<int>> keys;
    uint32_t inside;  // a selected pixel afterwards (0xRRGGBB)
  };
  const Case cases[] = {
      // 色彩(&C), first item 去色留色 → Right opens it at 去除红色, Enter runs it.
      {"Alt+C, Right, Enter: 去除红色", 'C', {{VK_RIGHT}, {VK_RETURN}}, 0x006633},
      // Esc twice closes the popup and leaves the bar: nothing runs.
      {"Alt+C, Esc, Esc: nothing", 'C', {{VK_ESCAPE}, {VK_ESCAPE}}, 0xCC6633},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const int32_t undo = f->m_UndoPos;
    Select();
    Keys(c.alt, c.keys);
    EXPECT_EQ(Pixel(3, 3), c.inside);
    EXPECT_EQ(Pixel(8, 8), 0xCC6633u) << "outside the selection";
    if (f->m_UndoPos > undo) f->Undo();
  }
  // Del: 清除选区 fills the selection with the background colour.
  f->picColor(1).Color(0xFFFFFF);
  Select();
  SetFocus(f->qCanvas1.hWnd());
  test::KeyPress(VK_DELETE);
  test::Pump();
  EXPECT_EQ(Pixel(3, 3), 0xFFFFFFu);
  EXPECT_EQ(Pixel(8, 8), 0xCC6633u);
}

// One key a tick: the test's key injection pumps messages itself, so keys
// injected together inside the menu loop would reach the window, not the menu.
TEST_F(MenuKeysTest, ImageAdjustByKeys) {
  Select();
  Keys('P', {{VK_DOWN}, {VK_RIGHT}, {VK_DOWN}, {VK_DOWN}, {VK_DOWN}, {VK_DOWN}, {VK_DOWN}, {VK_DOWN}, {VK_DOWN},
             {VK_DOWN}, {VK_DOWN}, {VK_DOWN}, {VK_RETURN}});
  // 去色: (max + min) / 2 = (204 + 51) / 2 = 127.5, to even 128.
  EXPECT_EQ(Pixel(3, 3), 0x808080u);
  EXPECT_EQ(Pixel(8, 8), 0xCC6633u);
}

}  // namespace
}  // namespace mwtest
