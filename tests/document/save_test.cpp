// Save and Save As: the writers by type with the save options, the copy
// decision of BMP writing, which command Save ends in, the option dialogs on
// the way, and failed saves that leave the old file as it was.
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include "Controls/shared/MdlMain.h"
#include "document/frmBMP.h"
#include "document/frmJpeg.h"
#include "document/frmTGA.h"
#include "document/mDocSave.h"
#include "platform/comdlg/comdlg.h"
#include "tests/document/docsave_fixture.h"
#include "tests/support/image/dib_fixtures.h"

namespace docsavetest {
namespace {

using namespace plat;
using imgtest::MakeImage;

// 4 x 2 pictures; the colours survive 5-6-5 and 4-bit palettes unchanged.
const std::vector<uint32_t> kRGB = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF, 0x000000, 0xFFFF00, 0x00FFFF, 0xFF00FF};
const std::vector<uint32_t> kPal = {0x000000, 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF, 0xFFFF00, 0x00FFFF, 0xFF00FF};
const std::vector<uint32_t> kIdx = {1, 2, 3, 4, 0, 5, 6, 7};

void Make(cDIB& d, int bits, int picType = 1) {
  std::vector<uint32_t> argb;
  for (uint32_t c : kRGB) argb.push_back(0xFF000000u | c);
  bool made = bits == 24  ? MakeImage(d, 4, 2, 24, kRGB)
              : bits == 32 ? MakeImage(d, 4, 2, 32, argb)
              : bits == 8  ? MakeImage(d, 4, 2, 8, kIdx, kPal)
                           : MakeImage(d, 4, 2, 1, {1, 0, 1, 0, 0, 1, 0, 1}, {0x000000, 0xFFFFFF});
  ASSERT_TRUE(made);
  d.picType(picType);
}

// ---- writers ----

TEST(BmpCopyDecision, ConvertedCopyOnlyWhereTheBmpWriterCannotWriteDirectly) {
  struct Case {
    int storage, saveBits;
    bool copy;
  } cases[] = {
      {24, 24, false}, {32, 16, false}, {8, 4, false}, {8, 8, false}, {32, 32, false},
      {8, 24, true},   {8, 16, true},   {24, 16, true}, {32, 24, true}, {24, 32, true},
      {1, 4, true},    {1, 8, true},    {4, 8, true},  {1, 1, false},
      {24, 0, false},  // no depth chosen: the storage depth
  };
  for (const Case& c : cases)
    EXPECT_EQ(mDocSave::NeedsBmpCopy(c.storage, c.saveBits), c.copy) << c.storage << " -> " << c.saveBits;
}

TEST_F(SaveDocTest, BmpWritingAtEachDepthKeepsTheColours) {
  struct Case {
    int storage, saveBits, layout;
    int fileBits;
  } cases[] = {
      {24, 24, 0, 24},  // directly
      {32, 16, 1, 16},  // 32-bit storage in the 5-6-5 layout, no copy
      {32, 16, 0, 16},  // 5-5-5
      {8, 4, 0, 4},     // indexed storage at 4 bits, no copy
      {8, 24, 0, 24},   // a white 24-bit copy with the palette applied
      {8, 8, 0, 8},
      {32, 24, 0, 24},
      {24, 32, 0, 32},
      {24, 0, 0, 24},   // no depth chosen: the storage depth
  };
  for (const Case& c : cases) {
    cDIB S;
    Make(S, c.storage);
    MdlMain::SaveBits = static_cast<uint8_t>(c.saveBits);
    MdlMain::Save16Layout = static_cast<uint8_t>(c.layout);
    const std::string F = root + "/w" + std::to_string(c.storage) + "_" + std::to_string(c.saveBits) + "_" +
                          std::to_string(c.layout) + ".bmp";
    ASSERT_TRUE(mDocSave::WriteBMP(S, F)) << F;
    EXPECT_EQ(BmpBits(F), c.fileBits) << F;
    EXPECT_EQ(MagickRGB(F), kRGB) << F;
  }
  // A two-tone image at 8 bits: the black and white palette goes along.
  cDIB S;
  Make(S, 1);
  MdlMain::SaveBits = 8;
  ASSERT_TRUE(mDocSave::WriteBMP(S, root + "/bw8.bmp"));
  EXPECT_EQ(BmpBits(root + "/bw8.bmp"), 8);
  EXPECT_EQ(MagickRGB(root + "/bw8.bmp"),
            (std::vector<uint32_t>{0xFFFFFF, 0, 0xFFFFFF, 0, 0, 0xFFFFFF, 0, 0xFFFFFF}));
}

TEST_F(SaveDocTest, ThirtyTwoBitPicturesGoOnWhiteForPcxAndTwentyFourBitBmp) {
  // Fully transparent pixels become the white of the copy, opaque ones stay.
  cDIB S;
  ASSERT_TRUE(MakeImage(S, 2, 1, 32, {0x00000000u, 0xFF0000FFu}));
  ASSERT_TRUE(mDocSave::WritePCX(S, root + "/a.pcx"));
  EXPECT_EQ(Identify(root + "/a.pcx", "%m %w %h"), "PCX 2 1");
  EXPECT_EQ(MagickRGB(root + "/a.pcx"), (std::vector<uint32_t>{0xFFFFFF, 0x0000FF}));
  MdlMain::SaveBits = 24;
  ASSERT_TRUE(mDocSave::WriteBMP(S, root + "/a.bmp"));
  EXPECT_EQ(MagickRGB(root + "/a.bmp"), (std::vector<uint32_t>{0xFFFFFF, 0x0000FF}));
}

TEST_F(SaveDocTest, EachTypeIsWrittenWithTheOptionsInForce) {
  cDIB S;
  Make(S, 24);
  MdlMain::JpegQuality = 37;
  ASSERT_TRUE(mDocSave::WriteType(S, root + "/q.jpg", 2));
  EXPECT_EQ(Identify(root + "/q.jpg", "%m %Q"), "JPEG 37");
  ASSERT_TRUE(mDocSave::WriteType(S, root + "/t.tif", 6));
  // TIFF: 24 bits per pixel, no compression.
  EXPECT_EQ(Identify(root + "/t.tif", "%m %C %z %[channels]"), "TIFF None 8 srgb");
  ASSERT_TRUE(mDocSave::WriteType(S, root + "/p.png", 4));
  EXPECT_EQ(MagickRGB(root + "/p.png"), kRGB);
  ASSERT_TRUE(mDocSave::WriteType(S, root + "/g.gif", 3));
  EXPECT_EQ(MagickRGB(root + "/g.gif"), kRGB);
  MdlMain::SaveRLE = true;
  MdlMain::SaveFlipRows = true;
  ASSERT_TRUE(mDocSave::WriteType(S, root + "/r.tga", 5));
  EXPECT_EQ(Identify(root + "/r.tga", "%m %C"), "TGA RLE");
  EXPECT_EQ(MagickRGB(root + "/r.tga"), kRGB);
  ASSERT_TRUE(mDocSave::WriteType(S, root + "/x.pcx", 7));
  EXPECT_EQ(MagickRGB(root + "/x.pcx"), kRGB);
  // No writer for icons and unknown types.
  EXPECT_FALSE(mDocSave::WriteType(S, root + "/i.ico", 8));
  EXPECT_FALSE(mDocSave::WriteType(S, root + "/u.bin", 0));
  EXPECT_FALSE(std::filesystem::exists(root + "/i.ico"));
}

// ---- the commands ----

struct Doc {
  cDIB image;
  std::string name;
  std::string caption;
  mDocSave::Document d;
  Doc() {
    d.image = &image;
    d.LastFilename = &name;
    d.SetCaption = [this](const std::string& c) { caption = c; };
  }
};

// The Save As dialog: records that it opened, then types a name and picks a
// type (or cancels when name is empty).
struct SaveAsScript {
  bool opened = false;
  int32_t shownIndex = 0;
  std::string shownFolder;
  void Arm(const std::string& name, int type) {
    test::WhenDialogOpens([this, name, type](HWND dlg) {
      opened = true;
      shownIndex = static_cast<int32_t>(SendMessage(GetDlgItem(dlg, cmb1), CB_GETCURSEL, 0, 0)) + 1;
      if (name.empty()) {
        SendMessage(GetDlgItem(dlg, IDCANCEL), BM_CLICK, 0, 0);
        return;
      }
      SendMessage(GetDlgItem(dlg, cmb1), CB_SETCURSEL, type - 1, 0);
      SendMessage(dlg, WM_COMMAND, MAKEWPARAM(cmb1, CBN_SELCHANGE), static_cast<LPARAM>(GetDlgItem(dlg, cmb1).v));
      SetDlgItemText(dlg, edt1, name.c_str());
      SendMessage(GetDlgItem(dlg, IDOK), BM_CLICK, 0, 0);
    });
  }
};

void ClickButton(QButtonXP& b) {
  test::Click(b.hWnd(), 10, 10);
  test::Pump();
}

TEST_F(SaveDocTest, SaveWritesTheDocumentOrGoesToSaveAs) {
  // Each row: the document's name and type; whether Save As opens; whether
  // the file under the name is rewritten.
  const std::string own = root + "/own.png";
  struct Case {
    std::string name;
    int type;
    bool saveAs;
  } cases[] = {
      {own, 4, false},               // its own file: written in place
      {"", 4, true},                 // no name
      {"新建", 1, true},             // a new image's bare name: never a file in the current folder
      {root + "/icon.ico", 8, true},  // no writer for the type: nothing is deleted
      {root + "/what.bin", 0, true},
  };
  for (const Case& c : cases) {
    Doc doc;
    Make(doc.image, 24, c.type);
    doc.name = c.name;
    WriteFile(own, "old");
    WriteFile(root + "/icon.ico", "icon");
    SaveAsScript script;
    script.Arm("", 0);
    const bool saved = mDocSave::Save(doc.d);
    test::WhenDialogOpens(nullptr);
    EXPECT_EQ(script.opened, c.saveAs) << c.name;
    EXPECT_EQ(saved, !c.saveAs) << c.name;  // Save As was cancelled
    EXPECT_EQ(doc.name, c.name);
    if (c.name == own) EXPECT_EQ(MagickRGB(own), kRGB);
    else EXPECT_EQ(ReadFile(own), (Bytes{'o', 'l', 'd'}));
    EXPECT_EQ(ReadFile(root + "/icon.ico"), (Bytes{'i', 'c', 'o', 'n'}));
  }
  // Without a picture nothing happens.
  Doc empty;
  empty.name = own;
  SaveAsScript script;
  script.Arm("", 0);
  EXPECT_FALSE(mDocSave::Save(empty.d));
  test::WhenDialogOpens(nullptr);
  EXPECT_FALSE(script.opened);
}

TEST_F(SaveDocTest, SaveAsTakesNameCaptionAndTypeOnlyWhenWritten) {
  Doc doc;
  Make(doc.image, 24, 2);
  doc.name = root + "/first.jpg";
  WriteFile(doc.name, "jpeg");  // the dialog starts in the folder of the document's file
  // PNG: no option dialog; the document becomes a PNG document of that name.
  SaveAsScript script;
  script.Arm("second.png", 4);
  ASSERT_TRUE(mDocSave::SaveAs(doc.d));
  EXPECT_EQ(script.shownIndex, 2);  // the dialog started on the document's type
  EXPECT_EQ(doc.name, root + "/second.png");
  EXPECT_EQ(doc.caption, "Lumora 0.2.1039 Beta - " + root + "/second.png");
  EXPECT_EQ(doc.image.picType(), 4);
  EXPECT_EQ(Identify(doc.name, "%m"), "PNG");
  // A later Save writes the type now in force.
  std::filesystem::remove(doc.name);
  ASSERT_TRUE(mDocSave::Save(doc.d));
  EXPECT_EQ(Identify(doc.name, "%m"), "PNG");

  // Cancelled in the file dialog: nothing changes.
  script.Arm("", 0);
  EXPECT_FALSE(mDocSave::SaveAs(doc.d));
  EXPECT_EQ(doc.name, root + "/second.png");
  EXPECT_EQ(doc.image.picType(), 4);

  // TGA with its options: the dialog's OK decides.
  frmTGA& tga = rt::Default<frmTGA>();
  tga.Events.Activate = [&] {
    tga.chkRLE.Value(1);
    ClickButton(tga.cmdCancel);
  };
  script.Arm("third.tga", 5);
  EXPECT_FALSE(mDocSave::SaveAs(doc.d));
  EXPECT_FALSE(std::filesystem::exists(root + "/third.tga"));
  EXPECT_FALSE(MdlMain::SaveRLE);
  EXPECT_EQ(doc.name, root + "/second.png");
  tga.Events.Activate = [&] {
    tga.chkRLE.Value(1);
    ClickButton(tga.cmdOK);
  };
  script.Arm("third.tga", 5);
  EXPECT_TRUE(mDocSave::SaveAs(doc.d));
  tga.Events.Activate = nullptr;
  EXPECT_TRUE(MdlMain::SaveRLE);
  EXPECT_EQ(Identify(root + "/third.tga", "%m %C"), "TGA RLE");
  EXPECT_EQ(doc.image.picType(), 5);

  // JPEG: the quality chosen in the dialog is written and kept.
  frmJpeg& jpg = rt::Default<frmJpeg>();
  jpg.Events.Activate = [&] {
    jpg.qmsJpeg.Value(55);
    ClickButton(jpg.cmdOK);
  };
  script.Arm("fourth.jpg", 2);
  EXPECT_TRUE(mDocSave::SaveAs(doc.d));
  jpg.Events.Activate = nullptr;
  EXPECT_EQ(MdlMain::JpegQuality, 55);
  EXPECT_EQ(Identify(root + "/fourth.jpg", "%m %Q"), "JPEG 55");

  // BMP at the depth chosen in its dialog.
  frmBMP& bmp = rt::Default<frmBMP>();
  bmp.Events.Activate = [&] {
    bmp.opnBit(32).Value(true);
    ClickButton(bmp.cmdOK);
  };
  script.Arm("fifth.bmp", 1);
  EXPECT_TRUE(mDocSave::SaveAs(doc.d));
  bmp.Events.Activate = nullptr;
  EXPECT_EQ(MdlMain::SaveBits, 32);
  EXPECT_EQ(BmpBits(root + "/fifth.bmp"), 32);
  EXPECT_EQ(MagickRGB(root + "/fifth.bmp"), kRGB);
  EXPECT_EQ(doc.image.picType(), 1);
}

// ---- failed saves ----

// Sets or clears the immutable flag of a folder (so that even root cannot
// create files in it); false when the file system refuses.
bool ImmutableDir(const std::string& dir, bool on) {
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

TEST_F(SaveDocTest, AFailedSaveLeavesTheOldFileAndSaysSo) {
  const std::string dir = root + "/locked";
  std::filesystem::create_directory(dir);
  const std::string F = dir + "/photo.bmp";
  const std::string old = "BM an older picture, byte for byte";
  WriteFile(F, old);
  std::filesystem::permissions(dir, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
  // Root is not stopped by the mode: make the folder immutable as well.
  const bool rootUser = geteuid() == 0;
  if (rootUser && !ImmutableDir(dir, true)) GTEST_SKIP() << "cannot make a folder read-only for root here";

  for (int type : {1, 2, 4, 5, 6, 7}) {
    Doc doc;
    Make(doc.image, 24, type);
    doc.name = F;
    formtest::BoxSeen box;
    drive.AnswerBox(IDOK, &box);
    EXPECT_FALSE(mDocSave::Save(doc.d)) << type;
    EXPECT_TRUE(box.seen) << type;
    EXPECT_EQ(box.title, MdlMain::AppTitle);
    EXPECT_EQ(box.text, mDocSave::SaveFailedText(F));
    EXPECT_EQ(ReadFile(F), Bytes(old.begin(), old.end())) << type;
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), {}), 1) << type;  // no leftovers
  }
  if (rootUser) ImmutableDir(dir, false);
}

TEST_F(SaveDocTest, AReadOnlyFileInAWritableFolderIsNotReplaced) {
  // 0444: no write permission bit, which holds for the superuser too.
  const std::string F = root + "/readonly.bmp";
  const std::string old = "BM a read-only picture";
  for (int type : {1, 2, 4, 5, 6, 7}) {
    WriteFile(F, old);
    std::filesystem::permissions(F, std::filesystem::perms::owner_read | std::filesystem::perms::group_read |
                                        std::filesystem::perms::others_read);
    Doc doc;
    Make(doc.image, 24, type);
    doc.name = F;
    formtest::BoxSeen box;
    drive.AnswerBox(IDOK, &box);
    EXPECT_FALSE(mDocSave::Save(doc.d)) << type;
    EXPECT_TRUE(box.seen) << type;
    EXPECT_EQ(box.text, mDocSave::SaveFailedText(F)) << type;
    EXPECT_EQ(ReadFile(F), Bytes(old.begin(), old.end())) << type;
    EXPECT_EQ(std::filesystem::status(F).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::group_read |
                  std::filesystem::perms::others_read)
        << type;
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(root), {}), 1) << type;  // no leftovers
    std::filesystem::remove(F);
  }
  // With its write bit back the same save goes through.
  WriteFile(F, old);
  Doc doc;
  Make(doc.image, 24, 1);
  doc.name = F;
  MdlMain::SaveBits = 24;
  EXPECT_TRUE(mDocSave::Save(doc.d));
  EXPECT_NE(ReadFile(F), Bytes(old.begin(), old.end()));
}

TEST_F(SaveDocTest, TheEditorSurvivesTheFileSizeLimit) {
  // The real program under a file-size limit of 1 KiB (ulimit -f 2) on a
  // display: the screenshot it writes does not fit, so the write fails and
  // the program says so and ends with 1, instead of being killed by SIGXFSZ
  // (the shell would then give 128 + 25).
  const std::string shot = root + "/shot.png", log = root + "/editor.log";
  const std::string cmd = "env -u QT_QPA_PLATFORM xvfb-run -a -s '-screen 0 1024x768x24' sh -c \"ulimit -f 2; exec '" LUMORA_EXE
                          "' --screenshot '" + shot + "'\" > '" + log + "' 2>&1";
  const int status = std::system(cmd.c_str());
  ASSERT_TRUE(WIFEXITED(status)) << cmd;
  EXPECT_EQ(WEXITSTATUS(status), 1) << cmd << "; log in " << log;
  const Bytes said = ReadFile(log);
  EXPECT_NE(std::string(said.begin(), said.end()).find("cannot write"), std::string::npos);
}

TEST_F(SaveDocTest, AFileSizeLimitMidWriteLeavesTheOldFile) {
  const std::string F = root + "/big.bmp";
  const std::string old = "the old file";
  WriteFile(F, old);
  cDIB S;
  ASSERT_TRUE(S.Create(200, 200, 24));
  uint32_t seed = 12345;  // noise, so that no encoder gets it below the limit
  for (int64_t i = 0; i < S.widthBytes() * S.Height(); ++i) {
    seed = seed * 1103515245u + 12345u;
    S.lpBits()[i] = static_cast<uint8_t>(seed >> 16);
  }
  S.picType(1);
  // Writes beyond 4 KiB fail (EFBIG) as on a full disk.
  struct rlimit was;
  getrlimit(RLIMIT_FSIZE, &was);
  auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  struct rlimit small = was;
  small.rlim_cur = 4096;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  MdlMain::SaveBits = 24;
  bool written[3];
  written[0] = mDocSave::WriteType(S, F, 1);
  written[1] = mDocSave::WriteType(S, F, 4);
  written[2] = mDocSave::WriteType(S, F, 7);
  setrlimit(RLIMIT_FSIZE, &was);
  std::signal(SIGXFSZ, oldHandler);
  for (bool w : written) EXPECT_FALSE(w);
  EXPECT_EQ(ReadFile(F), Bytes(old.begin(), old.end()));
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(root), {}), 1);
}

}  // namespace
}  // namespace docsavetest
