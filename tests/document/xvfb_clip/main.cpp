// Copy and Paste of the main window with another program (xclip) through the
// system clipboard of a real display (run under Xvfb by the test
// ClipboardWithAnotherProgram):
//   lumora_doc_clip_xvfb IMAGE OTHER_PNG WORKDIR
// opens IMAGE, copies it (no selection: the whole image), has xclip read the
// clipboard as PNG into WORKDIR/copied.png, has xclip offer OTHER_PNG, pastes
// it and saves the canvas image as WORKDIR/pasted.png. Exit 0 when every
// step worked; the test compares the pictures.
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "Controls/shared/MdlMain.h"
#include "app/frmMain.h"
#include "codecs/mGDIpEx.h"
#include "image/cClipBoard.h"
#include "platform/backend/backend.h"
#include "platform/kernel/clock.h"
#include "platform/runtime/system.h"

using namespace plat;

namespace {

std::string g_image, g_other, g_dir;
int g_exit = 1;

// Runs a command (stdout to a file when given) while our windows keep
// answering the display, so that the other program can read our clipboard.
bool RunPumping(const char* const argv[], const std::string& out) {
  const pid_t pid = fork();
  if (pid < 0) return false;
  if (pid == 0) {
    if (!out.empty() && !freopen(out.c_str(), "wb", stdout)) _exit(126);
    execvp(argv[0], const_cast<char* const*>(argv));
    _exit(127);
  }
  const uint32_t start = timeGetTime();
  int status = 0;
  for (;;) {
    rt::DoEvents();
    const pid_t r = waitpid(pid, &status, WNOHANG);
    if (r == pid) break;
    if (timeGetTime() - start > 15000) {
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      std::fprintf(stderr, "clip: %s timed out\n", argv[0]);
      return false;
    }
    usleep(2000);
  }
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

bool Check(bool ok, const char* what) {
  if (!ok) std::fprintf(stderr, "clip: %s\n", what);
  return ok;
}

void Steps(frmMain& f) {
  f.AskSave = [](const std::string&) -> int16_t { return 7; };
  if (!Check(f.OpenFile(g_image), "cannot open the image")) return;
  // Copy, read by the other program.
  f.mnuCopy_Click();
  rt::DoEvents();
  const char* readArgs[] = {"xclip", "-selection", "clipboard", "-t", "image/png", "-o", nullptr};
  if (!Check(RunPumping(readArgs, g_dir + "/copied.png"), "xclip could not read our picture")) return;
  const char* targetArgs[] = {"xclip", "-selection", "clipboard", "-t", "TARGETS", "-o", nullptr};
  if (!Check(RunPumping(targetArgs, g_dir + "/targets.txt"), "xclip could not list our formats")) return;
  // The other program's picture, pasted.
  const char* offerArgs[] = {"xclip", "-selection", "clipboard", "-t", "image/png", "-i", g_other.c_str(), nullptr};
  if (!Check(RunPumping(offerArgs, ""), "xclip could not offer its picture")) return;
  const uint32_t start = timeGetTime();
  while (!f.mnuPaste.Enabled() || !f.m_Clipboard || f.m_Clipboard->ClipboardFormat() != 8) {
    rt::DoEvents();
    if (timeGetTime() - start > 15000) break;
    usleep(2000);
  }
  if (!Check(f.mnuPaste.Enabled(), "Paste was not enabled by the change")) return;
  const int32_t steps = f.m_UndoPos;
  f.mnuPaste_Click();
  if (!Check(f.m_UndoPos == steps + 1, "Paste did not record one step")) return;
  if (!Check(mGDIpEx::SaveImageGDIP(*f.qCanvas1.uc_DIB, g_dir + "/pasted.png", 4), "cannot save the result")) return;
  g_exit = 0;
}

void Start() {
  MdlMain::Main();
  frmMain& f = MainWindow();
  Steps(f);
  f.Unload(1);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: %s IMAGE OTHER_PNG WORKDIR\n", argv[0]);
    return 2;
  }
  g_image = argv[1], g_other = argv[2], g_dir = argv[3];
  rt::Run(&Start);
  return g_exit;
}
