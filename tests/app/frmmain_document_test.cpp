// The document: Open and Close with their save question, the main window's
// own question at shutdown, the undo history's counters and files, the
// commands that follow the document and the zoom list.
#include <cstring>
#include <functional>
#include <fstream>
#include <iterator>

#include "codecs/mGDIpEx.h"
#include "filters/frame/cDIBFilter.h"
#include "fuzz/hostile_files.h"
#include "platform/comdlg/comdlg.h"
#include "tests/app/frmmain_fixture.h"

using namespace plat;
using namespace plat::rt;

namespace mwtest {
namespace {

// A W x H 24-bit BMP filled with one grey value.
void WriteBmp(const std::string& path, int w, int h, uint8_t grey) {
  cDIB d;
  ASSERT_TRUE(d.Create(w, h, 24));
  const PixelRows r = d.Rows();
  std::memset(r.bits, grey, static_cast<size_t>(r.stride) * static_cast<size_t>(h));
  ASSERT_TRUE(d.SaveBMP(path));
}

// A line of /proc/self/status in KiB (VmRSS, VmHWM); -1 when absent.
int64_t StatusKiB(const char* key) {
  std::ifstream in("/proc/self/status");
  const std::string k = std::string(key) + ":";
  for (std::string line; std::getline(in, line);)
    if (line.rfind(k, 0) == 0) return std::stoll(line.substr(k.size()));
  return -1;
}

// How far the resident size peaks above where it stands now while `run` runs.
template <class Run>
int64_t PeakGrowthKiB(Run run) {
  std::ofstream("/proc/self/clear_refs") << "5";
  const int64_t before = StatusKiB("VmRSS");
  run();
  return StatusKiB("VmHWM") - before;
}

bool WriteBytes(const std::string& path, const hostile::Bytes& b) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
  return static_cast<bool>(out);
}

std::string Bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class DocumentTest : public MainWindowTest {
 protected:
  // What becomes of the document's file before the question: kept, removed,
  // or replaced by a folder so that Save cannot write it.
  enum FileState { kKept, kRemoved, kBlocked };
  void SetFile(FileState s) {
    if (s == kKept) return;
    std::filesystem::remove(path);
    if (s == kRemoved) return;
    std::filesystem::create_directories(path + "/inside");
    // Save reports the failure in a message box: OK it.
    plat::test::WhenDialogOpens([](HWND box) { PostMessage(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0); });
  }
  void UnblockFile() {
    std::error_code ec;
    if (std::filesystem::is_directory(path)) std::filesystem::remove_all(path, ec);
  }
  // Opens a 40 x 30 grey-0 image as the document.
  void OpenSample(int w = 40, int h = 30) {
    path = TempFile("sample.bmp");
    WriteBmp(path, w, h, 0);
    ASSERT_TRUE(f->OpenFile(path));
  }
  // One recorded change: the whole image becomes grey k.
  void Change(uint8_t k) {
    cDIB& d = *f->qCanvas1.uc_DIB;
    const PixelRows r = d.Rows();
    std::memset(r.bits, k, static_cast<size_t>(r.stride) * static_cast<size_t>(d.Height()));
    f->CV_SetFinish();
  }
  // The grey value of the canvas image now.
  int Grey() { return f->qCanvas1.uc_DIB->Rows().bits[0]; }
  std::string path;
};

TEST_F(DocumentTest, OpenMakesTheFileTheDocument) {
  OpenSample();
  EXPECT_EQ(f->LastFilename(), path);
  EXPECT_EQ(f->Caption(), "Lumora 1.0.0 Beta - " + path);
  EXPECT_EQ(f->qCanvas1.uc_DIB->Width(), 40);
  EXPECT_EQ(MdlMain::JpegQuality, 80);
  EXPECT_EQ(MdlMain::SaveBits, 24);
  EXPECT_FALSE(MdlMain::SaveRLE);
  EXPECT_EQ(f->lblSize(0).Caption(), "宽：40");
  EXPECT_EQ(f->lblSize(1).Caption(), "高：30");
  // The commands that need a document, then the colour mode's (RGB).
  EXPECT_TRUE(f->mnu_Edit.Enabled());
  EXPECT_TRUE(f->mnu_Image.Enabled());
  EXPECT_TRUE(f->mnu_Color.Enabled());
  EXPECT_TRUE(f->mnu_Selection.Enabled());
  EXPECT_TRUE(f->mnu_Filter.Enabled());
  EXPECT_TRUE(f->mnuTextImage(0).Enabled());
  EXPECT_TRUE(f->mnuSave.Enabled());
  EXPECT_TRUE(f->cmdToolbar(2).Enabled());
  EXPECT_TRUE(f->qFrameLeft.Enabled());
  EXPECT_TRUE(f->mnuColorMode(3).Checked());
  EXPECT_FALSE(f->mnuColorTable.Enabled());
  // History: one state, file 000 a byte copy of the opened file.
  EXPECT_EQ(f->m_UndoPos, 1);
  EXPECT_EQ(f->m_UndoTop, 1);
  EXPECT_EQ(Bytes(f->UndoFileName(0)), Bytes(path));
  // The open dialog starts on the last name after Close.
  f->mnuClose_Click();
  EXPECT_EQ(f->LastFilename(), path);
  EXPECT_FALSE(f->mnu_Filter.Enabled());
}

TEST_F(DocumentTest, OpenDecodesThePathTheDialogReturnedAndKeepsTheDocumentOnFailure) {
  OpenSample();
  const std::string other = TempFile("other.bmp");
  WriteBmp(other, 12, 34, 200);
  f->AskOpenFile = [&] { return other; };
  f->mnuOpen_Click();
  EXPECT_EQ(f->LastFilename(), other);
  EXPECT_EQ(f->qCanvas1.uc_DIB->Height(), 34);
  EXPECT_EQ(Grey(), 200);
  // A damaged file and a cancelled dialog leave the document as it is.
  const std::string bad = TempFile("bad.bmp");
  std::ofstream(bad) << "BM not an image";
  f->AskOpenFile = [&] { return bad; };
  f->mnuOpen_Click();
  f->AskOpenFile = [] { return std::string(); };
  f->mnuOpen_Click();
  EXPECT_EQ(f->LastFilename(), other);
  EXPECT_EQ(f->m_UndoPos, 1);
  EXPECT_TRUE(questions.empty());
}

TEST_F(DocumentTest, OpeningAJpegMovesTheBarWithItsDecode) {
  // 256 x 3000: a decode of many rows.
  cDIB tall;
  ASSERT_TRUE(tall.Create(256, 3000, 24));
  const PixelRows r = tall.Rows();
  for (int y = 0; y < 3000; ++y)
    for (int x = 0; x < 256 * 3; ++x) r.Row(y)[x] = static_cast<uint8_t>(x * 5 + y);
  path = TempFile("tall.jpg");
  ASSERT_TRUE(mGDIpEx::SaveImageGDIP(tall, path, 2, 90));
  std::vector<int32_t> steps;
  f->BusyStepShown = [&](int32_t step) { steps.push_back(step); };
  ASSERT_TRUE(f->OpenFile(path));
  // 0 at the start, 90 once the picture is read, 95 once it is placed; the
  // decode fills the bar between 0 and 90, a step at a time (as its time
  // goes: the first step counts the file's reading too).
  ASSERT_FALSE(steps.empty());
  EXPECT_EQ(steps.front(), 0);
  EXPECT_TRUE(std::is_sorted(steps.begin(), steps.end()));
  EXPECT_EQ(steps.back(), frmMain::kPlacedStep);
  const auto decoding = std::count_if(steps.begin(), steps.end(), [](int32_t s) { return s > 0 && s < frmMain::kReadStep; });
  EXPECT_GE(decoding, 10);
  for (int32_t upTo : {45, frmMain::kReadStep - 1})
    EXPECT_NE(std::find_if(steps.begin(), steps.end(), [&](int32_t s) { return s > upTo - 45 && s <= upTo; }),
              steps.end())
        << "no step of the decode in (" << upTo - 45 << ", " << upTo << "]";
  EXPECT_FALSE(f->qProgressBar1.Visible());
}

TEST_F(DocumentTest, CloseAsksOnlyWhenWorkMayBeLost) {
  struct Case {
    const char* what;
    int changes;
    FileState file;
    int16_t answer;
    bool asked, closed;
  } cases[] = {
      {"opened, unchanged", 0, kKept, 7, false, true},
      {"one change, No", 1, kKept, 7, true, true},
      {"one change, Cancel", 1, kKept, 2, true, false},
      {"one change, Yes, saved", 1, kKept, 6, true, true},
      {"file gone, unchanged, No", 0, kRemoved, 7, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    UnblockFile();
    OpenSample();
    for (int k = 0; k < c.changes; ++k) Change(static_cast<uint8_t>(10 + k));
    SetFile(c.file);
    questions.clear();
    answer = c.answer;
    f->mnuClose_Click();
    EXPECT_EQ(questions.size(), c.asked ? 1u : 0u);
    if (c.asked) {
      EXPECT_EQ(questions[0], "是否保存图片“" + path + "”？");
    }
    EXPECT_EQ(MdlMain::DialogAccepted, c.closed);
    EXPECT_EQ(f->m_UndoPos == 0, c.closed);
    EXPECT_EQ(f->Caption() == MdlMain::AppTitle, c.closed);
    if (c.answer == 6 && c.closed) {
      // Saved: the file holds the change.
      cDIB saved;
      ASSERT_TRUE(saved.CreateFromFile(path, false));
      EXPECT_EQ(saved.Rows().bits[0], 10);
    }
    answer = 7;
    f->mnuClose_Click();
  }
  UnblockFile();
  // Nothing open: no question, the empty state again.
  questions.clear();
  f->mnuClose_Click();
  EXPECT_TRUE(questions.empty());
  EXPECT_TRUE(MdlMain::DialogAccepted);
}

TEST_F(DocumentTest, CancelledQuestionOfOpenKeepsTheOldDocument) {
  OpenSample();
  Change(50);
  const std::string other = TempFile("other.bmp");
  WriteBmp(other, 8, 8, 1);
  answer = 2;
  EXPECT_FALSE(f->OpenFile(other));
  EXPECT_EQ(f->LastFilename(), path);
  EXPECT_EQ(f->m_UndoPos, 2);
  EXPECT_EQ(Grey(), 50);
  EXPECT_EQ(f->Caption(), "Lumora 1.0.0 Beta - " + path);
}

TEST_F(DocumentTest, ShutdownQuestionMatrix) {
  struct Case {
    const char* what;
    int changes;
    bool textTool;
    FileState file;
    int16_t answer;
    bool asked, unloaded;
  } cases[] = {
      {"text tool open", 1, true, kKept, 7, false, false},
      {"changed, Cancel", 1, false, kKept, 2, true, false},
      {"changed, Yes, saved", 1, false, kKept, 6, true, true},
      {"changed, No", 1, false, kKept, 7, true, true},
      {"one state: no question", 0, false, kKept, 2, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (!f->IsLoaded()) {
      f = std::make_unique<frmMain>();
      f->AskSave = [this](const std::string& p) {
        questions.push_back(p);
        return answer;
      };
      f->Show();
      mDataPtr::MapDataPointers();
    }
    answer = 7;
    UnblockFile();
    OpenSample();
    for (int k = 0; k < c.changes; ++k) Change(static_cast<uint8_t>(10 + k));
    SetFile(c.file);
    f->TextToolOpen = c.textTool;
    if (c.textTool) f->btnTool(8).Value(true);
    questions.clear();
    answer = c.answer;
    MdlMain::DialogAccepted = true;
    EXPECT_EQ(f->Unload(1), c.unloaded);
    EXPECT_EQ(questions.size(), c.asked ? 1u : 0u);
    EXPECT_EQ(f->IsLoaded(), !c.unloaded);
    if (c.asked && !c.unloaded) {
      EXPECT_FALSE(MdlMain::DialogAccepted);
    }
    f->TextToolOpen = false;
  }
  UnblockFile();
}

TEST_F(DocumentTest, UndoHistoryCountersAndFiles) {
  OpenSample();
  const std::string handle = std::to_string(static_cast<int32_t>(f->hWnd()));
  EXPECT_EQ(f->UndoFileName(3), f->m_TempPath + "tmp" + handle + "003.qsx");
  // 19 changes: files 000..019, position 20.
  for (int k = 1; k <= 19; ++k) Change(static_cast<uint8_t>(k));
  EXPECT_EQ(f->m_UndoPos, 20);
  EXPECT_EQ(f->m_UndoTop, 20);
  EXPECT_TRUE(std::filesystem::exists(f->UndoFileName(19)));
  EXPECT_FALSE(std::filesystem::exists(f->UndoFileName(20)));
  // The 20th drops the opened state: 000..019 hold states 1..20.
  Change(20);
  EXPECT_EQ(f->m_UndoPos, 20);
  EXPECT_FALSE(std::filesystem::exists(f->UndoFileName(20)));
  cDIB first;
  ASSERT_TRUE(first.CreateFromFile(f->UndoFileName(0), false));
  EXPECT_EQ(first.Rows().bits[0], 1);
  // 25 changes: the oldest state Undo reaches is the one after the 6th.
  for (int k = 21; k <= 25; ++k) Change(static_cast<uint8_t>(k));
  for (int k = 0; k < 25; ++k) f->Undo();
  EXPECT_EQ(f->m_UndoPos, 1);
  EXPECT_EQ(Grey(), 6);
  for (int k = 0; k < 3; ++k) f->Redo();
  EXPECT_EQ(Grey(), 9);
  EXPECT_EQ(f->m_UndoPos, 4);
  EXPECT_EQ(f->m_UndoTop, 20);
}

TEST_F(DocumentTest, ChangeAfterUndoDropsTheRedoStates) {
  OpenSample();
  for (int k = 1; k <= 4; ++k) Change(static_cast<uint8_t>(k * 10));
  ASSERT_EQ(f->m_UndoPos, 5);
  f->Undo();
  f->Undo();
  EXPECT_EQ(Grey(), 20);
  Change(99);
  EXPECT_EQ(f->m_UndoPos, 4);
  EXPECT_EQ(f->m_UndoTop, 4);
  EXPECT_FALSE(std::filesystem::exists(f->UndoFileName(4)));
  cDIB third;
  ASSERT_TRUE(third.CreateFromFile(f->UndoFileName(3), false));
  EXPECT_EQ(third.Rows().bits[0], 99);
  f->Redo();
  EXPECT_EQ(f->m_UndoPos, 4);
  // A document just opened: Undo and Redo do nothing.
  OpenSample();
  f->Undo();
  f->Redo();
  EXPECT_EQ(f->m_UndoPos, 1);
  EXPECT_EQ(f->m_UndoTop, 1);
}

TEST_F(DocumentTest, UndoBackToTheOpenedFileKeepsTheDocumentsTypeAndView) {
  OpenSample();
  const int32_t type = f->qCanvas1.uc_DIB->picType();
  f->qCanvas1.uc_DIBFilter->SetProcessArea(2, 5, 3, 9);
  Change(77);
  f->Undo();
  EXPECT_EQ(Grey(), 0);
  EXPECT_EQ(f->qCanvas1.uc_DIB->picType(), type);
  EXPECT_EQ(f->qCanvas1.uc_DIBFilter->rLeft, -1);
  EXPECT_EQ(f->LastFilename(), path);
}

TEST_F(DocumentTest, MissingOrUnwritableSnapshotsLeavePositionAndImage) {
  OpenSample();
  Change(10);
  Change(20);
  // Undo onto a removed file: image and position stay.
  std::filesystem::remove(f->UndoFileName(1));
  f->Undo();
  EXPECT_EQ(f->m_UndoPos, 3);
  EXPECT_EQ(Grey(), 20);
  // A snapshot that cannot be written is not counted.
  std::filesystem::create_directory(f->UndoFileName(3));
  std::filesystem::create_directory(f->UndoFileName(3) + "/keep");
  Change(30);
  EXPECT_EQ(f->m_UndoPos, 3);
  EXPECT_EQ(f->m_UndoTop, 3);
  std::filesystem::remove_all(f->UndoFileName(3));
}

// A command that leaves every pixel, the size, depth and palette as they were
// adds no state and keeps the states Redo can bring back.
TEST_F(DocumentTest, CommandThatChangesNothingAddsNoStateAndKeepsRedo) {
  struct Case {
    const char* what;
    std::function<void(frmMain&)> run;
  };
  const Case cases[] = {
      // The flip dialog's OK with no direction chosen: code 1.
      {"flip without direction", [](frmMain& w) { w.qCanvas1.uc_DIBFilter->FlipXY(*w.qCanvas1.uc_DIB, 1); }},
      // A dialog that reports a replaced image with the same pixels.
      {"dialog without change", [](frmMain& w) { w.CV_SetFinish(); }},
      // Brightness and contrast of 0.
      {"zero amount", [](frmMain& w) { w.qCanvas1.uc_DIBFilter->Light(*w.qCanvas1.uc_DIB, 0, 0); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    OpenSample();
    // Right after Open: the first state is the opened file.
    c.run(*f);
    EXPECT_EQ(f->m_UndoPos, 1);
    EXPECT_EQ(f->m_UndoTop, 1);
    EXPECT_FALSE(std::filesystem::exists(f->UndoFileName(1)));
    Change(10);
    Change(20);
    f->Undo();
    ASSERT_EQ(f->m_UndoPos, 2);
    c.run(*f);
    EXPECT_EQ(f->m_UndoPos, 2);
    EXPECT_EQ(f->m_UndoTop, 3);
    EXPECT_TRUE(std::filesystem::exists(f->UndoFileName(2)));
    f->Redo();
    EXPECT_EQ(Grey(), 20);
    EXPECT_EQ(f->m_UndoPos, 3);
  }
  // One byte changed, or the palette alone, is a new state.
  OpenSample();
  f->qCanvas1.uc_DIB->Rows().Row(29)[119] = 1;
  f->CV_SetFinish();
  EXPECT_EQ(f->m_UndoPos, 2);
  cDIB grey;
  ASSERT_TRUE(grey.Create(40, 30, 8));
  grey.PAL.CreateGreys_256();
  f->qCanvas1.SetDIB(grey);
  f->CV_SetFinish();
  ASSERT_EQ(f->m_UndoPos, 3);
  f->qCanvas1.uc_DIB->PAL.PalettePtr()[0].rgbRed = 9;
  f->CV_SetFinish();
  EXPECT_EQ(f->m_UndoPos, 4);
}

// Undo back to the opened file reads the file the history copied: a copy that
// changed since is read as it now is.
TEST_F(DocumentTest, UndoToTheOpenedStateFollowsItsFile) {
  OpenSample();
  Change(40);
  f->Undo();
  EXPECT_EQ(Grey(), 0);
  f->Redo();
  EXPECT_EQ(Grey(), 40);
  WriteBmp(f->UndoFileName(0), 40, 30, 55);
  f->Undo();
  EXPECT_EQ(Grey(), 55);
  f->Redo();
  std::filesystem::remove(f->UndoFileName(0));
  f->Undo();
  EXPECT_EQ(Grey(), 40);
  EXPECT_EQ(f->m_UndoPos, 2);
}

// Open, and Undo back to the opened state, hand the picture they decoded to
// the canvas: it is held once. The canvas's image is the decoded memory
// itself; an 8,192 x 8,192 GIF of one pixel (256 MiB at 32 bits, a palette of
// the frame's own) opens without its untouched memory being written or read
// (a copy, the first snapshot's fingerprint or the hidden navigator's
// thumbnail would each back all of it); Undo back to a 4,096 x 4,096 one
// (64 MiB) decodes the file's copy into memory the canvas then takes. (The
// bound leaves room for the address sanitizer's 32 MiB of bookkeeping for a
// 256 MiB block.)
TEST_F(DocumentTest, OpenAndUndoToTheOpenedStateHoldThePictureOnce) {
  {
    path = TempFile("given.bmp");
    WriteBmp(path, 40, 30, 7);
    cDIB pic;
    ASSERT_TRUE(pic.Create(40, 30, 24));
    const uint8_t* bits = pic.Rows().bits;
    ASSERT_TRUE(f->OpenPicture(pic, path, 0));
    EXPECT_EQ(f->qCanvas1.uc_DIB->Rows().bits, bits);
  }
  constexpr int64_t kMostKiB = 96 << 10;
  path = TempFile("screen.gif");
  ASSERT_TRUE(WriteBytes(path, hostile::GifPixels(8192, 8192, 1, 0, true)));
  const int64_t open = PeakGrowthKiB([&] { ASSERT_TRUE(f->OpenFile(path)); });
  ASSERT_EQ(f->qCanvas1.uc_DIB->Width(), 8192);
  EXPECT_EQ(f->qCanvas1.uc_DIB->ColorBit(), 32);
  EXPECT_LT(open, kMostKiB) << "the peak grew by " << open / 1024 << " MiB";
  f->mnuClose_Click();

  path = TempFile("screen4k.gif");
  ASSERT_TRUE(WriteBytes(path, hostile::GifPixels(4096, 4096, 1, 0, true)));
  ASSERT_TRUE(f->OpenFile(path));
  ASSERT_EQ(f->qCanvas1.uc_DIB->ColorBit(), 32);
  uint8_t* first = f->qCanvas1.uc_DIB->Rows().bits;
  first[0] = 99;
  f->CV_SetFinish();
  ASSERT_EQ(f->m_UndoPos, 2);
  const int64_t undo = PeakGrowthKiB([&] { f->Undo(); });
  EXPECT_EQ(f->m_UndoPos, 1);
  EXPECT_EQ(f->qCanvas1.uc_DIB->Rows().bits[0], 0);
  EXPECT_LT(undo, 32 << 10) << "the peak grew by " << undo / 1024 << " MiB";
}

TEST_F(DocumentTest, ClearUndoFilesRemovesOnlyThisWindowsSnapshots) {
  OpenSample();
  Change(1);
  const std::string stranger = f->m_TempPath + "tmp1234567.qsx";
  const std::string mine = f->UndoFileName(7);
  std::ofstream(stranger) << "x";
  std::ofstream(mine) << "x";
  f->ClearUndoFiles();
  EXPECT_EQ(f->m_UndoPos, 0);
  EXPECT_FALSE(std::filesystem::exists(f->UndoFileName(0)));
  EXPECT_FALSE(std::filesystem::exists(mine));
  EXPECT_TRUE(std::filesystem::exists(stranger));
}

TEST_F(DocumentTest, ZoomLadderLeavesOutFactorsBelow24Pixels) {
  struct Case {
    int w, h;
    const char* first;
    int count;
  } cases[] = {{100, 100, "25%", 12}, {200, 100, "25%", 12}, {192, 192, "12.5%", 14}, {20, 500, "100%", 10},
               {24, 24, "100%", 10},   {96, 96, "25%", 12}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + " x " + std::to_string(c.h));
    OpenSample(c.w, c.h);
    EXPECT_EQ(f->cmbZoom.List(0), c.first);
    EXPECT_EQ(f->cmbZoom.ListCount(), c.count);
    EXPECT_EQ(f->cmbZoom.List(f->cmbZoom.ListCount() - 1), "1000%");
    EXPECT_EQ(f->cmbZoom.List(static_cast<int32_t>(f->ZoomLevels.size()) - 10), "100%");
    // After Open 100 % is always selected; the slider follows.
    EXPECT_EQ(f->ZoomLevels[static_cast<size_t>(f->cmbZoom.ListIndex())], 1.0f);
    EXPECT_EQ(f->qmsZoom.Min(), 0);
    EXPECT_EQ(f->qmsZoom.Max(), c.count - 1);
    EXPECT_EQ(f->qmsZoom.Value(), f->cmbZoom.ListIndex());
    EXPECT_EQ(f->qCanvas1.ZoomScale(), 1.0f);
  }
  OpenSample(192, 192);
  EXPECT_EQ(f->cmbZoom.List(1), "20%");
  EXPECT_EQ(f->cmbZoom.List(6), "300%");
}

TEST_F(DocumentTest, ZoomCarriesOverAndFallsToTheFirstFactorKept) {
  OpenSample(400, 400);
  f->cmbZoom.ListIndex(3);  // 50 %
  EXPECT_EQ(f->qCanvas1.ZoomScale(), 0.5f);
  EXPECT_EQ(f->qmsZoom.Value(), 3);
  // The slider moves the combo and the canvas.
  f->qmsZoom.Value(5);
  EXPECT_EQ(f->cmbZoom.ListIndex(), 5);
  EXPECT_EQ(f->qCanvas1.ZoomScale(), 2.0f);
  f->cmbZoom.ListIndex(3);
  // Same size again: 50 % stays selected.
  f->BuildZoomList();
  EXPECT_EQ(f->cmbZoom.List(f->cmbZoom.ListIndex()), "50%");
  // The image halved to 40 x 40: 50 % is gone, the first factor kept (100 %) is chosen.
  cDIB small;
  small.Create(40, 40, 24);
  f->qCanvas1.SetDIB(small);
  f->BuildZoomList();
  EXPECT_EQ(f->cmbZoom.List(0), "100%");
  EXPECT_EQ(f->cmbZoom.ListIndex(), 0);
  // After Close the empty canvas leaves combo and slider as they are.
  f->mnuClose_Click();
  f->BuildZoomList();
  EXPECT_EQ(f->cmbZoom.ListCount(), 0);
  EXPECT_FALSE(f->qmsZoom.Enabled());
}

TEST_F(DocumentTest, ColourModeSwitchesFiltersToolsAndTheCheckedMode) {
  OpenSample();
  struct Case {
    int mode;
    bool filter, adjust, tools, table;
    int checked;
  } cases[] = {// two-tone: the filter menu stays for its binary morphology group
               {1, true, false, false, false, 0}, {2, false, false, false, false, 2}, {3, false, false, false, true, 1},
               {4, true, true, true, false, 3},    {5, true, true, true, false, 4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    f->SetColorModeUI(c.mode);
    EXPECT_EQ(f->mnu_Filter.Enabled(), c.filter);
    EXPECT_EQ(f->mnu_Image_Adjust.Enabled(), c.adjust);
    EXPECT_EQ(f->mnu_Image_Rotate.Enabled(), c.adjust);
    EXPECT_EQ(f->qFrameLeft.Enabled(), c.tools);
    EXPECT_EQ(f->mnuColorTable.Enabled(), c.table);
    for (int16_t i = 0; i <= 4; ++i) EXPECT_EQ(f->mnuColorMode(i).Checked(), i == c.checked) << i;
  }
  EXPECT_FALSE(f->mnuFilterPixelPixel.Enabled());  // 32-bit
  f->SetColorModeUI(4);
  EXPECT_TRUE(f->mnuFilterPixelPixel.Enabled());
  f->SetColorModeUI(9);  // outside: nothing changes
  EXPECT_TRUE(f->mnuColorMode(3).Checked());
}

}  // namespace
}  // namespace mwtest
