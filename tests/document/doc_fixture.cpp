/*
 * Gives the document tests three aids: answering the next message box from a polling timer, a
 * screenshot cut to one window's rectangle, and a fixture that starts the backend, makes a
 * temporary folder and resets program-wide settings, then unloads every form and removes that
 * folder. AnswerNextBox only stores a pointer to the answer record and starts the timer. Poll uses
 * that pointer once a visible box exists, fills in what the box showed and posts the click.
 */
#include "tests/document/doc_fixture.h"

#include <cstdlib>

#include "app/MdlMain.h"
#include "platform/runtime/form.h"

namespace doctest {

using namespace plat;

namespace {

BoxAnswer* g_answer = nullptr;

// Joins, in child order, the texts of the box's direct children whose class is cls; an empty
// string when there are none.
std::string TextsOf(HWND box, const char* cls) {
  std::string t;
  for (HWND c = GetWindow(box, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
    char name[32] = {};
    GetClassName(c, name, sizeof name);
    if (std::string(name) == cls) t += GetWindowText(c);
  }
  return t;
}

// Polls until a message box is up, then answers it.
void Poll(HWND, UINT, uintptr_t id, DWORD) {
  // Only the first window of the dialog class is looked at; until it is visible and an answer is
  // pending, each 10 ms tick returns at once.
  HWND box = FindWindow("#32770", nullptr);
  if (!box || !IsWindowVisible(box) || !g_answer) return;
  KillTimer(HWND(), id);
  BoxAnswer* a = g_answer;
  // Cleared before the click is posted, so one armed answer clicks one box and later ticks find
  // nothing pending.
  g_answer = nullptr;
  a->seen = true;
  a->text = TextsOf(box, "Static");
  a->title = GetWindowText(box);
  // Posted rather than sent, so the click runs when the box's own message loop takes it; a->id is
  // the command id, e.g. IDOK.
  PostMessage(box, WM_COMMAND, MAKEWPARAM(a->id, BN_CLICKED), 0);
}

}  // namespace

// Must be called before the code that raises the box, since a modal box runs its own loop and only
// this timer can reach it.
void AnswerNextBox(BoxAnswer* answer) {
  g_answer = answer;
  SetTimer(HWND(), 0, 10, Poll);
}

void ShotOfWindow(HWND h, const std::string& path) {
  // Pumped first so the window has painted before the screen is grabbed.
  test::Pump();
  backend::Screenshot shot, crop;
  ASSERT_TRUE(backend::GrabScreen(&shot));
  RECT r;
  GetWindowRect(h, &r);
  crop.width = r.right - r.left;
  crop.height = r.bottom - r.top;
  // Pixels of the window that lie off the screen become opaque black; e.g. a window at left -5 and
  // 20 wide gives 5 black columns, then 15 from the screen.
  for (int y = r.top; y < r.bottom; ++y)
    for (int x = r.left; x < r.right; ++x) {
      const bool in = x >= 0 && y >= 0 && x < shot.width && y < shot.height;
      crop.pixels.push_back(in ? shot.pixels[static_cast<size_t>(y) * shot.width + x] : 0xFF000000u);
    }
  ASSERT_TRUE(backend::SaveScreenshot(crop, path));
}

void DocTest::SetUp() {
  ASSERT_TRUE(backend::Start());
  // mkdtemp overwrites the six X's in place, so tpl then holds the created folder's path.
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

void DocTest::TearDown() {
  // Walks a copy because each Unload takes the form out of the loaded list.
  for (rt::Form* f : std::vector<rt::Form*>(rt::Form::Loaded())) f->Unload(5);
  test::Pump();
  std::error_code ec;
  // Owner rights are restored first so remove_all can enter a folder a test made read-only; errors
  // go to ec and are ignored.
  std::filesystem::permissions(root, std::filesystem::perms::owner_all, ec);
  std::filesystem::remove_all(root, ec);
}

}  // namespace doctest
