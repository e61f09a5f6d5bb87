/*
 * Builds 酷字 from typed text. The form's events collect the source text, the spacing and two line
 * styles, and the instance MakeCoolText passes them with the glyph tables to the static
 * MakeCoolText, whose result fills txtMain and the byte count. Form_Load reads the glyph tables
 * once from the restored resources. Letters use the 12-byte table, other characters the 20-byte
 * table, and a character found in neither is copied as it stands.
 */
#include "text/art/frmStringCool.h"

#include <algorithm>
#include <span>

#include "Controls/widgets/QMacTextBox.h"
#include "image/mdlRes.h"
#include "platform/base/text.h"
#include "platform/base/vbmath.h"
#include "platform/runtime/core/resources.h"
#include "text/art/StringArtOutput.h"

using namespace plat;
using namespace plat::rt;

namespace {

// The property text of an auto-sized label with no background; more adds further properties.
std::string Cap(const char* text, const char* more = "") {
  return std::string("Caption = \"") + text + "\"  AutoSize = True  BackStyle = 0  " + more;
}

std::vector<uint8_t> Restored(int32_t id) {
  std::span<const uint8_t> stored;
  // A missing resource gives an empty vector, so the loaders return empty tables and every
  // character takes the plain path in MakeCoolText.
  if (!FindResData(id, "StrCool", &stored)) return {};
  std::vector<uint8_t> b(stored.begin(), stored.end());
  mdlRes::UnscrambleBytes(b);
  return b;
}

// The two cells of a glyph byte, left then right.
void AppendCells(std::string& row, uint8_t b, const frmStringCool::Style& style) {
  // Each byte is stored inverted. The high nibble of v gives the left cell and the low nibble the
  // right; 0 is a full-width space and 1..15 is style[0..14]. Example: b = 240 gives v = 15, so
  // the cells are 0 and 15: a space, then style[14].
  const int v = 255 - b;
  for (int cell : {v / 16, v % 16}) row += cell == 0 ? "　" : style[static_cast<size_t>(cell - 1)];
}

}  // namespace

const std::array<const char*, 9> frmStringCool::kItems = {
    "标准体", "#G@L00000000", "双线体", "横双线体", "纵双线体", "#G@L00000000", "粗线体", "横粗线体", "纵粗线体"};
const std::array<const char*, 9> frmStringCool::kStyles = {
    "─│┘┴└┤┼├┐┬┌╯╮╰╭", "", "═║╝╩╚╣╬╠╗╦╔╯╮╰╭", "═│╛╧╘╡╪╞╕╤╒╯╮╰╭", "─║╜╨╙╢╫╟╖╥╓╯╮╰╭",
    "",                "━┃┛┻┗┫╋┣┓┳┏╯╮╰╭", "━│┙┷┕┥┿┝┑┯┍╯╮╰╭", "─┃┚┸┖┨╂┠┒┰┎╯╮╰╭"};

// Each code point of the style string becomes one UTF-8 string. An index outside 0..8, or a
// separator, gives an empty style, which MakeCoolText does not use.
frmStringCool::Style frmStringCool::StyleOf(int32_t index) {
  Style s;
  if (index < 0 || index > 8) return s;
  for (char32_t c : ToUTF32(kStyles[static_cast<size_t>(index)])) s.push_back(FromCodePoint(c));
  return s;
}

frmStringCool::frmStringCool()
    : Form("frmStringCool", R"(Caption = "Form1"  BorderStyle = 0  ScaleMode = 3  ShowInTaskbar = False
                               StartUpPosition = 2  MinButton = False  MaxButton = False  BackColor = &HFFFFFF)") {
  const char* small = "Mode = 0";
  Layout(px(415, 442), {
      Row("QHead1", QHead1, px(0, 0, 415, 24), R"(Caption = "酷字"  ScanLine = True)"),
      Row("picTool", picTool, px(6, 4, 397, 178), "ThinFrame = True"),
      Row("lblChs", lblChs, px(8, 12), Cap("中文字体")).In(picTool),
      Row("cmbChs", cmbChs, px(64, 8, 100, 20), "Style = 2").In(picTool),
      Row("lblEng", lblEng, px(176, 12), Cap("英文字体")).In(picTool),
      Row("cmbEng", cmbEng, px(232, 8, 100, 20), "Style = 2").In(picTool),
      Row("lblDistance", lblDistance, px(8, 42), Cap("字符间距")).In(picTool),
      Row("txtDistance", txtDistance, px(64, 40, 40, 17),
          R"(Alignment = 2  IsNumText = True  FixNumber = True  DigitAfter0 = 0  Min = 0  Max = 100  Text = "0")")
          .In(picTool),
      Row("btnNumber", btnNumber, 0, px(106, 39, 18, 19), std::string(small) + R"(  Text = "-")").In(picTool),
      Row("btnNumber", btnNumber, 1, px(126, 39, 18, 19), std::string(small) + R"(  Text = "+")").In(picTool),
      Row("chkMake", chkMake, px(176, 40, 90, 17), R"(Caption = "自动转换"  Value = 1  BackColor = &HFFFFFF)")
          .In(picTool),
      Row("cmdMake", cmdMake, px(300, 36, 88, 24), R"(Text = "转换"  Enabled = False)").In(picTool),
      Row("lblSrc", lblSrc, px(8, 66), Cap("输入文本")).In(picTool),
      Row("txtSrc", txtSrc, px(8, 82, 380, 70), "MaxLength = 500  ScrollBars = 2").In(picTool),
      Row("Label7", Label7, px(8, 158), Cap("目前只支持大写英文字母及常用汉字近3500个。", "ForeColor = &H808080"))
          .In(picTool),
      Row("lblTitle", lblTitle, px(8, 188), Cap("生成的酷字", "ForeColor = &HC00000")),
      Row("txtMain", txtMain, px(6, 204, 397, 160), "Locked = True  ScrollBars = 3"),
      Row("lblInfo", lblInfo, px(8, 368), Cap("为达到较好效果，请用中文字体，最佳大小为10~12磅", "ForeColor = &H808080")),
      Row("lblSize", lblSize, px(8, 390), Cap("共0个字节", "ForeColor = &H404040")),
      Row("cmdCopy", cmdCopy, px(222, 388, 56, 26), R"(Text = "复制"  Enabled = False)"),
      Row("cmdSave", cmdSave, px(282, 388, 56, 26), R"(Text = "保存"  Enabled = False)"),
      Row("cmdCancel", cmdCancel, px(342, 388, 60, 26), R"(Text = "关闭"  Cancel = True)"),
  });
  Events.Load = [this] { Form_Load(); };
  Events.Unload = [this](int16_t& Cancel) { Form_Unload(Cancel); };
  cmbChs.Events.Click = [this] { StyleClick(0); };
  cmbEng.Events.Click = [this] { StyleClick(1); };
  // The 转换 button is enabled only while automatic conversion is off; txtSrc's Change converts only
  // while it is on.
  chkMake.Events.Click = [this] { cmdMake.Enabled(chkMake.Value() != 1); };
  txtSrc.Events.Change = [this] {
    if (chkMake.Value() == 1) MakeCoolText();
  };
  cmdMake.Events.Click = [this] { MakeCoolText(); };
  // Every change of the spacing text regenerates, whether typed or set by btnNumber_Click.
  txtDistance.Events.Changed = [this] { MakeCoolText(); };
  btnNumber.Events.Click = [this](int16_t i) { btnNumber_Click(i); };
  txtMain.Events.Change = [this] {
    const bool any = !txtMain.Text().empty();
    cmdCopy.Enabled(any);
    cmdSave.Enabled(any);
  };
  cmdCopy.Events.Click = [this] {
    StringArtOutput::Copy(*this, txtMain.Text(), "酷字已复制到系统剪贴板，可用Ctrl+V粘贴。");
  };
  cmdSave.Events.Click = [this] { StringArtOutput::Save(*this, "保存酷字", txtMain.Text()); };
  cmdCancel.Events.Click = [this] { rt::Unload(*this); };
}

std::vector<frmStringCool::ChsGlyph> frmStringCool::LoadChsGlyphs() {
  const std::vector<uint8_t> b = Restored(100);
  std::vector<ChsGlyph> v;
  // Records are 20 bytes: two GBK code bytes, each stored as 255 minus the byte, then 18 glyph
  // bytes as six rows of three. A trailing partial record is dropped.
  for (size_t i = 0; i + 20 <= b.size(); i += 20) {
    const char code[2] = {static_cast<char>(255 - b[i]), static_cast<char>(255 - b[i + 1])};
    const std::u32string ch = ToUTF32(FromGBK(std::string_view(code, 2)));
    ChsGlyph g{};
    g.ch = ch.size() == 1 ? ch[0] : 0;
    std::copy(b.begin() + static_cast<std::ptrdiff_t>(i + 2), b.begin() + static_cast<std::ptrdiff_t>(i + 20),
              g.glyph.begin());
    v.push_back(g);
  }
  return v;
}

std::vector<frmStringCool::EngGlyph> frmStringCool::LoadEngGlyphs() {
  const std::vector<uint8_t> b = Restored(101);
  std::vector<EngGlyph> v;
  // Records are 12 bytes, six rows of two, in letter order, so record 0 is A.
  for (size_t i = 0; i + 12 <= b.size(); i += 12) {
    EngGlyph g{};
    std::copy(b.begin() + static_cast<std::ptrdiff_t>(i), b.begin() + static_cast<std::ptrdiff_t>(i + 12), g.begin());
    v.push_back(g);
  }
  return v;
}

std::string frmStringCool::MakeCoolText(const std::string& input, int32_t spacing, const Style& chs,
                                        const Style& eng, const std::vector<ChsGlyph>& chsGlyphs,
                                        const std::vector<EngGlyph>& engGlyphs) {
  if (input.empty()) return "";
  // Lines at CR LF only.
  std::vector<std::string> lines;
  for (size_t start = 0;;) {
    const size_t p = input.find("\r\n", start);
    lines.push_back(input.substr(start, p == std::string::npos ? std::string::npos : p - start));
    if (p == std::string::npos) break;
    start = p + 2;
  }
  // The gap goes between characters only, never after the last; spacing is clamped to 0..100
  // spaces.
  const std::string gap(static_cast<size_t>(std::clamp(spacing, 0, 100)), ' ');
  std::string out;
  for (size_t li = 0; li < lines.size(); ++li) {
    std::array<std::string, 6> rows;
    const std::u32string chars = ToUTF32(lines[li]);
    for (size_t j = 0; j < chars.size(); ++j) {
      const char32_t ch = chars[j];
      // Lower-case ASCII letters are folded to upper case, so 'a' (97) becomes 'A' (65), which is
      // letter 0.
      const char32_t up = (ch >= U'a' && ch <= U'z') ? ch - 32 : ch;
      const size_t letter = up >= U'A' && up <= U'Z' ? static_cast<size_t>(up - U'A') : SIZE_MAX;
      // A letter is drawn four cells wide from its 12 bytes. When the table is too short or the
      // style lacks 15 characters, the letter falls through to the Chinese lookup.
      if (letter != SIZE_MAX && letter < engGlyphs.size() && eng.size() == 15) {
        for (int r = 0; r < 6; ++r)
          for (int c = 0; c < 2; ++c) AppendCells(rows[static_cast<size_t>(r)], engGlyphs[letter][static_cast<size_t>(2 * r + c)], eng);
      } else {
        // Linear search by code point; a match is drawn six cells wide.
        auto it = std::find_if(chsGlyphs.begin(), chsGlyphs.end(), [ch](const ChsGlyph& g) { return g.ch == ch; });
        if (it != chsGlyphs.end() && chs.size() == 15) {
          for (int r = 0; r < 6; ++r)
            for (int c = 0; c < 3; ++c) AppendCells(rows[static_cast<size_t>(r)], it->glyph[static_cast<size_t>(3 * r + c)], chs);
        } else {
          // The fallback puts the character in the first row and pads the other five rows with as
          // many spaces as its GBK bytes, so later columns stay aligned; a Chinese character gets
          // two spaces.
          const std::string s = FromCodePoint(ch);
          rows[0] += s;
          for (int r = 1; r < 6; ++r) rows[static_cast<size_t>(r)].append(static_cast<size_t>(LenB(s)), ' ');
        }
      }
      if (j + 1 < chars.size())
        for (std::string& r : rows) r += gap;
    }
    if (li > 0) out += "\r\n";
    for (int r = 0; r < 6; ++r) {
      if (r > 0) out += "\r\n";
      out += rows[static_cast<size_t>(r)];
    }
  }
  return out;
}

void frmStringCool::Form_Load() {
  PrevStyleIndex = {0, 0};
  for (ComboBox* c : {&cmbChs, &cmbEng}) {
    c->Clear();
    for (const char* item : kItems) c->AddItem(item);
    RECT rc = c->PixelRect();
    // For a combo box the window height sets the drop-down list height; CB_SETITEMHEIGHT with
    // wParam -1 sets the height of the selection field.
    MoveWindow(c->hWnd(), rc.left, rc.top, rc.right - rc.left, 250, TRUE);
    SendMessage(c->hWnd(), CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), 15);
  }
  m_OwnerDrawCombo.HookCombo(cmbChs.hWnd());
  cmbChs.ListIndex(0);
  cmbEng.ListIndex(0);
  ChsGlyphs = LoadChsGlyphs();
  EngGlyphs = LoadEngGlyphs();
  picTool.ZOrder(1);
}

void frmStringCool::Form_Unload(int16_t&) { m_OwnerDrawCombo.UnHookCombo(); }

// A separator is passed over in the direction of travel; a click on it (any
// other jump) goes back to the style chosen before.
void frmStringCool::StyleClick(int16_t which) {
  ComboBox& c = which == 0 ? cmbChs : cmbEng;
  const int32_t k = c.ListIndex(), p = PrevStyleIndex[static_cast<size_t>(which)];
  if (k < 0) return;
  // An item with a style string takes effect at once and becomes the remembered item.
  if (kStyles[static_cast<size_t>(k)][0] != '\0') {
    (which == 0 ? ChsStyle : EngStyle) = StyleOf(k);
    MakeCoolText();
    PrevStyleIndex[static_cast<size_t>(which)] = k;
    return;
  }
  // Example: from previous item 0, a step down to separator 1 selects 2, and a step up from 6 to
  // separator 5 selects 4. A longer jump, or a step with no item beyond it, returns to the
  // previous item.
  if (k - p == 1) c.ListIndex(p + 2 <= c.ListCount() - 1 ? p + 2 : p);
  else if (k - p == -1) c.ListIndex(p - 2 >= 0 ? p - 2 : p);
  else c.ListIndex(p);
}

void frmStringCool::btnNumber_Click(int16_t Index) {
  // Odd indices (the "+" button) add one and even indices subtract one; the sum is clamped to the
  // box's Min and Max.
  const double v = mNumText::Value(txtDistance.Text()) + (Index % 2 == 1 ? 1 : -1);
  const std::string t = std::to_string(CLng(std::clamp(v, txtDistance.Min(), txtDistance.Max())));
  // At a limit the text does not change, so no Changed event would regenerate, and the result is
  // rebuilt directly. Example: "100" plus one clamps to 100.
  if (t == txtDistance.Text()) MakeCoolText();
  else txtDistance.Text(t);
}

void frmStringCool::MakeCoolText() {
  const int32_t spacing = CLng(std::clamp(mNumText::Value(txtDistance.Text()), 0.0, 100.0));
  const std::string r = MakeCoolText(txtSrc.Text(), spacing, ChsStyle, EngStyle, ChsGlyphs, EngGlyphs);
  txtMain.Text(r);
  lblSize.Caption("共" + std::to_string(StringArtOutput::ByteCount(r)) + "个字节");
}
