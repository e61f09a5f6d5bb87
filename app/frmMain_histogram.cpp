// The histogram page of the side panel.
#include "app/frmMain.h"
#include "dialogs/adjust/cDibSectionHistgram.h"
#include "filters/frame/cDIBFilterBase.h"

using namespace plat;
using namespace plat::rt;

namespace {
// The panel's engine, made on first use.
cDibSectionHistgram& Engine(std::shared_ptr<cDibSectionHistgram>& hist) {
  // The engine is made on the first call and kept in cDibHist, so the channel click and the full
  // refresh share its settings.
  if (!hist) hist = std::make_shared<cDibSectionHistgram>();
  return *hist;
}
}  // namespace

void frmMain::cmbHist_Click() {
  // A channel change redraws with the input, target and area the last RefreshHistogram set.
  cDibSectionHistgram& h = Engine(cDibHist);
  h.OutChanel(cmbHist.ListIndex());
  h.DrawHistgram();
  picMap.Refresh();
}

void frmMain::RefreshHistogram(cDIB& image, cDIBFilter& engine) {
  cDibSectionHistgram& h = Engine(cDibHist);
  h.InputDIB(image);
  h.ColorFulLine(true);
  h.Pro_Mode(true);
  h.Line_Mode(false);
  h.OutChanel(cmbHist.ListIndex());
  h.OutputHdc(picMap.hDC());
  h.OutWidth(static_cast<int32_t>(picMap.ScaleWidth()));
  h.OutHeight(static_cast<int32_t>(picMap.ScaleHeight()));
  const cDIBFilterBase& e = cDIBFilterBase::Of(engine);
  // Only the engine's current process rectangle is counted.
  h.SetProcessArea(e.rLeft, e.rRight, e.rTop, e.rBottom);
  if (!h.Process(image)) {
    // A depth without a histogram (1 or 4 bits): the page stays blank.
    cmbHist.ListIndex(-1);
    cmbHist.Enabled(false);
    picMap.Cls();
    mnuImageHist.Enabled(false);
  } else {
    cmbHist.Enabled(true);
    // Colour mode 2 pins the list to item 4 and locks the combo.
    if (image.DIBColorMode == 2) {
      if (cmbHist.ListIndex() != 4) cmbHist.ListIndex(4);
      cmbHist.Enabled(false);
    }
    // An empty choice (-1, as a failed Process or a Close leaves it) falls back to item 0.
    if (cmbHist.ListIndex() == -1) cmbHist.ListIndex(0);
    mnuImageHist.Enabled(cmbHist.Enabled());
  }
  picMap.Refresh();
}
