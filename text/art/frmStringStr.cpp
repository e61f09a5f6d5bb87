/*
 * Turns a typed text into character art in a small tool window. The chosen font name, size and the
 * four style toggles are applied to both the source box and the hidden picture picTmp, so the
 * preview and the printed bitmap use the same font. Generating prints the text into picTmp, copies
 * it into a 24-bit cDIB, reduces each pixel to a grey level with frmStringPic::Grey, and hands the
 * grey map to ArtFromGrey, which writes one of the two chosen symbols per pixel. FontFound and
 * SymbolsDiffer hold the last font and symbol checks, and CheckInput turns them into the error
 * label and the Generate button's state. loading_ keeps both quiet while Form_Load fills the
 * lists.
 */
#include "text/art/frmStringStr.h"

#include <algorithm>
#include <cmath>

#include "Controls/shared/MdlMain.h"
#include "image/cDIB.h"
#include "image/mDataPtr.h"
#include "platform/base/text.h"
#include "platform/base/vbmath.h"
#include "platform/gdi/gdi.h"
#include "platform/runtime/system.h"
#include "text/art/StringArtOutput.h"
#include "text/art/frmStringPic.h"

using namespace plat;
using namespace plat::rt;

namespace {

// Builds the property text for an auto-sized label with a transparent back; more is appended as it
// stands, so it must already be in the same "Name = value" form.
std::string Cap(const char* text, const char* more = "") {
  return std::string("Caption = \"") + text + "\"  AutoSize = True  BackStyle = 0  " + more;
}

// The font sizes offered in the size list. Each lies inside the 4 to 100 range that
// cmbFontSize_Change accepts for typed sizes.
constexpr const char* kSizes[] = {"8", "9", "10", "11", "12", "14", "16", "18",
                                  "20", "22", "24", "26", "28", "36", "48", "72"};

// The numeric value of a text as the run time's IsNumeric and Val see a
// plain decimal number; false for anything else.
bool NumericValue(const std::string& text, double& value) {
  const std::string t = Trim(text);
  if (t.empty()) return false;
  char* end = nullptr;
  value = std::strtod(t.c_str(), &end);
  // The whole trimmed text must be used up, so " 12 " gives 12 and true, while "12pt" gives false.
  // Infinite or NaN results are refused as well.
  return end && *end == '\0' && std::isfinite(value);
}

// Moving the combo to the given height sets how tall its drop-down list is. The CB_SETITEMHEIGHT
// call with index -1 sets the selection field's height, not the items' height.
void ListHeights(ComboBox& c, int height) {
  RECT rc = c.PixelRect();
  MoveWindow(c.hWnd(), rc.left, rc.top, rc.right - rc.left, height, TRUE);
  SendMessage(c.hWnd(), CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), 15);
}

}  // namespace

// Only builds the layout and wires events here; lists and fonts are filled in Form_Load.
frmStringStr::frmStringStr()
    : Form("frmStringStr", R"(Caption = "Form1"  BorderStyle = 0  ScaleMode = 3  ShowInTaskbar = False
                              StartUpPosition = 2  MinButton = False  MaxButton = False  BackColor = &HFFFFFF)") {
  // Each style button uses this prefix, followed by its quoted letter.
  const std::string toggle = "Mode = 1  Text = ";
  Layout(px(443, 466), {
      Row("QHead1", QHead1, px(0, 0, 443, 24), R"(Caption = "字符画"  ScanLine = True)"),
      Row("picTool", picTool, px(6, 4, 425, 194), "ThinFrame = True  ScanLine = True"),
      Row("lblFontName", lblFontName, px(8, 12), Cap("字体")).In(picTool),
      Row("cmbFontName", cmbFontName, px(38, 8, 150, 20), "Style = 0").In(picTool),
      Row("lblFontSize", lblFontSize, px(196, 12), Cap("大小")).In(picTool),
      Row("cmbFontSize", cmbFontSize, px(226, 8, 52, 20), "Style = 0").In(picTool),
      Row("btnBold", btnBold, px(290, 7, 24, 22), toggle + R"("B")").In(picTool),
      Row("btnItalic", btnItalic, px(316, 7, 24, 22), toggle + R"("I")").In(picTool),
      Row("btnUnderline", btnUnderline, px(342, 7, 24, 22), toggle + R"("U")").In(picTool),
      Row("btnStrikethrough", btnStrikethrough, px(368, 7, 24, 22), toggle + R"("S")").In(picTool),
      Row("lblStr0", lblStr0, px(8, 40), Cap("符号")).In(picTool),
      Row("cmbStr", cmbStr, 0, px(38, 36, 62, 20), "Style = 0").In(picTool),
      Row("lblStr1", lblStr1, px(108, 40), Cap("修饰")).In(picTool),
      Row("cmbStr", cmbStr, 1, px(138, 36, 62, 20), "Style = 0").In(picTool),
      Row("lblErr", lblErr, px(208, 40), Cap("", "ForeColor = &H0000FF")).In(picTool),
      Row("cmdMake", cmdMake, px(336, 34, 80, 24), R"(Text = "生成")").In(picTool),
      Row("lblSrc", lblSrc, px(8, 64), Cap("输入文本")).In(picTool),
      Row("txtSrc", txtSrc, px(8, 80, 408, 88), "MaxLength = 2048  ScrollBars = 2").In(picTool),
      Row("Label7", Label7, px(8, 174), Cap("按Enter进行转换，按Ctrl+Enter换行", "ForeColor = &H808080")).In(picTool),
      Row("Picture1", Picture1, px(0, 0, 8, 8), "Visible = False  BorderStyle = 0  ScaleMode = 3  TabStop = False").In(picTool),
      Row("picTmp", picTmp, px(0, 0, 8, 8),
          "AutoRedraw = True  ScaleMode = 3  BorderStyle = 0  BackColor = &H80000005  ForeColor = &H80000008  "
          "TabStop = False")
          .In(Picture1),
      Row("lblTitle", lblTitle, px(8, 204), Cap("生成的字符画", "ForeColor = &HC00000")),
      Row("txtMain", txtMain, px(6, 220, 425, 166), "Locked = True  ScrollBars = 1"),
      Row("lblInfo", lblInfo, px(8, 390), Cap("为达到较好效果，请用中文字体，最佳大小为8~10磅", "ForeColor = &H808080")),
      Row("lblSize", lblSize, px(8, 412), Cap("共0个字节", "ForeColor = &H404040")),
      Row("cmdCopy", cmdCopy, px(250, 410, 56, 26), R"(Text = "复制"  Enabled = False)"),
      Row("cmdSave", cmdSave, px(310, 410, 56, 26), R"(Text = "保存")"),
      Row("cmdCancel", cmdCancel, px(370, 410, 60, 26), R"(Text = "关闭"  Cancel = True)"),
  });
  // Events are bound after Layout, so the handlers can use controls that already exist.
  Events.Load = [this] { Form_Load(); };
  Events.Unload = [this](int16_t& Cancel) { Form_Unload(Cancel); };
  cmbFontName.Events.Click = [this] { cmbFontName_Click(); };
  cmbFontName.Events.Change = [this] { cmbFontName_Change(); };
  cmbFontSize.Events.Click = [this] { cmbFontSize_Click(); };
  cmbFontSize.Events.Change = [this] { cmbFontSize_Change(); };
  cmbStr.Events.Click = [this](int16_t i) { cmbStr_Click(i); };
  cmbStr.Events.Change = [this](int16_t i) { cmbStr_Change(i); };
  // A toggle button changes its Value after its Click: the new state is the
  // opposite of the one read here.
  btnBold.Events.Click = [this] {
    picTmp.Font()->Bold(!btnBold.Value());
    txtSrc.Font()->Bold(!btnBold.Value());
  };
  btnItalic.Events.Click = [this] {
    picTmp.Font()->Italic(!btnItalic.Value());
    txtSrc.Font()->Italic(!btnItalic.Value());
  };
  btnUnderline.Events.Click = [this] {
    picTmp.Font()->Underline(!btnUnderline.Value());
    txtSrc.Font()->Underline(!btnUnderline.Value());
  };
  btnStrikethrough.Events.Click = [this] {
    picTmp.Font()->Strikethrough(!btnStrikethrough.Value());
    txtSrc.Font()->Strikethrough(!btnStrikethrough.Value());
  };
  txtSrc.Events.Change = [this] { CheckInput(); };
  cmdMake.Events.Click = [this] { cmdMake_Click(); };
  txtMain.Events.Change = [this] { txtMain_Change(); };
  cmdCopy.Events.Click = [this] {
    StringArtOutput::Copy(*this, txtMain.Text(), "字符画已复制到系统剪贴板，可用Ctrl+V粘贴。");
  };
  cmdSave.Events.Click = [this] { StringArtOutput::Save(*this, "保存字符画", txtMain.Text()); };
  cmdCancel.Events.Click = [this] { rt::Unload(*this); };
}

std::vector<std::string> frmStringStr::SymbolList() {
  std::vector<std::string> v;
  // Each triple holds a GBK lead byte, followed by the first and last trail byte. Both ends are
  // inclusive, and the triples are read in the order listed.
  const int ranges[][3] = {{0xA1, 0xEC, 0xFE}, {0xA2, 0xB1, 0xE2}, {0xA2, 0xE5, 0xEE}, {0xA2, 0xF1, 0xFC}};
  for (const auto& r : ranges)
    for (int t = r[1]; t <= r[2]; ++t) {
      // Each two-byte code is turned into the program's text encoding through FromGBK before it
      // goes into the list.
      const char code[2] = {static_cast<char>(r[0]), static_cast<char>(t)};
      v.push_back(FromGBK(std::string_view(code, 2)));
    }
  return v;
}

std::string frmStringStr::FitSymbol(const std::string& s) {
  std::string b = ToGBK(s);
  // Only the first two GBK bytes are kept, so "abc" becomes "ab", and a text that is one
  // double-byte character stays as it is.
  if (b.size() > 2) b.resize(2);
  std::string r = FromGBK(b);
  // Short input is padded with spaces to two bytes: "*" becomes "* ", and an empty text becomes
  // two spaces. As a result, every cell of the art has the same byte width.
  if (b.size() < 2) r.append(2 - b.size(), ' ');
  return r;
}

std::string frmStringStr::ArtFromGrey(const std::vector<uint8_t>& grey, int32_t width, int32_t height,
                                      const std::string& dark, const std::string& light) {
  // A negative height gives no rows. The loop below then does not run, and the check after it
  // returns an empty text.
  std::vector<std::string> rows(static_cast<size_t>(std::max(height, 0)));
  int32_t first = -1, last = -1;
  for (int32_t y = 0; y < height; ++y) {
    std::string& row = rows[static_cast<size_t>(y)];
    bool hasDark = false;
    for (int32_t x = 0; x < width; ++x) {
      // The grey map is read row-major from the top. For example, a 2x1 map {0, 200} with dark
      // "##" and light ".." gives the row "##..".
      const bool light1 = grey[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)] > 127;
      row += light1 ? light : dark;
    }
    // A dark cell as a substring of the row (the cells of the other symbol
    // may form it too).
    hasDark = row.find(dark) != std::string::npos;
    if (hasDark) {
      if (first < 0) first = y;
      last = y;
    }
  }
  if (height <= 0) return "";
  // When no row holds a dark cell, only the first row is kept, so some output is still returned.
  if (first < 0) first = last = 0;
  std::string out;
  // Trailing spaces are cut from each row, which removes light cells at the row end when the
  // decoration is spaces. For example, "##  " becomes "##".
  for (int32_t y = first; y <= last; ++y) out += RTrim(rows[static_cast<size_t>(y)]) + "\r\n";
  // Removes the CR LF added after the last row; at least one row is always appended, so two bytes
  // are always there to remove.
  out.resize(out.size() - 2);
  return out;
}

void frmStringStr::Form_Load() {
  // While loading_ is set, cmbStr_Click and CheckInput return at once, so filling and setting the
  // lists below cannot update the error label or the button halfway.
  loading_ = true;
  FontFound = SymbolsDiffer = true;
  LastGoodSize = "9";
  // 2.
  txtSrc.Text(MdlMain::AppTitle);
  // 3. The screen fonts.
  ScreenObject& screen = Screen();
  for (int16_t i = 0; i < screen.FontCount(); ++i) cmbFontName.AddItem(screen.Fonts(i));
  ListHeights(cmbFontName, 200);
  // Starts the font field at the form's own font name.
  cmbFontName.Text(Font()->Name());
  // 4.
  for (const char* s : kSizes) cmbFontSize.AddItem(s);
  ListHeights(cmbFontSize, 200);
  cmbFontSize.Text("9");
  // 5.
  for (const std::string& s : SymbolList()) cmbStr(0).AddItem(s);
  ListHeights(cmbStr(0), 200);
  for (int32_t i = 0; i < cmbStr(0).ListCount(); ++i) cmbStr(1).AddItem(cmbStr(0).List(i));
  ListHeights(cmbStr(1), 200);
  // 6. At most two GBK bytes typed.
  for (ComboBox* c : {&cmbFontSize, &cmbStr(0), &cmbStr(1)}) SendMessage(c->hWnd(), CB_LIMITTEXT, 2, 0);
  // Only the font name list is hooked for owner drawing, and Form_Unload releases the hook.
  m_OwnerDrawCombo.HookCombo(cmbFontName.hWnd());
  loading_ = false;
  // 7.
  cmbStr(0).ListIndex(0);
  CheckInput();
}

// Releases the owner-draw hook set in Form_Load before the window goes away.
void frmStringStr::Form_Unload(int16_t&) { m_OwnerDrawCombo.UnHookCombo(); }

void frmStringStr::SetFontName(const std::string& name) {
  txtSrc.Font()->Name(name);
  picTmp.Font()->Name(name);
}

void frmStringStr::SetFontSize(double size) {
  txtSrc.Font()->Size(size);
  picTmp.Font()->Size(size);
}

void frmStringStr::cmbFontName_Click() {
  // A list click always names an existing font, so any earlier font error from typing is cleared.
  FontFound = true;
  SetFontName(cmbFontName.List(cmbFontName.ListIndex()));
  CheckInput();
}

void frmStringStr::cmbFontName_Change() {
  const std::string typed = cmbFontName.Text();
  // CB_FINDSTRING with -1 searches the whole list for the first item that begins with the typed
  // text, ignoring case. The font actually set is that item's full name, so typing "ari" can
  // select a name that starts with "Ari".
  const LRESULT i =
      SendMessage(cmbFontName.hWnd(), CB_FINDSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(typed.c_str()));
  if (i >= 0) {
    FontFound = true;
    SetFontName(cmbFontName.List(static_cast<int32_t>(i)));
  } else {
    // With no match, the fonts of the source box and picture keep their last value, and only the
    // error flag changes.
    FontFound = false;
  }
  CheckInput();
}

void frmStringStr::cmbFontSize_Click() {
  double v = 0;
  // No range check is made here, because every list item comes from kSizes.
  if (NumericValue(cmbFontSize.List(cmbFontSize.ListIndex()), v)) SetFontSize(v);
}

void frmStringStr::cmbFontSize_Change() {
  double v = 0;
  const std::string t = cmbFontSize.Text();
  // A typed size counts only if it is a number from 4 to 100. It is then kept as the value to
  // restore later.
  if (NumericValue(t, v) && v >= 4 && v <= 100) {
    LastGoodSize = t;
    SetFontSize(v);
    return;
  }
  // Anything else, including an empty field or "3", is replaced by the last accepted size. Part of
  // the field is then selected so the next keystroke overwrites it.
  cmbFontSize.Text(LastGoodSize);
  SendMessage(cmbFontSize.hWnd(), CB_SETEDITSEL, 0, MAKELPARAM(1, 3));
}

void frmStringStr::cmbStr_Change(int16_t Index) {
  // An emptied symbol field (list 0) falls back to the first symbol. An empty decoration field
  // stays empty and later becomes two spaces through FitSymbol.
  if (Index == 0 && Trim(cmbStr(0).Text()).empty() && cmbStr(0).ListCount() > 0) cmbStr(0).ListIndex(0);
  cmbStr_Click(Index);
}

void frmStringStr::cmbStr_Click(int16_t) {
  if (loading_) return;
  // The comparison is made on the field texts, so a typed symbol equal to the other list's choice
  // also counts as the same.
  SymbolsDiffer = cmbStr(0).Text() != cmbStr(1).Text();
  CheckInput();
}

void frmStringStr::CheckInput() {
  if (loading_) return;
  std::string err;
  // Both messages can show together; the font message comes first.
  if (!FontFound) err = "字体错误    ";
  if (!SymbolsDiffer) err += "符号和修饰不能相同";
  lblErr.Caption(err);
  // Generate is enabled only when there is source text and neither check failed.
  cmdMake.Enabled(!txtSrc.Text().empty() && err.empty());
}

bool frmStringStr::MakeTextArt(const std::string& text, const std::string& dark, const std::string& light,
                               std::string& out) {
  // 1. The text's size with the surface's font (widest line, all lines).
  const std::vector<std::string> lines = SplitLines(text);
  float wf = 0;
  // The width is that of the widest line, and the height is that of the whole text. Both are
  // rounded up to whole pixels below.
  for (const std::string& l : lines) wf = std::max(wf, picTmp.TextWidth(l));
  const float hf = picTmp.TextHeight(text);
  const int64_t w = static_cast<int64_t>(std::ceil(wf)), h = static_cast<int64_t>(std::ceil(hf));
  // 2.-3. A surface and an image that cannot be made leave the output as it was.
  cDIB img;
  // Empty text gives a zero size and fails here without a message. A surface larger than
  // kMaxSurface pixels also fails, but with the message below.
  bool made = w > 0 && h > 0 && w * h <= kMaxSurface;
  if (made) {
    // picTmp is never made smaller than 8x8, even for a tiny text. The image keeps the exact w x h
    // size.
    picTmp.Move(0, 0, static_cast<float>(std::max<int64_t>(w, 8)), static_cast<float>(std::max<int64_t>(h, 8)));
    picTmp.Cls();
    // The image starts white, and only the top-left w x h of picTmp is copied into it.
    made = picTmp.hDC() && img.Create(static_cast<int32_t>(w), static_cast<int32_t>(h), 24, 0xFFFFFF);
  }
  if (!made) {
    if (w > 0 && h > 0) MsgBox("文字太大，无法生成字符画。", 48, MdlMain::AppTitle);
    return false;
  }
  picTmp.CurrentX(0);
  picTmp.CurrentY(0);
  for (const std::string& l : lines) picTmp.Print(l);
  // Copies the printed text from picTmp into the image's device context, so its pixels can be read
  // directly.
  BitBlt(img.hdc(), 0, 0, static_cast<int>(w), static_cast<int>(h), picTmp.hDC(), 0, 0, SRCCOPY);
  // 4.-7.
  const int32_t W = static_cast<int32_t>(w), H = static_cast<int32_t>(h);
  std::vector<uint8_t> grey(static_cast<size_t>(W) * static_cast<size_t>(H));
  const PixelRows rows = img.Rows();
  for (int32_t y = 0; y < H; ++y) {
    // Rows are read from the bottom of the image up, so grey ends up ordered from the top, as
    // ArtFromGrey expects. The bytes of each pixel are read blue, green, red.
    const uint8_t* p = rows.Row(H - 1 - y);
    for (int32_t x = 0; x < W; ++x, p += 3)
      grey[static_cast<size_t>(y) * static_cast<size_t>(W) + static_cast<size_t>(x)] =
          frmStringPic::Grey(p[2], p[1], p[0]);
  }
  out = ArtFromGrey(grey, W, H, dark, light);
  return true;
}

void frmStringStr::cmdMake_Click() {
  // Both symbols are brought to two bytes before use, so each pixel maps to a cell of equal width.
  const std::string dark = FitSymbol(cmbStr(0).Text()), light = FitSymbol(cmbStr(1).Text());
  std::string result;
  if (!MakeTextArt(txtSrc.Text(), dark, light, result)) return;
  txtMain.Text(result);
  // The size shown is StringArtOutput's byte count of the result, not its character count.
  lblSize.Caption("共" + std::to_string(StringArtOutput::ByteCount(result)) + "个字节");
}

void frmStringStr::txtMain_Change() {
  // Copy and Save follow the output box, so both are off whenever it is empty.
  const bool any = !txtMain.Text().empty();
  cmdCopy.Enabled(any);
  cmdSave.Enabled(any);
}
