// The main window's document dialogs end to end on the offscreen platform:
// Open through the dialog with its preview panel (a JPEG with EXIF, a GIF at
// the frame the panel showed), New through the new-image dialog, and the
// image properties of the open document.
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "document/fDialogEx.h"
#include "document/frmNew.h"
#include "document/frmProp.h"
#include "platform/comdlg/comdlg.h"
#include "tests/app/frmmain_fixture.h"

namespace mwtest {
namespace {

using namespace plat;

// Returns the list view inside the dialog's lst2 control, found by kFileListId; every step of
// SelectFile looks it up again this way.
HWND FileList(HWND dlg) { return GetDlgItem(GetDlgItem(dlg, lst2), kFileListId); }

void SelectFile(HWND dlg, const std::string& name) {
  // Compares each row's text with the name and selects and focuses the first exact match. If no
  // row matches, it records a non-fatal failure and returns, so the test goes on.
  const int n = static_cast<int>(SendMessage(FileList(dlg), LVM_GETITEMCOUNT, 0, 0));
  for (int i = 0; i < n; ++i) {
    char buf[256] = {};
    TextOutBuf out{buf, sizeof buf};
    LVITEM it;
    // The text request carries a TextOutBuf pointer, not the buffer itself; that object bounds the
    // copy to the 256 bytes of buf.
    it.pszText = reinterpret_cast<const char*>(&out);
    it.cchTextMax = sizeof buf;
    SendMessage(FileList(dlg), LVM_GETITEMTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&it));
    if (name != buf) continue;
    LVITEM sel;
    sel.state = sel.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    SendMessage(FileList(dlg), LVM_SETITEMSTATE, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&sel));
    test::Pump();
    return;
  }
  ADD_FAILURE() << "no file " << name;
}

class DocDialogsTest : public MainWindowTest {
 protected:
  // Copies a codec fixture into the test's temporary folder under a new name, overwriting any
  // earlier copy, and returns the new path.
  std::string Fixture(const std::string& name, const std::string& as) {
    const std::string to = TempFile(as);
    std::filesystem::copy_file(std::string(CODEC_FIXTURES) + "/" + name, to,
                               std::filesystem::copy_options::overwrite_existing);
    return to;
  }
};

TEST_F(DocDialogsTest, OpenThroughThePreviewDialog) {
  const std::string jpeg = Fixture("pc_exif.jpg", "photo.jpg");
  Fixture("pc_anim.gif", "anim.gif");
  f->LastFilename(jpeg);  // the dialog starts in its folder
  std::string shown;
  // The handler is registered before the menu command because the dialog is modal. Posting IDOK
  // lets the dialog close once the handler returns.
  test::WhenDialogOpens([&](HWND dlg) {
    SelectFile(dlg, "photo.jpg");
    shown = GetWindowText(GetDlgItem(dlg, edt1));
    PostMessage(dlg, WM_COMMAND, IDOK, 0);
  });
  f->mnuOpen_Click();
  EXPECT_EQ(shown, "photo.jpg");
  EXPECT_EQ(f->Caption(), MdlMain::AppTitle + " - " + jpeg);
  ASSERT_TRUE(f->qCanvas1.uc_DIB);
  EXPECT_EQ(f->qCanvas1.uc_DIB->Width(), 16);
  EXPECT_EQ(f->qCanvas1.uc_DIB->picType(), 2);
  // A freshly opened document holds exactly one undo state.
  EXPECT_EQ(f->m_UndoPos, 1);
  EXPECT_EQ(f->lblSize(0).Caption(), "宽：16");

  // The GIF at the third frame the panel showed.
  test::WhenDialogOpens([&](HWND dlg) {
    SelectFile(dlg, "anim.gif");
    // Two clicks on each loaded preview panel's cmdIndex(1) step the previewed frame from 0 to 2.
    // That matches the PicIndex of 2 used for the reference decode below.
    for (int i = 0; i < 2; ++i) {
      for (rt::Form* p : rt::Form::Loaded())
        if (auto* panel = dynamic_cast<fDialogEx*>(p)) drive.Click(panel->cmdIndex(1));
    }
    PostMessage(dlg, WM_COMMAND, IDOK, 0);
  });
  f->mnuOpen_Click();
  // Decodes frame 2 straight from the file as the reference. The check compares width, depth and
  // every byte of widthBytes times Height.
  cDIB third;
  third.PicIndex = 2;
  ASSERT_TRUE(third.CreateFromFile(TempFile("anim.gif"), false));
  cDIB& d = *f->qCanvas1.uc_DIB;
  ASSERT_EQ(d.Width(), third.Width());
  ASSERT_EQ(d.ColorBit(), third.ColorBit());
  EXPECT_EQ(std::memcmp(d.lpBits(), third.lpBits(), static_cast<size_t>(d.widthBytes() * d.Height())), 0);
  EXPECT_EQ(f->LastFilename(), TempFile("anim.gif"));

  // Cancel changes nothing.
  test::WhenDialogOpens([&](HWND dlg) { PostMessage(dlg, WM_COMMAND, IDCANCEL, 0); });
  f->mnuOpen_Click();
  EXPECT_EQ(f->LastFilename(), TempFile("anim.gif"));
}

TEST_F(DocDialogsTest, NewImageBecomesTheDocument) {
  // drive.When registers the handler for the new-image form, and drive.Run then invokes the
  // command that shows it.
  drive.When<frmNew>([&](frmNew& d) {
    d.txtName.Text("画布");
    d.txtWidth.Text("120");
    d.txtHeight.Text("80");
    d.cmbColorMode.ListIndex(1);
    // The drop-down is opened only for the screenshot and closed again before OK.
    SendMessage(d.cmbBackMode.hWnd(), CB_SHOWDROPDOWN, TRUE, 0);
    formtest::FormDriver::Capture(d, "main_new_dialog.png");
    SendMessage(d.cmbBackMode.hWnd(), CB_SHOWDROPDOWN, FALSE, 0);
    drive.Click(d.cmdOK);
  });
  drive.Run([&] { f->mnuNew_Click(); });
  ASSERT_TRUE(MdlMain::DialogAccepted);
  EXPECT_EQ(f->Caption(), MdlMain::AppTitle + " - 画布");
  EXPECT_EQ(f->LastFilename(), "画布");
  ASSERT_TRUE(f->qCanvas1.uc_DIB);
  EXPECT_EQ(f->qCanvas1.uc_DIB->Width(), 120);
  EXPECT_EQ(f->qCanvas1.uc_DIB->ColorBit(), 32);
  EXPECT_EQ(f->qCanvas1.uc_DIB->picType(), 1);
  // The save depth stays 24 even though the canvas is 32-bit.
  EXPECT_EQ(MdlMain::SaveBits, 24);
  EXPECT_EQ(f->m_UndoPos, 1);
  EXPECT_TRUE(f->mnuSave.Enabled());
  EXPECT_TRUE(IsWindowEnabled(f->hWnd()));
  // One state: Undo changes nothing.
  f->Undo();
  EXPECT_EQ(f->m_UndoPos, 1);
  // A new image names no file: closing it asks.
  f->mnuClose_Click();
  // Closing the unsaved new image asks exactly once, and the question names the image.
  ASSERT_EQ(questions.size(), 1u);
  EXPECT_NE(questions[0].find("画布"), std::string::npos);

  // Cancel leaves the canvas empty and the commands disabled.
  drive.When<frmNew>([&](frmNew& d) { drive.Click(d.cmdCancel); });
  drive.Run([&] { f->mnuNew_Click(); });
  EXPECT_FALSE(MdlMain::DialogAccepted);
  EXPECT_FALSE(f->mnuSave.Enabled());
  EXPECT_EQ(f->Caption(), MdlMain::AppTitle);
}

TEST_F(DocDialogsTest, PropertiesOfTheOpenDocument) {
  const std::string jpeg = Fixture("pc_exif.jpg", "photo.jpg");
  // Opens the file directly, without the dialog, so only the properties form is driven.
  ASSERT_TRUE(f->OpenFile(jpeg));
  std::string width, name, type;
  bool exifTab = false;
  drive.When<frmProp>([&](frmProp& d) {
    width = d.lblPicW.Caption();
    name = d.lblFileName.Text();
    type = d.lblPicType.Caption();
    // Tab 2 appears here because the JPEG fixture carries EXIF data.
    exifTab = d.QTab1.TabVisible(2);
    drive.Click(d.cmdOK);
  });
  drive.Run([&] { f->mnuImageProp_Click(); });
  EXPECT_EQ(width, "16 像素");
  EXPECT_EQ(name, "photo.jpg");
  EXPECT_EQ(type, "JPG");
  EXPECT_TRUE(exifTab);
}

}  // namespace
}  // namespace mwtest
