// The open dialog with its embedded preview panel, driven on the offscreen
// platform: the panel's size, depth and frame texts while files, a folder and
// a damaged file are selected, frame stepping through a three-frame GIF, the
// preview switch and zoom choice remembered between dialogs, the filter list
// rules, the save dialog's type pattern, and Open's picture being the file
// the dialog returned.
#include <fstream>
#include <functional>

#include "document/fDialogEx.h"
#include "document/mDialogEx.h"
#include "image/mMisc.h"
#include "platform/comdlg/comdlg.h"
#include "tests/document/doc_fixture.h"

namespace doctest {
namespace {

const char* kOpenList =
    "位图文件(*.BMP;*.RLE;*.DIB)|*.BMP;*.RLE;*.DIB|JPEG文件(*.JPG;*.JPEG;*.JPE)|*.JPG;*.JPEG;*.JPE|"
    "GIF文件(*.GIF)|*.GIF|PNG文件(*.PNG)|*.PNG|ICO文件(*.ICO)|*.ICO|TGA文件(*.TGA)|*.TGA|"
    "TIFF文件(*.TIFF)|*.TIFF|PCX文件(*.PCX)|*.PCX|所有支持文件|"
    "*.BMP;*.RLE;*.DIB;*.JPG;*.JPEG;*.JPE;*.GIF;*.PNG;*.TGA;*.TIFF;*.PCX;*.ICO";

HWND List(HWND dlg) { return GetDlgItem(GetDlgItem(dlg, lst2), kFileListId); }

std::string ItemText(HWND dlg, int i) {
  char buf[256] = {};
  TextOutBuf out{buf, sizeof buf};
  LVITEM it;
  it.iItem = i;
  it.pszText = reinterpret_cast<const char*>(&out);
  it.cchTextMax = sizeof buf;
  SendMessage(List(dlg), LVM_GETITEMTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&it));
  return buf;
}

// Selects the list item with this text (as a click would).
void SelectItem(HWND dlg, const std::string& name) {
  const int n = static_cast<int>(SendMessage(List(dlg), LVM_GETITEMCOUNT, 0, 0));
  for (int i = 0; i < n; ++i) {
    if (ItemText(dlg, i) != name) continue;
    LVITEM it;
    it.state = LVIS_SELECTED | LVIS_FOCUSED;
    it.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    SendMessage(List(dlg), LVM_SETITEMSTATE, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&it));
    test::Pump();
    return;
  }
  char cls[64]={}; GetClassName(dlg, cls, 64);
  ADD_FAILURE() << "no item " << name << " n=" << n << " dlg=" << cls << " title=" << GetWindowText(dlg) << " list=" << List(dlg).v;
}

void Press(HWND dlg, int id) {
  PostMessage(dlg, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0);
  test::Pump();
}

std::string NameBox(HWND dlg) { return GetWindowText(GetDlgItem(dlg, edt1)); }

class DialogExTest : public DocTest {
 protected:
  void SetUp() override {
    DocTest::SetUp();
    Copy("pc_anim.gif", "anim.gif");
    Copy("pc_exif.jpg", "photo.jpg");
    Copy("bmp_24.bmp", "plain.bmp");
    std::ofstream(root + "/broken.png") << "not a picture";
    fs::create_directories(root + "/sub");
    mDialogEx::ReleasePreviewDIB();
    mDialogEx::LastPath.clear();
    mDialogEx::TypePattern.clear();
  }
  // Runs the open dialog over root with `inside` driving it; the chosen path.
  std::string Open(fDialogEx& panel, std::function<void(HWND)> inside, int32_t index = 9) {
    std::string filter = kOpenList;
    HWND owner;
    test::WhenDialogOpens([&](HWND dlg) {
      test::Pump();
      inside(dlg);
    });
    return mDialogEx::ShowFileDialogEx(root + "/anim.gif", filter, index, "请选择要打开的文件：", true, panel, owner);
  }
};

struct Shown {
  std::string size, depth, frame;
  bool frameControls = false, back = false, forward = false;
  QButtonState backLook = qbsNormal, forwardLook = qbsNormal;  // as drawn
};
Shown PanelTexts(fDialogEx& p) {
  return {p.lblSize.Caption(),      p.lblPal.Caption(),       p.lblIndex.Caption(),    p.lblIndex.Visible(),
          p.cmdIndex(0).Enabled(),  p.cmdIndex(1).Enabled(),  p.cmdIndex(0).State(),   p.cmdIndex(1).State()};
}

TEST_F(DialogExTest, PanelFollowsTheSelectionAndStepsThroughFrames) {
  Host();
  fDialogEx panel;
  std::vector<Shown> seen;
  bool embedded = false;
  RECT panelRect{}, dialogClient{};
  std::string folderName;
  int frameAfterSteps = -1;
  std::string result = Open(panel, [&](HWND dlg) {
    embedded = IsChild(dlg, panel.hWnd());
    GetWindowRect(panel.hWnd(), &panelRect);
    GetClientRect(dlg, &dialogClient);
    SelectItem(dlg, "anim.gif");
    seen.push_back(PanelTexts(panel));
    formtest::FormDriver::Capture(dlg, "open_dialog_gif.png");
    test::Click(panel.cmdIndex(1).hWnd(), 5, 5);
    seen.push_back(PanelTexts(panel));
    test::Click(panel.cmdIndex(1).hWnd(), 5, 5);
    seen.push_back(PanelTexts(panel));
    formtest::FormDriver::Capture(dlg, "open_dialog_gif_last_frame.png");
    frameAfterSteps = mDialogEx::PreviewFrame();
    SelectItem(dlg, "plain.bmp");
    seen.push_back(PanelTexts(panel));
    SelectItem(dlg, "broken.png");
    seen.push_back(PanelTexts(panel));
    SelectItem(dlg, "sub");
    folderName = NameBox(dlg);
    seen.push_back(PanelTexts(panel));
    SelectItem(dlg, "photo.jpg");
    seen.push_back(PanelTexts(panel));
    formtest::FormDriver::Capture(dlg, "open_dialog_jpeg.png");
    Press(dlg, IDOK);
  });
  EXPECT_TRUE(embedded);
  // The panel (215 x 310) sits at the dialog's right edge, the dialog made that much wider.
  EXPECT_EQ(panelRect.right - panelRect.left, 215);
  EXPECT_EQ(panelRect.bottom - panelRect.top, 310);
  EXPECT_EQ(dialogClient.right, 430 + 215);
  ASSERT_EQ(seen.size(), 7u);
  // A three-frame GIF: frame 1 of 3, back disabled; two steps reach the last frame.
  EXPECT_EQ(seen[0].size, "大小：8×6");
  cDIB gif;
  ASSERT_TRUE(gif.CreateFromFile(root + "/anim.gif", false));
  EXPECT_EQ(seen[0].depth, "色深：" + mMisc::ColorDepthName(gif.ColorBit()));
  EXPECT_EQ(seen[0].frame, "第1帧，共3帧");
  EXPECT_TRUE(seen[0].frameControls);
  EXPECT_FALSE(seen[0].back);
  EXPECT_TRUE(seen[0].forward);
  EXPECT_EQ(seen[1].frame, "第2帧，共3帧");
  EXPECT_TRUE(seen[1].back && seen[1].forward);
  EXPECT_EQ(seen[2].frame, "第3帧，共3帧");
  EXPECT_TRUE(seen[2].back);
  EXPECT_FALSE(seen[2].forward);
  // Each button looks as it is: ">" pressed to the last frame is drawn
  // disabled, "<" enabled.
  EXPECT_EQ(seen[0].backLook, qbsDisabled);
  EXPECT_EQ(seen[2].forwardLook, qbsDisabled);
  EXPECT_NE(seen[2].backLook, qbsDisabled);
  EXPECT_EQ(frameAfterSteps, 2);
  // A single-frame picture hides the frame controls.
  EXPECT_EQ(seen[3].size, "大小：37×23");
  EXPECT_FALSE(seen[3].frameControls);
  EXPECT_EQ(seen[3].depth, "色深：24位真彩色");
  // A damaged file and a folder leave the labels bare.
  EXPECT_EQ(seen[4].size, "大小：");
  EXPECT_EQ(seen[4].depth, "色深：");
  EXPECT_EQ(folderName, "sub");
  EXPECT_EQ(seen[5].size, "大小：");
  EXPECT_EQ(seen[5].depth, "色深：");
  EXPECT_EQ(seen[6].size, "大小：16×16");
  EXPECT_EQ(seen[6].depth, "色深：24位真彩色");
  EXPECT_EQ(result, root + "/photo.jpg");
  // Handed back hidden to its former parent when the dialog went.
  const HWND parent = GetParent(panel.hWnd());
  EXPECT_TRUE(parent == HWND() || parent == GetDesktopWindow());
  EXPECT_FALSE(IsWindowVisible(panel.hWnd()));
}

// The chosen JPEG's decoded picture, pixel for pixel as ImageMagick decodes it.
TEST_F(DialogExTest, OpenGetsTheChosenJpegDecoded) {
  Host();
  fDialogEx panel;
  std::string result = Open(panel, [&](HWND dlg) {
    SelectItem(dlg, "photo.jpg");
    Press(dlg, IDOK);
  });
  ASSERT_EQ(result, root + "/photo.jpg");
  ASSERT_TRUE(mDialogEx::DecodeChosenFile(result, &panel));
  cDIB& d = mDialogEx::PreviewDIB();
  ASSERT_EQ(d.Width(), 16);
  ASSERT_EQ(d.Height(), 16);
  EXPECT_EQ(d.picType(), 2);
  const std::string ppm = root + "/photo.ppm";
  ASSERT_EQ(std::system(("convert '" + result + "' -depth 8 ppm:'" + ppm + "'").c_str()), 0);
  std::ifstream in(ppm, std::ios::binary);
  std::string magic;
  int w, h, max;
  in >> magic >> w >> h >> max;
  in.get();
  std::vector<uint8_t> rgb(static_cast<size_t>(w * h * 3));
  in.read(reinterpret_cast<char*>(rgb.data()), static_cast<std::streamsize>(rgb.size()));
  int differ = 0;
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) {
      const uint8_t* p = d.lpBits() + (15 - y) * d.widthBytes() + x * 3;
      const uint8_t* q = &rgb[static_cast<size_t>((y * 16 + x) * 3)];
      if (p[2] != q[0] || p[1] != q[1] || p[0] != q[2]) ++differ;
    }
  EXPECT_EQ(differ, 0);
}

// A name typed after another file was previewed opens the typed file; with
// the switch off nothing is decoded until Open asks for the chosen path.
TEST_F(DialogExTest, OpenDecodesTheReturnedPathNotTheLastPreview) {
  Host();
  fDialogEx panel;
  std::string result = Open(panel, [&](HWND dlg) {
    SelectItem(dlg, "anim.gif");
    SetDlgItemText(dlg, edt1, "plain.bmp");
    Press(dlg, IDOK);
  });
  ASSERT_EQ(result, root + "/plain.bmp");
  EXPECT_EQ(mDialogEx::PreviewPath(), root + "/anim.gif");
  ASSERT_TRUE(mDialogEx::DecodeChosenFile(result, &panel));
  EXPECT_EQ(mDialogEx::PreviewDIB().picType(), 1);
  EXPECT_EQ(mDialogEx::PreviewPath(), result);

  mDialogEx::ReleasePreviewDIB();
  Host().preview = false;
  fDialogEx quiet;
  bool ticked = true;
  std::string decodedWhileOff = "x";
  result = Open(quiet, [&](HWND dlg) {
    ticked = quiet.chkPreview.Value() == 1;
    SelectItem(dlg, "photo.jpg");
    decodedWhileOff = mDialogEx::PreviewPath();
    Press(dlg, IDOK);
  });
  EXPECT_FALSE(ticked);
  EXPECT_EQ(decodedWhileOff, "");
  ASSERT_TRUE(mDialogEx::DecodeChosenFile(result, &quiet));
  EXPECT_EQ(mDialogEx::PreviewDIB().picType(), 2);
  EXPECT_FALSE(mDialogEx::DecodeChosenFile(root + "/broken.png", &quiet));
  EXPECT_EQ(mDialogEx::PreviewDIB().picType(), 2);  // unchanged
}

// Opening the GIF whose third frame the panel showed opens that frame.
TEST_F(DialogExTest, OpenTakesTheFrameThePanelShowed) {
  Host();
  fDialogEx panel;
  std::string result = Open(panel, [&](HWND dlg) {
    SelectItem(dlg, "anim.gif");
    test::Click(panel.cmdIndex(1).hWnd(), 5, 5);
    test::Click(panel.cmdIndex(1).hWnd(), 5, 5);
    Press(dlg, IDOK);
  });
  ASSERT_TRUE(mDialogEx::DecodeChosenFile(result, &panel));
  EXPECT_EQ(mDialogEx::PreviewFrame(), 2);
  // The frame decoded on its own agrees.
  cDIB third;
  third.PicIndex = 2;
  ASSERT_TRUE(third.CreateFromFile(result, false));
  cDIB& d = mDialogEx::PreviewDIB();
  ASSERT_EQ(d.widthBytes() * d.Height(), third.widthBytes() * third.Height());
  EXPECT_EQ(std::memcmp(d.lpBits(), third.lpBits(), static_cast<size_t>(d.widthBytes() * d.Height())), 0);
}

// The switch and the zoom chosen in one dialog come back in the next; the
// switch turned on previews the selection at once.
TEST_F(DialogExTest, SwitchAndZoomAreRememberedBetweenDialogs) {
  HostForm& h = Host();
  fDialogEx first;
  std::string afterOff, afterOn;
  Open(first, [&](HWND dlg) {
    first.chkPreview.Value(0);
    SelectItem(dlg, "plain.bmp");
    afterOff = first.lblSize.Caption() + "|" + mDialogEx::PreviewPath();
    first.chkPreview.Value(1);
    afterOn = first.lblSize.Caption();
    first.cmbZoom.ListIndex(6);
    Press(dlg, IDCANCEL);
  });
  EXPECT_EQ(afterOff, "大小：|");
  EXPECT_NE(afterOn, "大小：");
  EXPECT_TRUE(h.preview);
  EXPECT_EQ(h.fitMode, 6);
  h.preview = false;
  fDialogEx second;
  int zoomIndex = -1;
  float zoom = 0;
  bool ticked = true;
  Open(second, [&](HWND dlg) {
    zoomIndex = second.cmbZoom.ListIndex();
    zoom = second.picPreview.ZoomScale();
    ticked = second.chkPreview.Value() == 1;
    Press(dlg, IDCANCEL);
  });
  EXPECT_EQ(zoomIndex, 6);
  EXPECT_FLOAT_EQ(zoom, 0.5f);
  EXPECT_FALSE(ticked);
}

TEST_F(DialogExTest, ZoomListPositions) {
  const float expected[] = {-1, 1, 5, 2, 1.5f, 0.75f, 0.5f, 0.25f};
  for (int i = 0; i < 8; ++i) EXPECT_FLOAT_EQ(fDialogEx::ZoomOfPosition(i), expected[i]) << i;
  EXPECT_EQ(fDialogEx::ZoomOfPosition(8), 0.0f);
  EXPECT_EQ(fDialogEx::ZoomOfPosition(-1), 0.0f);
}

// Going up a folder empties the name box and the panel.
TEST_F(DialogExTest, FolderChangeEmptiesNameAndPreview) {
  Host();
  fDialogEx panel;
  std::string before, after, label;
  Open(panel, [&](HWND dlg) {
    SelectItem(dlg, "photo.jpg");
    before = NameBox(dlg);
    SendMessage(List(dlg), WM_KEYDOWN, VK_BACK, 0);
    test::Pump();
    after = NameBox(dlg);
    label = panel.lblSize.Caption() + panel.lblPal.Caption();
    Press(dlg, IDCANCEL);
  });
  EXPECT_EQ(before, "photo.jpg");
  EXPECT_EQ(after, "");
  EXPECT_EQ(label, "大小：色深：");
}

// Filter rules: padding to 260 characters or two NULs; the start entry from the initial name.
TEST_F(DialogExTest, FilterTextAndStartEntry) {
  Host();
  fDialogEx panel;
  std::string filter = kOpenList;
  int32_t index = 0;
  HWND owner;
  test::WhenDialogOpens([&](HWND dlg) { Press(dlg, IDCANCEL); });
  EXPECT_EQ(mDialogEx::ShowFileDialogEx(root + "/a.gif", filter, index, "t", true, panel, owner), "");
  EXPECT_EQ(index, 3);
  EXPECT_EQ(owner, Host().hWnd());
  // 285 characters: ended by two NULs, the bars turned into NULs.
  EXPECT_EQ(filter.find('|'), std::string::npos);
  EXPECT_EQ(mDialogEx::FilterText, filter + std::string(2, '\0'));

  const struct {
    const char* name;
    int32_t index;
  } cases[] = {{"x.PNG", 4}, {"pic.tiff", 7}, {"b.pcx", 8}, {"c.ico", 5}, {"d.TGA", 6}, {"e.gif", 3},
               {"f.jpg", 1}, {"noext", 1}};
  for (const auto& c : cases) EXPECT_EQ(mDialogEx::FilterIndexFromFile(c.name), c.index) << c.name;

  std::string small = "GIF|*.GIF";
  fDialogEx panel2;
  index = 1;
  test::WhenDialogOpens([&](HWND dlg) { Press(dlg, IDCANCEL); });
  mDialogEx::ShowFileDialogEx("", small, index, "t", true, panel2, owner);
  EXPECT_EQ(mDialogEx::FilterText.size(), 260u);
  EXPECT_EQ(mDialogEx::FilterText.substr(0, 10), std::string("GIF\0*.GIF\0", 10));
}

// A save dialog's type change cuts the typed extension, sets the default
// extension, and the pattern is remembered.
TEST_F(DialogExTest, SaveDialogTypePattern) {
  Host();
  fDialogEx panel;
  std::string filter = "位图文件(*.BMP)|*.BMP|GIF文件(*.GIF)|*.GIF|所有文件|*.BMP;*.GIF";
  int32_t index = 1;
  HWND owner;
  std::string named;
  test::WhenDialogOpens([&](HWND dlg) {
    SetDlgItemText(dlg, edt1, "picture.bmp");
    HWND type = GetDlgItem(dlg, cmb1);
    SendMessage(type, CB_SETCURSEL, 1, 0);
    SendMessage(dlg, WM_COMMAND, MAKEWPARAM(cmb1, CBN_SELCHANGE), static_cast<LPARAM>(type.v));
    test::Pump();
    named = NameBox(dlg);
    Press(dlg, IDOK);
  });
  std::string r = mDialogEx::ShowFileDialogEx(root + "/anim.gif", filter, index, "另存为", false, panel, owner);
  EXPECT_EQ(named, "picture");
  EXPECT_EQ(mDialogEx::TypePattern, "*.GIF");
  EXPECT_EQ(r, root + "/picture.GIF");
}

}  // namespace
}  // namespace doctest
