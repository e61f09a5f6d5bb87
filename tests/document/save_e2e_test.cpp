// The document end to end in the real main window on the offscreen platform:
// a JPEG with EXIF opened through the open dialog, rotated, undone, redone,
// saved as PNG and BMP through the save dialog and the BMP options, and
// checked with ImageMagick; Close after a failed save keeps the document.
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include "Controls/shared/MdlMain.h"
#include "app/frmMain.h"
#include "document/frmBMP.h"
#include "document/mDocSave.h"
#include "filters/frame/cDIBFilter.h"
#include "image/mDataPtr.h"
#include "platform/comdlg/comdlg.h"
#include "tests/document/docsave_fixture.h"
#include "tests/support/image/dib_fixtures.h"

namespace docsavetest {
namespace {

using namespace plat;
using imgtest::ReadPixels;

class MainWindowSaveTest : public SaveDocTest {
 protected:
  void SetUp() override {
    SaveDocTest::SetUp();
    mDataPtr::MapDataPointers();
    f = std::make_unique<frmMain>();
    f->AskSave = [this](const std::string& prompt) {
      questions.push_back(prompt);
      return answer;
    };
    f->Show();
    test::Pump();
    // A 40 x 24 JPEG that carries the EXIF block of the codec fixture.
    jpeg = root + "/photo.jpg";
    Shell("convert '" CODECS_FIXTURES "/pc_exif.jpg' -resize 40x24! -quality 95 '" + jpeg + "'");
  }
  void TearDown() override {
    if (f && f->IsLoaded()) {
      answer = 7;
      f->Unload(5);
    }
    f.reset();
    SaveDocTest::TearDown();
  }

  // The file dialog (open or save): a name typed, a type chosen, OK.
  static void ChooseInDialog(const std::string& name, int type) {
    test::WhenDialogOpens([name, type](HWND dlg) {
      if (type > 0) {
        SendMessage(GetDlgItem(dlg, cmb1), CB_SETCURSEL, type - 1, 0);
        SendMessage(dlg, WM_COMMAND, MAKEWPARAM(cmb1, CBN_SELCHANGE), static_cast<LPARAM>(GetDlgItem(dlg, cmb1).v));
      }
      SetDlgItemText(dlg, edt1, name.c_str());
      SendMessage(GetDlgItem(dlg, IDOK), BM_CLICK, 0, 0);
    });
  }

  std::unique_ptr<frmMain> f;
  std::vector<std::string> questions;
  int16_t answer = 7;
  std::string jpeg;
};

TEST_F(MainWindowSaveTest, OpenRotateUndoRedoSaveAsPngAndBmp) {
  ASSERT_EQ(Identify(jpeg, "%m %w %h %[EXIF:Make]"), "JPEG 40 24 Lumora Test");
  ChooseInDialog(jpeg, 0);
  f->mnuOpen_Click();
  cDIB& img = *f->qCanvas1.uc_DIB;
  ASSERT_EQ(img.Width(), 40);
  ASSERT_EQ(img.Height(), 24);
  EXPECT_EQ(f->LastFilename(), jpeg);
  const std::vector<uint32_t> opened = ReadPixels(img);

  // Rotated a quarter turn clockwise with the canvas's own engine: one step.
  ASSERT_TRUE(f->qCanvas1.uc_DIBFilter->DIBRotate90(img, false));
  test::Pump();
  EXPECT_EQ(f->m_UndoPos, 2);
  ASSERT_EQ(f->qCanvas1.uc_DIB->Width(), 24);
  const std::vector<uint32_t> rotated = ReadPixels(*f->qCanvas1.uc_DIB);
  f->mnuUndo_Click();
  EXPECT_EQ(f->qCanvas1.uc_DIB->Width(), 40);
  EXPECT_EQ(ReadPixels(*f->qCanvas1.uc_DIB), opened);
  f->mnuRedo_Click();
  EXPECT_EQ(f->qCanvas1.uc_DIB->Width(), 24);
  EXPECT_EQ(ReadPixels(*f->qCanvas1.uc_DIB), rotated);

  // Save As PNG: no options; the document is the PNG from now on.
  const std::string png = root + "/rotated.png";
  ChooseInDialog("rotated.png", 4);
  f->mnuSaveAs_Click();
  EXPECT_EQ(f->LastFilename(), png);
  EXPECT_EQ(f->Caption(), MdlMain::AppTitle + " - " + png);
  EXPECT_EQ(Identify(png, "%m %w %h"), "PNG 24 40");
  EXPECT_EQ(MagickRGB(png), rotated);

  // Save As BMP at 24 bits, chosen in the BMP options.
  const std::string bmp = root + "/rotated.bmp";
  frmBMP& options = rt::Default<frmBMP>();
  bool shown = false;
  options.Events.Activate = [&] {
    shown = true;
    EXPECT_TRUE(options.opnBit(24).Value());
    test::Click(options.cmdOK.hWnd(), 10, 10);
  };
  ChooseInDialog("rotated.bmp", 1);
  f->mnuSaveAs_Click();
  options.Events.Activate = nullptr;
  EXPECT_TRUE(shown);
  EXPECT_EQ(f->LastFilename(), bmp);
  EXPECT_EQ(Identify(bmp, "%m %w %h %z"), "BMP3 24 40 8");
  EXPECT_EQ(BmpBits(bmp), 24);
  // Both files hold the same pixels, and they are the picture turned as
  // ImageMagick turns its own reading of the JPEG (decoders differ by a few levels).
  EXPECT_EQ(DifferentPixels(png, bmp), "0");
  Shell("convert '" + jpeg + "' -rotate 90 '" + root + "/magick.png'");
  EXPECT_EQ(DifferentPixels(png, root + "/magick.png", "4%"), "0");
}

bool Immutable(const std::string& dir, bool on) {
  int fd = open(dir.c_str(), O_RDONLY | O_DIRECTORY);
  if (fd < 0) return false;
  int flags = 0;
  bool ok = ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
  if (ok) {
    flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
    ok = ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
  }
  close(fd);
  return ok;
}

TEST_F(MainWindowSaveTest, CloseStopsWhenTheSaveItAskedForFails) {
  const std::string dir = root + "/locked";
  std::filesystem::create_directory(dir);
  const std::string bmp = dir + "/doc.bmp";
  Shell("convert -size 8x6 xc:'#336699' BMP3:'" + bmp + "'");
  ASSERT_TRUE(f->OpenFile(bmp));
  ASSERT_TRUE(f->qCanvas1.uc_DIBFilter->DIBRotate90(*f->qCanvas1.uc_DIB, false));
  test::Pump();
  ASSERT_EQ(f->m_UndoPos, 2);
  const Bytes before = ReadFile(bmp);
  std::filesystem::permissions(dir, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
  if (geteuid() == 0 && !Immutable(dir, true)) GTEST_SKIP() << "cannot make a folder read-only for root here";

  // Yes to the question; the save fails (with its message): the document stays.
  answer = 6;
  formtest::BoxSeen box;
  drive.AnswerBox(IDOK, &box);
  f->mnuClose_Click();
  EXPECT_EQ(questions.size(), 1u);
  EXPECT_TRUE(box.seen);
  EXPECT_EQ(box.text, mDocSave::SaveFailedText(bmp));
  EXPECT_FALSE(MdlMain::DialogAccepted);
  EXPECT_EQ(f->m_UndoPos, 2);
  EXPECT_EQ(f->qCanvas1.uc_DIB->Width(), 6);
  EXPECT_EQ(ReadFile(bmp), before);
  if (geteuid() == 0) Immutable(dir, false);
  std::filesystem::permissions(dir, std::filesystem::perms::owner_all);

  // Now the save goes through and the close with it.
  f->mnuClose_Click();
  EXPECT_TRUE(MdlMain::DialogAccepted);
  EXPECT_EQ(f->m_UndoPos, 0);
  EXPECT_EQ(Identify(bmp, "%w %h"), "6 8");
}

TEST_F(MainWindowSaveTest, CloseStopsWhenTheSaveAsItLeadsToIsCancelled) {
  ASSERT_TRUE(f->OpenFile(jpeg));
  ASSERT_TRUE(f->qCanvas1.uc_DIBFilter->DIBRotate90(*f->qCanvas1.uc_DIB, false));
  test::Pump();
  // A name that is no file of its own (as a new image has): Save goes to Save As.
  f->LastFilename("新建");
  answer = 6;
  bool opened = false;
  test::WhenDialogOpens([&](HWND dlg) {
    opened = true;
    SendMessage(GetDlgItem(dlg, IDCANCEL), BM_CLICK, 0, 0);
  });
  f->mnuClose_Click();
  EXPECT_TRUE(opened);
  EXPECT_FALSE(MdlMain::DialogAccepted);
  EXPECT_EQ(f->m_UndoPos, 2);
  EXPECT_EQ(f->LastFilename(), "新建");
  // No: the close goes ahead without saving.
  answer = 7;
  f->mnuClose_Click();
  EXPECT_TRUE(MdlMain::DialogAccepted);
  EXPECT_EQ(f->m_UndoPos, 0);
}

}  // namespace
}  // namespace docsavetest
