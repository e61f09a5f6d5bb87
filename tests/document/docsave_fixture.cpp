#include "tests/document/docsave_fixture.h"

#include <cstdlib>
#include <deque>

#include "Controls/shared/MdlMain.h"
#include "platform/kernel/process.h"
#include "platform/runtime/form.h"

namespace docsavetest {

using namespace plat;

namespace {

std::deque<BoxAnswer*> g_answers;
HHOOK g_hook;

std::string TextsOf(HWND box, const char* cls) {
  std::string t;
  for (HWND c = GetWindow(box, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
    char name[32] = {};
    GetClassName(c, name, sizeof name);
    if (std::string(name) == cls) t += GetWindowText(c);
  }
  return t;
}

void Unhook() {
  if (g_hook) UnhookWindowsHookEx(g_hook);
  g_hook = HHOOK();
}

// Every new message box is seen as it initialises: the next queued answer is
// read and posted to it, so it arrives from the box's own loop.
LRESULT BoxHook(int code, WPARAM w, LPARAM l) {
  const auto* m = reinterpret_cast<const CWPSTRUCT*>(l);
  if (code == HC_ACTION && m && m->message == WM_INITDIALOG && !g_answers.empty()) {
    char cls[16] = {};
    GetClassName(m->hwnd, cls, sizeof cls);
    if (std::string(cls) == "#32770") {
      BoxAnswer* a = g_answers.front();
      g_answers.pop_front();
      a->seen = true;
      a->text = TextsOf(m->hwnd, "Static");
      a->title = GetWindowText(m->hwnd);
      PostMessage(m->hwnd, WM_COMMAND, MAKEWPARAM(a->id, BN_CLICKED), 0);
      // A box without that button: Esc (a lone OK button takes it as OK).
      PostMessage(m->hwnd, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    }
  }
  HHOOK h = g_hook;
  if (g_answers.empty()) Unhook();
  return CallNextHookEx(h, code, w, l);
}

}  // namespace

void AnswerNextBox(BoxAnswer* answer) {
  g_answers.push_back(answer);
  if (!g_hook) g_hook = SetWindowsHookEx(WH_CALLWNDPROC, BoxHook, HINSTANCE(), GetCurrentThreadId());
}

void ShotOfWindow(HWND h, const std::string& path) {
  test::Pump();
  backend::Screenshot shot, crop;
  ASSERT_TRUE(backend::GrabScreen(&shot));
  RECT r;
  GetWindowRect(h, &r);
  crop.width = r.right - r.left;
  crop.height = r.bottom - r.top;
  for (int y = r.top; y < r.bottom; ++y)
    for (int x = r.left; x < r.right; ++x) {
      const bool in = x >= 0 && y >= 0 && x < shot.width && y < shot.height;
      crop.pixels.push_back(in ? shot.pixels[static_cast<size_t>(y) * shot.width + x] : 0xFF000000u);
    }
  ASSERT_TRUE(backend::SaveScreenshot(crop, path));
}

void SaveDocTest::SetUp() {
  ASSERT_TRUE(backend::Start());
  char tpl[] = "/tmp/doc_testXXXXXX";
  ASSERT_TRUE(mkdtemp(tpl));
  root = tpl;
  MdlMain::AppTitle = "Lumora 0.2.1039 Beta";
  MdlMain::DialogAccepted = false;
  MdlMain::JpegQuality = 80;
  MdlMain::SaveBits = 24;
  MdlMain::SaveFlipRows = false;
  MdlMain::Save16Layout = 0;
  MdlMain::SaveRLE = false;
}

void SaveDocTest::TearDown() {
  g_answers.clear();
  Unhook();
  for (rt::Form* f : std::vector<rt::Form*>(rt::Form::Loaded())) f->Unload(5);
  test::Pump();
  std::error_code ec;
  std::filesystem::permissions(root, std::filesystem::perms::owner_all, ec);
  std::filesystem::remove_all(root, ec);
}

}  // namespace docsavetest
