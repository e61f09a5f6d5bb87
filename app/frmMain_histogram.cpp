// The histogram page of the side panel.
#include "app/frmMain.h"

using namespace plat;
using namespace plat::rt;

namespace {
// Depths whose pixels the histogram counts.
bool HasHistogram(const cDIB& image) {
  const int32_t bits = image.ColorBit();
  return image.lpBits() && (bits == 8 || bits == 24 || bits == 32);
}
}  // namespace

void frmMain::cmbHist_Click() {
  picMap.Refresh();
}

void frmMain::RefreshHistogram(cDIB& image, cDIBFilter& engine) {
  (void)engine;
  if (!HasHistogram(image)) {
    cmbHist.ListIndex(-1);
    cmbHist.Enabled(false);
    picMap.Cls();
    mnuImageHist.Enabled(false);
  } else {
    cmbHist.Enabled(true);
    if (image.DIBColorMode == 2) {
      if (cmbHist.ListIndex() != 4) cmbHist.ListIndex(4);
      cmbHist.Enabled(false);
    }
    if (cmbHist.ListIndex() == -1) cmbHist.ListIndex(0);
    mnuImageHist.Enabled(cmbHist.Enabled());
  }
  picMap.Refresh();
}
