// The bipolar slider: its twips layout, where the thumb stands for a value,
// the events of a Value write, of a drag and of a track click, Range changes
// and stored values, all on a slider 200 pixels wide (3000 twips; the thumb
// runs over 2820 twips, 14.1 twips a step at Range 100).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "dialogs/adjust/QMacSlider.h"
#include "platform/backend/backend.h"
#include "platform/backend/test_input.h"
#include "platform/kernel/clock.h"
#include "platform/runtime/form.h"

using namespace plat;
using namespace plat::rt;

namespace {

class SliderHost : public Form {
 public:
  QMacSlider qms;
  std::vector<std::string> log;
  explicit SliderHost(const std::string& design = "")
      : Form("frmSliderHost", "ScaleMode = 3  BorderStyle = 0") {
    Layout(px(240, 40), {Row("qms", qms, px(10, 10, 200, 20), design)});
    qms.Events.ValueChange = [this] { log.push_back("Change " + std::to_string(qms.Value())); };
    qms.Events.ValueChangeDone = [this] { log.push_back("Done " + std::to_string(qms.Value())); };
  }
  std::vector<std::string> Take() { return std::exchange(log, {}); }
};

class QMacSliderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(backend::Start());
    clock = std::make_unique<test::FakeClock>(100000);
    test::Pump();
  }
  void TearDown() override {
    for (Form* f : std::vector<Form*>(Form::Loaded())) f->Unload(5);
    test::Pump();
    clock.reset();
  }
  std::unique_ptr<test::FakeClock> clock;
};

using Log = std::vector<std::string>;

TEST_F(QMacSliderTest, LayoutInTwipsForcesTheHeightAndCentresTheMark) {
  SliderHost h;
  h.Show();
  test::Pump();
  QMacSlider& s = h.qms;
  EXPECT_EQ(s.Height(), 10);  // pixels in the form; the row asked for 20
  EXPECT_EQ(s.leftS.Left(), 0);
  EXPECT_EQ(s.leftS.Top(), 60);
  EXPECT_EQ(s.RightS.Left(), 2940);
  EXPECT_EQ(s.imgMain.Left(), 60);
  EXPECT_EQ(s.imgMain.Width(), 2880);
  // Round(3000 - 15) / 2 = 1492.5 twips, kept as whole pixels: 99.5 -> 100.
  EXPECT_EQ(s.lineS.Left(), 1500);
  EXPECT_EQ(s.lineS.Height(), 75);
  EXPECT_EQ(s.ThumbLeft(), 1410);  // value 0 under the mark
}

TEST_F(QMacSliderTest, ValueWritesClampAndRaiseBothEventsUnlessUnchanged) {
  const struct {
    int32_t start, write, stored;
    Log events;
    float thumb;  // twips, whole pixels
  } cases[] = {
      {0, 0, 0, {}, 1410},                                 // the current value: nothing
      {0, 50, 50, {"Change 50", "Done 50"}, 2115},         // 14.1 x 150
      {0, -37, -37, {"Change -37", "Done -37"}, 885},      // 888.3 twips -> 59 pixels
      {0, 250, 100, {"Change 100", "Done 100"}, 2820},     // clamped to +Range
      {100, 250, 100, {"Change 100", "Done 100"}, 2820},   // clamps to the current value: both all the same
      {-100, -101, -100, {"Change -100", "Done -100"}, 0},
  };
  for (const auto& c : cases) {
    SliderHost h;
    h.Show();
    test::Pump();
    h.qms.Value(c.start);
    h.Take();
    h.qms.Value(c.write);
    EXPECT_EQ(h.qms.Value(), c.stored) << c.start << " <- " << c.write;
    EXPECT_EQ(h.Take(), c.events) << c.start << " <- " << c.write;
    EXPECT_EQ(h.qms.ThumbLeft(), c.thumb) << c.start << " <- " << c.write;
    h.Unload();
  }
}

TEST_F(QMacSliderTest, DraggingPastEitherEndStopsAtTheLimitAndReleaseReportsOnlyAChange) {
  SliderHost h;
  h.Show();
  test::Pump();
  const HWND w = h.qms.hWnd();
  // Thumb at 94..105 pixels; press 6 pixels into it and drag far right.
  test::MouseDown(w, 100, 5);
  EXPECT_TRUE(h.qms.Dragging());
  test::MouseMove(w, 400, 5);
  EXPECT_EQ(h.qms.Value(), 100);
  EXPECT_EQ(h.qms.ThumbLeft(), 2820);
  test::MouseUp(w, 400, 5);
  EXPECT_EQ(h.Take(), (Log{"Change 100", "Done 100"}));
  // And far left, past the control's edge.
  test::MouseDown(w, 194, 5);
  test::MouseMove(w, -300, 5);
  test::MouseUp(w, -300, 5);
  EXPECT_EQ(h.qms.Value(), -100);
  EXPECT_EQ(h.qms.ThumbLeft(), 0);
  EXPECT_EQ(h.Take(), (Log{"Change -100", "Done -100"}));
  // Moved away and back before the release: changes, but no Done.
  test::MouseDown(w, 6, 5);
  test::MouseMove(w, 40, 5);
  test::MouseMove(w, 6, 5);
  test::MouseUp(w, 6, 5);
  const Log moved = h.Take();
  ASSERT_GE(moved.size(), 2u);
  EXPECT_EQ(moved.back(), "Change -100");
  for (const std::string& e : moved) EXPECT_EQ(e.rfind("Change", 0), 0u) << e;
  EXPECT_FALSE(h.qms.Dragging());
}

TEST_F(QMacSliderTest, TrackClicksJumpAndRaiseBothOnlyForANewValue) {
  SliderHost h;
  h.Show();
  test::Pump();
  const HWND w = h.qms.hWnd();
  // Pixel 150 is 146 pixels (2190 twips) from the track's left end:
  // 200 x 2190 / 2820 - 100 = 55.3 -> 55.
  test::Click(w, 150, 6);
  EXPECT_EQ(h.qms.Value(), 55);
  EXPECT_EQ(h.qms.ThumbLeft(), 2190);
  EXPECT_EQ(h.Take(), (Log{"Change 55", "Done 55"}));
  // The thumb stays where it is when Range changes; a click on the track at
  // the spot of the current value under the new Range moves the thumb there
  // and raises nothing: 800 x 1245 / 2820 - 400 = -46.8 -> -47.
  h.qms.Value(-47);
  h.Take();
  const float before = h.qms.ThumbLeft();
  h.qms.Range(400);
  EXPECT_EQ(h.qms.Value(), -47);
  EXPECT_EQ(h.qms.ThumbLeft(), before);
  test::Click(w, 87, 6);
  EXPECT_EQ(h.qms.Value(), -47);
  EXPECT_EQ(h.qms.ThumbLeft(), 1245);
  EXPECT_EQ(h.Take(), Log{});
  // A press on the track released past its right end stops at +Range.
  test::MouseDown(w, 150, 6);
  test::MouseUp(w, 500, 6);
  EXPECT_EQ(h.qms.Value(), 400);
  EXPECT_EQ(h.Take(), (Log{"Change 400", "Done 400"}));
  // ... and past its left end at -Range (the position is held at the left end).
  test::MouseDown(w, 30, 6);
  test::MouseUp(w, -100, 6);
  EXPECT_EQ(h.qms.Value(), -400);
  EXPECT_EQ(h.qms.ThumbLeft(), 0);
}

TEST_F(QMacSliderTest, StoredValuesLoadUnclampedWithoutEvents) {
  SliderHost h("Range = 10  Value = 50");
  h.Show();
  test::Pump();
  EXPECT_EQ(h.qms.Range(), 10);
  EXPECT_EQ(h.qms.Value(), 50);
  EXPECT_EQ(h.Take(), Log{});  // loading raises nothing
  // The next write clamps.
  h.qms.Value(49);
  EXPECT_EQ(h.qms.Value(), 10);
}

}  // namespace

namespace {

// Tabbed to, the bipolar slider shows the dotted rectangle and takes the
// keys as a trackbar does: Left/Up -1, Right/Down +1, Page Up and Page Down
// a fifth of its span (-100 .. 100: 40), Home and End the ends.
TEST_F(QMacSliderTest, KeysMoveATabbedSliderLikeATrackbar) {
  SliderHost h;
  h.Show();
  test::Pump();
  h.qms.SetFocus();
  test::Pump();
  EXPECT_TRUE(h.qms.FocusCueShown());
  h.Take();
  const struct {
    int key;
    int32_t want;
  } steps[] = {{VK_RIGHT, 1}, {VK_DOWN, 2}, {VK_UP, 1}, {VK_LEFT, 0}, {VK_NEXT, 40},
               {VK_PRIOR, 0}, {VK_END, 100}, {VK_RIGHT, 100}, {VK_HOME, -100}};
  for (const auto& k : steps) {
    test::KeyPress(k.key);
    EXPECT_EQ(h.qms.Value(), k.want) << k.key;
  }
  EXPECT_EQ(h.Take(), (Log{"Change 1", "Done 1", "Change 2", "Done 2", "Change 1", "Done 1", "Change 0", "Done 0",
                           "Change 40", "Done 40", "Change 0", "Done 0", "Change 100", "Done 100", "Change -100",
                           "Done -100"}));
}

}  // namespace
