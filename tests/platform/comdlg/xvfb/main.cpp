// The open dialog on a real display (Xvfb, xcb platform) over a real
// folder: the screen is grabbed while the dialog shows and saved as PNG.
// Usage: lumora_comdlg_xvfb_shot FOLDER OUT.png. Exit code 0 when saved.
#include <cstdio>
#include <string>

#include "platform/backend/backend.h"
#include "platform/backend/test_input.h"
#include "platform/comdlg/comdlg.h"

using namespace plat;

int main(int argc, char** argv) {
  if (argc < 3 || !backend::Start()) return 2;
  bool saved = false;
  test::WhenDialogOpens([&](HWND dlg) {
    for (int i = 0; i < 20; ++i) test::Pump();
    HWND list = GetDlgItem(GetDlgItem(dlg, lst2), kFileListId);
    LVITEM it;
    it.state = it.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    SendMessage(list, LVM_SETITEMSTATE, 2, reinterpret_cast<LPARAM>(&it));
    for (int i = 0; i < 20; ++i) test::Pump();
    backend::Screenshot shot;
    RECT r;
    GetWindowRect(dlg, &r);
    if (backend::GrabScreen(&shot)) {
      backend::Screenshot crop;
      crop.width = r.right - r.left + 20;
      crop.height = r.bottom - r.top + 20;
      for (int y = r.top - 10; y < r.bottom + 10; ++y)
        for (int x = r.left - 10; x < r.right + 10; ++x)
          crop.pixels.push_back(x >= 0 && y >= 0 && x < shot.width && y < shot.height
                                    ? shot.pixels[static_cast<size_t>(y) * shot.width + x]
                                    : 0xFF000000u);
      saved = backend::SaveScreenshot(crop, argv[2]);
    }
    SendMessage(GetDlgItem(dlg, IDCANCEL), BM_CLICK, 0, 0);
  });
  OPENFILENAME ofn;
  ofn.lpstrFilter = std::string("所有文件\0*\0", 15);
  ofn.lpstrInitialDir = argv[1];
  ofn.lpstrTitle = "请选择要打开的文件：";
  ofn.Flags = 0x81A04;
  GetOpenFileName(&ofn);
  if (saved) std::printf("screenshot: %s\n", argv[2]);
  return saved ? 0 : 1;
}
