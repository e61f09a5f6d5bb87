// cSubclass: tables, stages, mouse events, log entries, removal inside a
// message; cSubclassingThunk: the sink contract; cHookingThunk: hook order.
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "Controls/HookMenu/cHookingThunk.h"
#include "Controls/HookMenu/cSubclass.h"
#include "Controls/HookMenu/cSubclassingThunk.h"
#include "tests/platform/user/user_fixture.h"

namespace {

using namespace usertest;
using namespace plat;

constexpr UINT kTest1 = WM_USER + 1, kTest2 = WM_USER + 2;

// Error entries of the application event log written meanwhile (the log
// goes to a scratch file; the run time also traces each line as "event log:
// time, type, program, category, text" separated by tabs).
struct EventLog {
  std::vector<std::string> lines;
  std::string path = ::testing::TempDir() + "hookmenu_events_" + std::to_string(getpid()) + ".log";
  EventLog() {
    setenv("LUMORA_EVENT_LOG", path.c_str(), 1);
    SetTraceListener([this](const std::string& t) {
      const std::string p = "event log: ";
      if (t.rfind(p, 0) != 0) return;
      std::vector<std::string> f(1);
      for (char c : t.substr(p.size())) {
        if (c == '\t') f.emplace_back();
        else f.back() += c;
      }
      if (f.size() == 5 && f[1] == "错误") lines.push_back(f[4]);
    });
  }
  ~EventLog() {
    SetTraceListener(nullptr);
    unsetenv("LUMORA_EVENT_LOG");
    std::remove(path.c_str());
  }
};

// A window whose procedure answers kTest1 with 7 + wParam and logs.
LRESULT AnswerProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  Log().push_back(Entry{h, m, w, l});
  if (m == kTest1 || m == kTest2) return 7 + static_cast<LRESULT>(w);
  return DefWindowProc(h, m, w, l);
}

class SubclassTest : public UserTest {
 protected:
  void SetUp() override {
    UserTest::SetUp();
    static bool reg = false;
    if (!reg) {
      WNDCLASSEX wc;
      wc.lpfnWndProc = AnswerProc;
      wc.lpszClassName = "AnswerWnd";
      ASSERT_NE(RegisterClassEx(&wc), 0);
      reg = true;
    }
    wnd = CreateWindowEx(0, "AnswerWnd", "", WS_POPUP | WS_VISIBLE, 100, 100, 200, 100, HWND(), HMENU(),
                         HINSTANCE(), nullptr);
    created.push_back(wnd);
    test::Pump();
    ClearLog();
  }
  std::vector<WPARAM> ProcSaw(UINT m) {
    std::vector<WPARAM> r;
    for (auto& e : Of(m)) r.push_back(e.w);
    return r;
  }
  HWND wnd;
};

TEST_F(SubclassTest, TablesAddDeleteOverflowAndLog) {
  EventLog log;
  cSubclass sc;
  sc.AddMsg(kTest1, 3);  // no window yet: ignored without a log entry
  EXPECT_TRUE(log.lines.empty());
  sc.AddSubclass(wnd);
  const auto* before = sc.Table(wnd, cSubclass::MSG_BEFORE);
  ASSERT_NE(before, nullptr);
  // The six mouse messages, in this order.
  ASSERT_EQ(before->count, 6);
  EXPECT_EQ(std::vector<uint32_t>(before->slot, before->slot + 6),
            (std::vector<uint32_t>{0x200, 0x2A1, 0x2A3, 0x20A, 0x201, 0x202}));
  sc.AddMsg(kTest1, cSubclass::MSG_BEFORE);
  sc.AddMsg(kTest1, cSubclass::MSG_BEFORE);
  EXPECT_EQ(before->count, 7);
  // A deleted slot is reused; the count never drops.
  sc.sc_DelMsg(wnd, WM_MOUSEHOVER, cSubclass::MSG_BEFORE);
  EXPECT_EQ(before->slot[1], 0u);
  sc.AddMsg(kTest2, cSubclass::MSG_BEFORE);
  EXPECT_EQ(before->slot[1], kTest2);
  EXPECT_EQ(before->count, 7);
  for (int i = 0; i < 25; ++i) sc.AddMsg(0x1000 + i, cSubclass::MSG_BEFORE);
  EXPECT_EQ(before->count, 32);
  EXPECT_TRUE(log.lines.empty());
  sc.AddMsg(0x2000, cSubclass::MSG_BEFORE);
  // Deleting does not make room: the count stays 32.
  sc.sc_DelMsg(wnd, 0x1000, cSubclass::MSG_BEFORE);
  sc.AddMsg(0x2001, cSubclass::MSG_BEFORE);
  const std::string overflow =
      "cSubclass.zAddMsg: Message table overflow. Either increase the value of Const MSG_ENTRIES or use "
      "ALL_MESSAGES instead of specific message values";
  EXPECT_EQ(log.lines, (std::vector<std::string>{overflow, overflow}));
  // ...but the freed slot takes a new message only through the scan, which
  // the overflow check stops first.
  log.lines.clear();
  sc.sc_DelMsg(wnd, 0x2AB, cSubclass::MSG_AFTER);
  sc.sc_DelMsg(HWND(12345u), 0x200, cSubclass::MSG_BEFORE);
  sc.AddSubclass(wnd);
  EXPECT_EQ(log.lines, (std::vector<std::string>{
                           "cSubclass.zDelMsg: Message &H2AB not found in table",
                           "cSubclass.zMap_hWnd: Window handle isn't subclassed",
                           "cSubclass.addSubclass: Only a single form per cShadow instance is allowed"}));
  sc.sc_DelMsg(wnd, cSubclass::ALL_MESSAGES, cSubclass::MSG_BEFORE);
  EXPECT_EQ(before->count, 0);
  // ALL_MESSAGES, then a specific message: only that one.
  const auto* after = sc.Table(wnd, cSubclass::MSG_AFTER);
  sc.AddMsg(cSubclass::ALL_MESSAGES, cSubclass::MSG_AFTER);
  EXPECT_EQ(after->count, -1);
  EXPECT_TRUE(after->Matches(0x1234));
  sc.AddMsg(kTest1, cSubclass::MSG_AFTER);
  EXPECT_EQ(after->count, 1);
  EXPECT_TRUE(after->Matches(kTest1));
  EXPECT_FALSE(after->Matches(kTest2));
}

TEST_F(SubclassTest, FailedAttemptsLogAndStick) {
  EventLog log;
  cSubclass sc;
  sc.AddSubclass(HWND(0x7777u));
  sc.AddMsg(kTest1, 1);
  sc.AddSubclass(wnd);
  EXPECT_EQ(log.lines, (std::vector<std::string>{
                           "cSubclass.sc_Subclass: Invalid window handle",
                           "cSubclass.zMap_hWnd: Subclassing hasn't been started",
                           "cSubclass.addSubclass: Only a single form per cShadow instance is allowed"}));
  // The same three entries went into the log file, one line each, typed as errors.
  std::ifstream in(log.path);
  std::vector<std::string> file;
  for (std::string line; std::getline(in, line);) file.push_back(line);
  ASSERT_EQ(file.size(), 3u);
  EXPECT_NE(file[0].find("\t错误\t"), std::string::npos);
  EXPECT_TRUE(file[2].ends_with("\tcSubclass.addSubclass: Only a single form per cShadow instance is allowed"));
  // The window was never touched.
  EXPECT_EQ(SendMessage(wnd, kTest1, 1, 0), 8);
}

TEST_F(SubclassTest, BeforeAndAfterStagesOfRaiseWM) {
  cSubclass sc;
  sc.AddSubclass(wnd);
  std::vector<std::string> seen;
  bool handleBefore = false;
  sc.Events.RaiseWM = [&](int32_t& WM, LPARAM& lParam, WPARAM& wParam, bool& bHandled) {
    seen.push_back(std::to_string(WM) + ":" + std::to_string(wParam) + (bHandled ? "h" : ""));
    // Rewriting goes nowhere.
    WM = kTest2;
    wParam = 100;
    lParam = 200;
    bHandled = handleBefore;
  };
  struct Case {
    int when;
    bool handled;
    LRESULT result;
    size_t procCalls;
    size_t events;
  };
  // Proc answers 7 + 1 = 8.
  const Case cases[] = {
      {0, false, 8, 1, 0},   // in no table: straight through
      {1, false, 8, 1, 1},   // before, unhandled: the procedure's result
      {1, true, -1, 0, 1},   // before, handled: -1, procedure skipped
      {2, false, 0, 1, 1},   // after, unhandled: 0 whatever the procedure said
      {2, true, -1, 1, 1},   // after, handled: -1
      {3, false, 0, 1, 2},   // both tables: dispatched twice
  };
  for (const Case& c : cases) {
    sc.sc_DelMsg(wnd, cSubclass::ALL_MESSAGES, 3);
    for (UINT m : {0x200u, 0x2A1u, 0x2A3u, 0x20Au, 0x201u, 0x202u}) sc.AddMsg(static_cast<int32_t>(m), 1);
    if (c.when) sc.AddMsg(kTest1, c.when);
    handleBefore = c.handled;
    seen.clear();
    ClearLog();
    EXPECT_EQ(SendMessage(wnd, kTest1, 1, 2), c.result) << c.when << c.handled;
    EXPECT_EQ(ProcSaw(kTest1).size(), c.procCalls) << c.when << c.handled;
    if (c.procCalls) {
      EXPECT_EQ(Of(kTest1)[0].w, 1u);  // the handler's rewrite did not arrive
      EXPECT_EQ(Of(kTest1)[0].l, 2);
    }
    EXPECT_EQ(seen.size(), c.events);
    for (auto& s : seen) EXPECT_EQ(s, std::to_string(kTest1) + ":1");
  }
}

TEST_F(SubclassTest, MouseEventsEnterMoveLeaveWheelClick) {
  cSubclass sc;
  sc.AddSubclass(wnd);
  std::vector<std::string> ev;
  sc.Events.MouseEnter = [&] { ev.push_back("enter"); };
  sc.Events.MouseMove = [&](int32_t x, int32_t y) { ev.push_back("move " + std::to_string(x) + "," + std::to_string(y)); };
  sc.Events.MouseLeave = [&] { ev.push_back("leave"); };
  sc.Events.MouseWheel = [&](bool& up) { ev.push_back(up ? "up" : "down"); };
  sc.Events.Click = [&] { ev.push_back("click"); };
  sc.Events.RaiseWM = [&](int32_t&, LPARAM&, WPARAM&, bool&) { ev.push_back("raise"); };
  test::MouseMove(wnd, 10, 20);
  test::MouseMove(wnd, 11, 21);
  test::MouseLeaveAll();
  test::MouseMove(wnd, 5, 6);
  EXPECT_EQ(ev, (std::vector<std::string>{"enter", "move 10,20", "move 11,21", "leave", "enter", "move 5,6"}));
  ev.clear();
  test::Wheel(wnd, 5, 6, 120);
  test::Wheel(wnd, 5, 6, -120);
  EXPECT_EQ(ev, (std::vector<std::string>{"up", "down"}));
  ev.clear();
  test::MouseDown(wnd, 5, 6);
  test::MouseMove(wnd, -3, -4);  // captured: negative coordinates
  test::MouseUp(wnd, -3, -4);    // released outside: no click
  test::MouseDown(wnd, 5, 6);
  test::MouseUp(wnd, 6, 6);
  std::vector<std::string> got;
  for (auto& e : ev)
    if (e == "click" || e == "move -3,-4") got.push_back(e);
  EXPECT_EQ(got, (std::vector<std::string>{"move -3,-4", "click"}));
}

TEST_F(SubclassTest, ReleaseWithoutItsPressDoesNotClick) {
  // A press whose release went elsewhere: the window's next bare release is
  // no click (a move without the button, or the loss of capture, forgets it).
  cSubclass sc;
  sc.AddSubclass(wnd);
  int clicks = 0;
  sc.Events.Click = [&] { ++clicks; };
  POINT p{10, 10};
  ClientToScreen(wnd, &p);
  SetCursorPos(p.x, p.y);
  SendMessage(wnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 10));
  SendMessage(wnd, WM_MOUSEMOVE, 0, MAKELPARAM(10, 10));
  SendMessage(wnd, WM_LBUTTONUP, 0, MAKELPARAM(10, 10));
  SendMessage(wnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 10));
  SendMessage(wnd, WM_CAPTURECHANGED, 0, 0);
  SendMessage(wnd, WM_LBUTTONUP, 0, MAKELPARAM(10, 10));
  EXPECT_EQ(clicks, 0);
  SendMessage(wnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 10));
  SendMessage(wnd, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(11, 10));
  SendMessage(wnd, WM_LBUTTONUP, 0, MAKELPARAM(10, 10));
  EXPECT_EQ(clicks, 1);
}

TEST_F(SubclassTest, ClickNeedsPressOnTheWindowItself) {
  HWND child = Child(wnd, 50, 0, 50, 50);
  cSubclass sc;
  sc.AddSubclass(wnd);
  int clicks = 0;
  sc.Events.Click = [&] { ++clicks; };
  test::MouseDown(child, 5, 5);
  test::MouseUp(wnd, 5, 5);
  test::MouseDown(wnd, 5, 5);
  test::MouseUp(child, 5, 5);
  EXPECT_EQ(clicks, 0);
}

TEST_F(SubclassTest, DestroyedInsideItsOwnBeforeStage) {
  auto* sc = new cSubclass;
  sc->AddSubclass(wnd);
  sc->AddMsg(kTest1, 3);
  int raised = 0;
  sc->Events.RaiseWM = [&](int32_t&, LPARAM&, WPARAM&, bool& bHandled) {
    ++raised;
    bHandled = true;  // would stop the message, but the instance goes first
    delete sc;
    sc = nullptr;
    bHandled = false;
  };
  EXPECT_EQ(SendMessage(wnd, kTest1, 1, 0), 8);  // reached the procedure; no after stage
  EXPECT_EQ(raised, 1);
  EXPECT_EQ(ProcSaw(kTest1).size(), 1u);
  EXPECT_EQ(SendMessage(wnd, kTest1, 2, 0), 9);  // the subclass is gone
  EXPECT_EQ(raised, 1);
}

TEST_F(SubclassTest, TwoServicesOnOneWindowRemovedInEitherOrder) {
  for (int order = 0; order < 2; ++order) {
    auto a = std::make_unique<cSubclass>();
    auto b = std::make_unique<cSubclass>();
    a->AddSubclass(wnd);
    b->AddSubclass(wnd);
    int na = 0, nb = 0;
    a->AddMsg(kTest1, 1);
    b->AddMsg(kTest1, 1);
    a->Events.RaiseWM = [&](int32_t&, LPARAM&, WPARAM&, bool&) { ++na; };
    b->Events.RaiseWM = [&](int32_t&, LPARAM&, WPARAM&, bool&) { ++nb; };
    (order ? a : b).reset();
    EXPECT_EQ(SendMessage(wnd, kTest1, 0, 0), 7);
    EXPECT_EQ(na + nb, 1);
    (order ? b : a).reset();
    EXPECT_EQ(SendMessage(wnd, kTest1, 0, 0), 7);
    EXPECT_EQ(na + nb, 1);
  }
}

// ---- cSubclassingThunk ----

struct Sink : ISubclassingSink {
  std::vector<std::string> calls;
  std::function<void(bool&, LRESULT&, HWND&, UINT&, WPARAM&, LPARAM&)> before;
  std::function<void(LRESULT&)> after;
  void Before(bool& h, LRESULT& r, HWND& wnd, UINT& m, WPARAM& w, LPARAM& l) override {
    calls.push_back("B" + std::to_string(m) + "/" + std::to_string(w) + (h ? "h" : "") + std::to_string(r));
    if (before) before(h, r, wnd, m, w, l);
  }
  void After(LRESULT& r, HWND, UINT m, WPARAM w, LPARAM) override {
    calls.push_back("A" + std::to_string(m) + "/" + std::to_string(w) + "=" + std::to_string(r));
    if (after) after(r);
  }
};

TEST_F(SubclassTest, ThunkSinkContract) {
  auto sink = std::make_shared<Sink>();
  std::weak_ptr<Sink> weak = sink;
  cSubclassingThunk t;
  EXPECT_FALSE(t.CallOrigWndProc(kTest1, 0, 0).has_value());
  EXPECT_TRUE(t.Subclass(wnd, std::static_pointer_cast<ISubclassingSink>(sink), false, false));
  EXPECT_FALSE(t.Subclass(wnd, sink.get()));
  EXPECT_EQ(t.hwnd(), wnd);
  // In neither list: straight through.
  EXPECT_EQ(SendMessage(wnd, kTest1, 1, 0), 8);
  EXPECT_TRUE(sink->calls.empty());
  EXPECT_TRUE(t.AddBeforeMsgs({kTest1}));
  EXPECT_FALSE(t.AddBeforeMsgs({kTest1, kTest2}));  // one known, one new: both there
  EXPECT_TRUE(t.HasBeforeMsgs(kTest2));
  EXPECT_TRUE(t.AddAfterMsgs({kTest2}));
  // Before rewrites wParam and the message: the procedure sees them and the
  // after stage searches the new number.
  sink->before = [](bool&, LRESULT&, HWND&, UINT& m, WPARAM& w, LPARAM&) {
    if (m == kTest1) {
      m = kTest2;
      w = 10;
    }
  };
  ClearLog();
  EXPECT_EQ(SendMessage(wnd, kTest1, 1, 0), 17);
  EXPECT_EQ(ProcSaw(kTest2), (std::vector<WPARAM>{10}));
  EXPECT_EQ(sink->calls, (std::vector<std::string>{"B1025/10", "A1026/10=17"}));
  // After rewrites the result.
  sink->calls.clear();
  sink->after = [](LRESULT& r) { r = 99; };
  EXPECT_EQ(SendMessage(wnd, kTest1, 1, 0), 99);
  // Handled in Before: result 1, no procedure, no After.
  sink->calls.clear();
  sink->before = [](bool& h, LRESULT& r, HWND&, UINT&, WPARAM&, LPARAM&) {
    h = true;
    r = 1;
  };
  ClearLog();
  EXPECT_EQ(SendMessage(wnd, kTest1, 1, 0), 1);
  EXPECT_TRUE(Of(kTest1).empty());
  EXPECT_EQ(sink->calls, (std::vector<std::string>{"B1025/10"}));
  // Removal keeps the order; the last removal empties the list.
  EXPECT_TRUE(t.RemoveBeforeMsg(kTest1));
  EXPECT_FALSE(t.RemoveBeforeMsg(kTest1));
  EXPECT_FALSE(t.HasBeforeMsgs(kTest1));
  EXPECT_TRUE(t.RemoveBeforeMsg(kTest2));
  sink->calls.clear();
  sink->before = nullptr;
  sink->after = nullptr;
  EXPECT_EQ(SendMessage(wnd, kTest1, 1, 0), 8);
  EXPECT_TRUE(sink->calls.empty());
  // All flags: every message, whatever the lists hold; back to filtering.
  t.AllBeforeMsgs(true);
  SendMessage(wnd, 0x7777, 0, 0);
  EXPECT_EQ(sink->calls.size(), 1u);
  t.AllBeforeMsgs(false);
  SendMessage(wnd, 0x7777, 0, 0);
  EXPECT_EQ(sink->calls.size(), 1u);
  // The sink is counted until Unsubclass.
  sink.reset();
  EXPECT_FALSE(weak.expired());
  EXPECT_TRUE(t.Unsubclass());
  EXPECT_TRUE(weak.expired());
  EXPECT_FALSE(t.Unsubclass());
}

TEST_F(SubclassTest, ThunkCallOrigWndProcAndUnsubclassInsideBefore) {
  Sink sink;
  cSubclassingThunk t;
  t.Subclass(wnd, &sink, true, true);
  t.AddBeforeMsgs({kTest1, kTest2});
  sink.before = [&](bool& h, LRESULT& r, HWND&, UINT& m, WPARAM& w, LPARAM& l) {
    if (m == kTest1) {
      // The previous procedure first, then work on its result.
      r = std::any_cast<int32_t>(t.CallOrigWndProc(m, w, l)) * 10;
      h = true;
    } else {
      t.Unsubclass();
    }
  };
  EXPECT_EQ(SendMessage(wnd, kTest1, 1, 0), 80);
  EXPECT_EQ(SendMessage(wnd, kTest2, 1, 0), 8);  // goes on to the procedure
  sink.calls.clear();
  EXPECT_EQ(SendMessage(wnd, kTest1, 1, 0), 8);
  EXPECT_TRUE(sink.calls.empty());
}

TEST_F(SubclassTest, ThunkUnderAnotherSubclassAndAfterDestruction) {
  Sink s1, s2;
  cSubclassingThunk lower, upper;
  lower.Subclass(wnd, &s1);
  upper.Subclass(wnd, &s2);
  lower.AllBeforeMsgs(true);
  upper.AddBeforeMsgs({kTest1});
  EXPECT_TRUE(lower.Unsubclass());
  s1.calls.clear();
  EXPECT_EQ(SendMessage(wnd, kTest1, 1, 0), 8);
  EXPECT_EQ(s2.calls.size(), 1u);
  EXPECT_TRUE(s1.calls.empty());
  // Destruction: the sink sees WM_NCDESTROY, then nothing; Unsubclass later
  // returns true.
  upper.AddBeforeMsgs({WM_NCDESTROY});
  DestroyWindow(wnd);
  EXPECT_EQ(s2.calls.back(), "B130/00");
  EXPECT_EQ(upper.hwnd(), wnd);
  EXPECT_TRUE(upper.Unsubclass());
}

// ---- cHookingThunk ----

struct HookSink : IHookingSink {
  std::string name;
  std::vector<std::string>* order;
  std::function<void(bool&, LRESULT&, int32_t&, WPARAM&, LPARAM&)> before;
  std::vector<CWPSTRUCT> seen;
  void Before(bool& h, LRESULT& r, int32_t& c, WPARAM& w, LPARAM& l) override {
    order->push_back(name + "B");
    if (before) before(h, r, c, w, l);
  }
  void After(LRESULT&, int32_t nCode, WPARAM, LPARAM l) override {
    order->push_back(name + "A");
    if (nCode == HC_ACTION) seen.push_back(cHookingThunk::CWPSTRUCT(l));
  }
};

TEST_F(SubclassTest, HookOrderStopAndStructures) {
  std::vector<std::string> order;
  auto a = std::make_shared<HookSink>();
  auto b = std::make_shared<HookSink>();
  a->name = "a";
  b->name = "b";
  a->order = b->order = &order;
  cHookingThunk ha, hb;
  EXPECT_TRUE(ha.Hook(WH_CALLWNDPROC, a));
  EXPECT_FALSE(ha.Hook(WH_CALLWNDPROC, b));
  EXPECT_TRUE(hb.Hook(WH_CALLWNDPROC, b));
  EXPECT_EQ(ha.HookType(), WH_CALLWNDPROC);
  EXPECT_NE(ha.ThunkAddress(), hb.ThunkAddress());
  SendMessage(wnd, kTest1, 5, 6);
  // Newest first; each After after the hooks below it.
  EXPECT_EQ(order, (std::vector<std::string>{"bB", "aB", "aA", "bA"}));
  ASSERT_EQ(a->seen.size(), 1u);
  EXPECT_EQ(a->seen[0].lParam, 6);
  EXPECT_EQ(a->seen[0].wParam, 5u);
  EXPECT_EQ(a->seen[0].message, kTest1);
  EXPECT_EQ(a->seen[0].hwnd, wnd);
  // Handled in Before: the older hook and After are skipped.
  order.clear();
  b->before = [](bool& h, LRESULT& r, int32_t&, WPARAM&, LPARAM&) {
    h = true;
    r = 7;
  };
  SendMessage(wnd, kTest1, 5, 6);
  EXPECT_EQ(order, (std::vector<std::string>{"bB"}));
  EXPECT_TRUE(hb.Unhook());
  EXPECT_FALSE(hb.Unhook());
  order.clear();
  SendMessage(wnd, kTest1, 5, 6);
  EXPECT_EQ(order, (std::vector<std::string>{"aB", "aA"}));
  // A kind the platform refuses.
  cHookingThunk hc;
  EXPECT_FALSE(hc.Hook(2, b));
  EXPECT_EQ(hc.HookType(), 2);
  const char abc[] = "abc";
  EXPECT_EQ(cHookingThunk::STR(0), "");
  EXPECT_EQ(cHookingThunk::STR(reinterpret_cast<LPARAM>(abc)), "abc");
}

}  // namespace
