// Owner-drawn combo boxes: the item codes, the painter's pixels, the
// creation hook (and the common dialogs it leaves alone) and the parent
// procedure, on the offscreen platform.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "Controls/shared/clsOwnerDrawCombo.h"
#include "Controls/shared/mdlOwnerDrawCombo.h"
#include "platform/backend/backend.h"
#include "platform/backend/test_input.h"
#include "platform/comdlg/comdlg.h"
#include "platform/gdi/gdi.h"
#include "platform/user/user.h"
#include "tests/support/gdi/dib_dc.h"
#include "tests/support/gdi/dib_png.h"

using namespace plat;
using mdlOwnerDrawCombo::ComboHookScope;
using testsupport::DibDC;

namespace {

using Code = OwnerDrawItemCode;

// ---- item codes ----------------------------------------------------------------

struct CodeCase {
  const char* text;
  Code code;
  int32_t number;       // dash style, hatch style or resource id
  bool solid;
  const char* type;     // picture
  uint32_t colour;      // label
  const char* caption;  // picture caption, label, plain text
};

TEST(ItemCodes, TableOfTexts) {
  const CodeCase cases[] = {
      {"#G@L00000003", Code::LineSample, 3, false, "", 0, ""},
      {"#G@L000000", Code::LineSample, 0, false, "", 0, ""},  // last eight "@L000000": no number
      {"#g@l00000004", Code::LineSample, 4, false, "", 0, ""},
      {"#G@L0000000212", Code::LineSample, 2, false, "", 0, ""},  // only ten characters from position 3
      {"#G@FFFFFFFFF", Code::FillSample, 0, true, "", 0, ""},
      {"#g@fffffffff", Code::FillSample, 0, true, "", 0, ""},
      {"#G@F00000052", Code::FillSample, 52, false, "", 0, ""},
      {"#G@F00000000", Code::FillSample, 0, false, "", 0, ""},
      {"#G", Code::EmptySample, 0, false, "", 0, ""},
      {"#G@X1234", Code::EmptySample, 0, false, "", 0, ""},
      {"#P@WarpText@0105拱形", Code::Picture, 105, false, "WARPTEXT", 0, "拱形"},
      {"#p@ warp @0102扇形", Code::Picture, 102, false, "WARP", 0, "扇形"},
      {"#P@WarpText@0111", Code::Picture, 111, false, "WARPTEXT", 0, ""},
      {"#P@@0105拱形", Code::Plain, 0, false, "", 0, "#P@@0105拱形"},        // "@" in position 4
      {"#P@WarpText", Code::Plain, 0, false, "", 0, "#P@WarpText"},          // no further "@"
      {"#CFF0000红", Code::ColorLabel, 0, false, "", 0x0000FF, "红"},
      {"#c00ff00绿", Code::ColorLabel, 0, false, "", 0x00FF00, "绿"},
      {"#C7F7F7F灰度", Code::ColorLabel, 0, false, "", 0x7F7F7F, "灰度"},
      {"#C0000FF蓝", Code::ColorLabel, 0, false, "", 0xFF0000, "蓝"},
      {"#CFF00FF洋红", Code::ColorLabel, 0, false, "", 0xFF00FF, "洋红"},
      {"红色", Code::Plain, 0, false, "", 0, "红色"},
      {"", Code::Plain, 0, false, "", 0, ""},
      {"#X00", Code::Plain, 0, false, "", 0, "#X00"},
  };
  for (const CodeCase& c : cases) {
    SCOPED_TRACE(c.text);
    const ComboItem it = mdlOwnerDrawCombo::ParseItemCode(c.text);
    EXPECT_EQ(it.Code, c.code);
    switch (c.code) {
      case Code::LineSample: EXPECT_EQ(it.DashStyle, c.number); break;
      case Code::FillSample:
        EXPECT_EQ(it.Solid, c.solid);
        if (!c.solid) {
          EXPECT_EQ(it.HatchStyle, c.number);
        }
        break;
      case Code::Picture:
        EXPECT_EQ(it.ResType, c.type);
        EXPECT_EQ(it.ResId, c.number);
        EXPECT_EQ(it.Caption, c.caption);
        break;
      case Code::ColorLabel:
        EXPECT_EQ(it.Color, c.colour);
        EXPECT_EQ(it.Caption, c.caption);
        break;
      case Code::Plain: EXPECT_EQ(it.Caption, c.caption); break;
      case Code::EmptySample: break;
    }
  }
}

// ---- the painter ---------------------------------------------------------------------

constexpr int kW = 120, kH = 17;  // one item: rcItem (0, 0, 120, 17)

struct ItemDC {
  DibDC d{kW, kH, 32, true, {}};
  HFONT font = CreateFont(-12, 0, 0, 0, 400, 0, 0, 0, 134, 0, 0, 0, 0, "宋体");
  HGDIOBJ oldFont = SelectObject(d.dc, font);
  ~ItemDC() {
    SelectObject(d.dc, oldFont);
    DeleteObject(font);
  }
  void Draw(const char* text, bool selected, RECT r = {0, 0, kW, kH}) {
    d.Fill32(0x00808080);  // grey: shows what the painter leaves untouched
    mdlOwnerDrawCombo::DrawComboItem(d.dc, r, text, selected);
  }
  COLORREF At(int x, int y) const {
    uint32_t p = d.P32(x, y);
    return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
  }
  // Columns of row y in colour c.
  int Count(int y, COLORREF c) const {
    int n = 0;
    for (int x = 0; x < kW; ++x) n += At(x, y) == c;
    return n;
  }
  int CountAll(COLORREF c) const {
    int n = 0;
    for (int y = 0; y < kH; ++y) n += Count(y, c);
    return n;
  }
  // Leftmost column holding a pixel that is neither of the background colours.
  int InkLeft(COLORREF a, COLORREF b) const {
    for (int x = 0; x < kW; ++x)
      for (int y = 0; y < kH; ++y)
        if (At(x, y) != a && At(x, y) != b) return x;
    return -1;
  }
};

constexpr COLORREF kWhite = RGB(255, 255, 255), kBlack = RGB(0, 0, 0);

int Channel(COLORREF c, int shift) { return static_cast<int>((c >> shift) & 0xFF); }

TEST(ComboPainter, BackgroundsWhiteOrBlueGradient) {
  ItemDC p;
  p.Draw("", false);
  EXPECT_EQ(p.CountAll(kWhite), kW * kH);
  p.Draw("", true);
  // Top row near (50, 150, 255), bottom row near (20, 90, 210), falling between.
  const COLORREF top = p.At(60, 0), bottom = p.At(60, kH - 1);
  EXPECT_NEAR(Channel(top, 0), 50, 4);
  EXPECT_NEAR(Channel(top, 8), 150, 6);
  EXPECT_NEAR(Channel(top, 16), 255, 3);
  EXPECT_NEAR(Channel(bottom, 0), 20, 4);
  EXPECT_NEAR(Channel(bottom, 8), 90, 6);
  EXPECT_NEAR(Channel(bottom, 16), 210, 4);
  for (int y = 1; y < kH; ++y) EXPECT_LE(Channel(p.At(60, y), 8), Channel(p.At(60, y - 1), 8));
  EXPECT_EQ(p.At(0, 8), p.At(kW - 1, 8));  // the same across
}

TEST(ComboPainter, LineSamplesAtTheVerticalMiddle) {
  ItemDC p;
  // y = (17 - 0 - 1) / 2 + 0 = 8.
  p.Draw("#G@L00000000", false);
  EXPECT_EQ(p.Count(8, kBlack), kW);
  EXPECT_EQ(p.CountAll(kBlack), kW);  // one line, no caption
  p.Draw("#G@L000000", false);         // not a number: solid
  EXPECT_EQ(p.Count(8, kBlack), kW);
  p.Draw("#G@L00000003", false);       // dash-dot: gaps along the row, nothing off it
  const int ink = p.Count(8, kBlack);
  EXPECT_GT(ink, kW / 3);
  EXPECT_LT(ink, kW - 10);
  EXPECT_EQ(p.Count(8, kBlack) + p.Count(8, kWhite), kW);
  EXPECT_EQ(p.CountAll(kBlack), ink);
  p.Draw("#G@L00000000", true);        // selected: white on the gradient
  EXPECT_EQ(p.Count(8, kWhite), kW);
}

TEST(ComboPainter, FillSamplesInsetByOnePixel) {
  ItemDC p;
  p.Draw("#G@FFFFFFFFF", false);
  // Rectangle (1, 1) with width 120 - 0 - 2 and height 17 - 0 - 2: columns 1..118, rows 1..15.
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      const bool inside = x >= 1 && x <= kW - 2 && y >= 1 && y <= kH - 2;
      ASSERT_EQ(p.At(x, y), inside ? kBlack : kWhite) << x << "," << y;
    }
  p.Draw("#G@F00000052", false);  // hatch 52 (solid diamond): black and white inside, white border
  int black = 0, white = 0;
  for (int y = 1; y <= kH - 2; ++y)
    for (int x = 1; x <= kW - 2; ++x) (p.At(x, y) == kBlack ? black : white)++;
  EXPECT_GT(black, 100);
  EXPECT_GT(white, 100);
  EXPECT_EQ(p.Count(0, kBlack) + p.Count(kH - 1, kBlack), 0);
  for (int y = 0; y < kH; ++y) EXPECT_EQ(p.At(0, y), kWhite);
}

TEST(ComboPainter, ColouredLabelsAndTheirInverse) {
  ItemDC p;
  p.Draw("#CFF0000红", false);
  EXPECT_GT(p.CountAll(RGB(255, 0, 0)), 10);
  EXPECT_EQ(p.CountAll(kBlack), 0);
  p.Draw("#cFF0000红", false);  // small letters: still a label
  EXPECT_GT(p.CountAll(RGB(255, 0, 0)), 10);
  p.Draw("#CFF0000红", true);   // selected: cyan
  EXPECT_GT(p.CountAll(RGB(0, 255, 255)), 10);
  EXPECT_EQ(p.CountAll(RGB(255, 0, 0)), 0);
  p.Draw("红色", false);        // plain: black text from the left edge
  EXPECT_GT(p.CountAll(kBlack), 10);
  EXPECT_LE(p.InkLeft(kWhite, kWhite), 2);
}

TEST(ComboPainter, PictureItemsScaledToTheItemHeight) {
  ItemDC p;
  // QTAB 101 is a 16 x 37 picture stored scrambled: taller than the item
  // (height 17 - 0 + 1 = 18), so 18 high and 16 * 18 / 37 = 7.78 -> 8 wide;
  // the caption starts at 8 + 4.
  p.Draw("#P@QTab@0101标签", false);
  const int left = p.InkLeft(kWhite, kWhite);
  EXPECT_EQ(left, 0);  // the picture at the left edge
  int firstText = -1;
  for (int x = 8; x < kW && firstText < 0; ++x)
    for (int y = 0; y < kH; ++y)
      if (p.At(x, y) == kBlack) {
        firstText = x;
        break;
      }
  EXPECT_GE(firstText, 12);
  EXPECT_LE(firstText, 14);
  for (int y = 0; y < kH; ++y)
    for (int x = 8; x < 12; ++x) EXPECT_EQ(p.At(x, y), kWhite) << x << "," << y;
  // A missing resource: only the caption, at the left edge.
  p.Draw("#P@WarpText@0999拱形", false);
  EXPECT_LE(p.InkLeft(kWhite, kWhite), 2);
  // A taller item draws the picture at its own size, centred: rows 2..38 of 0..41.
  DibDC tall(40, 42, 32, true, {});
  tall.Fill32(0x00808080);
  mdlOwnerDrawCombo::DrawComboItem(tall.dc, RECT{0, 0, 40, 41}, "#P@QTab@0101", false);
  auto ink = [&](int x, int y) { return (tall.P32(x, y) & 0xFFFFFF) != 0xFFFFFF; };
  int top = -1, bottom = -1, right = -1;
  for (int y = 0; y < 42; ++y)
    for (int x = 0; x < 40; ++x)
      if (ink(x, y)) {
        if (top < 0) top = y;
        bottom = y;
        right = std::max(right, x);
      }
  // y = (41 - 0 - 37 + 1) / 2 + 0 = 2.5 -> 2.
  EXPECT_EQ(top, 2);
  EXPECT_EQ(bottom, 38);
  EXPECT_EQ(right, 15);
}

TEST(ComboPainter, SheetOfEveryKind) {
  const char* texts[] = {"#CFF0000红",   "#C00FF00绿",   "#C0000FF蓝",   "#C7F7F7F灰度", "#G@L00000000",
                         "#G@L00000001", "#G@L00000002", "#G@L00000003", "#G@L00000004", "#G@FFFFFFFFF",
                         "#G@F00000000", "#G@F00000005", "#G@F00000021", "#G@F00000052", "#P@QTab@0101标签",
                         "#P@QTab@0102标签页", "#P@WarpText@0999没有图片", "普通 &文字", "#G"};
  const int n = static_cast<int>(std::size(texts));
  DibDC sheet(2 * kW + 6, n * kH, 32, true, {});
  sheet.Fill32(0x00C0C0C0);
  HFONT font = CreateFont(-12, 0, 0, 0, 400, 0, 0, 0, 134, 0, 0, 0, 0, "宋体");
  HGDIOBJ old = SelectObject(sheet.dc, font);
  for (int i = 0; i < n; ++i)
    for (int sel = 0; sel < 2; ++sel) {
      // Each item in its own clip, as the platform's item DC is.
      const int x0 = sel * (kW + 6), y0 = i * kH;
      HRGN clip = CreateRectRgn(x0, y0, x0 + kW, y0 + kH);
      SelectClipRgn(sheet.dc, clip);
      mdlOwnerDrawCombo::DrawComboItem(sheet.dc, RECT{x0, y0, x0 + kW, y0 + kH}, texts[i], sel == 1);
      SelectClipRgn(sheet.dc, HRGN());
      DeleteObject(clip);
    }
  SelectObject(sheet.dc, old);
  DeleteObject(font);
  ASSERT_TRUE(testsupport::WritePng("combo_items.png", sheet));
  std::printf("combo items: %s/combo_items.png\n", std::getenv("PWD") ? std::getenv("PWD") : ".");
}

// ---- the hook and the parent procedure -----------------------------------------------------

class ComboHook : public ::testing::Test {
 protected:
  static LRESULT ParentProc(HWND h, UINT m, WPARAM w, LPARAM l) {
    if (m == WM_DRAWITEM) ++drawRequestsSeen;
    return DefWindowProc(h, m, w, l);
  }
  void SetUp() override {
    ASSERT_TRUE(backend::Start());
    static bool registered = false;
    if (!registered) {
      WNDCLASSEX wc;
      wc.lpfnWndProc = &ParentProc;
      wc.lpszClassName = "ComboHookTestParent";
      wc.hbrBackground = HBRUSH(static_cast<uint32_t>(COLOR_WINDOW + 1));
      registered = RegisterClassEx(&wc) != 0;
    }
    top = CreateWindowEx(0, "ComboHookTestParent", "t", WS_OVERLAPPED | WS_VISIBLE, 10, 10, 300, 200, HWND(),
                         HMENU(), HINSTANCE(), nullptr);
    panel = CreateWindowEx(0, "ComboHookTestParent", "", WS_CHILD | WS_VISIBLE, 0, 0, 300, 200, top, HMENU(7u),
                           HINSTANCE(), nullptr);
    drawRequestsSeen = 0;
  }
  void TearDown() override {
    if (IsWindow(top)) DestroyWindow(top);
    test::Pump();
  }
  HWND Combo(int id, DWORD style = CBS_DROPDOWNLIST) {
    return CreateWindowEx(0, "ComboBox", "", WS_CHILD | WS_VISIBLE | style, 10, 10 + 30 * (id - 1), 140, 200, panel,
                          HMENU(static_cast<uint32_t>(id)), HINSTANCE(), nullptr);
  }
  HWND top, panel;
  static inline int drawRequestsSeen = 0;
};

bool OwnerDrawn(HWND combo) {
  return (GetWindowLong(combo, GWL_STYLE) & (CBS_OWNERDRAWFIXED | CBS_HASSTRINGS)) ==
         (CBS_OWNERDRAWFIXED | CBS_HASSTRINGS);
}

// The ComboLBox windows that exist now.
std::vector<HWND> Lists() {
  std::vector<HWND> out;
  for (HWND h = FindWindowEx(HWND(), HWND(), "ComboLBox", nullptr); h; h = FindWindowEx(HWND(), h, "ComboLBox", nullptr))
    out.push_back(h);
  return out;
}

TEST_F(ComboHook, CombosMadeUnderTheHookBecomeOwnerDrawn) {
  HWND plain = Combo(1);
  const std::vector<HWND> listsBefore = Lists();
  HWND drawn;
  {
    ComboHookScope hook;
    EXPECT_TRUE(mdlOwnerDrawCombo::hComboHook);
    drawn = Combo(2);
  }
  EXPECT_FALSE(mdlOwnerDrawCombo::hComboHook);
  EXPECT_FALSE(OwnerDrawn(plain));
  EXPECT_TRUE(OwnerDrawn(drawn));
  EXPECT_EQ(GetWindowLong(drawn, GWL_STYLE) & 3, static_cast<LONG_PTR>(CBS_DROPDOWNLIST));  // the rest kept
  // Its list got the list styles while it was made.
  std::vector<HWND> added;
  for (HWND l : Lists())
    if (std::find(listsBefore.begin(), listsBefore.end(), l) == listsBefore.end()) added.push_back(l);
  ASSERT_EQ(added.size(), 1u);
  EXPECT_EQ(GetWindowLong(added[0], GWL_STYLE) & (LBS_OWNERDRAWFIXED | LBS_USETABSTOPS),
            static_cast<LONG_PTR>(LBS_OWNERDRAWFIXED | LBS_USETABSTOPS));
  // The creation procedure left again: the class procedure handles the combo.
  EXPECT_NE(GetWindowLong(drawn, GWL_WNDPROC), reinterpret_cast<LONG_PTR>(&mdlOwnerDrawCombo::ComboCreateProc));
  EXPECT_EQ(GetWindowLong(drawn, GWL_WNDPROC), GetWindowLong(plain, GWL_WNDPROC));
  // Other windows made under the hook keep their style.
  HWND other;
  {
    ComboHookScope hook;
    other = CreateWindowEx(0, "ListBox", "", WS_CHILD | LBS_NOTIFY, 0, 0, 50, 50, panel, HMENU(9u), HINSTANCE(), nullptr);
  }
  EXPECT_EQ(GetWindowLong(other, GWL_STYLE) & LBS_OWNERDRAWFIXED, 0);
}

TEST_F(ComboHook, ParentDrawsItsCombosUntilItEnds) {
  HWND cb, cb2;
  {
    ComboHookScope hook;
    cb = Combo(1);
    cb2 = Combo(2);
  }
  HWND notOwnerDrawn = Combo(3);
  for (HWND c : {cb, cb2, notOwnerDrawn}) {
    SendMessage(c, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("#CFF0000红"));
    SendMessage(c, CB_SETCURSEL, 0, 0);
  }
  clsOwnerDrawCombo hooker;
  hooker.HookCombo(cb);  // one call serves every combo of the panel
  EXPECT_EQ(GetWindowLong(panel, GWL_WNDPROC), reinterpret_cast<LONG_PTR>(&mdlOwnerDrawCombo::ComboParentProc));
  EXPECT_EQ(GetProp(panel, "WndProcs"), reinterpret_cast<LONG_PTR>(&ParentProc));
  hooker.HookCombo(cb2);  // the same parent again: still one replacement
  EXPECT_EQ(GetProp(panel, "WndProcs"), reinterpret_cast<LONG_PTR>(&ParentProc));

  auto redField = [&](HWND c) {
    InvalidateRect(c, nullptr, TRUE);
    UpdateWindow(c);
    HDC dc = GetDC(c);
    RECT r;
    GetClientRect(c, &r);
    int red = 0;
    for (int y = 0; y < r.bottom; ++y)
      for (int x = 0; x < r.right; ++x) red += (GetPixel(dc, x, y) & 0xFFFFFF) == RGB(255, 0, 0);
    ReleaseDC(c, dc);
    return red;
  };
  EXPECT_GT(redField(cb), 5);
  EXPECT_GT(redField(cb2), 5);
  EXPECT_EQ(drawRequestsSeen, 0);  // draw requests are never passed on
  EXPECT_EQ(redField(notOwnerDrawn), 0);  // made without the hook: the platform draws it

  // A child of the panel going away does not stop the drawing.
  HWND child = CreateWindowEx(0, "Static", "x", WS_CHILD, 0, 0, 5, 5, panel, HMENU(20u), HINSTANCE(), nullptr);
  DestroyWindow(child);
  EXPECT_EQ(GetWindowLong(panel, GWL_WNDPROC), reinterpret_cast<LONG_PTR>(&mdlOwnerDrawCombo::ComboParentProc));
  EXPECT_GT(redField(cb), 5);
  EXPECT_EQ(drawRequestsSeen, 0);

  // Non-combo draw requests are answered -1 without drawing.
  DibDC d(10, 10, 32, true, {});
  d.Fill32(0x00123456);
  DRAWITEMSTRUCT dis;
  dis.CtlType = ODT_MENU;
  dis.hDC = d.dc;
  dis.rcItem = RECT{0, 0, 10, 10};
  EXPECT_EQ(SendMessage(panel, WM_DRAWITEM, 0, reinterpret_cast<LPARAM>(&dis)), -1);
  EXPECT_EQ(d.P32(5, 5) & 0xFFFFFF, 0x123456u);
}

TEST_F(ComboHook, ParentsEndPutsTheProcedureBackFirst) {
  LONG_PTR procAtDestroy = 0;
  static LONG_PTR* seen;
  seen = &procAtDestroy;
  struct Watch {
    static LRESULT Proc(HWND h, UINT m, WPARAM w, LPARAM l) {
      if (m == WM_DESTROY) *seen = GetWindowLong(h, GWL_WNDPROC);
      return DefWindowProc(h, m, w, l);
    }
  };
  HWND p = CreateWindowEx(0, "ComboHookTestParent", "", WS_CHILD, 0, 0, 100, 100, top, HMENU(8u), HINSTANCE(), nullptr);
  SetWindowLong(p, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(&Watch::Proc));
  HWND cb;
  {
    ComboHookScope hook;
    cb = CreateWindowEx(0, "ComboBox", "", WS_CHILD | CBS_DROPDOWNLIST, 0, 0, 80, 100, p, HMENU(1u), HINSTANCE(), nullptr);
  }
  {
    clsOwnerDrawCombo hooker;
    hooker.HookCombo(cb);
    DestroyWindow(p);
    // The previous procedure was back before it heard of the destruction.
    EXPECT_EQ(procAtDestroy, reinterpret_cast<LONG_PTR>(&Watch::Proc));
  }  // the object's end with its parent gone does nothing
  // UnHookCombo on a live parent puts its procedure back.
  clsOwnerDrawCombo again;
  HWND cb3 = Combo(3);
  again.HookCombo(cb3);
  again.UnHookCombo();
  EXPECT_EQ(GetWindowLong(panel, GWL_WNDPROC), reinterpret_cast<LONG_PTR>(&ParentProc));
}

TEST_F(ComboHook, LongItemTextsAreReadWhole) {
  HWND cb;
  {
    ComboHookScope hook;
    cb = Combo(1);
  }
  // A label of 40 characters: more than the 24 a fixed buffer would hold.
  std::string label;
  for (int i = 0; i < 40; ++i) label += "W";
  const std::string text = "#C0000FF" + label;
  SendMessage(cb, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
  clsOwnerDrawCombo hooker;
  hooker.HookCombo(cb);
  DibDC d(600, 17, 32, true, {});
  HFONT font = CreateFont(-12, 0, 0, 0, 400, 0, 0, 0, 134, 0, 0, 0, 0, "宋体");
  HGDIOBJ old = SelectObject(d.dc, font);
  SIZE whole{}, cut{};
  GetTextExtentPoint32(d.dc, label.c_str(), 40, &whole);
  GetTextExtentPoint32(d.dc, label.c_str(), 16, &cut);  // 24 characters less the 8 of the code
  DRAWITEMSTRUCT dis;
  dis.CtlType = ODT_COMBOBOX;
  dis.hwndItem = cb;
  dis.itemID = 0;
  dis.hDC = d.dc;
  dis.rcItem = RECT{0, 0, 600, 17};
  EXPECT_EQ(SendMessage(panel, WM_DRAWITEM, 1, reinterpret_cast<LPARAM>(&dis)), -1);
  int right = -1;
  for (int y = 0; y < 17; ++y)
    for (int x = 0; x < 600; ++x)
      if ((d.P32(x, y) & 0xFFFFFF) == 0x0000FF) right = std::max(right, x);  // blue ink
  EXPECT_GT(right, cut.cx + 10);
  EXPECT_GE(right, whole.cx - 12);
  SelectObject(d.dc, old);
  DeleteObject(font);
}

TEST_F(ComboHook, CommonDialogCombosAreLeftAlone) {
  // The open dialog made while the hook is installed keeps the platform's
  // drawing of its look-in and type boxes.
  LONG_PTR typeStyle = -1, lookInStyle = -1;
  bool ownCombo = false;
  OPENFILENAME ofn;
  ofn.lpstrFilter = std::string("PNG文件(*.PNG)\0*.PNG\0", 21);
  ofn.nFilterIndex = 1;
  ofn.lpstrInitialDir = "/tmp";
  ofn.Flags = OFN_HIDEREADONLY | OFN_EXPLORER;
  test::WhenDialogOpens([&](HWND dlg) {
    typeStyle = GetWindowLong(GetDlgItem(dlg, cmb1), GWL_STYLE);
    lookInStyle = GetWindowLong(GetDlgItem(dlg, cmb2), GWL_STYLE);
    // A combo of the program's own made meanwhile still becomes owner-drawn.
    HWND mine = Combo(5);
    ownCombo = OwnerDrawn(mine);
    PostMessage(dlg, WM_COMMAND, IDCANCEL, 0);
  });
  {
    ComboHookScope hook;
    EXPECT_FALSE(GetOpenFileName(&ofn));
  }
  ASSERT_NE(typeStyle, -1);
  EXPECT_EQ(typeStyle & CBS_OWNERDRAWFIXED, 0);
  EXPECT_EQ(lookInStyle & CBS_OWNERDRAWFIXED, 0);
  EXPECT_TRUE(ownCombo);
}

}  // namespace
