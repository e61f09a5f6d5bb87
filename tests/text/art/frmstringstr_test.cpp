// 文字生成字符画: the symbol list and the two-byte symbols, the conversion of
// a printed text, and the window's input rules (font prefix search, the
// size box's last good size, equal symbols refused, a too large surface).
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/comdlg/comdlg.h"
#include "platform/base/text.h"
#include "tests/app/frmmain_fixture.h"
#include "text/art/StringArtOutput.h"
#include "text/art/frmStringStr.h"

using namespace plat;
using namespace plat::rt;

namespace {

TEST(StringStrAlgorithms, SymbolListAndFitSymbol) {
  const std::vector<std::string> s = frmStringStr::SymbolList();
  ASSERT_EQ(s.size(), 91u);
  // Range ends (iconv of the GB2312 codes).
  EXPECT_EQ(s[0], "§");
  EXPECT_EQ(s[18], "〓");
  EXPECT_EQ(s[19], "⒈");
  EXPECT_EQ(s[68], "⑩");
  EXPECT_EQ(s[69], "㈠");
  EXPECT_EQ(s[78], "㈩");
  EXPECT_EQ(s[79], "Ⅰ");
  EXPECT_EQ(s[90], "Ⅻ");

  struct Case {
    const char* in;
    const char* out;
  } cases[] = {
      {"■", "■"}, {"#", "# "}, {"", "  "}, {"ab", "ab"}, {"abc", "ab"}, {"中文", "中"}, {" ", "  "},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(frmStringStr::FitSymbol(c.in), c.out) << c.in;
    EXPECT_EQ(LenB(frmStringStr::FitSymbol(c.in)), 2);
  }
}

TEST(StringStrAlgorithms, ArtFromGreyCases) {
  const uint8_t D = 0, L = 255;
  struct Case {
    const char* what;
    std::vector<uint8_t> grey;
    int32_t w, h;
    const char* dark;
    const char* light;
    const char* art;
  } cases[] = {
      {"empty decoration: right light cells go, left ones stay", {L, D, L, L}, 4, 1, "# ", "  ", "  #"},
      {"thresholds 127 dark, 128 light", {127, 128}, 2, 1, "■", "□", "■□"},
      {"spaces only, no decoration: empty", {L, L, L}, 3, 1, "§", "  ", ""},
      {"spaces only with a decoration: the top row", {L, L, L, L}, 2, 2, "§", "☆", "☆☆"},
      {"rows without dark above and below dropped", {L, L, D, L, L, L}, 2, 3, "●", "○", "●○"},
      {"light rows between dark ones kept", {D, L, L, D}, 1, 4, "# ", "  ", "#\r\n\r\n\r\n#"},
      {"a dark cell ending a row loses its last space", {D, D}, 2, 1, "# ", "  ", "# #"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(frmStringStr::ArtFromGrey(c.grey, c.w, c.h, c.dark, c.light), c.art);
  }
}

class StringStrWindowTest : public mwtest::MainWindowTest {};

// The window opens with the focus in the font box's edit field. Enter there
// does nothing (the window has no default button, and generation runs only
// from 生成); Esc closes the window through its Cancel button.
TEST_F(StringStrWindowTest, EnterAndEscInTheFontBoxField) {
  drive.When<frmStringStr>([&](frmStringStr& w) {
    EXPECT_EQ(GetParent(GetFocus()), w.cmbFontName.hWnd());
    drive.Enter();
    EXPECT_TRUE(w.IsLoaded());
    EXPECT_EQ(w.txtMain.Text(), "");
    EXPECT_EQ(GetParent(GetFocus()), w.cmbFontName.hWnd());
    drive.Esc();
  });
  drive.Run([&] { f->mnuTextImage_Click(1); });
  EXPECT_FALSE(Default<frmStringStr>().IsLoaded());
}

TEST_F(StringStrWindowTest, InputRulesGenerationAndSaveBeforeTheFirstResult) {
  const std::string saved = TempFile("empty");
  std::string art, label, afterTooLarge;
  formtest::BoxSeen tooLarge;
  drive.When<frmStringStr>([&](frmStringStr& w) {
         EXPECT_EQ(w.txtSrc.Text(), MdlMain::AppTitle);
         EXPECT_EQ(w.cmbFontName.Text(), "宋体");
         EXPECT_EQ(w.cmbFontSize.Text(), "9");
         EXPECT_EQ(w.cmbStr(0).Text(), "§");
         EXPECT_EQ(w.cmbStr(1).Text(), "");
         EXPECT_TRUE(w.cmdMake.Enabled());
         EXPECT_FALSE(w.cmdCopy.Enabled());
         EXPECT_TRUE(w.cmdSave.Enabled());
         EXPECT_EQ(w.lblSize.Caption(), "共0个字节");
         // Save before the first generation: a file of CR LF only, ".txt" added.
         drive.Click(w.cmdSave);
       })
      .WhenBox([&](HWND box) {
        SetDlgItemText(box, edt1, saved.c_str());
        SendMessage(GetDlgItem(box, IDOK), BM_CLICK, 0, 0);
      })
      .When<frmStringStr>([&](frmStringStr& w) {
        // Equal symbol and decoration.
        w.cmbStr(1).ListIndex(0);
        EXPECT_EQ(w.lblErr.Caption(), "符号和修饰不能相同");
        EXPECT_FALSE(w.cmdMake.Enabled());
        w.cmbStr(1).ListIndex(1);
        EXPECT_EQ(w.lblErr.Caption(), "");
        EXPECT_TRUE(w.cmdMake.Enabled());
        // An empty symbol box takes the first symbol back.
        w.cmbStr(0).Text("");
        EXPECT_EQ(w.cmbStr(0).Text(), "§");
        // Font prefix search, without regard to case.
        w.cmbFontName.Text("zz no such font");
        EXPECT_EQ(w.lblErr.Caption(), "字体错误    ");
        EXPECT_FALSE(w.cmdMake.Enabled());
        w.cmbFontName.Text("dejavu s");
        EXPECT_EQ(w.lblErr.Caption(), "");
        EXPECT_EQ(w.picTmp.Font()->Name().rfind("DejaVu S", 0), 0u) << w.picTmp.Font()->Name();
        EXPECT_EQ(w.cmbFontName.Text(), "dejavu s");
        w.cmbFontName.Text("宋体");
        // The size box: below 4 goes back to the last typed size; a size from
        // the list is not a typed one.
        w.cmbFontSize.Text("3");
        EXPECT_EQ(w.cmbFontSize.Text(), "9");
        w.cmbFontSize.Text("12");
        EXPECT_EQ(w.LastGoodSize, "12");
        w.cmbFontSize.ListIndex(15);  // "72"
        EXPECT_EQ(w.picTmp.Font()->Size().ToDouble(), 72.0);
        w.cmbFontSize.Text("x");
        EXPECT_EQ(w.cmbFontSize.Text(), "12");
        EXPECT_EQ(w.picTmp.Font()->Size().ToDouble(), 12.0);
        // Bold toggles both fonts.
        drive.Click(w.btnBold);
        EXPECT_TRUE(w.picTmp.Font()->Bold());
        EXPECT_TRUE(w.txtSrc.Font()->Bold());
        drive.Click(w.btnBold);
        EXPECT_FALSE(w.picTmp.Font()->Bold());
        // Two lines, one below the other; Enter in the input is a new line.
        w.cmbFontSize.Text("9");
        w.cmbStr(1).Text("");
        w.txtSrc.Text("");
        EXPECT_FALSE(w.cmdMake.Enabled());
        drive.Click(w.txtSrc);
        drive.Type("A");
        drive.Enter();
        drive.Type("B");
        EXPECT_EQ(w.txtSrc.Text(), "A\r\nB");
        EXPECT_EQ(w.txtMain.Text(), "");  // Enter did not generate
        drive.Click(w.cmdMake);
        art = w.txtMain.Text();
        label = w.lblSize.Caption();
        EXPECT_TRUE(w.cmdCopy.Enabled());
        // A surface too large to make: a message, the result stays.
        std::string big;
        for (int i = 0; i < 2048; ++i) big += "中";
        w.txtSrc.Text(big);
        w.cmbFontSize.Text("99");
        drive.Click(w.cmdMake);
      })
      .AnswerBox(IDOK, &tooLarge)
      .When<frmStringStr>([&](frmStringStr& w) {
        afterTooLarge = w.txtMain.Text();
        drive.Click(w.cmdCancel);
      });
  drive.Run([&] { f->mnuTextImage_Click(1); });
  std::ifstream in(saved + ".txt", std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "\r\n");
  // The result: dark cells "§", light ones two spaces, no trailing spaces,
  // first and last rows with a dark cell, A's rows above B's.
  const std::vector<std::string> rows = SplitLines(art);
  ASSERT_GE(rows.size(), 4u);
  EXPECT_NE(rows.front().find("§"), std::string::npos);
  EXPECT_NE(rows.back().find("§"), std::string::npos);
  bool blankBetween = false;
  for (const std::string& r : rows) {
    EXPECT_TRUE(r.empty() || r.back() != ' ') << r;
    if (r.empty()) blankBetween = true;
  }
  EXPECT_TRUE(blankBetween);
  EXPECT_EQ(label, "共" + std::to_string(StringArtOutput::ByteCount(art)) + "个字节");
  EXPECT_EQ(tooLarge.text, "文字太大，无法生成字符画。");
  EXPECT_EQ(afterTooLarge, art);
}

}  // namespace
