// Drives forms on the offscreen platform the way a user would: mouse on a
// control (by member or by name) or at a point, keys and typed text (Chinese
// through the input-method path), a modal show run to its end while a script
// of steps acts inside its loop, the fake clock, screenshots, and the
// document's pixels read back.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "platform/kernel/clock.h"
#include "platform/runtime/form.h"

namespace formtest {

using plat::HWND;
using plat::rt::Control;
using plat::rt::Form;

// A message box (or common dialog) as a step saw it.
struct BoxSeen {
  std::string title, text;  // text: its Static texts joined
  bool seen = false;
};

class FormDriver {
 public:
  FormDriver();
  ~FormDriver();
  FormDriver(const FormDriver&) = delete;
  FormDriver& operator=(const FormDriver&) = delete;

  // ---- controls -------------------------------------------------------------
  // A control of the form by its row name (and index for an array element);
  // throws when there is none, which fails the test.
  static Control& Find(Form& form, const std::string& name, int index = -1);
  // The window that receives the control's mouse input, and the control's
  // top-left corner in that window's client coordinates (windowless controls
  // are hit-tested by their container).
  static HWND MouseWindow(Control& c, int* x0 = nullptr, int* y0 = nullptr);

  // Shows a form modelessly and lets it settle; the form.
  template <class F>
  static F& Show(F& form) {
    form.Show();
    Pump();
    return form;
  }

  // ---- mouse ---------------------------------------------------------------
  // Points are in the control's own pixels; without one, its centre.
  // button: 0 left, 1 right, 2 middle.
  void Click(Control& c, int button = 0);
  void Click(Control& c, int x, int y, int button = 0);
  void Click(Form& form, const std::string& name, int index = -1);
  void DoubleClick(Control& c, int x, int y);
  // At a point of a window's client area (a form's: whatever lies there gets it).
  void ClickAt(HWND h, int x, int y, int button = 0);
  // Press at from, moves in steps, release at to (control's pixels).
  void Drag(Control& c, int x1, int y1, int x2, int y2, int steps = 4, int button = 0);
  void DragAt(HWND h, int x1, int y1, int x2, int y2, int steps = 4, int button = 0);
  void MouseDown(Control& c, int x, int y, int button = 0);
  void MouseMove(Control& c, int x, int y);
  void MouseUp(Control& c, int x, int y, int button = 0);
  void Wheel(Control& c, int x, int y, int delta);

  // ---- keys (to the focused window) -----------------------------------------
  void Key(int vk);
  void KeyDown(int vk);
  void KeyUp(int vk);
  // Keys held in order, the last pressed, all released: Chord({VK_CONTROL, 'C'}).
  void Chord(std::initializer_list<int> keys);
  // ASCII as key presses, anything else as input-method commits.
  void Type(const std::string& utf8);
  void Tab(bool shift = false);
  void Enter();
  void Esc();
  // Alt held while the letter is pressed (menus, mnemonics).
  void Alt(char letter);
  // The focused window's text (an edit box's contents).
  static std::string FocusedText();

  // ---- clock ------------------------------------------------------------------
  // Moves the fake clock (the fixture's, or one installed by the test) in
  // small steps, firing timers and hover as they fall due.
  void Advance(uint32_t ms);
  static void Pump();

  // ---- modal script -------------------------------------------------------------
  // Queues a step that runs inside a modal loop once a modal form of type F is
  // up and enabled (the innermost one). Steps run in order; a step may open
  // a further modal window, and the next step then runs inside that.
  template <class F>
  FormDriver& When(std::function<void(F&)> step) {
    Queue(TypeName(typeid(F).name()), [](Form& f) { return dynamic_cast<F*>(&f) != nullptr; },
          [step](Form& f) { step(static_cast<F&>(f)); });
    return *this;
  }
  // The same for the innermost modal form of any type.
  FormDriver& WhenModal(std::function<void(Form&)> step);
  // A step for the active message box or common dialog ("#32770").
  FormDriver& WhenBox(std::function<void(HWND)> step);
  // Answers the next message box with a button id (IDOK, IDYES …; a box
  // without that button gets Esc); its title and text go to *seen.
  FormDriver& AnswerBox(int id, BoxSeen* seen = nullptr);
  // Shows the form modally (Show(1)) and returns when its loop ends; every
  // queued step must have run by then.
  void ShowModal(Form& form, Form* owner = nullptr);
  // Runs an action that opens modal windows (a menu command) and checks that
  // every queued step ran.
  void Run(const std::function<void()>& action);
  // Steps still waiting.
  size_t Pending() const { return steps_.size(); }
  // Fails the test for steps that never ran and forgets them.
  void ExpectNoPendingSteps();
  // How long (clock milliseconds) a modal window may stay up with no step
  // left, or a step wait for its window, before the test fails and the
  // window is closed (so a faulty test ends instead of hanging).
  void ModalTimeout(uint32_t ms) { timeoutMs_ = ms; }

  // ---- pictures ------------------------------------------------------------------
  // The screen under a window, a child window too (its outer rectangle; its
  // top-level window moved for the picture so that it starts at the screen's
  // top left) as a PNG; a relative name goes beside the test executable (the
  // build folder). Returns the path written, "" on failure.
  static std::string Capture(HWND h, const std::string& name);
  static std::string Capture(Form& form, const std::string& name) { return Capture(form.hWnd(), name); }
  // The folder of the running test executable.
  static std::string OutDir();

 private:
  struct Step {
    std::string what;
    std::function<bool()> ready;
    std::function<void()> run;
  };
  static std::string TypeName(const char* mangled);
  void Queue(std::string what, std::function<bool(Form&)> match, std::function<void(Form&)> run);
  void Push(Step s);
  void Arm();
  void Disarm();
  static void Tick(HWND, plat::UINT, uintptr_t, plat::DWORD);
  void OnTick();
  void Dismiss();

  std::deque<Step> steps_;
  uintptr_t timer_ = 0;
  int running_ = 0;           // steps on the stack
  int depthAtStep_ = -1;      // modal depth when the running step began
  int64_t waitSince_ = -1;    // clock when the current wait began
  uint32_t timeoutMs_ = 30000;
};

// The innermost modal form that is up and enabled (nullptr when none).
Form* InnermostModal();
// How many modal windows are up: modal forms and "#32770" dialogs.
int ModalDepth();
// The texts of a window's children of a class, joined.
std::string ChildTexts(HWND h, const char* cls);

// The document of a host with a canvas (the main window, a document host):
// its canvas image, nullptr when none is open.
template <class Host>
auto* DocumentOf(Host& host) {
  return host.qCanvas1.uc_DIB.get();
}

// A pixel of a DIB at x, y counted from the top: 0xAARRGGBB for 32 bits,
// 0xRRGGBB for 24.
template <class Dib>
uint32_t PixelOf(const Dib& d, int x, int y) {
  const int bytes = d.ColorBit() / 8;
  const uint8_t* p = d.lpBits() + static_cast<ptrdiff_t>(d.Height() - 1 - y) * d.widthBytes() + x * bytes;
  uint32_t v = static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16;
  if (bytes == 4) v |= static_cast<uint32_t>(p[3]) << 24;
  return v;
}

// The fixture of form tests: the backend on the offscreen platform, a fake
// clock (unless the derived fixture asks for the real one), a driver, and
// every form unloaded afterwards.
class FormTest : public ::testing::Test {
 protected:
  explicit FormTest(bool fakeClock = true) : fakeClock_(fakeClock) {}
  void SetUp() override;
  void TearDown() override;
  // A fresh folder of the test's own in the system's temporary folder,
  // removed after the test (made on first use).
  const std::string& ScratchDir();

  FormDriver drive;
  std::unique_ptr<plat::test::FakeClock> clock;

 private:
  bool fakeClock_;
  std::string scratch_;
};

}  // namespace formtest
