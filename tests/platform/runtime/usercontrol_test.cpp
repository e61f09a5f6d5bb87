// User controls: contained controls, site properties, focus events, mask
// regions, the design host's round trip and property pages.
#include <algorithm>

#include "tests/platform/runtime/runtime_fixture.h"
#include "tests/support/base/error_of.h"

namespace rttest {
namespace {

using testsupport::ErrorOf;

// A container control with one constituent, logging what it sees.
class Panel : public UserControl {
 public:
  rt::Label lblTitle;
  PictureBox picInner;
  // The host sets this pointer. Note checks it, so a Panel without a log drops its notes.
  Log* log = nullptr;
  // Holds the error that Extender raised during Initialize, caught rather than thrown.
  int extenderError = 0;
  std::string title;
  // ControlContainer(true) lets the host place lblInside and picInside in the panel. ScaleMode 3
  // puts the constituents in pixels.
  Panel() {
    ControlContainer(true);
    ScaleMode(3);
    Layout({
        Row("lblTitle", lblTitle, px(2, 2, 60, 14), R"(Caption = "面板")"),
        Row("picInner", picInner, px(2, 20, 20, 20), ""),
    });
    // The constituent's focus events go to the same log as EnterFocus and ExitFocus, so the tests
    // can check their relative order.
    picInner.Events.GotFocus = [this] { Note("picInner.GotFocus"); };
    picInner.Events.LostFocus = [this] { Note("picInner.LostFocus"); };
  }
  void Note(const std::string& s) {
    if (log) log->push_back(s);
  }
  // Initialize runs before the control is sited, so calling Extender raises 398 here.
  void Initialize() override { extenderError = ErrorOf([this] { Extender(); }); }
  // Title reads as "" when the bag does not hold it.
  void ReadProperties(PropertyBag& b) override { title = b.ReadProperty("Title", Variant("")).ToString(); }
  void EnterFocus() override { Note("EnterFocus"); }
  void ExitFocus() override { Note("ExitFocus"); }
};

class HostForm : public Form {
 public:
  PictureBox picFirst;
  Panel panel;
  rt::Label lblInside;
  PictureBox picInside;
  Log log;
  int clicks = 0;
  HostForm() : Form("frmHost", "ScaleMode = 3  BorderStyle = 0") {
    // The log is wired before Layout, so the panel has somewhere to write from the start.
    panel.log = &log;
    // At 15 twips per pixel, the panel's 600-twip left edge is 40 form pixels and its 3000-twip
    // width is 200 pixels. Title goes to ReadProperties and Tag to the extender.
    Layout(px(300, 200), {
        Row("picFirst", picFirst, px(0, 0, 20, 20), ""),
        Row("panel", panel, tw(600, 600, 3000, 1500), R"(Title = "标题"  Tag = "t")"),
        Row("lblInside", lblInside, tw(1200, 300, 900, 225), R"(Caption = "里面")").In(panel),
        Row("picInside", picInside, tw(150, 900, 300, 300), "").In(panel),
    });
    // lblInside is the target of the click test below.
    lblInside.Events.Click = [this] { ++clicks; };
    picFirst.Events.LostFocus = [this] { log.push_back("picFirst.LostFocus"); };
  }
};

TEST_F(RuntimeTest, UserControlHostsContainedControlsPlacedInTwips) {
  HostForm f;
  f.Show();
  test::Pump();
  Panel& p = f.panel;
  EXPECT_EQ(p.extenderError, 398);  // not sited during Initialize
  EXPECT_EQ(p.title, "标题");
  EXPECT_EQ(p.Tag(), "t");
  EXPECT_TRUE(p.Ambient().UserMode);
  EXPECT_EQ(p.Ambient().DisplayName, "panel");
  EXPECT_EQ(p.ContainerHwnd(), f.hWnd());
  std::vector<Control*> inside = p.ContainedControls();
  ASSERT_EQ(inside.size(), 2u);
  EXPECT_EQ(inside[0], &f.lblInside);
  EXPECT_EQ(inside[1], &f.picInside);
  EXPECT_EQ(GetParent(f.picInside.hWnd()), p.hWnd());
  // Host-placed controls are in twips; constituents in the control's pixels.
  EXPECT_EQ(f.picInside.Left(), 150.0f);
  // 150 twips / 15 = 10 pixels inside the panel's window.
  EXPECT_EQ(f.picInside.PixelRect().left, 10);
  EXPECT_EQ(p.lblTitle.Left(), 2.0f);
  // The panel itself lies in the form's pixels; from inside it measures twips.
  EXPECT_EQ(p.Left(), 40.0f);
  EXPECT_EQ(p.InnerWidth(), 3000.0f);
  std::vector<Control*> pc = p.ParentControls();
  ASSERT_FALSE(pc.empty());
  EXPECT_EQ(pc[0], &f);
  // A click on the windowless label inside reaches the host's handler.
  test::Click(p.hWnd(), 85, 25);
  EXPECT_EQ(f.clicks, 1);
}

TEST_F(RuntimeTest, FocusEntersAndLeavesAUserControlAroundItsConstituents) {
  HostForm f;
  // This must be set before Show so that the Tab below lands on a constituent instead of the panel
  // itself.
  f.panel.CanGetFocus(false);  // the focus goes to its constituents
  f.Show();
  test::Pump();
  EXPECT_EQ(GetFocus(), f.picFirst.hWnd());
  f.log.clear();
  test::KeyPress(VK_TAB);
  EXPECT_EQ(GetFocus(), f.panel.picInner.hWnd());
  // The order is the old control losing focus, then the panel's EnterFocus, then the constituent's
  // GotFocus.
  EXPECT_EQ(f.log, (Log{"picFirst.LostFocus", "EnterFocus", "picInner.GotFocus"}));
  f.log.clear();
  f.picFirst.SetFocus();
  // Leaving runs in reverse: the constituent loses focus before ExitFocus. picFirst has no
  // GotFocus handler, so nothing follows.
  EXPECT_EQ(f.log, (Log{"picInner.LostFocus", "ExitFocus"}));
}

class Masked : public UserControl {
 public:
  // BackStyle 0 lets the mask shape the window. The test sets BackStyle 1 at the end and the
  // region is gone.
  Masked() { BackStyle(0); }
};

class MaskForm : public Form {
 public:
  Masked m;
  MaskForm() : Form("frmMask", "ScaleMode = 3  BorderStyle = 0") {
    Layout(px(100, 100), {Row("m", m, px(10, 10, 8, 8), "")});
  }
};

TEST_F(RuntimeTest, MaskPictureShapesTheUserControlsWindow) {
  MaskForm f;
  f.Show();
  test::Pump();
  // 4 x 4 white picture with a black 2 x 2 square at (1, 1); white is the mask colour.
  std::vector<uint32_t> px(16, 0x00FFFFFF);
  for (int y = 1; y <= 2; ++y)
    for (int x = 1; x <= 2; ++x) px[y * 4 + x] = 0;
  f.m.MaskColor(0xFFFFFF);
  f.m.MaskPicture(StdPicture::FromPixels(4, 4, px.data()));
  HRGN r = CreateRectRgn(0, 0, 0, 0);
  // A non-zero result means the window has a region.
  ASSERT_NE(GetWindowRgn(f.m.hWnd(), r), 0);
  RECT box;
  GetRgnBox(r, &box);
  // Only the black square is kept, because white is the mask colour, so the box is (1, 1) to (3,
  // 3).
  EXPECT_EQ(box.left, 1);
  EXPECT_EQ(box.top, 1);
  EXPECT_EQ(box.right, 3);
  EXPECT_EQ(box.bottom, 3);
  DeleteObject(r);
  // Hit testing follows the region: (10, 10) is outside it, (11, 11) inside.
  EXPECT_EQ(ChildWindowFromPoint(f.hWnd(), POINT{10, 10}), f.hWnd());
  EXPECT_EQ(ChildWindowFromPoint(f.hWnd(), POINT{11, 11}), f.m.hWnd());
  // BackStyle 1 makes it rectangular again.
  f.m.BackStyle(1);
  HRGN r2 = CreateRectRgn(0, 0, 0, 0);
  // A result of 0 means the window has no region left.
  EXPECT_EQ(GetWindowRgn(f.m.hWnd(), r2), 0);
  DeleteObject(r2);
}

// A control with two persisted properties, saved only when not at their defaults.
class Gauge : public UserControl {
 public:
  int32_t max = 0;
  std::string caption;
  std::shared_ptr<StdFont> font;
  Log calls;
  // Sets the same defaults that ReadProperties and WriteProperties use.
  void InitProperties() override {
    calls.push_back("InitProperties");
    max = 100;
    caption = "Gauge";
    font = StdFont::New();
  }
  void ReadProperties(PropertyBag& b) override {
    calls.push_back("ReadProperties");
    max = b.ReadProperty("Max", Variant(int32_t(100))).ToLong();
    caption = b.ReadProperty("Caption", Variant("Gauge")).ToString();
    font = b.ReadProperty("Font", Variant(StdFont::New())).ToFont();
  }
  // The third argument is the default. A value equal to it is not written, so a fresh new font
  // counts as unchanged.
  void WriteProperties(PropertyBag& b) override {
    b.WriteProperty("Max", Variant(max), Variant(int32_t(100)));
    b.WriteProperty("Caption", Variant(caption), Variant("Gauge"));
    b.WriteProperty("Font", Variant(font), Variant(StdFont::New()));
  }
};

TEST_F(RuntimeTest, DesignHostSavesOnlyChangedPropertiesAndReadsThemBack) {
  DesignHost host;
  Gauge g;
  host.Place(g, "Gauge1", RECT{0, 0, 100, 40});
  EXPECT_FALSE(g.Ambient().UserMode);
  // Nothing differs from its default yet, so the saved text is empty.
  EXPECT_EQ(host.Save(g), "");
  g.max = 250;
  g.font->Bold(true);
  g.PropertyChanged("Max");
  std::string saved = host.Save(g);
  // Font is saved although only Max was reported changed, because bold no longer matches a new
  // font. Caption equals its default and is left out, and the lines follow WriteProperties' order.
  EXPECT_EQ(saved.rfind("Max = 250\nFont = Font(", 0), 0u) << saved;
  Gauge g2;
  host.PlaceFrom(g2, "Gauge2", RECT{0, 50, 100, 90}, saved);
  // An instance placed from saved text gets ReadProperties only, not InitProperties.
  EXPECT_EQ(g2.calls, Log{"ReadProperties"});
  EXPECT_EQ(g2.max, 250);
  EXPECT_EQ(g2.caption, "Gauge");
  EXPECT_TRUE(g2.font->Bold());
  // Only names passed to PropertyChanged are listed, so Font is absent.
  EXPECT_EQ(g.ChangedProperties(), Log{"Max"});
  // The reloaded text has no Max, so Max reads back as its default of 100 and the 250 is lost.
  host.Reload(g, "Caption = \"改\"");
  EXPECT_EQ(g.max, 100);
  EXPECT_EQ(g.caption, "改");
  host.Unload();
}

class GaugePage : public PropertyPage {
 public:
  Log log;
  GaugePage() { Caption("刻度"); }
  void Initialize() override { log.push_back("Initialize"); }
  void SelectionChanged() override { log.push_back("SelectionChanged " + std::to_string(SelectedControls().Count())); }
  void ApplyChanges() override {
    log.push_back("ApplyChanges");
    // Writes to the first selected control, so the result depends on the current selection.
    static_cast<Gauge&>(SelectedControls()(0)).max = 7;
  }
  void Terminate() override { log.push_back("Terminate"); }
};

TEST_F(RuntimeTest, PropertyPageAppliesChangesToItsSelection) {
  DesignHost host;
  Gauge a, b;
  host.Place(a, "A", RECT{0, 0, 50, 20});
  host.Place(b, "B", RECT{0, 30, 50, 50});
  // Opening with two controls logs "SelectionChanged 2" after Initialize.
  auto page = OpenPropertyPage<GaugePage>({&a, &b});
  ASSERT_TRUE(page->IsOpen());
  std::string title;
  GetWindowText(page->PageWindow(), &title, 100);
  EXPECT_EQ(title, "刻度");
  // Without Changed(true), Apply does not call ApplyChanges.
  page->Apply();  // nothing changed: no ApplyChanges
  page->Changed(true);
  page->Apply();
  // Apply clears the changed flag.
  EXPECT_FALSE(page->Changed());
  EXPECT_EQ(a.max, 7);
  // The new selection replaces the old one, so the next ApplyChanges writes to b.
  page->Select({&b});
  page->Changed(true);
  // OK applies the pending change, then closes the page, which runs Terminate.
  page->OK();
  EXPECT_FALSE(page->IsOpen());
  EXPECT_EQ(page->log, (Log{"Initialize", "SelectionChanged 2", "ApplyChanges", "SelectionChanged 1", "ApplyChanges",
                            "Terminate"}));
  host.Unload();
}


TEST_F(RuntimeTest, PropertyPageButtonsApplyAndClose) {
  DesignHost host;
  Gauge a;
  host.Place(a, "A", RECT{0, 0, 50, 20});
  auto page = OpenPropertyPage<GaugePage>({&a});
  // The buttons are found by class and caption in the page window.
  HWND apply = FindWindowEx(page->PageWindow(), HWND(), "Button", "应用(&A)");
  HWND ok = FindWindowEx(page->PageWindow(), HWND(), "Button", "确定");
  ASSERT_TRUE(apply && ok);
  // Apply stays disabled until the page is marked changed.
  EXPECT_FALSE(IsWindowEnabled(apply));
  page->Changed(true);
  EXPECT_TRUE(IsWindowEnabled(apply));
  // Clicking OK on a changed page runs ApplyChanges before it closes.
  test::Click(ok, 10, 10);
  EXPECT_FALSE(page->IsOpen());
  EXPECT_EQ(page->log, (Log{"Initialize", "SelectionChanged 1", "ApplyChanges", "Terminate"}));
  host.Unload();
}

}  // namespace
}  // namespace rttest
