// The text tool panel and the three character-art windows on a real X
// server, opened by the main window's own handlers over a photo: the panel
// with outlined, shadowed, warped Chinese text in the overlay, each window
// with a result; every screen grabbed and saved. The cool text's result goes
// to the clipboard and is read by xclip, and a text xclip puts there is read
// back. Exit code 0 when every probe and both clipboard checks pass.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/backend/backend.h"
#include "platform/kernel/clock.h"
#include "platform/runtime/core/clipboard_object.h"
#include "tests/dialogs/xvfb_dialog_shot.h"
#include "text/art/StringArtOutput.h"
#include "text/art/frmStringCool.h"
#include "text/art/frmStringPic.h"
#include "text/art/frmStringStr.h"
#include "text/panel/frmTextNew.h"

using namespace plat;
using namespace plat::rt;

namespace {

int Grab(Form& f, const std::string& path, int wx, int wy, COLORREF want) {
  POINT origin{0, 0};
  ClientToScreen(f.hWnd(), &origin);
  const testsupport::ScreenProbe probes[] = {{wx, wy, want, "probe"}};
  return testsupport::ProbeScreen(origin, probes, path);
}

// Runs a shell command in the background while the run time pumps (the
// clipboard's owner must answer while another program reads it).
std::string RunPumping(const std::string& cmd, const std::string& out) {
  std::remove(out.c_str());
  const std::string done = out + ".done";
  std::remove(done.c_str());
  std::system(("(" + cmd + " > " + out + "; touch " + done + ") &").c_str());
  const uint32_t start = timeGetTime();
  while (timeGetTime() - start < 30000) {
    DoEvents();
    Sleep(20);
    if (std::ifstream(done).good()) break;
  }
  std::ifstream in(out, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4 || !backend::Start()) {
    std::fprintf(stderr, "usage: photo small-photo out-prefix (and a display)\n");
    return 2;
  }
  xvfbdialog::StartProgram();
  const std::string out = argv[3];
  int bad = 0;
  {
    frmMain main;
    if (!xvfbdialog::ShowOnPhoto(main, argv[1])) return 2;
    main.picColor(0).Color(0x2040E0);  // red-orange text
    main.picColor(1).Color(0x202020);  // dark shadow

    // The text tool panel: tool button 8, then the pages set as a user would.
    main.btnTool(8).Value(true);
    main.qCanvas1.MouseMode(8);
    main.OpenTextTool();
    frmTextNew& p = Default<frmTextNew>();
    p.txtMain.Text("文字工具");
    p.PanelFont->Name("黑体");
    p.PanelFont->Size(36.0);
    main.qCanvas1.uc_Draw->Font(FontObject{"黑体", 36, true, false, false, false, 700, 134});
    p.cmbText.ListIndex(1);
    p.clrText[1].Color(0xFFFFFF);
    p.clrText[1].Events.ColorChange();
    p.qmsTextOutSize.Value(3);
    p.cmbShadow.ListIndex(2);
    p.qmsShadowSize.Value(6);
    p.qmsShadowDistance.Value(6);
    p.cmbWarpText.ListIndex(6);  // 拱形
    p.qmsWarpText.Value(40);
    DoEvents();
    // Centre the text with the position pad's cell 0.
    int16_t cell = 0;
    p.NinePad1.Events.PadClick(cell);
    p.QTab1.TabCurrentIndex(1);
    // The panel moved aside, as a user drags it, so the overlay shows.
    RECT pr;
    GetWindowRect(p.hWnd(), &pr);
    MoveWindow(p.hWnd(), 1024 - (pr.right - pr.left) - 2, 768 - (pr.bottom - pr.top) - 2, pr.right - pr.left,
               pr.bottom - pr.top, TRUE);
    bad += Grab(main, out + "_panel.png", 10, 10, GetSysColor(COLOR_BTNFACE)) == 2;
    p.cmdCancel.Events.Click();
    DoEvents();

    // 酷字 with letters and Chinese; its result to the clipboard and back.
    frmStringCool& cool = Default<frmStringCool>();
    cool.Events.Activate = [&] {
      cool.txtSrc.Text("酷字AB");
      cool.cmbChs.ListIndex(2);
      bad += Grab(cool, out + "_cool.png", 100, 300, 0xFFFFFF) == 2;
      const std::string text = cool.txtMain.Text();
      if (!StringArtOutput::CopyText(text)) {
        std::fprintf(stderr, "copy failed\n");
        ++bad;
      }
      const std::string pasted = RunPumping("xclip -o -selection clipboard", out + "_xclip.txt");
      if (pasted != text) {
        std::fprintf(stderr, "xclip read %zu bytes, the window shows %zu\n", pasted.size(), text.size());
        ++bad;
      }
      RunPumping("printf '┌─┐\\r\\n└─┘' | xclip -i -selection clipboard -loops 1", out + "_xclip_in.txt");
      const std::string back = Clipboard().GetText();
      if (back != "┌─┐\r\n└─┘") {
        std::fprintf(stderr, "clipboard after xclip: %s\n", back.c_str());
        ++bad;
      }
      Unload(cool);
    };
    main.mnuTextImage_Click(2);

    // 文字生成字符画 with a generated result.
    frmStringStr& str = Default<frmStringStr>();
    str.Events.Activate = [&] {
      str.txtSrc.Text("字符");
      str.cmbStr(1).ListIndex(4);  // ○
      str.cmdMake.Events.Click();
      bad += Grab(str, out + "_str.png", 200, 330, 0xFFFFFF) == 2;
      Unload(str);
    };
    main.mnuTextImage_Click(1);

    // 图像生成字符画 on a small photo.
    if (!main.OpenFile(argv[2])) return 2;
    frmStringPic& pic = Default<frmStringPic>();
    pic.Events.Activate = [&] {
      bad += Grab(pic, out + "_pic.png", 300, 300, 0xFFFFFF) == 2;
      Unload(pic);
    };
    main.mnuTextImage_Click(0);
    main.Unload(5);
    DoEvents();
  }
  return bad == 0 ? 0 : 1;
}
