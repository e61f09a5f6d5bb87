/*
 * Runs the new-image dialog. On load it reads the clipboard picture into ClipDIB and records its
 * size and depth, fills the colour-mode list, sets the defaults and disables the main window until
 * unload. The clipboard options, the colour mode and the preset size menu only rewrite the size
 * boxes and lists; nothing is built until OK, where BuildImage reads those controls and the result
 * goes onto the main window's canvas. ClipWidth_, ClipHeight_ and ClipBits_ are the shared state:
 * when any of them is zero the clipboard options stay disabled and a blank image is made.
 * DialogAccepted is false from load and becomes true only after a successful OK.
 */
#include "document/frmNew.h"

#include <algorithm>
#include <string>

#include "Controls/shared/MdlMain.h"
#include "canvas/qCanvas.h"
#include "document/DocumentHost.h"
#include "image/cClipBoard.h"
#include "platform/base/vbmath.h"
#include "platform/runtime/core/clipboard_object.h"
#include "platform/user/clipboard/clipboard.h"
#include "platform/runtime/system.h"
#include "platform/user/sysparams.h"

using namespace plat;
using namespace plat::rt;

namespace {
// Label properties appended after each caption by Cap; the caption text is put between quotes
// without escaping, so it must hold no quote.
constexpr const char* kCaption = R"(AutoSize = True  BackStyle = 0  ForeColor = &HF01010)";
std::string Cap(const char* text) { return std::string("Caption = \"") + text + "\"  " + kCaption; }
// Properties of both size boxes: numeric input from 1 to 99999 with no digits after the point.
constexpr const char* kSizeBox = R"(IsNumText = True  Min = 1  Max = 99999  FixNumber = True  DigitAfter0 = 0)";

// The value is clamped to the int32_t range before CLng, so no out-of-range value reaches the
// conversion; a text of 1e12, for example, gives 2147483647.
int32_t WholeNumberOf(const std::string& text) {
  return CLng(std::clamp(mNumText::Value(text), -2147483648.0, 2147483647.0));
}
}  // namespace

frmNew::frmNew()
    : Form("frmNew", R"(BorderStyle = 0  ScaleMode = 3  ShowInTaskbar = False  StartUpPosition = 2
                        BackColor = &HFFFFFF)") {
  // Shared by the three clipboard options: they start disabled, and SetDefaults enables them only
  // when there is a clipboard picture.
  const char* opt = R"(BackColor = &HFFFFFF  Enabled = False)";
  Layout(px(300, 290), {
      Row("QHead1", QHead1, px(0, 0, 300, 24), R"(Caption = "新建"  ScanLine = True)"),
      Row("lblName", lblName, px(12, 12), Cap("名称：")),
      Row("txtName", txtName, px(84, 9, 200, 20), R"(Text = "新建")"),
      Row("lblWidth", lblWidth, px(12, 42), Cap("宽度：")),
      Row("txtWidth", txtWidth, px(84, 39, 80, 20), kSizeBox),
      Row("lblUnitW", lblUnitW, px(170, 42), Cap("像素")),
      Row("cmdSize", cmdSize, px(204, 38, 80, 22), R"(Text = "预设大小")"),
      Row("lblHeight", lblHeight, px(12, 70), Cap("高度：")),
      Row("txtHeight", txtHeight, px(84, 67, 80, 20), kSizeBox),
      Row("lblUnitH", lblUnitH, px(170, 70), Cap("像素")),
      Row("lblColorMode", lblColorMode, px(12, 100), Cap("颜色模式：")),
      Row("cmbColorMode", cmbColorMode, px(84, 96, 200, 200), "Style = 2"),
      Row("lblBackMode", lblBackMode, px(12, 128), Cap("背景内容：")),
      Row("cmbBackMode", cmbBackMode, px(84, 124, 200, 200), "Style = 2"),
      Row("lblClip", lblClip, px(12, 156), Cap("剪贴板内容：")),
      Row("optClipboard", optClipboard, 0, px(30, 174, 250, 18),
          std::string(R"(Caption = "根据剪贴板内容新建"  Value = True  )") + opt),
      Row("optClipboard", optClipboard, 1, px(30, 192, 250, 18), std::string(R"(Caption = "复制到新建图片"  )") + opt),
      Row("optClipboard", optClipboard, 2, px(30, 210, 250, 18), std::string(R"(Caption = "缩放到新建图片"  )") + opt),
      Row("cmdOK", cmdOK, px(60, 232, 70, 24), R"(Text = "确定"  Default = True)"),
      Row("cmdCancel", cmdCancel, px(136, 232, 70, 24), R"(Text = "取消"  Cancel = True)"),
      Row("cmdReset", cmdReset, px(212, 232, 70, 24), R"(Text = "复位")"),
      Row("qSizeMenu1", qSizeMenu1, px(0, 0, 32, 32), "Visible = False"),
  });
  Events.Load = [this] { Form_Load(); };
  Events.Activate = [this] { Form_Activate(); };
  Events.Unload = [this](int16_t& Cancel) { Form_Unload(Cancel); };
  cmdReset.Events.Click = [this] { cmdReset_Click(); };
  // The array passes the index of the clicked option (0 the picture itself, 1 copied, 2 scaled),
  // the same index that BuildImage checks.
  optClipboard.Events.Click = [this](int16_t Index) { optClipboard_Click(Index); };
  cmbColorMode.Events.Click = [this] { cmbColorMode_Click(); };
  cmdSize.Events.Click = [this] { cmdSize_Click(); };
  // The preset size menu reports a width and height, which only fill the two size boxes.
  qSizeMenu1.Events.PhotoSize = [this](int32_t w, int32_t h) { qSizeMenu1_PhotoSize(w, h); };
  cmdOK.Events.Click = [this] { cmdOK_Click(); };
  cmdCancel.Events.Click = [this] { cmdCancel_Click(); };
}

// Position 1 is the second entry added in Form_Load, the 32-bit one; every other position,
// including -1 for no selection, gives 24.
int32_t frmNew::BitsOfColorMode(int32_t index) { return index == 1 ? 32 : 24; }

// Every call starts from no picture: the old DIB is freed and the three sizes are zeroed, so any
// early return leaves HasClipPicture false.
void frmNew::ReadClipboard() {
  ClipDIB.Destroy();
  ClipWidth_ = ClipHeight_ = ClipBits_ = 0;
  DocumentHost* host = MainHost();
  if (!host) return;
  cClipBoard& clip = host->ClipBoard();
  bool ok = false;
  // Only a DIB or a bitmap on the clipboard is decoded; any other format leaves ok false.
  switch (clip.ClipboardFormat()) {
    case CF_DIB: ok = ClipDIB.CreateFromClipboardDIB(clip.DIBInClipboard()); break;
    case CF_BITMAP:
      // A bitmap is rebuilt into ClipDIB at 24 bits, so ClipBits_ reads 24 in this case and
      // optClipboard_Click picks the RGB mode.
      if (rt::Picture p = rt::Clipboard().GetData(2); p && p->Type() == 1)
        ok = ClipDIB.CreateFromHBitmap(HBITMAP(p->Handle()), 24);
      break;
    default: break;
  }
  // Clipboard data that does not decode counts as none.
  if (!ok) {
    ClipDIB.Destroy();
    return;
  }
  // HasClipPicture tests these three values, so a decoded picture with zero width or height still
  // counts as none.
  ClipWidth_ = ClipDIB.Width();
  ClipHeight_ = ClipDIB.Height();
  ClipBits_ = ClipDIB.ColorBit();
}

void frmNew::Form_Load() {
  MdlMain::DialogAccepted = false;
  ReadClipboard();
  // The list is cleared first so that a reloaded form does not get the two entries twice.
  cmbColorMode.Clear();
  cmbColorMode.AddItem("RGB颜色");
  cmbColorMode.AddItem("32位颜色");
  // Index -1 addresses the selection field of each combo box, which is set 15 pixels high.
  for (ComboBox* c : {&cmbColorMode, &cmbBackMode}) SendMessage(c->hWnd(), CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), 15);
  // This runs after the colour list is filled because it selects positions in it.
  SetDefaults();
  txtName.Text("新建");
  // The main window stays disabled until the dialog unloads.
  if (DocumentHost* host = MainHost()) {
    // The handle is kept so that Form_Unload enables the same window that was disabled here; it
    // stays null when there is no host.
    disabledMain_ = host->hWnd();
    EnableWindow(disabledMain_, FALSE);
  }
}

void frmNew::Form_Activate() {
  // The caption bar takes the controls in when the form shows: the combo
  // boxes' parent is known from then on.
  if (combosHooked_) return;
  // The flag is set before hooking so that later activations do not hook the combo again;
  // Form_Unload clears it.
  combosHooked_ = true;
  m_OwnerDrawCombo.HookCombo(cmbColorMode.hWnd());
}

// Undoes Form_Load and Form_Activate: the colour combo is unhooked, the main window is enabled
// again and the clipboard copy is freed. Cancel is never set, so the unload always goes through.
void frmNew::Form_Unload(int16_t&) {
  m_OwnerDrawCombo.UnHookCombo();
  combosHooked_ = false;
  if (disabledMain_) EnableWindow(disabledMain_, TRUE);
  disabledMain_ = HWND();
  ClipDIB.Destroy();
}

// With no clipboard picture the size boxes get the screen size and both lists their first entry;
// with a picture, option 0 is selected and its handler sets the boxes and lists from the picture.
void frmNew::SetDefaults() {
  const bool clip = HasClipPicture();
  lblClip.Enabled(clip);
  for (int16_t i = 0; i < 3; ++i) optClipboard(i).Enabled(clip);
  if (!clip) {
    txtWidth.Text(std::to_string(GetSystemMetrics(SM_CXSCREEN)));
    txtHeight.Text(std::to_string(GetSystemMetrics(SM_CYSCREEN)));
    cmbColorMode.ListIndex(0);
    cmbBackMode.ListIndex(0);
  } else {
    optClipboard(0).Value(true);
    // The handler is run directly, so the size boxes, lists and preset button take option 0's
    // state from this call.
    optClipboard_Click(0);
  }
}

void frmNew::cmdReset_Click() {
  SetDefaults();
  txtName.Text("新建");
}

void frmNew::optClipboard_Click(int16_t Index) {
  // A 24-bit clipboard picture selects RGB (position 0); any other depth, 32 or 8 for example,
  // selects 32-bit (position 1).
  const int32_t mode = ClipBits_ == 24 ? 0 : 1;
  // Option 0 uses the picture as it is, so its size and mode are fixed and the inputs are
  // disabled.
  if (Index == 0) {
    txtWidth.Enabled(false);
    txtHeight.Enabled(false);
    txtWidth.Text(std::to_string(ClipWidth_));
    txtHeight.Text(std::to_string(ClipHeight_));
    cmbColorMode.ListIndex(mode);
    cmbColorMode.Enabled(false);
    cmbBackMode.Enabled(false);
    // A 32-bit picture gets position 2, the transparent entry that cmbColorMode_Click adds only in
    // 32-bit mode.
    cmbBackMode.ListIndex(ClipBits_ == 32 ? 2 : 0);
    cmdSize.Enabled(false);
  } else {
    txtWidth.Enabled(true);
    txtHeight.Enabled(true);
    cmbColorMode.ListIndex(mode);
    cmbColorMode.Enabled(true);
    cmbBackMode.Enabled(true);
    cmdSize.Enabled(true);
  }
}

// Rebuilds the background list for the new colour mode and keeps the chosen position where it
// still exists. For example, background 2 (transparent) with the mode switched to RGB falls back
// to 0 (white); -1 (none selected) stays unselected.
void frmNew::cmbColorMode_Click() {
  int32_t back = cmbBackMode.ListIndex();
  const bool bits32 = cmbColorMode.ListIndex() == 1;
  cmbBackMode.Clear();
  cmbBackMode.AddItem("白色");
  cmbBackMode.AddItem("背景色");
  if (bits32) cmbBackMode.AddItem("透明色");
  if (!bits32 && back == 2) back = 0;
  if (back >= 0 && back < cmbBackMode.ListCount()) cmbBackMode.ListIndex(back);
}

void frmNew::cmdSize_Click() {
  // Just under the button's lower left corner.
  RECT r = cmdSize.PixelRect();
  // The point is in the parent's client coordinates because the button rectangle is; bottom - 1
  // makes the menu overlap the button by one pixel.
  POINT p{r.left, r.bottom - 1};
  ClientToScreen(GetParent(cmdSize.hWnd()), &p);
  qSizeMenu1.PopMenu(p.x, p.y);
}

void frmNew::qSizeMenu1_PhotoSize(int32_t width, int32_t height) {
  txtWidth.Text(std::to_string(width));
  txtHeight.Text(std::to_string(height));
}

// Reads the controls into image and returns false only when cloning or creating the image fails.
// With clipboard option 0 the size, mode and background settings are ignored.
bool frmNew::BuildImage(cDIB& image) {
  const int32_t w = WholeNumberOf(txtWidth.Text());
  const int32_t h = WholeNumberOf(txtHeight.Text());
  const int32_t bits = BitsOfColorMode(cmbColorMode.ListIndex());
  // White is the background for position 0 and for no selection.
  int32_t back = 0xFFFFFF;
  switch (cmbBackMode.ListIndex()) {
    case 1: {
      DocumentHost* host = MainHost();
      uint32_t c = host ? host->BackgroundColor() : 0xFFFFFFu;
      // A colour with the top bit set is taken as a system colour index held in the low byte and
      // resolved through GetSysColor.
      if (c & 0x80000000u) c = GetSysColor(static_cast<int>(c & 0xFF));
      back = static_cast<int32_t>(c & 0xFFFFFF);
      break;
    }
    case 2: back = -1; break;  // no fill: all pixels zero
    default: break;
  }
  const bool clip = HasClipPicture();
  // The selected option wins. Without a clipboard picture the loop does not run and option stays
  // 0, which the clip checks below then ignore.
  int16_t option = 0;
  for (int16_t i = 0; i < 3 && clip; ++i)
    if (optClipboard(i).Value()) option = i;
  if (clip && option == 0) return ClipDIB.CloneDIB(image);
  if (!image.Create(w, h, bits, back)) return false;
  if (clip && option == 1) ClipDIB.Paint(image.hdc(), 0, 0);
  // Option 2 stretches the whole picture from (0,0) onto the full w by h image; option 1 paints it
  // at its own size at the top left.
  if (clip && option == 2) ClipDIB.Stretch(image.hdc(), 0, 0, 0, 0, ClipWidth_, ClipHeight_, w, h);
  return true;
}

void frmNew::cmdOK_Click() {
  cDIB image;
  if (!BuildImage(image)) {
    // The dialog stays open; Cancel leaves the canvas empty.
    MsgBox("无法创建指定大小的图片，请减小宽度或高度。", 48, MdlMain::AppTitle);
    return;
  }
  Hide();
  DoEvents();
  // With no host the image is built and then discarded, yet the dialog still counts as accepted.
  DocumentHost* host = MainHost();
  if (host) {
    host->LastFilename(txtName.Text());
    qCanvas& canvas = host->Canvas();
    canvas.SetDIB(image, true);
    if (canvas.uc_DIB) canvas.uc_DIB->picType(1);
  }
  ClipDIB.Destroy();
  MdlMain::DialogAccepted = true;
  rt::Unload(*this);
}

// Cancel leaves DialogAccepted false, as Form_Load set it.
void frmNew::cmdCancel_Click() { rt::Unload(*this); }
