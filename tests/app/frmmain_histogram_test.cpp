// The side panel's histogram page: counted over the canvas image and its
// selection while the page shows; depths without a histogram blank it; grey
// images force the grey channel.
#include <cstring>

#include "dialogs/adjust/cDibSectionHistgram.h"
#include "filters/frame/cDIBFilter.h"
#include "platform/gdi/gdi.h"
#include "tests/app/frmmain_fixture.h"

using namespace plat;
using namespace plat::rt;

namespace mwtest {
namespace {

class HistogramTest : public MainWindowTest {
 protected:
  // Opens a W x H picture of depth `bits` saved as BMP, grey value g.
  void OpenPicture(int bits, uint8_t g, int w = 64, int h = 48) {
    const std::string path = TempFile("h" + std::to_string(bits) + "_" + std::to_string(g) + ".bmp");
    cDIB d;
    ASSERT_TRUE(d.Create(w, h, 24, RGB(g, g, g)));
    if (bits != 24) {
      ASSERT_TRUE(d.ChangeColorMode(bits == 1 ? 1 : 2, 0, 128, 256));
    }
    ASSERT_TRUE(d.SaveBMP(path));
    answer = 7;
    ASSERT_TRUE(f->OpenFile(path));
  }
  void ShowPage() {
    f->qtbPad(0).TabCurrentIndex(2);
    f->qtbPad_TabClick(0, 2);
  }
  // Pixels of the histogram picture that differ from its white ground.
  int Drawn() {
    int n = 0;
    HDC dc = f->picMap.hDC();
    for (int y = 0; y < static_cast<int>(f->picMap.ScaleHeight()); ++y)
      for (int x = 0; x < static_cast<int>(f->picMap.ScaleWidth()); ++x)
        if (GetPixel(dc, x, y) != 0xFFFFFFu) ++n;
    return n;
  }
};

TEST_F(HistogramTest, RgbPictureIsCountedAndDrawnWhenThePageShows) {
  OpenPicture(24, 100);
  ShowPage();
  ASSERT_TRUE(f->cDibHist);
  EXPECT_EQ(f->cDibHist->PtrR()[100], 64 * 48);
  EXPECT_EQ(f->cDibHist->PtrR()[99], 0);
  EXPECT_TRUE(f->cmbHist.Enabled());
  EXPECT_EQ(f->cmbHist.ListIndex(), 0);
  EXPECT_TRUE(f->mnuImageHist.Enabled());
  EXPECT_GT(Drawn(), 0);
  // A selection 10 x 5: counted over it alone.
  f->qCanvas1.uc_DIBFilter->SetProcessArea(0, 9, 0, 4);
  f->qCanvas1.Events.FocusChanged(0, 0, 9, 4);
  EXPECT_EQ(f->cDibHist->PtrR()[100], 50);
  // The channel combo redraws without counting again.
  f->cmbHist.ListIndex(3);
  EXPECT_EQ(f->cDibHist->OutChanel(), 3);
}

TEST_F(HistogramTest, GreyForcesTheGreyChannelAndOneBitBlanksThePage) {
  OpenPicture(8, 60);
  ShowPage();
  EXPECT_EQ(f->cmbHist.ListIndex(), 4);
  EXPECT_FALSE(f->cmbHist.Enabled());
  // The picture made RGB: the combo is enabled again and keeps the grey item.
  ASSERT_TRUE(f->qCanvas1.uc_DIB->ChangeColorMode(4, 0, 128, 256));
  EXPECT_EQ(f->m_UndoPos, 2);
  EXPECT_TRUE(f->cmbHist.Enabled());
  EXPECT_EQ(f->cmbHist.ListIndex(), 4);
  // Open starts from Close, which empties the channel choice: RGB again.
  OpenPicture(24, 60);
  ShowPage();
  EXPECT_EQ(f->cmbHist.ListIndex(), 0);
  // A 1-bit picture has no histogram.
  OpenPicture(1, 0);
  ShowPage();
  EXPECT_EQ(f->cmbHist.ListIndex(), -1);
  EXPECT_FALSE(f->cmbHist.Enabled());
  EXPECT_FALSE(f->mnuImageHist.Enabled());
  EXPECT_EQ(Drawn(), 0);
}

TEST_F(HistogramTest, HiddenPageIsNotCountedAfterChanges) {
  OpenPicture(24, 100);
  ShowPage();
  f->qtbPad(0).TabCurrentIndex(0);
  // A change while the page is hidden leaves the old counts.
  cDIB& d = *f->qCanvas1.uc_DIB;
  std::memset(d.lpBits(), 7, static_cast<size_t>(d.Rows().stride) * d.Height());
  f->CV_SetFinish();
  EXPECT_EQ(f->cDibHist->PtrR()[100], 64 * 48);
  // Showing the page counts again.
  ShowPage();
  EXPECT_EQ(f->cDibHist->PtrR()[7], 64 * 48);
}

}  // namespace
}  // namespace mwtest
