/*
 * Turns the document image into 字符画. Open hands the image to Form_Load for the length of the modal
 * Show, and Form_Load turns it into a grey map with its mean. Each option change calls the
 * instance MakePicText, which passes the map and the current choices to the static MakePicText and
 * shows its text and byte counts. The two symbol lists hold full-width or half-width symbols
 * according to the mode, and SymbolChoice remembers the chosen item of each list in each mode.
 */
#include "text/art/frmStringPic.h"

#include <cmath>

#include "image/cDIB.h"
#include "image/mDataPtr.h"
#include "platform/base/text.h"
#include "platform/base/vbmath.h"
#include "text/art/StringArtOutput.h"

using namespace plat;
using namespace plat::rt;

namespace {

// The ramp runs from dark to light: band 0 (grey 0..25) is "M", and band 9 (grey 231..255) is ".".
constexpr const char* kRampHalf[10] = {"M", "B", "A", "8", "9", "3", "+", ":", ",", "."};
constexpr const char* kRampFull[10] = {"Ｍ", "Ｂ", "Ａ", "８", "９", "３", "＋", "：", "，", "．"};
const std::vector<const char*> kFullBlack = {"■", "◆", "●", "★", "▲", "〓", "⊙", "＠", "＃", "※",
                                             "＄", "￥", "∷", "＋", "¤", "％", "℃", "￠", "Θ"};
const std::vector<const char*> kFullWhite = {"　", "□", "◇", "○", "☆", "△", "◎", "θ", "－", "｜", "（", "）"};
const std::vector<const char*> kHalfBlack = {"M", "W", "H", "O", "G", "8", "#", "%", "$", "@", "*", "+"};
const std::vector<const char*> kHalfWhite = {" ", ".", "'", "`", "~", "-", "|", "/", "\\", "^", "(", ")"};

std::string Cap(const char* text, const char* more = "") {
  return std::string("Caption = \"") + text + "\"  AutoSize = True  BackStyle = 0  " + more;
}

}  // namespace

frmStringPic::frmStringPic()
    : Form("frmStringPic", R"(Caption = "Form1"  BorderStyle = 0  ScaleMode = 3  ShowInTaskbar = False
                              StartUpPosition = 2  MinButton = False  MaxButton = False  BackColor = &HFFFFFF)") {
  const char* opt = "BackColor = &HFFFFFF";
  Layout(px(480, 347), {
      Row("QHead1", QHead1, px(0, 0, 480, 24), R"(Caption = "字符画"  ScanLine = True)"),
      Row("lblOptions", lblOptions, px(8, 2), Cap("设置选项", "ForeColor = &HC00000")),
      Row("picTool", picTool, px(6, 18, 140, 270), "ThinFrame = True"),
      Row("picGray", picGray, px(6, 8, 128, 110), "BorderStyle = 0  BackColor = &HFFFFFF  TabStop = False").In(picTool),
      Row("lblGray", lblGray, px(0, 0), Cap("灰度设置", R"(ForeColor = &H808080  ToolTipText = "灰度设置")")).In(picGray),
      Row("optGray", optGray, 0, px(6, 18, 110, 17), std::string(R"(Caption = "常规灰度"  Value = True  )") + opt).In(picGray),
      Row("optGray", optGray, 1, px(6, 38, 110, 17), std::string(R"(Caption = "黑白灰度"  )") + opt).In(picGray),
      Row("lblBW", lblBW, 0, px(8, 64), Cap("黑", "Enabled = False")).In(picGray),
      Row("cmbBW", cmbBW, 0, px(28, 60, 90, 20), "Style = 2  Enabled = False").In(picGray),
      Row("lblBW", lblBW, 1, px(8, 90), Cap("白", "Enabled = False")).In(picGray),
      Row("cmbBW", cmbBW, 1, px(28, 86, 90, 20), "Style = 2  Enabled = False").In(picGray),
      Row("picMode", picMode, px(6, 124, 128, 62), "BorderStyle = 0  BackColor = &HFFFFFF  TabStop = False").In(picTool),
      Row("lblMode", lblMode, px(0, 0), Cap("模式选择", R"(ForeColor = &H808080  ToolTipText = "模式选择")")).In(picMode),
      Row("optMode", optMode, 0, px(6, 18, 110, 17), std::string(R"(Caption = "全角字符"  )") + opt).In(picMode),
      Row("optMode", optMode, 1, px(6, 38, 110, 17), std::string(R"(Caption = "半角字符"  )") + opt).In(picMode),
      Row("chkOptimize", chkOptimize, px(12, 192, 110, 17), R"(Caption = "是否优化"  Value = 1  BackColor = &HFFFFFF)")
          .In(picTool),
      Row("cmdCopy", cmdCopy, px(12, 224, 52, 32), R"(Text = "复制")").In(picTool),
      Row("cmdSave", cmdSave, px(74, 224, 52, 32), R"(Text = "保存")").In(picTool),
      Row("lblTitle", lblTitle, px(156, 2), Cap("生成的字符画", "ForeColor = &HC00000")),
      Row("txtMain", txtMain, px(154, 18, 316, 270), "Locked = True  ScrollBars = 3"),
      Row("lblInfo", lblInfo, px(8, 298),
          Cap("为达到较好效果，请将字体设为“宋体”，最佳大小为6~8磅", "ForeColor = &H808080")),
      Row("lblSize", lblSize, px(262, 2), Cap("共0个字节", "ForeColor = &H404040")),
      Row("cmdCancel", cmdCancel, px(398, 294, 72, 24), R"(Text = "关闭"  Cancel = True)"),
  });
  Events.Load = [this] { Form_Load(); };
  Events.Unload = [this](int16_t& Cancel) { Form_Unload(Cancel); };
  optMode.Events.Click = [this](int16_t i) { optMode_Click(i); };
  optGray.Events.Click = [this](int16_t i) { optGray_Click(i); };
  cmbBW.Events.Click = [this](int16_t i) { cmbBW_Click(i); };
  cmdCopy.Events.Click = [this] {
    StringArtOutput::Copy(*this, txtMain.Text(), "字符画已复制到系统剪贴板，可用Ctrl+V粘贴。");
  };
  cmdSave.Events.Click = [this] { StringArtOutput::Save(*this, "保存字符画", txtMain.Text()); };
  cmdCancel.Events.Click = [this] { rt::Unload(*this); };
}

void frmStringPic::Open(Form& owner, const cDIB& image) {
  // The pointer is set only while the modal Show runs, which is when Form_Load reads it. The
  // pixels are copied into GrayMap, so the image is not needed afterwards.
  image_ = &image;
  Show(1, &owner);
  image_ = nullptr;
}

uint8_t frmStringPic::Grey(uint8_t r, uint8_t g, uint8_t b) {
  // Example: white (255, 255, 255) gives 255; pure red (255, 0, 0) gives 76.245, so 76.
  return static_cast<uint8_t>(CLng(0.587 * g + 0.299 * r + 0.114 * b));
}

// Example: 128 gives 5, since 128 / 256 * 10 = 5.0.
int32_t frmStringPic::RampBand(uint8_t g) { return static_cast<int32_t>(std::floor(g / 256.0 * 10)); }

frmStringPic::PicText frmStringPic::MakePicText(const std::vector<uint8_t>& gray, int32_t width, int32_t height,
                                                double mean, bool bw, bool half, const std::string& black,
                                                const std::string& white, bool optimize) {
  PicText r;
  std::string full;  // without the removal, for the saving
  for (int32_t y = 0; y < height; ++y) {
    std::string row;
    for (int32_t x = 0; x < width; ++x) {
      // Row-major from the top; the map must hold width x height values.
      const uint8_t g = gray[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)];
      std::string cell;
      // A grey equal to the mean counts as black.
      if (bw) cell = g <= mean ? black : white;
      else cell = half ? kRampHalf[RampBand(g)] : kRampFull[RampBand(g)];
      row += cell;
      // In half width each cell is written twice, so one pixel is two columns wide, the same as a
      // full-width character.
      if (half) row += cell;
    }
    // full keeps every row untrimmed, so saving is the byte difference made by the trimming alone.
    // Example: in black-and-white half width with the space as white, a row ending in two white
    // pixels (four spaces) saves 4 bytes.
    full += row + "\r\n";
    if (optimize) row = RTrim(row);
    r.text += row + "\r\n";
  }
  // The last CR LF is removed from both texts, so an empty map gives an empty text and 0 bytes.
  if (r.text.size() >= 2) r.text.resize(r.text.size() - 2);
  if (full.size() >= 2) full.resize(full.size() - 2);
  r.bytes = StringArtOutput::ByteCount(r.text);
  r.saving = StringArtOutput::ByteCount(full) - r.bytes;
  return r;
}

void frmStringPic::Form_Load() {
  black_ = "M";
  white_ = " ";
  SymbolChoice = {0, 0, 0, 0};
  GrayMap.clear();
  width_ = height_ = 0;
  // 1. Half width, lists filled and first items chosen (no pixels yet).
  optMode(1).Value(true);
  // 2.-4. The grey map of the image over white.
  if (image_ && image_->Width() > 0 && image_->Height() > 0) {
    // The copy is filled with white first, so whatever the image leaves uncovered counts as white.
    cDIB copy;
    if (copy.Create(image_->Width(), image_->Height(), 24, 0xFFFFFF)) {
      const_cast<cDIB*>(image_)->Paint(copy.hdc(), 0, 0, 0, 0, 0, 0, 100);
      width_ = copy.Width();
      height_ = copy.Height();
      GrayMap.assign(static_cast<size_t>(width_) * static_cast<size_t>(height_), 0);
      const PixelRows rows = copy.Rows();
      double sum = 0;
      for (int32_t y = 0; y < height_; ++y) {
        // Row height - 1 - y of the copy gives map row y, so the map runs from the top. Each
        // pixel's three bytes are read as blue, green, red.
        const uint8_t* p = rows.Row(height_ - 1 - y);
        for (int32_t x = 0; x < width_; ++x, p += 3) {
          const uint8_t g = Grey(p[2], p[1], p[0]);
          GrayMap[static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)] = g;
          sum += g;
        }
      }
      PixelCount = width_ * height_;
      // This mean is the threshold for black-and-white mode.
      GrayMean = sum / PixelCount;
    }
  }
  // 5.
  MakePicText();
  // 6.
  for (int16_t i = 0; i < 2; ++i) {
    RECT rc = cmbBW(i).PixelRect();
    // Height 200 sets the drop-down list height; CB_SETITEMHEIGHT with -1 sets the selection field
    // height.
    MoveWindow(cmbBW(i).hWnd(), rc.left, rc.top, rc.right - rc.left, 200, TRUE);
    SendMessage(cmbBW(i).hWnd(), CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), 15);
  }
  m_OwnerDrawCombo.HookCombo(cmbBW(0).hWnd());
}

void frmStringPic::Form_Unload(int16_t&) {
  m_OwnerDrawCombo.UnHookCombo();
  // The grey map is released with the window.
  GrayMap.clear();
}

void frmStringPic::FillLists(int16_t mode) {
  // Mode 0 is full width; any other value is half width.
  const auto& black = mode == 0 ? kFullBlack : kHalfBlack;
  const auto& white = mode == 0 ? kFullWhite : kHalfWhite;
  cmbBW(0).Clear();
  cmbBW(1).Clear();
  for (const char* s : black) cmbBW(0).AddItem(s);
  for (const char* s : white) cmbBW(1).AddItem(s);
}

void frmStringPic::optMode_Click(int16_t Index) {
  FillLists(Index);
  // Both lists first, then the pair: no generation runs on a half pair.
  filling_ = true;
  // While filling_ is set, the black list's Click only records its choice. The white list's Click
  // then generates once, with both symbols read from the lists.
  cmbBW(0).ListIndex(SymbolChoice[static_cast<size_t>(Index)]);
  filling_ = false;
  cmbBW(1).ListIndex(SymbolChoice[static_cast<size_t>(Index) + 2]);
}

void frmStringPic::optGray_Click(int16_t Index) {
  MakePicText();
  // Index 1 is black-and-white mode, the only mode that uses the two symbol lists.
  const bool on = Index == 1;
  lblBW(0).Enabled(on);
  lblBW(1).Enabled(on);
  cmbBW(0).Enabled(on);
  cmbBW(1).Enabled(on);
}

void frmStringPic::cmbBW_Click(int16_t Index) {
  const bool half = optMode(1).Value();
  // SymbolChoice holds black full, black half, white full and white half at 0..3, as entry 2 x
  // list + mode, so the white list in half width is entry 3.
  SymbolChoice[static_cast<size_t>(2 * Index + (half ? 1 : 0))] = cmbBW(Index).ListIndex();
  if (filling_) return;
  // The symbols are taken from the texts of both lists, not from the remembered indices.
  black_ = cmbBW(0).Text();
  white_ = cmbBW(1).Text();
  MakePicText();
}

void frmStringPic::MakePicText() {
  const bool bw = optGray(1).Value(), half = optMode(1).Value(), optimize = chkOptimize.Value() == 1;
  const PicText r = MakePicText(GrayMap, width_, height_, GrayMean, bw, half, black_, white_, optimize);
  std::string size = "共" + std::to_string(r.bytes) + "字节";
  // The saving is shown only when trimming is on.
  if (optimize) size += "，优化后减少" + std::to_string(r.saving) + "字节";
  lblSize.Caption(size);
  txtMain.Text(r.text);
}
