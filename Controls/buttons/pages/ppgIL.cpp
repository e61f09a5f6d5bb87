/*
 * Runs the property page of the first selected QImageList: image size mode, transparency mode with
 * its RGB colour, and a scrollable strip of 36-pixel thumbnails with a selected index and key box.
 * SelectionChanged loads the list once per page, and ApplyChanges writes the size and transparency
 * settings. The add, remove, move, clear, index, click and key handlers instead change the list at
 * once and redraw the strip. m_Index holds the selection they all share. m_Loading stops
 * txtKey_Change from writing back while the page fills its own boxes.
 */
#include "Controls/buttons/pages/ppgIL.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "Controls/shared/CommDlgs.h"
#include "platform/base/vbmath.h"
#include "platform/gdi/gdi.h"

using namespace plat;
using namespace plat::rt;
using plat::rt::Variant;

namespace {

// Bold blue title font appended to each frame's caption.
constexpr const char* kTitleFont =
    R"(Font = Font(Name = "宋体", Size = Currency(9), Weight = 700)  ForeColor = &HFF0000)";

// A colour box's number as a colour byte: rounded, above 255 taken as 255,
// below 0 as 0.
int32_t ColourByte(const std::string& s) {
  // strtod gives 0 for non-numeric text, and !(v > 0) also catches NaN. For example, "-3" and
  // "abc" give 0, "300" gives 255, and "12.6" gives 13 through CLng.
  const double v = std::strtod(s.c_str(), nullptr);
  if (!(v > 0)) return 0;
  if (v >= 255) return 255;
  return CLng(v);
}

std::string Trim(const std::string& s) {
  // Only spaces are removed, so "  a.bmp " becomes "a.bmp" and text of spaces alone becomes empty.
  const size_t a = s.find_first_not_of(' ');
  if (a == std::string::npos) return std::string();
  return s.substr(a, s.find_last_not_of(' ') - a + 1);
}

}  // namespace

ppgIL::ppgIL() {
  Caption("PropertyPage1");
  ScaleMode(3);
  // Page size 360 x 332 pixels; the tw() boxes below are in twips, at 15 per pixel.
  rc_ = RECT{8, 8, 8 + 360, 8 + 332};  // 5400 x 4980 twips
  const std::string title = kTitleFont;
  Layout({
      Row("fraSize", fraSize, tw(120, 120, 5175, 735), R"(Caption = "图像大小"  )" + title),
      Row("optSize", optSize, 0, tw(120, 360, 1095, 180), R"(Caption = "原始大小")").In(fraSize),
      Row("optSize", optSize, 1, tw(1560, 360, 1095, 180), R"(Caption = "指定大小")").In(fraSize),
      Row("txtSizeX", txtSizeX, tw(2880, 315, 735, 270), R"(Text = "16")").In(fraSize),
      Row("lblTimes", lblTimes, tw(3720, 360), R"(Caption = "*"  AutoSize = True)").In(fraSize),
      Row("txtSizeY", txtSizeY, tw(3960, 315, 735, 270), R"(Text = "16")").In(fraSize),
      Row("fraAlpha", fraAlpha, tw(120, 960, 5175, 1575), R"(Caption = "透明色选项"  )" + title),
      Row("optAlpha", optAlpha, 0, tw(120, 360, 1095, 180), R"(Caption = "原始")").In(fraAlpha),
      Row("optAlpha", optAlpha, 1, tw(120, 660, 3375, 180), R"(Caption = "自动将第一个像素作为透明色")").In(fraAlpha),
      Row("optAlpha", optAlpha, 2, tw(120, 960, 1455, 180), R"(Caption = "手动透明色")").In(fraAlpha),
      Row("fraRGB", fraRGB, tw(1440, 840, 3495, 600), "").In(fraAlpha),
      Row("lblR", lblR, tw(120, 240), R"(Caption = "R"  AutoSize = True)").In(fraRGB),
      Row("txtRGB", txtRGB, 0, tw(360, 195, 735, 270), R"(Text = "255")").In(fraRGB),
      Row("lblG", lblG, tw(1200, 240), R"(Caption = "G"  AutoSize = True)").In(fraRGB),
      Row("txtRGB", txtRGB, 1, tw(1440, 195, 735, 270), R"(Text = "255")").In(fraRGB),
      Row("lblB", lblB, tw(2280, 240), R"(Caption = "B"  AutoSize = True)").In(fraRGB),
      Row("txtRGB", txtRGB, 2, tw(2520, 195, 735, 270), R"(Text = "255")").In(fraRGB),
      Row("fraImages", fraImages, tw(120, 2640, 5175, 2250), R"(Caption = "图像"  )" + title),
      Row("lblIndex", lblIndex, tw(120, 360), R"(Caption = "序号"  AutoSize = True)").In(fraImages),
      Row("txtIndex", txtIndex, tw(600, 315, 735, 270), "Locked = True  Alignment = 2  BackColor = &H8000000F")
          .In(fraImages),
      Row("cmdIndex", cmdIndex, 0, tw(1350, 293, 300, 270),
          R"(Caption = "3"  Font = Font(Name = "Marlett", Size = Currency(9), Charset = 2)  ToolTipText = "Select Previous Icon")")
          .In(fraImages),
      Row("cmdIndex", cmdIndex, 1, tw(1650, 293, 300, 270),
          R"(Caption = "4"  Font = Font(Name = "Marlett", Size = Currency(9), Charset = 2)  ToolTipText = "Select Next Icon")")
          .In(fraImages),
      Row("lblKey", lblKey, tw(2280, 360), R"(Caption = "关键字"  AutoSize = True)").In(fraImages),
      Row("txtKey", txtKey, tw(3000, 315, 1935, 270), "").In(fraImages),
      Row("fraStrip", fraStrip, tw(120, 720, 4935, 735), "BorderStyle = 0").In(fraImages),
      Row("picImages", picImages, tw(0, 0, 4935, 675), "BorderStyle = 0  ScaleMode = 3  AutoRedraw = True  BackColor = &HFFFFFF")
          .In(fraStrip),
      Row("HSImages", HSImages, tw(120, 1440, 4935, 250), "Enabled = False").In(fraImages),
      Row("cmdAdd", cmdAdd, tw(120, 1800, 850, 300), R"(Caption = "添加..."  ToolTipText = "Add One or More Images")")
          .In(fraImages),
      Row("cmdRemove", cmdRemove, tw(1080, 1800, 850, 300), R"(Caption = "删除"  ToolTipText = "Remove Selected Image")")
          .In(fraImages),
      Row("cmdMoveDown", cmdMoveDown, tw(2160, 1800, 850, 300),
          R"(Caption = "<<"  ToolTipText = "Move Selected Image Back")").In(fraImages),
      Row("cmdMoveUp", cmdMoveUp, tw(3120, 1800, 850, 300),
          R"(Caption = ">>"  ToolTipText = "Move Selected Image Forward")").In(fraImages),
      Row("cmdClear", cmdClear, tw(4200, 1800, 850, 300), R"(Caption = "清除"  ToolTipText = "Clear the Image List")")
          .In(fraImages),
  });
  // Size and transparency edits only mark the page changed; they reach the list in ApplyChanges.
  auto changed = [this] { Changed(true); };
  optSize.Events.Click = [changed](int16_t) { changed(); };
  optAlpha.Events.Click = [changed](int16_t) { changed(); };
  txtSizeX.Events.Change = changed;
  txtSizeY.Events.Change = changed;
  txtRGB.Events.Change = [changed](int16_t) { changed(); };
  cmdAdd.Events.Click = [this] { cmdAdd_Click(); };
  cmdRemove.Events.Click = [this] { cmdRemove_Click(); };
  // The "<<" button moves the selected image back toward index 0, and ">>" moves it forward.
  cmdMoveDown.Events.Click = [this] { cmdMove_Click(true); };
  cmdMoveUp.Events.Click = [this] { cmdMove_Click(false); };
  cmdClear.Events.Click = [this] { cmdClear_Click(); };
  cmdIndex.Events.Click = [this](int16_t i) { cmdIndex_Click(i); };
  picImages.Events.MouseDown = [this](int16_t, int16_t, float X, float) { picImages_MouseDown(X); };
  txtKey.Events.Change = [this] { txtKey_Change(); };
  // The scroll value is in pixels. Shifting the strip left by that value times 15 twips scrolls it
  // inside fraStrip.
  HSImages.Events.Change = [this] { picImages.Left(static_cast<float>(-HSImages.Value()) * 15.0f); };
  // Copies the handler assigned on the line above, so this line must come after it.
  HSImages.Events.Scroll = HSImages.Events.Change;
}

ppgIL::~ppgIL() {
  if (IsOpen()) CancelPage();
}

// Only the first selected control is edited. The result is null with no selection, or when that
// control is not a QImageList.
QImageList* ppgIL::List() const {
  return SelectedControls().Count() > 0 ? dynamic_cast<QImageList*>(&SelectedControls()(0)) : nullptr;
}

// ---- the strip -----------------------------------------------------------------------------

void ppgIL::DrawImageStrip() {
  QImageList* il = List();
  if (!il) return;
  const int32_t n = il->ImageCount();
  // The strip holds every thumbnail; beyond what its frame shows it scrolls.
  RECT frame{};
  GetClientRect(fraStrip.hWnd(), &frame);
  // Each thumbnail takes a 36-pixel cell, 32 drawn plus a 4-pixel gap, and the strip is never
  // narrower than its frame. For example, 12 images need 12 * 36 + 4 = 436 pixels.
  const int32_t stripWidth = std::max<int32_t>(frame.right, n * 36 + 4);
  // Width is set in twips, so the pixel width is multiplied by 15. It is set only when it differs.
  if (static_cast<int32_t>(picImages.PixelRect().right - picImages.PixelRect().left) != stripWidth)
    picImages.Width(static_cast<float>(stripWidth) * 15.0f);
  picImages.Cls();
  HDC dc = picImages.hDC();
  for (int32_t i = 0; i < n; ++i) il->DrawImage(Variant(i), dc, i * 36, 3, 32, 32);
  // The selected cell gets a one-pixel red outline; NULL_BRUSH keeps the thumbnail visible inside
  // it.
  if (m_Index >= 0 && m_Index < n) {
    HPEN pen = CreatePen(PS_SOLID, 1, RGB(255, 0, 0));
    HGDIOBJ old = SelectObject(dc, pen);
    HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(NULL_BRUSH));
    Rectangle(dc, m_Index * 36, 2, m_Index * 36 + 32 + 1, 34 + 1);
    // The old brush and pen go back into the DC before the pen is deleted, because a GDI object
    // still selected into a DC should not be deleted.
    SelectObject(dc, oldBrush);
    SelectObject(dc, old);
    DeleteObject(pen);
  }
  picImages.Refresh();
  // Nine 36-pixel cells fit without scrolling, so the bar is enabled only from ten images on.
  HSImages.Enabled(n > 9);
  // The scroll range is how far the strip overflows its frame, held to the int16 range; 436 pixels
  // in a 329-pixel frame give 107. The value is lowered before Max shrinks, so it never exceeds
  // the new range.
  const auto range = static_cast<int16_t>(std::clamp(stripWidth - static_cast<int32_t>(frame.right), 0, 32767));
  if (HSImages.Value() > range) HSImages.Value(range);
  HSImages.Max(range);
  HSImages.LargeChange(36);
  HSImages.SmallChange(36);
  // With no scrolling, the strip returns to its start.
  if (n <= 9) picImages.Left(0);
  const bool any = n > 0;
  cmdRemove.Enabled(any);
  cmdClear.Enabled(any);
  cmdIndex(0).Enabled(any);
  cmdIndex(1).Enabled(any);
  txtKey.Enabled(any);
  // Moving back needs an image before the selection, and moving forward needs one after it.
  cmdMoveDown.Enabled(m_Index > 0 && m_Index < n);
  cmdMoveUp.Enabled(m_Index >= 0 && m_Index < n - 1);
}

// txtIndex and txtKey show the selection (the key written as the page's own).
void ppgIL::ShowSelection() {
  QImageList* il = List();
  // Keeps txtKey_Change from writing the key just shown back into the list.
  m_Loading = true;
  txtIndex.Text(std::to_string(m_Index));
  txtKey.Text(il ? il->ImageKey(static_cast<int16_t>(m_Index)) : std::string());
  m_Loading = false;
}

// The key box's text into the selected image's key.
void ppgIL::SaveKey() {
  QImageList* il = List();
  // Does nothing when there are no images or the index lies outside the list.
  if (il && il->ImageCount() > 0 && m_Index >= 0 && m_Index < il->ImageCount())
    il->ImageKey(static_cast<int16_t>(m_Index), txtKey.Text());
}

// ---- selection and apply ---------------------------------------------------------------------

void ppgIL::SelectionChanged() {
  // Loads only once per page; after the first list has been shown, later selection changes are
  // ignored.
  if (m_Loaded) return;
  QImageList* il = List();
  if (!il) return;
  m_Loaded = true;
  // Mode values outside the option ranges leave the option buttons as they are.
  if (il->ImageSizeMode() >= 0 && il->ImageSizeMode() <= 1) optSize(static_cast<int16_t>(il->ImageSizeMode())).Value(true);
  if (il->ImageAlphaMode() >= 0 && il->ImageAlphaMode() <= 2)
    optAlpha(static_cast<int16_t>(il->ImageAlphaMode())).Value(true);
  txtSizeX.Text(std::to_string(il->ImageSizeX()));
  txtSizeY.Text(std::to_string(il->ImageSizeY()));
  // The colour is 0x00BBGGRR, so 0x0080FF40 gives R 64, G 255 and B 128.
  const int32_t c = il->ImageAlphaColor();
  txtRGB(0).Text(std::to_string(Mod(c, 256)));
  txtRGB(1).Text(std::to_string(Mod(IntDiv(c, 256), 256)));
  txtRGB(2).Text(std::to_string(IntDiv(c, 65536)));
  // The selection starts at the first image; the boxes are filled only when an image exists.
  m_Index = 0;
  if (il->ImageCount() > 0) ShowSelection();
  DrawImageStrip();
}

void ppgIL::ApplyChanges() {
  QImageList* il = List();
  if (!il) return;
  // With neither size option set, the size mode is left alone.
  if (optSize(0).Value()) {
    il->ImageSizeMode(0);
  } else if (optSize(1).Value()) {
    il->ImageSizeMode(1);
    // Box text goes through strtod, so non-numeric text gives a size of 0.
    il->SetImageSize(CLng(std::strtod(txtSizeX.Text().c_str(), nullptr)), CLng(std::strtod(txtSizeY.Text().c_str(), nullptr)));
  }
  // The index of the option that is set becomes the alpha mode.
  for (int16_t i = 0; i < 3; ++i)
    if (optAlpha(i).Value()) il->ImageAlphaMode(i);
  const int32_t r = ColourByte(txtRGB(0).Text()), g = ColourByte(txtRGB(1).Text()), b = ColourByte(txtRGB(2).Text());
  // Packs the bytes back as 0x00BBGGRR; ColourByte has already held each one to 0..255.
  il->ImageAlphaColor(r | g << 8 | b << 16);
  DrawImageStrip();
}

// ---- buttons and boxes -------------------------------------------------------------------------

void ppgIL::cmdAdd_Click() {
  QImageList* il = List();
  if (!il) return;
  int32_t index = 1;
  // The dialog is owned by the list's window and given no filter. Surrounding spaces are stripped
  // from the chosen name.
  const std::string name = Trim(CommDlgs::ShowFileDialog(il->hwnd(), 1, "添加图片", "", "", "", "", index, false));
  // A cancelled dialog or a failed add changes nothing.
  if (name.empty()) return;
  if (!il->AddImage(name)) return;
  DrawImageStrip();
  // When the list was empty, the new image becomes the selection with index 0 and an empty key.
  // The strip is then drawn again to outline it.
  if (il->ImageCount() == 1) {
    m_Index = 0;
    m_Loading = true;
    txtIndex.Text("0");
    txtKey.Text("");
    m_Loading = false;
    DrawImageStrip();
  }
}

void ppgIL::cmdRemove_Click() {
  QImageList* il = List();
  // If removing the selected image fails, nothing else happens.
  if (!il || !il->RemoveImage(Variant(m_Index))) return;
  // An emptied list blanks both boxes but leaves m_Index as it is.
  if (il->ImageCount() == 0) {
    m_Loading = true;
    txtIndex.Text("");
    txtKey.Text("");
    m_Loading = false;
  } else {
    // When the removed image was last, the selection moves to the new last image: with 5 images,
    // removing index 4 makes the selection 3.
    if (m_Index > il->ImageCount() - 1) m_Index = il->ImageCount() - 1;
    ShowSelection();
  }
  DrawImageStrip();
}

void ppgIL::cmdMove_Click(bool back) {
  QImageList* il = List();
  if (!il) return;
  // The image moves first, then the selection follows it. At either end the selection stays put;
  // for example, moving index 0 back keeps index 0.
  il->MoveImg(m_Index, back);
  if (back && m_Index > 0) --m_Index;
  if (!back && m_Index < il->ImageCount() - 1) ++m_Index;
  ShowSelection();
  DrawImageStrip();
}

void ppgIL::cmdClear_Click() {
  QImageList* il = List();
  if (!il) return;
  // Clearing leaves m_Index unchanged; the blanked boxes and the redraw's range checks handle the
  // empty list.
  il->Clear();
  m_Loading = true;
  txtIndex.Text("");
  txtKey.Text("");
  m_Loading = false;
  DrawImageStrip();
}

void ppgIL::cmdIndex_Click(int16_t Index) {
  QImageList* il = List();
  if (!il) return;
  const int32_t n = il->ImageCount();
  // The key box's text is stored into the image being left, before the selection moves.
  if (n > 0 && m_Index >= 0 && m_Index < n) SaveKey();
  // Index 0 is the previous-image arrow and 1 the next; both stop at the ends of the list.
  if (Index == 0 && m_Index > 0) --m_Index;
  if (Index == 1 && m_Index < n - 1) ++m_Index;
  ShowSelection();
  DrawImageStrip();
}

void ppgIL::picImages_MouseDown(float X) {
  QImageList* il = List();
  if (!il || il->ImageCount() == 0) return;
  // picImages uses pixels (ScaleMode 3), so X / 36 is the cell number. X = 80 picks image 2, and a
  // click in a cell's 4-pixel gap still picks that cell.
  const int32_t i = static_cast<int32_t>(X) / 36;
  // Clicks past the last image are ignored.
  if (i < 0 || i >= il->ImageCount()) return;
  SaveKey();
  m_Index = i;
  ShowSelection();
  DrawImageStrip();
}

void ppgIL::txtKey_Change() {
  // Ignored while the page fills the box itself.
  if (m_Loading) return;
  QImageList* il = List();
  // Each edit is written to the selected image's key at once, without waiting for ApplyChanges.
  if (il && il->ImageCount() > 0 && m_Index >= 0 && m_Index < il->ImageCount())
    il->ImageKey(static_cast<int16_t>(m_Index), txtKey.Text());
}
