// cClipBoard over the platform clipboard. Windows come from the window
// manager's hooks; here two handles stand for windows and the hooks record
// the chain's messages.
#include "image/cClipBoard.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/gdi/gdi.h"
#include "platform/kernel/global.h"
#include "platform/user/clipboard/clipboard.h"
#include "tests/support/gdi/dib_blocks.h"

namespace {

using namespace plat;

struct Msg {
  HWND to;
  UINT msg;
  WPARAM w;
  LPARAM l;
};

class cClipBoardTest : public ::testing::Test {
 protected:
  // Hooks go in before the clipboard is emptied, so every test starts with no formats and with
  // recording hooks in place.
  void SetUp() override {
    WindowHooks();
    Replace({});
  }
  // The send and post hooks capture this, so they are removed here and cannot outlive the fixture
  // and its log.
  void TearDown() override { clip::SetWindowHooks({}); }

  void WindowHooks() {
    clip::WindowHooks hooks;
    // Only the two fixture handles count as live windows; any other handle, the null one included,
    // is not a window.
    hooks.isWindow = [](HWND h) { return h.v == kMain.v || h.v == kOther.v; };
    // Sent and posted messages go into one log, so tests see them in delivery order whichever way
    // they were sent.
    hooks.send = [this](HWND h, UINT m, WPARAM w, LPARAM l) -> LRESULT {
      log.push_back({h, m, w, l});
      return 0;
    };
    hooks.post = [this](HWND h, UINT m, WPARAM w, LPARAM l) {
      log.push_back({h, m, w, l});
      return true;
    };
    clip::SetWindowHooks(hooks);
  }

  // Puts exactly these formats on the clipboard, in this order.
  static void Replace(const std::vector<std::pair<UINT, HCLIPDATA>>& items) {
    // A null owner handle is passed, so filling the clipboard goes through no fixture window.
    ASSERT_TRUE(OpenClipboard(HWND()));
    ASSERT_TRUE(EmptyClipboard());
    for (const auto& [f, h] : items) ASSERT_TRUE(SetClipboardData(f, h)) << f;
    ASSERT_TRUE(CloseClipboard());
  }

  static HGLOBAL Text(const char* s) {
    // The length includes the terminating NUL, so the stored text is a complete C string.
    return GlobalFromBytes(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(s), std::strlen(s) + 1));
  }

  static HBITMAP Bitmap(int w, int h) {
    // Every pixel is 0, so the bitmap is black; only its size matters here.
    return testsupport::DibSectionOf(w, h, 24, [](int, int) { return 0u; });
  }

  // A packed 24-bit DIB of w x h (height as stored).
  static HGLOBAL DIB(int w, int h) { return GlobalFromBytes(testsupport::DibBlock(40, w, h, 24).ZeroRows().bytes); }

  // Two handles stand for windows; the isWindow hook accepts exactly these.
  static constexpr HWND kMain = HWND(uint32_t{0x4000});
  static constexpr HWND kOther = HWND(uint32_t{0x4004});
  std::vector<Msg> log;
};

TEST_F(cClipBoardTest, DetachedObjectAnswersZero) {
  Replace({{CF_DIB, DIB(2, 2)}});
  // The log is cleared after filling the clipboard, so only messages caused by cb are checked.
  log.clear();
  {
    cClipBoard cb;
    cb.Initialize(HWND());
    EXPECT_EQ(cb.mHwnd(), HWND());
    EXPECT_EQ(cb.ClipboardFormat(), 0);
    EXPECT_EQ(cb.DIBInClipboard(), HGLOBAL());
    cb.ClearClipboard();
    // Without a window these still work.
    EXPECT_EQ(cb.ClipboardDataType(), static_cast<int>(CF_BITMAP));
    EXPECT_EQ(static_cast<DWORD>(cb.ClipboardSequenceNumber()), GetClipboardSequenceNumber());
  }
  // With a null window, ClearClipboard leaves the DIB on the clipboard and no chain message is
  // sent.
  EXPECT_TRUE(log.empty());  // no chain was touched
  EXPECT_TRUE(IsClipboardFormatAvailable(CF_DIB));
}

TEST_F(cClipBoardTest, JoinsAndLeavesTheViewerChain) {
  cClipBoard first;
  // first becomes the current viewer, so cb's next viewer should be kOther.
  first.Initialize(kOther);
  {
    cClipBoard cb;
    log.clear();
    cb.Initialize(kMain);
    EXPECT_EQ(cb.mHwnd(), kMain);
    EXPECT_EQ(cb.mNextViewer(), kOther);
    // Joining sends one message only, WM_DRAWCLIPBOARD to the joining window itself.
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].to, kMain);
    EXPECT_EQ(log[0].msg, 0x0308u);  // WM_DRAWCLIPBOARD at once
    log.clear();
  }
  // Leaving: WM_CHANGECBCHAIN(removed, next) to the new head.
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0].to, kOther);
  EXPECT_EQ(log[0].msg, 0x030Du);
  EXPECT_EQ(log[0].w, kMain.v);
  EXPECT_EQ(log[0].l, static_cast<LPARAM>(kOther.v));
  EXPECT_EQ(GetClipboardViewer(), kOther);
}

// Expected values 2 and 8 are CF_BITMAP and CF_DIB; text is skipped, and with DIB listed before
// bitmap the earlier DIB wins.
TEST_F(cClipBoardTest, ClipboardFormatIsTheFirstImageFormatListed) {
  cClipBoard cb;
  cb.Initialize(kMain);
  struct Case {
    const char* name;
    std::vector<std::pair<UINT, HCLIPDATA>> items;
    int format;
  };
  std::vector<Case> cases;
  cases.push_back({"text only", {{CF_TEXT, Text("abc")}}, 0});
  cases.push_back({"bitmap", {{CF_BITMAP, Bitmap(2, 2)}}, 2});
  cases.push_back({"DIB", {{CF_DIB, DIB(2, 2)}}, 8});
  cases.push_back({"text, then DIB", {{CF_TEXT, Text("x")}, {CF_DIB, DIB(2, 2)}}, 8});
  cases.push_back({"DIB, then bitmap", {{CF_DIB, DIB(2, 2)}, {CF_BITMAP, Bitmap(2, 2)}}, 8});
  cases.push_back({"empty", {}, 0});
  for (const Case& c : cases) {
    Replace(c.items);
    EXPECT_EQ(cb.ClipboardFormat(), c.format) << c.name;
    EXPECT_EQ(static_cast<bool>(cb.DIBInClipboard()), c.format != 0) << c.name;
  }
}

TEST_F(cClipBoardTest, GetFromClipboardReadsTheImageSize) {
  cClipBoard cb;
  cb.Initialize(kMain);
  // The -7 sentinels show whether GetFromClipboard wrote its outputs; it returns false in each
  // case here, so only the outputs show the result.
  int w = -7, h = -7, bits = -7;
  EXPECT_FALSE(cb.GetFromClipboard(w, h, bits));
  EXPECT_EQ(std::vector<int>({w, h, bits}), std::vector<int>({-7, -7, -7}));  // empty: unchanged

  // A negative height marks a top-down DIB and comes back unchanged.
  Replace({{CF_DIB, DIB(5, -3)}});  // top-down: the height as stored
  EXPECT_FALSE(cb.GetFromClipboard(w, h, bits));
  EXPECT_EQ(std::vector<int>({w, h, bits}), std::vector<int>({5, -3, 24}));

  Replace({{CF_BITMAP, Bitmap(6, 4)}});
  EXPECT_FALSE(cb.GetFromClipboard(w, h, bits));
  EXPECT_EQ(std::vector<int>({w, h, bits}), std::vector<int>({6, 4, 24}));
}

TEST_F(cClipBoardTest, ClipboardDataTypeByPriority) {
  cClipBoard cb;
  Replace({});
  // No window yet: an empty clipboard gives 0, and an unknown registered format such as 0xC123
  // gives -1.
  EXPECT_EQ(cb.ClipboardDataType(), 0);
  Replace({{0xC123, Text("private")}});
  EXPECT_EQ(cb.ClipboardDataType(), -1);
  Replace({{CF_BITMAP, Bitmap(1, 1)}, {CF_TEXT, Text("t")}});
  EXPECT_EQ(cb.ClipboardDataType(), static_cast<int>(CF_TEXT));  // text comes first in the list

  cb.Initialize(kMain);
  // Only after Initialize does ClearClipboard empty the clipboard, leaving no formats.
  cb.ClearClipboard();
  EXPECT_EQ(cb.ClipboardDataType(), 0);
  EXPECT_EQ(CountClipboardFormats(), 0);
}

}  // namespace
