// Forms: the order of events on load, show, resize and unload; refused and
// owned unloads; modal shows; control arrays; errors of bad arguments;
// DoEvents re-entrancy; twips.
#include <algorithm>

#include "tests/platform/runtime/runtime_fixture.h"
#include "tests/support/base/error_of.h"

namespace rttest {
namespace {

using testsupport::ErrorOf;

// A user control that logs its own events and raises one to its host.
template <template <class...> class E>
struct LoggerEvents {
  E<int32_t&> Ping;
};

class Logger : public UserControl {
 public:
  LoggerEvents<Fn> Events;
  Log* log = nullptr;
  std::string greeting;
  void Note(const std::string& s) {
    if (log) log->push_back("uc." + s);
  }
  void Initialize() override {
    Note("Initialize");
    int32_t v = 1;
    RaiseEvent(Events, [](auto& e) -> auto& { return e.Ping; }, v);  // must not reach the host yet
  }
  void ReadProperties(PropertyBag& b) override {
    greeting = b.ReadProperty("Greeting", Variant("")).ToString();
    Note("ReadProperties " + greeting);
  }
  void Resize() override { Note("Resize"); }
  void Show() override { Note("Show"); }
  void Hide() override { Note("Hide"); }
  void Terminate() override { Note(std::string("Terminate ") + (IsWindow(hwnd_) ? "window" : "gone")); }
  void Ping(int32_t& v) { RaiseEvent(Events, [](auto& e) -> auto& { return e.Ping; }, v); }
};

class OrderForm : public Form {
 public:
  Label lbl;
  PictureBox pic;
  Logger uc;
  rt::Timer tmr;
  Log& log;
  explicit OrderForm(Log& l)
      : Form("frmOrder", R"(Caption = "次序"  ScaleMode = 3  StartUpPosition = 2)"), log(l) {
    uc.log = &l;
    Layout(px(200, 120), {
        Row("lbl", lbl, px(4, 4, 60, 16), R"(Caption = "标签")"),
        Row("pic", pic, px(70, 4, 60, 40), ""),
        Row("uc", uc, px(4, 50, 80, 40), R"(Greeting = "hi")"),
        Row("tmr", tmr, px(0, 0), "Interval = 100  Enabled = False"),
    });
    Events.Load = [this] { log.push_back("Load"); };
    Events.Resize = [this] { log.push_back("Resize"); };
    Events.Activate = [this] { log.push_back("Activate"); };
    Events.Deactivate = [this] { log.push_back("Deactivate"); };
    Events.Paint = [this] { log.push_back("Paint"); };
    Events.GotFocus = [this] { log.push_back("GotFocus"); };
    Events.QueryUnload = [this](int16_t& cancel, int16_t mode) {
      log.push_back("QueryUnload " + std::to_string(mode));
      cancel = refuse;
    };
    Events.Unload = [this](int16_t&) { log.push_back("Unload"); };
    pic.Events.GotFocus = [this] { log.push_back("pic.GotFocus"); };
    uc.Events.Ping = [this](int32_t& v) {
      log.push_back("host.Ping");
      v = 42;
    };
  }
  int16_t refuse = 0;
};

TEST_F(RuntimeTest, ShowRunsLoadThenPlacesShowsAndActivatesInOrder) {
  Log log;
  OrderForm f(log);
  EXPECT_FALSE(f.IsLoaded());
  f.Show();
  test::Pump();
  Log want = {"uc.Initialize", "uc.ReadProperties hi", "uc.Resize", "Load", "Resize", "uc.Show", "Activate",
              "pic.GotFocus", "Paint"};
  EXPECT_EQ(log, want);
  // Centred on the 1024 x 768 test screen.
  RECT wr;
  GetWindowRect(f.hWnd(), &wr);
  EXPECT_EQ(wr.left, (1024 - (wr.right - wr.left)) / 2);
  EXPECT_EQ(wr.top, (768 - (wr.bottom - wr.top)) / 2);
  // The host sees the control's events once its first Resize has returned.
  int32_t v = 1;
  f.uc.Ping(v);
  EXPECT_EQ(v, 42);
  // The extender's Visible hides and shows it again.
  log.clear();
  f.uc.Visible(false);
  f.uc.Visible(true);
  EXPECT_EQ(log, (Log{"uc.Hide", "uc.Show"}));
  // Every later change of the client size raises Resize.
  log.clear();
  f.Width(f.Width() + 300);
  EXPECT_EQ(log, Log{"Resize"});
}

TEST_F(RuntimeTest, UnloadCanBeRefusedAndOtherwiseTearsDownInReverse) {
  Log log;
  OrderForm f(log);
  f.Show();
  test::Pump();
  HWND h = f.hWnd();
  log.clear();
  f.refuse = 1;
  SendMessage(h, WM_CLOSE, 0, 0);  // the close box
  EXPECT_EQ(log, Log{"QueryUnload 0"});
  EXPECT_TRUE(f.IsLoaded());
  log.clear();
  f.refuse = 0;
  EXPECT_TRUE(Unload(f));
  EXPECT_EQ(log, (Log{"QueryUnload 1", "Unload", "uc.Hide", "uc.Terminate gone"}));
  EXPECT_FALSE(IsWindow(h));
  EXPECT_FALSE(f.IsLoaded());
  // Members survive; the next use loads again from the design values.
  f.lbl.Caption("changed");
  EXPECT_TRUE(f.IsLoaded());
  f.Unload();
  f.Load();
  EXPECT_EQ(f.lbl.Caption(), "标签");
}

class Plain : public Form {
 public:
  Label lbl;
  explicit Plain(const char* name = "frmPlain") : Form(name, "BorderStyle = 3") {
    Layout(tw(3000, 2000), {Row("lbl", lbl, tw(100, 100), R"(Caption = "x")")});
  }
};

TEST_F(RuntimeTest, OwnedFormsAreUnloadedWithTheirOwnerWhateverTheyAnswer) {
  Plain owner("frmOwner"), owned("frmOwned");
  int16_t seenMode = -1;
  owned.Events.QueryUnload = [&](int16_t& cancel, int16_t mode) {
    seenMode = mode;
    cancel = 1;
  };
  owner.Show();
  owned.Show(0, &owner);
  EXPECT_EQ(GetWindow(owned.hWnd(), GW_OWNER), owner.hWnd());
  EXPECT_TRUE(Unload(owner));
  EXPECT_EQ(seenMode, 5);
  EXPECT_FALSE(owned.IsLoaded());
}

TEST_F(RuntimeTest, ModalShowDisablesTheOtherFormsUntilItEnds) {
  Plain main("frmMain"), tool("frmTool"), dialog("frmDialog");
  main.Show();
  tool.Show();
  tool.Enabled(false);  // already disabled: stays so afterwards
  bool mainDisabled = false, toolDisabled = false;
  int16_t err401 = 0;
  dialog.Events.Activate = [&] {
    mainDisabled = !IsWindowEnabled(main.hWnd());
    toolDisabled = !IsWindowEnabled(tool.hWnd());
    err401 = static_cast<int16_t>(ErrorOf([&] { main.Show(); }));
    EXPECT_EQ(ErrorOf([&] { dialog.Show(1); }), 400);
    dialog.Hide();  // ends the modal loop
  };
  dialog.Show(1);
  EXPECT_TRUE(mainDisabled);
  EXPECT_TRUE(toolDisabled);
  EXPECT_EQ(err401, 401);
  EXPECT_TRUE(IsWindowEnabled(main.hWnd()));
  EXPECT_FALSE(IsWindowEnabled(tool.hWnd()));
  EXPECT_FALSE(dialog.IsModal());
  EXPECT_TRUE(dialog.IsLoaded());
  // Unloading from inside the modal loop ends it as well.
  dialog.Events.Activate = [&] { Unload(dialog); };
  dialog.Show(1);
  EXPECT_FALSE(dialog.IsLoaded());
  EXPECT_TRUE(IsWindowEnabled(main.hWnd()));
}

// A main window that shows itself from its Load event, and a modal dialog that
// hides before it unloads (OK's order): the keys come back to the main window.
TEST_F(RuntimeTest, TheActiveFormIsActiveAgainAfterAModalDialogHidesAndUnloads) {
  Plain main("frmMain"), dialog("frmDialog");
  main.Events.Load = [&] { main.Show(); };
  Load(main);
  ASSERT_EQ(Form::Active(), &main);
  ASSERT_EQ(GetActiveWindow(), main.hWnd());
  dialog.Events.Activate = [&] {
    dialog.Hide();
    Unload(dialog);
  };
  dialog.Show(1);
  EXPECT_FALSE(dialog.IsLoaded());
  EXPECT_EQ(GetActiveWindow(), main.hWnd());
  EXPECT_EQ(GetFocus() ? GetAncestor(GetFocus(), GA_ROOT) : HWND(), main.hWnd());
  EXPECT_EQ(Form::Active(), &main);
}

class ArrayForm : public Form {
 public:
  ControlArray<Label> lblChanel;
  ControlArray<PictureBox> picArr;
  Frame fra;
  std::vector<int16_t> clicks;
  ArrayForm() : Form("frmArray", "ScaleMode = 3  BorderStyle = 0") {
    Layout(px(300, 200), {
        Row("fra", fra, px(100, 10, 150, 150), R"(Caption = "框")"),
        Row("lblChanel", lblChanel, 0, px(10, 10, 40, 16), R"(Caption = "红"  ForeColor = &H0000FF)"),
        Row("lblChanel", lblChanel, 2, px(10, 60, 40, 16), R"(Caption = "蓝"  ForeColor = &HFF0000)"),
        Row("picArr", picArr, 0, px(10, 10, 30, 30), "BackColor = &H00FF00").In(fra),
    });
    lblChanel.Events.Click = [this](int16_t Index) { clicks.push_back(Index); };
  }
};

TEST_F(RuntimeTest, ControlArraysShareOneHandlerAndLoadCopiesOfTheFirstElement) {
  ArrayForm f;
  f.Show();
  test::Pump();
  EXPECT_EQ(f.lblChanel.Count(), 2);
  EXPECT_EQ(f.lblChanel.LBound(), 0);
  EXPECT_EQ(f.lblChanel.UBound(), 2);
  EXPECT_EQ(f.lblChanel(2).Caption(), "蓝");
  EXPECT_EQ(f.lblChanel(2).Index(), 2);
  EXPECT_EQ(ErrorOf([&] { f.lblChanel(1); }), 340);
  EXPECT_EQ(ErrorOf([&] { f.fra.Index(); }), 343);
  test::Click(f.hWnd(), 15, 65);
  test::Click(f.hWnd(), 15, 15);
  EXPECT_EQ(f.clicks, (std::vector<int16_t>{2, 0}));
  // A loaded element copies element 0: place, container, properties; hidden.
  f.picArr.Load(5);
  PictureBox& p5 = f.picArr(5);
  EXPECT_EQ(p5.Control::Container(), &f.fra);
  EXPECT_FALSE(p5.Visible());
  EXPECT_EQ(p5.BackColor(), 0x00FF00u);
  EXPECT_EQ(p5.Left(), f.picArr(0).Left());  // twips inside a frame
  EXPECT_EQ(p5.Left(), 150.0f);
  EXPECT_EQ(ErrorOf([&] { f.picArr.Load(5); }), 360);
  EXPECT_EQ(ErrorOf([&] { f.picArr.Unload(0); }), 362);
  std::vector<int16_t> order;
  for (PictureBox& p : f.picArr) order.push_back(p.Index());
  EXPECT_EQ(order, (std::vector<int16_t>{0, 5}));
  HWND h5 = p5.hWnd();
  f.picArr.Unload(5);
  EXPECT_FALSE(IsWindow(h5));
  EXPECT_EQ(f.picArr.Count(), 1);
  // Unload destroys every element, run-time ones included; a new load starts over.
  f.picArr.Load(7);
  Unload(f);
  f.Load();
  EXPECT_EQ(f.picArr.Count(), 1);
}

TEST_F(RuntimeTest, BadArgumentsRaiseTheirRuntimeErrors) {
  ArrayForm f;
  f.Load();
  rt::Timer t;
  struct Case {
    const char* what;
    int number;
    std::function<void()> call;
  } cases[] = {
      {"ScaleMode 2", 380, [&] { f.ScaleMode(2); }},
      {"label alignment", 380, [&] { f.lblChanel(0).Alignment(3); }},
      {"negative width", 380, [&] { f.fra.Width(-1); }},
      {"timer interval", 380, [&] { t.Interval(70000); }},
      {"container of a label", 380, [&] { f.fra.Control::Container(f.lblChanel(0)); }},
      {"draw width", 380, [&] { f.DrawWidth(0); }},
      {"screen font index", 381, [&] { Screen().Fonts(-1); }},
      {"missing element", 340, [&] { f.lblChanel(9); }},
      {"property page selection", 9, [&] { PropertyPage::Selection{}(0); }},
      {"windowless hWnd", 438, [&] { f.lblChanel(0).hWnd(); }},
      {"focus on a hidden control", 5, [&] {
         f.fra.Visible(false);
         f.fra.SetFocus();
       }},
  };
  for (auto& c : cases) EXPECT_EQ(ErrorOf(c.call), c.number) << c.what;
}

TEST_F(RuntimeTest, PositionsAreKeptInPixelsSoTwipsRoundToWholePixels) {
  Plain f;
  f.Load();
  f.lbl.Left(100);
  EXPECT_EQ(f.lbl.Left(), 105.0f);  // 100 / 15 = 6.67 -> 7 px -> 105 twips
  f.lbl.Top(22.5f);                 // 1.5 px -> 2 (half to even)
  EXPECT_EQ(f.lbl.PixelRect().top, 2);
  f.ScaleMode(3);
  EXPECT_EQ(f.lbl.Left(), 7.0f);
  EXPECT_EQ(f.ScaleX(1, 3, 1), 15.0f);
  EXPECT_FLOAT_EQ(f.ScaleX(96, 3, 8), 2540.0f);
  f.WindowState(2);  // fills the screen, 0 restores
  EXPECT_EQ(f.Width(), 15360.0f);
  f.WindowState(0);
  EXPECT_EQ(f.Width(), 3000.0f);  // a captioned form has no frame of ours (the desktop draws it)
  EXPECT_EQ(Screen().Width(), 15360.0f);
  EXPECT_EQ(Screen().Height(), 11520.0f);
}

class TickForm : public Form {
 public:
  rt::Timer tmrA, tmrB;
  Log log;
  int depth = 0;
  TickForm() : Form("frmTick", "") {
    Layout(px(100, 100), {Row("tmrA", tmrA, px(0, 0), "Interval = 50"), Row("tmrB", tmrB, px(0, 0), "Interval = 50")});
    tmrA.Events.Timer = [this] {
      log.push_back("A>");
      ++depth;
      PostMessage(hWnd(), WM_USER + 7, 0, 0);
      clock->Advance(60);  // both timers due again while A runs
      int16_t n = DoEvents();
      log.push_back("forms " + std::to_string(n));
      --depth;
      log.push_back("<A");
    };
    tmrB.Events.Timer = [this] {
      log.push_back("B" + std::to_string(depth));
      DoEvents();  // nested at a deeper level
    };
  }
  test::FakeClock* clock = nullptr;
};

TEST_F(RuntimeTest, DoEventsRunsTheQueueReentrantlyWithoutReenteringATimer) {
  TickForm f;
  f.clock = clock.get();
  f.Show();
  test::Pump();
  f.tmrB.Enabled(false);
  f.tmrB.Enabled(true);  // restarts B: a full interval from now
  test::AdvanceClock(50);
  // A ticks once; inside it DoEvents delivers B (which pumps again) but never A again.
  ASSERT_FALSE(f.log.empty());
  EXPECT_EQ(std::count(f.log.begin(), f.log.end(), "A>"), 1);
  EXPECT_NE(std::find(f.log.begin(), f.log.end(), "B1"), f.log.end());
  EXPECT_NE(std::find(f.log.begin(), f.log.end(), "forms 1"), f.log.end());
  EXPECT_EQ(f.log.back(), "<A");
}

}  // namespace
}  // namespace rttest

namespace rttest {
namespace {

class EarlyForm : public Form {
 public:
  Log log;
  EarlyForm() : Form("frmEarly", "BorderStyle = 0") {
    Layout(px(100, 80), {});
    Events.Load = [this] {
      log.push_back("Load>");
      Visible(true);  // shows at once; Activate waits for Load to return
      log.push_back(std::string("visible ") + (IsWindowVisible(hWnd()) ? "yes" : "no"));
      log.push_back("<Load");
    };
    Events.Resize = [this] { log.push_back("Resize"); };
    Events.Activate = [this] { log.push_back("Activate"); };
  }
};

TEST_F(RuntimeTest, VisibleInsideLoadShowsAtOnceButActivateWaits) {
  EarlyForm f;
  f.Show();
  EXPECT_EQ(f.log, (Log{"Load>", "Resize", "visible yes", "<Load", "Activate"}));
}

class TimerForm : public Form {
 public:
  rt::Timer tmr;
  int ticks = 0;
  TimerForm() : Form("frmTimer", "") {
    Layout(px(50, 50), {Row("tmr", tmr, px(0, 0), "Interval = 100")});
    tmr.Events.Timer = [this] { ++ticks; };
  }
};

TEST_F(RuntimeTest, TimersRestartOnIntervalButNotOnEnablingARunningOne) {
  TimerForm f;
  f.Load();  // timers run while loaded, shown or not
  test::AdvanceClock(60);
  f.tmr.Enabled(true);  // running: changes nothing
  test::AdvanceClock(40);
  EXPECT_EQ(f.ticks, 1);
  test::AdvanceClock(60);
  f.tmr.Interval(100);  // a full interval again from now
  test::AdvanceClock(60);
  EXPECT_EQ(f.ticks, 1);
  test::AdvanceClock(40);
  EXPECT_EQ(f.ticks, 2);
  clock->Advance(350);  // late by several intervals: coalesced into one tick
  test::Pump();
  EXPECT_EQ(f.ticks, 3);
  f.tmr.Interval(0);
  test::AdvanceClock(500);
  EXPECT_EQ(f.ticks, 3);
  Unload(f);
}

}  // namespace
}  // namespace rttest
