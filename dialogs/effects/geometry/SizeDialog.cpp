/*
 * Builds the width and height fields that the size dialogs share, and couples them. The
 * constructor wires the events. The Row helpers give derived dialogs the layout in control order.
 * DialogLoad installs focus tracking and the unit lists, then LoadSteps reads the document size
 * and refills every box. The PixelTyping and PercentTyping flags record which box holds the user's
 * focus, and the NumberChange handlers propagate only from that box. Form_Activate attaches the
 * owner-draw hook once the lists have a parent.
 */
#include "dialogs/effects/geometry/SizeDialog.h"

#include <algorithm>

#include "canvas/qCanvas.h"
#include "dialogs/effects/frame/FrameDesign.h"
#include "dialogs/effects/geometry/mGeometryPictures.h"
#include "image/cDIB.h"
#include "platform/base/vbmath.h"
#include "platform/runtime/system.h"

using namespace plat;
using namespace plat::rt;

namespace {

const char* const kFont = R"(Font = Font(Name = "宋体", Size = Currency(9), Charset = 134))";

// Builds a caption property string followed by the shared blue label style.
std::string BlueCaption(const char* text) { return std::string("Caption = \"") + text + "\"  " + framedesign::kBlueLabel; }

}  // namespace

double NumberOf(const std::string& text) { return mNumText::Value(text); }

SizeDialog::SizeDialog(const char* name) : ModalDialog(name) {
  Events.Activate = [this] { Form_Activate(); };
  cmbMode.Events.Click = [this](int16_t i) { cmbMode_Click(i); };
  chkResize.Events.Click = [this] { chkResize_Click(); };
  txtPixel.Events.NumberChange = [this](int16_t i, std::string&) { txtPixel_NumberChange(i); };
  txtPercent.Events.NumberChange = [this](int16_t i, std::string&) { txtPercent_NumberChange(i); };
  qSizeMenu1.Events.PhotoSize = [this](int32_t l, int32_t s) { qSizeMenu1_PhotoSize(l, s); };
  cmdSize.Events.Click = [this] { cmdSize_Click(); };
}

// ---------------------------------------------------------------- rows

SizeDialog::Rows SizeDialog::SizeRows(int32_t width, const std::string& title) {
  // Pixel boxes accept whole numbers from 1 to 99999. Percent boxes keep three decimals and start
  // hidden behind them.
  const std::string pixel = std::string(R"(IsNumText = True  Alignment = 2  Min = 1  Max = 99999  FixNumber = True  )") + kFont;
  const std::string percent =
      std::string(R"(IsNumText = True  Alignment = 2  DigitAfter0 = 3  Max = 99999  Visible = False  )") + kFont;
  Rows r = {CaptionRow(width, title)};
  for (int16_t i = 0; i < 2; ++i) {
    // Rows are 32 pixels apart. Each row's pixel and percent boxes share one place, and cmbMode
    // shows one of the two.
    const int32_t y = i == 0 ? 8 : 40;
    if (i == 0) r.push_back(Row("Label9", Label9, px(13, y + 4), BlueCaption("宽度")));
    else r.push_back(Row("Label2", Label2, px(13, y + 4), BlueCaption("高度")));
    r.push_back(Row("txtPixel", txtPixel, i, px(48, y, 53, 20), pixel));
    r.push_back(Row("txtPercent", txtPercent, i, px(48, y, 53, 20), percent));
    r.push_back(Row("cmbMode", cmbMode, i, px(107, y, 60, 200), "Style = 2"));
  }
  r.push_back(Row("imgResize", imgResize, px(171, 16, 26, 34), ""));
  return r;
}

SizeDialog::Rows SizeDialog::LockRow(int32_t y) {
  return {Row("chkResize", chkResize, px(13, y, 127, 12), R"(Caption = "锁定纵宽比"  BackColor = &HFFFFFF)")};
}

SizeDialog::Rows SizeDialog::PresetRows(int32_t x, int32_t y) {
  return {
      Row("cmdSize", cmdSize, px(x, y, 176, 24),
          R"(Text = "预设大小"  TextAntiAlias = True  Font = Font(Name = "宋体", Size = Currency(10.5), Charset = 134))"),
      Row("qSizeMenu1", qSizeMenu1, px(0, 0, 32, 32), "Visible = False"),
  };
}

SizeDialog::Rows SizeDialog::ButtonRows() {
  return {OkRow(210, 10), CancelRow(210, 42), ResetRow(210, 82)};
}

// ---------------------------------------------------------------- loading

int32_t SizeDialog::PixelValue(int16_t i) const {
  // Clamping to the int32 range first keeps CLng from overflowing on huge typed values.
  return CLng(std::clamp(NumberOf(txtPixel(i).Text()), -2147483648.0, 2147483647.0));
}

void SizeDialog::SetListHeights(ComboBox& c) {
  // An index of -1 sets the height of the combo box's selection field rather than of its list
  // items.
  SendMessage(c.hWnd(), CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), 15);
}

void SizeDialog::DialogLoad() {
  imgResize.Picture(mGeometryPictures::LinkPicture());
  PixelTyping = {false, false};
  PercentTyping = {false, false};
  for (int16_t i = 0; i < 2; ++i) {
    // Focusing a box marks it as typed in and clears the other row's flag of the same kind, so at
    // most one row per kind counts as typing.
    txtPixel(i).txtMain.Events.GotFocus = [this, i] {
      PixelTyping[static_cast<size_t>(i)] = true;
      PixelTyping[static_cast<size_t>(1 - i)] = false;
    };
    txtPixel(i).txtMain.Events.LostFocus = [this, i] { PixelTyping[static_cast<size_t>(i)] = false; };
    txtPercent(i).txtMain.Events.GotFocus = [this, i] {
      PercentTyping[static_cast<size_t>(i)] = true;
      PercentTyping[static_cast<size_t>(1 - i)] = false;
    };
    txtPercent(i).txtMain.Events.LostFocus = [this, i] { PercentTyping[static_cast<size_t>(i)] = false; };
    cmbMode(i).Clear();
    cmbMode(i).AddItem("像素");
    cmbMode(i).AddItem("百分比");
  }
  LoadSteps();
  DisableMainWindow();
}

void SizeDialog::LoadSteps() {
  const qCanvas* canvas = DocumentCanvas();
  // Without a canvas or image the size is 0 x 0, the boxes show "0" and the percent limits are
  // left unchanged.
  const cDIB* image = canvas ? canvas->uc_DIB.get() : nullptr;
  SourceSize = {image ? image->Width() : 0, image ? image->Height() : 0};
  for (int16_t i = 0; i < 2; ++i) {
    const double n = SourceSize[static_cast<size_t>(i)];
    txtPixel(i).Text(std::to_string(SourceSize[static_cast<size_t>(i)]));
    txtPercent(i).Text("100");
    if (n > 0) {
      // The percent limits span one pixel up to the pixel box's maximum: for n = 800 that is 0.125
      // to 12499.875.
      txtPercent(i).Min(1 / n * 100);
      txtPercent(i).Max(txtPixel(i).Max() / n * 100);
    }
  }
  for (int16_t i = 0; i < 2; ++i) {
    SetListHeights(cmbMode(i));
    cmbMode(i).ListIndex(0);
  }
  OwnLoadSteps();
  // Leaves the aspect lock on after every load, setting it only when it is not on already.
  if (chkResize.Value() != 1) chkResize.Value(1);
  imgResize.Visible(Locked());
}

void SizeDialog::Form_Activate() {
  // The caption bar has taken the lists in by now: their parent draws them,
  // hooked once for as long as the dialog is loaded.
  const HWND parent = GetParent(cmbMode(0).hWnd());
  // Nothing is done while the lists have no parent, or when this parent is already hooked. A new
  // parent has the old hook removed first.
  if (!parent || parent == hookedParent_) return;
  if (hookedParent_) m_OwnerDrawCombo.UnHookCombo();
  m_OwnerDrawCombo.HookCombo(cmbMode(0).hWnd());
  hookedParent_ = parent;
}

void SizeDialog::DialogUnload() {
  if (hookedParent_) m_OwnerDrawCombo.UnHookCombo();
  hookedParent_ = HWND();
}

// ---------------------------------------------------------------- units, lock, coupling

void SizeDialog::cmbMode_Click(int16_t i) {
  // Index 1 is the percent entry and index 0 is pixels.
  const bool percent = cmbMode(i).ListIndex() == 1;
  txtPixel(i).Visible(!percent);
  txtPercent(i).Visible(percent);
}

void SizeDialog::chkResize_Click() {
  // Turning the lock on resets both rows to the loaded size and 100%, so the locked ratio is the
  // image's own. Turning it off keeps the values.
  if (Locked()) {
    for (int16_t i = 0; i < 2; ++i) {
      txtPixel(i).Text(std::to_string(SourceSize[static_cast<size_t>(i)]));
      txtPercent(i).Text("100");
    }
  }
  imgResize.Visible(Locked());
}

void SizeDialog::txtPixel_NumberChange(int16_t i) {
  const size_t a = static_cast<size_t>(i), b = 1 - a;
  const int16_t j = static_cast<int16_t>(b);
  // An unknown source size would divide by zero, so nothing is coupled.
  if (SourceSize[a] <= 0) return;
  const double v = NumberOf(txtPixel(i).Text());
  // With a source of 800 x 600, typing 400 as the width while locked sets the height to 400 / 800
  // * 600 = 300.
  if (PixelTyping[a] && Locked()) txtPixel(j).Text(mNumText::Text(v / SourceSize[a] * SourceSize[b]));
  // The row's percent box follows (400 gives 50), unless the user is typing in that percent box.
  if (!PercentTyping[a]) txtPercent(i).Text(mNumText::Text(v / SourceSize[a] * 100));
}

void SizeDialog::txtPercent_NumberChange(int16_t i) {
  const size_t a = static_cast<size_t>(i), b = 1 - a;
  const int16_t j = static_cast<int16_t>(b);
  // Only a percent box that has focus drives the others, so text set from code does not start
  // another round of coupling.
  if (!PercentTyping[a]) return;
  const std::string text = txtPercent(i).Text();
  const double v = NumberOf(text);
  if (Locked()) {
    txtPercent(j).Text(text);
    txtPixel(j).Text(mNumText::Text(v / 100 * SourceSize[b]));
  }
  // PercentTyping[a] stays true here, so the pixel handler for this row leaves the percent box
  // being typed in alone.
  txtPixel(i).Text(mNumText::Text(v / 100 * SourceSize[a]));
}

// ---------------------------------------------------------------- preset sizes

void SizeDialog::qSizeMenu1_PhotoSize(int32_t longSide, int32_t shortSide) {
  // The lock is released first so that both sides of the preset can be set independently.
  chkResize.Value(0);
  // A square image counts as landscape, so its width gets the long side.
  const bool portrait = SourceSize[0] < SourceSize[1];
  txtPixel(0).Text(std::to_string(portrait ? shortSide : longSide));
  txtPixel(1).Text(std::to_string(portrait ? longSide : shortSide));
}

void SizeDialog::cmdSize_Click() {
  // Just under the button's lower left corner.
  const RECT r = cmdSize.PixelRect();
  // The rectangle is in the parent's client coordinates and is converted to screen coordinates for
  // the menu.
  POINT p{r.left, r.bottom - 1};
  ClientToScreen(GetParent(cmdSize.hWnd()), &p);
  qSizeMenu1.PopMenu(p.x, p.y);
}
