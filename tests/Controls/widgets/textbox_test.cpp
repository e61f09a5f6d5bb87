// Flat text boxes and the colour adjuster with real typing and messages.
#include "Controls/widgets/QColorAdjust.h"
#include "Controls/widgets/QMacTextBox.h"
#include "Controls/widgets/QMacTextBoxMultiLine.h"
#include "tests/platform/runtime/runtime_fixture.h"

namespace rttest {
namespace {

class BoxForm : public Form {
 public:
  QMacTextBox num, plain;
  QMacTextBoxMultiLine multi;
  QColorAdjust adj;
  Log log;
  BoxForm() : Form("frmBoxes", "ScaleMode = 3  BorderStyle = 0") {
    Layout(px(300, 220), {
        Row("num", num, px(10, 10, 60, 21), "IsNumText = True  Max = 255"),
        Row("plain", plain, px(10, 40, 60, 21), ""),
        Row("multi", multi, px(10, 70, 120, 50), "ScrollBars = 2"),
        Row("adj", adj, px(10, 130, 200, 50), ""),
    });
    num.Events.Change = [this] { log.push_back("Change"); };
    num.Events.Changed = [this] { log.push_back("Changed"); };
    num.Events.NumberChange = [this](std::string& s) { log.push_back("NC " + s); };
    num.Events.NumberChanged = [this](std::string& s) { log.push_back("NCd " + s); };
    adj.Events.RGBChange = [this](uint8_t& r, uint8_t& g, uint8_t& b, int32_t& c) {
      char buf[64];
      std::snprintf(buf, sizeof buf, "RGB %d %d %d %06X", r, g, b, static_cast<unsigned>(c));
      log.push_back(buf);
    };
  }
};

class BoxTest : public RuntimeTest {
 protected:
  void SetUp() override {
    RuntimeTest::SetUp();
    f = std::make_unique<BoxForm>();
    f->Show();
    test::Pump();
    f->log.clear();
  }
  std::unique_ptr<BoxForm> f;
};

TEST(NumberTexts, ValueAndTextForms) {
  EXPECT_EQ(mNumText::Value("12abc"), 12);
  EXPECT_EQ(mNumText::Value("-"), 0);
  EXPECT_EQ(mNumText::Value("."), 0);
  EXPECT_EQ(mNumText::Value(" -1.5e2x"), -150);
  EXPECT_EQ(mNumText::Text(0.5), ".5");
  EXPECT_EQ(mNumText::Text(-0.25), "-.25");
  EXPECT_EQ(mNumText::Text(3), "3");
  EXPECT_EQ(mNumText::Fixed(2.5, 0), "3");
  EXPECT_EQ(mNumText::Fixed(-0.5, 2), "-0.50");
}

// A number is left as it is typed (a half-typed 1 of 12 below a minimum of
// 2 is not rewritten, nor an emptied box); the host hears the value held to
// the limits, and Enter or leaving the box holds the text to them.
TEST_F(BoxTest, TypingIsLeftAsTypedAndTheCommitHoldsItToTheLimits) {
  QMacTextBox& b = f->num;
  EXPECT_EQ(b.Text(), "0");
  b.txtMain.SetFocus();
  b.SelStart(0);
  b.SelLength(1);
  test::Type("3");
  EXPECT_EQ(b.Text(), "3");
  test::Type("0");
  EXPECT_EQ(b.Text(), "30");
  test::Type("0");
  EXPECT_EQ(b.Text(), "300");
  EXPECT_EQ(b.SelStart(), 3);
  test::KeyPress(VK_RETURN);
  EXPECT_EQ(b.Text(), "255");
  EXPECT_EQ(f->log, (Log{"Change", "NC 3", "Change", "NC 30", "Change", "NC 255", "Changed", "Change", "Change",
                         "NCd 255"}));
  EXPECT_EQ(b.SelStart(), 3);
  // Letters, "+" and a second "-" are refused; "-" only at the start.
  f->log.clear();
  test::Type("a+");
  EXPECT_EQ(b.Text(), "255");
  EXPECT_TRUE(f->log.empty());

  // Whole numbers from 2 to 16: 8 replaced by 12, and 1 on its own, held
  // to 2 when the box is left.
  b.FixNumber(true);
  b.Min(2);
  b.Max(16);
  b.Text("8");
  struct Case {
    const char* typed;
    const char* shown;     // while the box has the focus
    const char* held;      // the last value the host heard
    const char* committed; // after the box is left
  } cases[] = {
      {"12", "12", "12", "12"},
      {"1", "1", "2", "2"},
      {"99", "99", "16", "16"},
  };
  for (const Case& c : cases) {
    b.txtMain.SetFocus();
    b.SelStart(0);
    b.SelLength(static_cast<int32_t>(b.Text().size()));
    f->log.clear();
    test::Type(c.typed);
    EXPECT_EQ(b.Text(), c.shown) << c.typed;
    std::string heard;
    for (const std::string& e : f->log)
      if (e.rfind("NC ", 0) == 0) heard = e.substr(3);
    EXPECT_EQ(heard, c.held) << c.typed;
    f->plain.txtMain.SetFocus();
    EXPECT_EQ(b.Text(), c.committed) << c.typed;
  }
  // Emptied by Backspace: the box stays empty while typed into, so the next
  // digit is the number; leaving an empty box holds it to the minimum.
  b.txtMain.SetFocus();
  b.SelStart(0);
  b.SelLength(static_cast<int32_t>(b.Text().size()));
  test::KeyPress(VK_BACK);
  EXPECT_EQ(b.Text(), "");
  test::Type("5");
  EXPECT_EQ(b.Text(), "5");
  test::KeyPress(VK_BACK);
  f->plain.txtMain.SetFocus();
  EXPECT_EQ(b.Text(), "2");
}

TEST_F(BoxTest, NonNumberSetByCodeLeavesZeroAndIsPassedOnAsGiven) {
  f->num.Text("abc");
  EXPECT_EQ(f->num.Text(), "0");
  EXPECT_EQ(f->log, (Log{"Change", "Change", "Changed", "NC abc"}));
}

TEST_F(BoxTest, CommitNormalisesByDecimals) {
  QMacTextBox& b = f->num;
  b.Min(-10);
  struct Case {
    bool fix;
    int32_t digits;
    const char* in;
    const char* out;
  } cases[] = {
      {false, 3, "8.5000", "8.5"}, {false, 3, "8", "8"},     {false, 3, "-0.25", "-0.25"}, {false, 0, "2.6", "3"},
      {false, -1, ".5", "0.5"},    {false, -1, "-.5", "-.5"}, {true, -1, "2.7", "2"},       {true, -1, "-2.7", "-2"},
      {false, -1, "999", "255"},
  };
  for (const Case& c : cases) {
    b.FixNumber(c.fix);
    b.DigitAfter0(c.digits);
    b.txtMain.Text(c.in);
    b.EnterPress();
    EXPECT_EQ(b.Text(), c.out) << c.in;
  }
}

TEST_F(BoxTest, DigitFilterAndSetterEvents) {
  QMacTextBox& b = f->num;
  b.DigitAfter0(2);
  b.Text("1.25");
  b.txtMain.SetFocus();
  b.SelStart(0);
  test::Type("9.");  // a digit beyond two decimals, and a second point
  EXPECT_EQ(b.Text(), "1.25");
  f->log.clear();
  b.Text("1.25");  // the same text: nothing
  EXPECT_TRUE(f->log.empty());
  // Text mode: everything passes.
  f->plain.txtMain.SetFocus();
  test::Type("a+-.");
  EXPECT_EQ(f->plain.Text(), "a+-.");
}

TEST_F(BoxTest, OutsideReadsGetNothingAndLengthZero) {
  QMacTextBox& b = f->plain;
  b.Text("abc");
  std::string buf = "xxxx";
  EXPECT_EQ(SendMessage(b.txtMain.hWnd(), WM_GETTEXT, 16, reinterpret_cast<LPARAM>(&buf)), 0);
  EXPECT_EQ(buf, "");
  EXPECT_EQ(SendMessage(b.txtMain.hWnd(), WM_GETTEXTLENGTH, 0, 0), 0);
  EXPECT_EQ(b.Text(), "abc");  // the control itself still reads it
  b.EnableGETTEXT(true);
  EXPECT_EQ(SendMessage(b.txtMain.hWnd(), WM_GETTEXT, 16, reinterpret_cast<LPARAM>(&buf)), 3);
  EXPECT_EQ(buf, "abc");
  // Paste and the context menu are swallowed by default.
  EXPECT_EQ(SendMessage(b.txtMain.hWnd(), WM_PASTE, 0, 0), -1);
  EXPECT_EQ(SendMessage(b.txtMain.hWnd(), WM_CONTEXTMENU, static_cast<WPARAM>(b.txtMain.hWnd().v), 0), -1);
}

TEST_F(BoxTest, FrameDarkensUnderThePointer) {
  QMacTextBox& b = f->plain;
  EXPECT_EQ(b.FrameColor(), 0xC8C8C8u);
  test::MouseMove(b.txtMain.hWnd(), 5, 5);
  EXPECT_EQ(b.FrameColor(), 0x969696u);
  test::MouseMove(b.hWnd(), 1, 1);  // the margin
  EXPECT_EQ(b.FrameColor(), 0x969696u);
  test::MouseMove(f->hWnd(), 250, 10);
  EXPECT_EQ(b.FrameColor(), 0xC8C8C8u);
  EXPECT_EQ(ClientPixel(b.hWnd(), 0, 0), 0xC8C8C8u);
}

TEST_F(BoxTest, MultiLineScrollBarsAndChange) {
  QMacTextBoxMultiLine& m = f->multi;
  LONG_PTR st = GetWindowLong(m.hwnd(), GWL_STYLE);
  EXPECT_TRUE(st & 0x200000);
  EXPECT_FALSE(st & 0x100000);
  size_t marks = m.ChangedProperties().size();
  m.ScrollBars(2);
  EXPECT_EQ(m.ChangedProperties().size(), marks);
  m.ScrollBars(3);
  m.ScrollBars(0);
  EXPECT_FALSE(GetWindowLong(m.hwnd(), GWL_STYLE) & 0x300000);
  int changes = 0;
  m.Events.Change = [&] { ++changes; };
  m.Locked(true);
  m.Text("x");
  EXPECT_EQ(changes, 1);
  m.Enabled(false);
  EXPECT_FALSE(IsWindowEnabled(m.hwnd()));
}

TEST_F(BoxTest, ColourAdjusterNotifications) {
  QColorAdjust& a = f->adj;
  EXPECT_EQ(a.Width(), 200.0f);
  EXPECT_EQ(a.Height(), 70.0f);
  a.Color(0x00336699);
  EXPECT_EQ(f->log, (Log{"RGB 153 0 0 000099", "RGB 153 102 0 006699", "RGB 153 102 51 336699"}));
  EXPECT_EQ(a.txtRGB[1].Text(), "102");
  f->log.clear();
  a.Color(0x00336699);
  EXPECT_TRUE(f->log.empty());
  a.ColorR(300);
  EXPECT_EQ(a.ColorR(), 44);
  a.Color(static_cast<int32_t>(0x80000005u));
  EXPECT_EQ(a.Color(), 0u);
  // Typing 300 into the green box moves the slider to 255; the box shows
  // 255 once it is left.
  a.txtRGB[1].txtMain.SetFocus();
  a.txtRGB[1].SelStart(0);
  a.txtRGB[1].SelLength(1);
  test::Type("300");
  EXPECT_EQ(a.ColorG(), 255);
  EXPECT_EQ(a.txtRGB[1].Text(), "300");
  f->plain.txtMain.SetFocus();
  EXPECT_EQ(a.txtRGB[1].Text(), "255");
}

TEST_F(BoxTest, ColourAdjusterBarsRunFromZeroToFull) {
  QColorAdjust& a = f->adj;
  a.Color(0x003200C8);  // red 200, green 0, blue 50
  HWND g = a.picRGB[1].hWnd(), bl = a.picRGB[2].hWnd();
  int w = static_cast<int>(a.picRGB[1].Width());
  EXPECT_EQ(w, 130);
  auto near = [](COLORREF c, COLORREF want) {
    for (int s = 0; s < 24; s += 8)
      if (std::abs(static_cast<int>((c >> s) & 0xFF) - static_cast<int>((want >> s) & 0xFF)) > 5) return false;
    return true;
  };
  // Column 0 is half covered by the anti-aliased pen's flat start; column 1 is the ramp's start.
  EXPECT_PRED2(near, ClientPixel(g, 1, 3), 0x003200C8u);
  EXPECT_PRED2(near, ClientPixel(g, w - 1, 3), 0x0032FFC8u);
  EXPECT_PRED2(near, ClientPixel(bl, 1, 3), 0x000000C8u);
  EXPECT_PRED2(near, ClientPixel(bl, w - 1, 3), 0x00FF00C8u);
}

}  // namespace
}  // namespace rttest
