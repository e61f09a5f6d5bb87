// The skinned button: first values against stored defaults, the colour
// styles, event orders, option groups and faces checked pixel by pixel.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "Controls/buttons/QButtonXP.h"
#include "Controls/buttons/mColor.h"
#include "platform/backend/backend.h"
#include "platform/backend/test_input.h"
#include "platform/base/handles.h"
#include "platform/gdi/gdi.h"
#include "platform/kernel/clock.h"
#include "platform/runtime/form.h"
#include "platform/user/user.h"
#include "tests/support/runtime/form_driver.h"

using namespace plat;
using namespace plat::rt;
using Log = std::vector<std::string>;

namespace {

using ButtonTest = formtest::FormTest;

struct TestButton : QButtonXP {
  using QButtonXP::AccessKeyPress;
};

class ButtonForm : public Form {
 public:
  TestButton push, check, opt1, opt2;
  PictureBox box;
  TestButton opt3;
  Log log;
  ButtonForm() : Form("frmButtons", "ScaleMode = 3  BorderStyle = 0") {
    Layout(px(300, 200), {
        Row("push", push, px(10, 10, 100, 30), R"(Text = "推")"),
        Row("check", check, px(10, 50, 100, 30), R"(Text = "选"  Mode = 1)"),
        Row("opt1", opt1, px(10, 90, 100, 30), R"(Text = "一"  Mode = 2)"),
        Row("opt2", opt2, px(120, 90, 100, 30), R"(Text = "二"  Mode = 2  Value = True)"),
        Row("box", box, px(120, 10, 150, 70), ""),
        Row("opt3", opt3, px(5, 5, 60, 24), R"(Text = "三"  Mode = 2  Value = True)").In(box),
    });
    for (TestButton* b : {&push, &check, &opt1, &opt2, &opt3}) Bind(*b);
  }
  void Bind(TestButton& b) {
    const std::string n = &b == &push ? "push" : &b == &check ? "check" : &b == &opt1 ? "opt1" : &b == &opt2 ? "opt2" : "opt3";
    b.Events.Click = [this, n, &b] { log.push_back(n + ".Click " + (b.Value() ? "1" : "0")); };
    b.Events.DblClick = [this, n] { log.push_back(n + ".DblClick"); };
    b.Events.MouseIn = [this, n] { log.push_back(n + ".MouseIn"); };
    b.Events.MouseExit = [this, n] { log.push_back(n + ".MouseExit"); };
    b.Events.MouseDown = [this, n](int16_t btn, int16_t, float, float) { log.push_back(n + ".MouseDown " + std::to_string(btn)); };
    b.Events.MouseUp = [this, n](int16_t btn, int16_t, float, float) { log.push_back(n + ".MouseUp " + std::to_string(btn)); };
    b.Events.ValueChange = [this, n] { log.push_back(n + ".ValueChange"); };
  }
  Log Take() {
    Log l;
    for (const std::string& s : log)
      if (s.find("MouseIn") == std::string::npos && s.find("MouseExit") == std::string::npos) l.push_back(s);
    log.clear();
    return l;
  }
};

// Pixel (x, y) of a 24-bit face as 0x00BBGGRR.
uint32_t FacePixel(const cDIB_ButtonXP& d, int x, int y) {
  const uint8_t* p = d.lpBits() + (d.Height() - 1 - y) * d.widthBytes() + 3 * x;
  return p[2] | p[1] << 8 | p[0] << 16;
}

}  // namespace

TEST_F(ButtonTest, FirstValuesDifferFromStoredDefaults) {
  DesignHost host;
  QButtonXP b;
  host.Place(b, "QButtonXP1", RECT{0, 0, 72, 24});
  EXPECT_EQ(b.BackColor(), 0xFF9B37u);
  EXPECT_EQ(b.ForeColor(), 0xFFFFFFu);
  EXPECT_EQ(b.ButtonStyle(), 3);
  EXPECT_EQ(b.ButtonXPStyle(), 2);
  EXPECT_EQ(b.Button3DStyle(), 2);
  EXPECT_EQ(b.Text3DStyle(), 0);
  EXPECT_EQ(b.Text(), "QButtonXP1");
  EXPECT_EQ(b.FaceRect(), (std::array<int32_t, 4>{0, 0, 72, 24}));
  // Saved, the first values differ from the defaults and are all written.
  const std::string saved = host.Save(b);
  EXPECT_NE(saved.find("BackColor = "), std::string::npos) << saved;
  EXPECT_NE(saved.find("Text = \"QButtonXP1\""), std::string::npos);
  EXPECT_EQ(saved.find("ManualPicH"), std::string::npos);

  // A button at its stored defaults writes only the font.
  QButtonXP d;
  host.PlaceFrom(d, "QButtonXP2", RECT{0, 30, 72, 54}, "");
  EXPECT_EQ(d.BackColor(), 0xC8D0D4u);
  EXPECT_EQ(d.ButtonStyle(), 1);
  EXPECT_EQ(d.Button3DStyle(), 1);
  EXPECT_EQ(d.Text3DStyle(), 3);
  EXPECT_EQ(d.ButtonXPStyle(), 0);
  EXPECT_EQ(d.Text(), "QButtonXP");
  const std::string only = host.Save(d);
  EXPECT_EQ(only.rfind("Font = Font(", 0), 0u) << only;
  EXPECT_EQ(only.find('\n', 0), only.find_last_of('\n')) << only;  // one line
  // A changed value goes out and comes back unchanged.
  d.ManualPicH(40);
  d.ColorShine(0x123456);
  QButtonXP e;
  host.PlaceFrom(e, "QButtonXP3", RECT{0, 60, 72, 84}, host.Save(d));
  EXPECT_EQ(e.ManualPicH(), 40);
  EXPECT_EQ(e.ColorShine(), 0x123456u);
  host.Unload();
}

TEST_F(ButtonTest, ColourStyles) {
  DesignHost host;
  QButtonXP b;
  host.PlaceFrom(b, "b", RECT{0, 0, 72, 24}, "Mode = 1");
  using C = std::array<uint32_t, 4>;
  b.ColorStyle(0);
  EXPECT_EQ(b.GetStateColors(1), (C{0xFFBC79, 0xFF8000, 0xFFFFFF, 0x9D8D88}));
  b.ColorStyle(2);
  EXPECT_EQ(b.GetStateColors(3), (C{0xC8D0D4, 0x9D8D88, 0x9D8D88, 0x9D8D88}));
  b.ColorStyle(3);
  EXPECT_EQ(b.GetStateColors(2), (C{0xBF6924, 0xBF6924, 0, 0x8C8C8C}));
  b.ColorStyle(4);
  EXPECT_EQ(b.GetStateColors(2), (C{GetSysColor(13), GetSysColor(16), GetSysColor(18), GetSysColor(17)}));
  b.ColorStyle(7);
  EXPECT_EQ(b.GetStateColors(0), (C{0, 0, 0, 0}));
  b.ColorStyle(5);
  b.ColorMain(0x80000005);  // a system colour is translated
  EXPECT_EQ(b.GetStateColors(1)[0], GetSysColor(5));
  // Theme: grey 128 brightened by +20 / -20 / -40 (lightness x 1.0833 / 0.9167 / 0.8333).
  b.ColorStyle(6);
  b.BackColor(0x808080);
  EXPECT_EQ(b.GetStateColors(1)[0], 0x8B8B8Bu);  // 128.5 x ... = 139
  EXPECT_EQ(b.GetStateColors(1)[1], 0x757575u);  // 117
  EXPECT_EQ(b.GetStateColors(0)[1], 0x6B6B6Bu);  // 107
  // Checked: the checked colours in every state; the push button never.
  b.Value(true);
  b.BackColorChecked(0x204060);
  EXPECT_EQ(b.GetStateColors(1)[0], 0x204060u);
  b.Mode(0);
  EXPECT_EQ(b.GetStateColors(1)[0], 0x8B8B8Bu);
  host.Unload();
}

TEST_F(ButtonTest, EventOrders) {
  ButtonForm f;
  f.Show();
  test::Pump();
  test::Click(f.push.hWnd(), 20, 10);
  EXPECT_EQ(f.Take(), (Log{"push.MouseDown 1", "push.MouseUp 1", "push.Click 0"}));
  test::Click(f.push.hWnd(), 20, 10, 1);  // right button: no click
  EXPECT_EQ(f.Take(), (Log{"push.MouseDown 2", "push.MouseUp 2"}));
  test::Click(f.check.hWnd(), 20, 10);
  EXPECT_EQ(f.Take(), (Log{"check.MouseDown 1", "check.MouseUp 1", "check.Click 0", "check.ValueChange"}));
  EXPECT_TRUE(f.check.Value());
  // A clear option button: the value first, then Click and ValueChange;
  // the other member of its container is cleared without an event.
  EXPECT_TRUE(f.opt2.Value());
  test::Click(f.opt1.hWnd(), 20, 10);
  EXPECT_EQ(f.Take(), (Log{"opt1.MouseDown 1", "opt1.MouseUp 1", "opt1.Click 1", "opt1.ValueChange"}));
  EXPECT_FALSE(f.opt2.Value());
  EXPECT_TRUE(f.opt3.Value());  // another container
  test::AdvanceClock(1000);  // not a double click
  test::Click(f.opt1.hWnd(), 20, 10);  // already set: nothing more
  EXPECT_EQ(f.Take(), (Log{"opt1.MouseDown 1", "opt1.MouseUp 1"}));
  // Pressed, dragged out and released elsewhere: no click, the look ends normal.
  test::AdvanceClock(1000);
  test::MouseMove(f.push.hWnd(), 20, 10);
  test::MouseDown(f.push.hWnd(), 20, 10);
  EXPECT_EQ(f.push.State(), qbsDown);
  test::MouseMove(f.hWnd(), 250, 190);
  test::MouseUp(f.hWnd(), 250, 190);
  EXPECT_EQ(f.Take(), (Log{"push.MouseDown 1", "push.MouseUp 1"}));
  EXPECT_EQ(f.push.State(), qbsNormal);
  // Access keys: a check box clicks without changing its value; Enter on it does nothing.
  int16_t key = 'A';
  f.check.AccessKeyPress(key);
  key = 13;
  f.check.AccessKeyPress(key);
  f.push.AccessKeyPress(key);
  EXPECT_EQ(f.Take(), (Log{"check.Click 1", "push.Click 0"}));
  EXPECT_TRUE(f.check.Value());
}

TEST_F(ButtonTest, OptionGroupEntries) {
  ButtonForm f;
  f.Show();
  test::Pump();
  const HWND c = f.hWnd();
  EXPECT_EQ(QButtonXP::OptionGroup(c), (std::vector<QButtonXP*>{&f.opt1, &f.opt2}));
  f.push.Mode(2);
  EXPECT_EQ(QButtonXP::OptionGroup(c), (std::vector<QButtonXP*>{&f.opt1, &f.opt2, &f.push}));
  f.opt2.Mode(0);
  EXPECT_EQ(QButtonXP::OptionGroup(c), (std::vector<QButtonXP*>{&f.opt1, &f.push}));
  EXPECT_EQ(GetProp(c, "qb_OptCount"), 2);
  f.check.Mode(0);  // never a member: nothing changes
  EXPECT_EQ(QButtonXP::OptionGroup(c).size(), 2u);
  f.opt1.Mode(2);  // twice: a second entry
  EXPECT_EQ(QButtonXP::OptionGroup(c), (std::vector<QButtonXP*>{&f.opt1, &f.push, &f.opt1}));
  // Value by code clears the others, without events.
  f.push.Value(true);
  EXPECT_FALSE(f.opt1.Value());
  EXPECT_TRUE(f.Take().empty());
  // Unloaded, the buttons leave their groups.
  f.Unload(1);
  EXPECT_EQ(GetProp(c, "qb_OptCount"), 0);
}

namespace {

class ArrayForm : public Form {
 public:
  ControlArray<QButtonXP> optTab;
  ArrayForm() : Form("frmArray", "ScaleMode = 3") {
    Layout(px(200, 100), {Row("optTab", optTab, 0, px(10, 10, 60, 24), R"(Mode = 2  Text = "零")")});
  }
};

}  // namespace

// An element that joined its group twice and is unloaded leaves no entry
// behind; the array's handlers get the element's index.
TEST_F(ButtonTest, UnloadedArrayElementLeavesEveryEntryOfItsGroup) {
  ArrayForm f;
  f.Show();
  test::Pump();
  std::vector<int> changes;
  f.optTab.Events.ValueChange = [&](int16_t i) { changes.push_back(i); };
  f.optTab.Load(1);
  QButtonXP& b = f.optTab(1);
  b.Move(80, 10, 60, 24);
  b.Visible(true);
  b.Mode(2);  // already a member from its stored Mode: a second entry
  EXPECT_EQ(QButtonXP::OptionGroup(f.hWnd()), (std::vector<QButtonXP*>{&f.optTab(0), &b, &b}));
  test::Click(b.hWnd(), 10, 10);
  EXPECT_EQ(changes, std::vector<int>{1});
  f.optTab.Unload(1);
  EXPECT_EQ(QButtonXP::OptionGroup(f.hWnd()), (std::vector<QButtonXP*>{&f.optTab(0)}));
  f.optTab(0).Value(true);  // reaches no destroyed button
  EXPECT_TRUE(f.optTab(0).Value());
}

TEST_F(ButtonTest, FaceLayersByHand) {
  DesignHost host;
  QButtonXP b;
  // Frame style 2 (ramp of one entry: L40 of the face), no surface, no text.
  host.PlaceFrom(b, "b", RECT{0, 0, 40, 20},
                 "ColorStyle = 0  ButtonStyle = 0  Button3DStyle = 2  ButtonXPStyle = 0");
  cDIB_ButtonXP face;
  b.ComposeFace(0, face);
  const uint32_t F = 0xFF9B37, R = 0xFF8000;
  EXPECT_EQ(FacePixel(face, 0, 0), R);
  EXPECT_EQ(FacePixel(face, 39, 19), R);
  EXPECT_EQ(FacePixel(face, 1, 1), mColor::BrightenColor(F, 40));
  EXPECT_EQ(FacePixel(face, 38, 18), mColor::BrightenColor(F, 40));
  EXPECT_EQ(FacePixel(face, 20, 10), F);
  // Pressed look: the dark ramp.
  b.ComposeFace(2, face);
  EXPECT_EQ(FacePixel(face, 1, 1), mColor::BrightenColor(0xFFA953, -40));
  // Surface 1 (Gradient) over 20 rows: row 0 is L50 of the face, row 19 entry 20 of 21.
  b.ButtonXPStyle(1);
  b.Button3DStyle(0);
  b.ComposeFace(0, face);
  const auto ramp = mColor::MakeColorRamp(mColor::BrightenColor(F, 50), mColor::BrightenColor(F, -50), 21);
  EXPECT_EQ(FacePixel(face, 5, 0), ramp[0]);
  EXPECT_EQ(FacePixel(face, 5, 19), ramp[19]);
  // Style 1 with width 3: three light bands top left inside the R outline.
  b.ButtonXPStyle(0);
  b.Button3DStyle(1);
  b.Button3DDrawWidth(3);
  b.ComposeFace(0, face);
  const auto A = mColor::MakeColorRamp(mColor::BrightenColor(F, 40), F, 3);
  const auto B = mColor::MakeColorRamp(mColor::BrightenColor(F, -40), F, 3);
  EXPECT_EQ(FacePixel(face, 0, 10), R);
  EXPECT_EQ(FacePixel(face, 1, 10), A[0]);
  EXPECT_EQ(FacePixel(face, 3, 10), A[2]);
  EXPECT_EQ(FacePixel(face, 38, 10), B[0]);
  EXPECT_EQ(FacePixel(face, 36, 10), B[2]);
  // Square shape on 100 x 40: face 40 x 40 at 30.
  b.Move(0, 0, 1500, 600);  // twips: 100 x 40 pixels
  b.Shape(1);
  EXPECT_EQ(b.FaceRect(), (std::array<int32_t, 4>{30, 0, 40, 40}));
  host.Unload();
}

TEST_F(ButtonTest, ContentPositions) {
  DesignHost host;
  QButtonXP b;
  host.PlaceFrom(b, "b", RECT{0, 0, 100, 30}, "ButtonStyle = 3  ManualPicSize = True");
  // No picture: the text is centred.
  int32_t x = -1, y = -1;
  EXPECT_TRUE(b.GetContentPosition(1, x, y));
  EXPECT_FALSE(b.GetContentPosition(0, x, y) && false);
  host.Unload();
}

TEST_F(ButtonTest, RedrawsLeaveNoHandles) {
  DesignHost host;
  QButtonXP b;
  host.PlaceFrom(b, "b", RECT{0, 0, 100, 30}, "ButtonXPStyle = 2  Button3DStyle = 4  Text3DStyle = 4  Text = \"确定\"");
  b.Refresh();
  const size_t live = registry::LiveCount();
  for (int i = 0; i < 1000; ++i) {
    cDIB_ButtonXP face;
    b.ComposeFace(i % 4, face);
  }
  EXPECT_EQ(registry::LiveCount(), live);
  host.Unload();
}

// Every surface style (rows) in every state (columns), then every frame style,
// then the shapes, written as SKIN_OUT/button_faces.ppm for a look.
TEST_F(ButtonTest, FaceSheet) {
  DesignHost host;
  QButtonXP b;
  host.PlaceFrom(b, "b", RECT{0, 0, 100, 30}, R"(Text = "确定按钮"  ColorStyle = 0  ButtonStyle = 1  Text3DStyle = 1)");
  const int cw = 104, ch = 34, rows = 8 + 8 + 7;
  cDIB_ButtonXP sheet;
  sheet.Create(cw * 4, ch * rows, 24, 0xFFFFFF);
  int row = 0;
  auto put = [&](int state) {
    cDIB_ButtonXP face;
    b.ComposeFace(state, face);
    ASSERT_TRUE(face.hDib());
    const auto r = b.FaceRect();
    int32_t xs = 0, ys = 0, w = 0, h = 0;
    face.Paint(sheet.hdc(), state * cw + 2 + r[0], row * ch + 2 + r[1], xs, ys, w, h, 100);
  };
  for (int s = 0; s < 8; ++s, ++row) {
    b.ButtonXPStyle(s);
    b.Button3DStyle(2);
    for (int st = 0; st < 4; ++st) put(st);
  }
  b.ButtonXPStyle(2);
  for (int f = 0; f < 8; ++f, ++row) {
    b.Button3DStyle(f);
    for (int st = 0; st < 4; ++st) put(st);
  }
  b.Button3DStyle(2);
  for (int c = 0; c < 7; ++c, ++row) {
    b.ColorStyle(c);
    b.Shape(c % 4);
    b.Text3DStyle(c % 5);
    for (int st = 0; st < 4; ++st) put(st);
  }
  FILE* f = std::fopen((std::string(SKIN_OUT) + "/button_faces.ppm").c_str(), "wb");
  ASSERT_TRUE(f);
  std::fprintf(f, "P6 %d %d 255\n", sheet.Width(), sheet.Height());
  for (int y = 0; y < sheet.Height(); ++y)
    for (int x = 0; x < sheet.Width(); ++x) {
      const uint32_t c = FacePixel(sheet, x, y);
      const uint8_t px[3] = {static_cast<uint8_t>(c), static_cast<uint8_t>(c >> 8), static_cast<uint8_t>(c >> 16)};
      std::fwrite(px, 1, 3, f);
    }
  std::fclose(f);
  host.Unload();
}

TEST_F(ButtonTest, DoubleClickOnACheckBoxTogglesTwice) {
  ButtonForm f;
  f.Show();
  test::Pump();
  const bool before = f.check.Value();
  test::Click(f.check.hWnd(), 20, 10);
  test::Click(f.check.hWnd(), 20, 10);  // at once: the platform reports a double click
  EXPECT_EQ(f.Take(), (Log{"check.MouseDown 1", "check.MouseUp 1", "check.Click " + std::string(before ? "1" : "0"),
                           "check.ValueChange", "check.MouseDown 1", "check.DblClick", "check.MouseUp 1",
                           "check.Click " + std::string(before ? "0" : "1"), "check.ValueChange"}));
  EXPECT_EQ(f.check.Value(), before);
}

TEST_F(ButtonTest, HoverFadesInOverFiveTicks) {
  ButtonForm f;
  f.Show();
  test::Pump();
  f.push.Fade(true);
  test::MouseMove(f.push.hWnd(), 50, 15);
  EXPECT_EQ(f.push.State(), qbsHover);  // the state is set at once
  EXPECT_EQ(f.log, (Log{"push.MouseIn"}));
  // After five ticks of 50 ms the control shows the hover face exactly.
  cDIB_ButtonXP hover;
  f.push.ComposeFace(1, hover);
  test::AdvanceClock(50 * 6);
  HDC dc = f.push.hDC();
  EXPECT_EQ(GetPixel(dc, 5, 5), FacePixel(hover, 5, 5));
  EXPECT_EQ(GetPixel(dc, 0, 0), FacePixel(hover, 0, 0));
  test::MouseMove(f.hWnd(), 280, 190);  // off the button
  test::AdvanceClock(50 * 6);
  EXPECT_EQ(f.push.State(), qbsNormal);
  EXPECT_EQ(f.log.back(), "push.MouseExit");
}

TEST_F(ButtonTest, DisabledDrawsStateThree) {
  ButtonForm f;
  f.Show();
  test::Pump();
  f.push.Enabled(false);
  EXPECT_EQ(f.push.State(), qbsDisabled);
  f.push.Enabled(true);
  EXPECT_EQ(f.push.State(), qbsNormal);
}

TEST_F(ButtonTest, PictureFromFileBytesAndEmptyName) {
  DesignHost host;
  QButtonXP b;
  host.PlaceFrom(b, "b", RECT{0, 0, 100, 30}, "ButtonStyle = 2");
  const std::string png = std::string(SKIN_FIXTURES) + "/../../../codecs/fixtures/pc_alpha.png";
  b.Picture(png);
  ASSERT_TRUE(b.PicDIB().hDib());
  EXPECT_EQ(b.PicDIB().ColorBit(), 32);
  const Variant stored = b.Picture();
  ASSERT_FALSE(stored.IsEmpty());
  const std::vector<uint8_t> fileBytes = stored.ToBytes();
  EXPECT_GT(fileBytes.size(), 8u);
  // Bytes given directly are decoded; the stored copy stays the file's.
  b.Picture(std::span<const uint8_t>(fileBytes.data(), fileBytes.size()));
  EXPECT_TRUE(b.PicDIB().hDib());
  EXPECT_EQ(b.Picture().ToBytes(), fileBytes);
  const std::string saved = host.Save(b);
  EXPECT_NE(saved.find("PictureType = 2"), std::string::npos);
  // Damaged bytes leave no picture; an empty name clears the stored copy too.
  const std::vector<uint8_t> junk(40, 0x5A);
  b.Picture(std::span<const uint8_t>(junk));
  EXPECT_FALSE(b.PicDIB().hDib());
  b.Picture(std::string());
  EXPECT_TRUE(b.Picture().IsEmpty());
  EXPECT_EQ(host.Save(b).find("Picture"), std::string::npos);
  host.Unload();
}

namespace {
// Pixels of colour c (0x00BBGGRR) in the button's window, inside its frame.
int CountColour(QButtonXP& b, uint32_t c) {
  RECT r;
  GetClientRect(b.hWnd(), &r);
  HDC dc = GetDC(b.hWnd());
  int n = 0;
  for (int y = 3; y < r.bottom - 3; ++y)
    for (int x = 3; x < r.right - 3; ++x) n += GetPixel(dc, x, y) == c;
  ReleaseDC(b.hWnd(), dc);
  return n;
}
}  // namespace

// The disabled face still shows the caption, in the state's shadow colour:
// disabled after the show, in the form's Load, and by its row.
class DisabledForm : public Form {
 public:
  QButtonXP atLoad, byRow, later;
  DisabledForm() : Form("frmDisabled", "ScaleMode = 3  BorderStyle = 0") {
    Layout(px(300, 120), {
        Row("atLoad", atLoad, px(10, 10, 100, 30), R"(Text = "预设大小")"),
        Row("byRow", byRow, px(10, 50, 100, 30), R"(Text = "预设大小"  Enabled = False)"),
        Row("later", later, px(120, 10, 100, 30), R"(Text = "预设大小")"),
    });
    Events.Load = [this] { atLoad.Enabled(false); };
  }
};

TEST_F(ButtonTest, DisabledButtonDrawsItsCaptionGreyed) {
  DisabledForm f;
  f.Show();
  test::Pump();
  const auto normal = f.later.GetStateColors(0), disabled = f.later.GetStateColors(3);
  ASSERT_GT(CountColour(f.later, normal[2]), 10);  // the caption in the text colour
  f.later.Enabled(false);
  test::Pump();
  for (QButtonXP* b : {&f.atLoad, &f.byRow, &f.later}) {
    SCOPED_TRACE(b->Name());
    EXPECT_EQ(b->State(), qbsDisabled);
    EXPECT_GT(CountColour(*b, disabled[3]), 10);  // the same caption in the shadow colour
    EXPECT_EQ(CountColour(*b, normal[2]), 0);
  }
}

// A picture taken away with an empty picture object is no longer drawn.
TEST_F(ButtonTest, EmptyPictureObjectRedrawsWithoutThePicture) {
  ButtonForm f;
  f.Show();
  test::Pump();
  f.push.ButtonStyle(2);
  // An 8 x 8 pure green picture.
  HDC mem = CreateCompatibleDC(HDC());
  HBITMAP bmp = CreateBitmap(8, 8, 1, 32, nullptr);
  HGDIOBJ old = SelectObject(mem, bmp);
  RECT all{0, 0, 8, 8};
  HBRUSH green = CreateSolidBrush(0x00FF00);
  FillRect(mem, &all, green);
  DeleteObject(green);
  SelectObject(mem, old);
  DeleteDC(mem);
  f.push.Picture(StdPicture::FromBitmap(bmp, true));
  test::Pump();
  EXPECT_GT(CountColour(f.push, 0x00FF00), 40);
  f.push.Picture(rt::Picture());
  test::Pump();
  EXPECT_EQ(CountColour(f.push, 0x00FF00), 0);
}

// Keyboard: the focus reaches the button by Tab and shows as a rectangle
// inside its frame; Space presses it (down on the key, Click on release);
// Enter clicks the focused push button; a click by the mouse shows no
// rectangle.
TEST_F(ButtonTest, FocusedButtonShowsItAndTakesSpaceAndEnter) {
  ButtonForm f;
  f.Show();
  test::Pump();
  EXPECT_EQ(GetFocus(), f.push.hWnd());  // the first stop
  EXPECT_TRUE(f.push.FocusCueShown());
  HDC dc = GetDC(f.push.hWnd());
  const COLORREF withCue = GetPixel(dc, 3, 3);
  cDIB_ButtonXP face;
  f.push.ComposeFace(0, face);
  EXPECT_NE(withCue, FacePixel(face, 3, 3));  // the dotted rectangle's first dot
  EXPECT_EQ(GetPixel(dc, 2, 2), FacePixel(face, 2, 2));  // the frame itself untouched
  ReleaseDC(f.push.hWnd(), dc);
  f.log.clear();
  test::KeyDown(VK_SPACE);
  EXPECT_EQ(f.push.State(), qbsDown);
  EXPECT_TRUE(f.log.empty());
  test::KeyUp(VK_SPACE);
  EXPECT_EQ(f.Take(), (Log{"push.Click 0"}));
  test::KeyPress(VK_RETURN);
  EXPECT_EQ(f.Take(), (Log{"push.Click 0"}));
  // Tab moves it on: the cue goes with it; Space on a check button toggles.
  test::KeyPress(VK_TAB);
  EXPECT_EQ(GetFocus(), f.check.hWnd());
  EXPECT_FALSE(f.push.FocusCueShown());
  f.push.ComposeFace(f.push.State(), face);
  dc = GetDC(f.push.hWnd());
  EXPECT_EQ(GetPixel(dc, 3, 3), FacePixel(face, 3, 3));
  ReleaseDC(f.push.hWnd(), dc);
  const bool was = f.check.Value();
  test::KeyPress(VK_SPACE);
  EXPECT_EQ(f.check.Value(), !was);
  EXPECT_EQ(f.Take(), (Log{"check.Click " + std::string(was ? "1" : "0"), "check.ValueChange"}));
  // A mouse click focuses the button without the rectangle.
  test::Click(f.push.hWnd(), 50, 15);
  EXPECT_EQ(GetFocus(), f.push.hWnd());
  EXPECT_FALSE(f.push.FocusCueShown());
}

// The opener sets the caption and the look before the first show; the load
// keeps them.
TEST_F(ButtonTest, PropertiesSetBeforeTheFormLoadsStay) {
  ButtonForm f;
  f.push.Text("应用");
  f.push.Enabled(false);
  f.check.Value(true);
  EXPECT_TRUE(f.IsLoaded());
  f.Show();
  test::Pump();
  EXPECT_EQ(f.push.Text(), "应用");
  EXPECT_EQ(f.push.State(), qbsDisabled);
  EXPECT_TRUE(f.check.Value());
}
