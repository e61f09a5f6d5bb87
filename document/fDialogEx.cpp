/*
 * Lays out the preview panel and wires its events. Loading fills the zoom list and restores the
 * switch and zoom from mDialogEx's remembered settings, and changing either writes the setting
 * back. The frame buttons step CurIndex, decode that frame of FileName into mDialogEx's shared
 * preview bitmap and refresh the labels.
 */
#include "document/fDialogEx.h"

#include "document/mDialogEx.h"
#include "image/mMisc.h"

using namespace plat;
using namespace plat::rt;

namespace {
// Charset 134 is the GB2312 character set, so the Chinese captions display.
constexpr const char* kTahoma = R"(Font = Font(Name = "Tahoma", Size = Currency(8.25), Charset = 134))";
std::string With(const char* props) { return std::string(props) + "  " + kTahoma; }
}  // namespace

fDialogEx::fDialogEx()
    : Form("fDialogEx", R"(BorderStyle = 0  ScaleMode = 3  ShowInTaskbar = False  BackColor = &H8000000F
                           Font = Font(Name = "Tahoma", Size = Currency(8.25), Charset = 134))") {
  Layout(tw(3225, 4650), {
      Row("chkPreview", chkPreview, px(8, 6, 80, 17), With(R"(Caption = "预览"  BackColor = &H8000000F)")),
      Row("lblWait", lblWait, px(96, 8, 111, 14), With(R"(Caption = "请稍等..."  Alignment = 1  Visible = False  BackStyle = 0)")),
      Row("QTabSimple1", QTabSimple1, px(8, 28, 199, 186), "ThinFrame = True"),
      Row("picPreview", picPreview, px(1, 1, 197, 184), "BkBackColor = &H8000000F").In(QTabSimple1),
      Row("Label1", Label1, px(8, 225, 40, 14), With(R"(Caption = "缩放："  BackStyle = 0)")),
      Row("cmbZoom", cmbZoom, px(50, 221, 157, 200), With("Style = 2")),
      Row("lblSize", lblSize, px(8, 250, 199, 14), With(R"(Caption = "大小："  BackStyle = 0)")),
      Row("lblPal", lblPal, px(8, 268, 199, 14), With(R"(Caption = "色深："  BackStyle = 0)")),
      Row("cmdIndex", cmdIndex, 0, px(8, 285, 26, 20), R"(Text = "< "  Visible = False)"),
      Row("lblIndex", lblIndex, px(36, 288, 143, 14),
          With(R"(Caption = "第1帧，共1帧"  Alignment = 2  Visible = False  BackStyle = 0)")),
      Row("cmdIndex", cmdIndex, 1, px(181, 285, 26, 20), R"(Text = "> "  Visible = False)"),
  });
  Events.Load = [this] { Form_Load(); };
  chkPreview.Events.Click = [this] { chkPreview_Click(); };
  cmbZoom.Events.Click = [this] { cmbZoom_Click(); };
  cmdIndex.Events.Click = [this](int16_t Index) { cmdIndex_Click(Index); };
}

fDialogEx::~fDialogEx() {
  // The module forgets a panel that has gone.
  if (mDialogEx::PreviewForm == this) mDialogEx::PreviewForm = nullptr;
}

float fDialogEx::ZoomOfPosition(int32_t position) {
  // Positions follow the list filled in Form_Load: -1 for automatic fit, 1 for original size, then
  // 500% as 5 down to 25% as 0.25.
  static const float zoom[] = {-1.0f, 1.0f, 5.0f, 2.0f, 1.5f, 0.75f, 0.5f, 0.25f};
  return position >= 0 && position < 8 ? zoom[position] : 0.0f;
}

void fDialogEx::Form_Load() {
  for (const char* item : {"自动缩放", "原始大小", "500%", "200%", "150%", "75%", "50%", "25%"}) cmbZoom.AddItem(item);
  chkPreview.Value(mDialogEx::DialogPreview() ? 1 : 0);
  const int32_t fit = mDialogEx::DialogFitMode();
  // A stored position outside the list, such as -1 or 8, falls back to position 0.
  cmbZoom.ListIndex(fit >= 0 && fit < cmbZoom.ListCount() ? fit : 0);
  // The remembered zoom stays in force (the list's Click applied it).
}

void fDialogEx::chkPreview_Click() {
  const bool on = chkPreview.Value() == 1;
  if (on) {
    // Only the panel that mDialogEx currently serves redraws its preview.
    if (mDialogEx::PreviewForm == this) mDialogEx::PreviewFile();
  } else {
    // Turning the switch off clears the picture and the size label but leaves the depth label as
    // it was.
    picPreview.Cls();
    lblSize.Caption("大小：");
  }
  mDialogEx::DialogPreview(on);
}

void fDialogEx::cmbZoom_Click() {
  const int32_t i = cmbZoom.ListIndex();
  picPreview.ZoomScale(ZoomOfPosition(i));
  mDialogEx::DialogFitMode(i);
}

void fDialogEx::cmdIndex_Click(int16_t Index) {
  // Button 0 steps back and button 1 forward; SetPicIndex disables them at the first and last
  // frame.
  CurIndex += Index == 0 ? -1 : 1;
  cDIB& dib = mDialogEx::PreviewDIB();
  dib.PicIndex = CurIndex;
  // A frame that fails to decode is not recorded, but the bitmap is still shown and the labels are
  // updated.
  if (dib.CreateFromFile(FileName, false)) mDialogEx::NotePreviewDecode(FileName, CurIndex);
  picPreview.SetDIB(dib);
  ShowSizeAndDepth(dib);
  SetPicIndex(CurIndex, FrameCount);
}

void fDialogEx::SetPicIndex(int32_t Index, int32_t Count) {
  // With no multi-frame file the labels and buttons stay as they are and CurIndex is not updated.
  if (FileName.empty()) return;
  // Index counts from zero but is shown from one: index 0 of 3 reads as frame 1 of 3.
  lblIndex.Caption("第" + std::to_string(Index + 1) + "帧，共" + std::to_string(Count) + "帧");
  cmdIndex(0).Enabled(Index > 0);
  cmdIndex(1).Enabled(Index < Count - 1);
  CurIndex = Index;
  FrameCount = Count;
}

void fDialogEx::ShowSizeAndDepth(const cDIB& dib) {
  lblSize.Caption("大小：" + std::to_string(dib.Width()) + "×" + std::to_string(dib.Height()));
  lblPal.Caption("色深：" + mMisc::ColorDepthName(dib.ColorBit()));
}
