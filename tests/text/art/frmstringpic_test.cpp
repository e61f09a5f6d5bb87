// 图像生成字符画: the grey ramp and its bands, the two-symbol mode split at the
// mean, the optimisation's saving, the remembered symbols per width mode,
// and the window over the real main window with Copy and Save.
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/comdlg/comdlg.h"
#include "platform/runtime/core/clipboard_object.h"
#include "platform/user/clipboard/clipboard.h"
#include "tests/app/frmmain_fixture.h"
#include "text/art/frmStringPic.h"

using namespace plat;
using namespace plat::rt;

namespace {

// Each pair sits on one side of a band edge: 25 and 26 split bands 0 and 1, 51 and 52 split 1 and
// 2, 127 and 128 split 4 and 5, 230 and 231 split 8 and 9, and both ends are checked.
TEST(StringPicAlgorithms, GreyAndRampBands) {
  struct Band {
    uint8_t g;
    int32_t band;
  } bands[] = {{0, 0}, {25, 0}, {26, 1}, {51, 1}, {52, 2}, {127, 4}, {128, 5}, {230, 8}, {231, 9}, {255, 9}};
  // A uint8_t streams as a character, so int{} makes a failure print the grey level as a number.
  for (const Band& b : bands) EXPECT_EQ(frmStringPic::RampBand(b.g), b.band) << int{b.g};
  // 0.587 G + 0.299 R + 0.114 B by hand.
  EXPECT_EQ(frmStringPic::Grey(255, 255, 255), 255);
  // 149.685 gives 150, so Grey rounds to the nearest integer rather than truncating.
  EXPECT_EQ(frmStringPic::Grey(0, 255, 0), 150);  // 149.685
  EXPECT_EQ(frmStringPic::Grey(255, 0, 0), 76);   // 76.245
  EXPECT_EQ(frmStringPic::Grey(0, 0, 255), 29);   // 29.07
  EXPECT_EQ(frmStringPic::Grey(10, 20, 30), 18);  // 11.74 + 2.99 + 3.42 = 18.15
}

// Each case passes the mean of its own grey values as the two-symbol threshold, so a case's result
// depends on every pixel in it.
TEST(StringPicAlgorithms, MakePicTextCases) {
  struct Case {
    const char* what;
    std::vector<uint8_t> grey;
    int32_t w, h;
    bool bw, half, optimize;
    const char* black;
    const char* white;
    const char* text;
    int32_t bytes, saving;
  } cases[] = {
      {"ramp half", {0, 255, 25, 26}, 2, 2, false, true, true, "M", " ", "MM..\r\nMMBB", 10, 0},
      {"ramp full", {127, 128, 230, 231}, 4, 1, false, false, true, "M", " ", "９３，．", 8, 0},
      {"one pixel, no CR LF", {128}, 1, 1, false, true, true, "M", " ", "33", 2, 0},
      {"all white, nothing saved", {255, 255}, 2, 1, false, true, true, "M", " ", "....", 4, 0},
      {"uniform picture: every cell black", {90, 90, 90, 90}, 2, 2, true, true, true, "M", " ", "MMMM\r\nMMMM", 10, 0},
      {"white space cells trimmed, white row empty", {0, 255, 255, 255}, 2, 2, true, true, true, "M", " ",
       "MM\r\n", 4, 6},
      {"no optimisation keeps them", {0, 255, 255, 255}, 2, 2, true, true, false, "M", " ", "MM  \r\n    ", 10, 0},
      {"full-width symbols", {0, 255}, 2, 1, true, false, true, "■", "□", "■□", 4, 0},
      {"full-width space is not trimmed", {0, 255}, 2, 1, true, false, true, "■", "　", "■　", 4, 0},
      {"left white cells stay", {255, 0}, 2, 1, true, true, true, "#", " ", "  ##", 4, 0},
  };
  // Byte counts take a half-width character as one byte and a full-width one as two, so
  // "MM..\r\nMMBB" is 8 + 2 = 10 and "９３，．" is 4 × 2 = 8.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    double sum = 0;
    for (uint8_t g : c.grey) sum += g;
    const auto r = frmStringPic::MakePicText(c.grey, c.w, c.h, sum / static_cast<double>(c.grey.size()), c.bw,
                                             c.half, c.black, c.white, c.optimize);
    EXPECT_EQ(r.text, c.text);
    EXPECT_EQ(r.bytes, c.bytes);
    // The saving is checked only for optimised cases, because the non-optimised case expects 0
    // without asserting it.
    if (c.optimize) {
      EXPECT_EQ(r.saving, c.saving);
    }
  }
}

// These tests run over the real main window, and every step acts inside the picture window's modal
// loop.
class StringPicWindowTest : public mwtest::MainWindowTest {
 protected:
  // A 4 x 2 picture: top row black, white, black, white; bottom row white.
  void OpenPicture() {
    const std::string path = TempFile("pic.bmp");
    cDIB d;
    ASSERT_TRUE(d.Create(4, 2, 24));
    const PixelRows r = d.Rows();
    // The whole 24-bit image is white before two top-row pixels are blackened.
    std::memset(r.bits, 255, static_cast<size_t>(r.stride) * 2);
    uint8_t* top = r.Row(1);
    std::memset(top, 0, 3);
    // At three bytes a pixel, bytes 0–2 and 6–8 are pixels 0 and 2, which gives the black, white,
    // black, white top row.
    std::memset(top + 6, 0, 3);
    ASSERT_TRUE(d.SaveBMP(path));
    ASSERT_TRUE(f->OpenFile(path));
  }
};

TEST_F(StringPicWindowTest, ModesSymbolsCopyAndSave) {
  OpenPicture();
  const std::string saved = TempFile("art.TXT");
  std::string copied, lastText, sizeLabel;
  formtest::BoxSeen copyBox, failBox;
  // This flag is cleared here and checked at the end; cancelling and answering the boxes must
  // leave it false.
  MdlMain::DialogAccepted = false;
  drive.When<frmStringPic>([&](frmStringPic& w) {
         // Half width, ramp: black is "MM", white "..".
         EXPECT_EQ(w.txtMain.Text(), "MM..MM..\r\n........");
         // The 18 bytes are two rows of 4 pixels × 2 characters plus one CR LF.
         EXPECT_EQ(w.lblSize.Caption(), "共18字节，优化后减少0字节");
         EXPECT_TRUE(w.cmdCopy.Enabled());
         EXPECT_FALSE(w.cmbBW(0).Enabled());
         // Two symbols: the mean is 191.25, so black cells are "M", white " ".
         drive.Click(w.optGray(1));
         EXPECT_TRUE(w.cmbBW(0).Enabled());
         // The mean is 6 × 255 / 8 = 191.25. Trimming the trailing space cells and the empty white
         // row takes 18 bytes down to 8, so 10 are saved.
         EXPECT_EQ(w.txtMain.Text(), "MM  MM\r\n");
         EXPECT_EQ(w.lblSize.Caption(), "共8字节，优化后减少10字节");
         // Full width: "■" and "□" chosen, half width and back restores them.
         drive.Click(w.optMode(0));
         w.cmbBW(0).ListIndex(0);
         w.cmbBW(1).ListIndex(1);
         // Full width gives the same 18 bytes: 8 cells × 2 bytes plus CR LF.
         EXPECT_EQ(w.txtMain.Text(), "■□■□\r\n□□□□");
         drive.Click(w.optMode(1));
         EXPECT_EQ(w.cmbBW(0).Text(), "M");
         EXPECT_EQ(w.cmbBW(1).Text(), " ");
         w.cmbBW(0).ListIndex(6);  // "#"
         drive.Click(w.optMode(0));
         EXPECT_EQ(w.cmbBW(0).Text(), "■");
         EXPECT_EQ(w.cmbBW(1).Text(), "□");
         drive.Click(w.optMode(1));
         EXPECT_EQ(w.cmbBW(0).Text(), "#");
         // Unticking the optimisation changes nothing until the next generation.
         const std::string before = w.txtMain.Text();
         drive.Click(w.chkOptimize);
         EXPECT_EQ(w.txtMain.Text(), before);
         drive.Click(w.optGray(1));  // already chosen: no generation either
         w.cmbBW(1).ListIndex(0);
         // Optimisation is now off, so the trailing spaces and the white row stay, and the label
         // has no saving part.
         EXPECT_EQ(w.txtMain.Text(), "##  ##  \r\n        ");
         lastText = w.txtMain.Text();
         sizeLabel = w.lblSize.Caption();
         // The copy opens a message box, so the next queued step, AnswerBox, runs inside that
         // box's loop.
         drive.Click(w.cmdCopy);
       })
      .AnswerBox(IDOK, &copyBox)
      .When<frmStringPic>([&](frmStringPic& w) {
        copied = Clipboard().GetText();
        // Another window holds the clipboard open: a failure message, and
        // the clipboard keeps the text.
        ASSERT_TRUE(OpenClipboard(f->hWnd()));
        drive.Click(w.cmdCopy);
      })
      .AnswerBox(IDOK, &failBox)
      .When<frmStringPic>([&](frmStringPic& w) {
        // The clipboard is released before Save, so later reads see the first copy.
        CloseClipboard();
        drive.Click(w.cmdSave);
      })
      .WhenBox([&](HWND box) {
        // The text goes into the save dialog's file-name edit (edt1), and then OK is clicked.
        SetDlgItemText(box, edt1, saved.c_str());
        SendMessage(GetDlgItem(box, IDOK), BM_CLICK, 0, 0);
      })
      .When<frmStringPic>([&](frmStringPic& w) { drive.Click(w.cmdCancel); });
  // Run returns only after every queued step has run inside the window opened by this menu
  // command.
  drive.Run([&] { f->mnuTextImage_Click(0); });
  EXPECT_EQ(copied, lastText);
  EXPECT_EQ(copyBox.text, "字符画已复制到系统剪贴板，可用Ctrl+V粘贴。");
  EXPECT_EQ(copyBox.title, MdlMain::AppTitle);
  EXPECT_EQ(failBox.text, "无法写入系统剪贴板，请稍后再试。");
  // The failed copy left the text from the first copy in place.
  EXPECT_EQ(Clipboard().GetText(), lastText);
  EXPECT_EQ(sizeLabel, "共18字节");
  std::ifstream in(saved, std::ios::binary);
  const std::string bytes(std::istreambuf_iterator<char>(in), {});
  // Save writes the shown text followed by one more CR LF.
  EXPECT_EQ(bytes, lastText + "\r\n");
  // Nothing was accepted.
  EXPECT_FALSE(MdlMain::DialogAccepted);
}

}  // namespace
