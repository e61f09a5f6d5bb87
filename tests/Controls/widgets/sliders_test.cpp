// The picture sliders and the three-thumb slider: setter tables, drags and
// clicks with real mouse input, and the shared word and colour routines.
#include "Controls/widgets/QMacSliderNormal.h"
#include "Controls/widgets/QMacSliderNormal3.h"
#include "Controls/widgets/mWidgetKit.h"
#include "tests/platform/runtime/runtime_fixture.h"

namespace rttest {
namespace {

class SliderForm : public Form {
 public:
  QMacSliderNormal sld;
  QMacSliderNormal1 thin;
  QMacSliderNormal3 lev;
  Log log;
  SliderForm() : Form("frmSliders", "ScaleMode = 3  BorderStyle = 0") {
    Layout(px(260, 100), {
        Row("sld", sld, px(10, 10, 200, 10), ""),
        Row("thin", thin, px(10, 30, 200, 8), ""),
        Row("lev", lev, px(10, 50, 200, 8), "Max = 255  BackColor = &HFCFCFC"),
    });
    sld.Events.ValueChange = [this] { log.push_back("VC " + std::to_string(sld.Value())); };
    sld.Events.ValueChangeDone = [this] { log.push_back("VCD " + std::to_string(sld.Value())); };
    thin.Events.ValueChange = [this] { log.push_back("VC " + std::to_string(thin.Value())); };
    thin.Events.ValueChangeDone = [this] { log.push_back("VCD " + std::to_string(thin.Value())); };
    lev.Events.ValueChange = [this](int16_t& i) {
      log.push_back("VC(" + std::to_string(i) + ") " + std::to_string(lev.Value(i)));
    };
  }
};

class SliderTest : public RuntimeTest {
 protected:
  void SetUp() override {
    RuntimeTest::SetUp();
    f = std::make_unique<SliderForm>();
    f->Show();
    test::Pump();
    f->log.clear();
  }
  std::unique_ptr<SliderForm> f;
};

TEST(WidgetKit, WordHalvesAndColourTranslation) {
  EXPECT_EQ(mWidgetKit::HiWord(static_cast<int32_t>(0xFFFF0000u)), -1);
  EXPECT_EQ(mWidgetKit::HiWord(0x7FFF0000), 32767);
  EXPECT_EQ(mWidgetKit::HiWord(static_cast<int32_t>(0x80000000u)), -32768);
  EXPECT_EQ(mWidgetKit::LoWord(0x0000FFFF), -1);
  EXPECT_EQ(mWidgetKit::LoWord(0x00007FFF), 32767);
  EXPECT_EQ(mWidgetKit::LoWord(0x00018000), -32768);
  EXPECT_EQ(mWidgetKit::TranslateColor(0x00336699u), 0x00336699u);
  EXPECT_EQ(mWidgetKit::TranslateColor(0x8000000Fu), 0x00D8E9ECu);  // button face 236, 233, 216
  EXPECT_EQ(mWidgetKit::TranslateColor(0x12345678u), 0x00345678u);  // no colour: its low 24 bits
}

TEST_F(SliderTest, SetterTableOfBothSliders) {
  QMacSliderNormal& s = f->sld;
  s.Value(50);
  EXPECT_EQ(s.ThumbLeft(), 1410.0f);  // (3000 - 180) / 100 x 50
  s.Value(50);
  s.Value(100);
  s.Value(105);  // clamped back to Max: still raised
  s.Max(40);     // Value follows without a setter event of its own
  s.Min(0);      // same bounds: still raised
  EXPECT_EQ(f->log, (Log{"VC 50", "VCD 50", "VC 100", "VCD 100", "VC 100", "VCD 100", "VC 40", "VCD 40", "VC 40",
                         "VCD 40"}));
  f->log.clear();
  QMacSliderNormal1& t = f->thin;
  t.Value(50);
  EXPECT_EQ(t.ThumbLeft(), 1440.0f);  // 1432.5 twips = 95.5 pixels, kept as 96
  t.Value(50);
  EXPECT_EQ(f->log, (Log{"VCD 50"}));
}

TEST_F(SliderTest, DragRaisesStepsAndDoneOnlyForAChangedValue) {
  HWND h = f->sld.hWnd();
  // Away and back: steps, no completion.
  test::MouseDown(h, 5, 5);
  test::MouseMove(h, 15, 5);  // P = 225 - 75 = 150 twips: 150 / 28.2 = 5.3 -> 5
  EXPECT_EQ(f->sld.ThumbLeft(), 150.0f);
  test::MouseMove(h, 5, 5);
  test::MouseUp(h, 5, 5);
  EXPECT_EQ(f->log, (Log{"VC 5", "VC 0"}));
  EXPECT_FALSE(f->sld.Dragging());
  f->log.clear();
  test::AdvanceClock(600);  // not a double click
  test::MouseDown(h, 5, 5);
  test::MouseMove(h, 100, 5);  // P = 1500 - 75 = 1425: 50.53 -> 51
  test::MouseMove(h, 400, 5);  // beyond the end: P = 2820 -> 100
  test::MouseUp(h, 400, 5);
  EXPECT_EQ(f->log, (Log{"VC 51", "VC 100", "VCD 100"}));
}

TEST_F(SliderTest, ClicksBesideTheThumb) {
  // Track starts at pixel 4: pixel 104 is 1500 twips along; 100 x 1500 / 2820 = 53.19.
  test::Click(f->sld.hWnd(), 104, 5);
  EXPECT_EQ(f->sld.ThumbLeft(), 1500.0f);
  test::Click(f->sld.hWnd(), 1, 1);  // on the cap: nothing
  EXPECT_EQ(f->log, (Log{"VC 53", "VCD 53"}));
  f->log.clear();
  // Thin slider: centred under the pointer, only ValueChange.
  f->thin.Value(30);
  f->log.clear();
  test::Click(f->thin.hWnd(), 150, 4);  // 2250 - 67.5 = 2182.5; 100 x 2182.5 / 2865 = 76.18
  test::Click(f->thin.hWnd(), 4, 4);    // 60 twips: P = 0, Min
  EXPECT_EQ(f->log, (Log{"VC 76", "VC 0"}));
  EXPECT_EQ(f->thin.ThumbLeft(), 0.0f);
}

TEST_F(SliderTest, ThreeThumbOrderingAndMiddleRatio) {
  QMacSliderNormal3& l = f->lev;
  EXPECT_EQ(l.Value(0), 0);
  EXPECT_EQ(l.Value(2), 255);
  EXPECT_EQ(l.Value(1), 128);  // 127.5 to the even 128
  l.Value(2, 155);             // Mid 77.5 -> 78 first
  EXPECT_EQ(f->log, (Log{"VC(1) 78", "VC(2) 155"}));
  f->log.clear();
  l.Value(2, 201);
  l.Value(0, 200);  // Right - 2 with the middle thumb shown
  EXPECT_EQ(l.Value(0), 199);
  l.Value(5, 10);
  EXPECT_EQ(f->log.back(), "VC(5) 0");
  // Middle hidden: an outer move stores Percent 0; shown again, Refresh puts Mid at Right - 1.
  l.Value(0, 0);
  l.HasMid(false);
  l.Value(2, 240);
  EXPECT_EQ(l.Percent(), 0.0f);
  l.Value(0, 239);  // without the middle thumb it may come to Right - 1
  EXPECT_EQ(l.Value(0), 239);
  l.Value(0, 0);
  l.HasMid(true);
  l.Refresh();
  EXPECT_EQ(l.Value(1), 239);
  f->log.clear();
  l.Value(1, 300);  // clamped, raised even when unchanged
  EXPECT_EQ(f->log, (Log{"VC(1) 239"}));
  l.HasLeft(false);
  EXPECT_FALSE(l.HasMid());
}

TEST_F(SliderTest, ThreeThumbMiddleDragStopsOnePixelRightOfTheLeftThumb) {
  QMacSliderNormal3& l = f->lev;
  // Thumbs at 0, 128 and 255: pixels 0, 96 (1432.5 twips... as placed) and 191.
  float l0 = l.ThumbLeft(0), l1 = l.ThumbLeft(1), l2 = l.ThumbLeft(2);
  EXPECT_EQ(l2, 2865.0f);
  HWND h = l.hWnd();
  int m = static_cast<int>(l1 / 15) + 4;
  test::MouseDown(h, m, 5);
  test::MouseMove(h, m - 150, 5);  // far past the left thumb
  test::MouseUp(h, m - 150, 5);
  EXPECT_FLOAT_EQ(l.Percent(), (l2 - l0 - 15) / 15);
  EXPECT_EQ(l.Value(1), 1);  // 0 + 255 / (190 + 1) = 1.34
  // A right-button click on the surface does nothing.
  f->log.clear();
  test::Click(h, 150, 5, 1);
  EXPECT_TRUE(f->log.empty());
  test::Click(h, 150, 5);  // left: nearest thumb is the right one
  EXPECT_FALSE(f->log.empty());
}

TEST_F(RuntimeTest, NewSlidersTakeTheirDefaultsAndSaveOnlyChanges) {
  DesignHost host;
  QMacSliderNormal s;
  QMacSliderNormal1 t;
  QMacSliderNormal3 l;
  host.Place(s, "s", RECT{0, 0, 50, 10});
  host.Place(t, "t", RECT{0, 20, 50, 28});
  host.Place(l, "l", RECT{0, 40, 50, 48});
  EXPECT_EQ(s.Width(), 3000.0f);  // 200 pixels, 10 high, in the host's twips
  EXPECT_EQ(s.Height(), 150.0f);
  EXPECT_EQ(t.Height(), 120.0f);
  EXPECT_EQ(host.Save(s), "");
  EXPECT_EQ(host.Save(t), "");
  EXPECT_EQ(l.Value(1), 128);
  EXPECT_EQ(host.Save(l), "Max = 255");
  s.Max(50);
  s.Value(20);
  host.Reload(s, host.Save(s));
  EXPECT_EQ(s.Max(), 50);
  EXPECT_EQ(s.Value(), 20);
  EXPECT_EQ(s.ThumbLeft(), 1125.0f);  // (3000 - 180) / 50 x 20 = 1128 twips: pixel 75
}

}  // namespace
}  // namespace rttest

namespace rttest {
namespace {

// A user who tabs to a slider sees the dotted rectangle and moves the value
// with the keys, as on a trackbar: Left/Up -1, Right/Down +1, Page Up and
// Page Down a fifth of the range (0 .. 100: 20), Home and End the ends.
// Each step is a complete change (ValueChange, then ValueChangeDone); a key
// that cannot move the value raises nothing.
TEST_F(SliderTest, KeysMoveATabbedSliderLikeATrackbar) {
  QMacSliderNormal& s = f->sld;
  s.Value(50);
  s.SetFocus();
  EXPECT_TRUE(s.FocusCueShown());
  f->log.clear();
  const struct {
    int key;
    int32_t want;
  } steps[] = {{VK_RIGHT, 51}, {VK_DOWN, 52}, {VK_LEFT, 51}, {VK_UP, 50}, {VK_NEXT, 70},
               {VK_PRIOR, 50}, {VK_END, 100}, {VK_HOME, 0},  {VK_LEFT, 0}};
  for (const auto& k : steps) {
    test::KeyPress(k.key);
    EXPECT_EQ(s.Value(), k.want) << k.key;
  }
  EXPECT_EQ(f->log, (Log{"VC 51", "VCD 51", "VC 52", "VCD 52", "VC 51", "VCD 51", "VC 50", "VCD 50", "VC 70",
                         "VCD 70", "VC 50", "VCD 50", "VC 100", "VCD 100", "VC 0", "VCD 0"}));
}

// The three-thumb slider: the keys move one thumb at a time, marked by the
// dotted rectangle round it; Space passes to the next thumb. The middle
// thumb keeps between the others and moves by its ratio.
TEST_F(SliderTest, KeysMoveTheMarkedThumbOfTheThreeThumbSlider) {
  QMacSliderNormal3& s = f->lev;
  s.Value(2, 255);
  s.Value(0, 0);
  s.Percent(1);
  s.SetFocus();
  EXPECT_TRUE(s.FocusCueShown());
  EXPECT_EQ(s.KeyThumb(), 0);
  test::KeyPress(VK_RIGHT);
  test::KeyPress(VK_NEXT);  // a fifth of 0 .. 255: 51
  EXPECT_EQ(s.Value(0), 52);
  test::KeyPress(VK_SPACE);
  EXPECT_EQ(s.KeyThumb(), 1);
  const int32_t mid = s.Value(1);  // 52 + 203 / 2 = 153.5, to even 154
  EXPECT_EQ(mid, 154);
  test::KeyPress(VK_LEFT);
  EXPECT_EQ(s.Value(1), 153);
  EXPECT_FLOAT_EQ(s.Percent(), 102.0f / 101.0f);  // (255 - 153) / (153 - 52)
  test::KeyPress(VK_HOME);
  EXPECT_EQ(s.Value(1), 53);  // one above the left thumb
  test::KeyPress(VK_SPACE);
  EXPECT_EQ(s.KeyThumb(), 2);
  test::KeyPress(VK_HOME);
  EXPECT_EQ(s.Value(2), 54);  // two above the left thumb, the middle between
  EXPECT_EQ(s.Value(1), 53);
  test::KeyPress(VK_SPACE);
  EXPECT_EQ(s.KeyThumb(), 0);
}

}  // namespace
}  // namespace rttest
