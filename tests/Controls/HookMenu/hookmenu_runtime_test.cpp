// The owner-drawn menu control as a control of the run time (a new
// instance, the property bag round trip with its picture store, change
// reports, the form's menu controls) and the 32-bit scroll range on the run
// time's scroll bars.
#include <string>
#include <vector>

#include "Controls/HookMenu/CLongScroll.h"
#include "Controls/HookMenu/ctxHookMenu.h"
#include "platform/runtime/builtin.h"
#include "platform/runtime/menu.h"
#include "tests/platform/runtime/runtime_fixture.h"

namespace rttest {
namespace {

class BarForm : public Form {
 public:
  VScrollBar vs;
  HScrollBar hs;
  TextBox tb;
  BarForm() : Form("frmBars", "ScaleMode = 3") {
    Layout(px(200, 200), {
        Row("vs", vs, px(0, 0, 17, 150), ""),
        Row("hs", hs, px(20, 0, 150, 17), ""),
        Row("tb", tb, px(20, 40, 100, 21), ""),
    });
  }
};

TEST_F(RuntimeTest, LongScrollDrivesARuntimeScrollBar) {
  BarForm f;
  f.Show();
  CLongScroll s;
  int changes = 0;
  s.Events.Change = [&] { ++changes; };
  f.vs.Max(100);
  f.vs.Value(40);
  s.Client(&f.vs);
  EXPECT_EQ(s.ClientControl(), &f.vs);
  // Attaching sets the bar's own range and steps and puts it at 0.
  EXPECT_EQ((std::vector<int>{f.vs.Min(), f.vs.Max(), f.vs.SmallChange(), f.vs.LargeChange(), f.vs.Value()}),
            (std::vector<int>{0, 32767, 1, 10, 0}));
  s.Max(1000);
  s.LargeChange(100);
  s.Value(500);
  EXPECT_EQ(f.vs.Value(), 16384);  // 16383.5 to the even neighbour
  // The user's arrow and page clicks on the bar become steps of the 32-bit sizes.
  changes = 0;
  f.vs.OnScroll(SB_LINEDOWN);
  EXPECT_EQ(s.Value(), 501);
  f.vs.OnScroll(SB_PAGEDOWN);
  EXPECT_EQ(s.Value(), 601);
  f.vs.OnScroll(SB_LINEUP);
  EXPECT_EQ(s.Value(), 600);
  EXPECT_EQ(changes, 3);
  // A horizontal bar serves too; a text box is refused and the bar stays.
  s.Client(&f.hs);
  EXPECT_EQ(s.ClientControl(), &f.hs);
  EXPECT_FALSE(f.vs.Events.Change);  // the old bar is let go
  try {
    s.Client(&f.tb);
    ADD_FAILURE() << "a text box was taken";
  } catch (const RuntimeError& e) {
    EXPECT_EQ(static_cast<uint32_t>(e.Number), 0x80040201u);
    EXPECT_EQ(e.Source, "CLongScroll");
    EXPECT_EQ(e.Description, "Client object must be a scrollbar.");
  }
  EXPECT_EQ(s.ClientControl(), &f.hs);
  s.Value(1000);
  EXPECT_EQ(f.hs.Value(), 32767);
  s.Client(nullptr);
  EXPECT_EQ(s.ClientControl(), nullptr);
  EXPECT_FALSE(f.hs.Events.Change);
  f.Unload();
}

// ---- ctxHookMenu ---------------------------------------------------------------------

// A bitmap of one colour.
HBITMAP Solid(int w, int h, COLORREF c) {
  HDC screen = GetDC(HWND());
  HBITMAP b = CreateCompatibleBitmap(screen, w, h);
  ReleaseDC(HWND(), screen);
  HDC dc = CreateCompatibleDC(HDC());
  HGDIOBJ old = SelectObject(dc, b);
  RECT r{0, 0, w, h};
  HBRUSH br = CreateSolidBrush(c);
  FillRect(dc, &r, br);
  DeleteObject(br);
  SelectObject(dc, old);
  DeleteDC(dc);
  return b;
}

// A 16 x 16 icon: red on the left half, transparent on the right.
cMemDC::Picture HalfRedIcon() {
  uint8_t maskBits[16 * 2];
  for (int y = 0; y < 16; ++y) maskBits[y * 2] = 0x00, maskBits[y * 2 + 1] = 0xFF;
  ICONINFO ii;
  ii.hbmColor = Solid(16, 16, RGB(0, 0, 0));
  HDC dc = CreateCompatibleDC(HDC());
  HGDIOBJ old = SelectObject(dc, ii.hbmColor);
  RECT left{0, 0, 8, 16};
  HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
  FillRect(dc, &left, red);
  DeleteObject(red);
  SelectObject(dc, old);
  DeleteDC(dc);
  ii.hbmMask = CreateBitmap(16, 16, 1, 1, maskBits);
  HICON icon = CreateIconIndirect(&ii);
  DeleteObject(ii.hbmColor);
  DeleteObject(ii.hbmMask);
  return cMemDC::IconToPicture(icon);
}

cMemDC::Picture BlueBitmap() { return cMemDC::BitmapToPicture(Solid(4, 3, RGB(0, 0, 255))); }

// Pixels at x 0, 7, 8 and 15 of a picture drawn over grey.
std::vector<COLORREF> Drawn(const cMemDC::Picture& p) {
  HBITMAP b = Solid(16, 16, RGB(128, 128, 128));
  HDC dc = CreateCompatibleDC(HDC());
  HGDIOBJ old = SelectObject(dc, b);
  if (p->Type() == 3) DrawIconEx(dc, 0, 0, HICON(p->Handle()), 16, 16, 0, HBRUSH(), DI_NORMAL);
  std::vector<COLORREF> px;
  for (int x : {0, 7, 8, 15}) px.push_back(GetPixel(dc, x, 5));
  SelectObject(dc, old);
  DeleteDC(dc);
  DeleteObject(b);
  return px;
}

TEST_F(RuntimeTest, HookMenuNewInstanceStoresOnlyItsPictureCount) {
  DesignHost host;
  ctxHookMenu m;
  host.Place(m, "ctxHookMenu1", RECT{0, 0, 100, 60});
  EXPECT_EQ(m.m_hWndHost, host.hWnd());
  EXPECT_TRUE(m.SelectDisabled() && m.UseSystemFont() && m.DisplayShadow());
  EXPECT_EQ(m.BitmapSize(), 16);
  EXPECT_EQ(m.Font().Name, "Tahoma");
  // The designer keeps it square: the edge width plus 32 pixels.
  const float side = static_cast<float>(m.m_lEdgeWidth + 32) * 15.0f;
  EXPECT_EQ(m.Width(), side);
  EXPECT_EQ(m.Height(), side);
  EXPECT_EQ(host.Save(m), "BmpCount = 0");
  // The system's instances store their font and the count; reading them
  // back gives the same text.
  ctxHookMenu n;
  const std::string stored =
      "BmpCount = 0\nFont = Font(Name = \"Tahoma\", Size = Currency(8.25), Weight = 400, Italic = False, "
      "Underline = False, Strikethrough = False, Charset = 134)";
  host.PlaceFrom(n, "ctxHookMenu2", RECT{0, 0, 40, 40}, stored);
  EXPECT_EQ(n.Font().Size, 8.25);
  EXPECT_TRUE(n.GetBitmapStore().empty());
  EXPECT_EQ(host.Save(n), stored);
  host.Unload();
}

TEST_F(RuntimeTest, HookMenuSettingsAndPicturesRoundTrip) {
  DesignHost host;
  ctxHookMenu m;
  host.Place(m, "ctxHookMenu1", RECT{0, 0, 40, 40});
  m.SetBitmapByCaption("mnuOpen", HalfRedIcon(), 0xFF00FF);
  m.SetBitmapByCaption("2", BlueBitmap(), 0);  // key "#2" at place 2: its key is not stored
  m.SelectDisabled(false);
  m.AutoColumn(12);
  m.DrawStyle(2);
  m.UserSideBarColour(static_cast<int32_t>(0x8000000F));
  m.UserUseGradient(true);
  const std::string text = host.Save(m);
  for (const char* k : {"Bmp:1 = Bag(", "Mask:1 = 16711935", "Key:1 = \"#mnuOpen\"", "Bmp:2 = Picture(",
                        "BmpCount = 2", "SelectDisabled = False", "AutoColumn = Integer(12)", "DrawStyle = 2",
                        "UserSideBarColour = -2147483633", "UserUseGradient = True"})
    EXPECT_NE(text.find(k), std::string::npos) << k << " in\n" << text;
  for (const char* k : {"Mask:2", "Key:2", "BitmapSize", "UseSystemFont", "Font", "DisplayShadow", "RightToLeft"})
    EXPECT_EQ(text.find(k), std::string::npos) << k << " in\n" << text;
  // Keys are written in the order the control saves them.
  EXPECT_LT(text.find("SelectDisabled"), text.find("BmpCount"));
  EXPECT_LT(text.find("Key:2") == std::string::npos ? text.find("Bmp:2") : 0, text.find("DrawStyle"));
  EXPECT_LT(text.find("AutoColumn"), text.find("UserSideBarColour"));

  ctxHookMenu n;
  host.PlaceFrom(n, "ctxHookMenu2", RECT{0, 0, 40, 40}, text);
  auto store = n.GetBitmapStore();
  ASSERT_EQ(store.size(), 2u);
  EXPECT_EQ(store[0].Key, "#mnuOpen");
  EXPECT_EQ(store[0].Mask, 0xFF00FF);
  ASSERT_TRUE(store[0].Pic);
  EXPECT_EQ(store[0].Pic->Type(), 3);  // still an icon: colour and mask
  EXPECT_EQ(Drawn(store[0].Pic), Drawn(HalfRedIcon()));
  EXPECT_EQ(Drawn(store[0].Pic),
            (std::vector<COLORREF>{RGB(255, 0, 0), RGB(255, 0, 0), RGB(128, 128, 128), RGB(128, 128, 128)}));
  EXPECT_EQ(store[1].Key, "#2");
  EXPECT_EQ(store[1].Mask, 0);
  ASSERT_TRUE(store[1].Pic);
  EXPECT_EQ(store[1].Pic->Type(), 1);
  EXPECT_FALSE(n.SelectDisabled());
  EXPECT_EQ(n.AutoColumn(), 12);
  EXPECT_EQ(n.DrawStyle(), 2);
  EXPECT_EQ(static_cast<uint32_t>(n.UserSideBarColour()), 0x8000000Fu);
  EXPECT_TRUE(n.UserUseGradient());
  EXPECT_EQ(host.Save(n), text);
  // An entry whose picture cannot be read keeps its own number's keys.
  ctxHookMenu o;
  host.PlaceFrom(o, "ctxHookMenu3", RECT{0, 0, 40, 40}, "BmpCount = 2\nBmp:1 = Bytes(42 41 47 3A 28)\nMask:2 = 5");
  store = o.GetBitmapStore();
  ASSERT_EQ(store.size(), 2u);
  EXPECT_FALSE(store[0].Pic);
  EXPECT_EQ(store[0].Key, "#1");
  EXPECT_EQ(store[1].Key, "#2");
  EXPECT_EQ(store[1].Mask, 5);
  host.Unload();
}

TEST_F(RuntimeTest, HookMenuChangeReportsAndCustomAttributes) {
  DesignHost host;
  ctxHookMenu m;
  host.Place(m, "ctxHookMenu1", RECT{0, 0, 40, 40});
  auto last = [&] { return m.ChangedProperties().back(); };
  size_t before = m.ChangedProperties().size();
  m.DisplayShadow(false);
  EXPECT_EQ(last(), "DisplayShadow");
  m.UserCheckBackColour(7);
  EXPECT_EQ(last(), "UserCheckBackColour");
  m.AutoColumn(2);
  EXPECT_EQ(last(), "");
  m.SetBitmapByCaption("mnuX", BlueBitmap(), 0);
  EXPECT_EQ(last(), "");
  EXPECT_EQ(m.ChangedProperties().size(), before + 4);
  // SetCustomAttributes sets the Custom colours without reporting them.
  m.SetCustomAttributes(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, true, true);
  EXPECT_EQ(m.ChangedProperties().size(), before + 4);
  EXPECT_EQ((std::vector<int32_t>{m.UserTopMenuBackColour(), m.UserTopMenuSelectedColour(),
                                  m.UserSelectedMenuBackColour(), m.UserTopMenuHotColour(),
                                  m.UserSelectedMenuBorderColour(), m.UserMenuBorderColour(), m.UserSideBarColour(),
                                  m.UserCheckBackColour(), m.UserCheckBorderColour(), m.UserGradientOne(),
                                  m.UserGradientTwo(), m.UserTopMenuHotBorderColour(),
                                  m.UserSelectedItemForeColour()}),
            (std::vector<int32_t>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}));
  EXPECT_TRUE(m.UserUseGradient() && m.UserUseTopMenuGradient());
  // A larger picture cell makes the rows at least 39 pixels high at once.
  m.BitmapSize(32);
  EXPECT_GE(m.m_lItemHeight, 39);
  host.Unload();
}

class MenuForm : public Form {
 public:
  rt::Menu mnuFile, mnuOpen, mnuSep, mnuExit;
  ControlArray<rt::Menu> mnuRecent;
  ctxHookMenu hook;
  MenuForm() : Form("frmMenus", "ScaleMode = 3") {
    Layout(px(300, 200), {
        Row("mnuFile", mnuFile, R"x(Caption = "文件(&F)")x"),
        Row("mnuOpen", mnuOpen, R"x(Caption = "打开(&O)...")x").In(mnuFile),
        Row("mnuRecent", mnuRecent, 0, R"(Caption = "a.bmp")").In(mnuFile),
        Row("mnuRecent", mnuRecent, 1, R"(Caption = "b.bmp")").In(mnuFile),
        Row("mnuSep", mnuSep, R"(Caption = "-")").In(mnuFile),
        Row("mnuExit", mnuExit, R"x(Caption = "退出(&X)")x").In(mnuFile),
        Row("hook", hook, px(0, 0, 40, 40), ""),
    });
  }
};

TEST_F(RuntimeTest, HookMenuOnAFormConvertsItsBarAndKnowsItsMenus) {
  MenuForm f;
  f.Show();
  test::Pump();
  EXPECT_EQ(f.hook.m_hWndHost, f.hWnd());
  MENUITEMINFO mi;
  mi.fMask = MIIM_FTYPE;
  ASSERT_TRUE(GetMenuItemInfo(GetMenu(f.hWnd()), 0, TRUE, &mi));
  EXPECT_TRUE(mi.fType & MFT_OWNERDRAW);
  std::vector<std::string> seen;
  for (const auto& c : f.hook.GetMenuControls()) seen.push_back(ctxHookMenu::GetMenuKey(c) + "=" + c.Caption);
  EXPECT_EQ(seen, (std::vector<std::string>{"mnuFile=文件(&F)", "mnuOpen=打开(&O)...", "mnuRecent:0=a.bmp",
                                            "mnuRecent:1=b.bmp", "mnuSep=-", "mnuExit=退出(&X)"}));
  f.hook.SetBitmap(f.mnuOpen, BlueBitmap(), 0);
  f.hook.SetBitmap(f.mnuRecent(1), BlueBitmap(), 0xFF);
  auto store = f.hook.GetBitmapStore();
  ASSERT_EQ(store.size(), 2u);
  EXPECT_EQ(store[0].Key, "#mnuOpen");
  EXPECT_EQ(store[1].Key, "#mnuRecent:1");
  // The painter finds an item's picture through the caption.
  const ctxHookMenu::BitmapEntry* e = f.hook.FindItemPicture("b.bmp");
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->Mask, 0xFF);
  EXPECT_EQ(f.hook.FindItemPicture("a.bmp"), nullptr);
  f.Unload();
}

}  // namespace
}  // namespace rttest
