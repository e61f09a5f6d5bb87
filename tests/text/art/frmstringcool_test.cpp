// 酷字: the glyph tables, the blocks of MakeCoolText on a small hand-made
// table (cells, spacing, fallbacks, line ends), and the window: separators
// passed over by the keyboard, the spacing buttons, automatic conversion.
#include "platform/base/text.h"
#include "tests/app/frmmain_fixture.h"
#include "text/art/StringArtOutput.h"
#include "text/art/frmStringCool.h"

using namespace plat;
using namespace plat::rt;

namespace {

using Cool = frmStringCool;

// A cell pair as stored: 255 - (left x 16 + right).
constexpr uint8_t B(int left, int right) { return static_cast<uint8_t>(255 - (left * 16 + right)); }

struct Tables {
  std::vector<Cool::ChsGlyph> chs;
  std::vector<Cool::EngGlyph> eng;
  Tables() {
    eng.assign(26, Cool::EngGlyph{});
    for (auto& g : eng) g.fill(B(0, 0));
    // A: every row "─│　┌" (cells 1, 2, 0, 11); B: every row "┼┼┼┼".
    for (int r = 0; r < 6; ++r) {
      eng[0][static_cast<size_t>(2 * r)] = B(1, 2);
      eng[0][static_cast<size_t>(2 * r + 1)] = B(0, 11);
      eng[1][static_cast<size_t>(2 * r)] = B(7, 7);
      eng[1][static_cast<size_t>(2 * r + 1)] = B(7, 7);
    }
    // "Ａ" (full width): rows of six cells ╭ ─ ╮ then three spaces.
    Cool::ChsGlyph g{U'Ａ', {}};
    for (int r = 0; r < 6; ++r) {
      g.glyph[static_cast<size_t>(3 * r)] = B(15, 1);
      g.glyph[static_cast<size_t>(3 * r + 1)] = B(13, 0);
      g.glyph[static_cast<size_t>(3 * r + 2)] = B(0, 0);
    }
    chs.push_back(g);
  }
};

std::string Rows(const std::string& row) {
  std::string s;
  for (int r = 0; r < 6; ++r) s += (r ? "\r\n" : "") + row;
  return s;
}

TEST(StringCoolAlgorithms, BlocksSpacingAndFallbacks) {
  const Tables t;
  const Cool::Style plain = Cool::StyleOf(0), dbl = Cool::StyleOf(2);
  ASSERT_EQ(plain.size(), 15u);
  EXPECT_TRUE(Cool::StyleOf(1).empty());
  const std::string a = "─│　┌", b = "┼┼┼┼";
  struct Case {
    const char* what;
    const char* input;
    int32_t spacing;
    std::string result;
  } cases[] = {
      {"empty input", "", 0, ""},
      {"one letter", "A", 5, Rows(a)},
      {"spacing 2, none after the last block", "AB", 2, Rows(a + "  " + b)},
      {"lower case like upper", "ab", 2, Rows(a + "  " + b)},
      {"full-width letter from the Chinese table", "Ａ", 0, Rows("╭─╮　　　")},
      {"no glyph, one byte", "1", 0, "1\r\n \r\n \r\n \r\n \r\n "},
      {"no glyph, two bytes", "中", 0, "中\r\n  \r\n  \r\n  \r\n  \r\n  "},
      {"space", " ", 0, Rows(" ")},
      {"ending in CR LF: an empty last line", "A\r\n", 0, Rows(a) + "\r\n\r\n\r\n\r\n\r\n\r\n"},
      {"two lines", "A\r\nB", 1, Rows(a) + "\r\n" + Rows(b)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Cool::MakeCoolText(c.input, c.spacing, plain, plain, t.chs, t.eng), c.result);
  }
  // The style of each table applies to its own blocks.
  EXPECT_EQ(Cool::MakeCoolText("AＡ", 0, plain, dbl, t.chs, t.eng), Rows("═║　╔╭─╮　　　"));
  // Byte counts: four full-width cells, two spaces, four cells; five CR LF.
  EXPECT_EQ(StringArtOutput::ByteCount(Cool::MakeCoolText("AB", 2, plain, plain, t.chs, t.eng)), 6 * 18 + 10);
}

TEST(StringCoolAlgorithms, BuiltInTables) {
  const auto chs = Cool::LoadChsGlyphs();
  const auto eng = Cool::LoadEngGlyphs();
  ASSERT_EQ(chs.size(), 3755u);
  EXPECT_EQ(chs.front().ch, U'啊');  // B0A1
  EXPECT_EQ(chs.back().ch, U'座');   // D7F9
  ASSERT_EQ(eng.size(), 26u);
  // A Chinese block is six cells of two bytes a row.
  const std::string zhong = Cool::MakeCoolText("中", 0, Cool::StyleOf(0), Cool::StyleOf(0), chs, eng);
  EXPECT_EQ(StringArtOutput::ByteCount(zhong), 6 * 12 + 5 * 2);
  EXPECT_NE(zhong.find("┼"), std::string::npos);  // 中's crossing
  // A's hand-drawn top row.
  EXPECT_EQ(SplitLines(Cool::MakeCoolText("A", 0, Cool::StyleOf(0), Cool::StyleOf(0), chs, eng))[0], "┌──┐");
}

class StringCoolWindowTest : public mwtest::MainWindowTest {};

// As a user would: the first style list has the focus; Shift+Tab passes
// Cancel and the result box to the input (a box's clipping holder is no
// stop); Enter there starts a new line (the window has no default button)
// and both lines convert; Esc closes the window.
TEST_F(StringCoolWindowTest, LinesTypedByKeysAndEsc) {
  drive.When<frmStringCool>([&](frmStringCool& w) {
    EXPECT_EQ(GetFocus(), w.cmbChs.hWnd());
    for (int i = 0; i < 3; ++i) drive.Tab(true);
    EXPECT_EQ(GetFocus(), w.txtSrc.txtMain.hWnd());
    drive.Type("A");
    drive.Enter();
    drive.Type("b");
    EXPECT_EQ(w.txtSrc.Text(), "A\r\nb");
    const std::vector<std::string> rows = SplitLines(w.txtMain.Text());
    ASSERT_EQ(rows.size(), 12u);
    EXPECT_EQ(rows[0], "┌──┐");
    EXPECT_EQ(rows[6], "┌──╮");
    drive.Esc();
  });
  drive.Run([&] { f->mnuTextImage_Click(2); });
  EXPECT_FALSE(Default<frmStringCool>().IsLoaded());
}

TEST_F(StringCoolWindowTest, StylesSpacingAndAutomaticConversion) {
  drive.When<frmStringCool>([&](frmStringCool& w) {
    EXPECT_EQ(w.txtMain.Text(), "");
    EXPECT_EQ(w.lblSize.Caption(), "共0个字节");
    EXPECT_FALSE(w.cmdCopy.Enabled());
    EXPECT_FALSE(w.cmdSave.Enabled());
    EXPECT_FALSE(w.cmdMake.Enabled());
    drive.Click(w.txtSrc);
    drive.Type("AB");
    const std::string ab = w.txtMain.Text();
    EXPECT_EQ(SplitLines(ab)[0], "┌──┐┌──╮");
    EXPECT_EQ(w.lblSize.Caption(), "共" + std::to_string(StringArtOutput::ByteCount(ab)) + "个字节");
    EXPECT_TRUE(w.cmdCopy.Enabled());
    // The keyboard passes the separators; a click on one goes back.
    struct Move {
      int32_t from, onto, lands;
    } moves[] = {{0, 1, 2}, {2, 1, 0}, {6, 5, 4}, {4, 5, 6}, {0, 5, 0}, {8, 1, 8}};
    for (const Move& m : moves) {
      SCOPED_TRACE(m.from);
      w.cmbChs.ListIndex(m.from);
      w.cmbChs.ListIndex(m.onto);
      EXPECT_EQ(w.cmbChs.ListIndex(), m.lands);
    }
    SetFocus(w.cmbEng.hWnd());
    drive.Key(VK_DOWN);
    EXPECT_EQ(w.cmbEng.ListIndex(), 2);
    EXPECT_EQ(SplitLines(w.txtMain.Text())[0], "╔══╗╔══╮");
    drive.Key(VK_UP);
    EXPECT_EQ(w.cmbEng.ListIndex(), 0);
    // Spacing: the buttons and Enter in the box regenerate; the box holds 0..100.
    drive.Click(w.btnNumber(1));
    EXPECT_EQ(w.txtDistance.Text(), "1");
    EXPECT_EQ(SplitLines(w.txtMain.Text())[0], "┌──┐ ┌──╮");
    drive.Click(w.btnNumber(0));
    drive.Click(w.btnNumber(0));
    EXPECT_EQ(w.txtDistance.Text(), "0");
    w.txtDistance.Text("100");
    drive.Click(w.btnNumber(1));
    EXPECT_EQ(w.txtDistance.Text(), "100");
    w.txtDistance.Text("0");
    // Without automatic conversion typing changes nothing until 转换.
    drive.Click(w.chkMake);
    EXPECT_TRUE(w.cmdMake.Enabled());
    drive.Click(w.txtSrc);
    drive.Key(VK_END);
    drive.Type("A");
    EXPECT_EQ(w.txtMain.Text(), ab);
    drive.Click(w.txtDistance);
    w.txtDistance.SelStart(0);
    w.txtDistance.SelLength(3);
    drive.Type("2");
    EXPECT_EQ(w.txtDistance.Text(), "2");
    EXPECT_EQ(w.txtMain.Text(), ab);  // typing in the spacing box does nothing
    drive.Enter();
    EXPECT_EQ(SplitLines(w.txtMain.Text())[0], "┌──┐  ┌──╮  ┌──┐");
    drive.Click(w.cmdCancel);
  });
  drive.Run([&] { f->mnuTextImage_Click(2); });
}

}  // namespace
