// Caption bar and picture button: adoption of the form's controls, the
// close box and its fade on the fake clock, click orders and option groups.
#include "Controls/widgets/QHead.h"
#include "Controls/widgets/QMacButton.h"
#include "tests/platform/runtime/runtime_fixture.h"

namespace rttest {
namespace {

class HeadForm : public Form {
 public:
  QHead QHead1;
  PictureBox picIn;
  rt::Label lblNote;
  rt::Line linA;
  int closes = 0;
  HeadForm() : Form("frmHead", "ScaleMode = 3  BorderStyle = 1  Caption = \"原来\"") {
    Layout(px(300, 200), {
        Row("QHead1", QHead1, px(120, 120, 32, 32), R"(Caption = "调整色阶"  ScanLine = True)"),
        Row("picIn", picIn, px(10, 10, 40, 30), ""),
        Row("lblNote", lblNote, px(60, 10, 50, 15), R"(Caption = "注")"),
        Row("linA", linA, line(px(5, 50, 100, 50)), ""),
    });
    Events.QueryUnload = [this](int16_t&, int16_t) { ++closes; };
  }
};

class HeadTest : public RuntimeTest {
 protected:
  void SetUp() override {
    RuntimeTest::SetUp();
    f = std::make_unique<HeadForm>();
    f->Show();
    test::Pump();
  }
  std::unique_ptr<HeadForm> f;
};

TEST_F(HeadTest, FillsTheFormAndTakesItsControlsIn) {
  QHead& h = f->QHead1;
  RECT r = h.PixelRect();
  EXPECT_EQ(r.left, 0);
  EXPECT_EQ(r.right - r.left, 300);
  EXPECT_EQ(r.bottom - r.top, 200);
  EXPECT_EQ(f->BorderStyle(), 0);
  EXPECT_EQ(f->Caption(), "");
  // The desktop's title of the window is the bar's caption, and follows it.
  EXPECT_EQ(GetWindowText(f->hWnd()), "调整色阶");
  h.Caption("二值");
  EXPECT_EQ(GetWindowText(f->hWnd()), "二值");
  EXPECT_EQ(GetParent(f->picIn.hWnd()), h.hWnd());
  RECT p = f->picIn.PixelRect();
  EXPECT_EQ(p.left, 13);
  EXPECT_EQ(p.top, 35);  // 10 + 24 + 1
  EXPECT_EQ(p.right - p.left, 40);
  EXPECT_EQ(p.bottom - p.top, 30);
  EXPECT_EQ(f->linA.X1(), 8 * 15.0f);
  EXPECT_EQ(f->linA.Y1(), 75 * 15.0f);
  // Shown again: the line is not shifted a second time.
  f->Hide();
  f->Show();
  test::Pump();
  EXPECT_EQ(f->linA.X1(), 8 * 15.0f);
  // The close box follows the right edge.
  RECT c = h.CloseRect();
  EXPECT_EQ(c.left, 300 - 23);
  EXPECT_EQ(c.top, 4);
  EXPECT_EQ(c.right, 300 - 7);
  EXPECT_EQ(c.bottom, 20);
  f->Width(400 * 15.0f);
  test::Pump();
  EXPECT_EQ(h.PixelRect().right, 400);
  EXPECT_EQ(h.CloseRect().left, 400 - 23);
  // Body and frame.
  EXPECT_EQ(ClientPixel(h.hWnd(), 200, 150), RGB(250, 250, 250));
  EXPECT_LT(GetRValue(ClientPixel(h.hWnd(), 150, 20)), 140);  // the dark head
}

TEST_F(HeadTest, CloseBoxClosesOnlyOnAPressAndReleaseInsideIt) {
  HWND h = f->QHead1.hWnd();
  test::MouseDown(h, 285, 12);
  test::MouseUp(h, 200, 100);
  test::AdvanceClock(600);
  test::MouseDown(h, 200, 100);
  test::MouseUp(h, 285, 12);
  EXPECT_EQ(f->closes, 0);
  test::AdvanceClock(600);
  test::Click(h, 285, 12);
  EXPECT_EQ(f->closes, 1);
}

TEST_F(HeadTest, CloseBoxFadesInElevenStepsAndOut) {
  QHead& q = f->QHead1;
  HWND h = q.hWnd();
  test::MouseMove(h, 100, 100);
  test::MouseMove(h, 285, 12);
  EXPECT_EQ(q.CloseLevel(), 155);
  EXPECT_EQ(q.FadeDirection(), 1);
  for (int i = 0; i < 10; ++i) test::AdvanceClock(50);
  EXPECT_EQ(q.FadeDirection(), 1);
  test::AdvanceClock(50);
  EXPECT_EQ(q.CloseLevel(), 255);
  EXPECT_EQ(q.FadeDirection(), 0);
  // Lit: the circle is white at alpha 100 over the head.
  COLORREF lit = ClientPixel(h, 285, 18);
  test::MouseMove(h, 100, 100);
  EXPECT_EQ(q.FadeDirection(), -1);
  for (int i = 0; i < 12; ++i) test::AdvanceClock(50);
  EXPECT_EQ(q.CloseLevel(), 155);
  EXPECT_EQ(q.FadeDirection(), 0);
  EXPECT_GT(GetRValue(lit), GetRValue(ClientPixel(h, 285, 18)));
}

TEST_F(HeadTest, DisablingKeepsTheSizeAndDisablesTheContent) {
  QHead& q = f->QHead1;
  q.Enabled(false);
  EXPECT_FALSE(f->picIn.Enabled());
  q.Caption("二值");
  EXPECT_EQ(q.PixelRect().right, 300);
  EXPECT_EQ(q.PixelRect().bottom, 200);
  q.Enabled(true);
  EXPECT_TRUE(f->picIn.Enabled());
  q.HeadHeight(0);  // ignored
  EXPECT_EQ(q.HeadHeight(), 24);
  // Crescents over the body: the same pattern at every redraw of a window.
  q.Moon(true);
  std::vector<COLORREF> first;
  for (int x = 0; x < 300; x += 3) first.push_back(ClientPixel(q.hWnd(), x, 100));
  q.Caption("再画");
  for (int x = 0, i = 0; x < 300; x += 3, ++i) EXPECT_EQ(ClientPixel(q.hWnd(), x, 100), first[i]) << x;
}

// The surface after a resize, after a repeated redraw and after a fade
// equals one drawing of head, title and close box at rest (what a full
// redraw draws) on a fresh surface of the size.
TEST_F(HeadTest, RedrawsLeaveTheSurfaceOfOneDrawing) {
  QHead& q = f->QHead1;
  auto same = [&](const char* when) {
    const RECT r = q.PixelRect();
    const int W = r.right - r.left, H = r.bottom - r.top;
    HDC dc = CreateCompatibleDC(HDC());
    HBITMAP bmp = CreateBitmap(W, H, 1, 32, nullptr);
    HGDIOBJ old = SelectObject(dc, bmp);
    HBRUSH back = CreateSolidBrush(q.BackColor());
    RECT all{0, 0, W, H};
    FillRect(dc, &all, back);
    DeleteObject(back);
    q.gDrawHead(dc, W, H);
    q.gDrawCaption(dc);
    q.gDrawClose(dc, W, 155, false);
    int differ = 0;
    for (int y = 0; y < H; ++y)
      for (int x = 0; x < W; ++x) differ += GetPixel(dc, x, y) != GetPixel(q.hDC(), x, y);
    EXPECT_EQ(differ, 0) << when;
    SelectObject(dc, old);
    DeleteObject(bmp);
    DeleteDC(dc);
  };
  same("shown");
  f->Width(340 * 15.0f);
  f->Height(230 * 15.0f);
  test::Pump();
  same("resized");
  q.Caption(q.Caption());
  same("redrawn unchanged");
  HWND h = q.hWnd();
  test::MouseMove(h, 100, 100);
  test::MouseMove(h, 325, 12);
  for (int i = 0; i < 11; ++i) test::AdvanceClock(50);
  ASSERT_EQ(q.CloseLevel(), 255);
  q.ScanLine(true);  // unchanged, over a lit close box
  same("redrawn after a fade");
}

// ---- picture button ----

rt::Picture Solid(int w, int h, uint32_t argb) {
  std::vector<uint32_t> px(static_cast<size_t>(w) * h, argb);
  return StdPicture::FromPixels(w, h, px.data());
}

// Reads the option group of its container when it ends (it is the first row,
// so it goes last, while the form's window still exists).
class GroupProbe : public UserControl {
 public:
  LONG_PTR* out = nullptr;
  void Terminate() override {
    if (out) *out = GetProp(ContainerHwnd(), "qb_OptCount");
  }
};

class ButtonForm : public Form {
 public:
  GroupProbe probe;
  QMacButton push, check, opt1, opt2, opt3;
  Log log;
  ButtonForm() : Form("frmButtons", "ScaleMode = 3  BorderStyle = 0") {
    Layout(px(300, 100), {
        Row("probe", probe, px(0, 90, 5, 5), ""),
        Row("push", push, px(10, 10, 20, 10), R"(Text = "")"),
        Row("check", check, px(40, 10, 20, 10), R"(Text = ""  Mode = 1)"),
        Row("opt1", opt1, px(70, 10, 20, 10), "Mode = 2  Value = True"),
        Row("opt2", opt2, px(100, 10, 20, 10), "Mode = 2"),
        Row("opt3", opt3, px(130, 10, 20, 10), "Mode = 2"),
    });
    for (QMacButton* b : {&push, &check, &opt1, &opt2, &opt3}) {
      std::string n = b == &push ? "push" : b == &check ? "check" : b == &opt1 ? "opt1" : b == &opt2 ? "opt2" : "opt3";
      b->Events.Click = [this, n] { log.push_back(n + ".Click"); };
      b->Events.MouseDown = [this, n](int16_t, int16_t, float, float) { log.push_back(n + ".MouseDown"); };
      b->Events.MouseUp = [this, n](int16_t, int16_t, float, float) { log.push_back(n + ".MouseUp"); };
      b->Events.ValueChange = [this, n] { log.push_back(n + ".ValueChange"); };
    }
  }
};

class ButtonTest : public RuntimeTest {
 protected:
  void SetUp() override {
    RuntimeTest::SetUp();
    f = std::make_unique<ButtonForm>();
    f->Show();
    test::Pump();
    for (QMacButton* b : {&f->push, &f->check, &f->opt1, &f->opt2, &f->opt3}) {
      b->StatePicture(1, Solid(20, 10, 0xFF00FF00));  // over: green
      b->StatePicture(2, Solid(20, 10, 0xFF0000FF));  // down: blue
      b->StatePicture(4, Solid(20, 10, 0xFF808080));  // disabled: grey
      b->PictureMain(Solid(20, 10, 0xFFFF0000));      // normal: red
    }
    f->log.clear();
  }
  std::unique_ptr<ButtonForm> f;
};

TEST_F(ButtonTest, ClickOrdersAndPictures) {
  HWND p = f->push.hWnd();
  EXPECT_EQ(ClientPixel(p, 5, 5), RGB(255, 0, 0));
  test::MouseDown(p, 5, 5);
  EXPECT_EQ(ClientPixel(p, 5, 5), RGB(0, 0, 255));
  test::MouseUp(p, 5, 5);
  EXPECT_EQ(ClientPixel(p, 5, 5), RGB(0, 255, 0));
  EXPECT_EQ(f->log, (Log{"push.MouseDown", "push.MouseUp", "push.Click"}));
  // A release elsewhere: no MouseUp, no Click, the normal picture.
  f->log.clear();
  test::AdvanceClock(600);
  test::MouseDown(p, 5, 5);
  test::MouseUp(p, 100, 50);
  EXPECT_EQ(f->log, (Log{"push.MouseDown"}));
  EXPECT_EQ(ClientPixel(p, 5, 5), RGB(255, 0, 0));
  // A check box without a checked picture shows the pressed one while checked.
  f->log.clear();
  test::AdvanceClock(600);
  test::Click(f->check.hWnd(), 5, 5);
  EXPECT_EQ(f->log, (Log{"check.MouseDown", "check.MouseUp", "check.Click", "check.ValueChange"}));
  EXPECT_TRUE(f->check.Value());
  EXPECT_EQ(ClientPixel(f->check.hWnd(), 5, 5), RGB(0, 0, 255));
  f->check.StatePicture(5, Solid(20, 10, 0xFFFFFF00));
  f->check.Enabled(false);
  f->check.Refresh();
  EXPECT_EQ(ClientPixel(f->check.hWnd(), 5, 5), RGB(255, 255, 0));  // checked wins over disabled
  f->push.Value(true);
  EXPECT_FALSE(f->push.Value());
}

TEST_F(ButtonTest, OptionGroupInTheContainersProperties) {
  HWND form = f->hWnd();
  EXPECT_EQ(GetProp(form, "qb_OptCount"), 3);
  EXPECT_TRUE(f->opt1.Value());
  test::Click(f->opt2.hWnd(), 5, 5);
  EXPECT_FALSE(f->opt1.Value());
  EXPECT_TRUE(f->opt2.Value());
  EXPECT_EQ(f->log, (Log{"opt2.MouseDown", "opt2.MouseUp", "opt2.Click", "opt2.ValueChange"}));
  f->log.clear();
  test::AdvanceClock(600);
  test::Click(f->opt2.hWnd(), 5, 5);
  EXPECT_EQ(f->log, (Log{"opt2.MouseDown", "opt2.MouseUp"}));
  f->opt3.Value(true);  // clears the others without events
  EXPECT_FALSE(f->opt2.Value());
  EXPECT_EQ(f->log.size(), 2u);
  // Unregistering the second entry closes the gap.
  f->opt2.Mode(0);
  EXPECT_EQ(GetProp(form, "qb_OptCount"), 2);
  EXPECT_EQ(GetProp(form, "qb_Obj1"), f->opt1.Handle());
  EXPECT_EQ(GetProp(form, "qb_Obj2"), f->opt3.Handle());
  EXPECT_EQ(GetProp(form, "qb_Obj3"), 0);
  f->opt2.Mode(0);  // in no group: nothing changes
  EXPECT_EQ(GetProp(form, "qb_OptCount"), 2);
  // Access keys: Enter and Esc do nothing on option buttons.
  int16_t k = 13;
  f->log.clear();
  static_cast<UserControl&>(f->opt1).AccessKeyPress(k);
  EXPECT_TRUE(f->log.empty());
}

TEST_F(ButtonTest, ButtonsLeaveTheirGroupWhenTheyEnd) {
  LONG_PTR left = -1;
  f->probe.out = &left;
  LONG_PTR h1 = f->opt1.Handle();
  EXPECT_EQ(QMacButton::FromHandle(h1), &f->opt1);
  f->Unload(1);
  test::Pump();
  EXPECT_EQ(left, 0);  // every option button had left the group
  f.reset();
  EXPECT_EQ(QMacButton::FromHandle(h1), nullptr);
}

}  // namespace
}  // namespace rttest
