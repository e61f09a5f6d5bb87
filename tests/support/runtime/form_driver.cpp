/*
 * Drives forms from tests: finds controls by name, turns control-relative points into synthetic
 * mouse input on the nearest window, sends keys and moves the test clock. Modal forms and message
 * boxes block the caller, so their handling is queued beforehand as steps; Arm starts a 1 ms
 * thread timer whose callback reaches the driver through g_driver, and OnTick runs the next step
 * once its window is up, failing and dismissing after a timeout. Capture saves one window from a
 * screen grab, and FormTest starts the backend per test, then unloads every form.
 */
#include "tests/support/runtime/form_driver.h"

#include <cxxabi.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>

#include "platform/backend/backend.h"
#include "platform/backend/test_input.h"
#include "platform/user/user.h"

namespace formtest {

using namespace plat;

namespace {

// The timer callback gets no pointer to its driver, so Arm records here the one driver that
// receives ticks.
FormDriver* g_driver = nullptr;  // the driver whose script runs (one a test)

bool IsClass(HWND h, const char* cls) {
  char name[64] = {};
  GetClassName(h, name, sizeof name);
  return std::string(name) == cls;
}

// The topmost visible, enabled "#32770" window (a message box or common dialog).
HWND ActiveBox() {
  // Top-level windows are walked in the desktop's child order and the first match wins; hidden or
  // disabled boxes are passed over.
  for (HWND h = GetWindow(GetDesktopWindow(), GW_CHILD); h; h = GetWindow(h, GW_HWNDNEXT))
    if (IsWindowVisible(h) && IsWindowEnabled(h) && IsClass(h, "#32770")) return h;
  return HWND();
}

// These kinds have no window of their own, so mouse input goes to a container's window.
bool Windowless(const Control& c) {
  switch (c.Kind()) {
    case rt::ControlKind::Label:
    case rt::ControlKind::Image:
    case rt::ControlKind::Shape:
    case rt::ControlKind::Line:
      return true;
    default:
      return false;
  }
}

}  // namespace

std::string FormDriver::TypeName(const char* mangled) {
  int status = 0;
  char* name = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
  std::string out = status == 0 && name ? name : mangled;
  std::free(name);
  return out;
}

Form* InnermostModal() {
  // Skips a modal form that is hidden or disabled; the first remaining one in Loaded() order wins.
  for (Form* f : Form::Loaded())
    if (f->IsModal() && f->Visible() && IsWindowEnabled(f->hWnd())) return f;
  return nullptr;
}

int ModalDepth() {
  // Counts modal forms whether visible or not, plus each visible dialog-class top-level window;
  // OnTick compares this with the depth at a step's start.
  int n = 0;
  for (Form* f : Form::Loaded()) n += f->IsModal() ? 1 : 0;
  for (HWND h = GetWindow(GetDesktopWindow(), GW_CHILD); h; h = GetWindow(h, GW_HWNDNEXT))
    n += IsWindowVisible(h) && IsClass(h, "#32770") ? 1 : 0;
  return n;
}

std::string ChildTexts(HWND h, const char* cls) {
  std::string t;
  for (HWND c = GetWindow(h, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
    if (IsClass(c, cls)) t += GetWindowText(c);
  return t;
}

FormDriver::FormDriver() = default;

FormDriver::~FormDriver() {
  Disarm();
  if (g_driver == this) g_driver = nullptr;
}

// ---- controls ----------------------------------------------------------------------

Control& FormDriver::Find(Form& form, const std::string& name, int index) {
  // A negative index matches only a control outside an array; otherwise only the array element
  // with that Index().
  for (Control* c : form.Controls())
    if (c->Name() == name && (index < 0 ? !c->IsArrayElement() : c->IsArrayElement() && c->Index() == index))
      return *c;
  throw std::runtime_error("no control " + name + (index >= 0 ? "(" + std::to_string(index) + ")" : "") +
                           " on " + form.Name());
}

HWND FormDriver::MouseWindow(Control& c, int* x0, int* y0) {
  int x = 0, y = 0;
  Control* at = &c;
  // Climbs past windowless controls, summing each PixelRect's left and top: a label at (10, 20)
  // inside a windowed frame gives x0 = 10, y0 = 20 in the frame's coordinates.
  while (at && Windowless(*at)) {
    const RECT r = at->PixelRect();
    x += r.left;
    y += r.top;
    at = at->Container();
  }
  if (x0) *x0 = x;
  if (y0) *y0 = y;
  if (!at) throw std::runtime_error("control " + c.Name() + " has no window under it");
  return at->hWnd();
}

// ---- mouse -----------------------------------------------------------------------------

void FormDriver::Click(Control& c, int button) {
  const RECT r = c.PixelRect();
  // Halves the control's size: a 75 x 25 control is clicked at (37, 12), relative to the control.
  Click(c, (r.right - r.left) / 2, (r.bottom - r.top) / 2, button);
}

void FormDriver::Click(Control& c, int x, int y, int button) {
  int x0, y0;
  HWND h = MouseWindow(c, &x0, &y0);
  test::Click(h, x0 + x, y0 + y, button);
}

void FormDriver::Click(Form& form, const std::string& name, int index) { Click(Find(form, name, index)); }

void FormDriver::DoubleClick(Control& c, int x, int y) {
  Click(c, x, y);
  Click(c, x, y);
}

void FormDriver::ClickAt(HWND h, int x, int y, int button) { test::Click(h, x, y, button); }

void FormDriver::Drag(Control& c, int x1, int y1, int x2, int y2, int steps, int button) {
  int x0, y0;
  HWND h = MouseWindow(c, &x0, &y0);
  DragAt(h, x0 + x1, y0 + y1, x0 + x2, y0 + y2, steps, button);
}

void FormDriver::DragAt(HWND h, int x1, int y1, int x2, int y2, int steps, int button) {
  if (steps < 1) steps = 1;
  test::MouseMove(h, x1, y1);
  test::MouseDown(h, x1, y1, button);
  // Integer steps from the start; the last, i == steps, lands exactly on (x2, y2): 0 to 10 in 3
  // steps moves to 3, 6, 10.
  for (int i = 1; i <= steps; ++i)
    test::MouseMove(h, x1 + (x2 - x1) * i / steps, y1 + (y2 - y1) * i / steps);
  test::MouseUp(h, x2, y2, button);
}

void FormDriver::MouseDown(Control& c, int x, int y, int button) {
  int x0, y0;
  HWND h = MouseWindow(c, &x0, &y0);
  test::MouseDown(h, x0 + x, y0 + y, button);
}

void FormDriver::MouseMove(Control& c, int x, int y) {
  int x0, y0;
  HWND h = MouseWindow(c, &x0, &y0);
  test::MouseMove(h, x0 + x, y0 + y);
}

void FormDriver::MouseUp(Control& c, int x, int y, int button) {
  int x0, y0;
  HWND h = MouseWindow(c, &x0, &y0);
  test::MouseUp(h, x0 + x, y0 + y, button);
}

void FormDriver::Wheel(Control& c, int x, int y, int delta) {
  int x0, y0;
  HWND h = MouseWindow(c, &x0, &y0);
  test::Wheel(h, x0 + x, y0 + y, delta);
}

// ---- keys --------------------------------------------------------------------------------

void FormDriver::Key(int vk) { test::KeyPress(vk); }
void FormDriver::KeyDown(int vk) { test::KeyDown(vk); }
void FormDriver::KeyUp(int vk) { test::KeyUp(vk); }

void FormDriver::Chord(std::initializer_list<int> keys) {
  std::vector<int> held(keys);
  if (held.empty()) return;
  // Every key but the last is held in order, the last pressed, and the held ones released in
  // reverse: {Ctrl, Shift, S} ends with Shift up, then Ctrl up.
  for (size_t i = 0; i + 1 < held.size(); ++i) test::KeyDown(held[i]);
  test::KeyPress(held.back());
  for (size_t i = held.size() - 1; i-- > 0;) test::KeyUp(held[i]);
}

void FormDriver::Type(const std::string& utf8) { test::Type(utf8); }

void FormDriver::Tab(bool shift) {
  if (shift)
    Chord({VK_SHIFT, VK_TAB});
  else
    test::KeyPress(VK_TAB);
}

void FormDriver::Enter() { test::KeyPress(VK_RETURN); }
void FormDriver::Esc() { test::KeyPress(VK_ESCAPE); }

void FormDriver::Alt(char letter) {
  // Lower-case letters become upper case, the virtual-key codes of letter keys; other characters
  // pass unchanged.
  const int vk = letter >= 'a' && letter <= 'z' ? letter - 'a' + 'A' : letter;
  Chord({VK_MENU, vk});
}

std::string FormDriver::FocusedText() {
  HWND f = GetFocus();
  return f ? GetWindowText(f) : std::string();
}

// ---- clock --------------------------------------------------------------------------------

void FormDriver::Advance(uint32_t ms) { test::AdvanceClock(ms); }
void FormDriver::Pump() { test::Pump(); }

// ---- modal script ---------------------------------------------------------------------------

void FormDriver::Queue(std::string what, std::function<bool(Form&)> match, std::function<void(Form&)> run) {
  // Both closures look up the innermost modal form when called, not when queued; run does nothing
  // if none is up by then.
  Push({std::move(what),
        [match] {
          Form* f = InnermostModal();
          return f && match(*f);
        },
        [run] {
          if (Form* f = InnermostModal()) run(*f);
        }});
}

FormDriver& FormDriver::WhenModal(std::function<void(Form&)> step) {
  Queue("a modal form", [](Form&) { return true; }, std::move(step));
  return *this;
}

FormDriver& FormDriver::WhenBox(std::function<void(HWND)> step) {
  Push({"a message box", [] { return static_cast<bool>(ActiveBox()); }, [step] { step(ActiveBox()); }});
  return *this;
}

FormDriver& FormDriver::AnswerBox(int id, BoxSeen* seen) {
  return WhenBox([id, seen](HWND box) {
    if (seen) {
      seen->seen = true;
      seen->title = GetWindowText(box);
      seen->text = ChildTexts(box, "Static");
    }
    // A box without that button gets Esc (a lone OK button takes it as OK).
    const int answer = GetDlgItem(box, id) ? id : IDCANCEL;
    // Posted, not sent, so the box handles the click in its own loop after the step returns.
    PostMessage(box, WM_COMMAND, MAKEWPARAM(answer, BN_CLICKED), 0);
  });
}

void FormDriver::Push(Step s) {
  steps_.push_back(std::move(s));
  Arm();
}

void FormDriver::Arm() {
  g_driver = this;
  waitSince_ = -1;
  // A running timer is kept, so repeated calls never add a second one.
  if (!timer_) timer_ = SetTimer(HWND(), 0, 1, &FormDriver::Tick);
}

void FormDriver::Disarm() {
  if (timer_) KillTimer(HWND(), timer_);
  timer_ = 0;
}

void FormDriver::Tick(HWND, UINT, uintptr_t, DWORD) {
  if (g_driver) g_driver->OnTick();
}

void FormDriver::OnTick() {
  const int depth = ModalDepth();
  // A step that is running waits for its own clicks to settle; only a modal
  // window it opened runs the next one.
  if (running_ > 0 && depth <= depthAtStep_) return;
  const int64_t now = Clock().MonotonicMs();
  if (depth == 0) {
    waitSince_ = -1;
    // The timer stops only once nothing is queued and no step is on the stack; a running step
    // still needs ticks for windows it opens.
    if (steps_.empty() && running_ == 0) Disarm();
    return;
  }
  if (!steps_.empty() && steps_.front().ready()) {
    Step s = std::move(steps_.front());
    // Popped before running, so a tick nested inside the step's modal loop moves on to the next
    // step instead of this one.
    steps_.pop_front();
    waitSince_ = -1;
    // Steps nest through modal loops, so the outer step's depth is saved and restored around each
    // run.
    const int saved = depthAtStep_;
    depthAtStep_ = depth;
    ++running_;
    try {
      s.run();
    } catch (const std::exception& e) {
      ADD_FAILURE() << "step for " << s.what << ": " << e.what();
      // Closes the top box or modal form so a modal loop left by the failed step can end.
      Dismiss();
    }
    --running_;
    depthAtStep_ = saved;
    return;
  }
  // Waiting for a window the next step wants, or a modal window left up with
  // no step: give it time, then fail and close it.
  if (waitSince_ < 0) waitSince_ = now;
  // Waits timeoutMs_ from the first tick that found nothing to do.
  if (now - waitSince_ < timeoutMs_) return;
  if (steps_.empty()) {
    ADD_FAILURE() << "a modal window stayed up with no step left to close it";
  } else {
    ADD_FAILURE() << "the step for " << steps_.front().what << " found no such window up";
    // The step that found no window is dropped, so the next one gets its own full wait.
    steps_.pop_front();
  }
  waitSince_ = -1;
  Dismiss();
}

void FormDriver::Dismiss() {
  if (HWND box = ActiveBox()) {
    PostMessage(box, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    return;
  }
  if (Form* f = InnermostModal()) f->Hide();
}

void FormDriver::ShowModal(Form& form, Form* owner) { Run([&] { form.Show(1, owner); }); }

void FormDriver::Run(const std::function<void()>& action) {
  // Armed before the action, since the action blocks in a modal loop while the timer runs the
  // steps.
  Arm();
  action();
  ExpectNoPendingSteps();
  test::Pump();
}

void FormDriver::ExpectNoPendingSteps() {
  for (const Step& s : steps_) ADD_FAILURE() << "a step for " << s.what << " never ran";
  steps_.clear();
  if (running_ == 0) Disarm();
}

// ---- pictures ---------------------------------------------------------------------------------

std::string FormDriver::OutDir() {
  std::error_code ec;
  const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::filesystem::temp_directory_path().string() : exe.parent_path().string();
}

std::string FormDriver::Capture(HWND h, const std::string& name) {
  // The top-level window is moved so that h's corner is the screen's.
  const HWND top = GetAncestor(h, GA_ROOT);
  RECT was{}, r{};
  if (!GetWindowRect(top, &was) || !GetWindowRect(h, &r)) return "";
  const int w = r.right - r.left, ht = r.bottom - r.top;
  // Moves the top-level window so h's corner lands on (0, 0): top at (100, 50) with h at (108, 80)
  // moves to (-8, -30).
  MoveWindow(top, was.left - r.left, was.top - r.top, was.right - was.left, was.bottom - was.top, TRUE);
  for (int i = 0; i < 5; ++i) test::Pump();
  backend::Screenshot shot;
  const bool grabbed = backend::GrabScreen(&shot);
  // The old position is restored whether or not the grab worked.
  MoveWindow(top, was.left, was.top, was.right - was.left, was.bottom - was.top, TRUE);
  test::Pump();
  if (!grabbed) return "";
  backend::Screenshot crop;
  crop.width = w;
  crop.height = ht;
  // Takes the top-left w x ht of the shot; pixels past its edge come out as opaque black.
  for (int y = 0; y < ht; ++y)
    for (int x = 0; x < w; ++x)
      crop.pixels.push_back(y < shot.height && x < shot.width ? shot.pixels[static_cast<size_t>(y) * shot.width + x]
                                                              : 0xFF000000u);
  const std::string path = std::filesystem::path(name).is_absolute() ? name : OutDir() + "/" + name;
  if (!backend::SaveScreenshot(crop, path)) return "";
  std::printf("screenshot: %s\n", path.c_str());
  return path;
}

// ---- fixture -----------------------------------------------------------------------------------

void FormTest::SetUp() {
  ASSERT_TRUE(backend::Start());
  if (fakeClock_) clock = std::make_unique<test::FakeClock>(100000);
  test::Pump();
}

void FormTest::TearDown() {
  drive.ExpectNoPendingSteps();
  // Iterates a copy, since unloading may change the list of loaded forms.
  for (Form* f : std::vector<Form*>(Form::Loaded())) f->Unload(5);
  test::Pump();
  clock.reset();
  if (!scratch_.empty()) {
    std::error_code ec;
    // Owner rights are restored first, so directories a test made read-only can be removed; errors
    // are ignored.
    std::filesystem::permissions(scratch_, std::filesystem::perms::owner_all, ec);
    std::filesystem::remove_all(scratch_, ec);
    scratch_.clear();
  }
}

const std::string& FormTest::ScratchDir() {
  if (scratch_.empty()) {
    std::string tpl = (std::filesystem::temp_directory_path() / "lumora-test-XXXXXX").string();
    // Made once per test on first use; if mkdtemp fails, scratch_ stays empty, the call returns
    // "", and the next call tries again.
    if (mkdtemp(tpl.data())) scratch_ = tpl;
  }
  return scratch_;
}

}  // namespace formtest
