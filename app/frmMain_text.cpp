// Tool button 8: the text tool panel, modeless over the main window. While
// it is up the tool palette, the toolbar and the eight editing menus are
// disabled and the window refuses to close.
#include "Controls/shared/mdlOwnerDrawCombo.h"
#include "app/frmMain.h"
#include "text/panel/frmTextNew.h"

using namespace plat;
using namespace plat::rt;

namespace {

class MainTextHost : public TextToolHost {
 public:
  explicit MainTextHost(frmMain& f) : f_(f) {}
  qCanvas& Canvas() override { return f_.qCanvas1; }
  uint32_t PadColor(int16_t i) override { return f_.picColor(i).Color(); }
  void TextToolClosed() override { f_.TextToolClosed(); }

 private:
  frmMain& f_;
};

}  // namespace

void frmMain::OpenTextTool() {
  frmTextNew& panel = Default<frmTextNew>();
  if (panel.hWnd()) return;
  if (!m_TextHost) m_TextHost = std::make_shared<MainTextHost>(*this);
  qFrameLeft.Enabled(false);
  qFrameTop.Enabled(false);
  for (Menu* m : {&mnu_File, &mnu_Edit, &mnu_Selection, &mnu_Image, &mnu_Color, &mnu_Filter, &mnu_TextImage,
                  &mnu_ColorPad})
    m->Enabled(false);
  TextToolOpen = true;
  mdlOwnerDrawCombo::ComboHookScope hook;
  panel.Open(*this, *m_TextHost);
}

void frmMain::TextToolClosed() {
  qFrameLeft.Enabled(true);
  qFrameTop.Enabled(true);
  for (Menu* m : {&mnu_File, &mnu_Edit, &mnu_Selection, &mnu_Image, &mnu_Color, &mnu_Filter, &mnu_TextImage,
                  &mnu_ColorPad})
    m->Enabled(true);
  btnTool(0).Value(true);
  TextToolOpen = false;
}
