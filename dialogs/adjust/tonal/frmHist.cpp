/*
 * Builds the histogram window and fills one counting engine. It either copies the panel's counts
 * or counts the document image inside the filter's process area itself. The list chooses the
 * channel drawn in the large map and the average, standard deviation, middle and pixel count shown
 * below it. The check boxes show or hide the red, green and blue maps, which also resizes and
 * recentres the window, and switch coloured lines on or off. Hovering or dragging over any map
 * sums that channel's counts over the level or range and shows the count and its share of the
 * pixels. DialogLoad creates the engine and DialogUnload drops it, after which every handler that
 * draws or reads returns early.
 */
#include "dialogs/adjust/tonal/frmHist.h"

#include <cmath>

#include "Controls/widgets/QMacTextBox.h"
#include "canvas/qCanvas.h"
#include "dialogs/effects/frame/FrameDesign.h"
#include "filters/frame/cDIBFilterBase.h"
#include "image/cDIB.h"
#include "platform/runtime/system.h"

using namespace plat;
using namespace plat::rt;

namespace {
// Six channels with indexes 0..5. The list, ChannelName, Divisor and the opener's panel index all
// use this same numbering.
const char* const kItems[] = {"RGB", "#CFF0000红", "#C00FF00绿", "#C0000FF蓝", "#C7F7F7F灰度", "颜色"};

std::string CaptionText(const char* text, const char* more = "") {
  return std::string("Caption = \"") + text + "\"  AutoSize = True  BackStyle = 0  ForeColor = &HF01010  " + more;
}
const char* const kValue =
    R"(BackStyle = 0  ForeColor = &H333333  Font = Font(Name = "Tahoma", Size = Currency(9), Charset = 0))";
}  // namespace

// On the system window colour. Its one button, OK, closes it for Enter and
// for Esc.
frmHist::frmHist() : ModalDialog("frmHist", "BackColor = &H80000005") {
  const char* map = "TabStop = False";
  // Positions are in twips, unlike the two pixel-based dialogs.
  Layout(tw(4110, 3840),
         {
             CaptionRow(274, "直方图"),
             Row("lblHist", lblHist, tw(135, 240), CaptionText("通道")),
             Row("cmbHist", cmbHist, tw(615, 165, 1335, 300), "Style = 2  BackColor = &HF7F7F7"),
             Row("chkShowAllChanel", chkShowAllChanel, tw(2295, 120, 1700, 210),
                 R"(Caption = "显示全部通道"  Value = 0  BackColor = &H80000005)"),
             Row("chkShowColor", chkShowColor, tw(2295, 345, 1700, 210),
                 R"(Caption = "用原色显示通道"  Value = 1  BackColor = &H80000005)"),
             Row("qhMain", qhMain, tw(135, 600, 3870, 1530), map),
             Row("Label1", Label1, tw(135, 2220), CaptionText("平均值:")),
             Row("Label2", Label2, tw(135, 2460), CaptionText("标准差:")),
             Row("Label3", Label3, tw(135, 2700), CaptionText("中间值:")),
             Row("Label4", Label4, tw(135, 2940), CaptionText("像素数:")),
             Row("lblAverage", lblAverage, tw(855, 2190, 900, 210), kValue),
             Row("lblStandardDeviation", lblStandardDeviation, tw(855, 2430, 900, 210), kValue),
             Row("lblMiddle", lblMiddle, tw(855, 2670, 900, 210), kValue),
             Row("lblCount", lblCount, tw(855, 2910, 900, 210), kValue),
             Row("Label5", Label5, tw(2265, 2220), CaptionText("色阶:", "Alignment = 1")),
             Row("Label6", Label6, tw(2265, 2460), CaptionText("数量:", "Alignment = 1")),
             Row("Label7", Label7, tw(2085, 2700), CaptionText("百分比:", "Alignment = 1")),
             Row("Label8", Label8, tw(1905, 2940), CaptionText("当前通道:", "Alignment = 1")),
             Row("lblLevel", lblLevel, tw(2775, 2190, 900, 210), kValue),
             Row("lblLevelCount", lblLevelCount, tw(2775, 2430, 900, 210), kValue),
             Row("lblLevelPercent", lblLevelPercent, tw(2775, 2670, 900, 210), kValue),
             Row("lblCurrentChanel", lblCurrentChanel, tw(2775, 2910, 900, 210), kValue),
             Row("cmdOK", cmdOK, tw(3135, 3300, 840, 360),
                 std::string(framedesign::kPictureButton) + "Default = True  Cancel = True"),
             Row("lblChanel", lblChanel, 0, tw(135, 3330), R"(Caption = "红"  AutoSize = True  BackStyle = 0  ForeColor = &H0000FF)"),
             Row("lblChanel", lblChanel, 1, tw(135, 5205), R"(Caption = "绿"  AutoSize = True  BackStyle = 0  ForeColor = &H00FF00)"),
             Row("lblChanel", lblChanel, 2, tw(135, 7080), R"(Caption = "蓝"  AutoSize = True  BackStyle = 0  ForeColor = &HFF0000)"),
             Row("qhRGB", qhRGB, 0, tw(135, 3555, 3870, 1530), map),
             Row("qhRGB", qhRGB, 1, tw(135, 5430, 3870, 1530), map),
             Row("qhRGB", qhRGB, 2, tw(135, 7305, 3870, 1530), map),
         });
  Events.Activate = [this] { lists_.Hook(cmbHist.hWnd()); };
  cmbHist.Events.Click = [this] { cmbHist_Click(); };
  chkShowAllChanel.Events.Click = [this] { chkShowAllChanel_Click(); };
  chkShowColor.Events.Click = [this] { chkShowColor_Click(); };

  // Leaving any map empties the four readout labels.
  auto clear = [this] {
    for (Label* l : {&lblLevel, &lblLevelCount, &lblLevelPercent, &lblCurrentChanel}) l->Caption("");
  };
  // The large map reads the channel chosen in the list at the moment of each event.
  qhMain.Events.MapEnter = [this] { lblCurrentChanel.Caption(ChannelName(cmbHist.ListIndex())); };
  qhMain.Events.MapLeave = clear;
  qhMain.Events.MapHover = [this](int32_t X) {
    const int32_t c = cmbHist.ListIndex();
    Readout(c, X, X, Divisor(c), true);
  };
  qhMain.Events.MapRange = [this](int32_t a, int32_t b) {
    const int32_t c = cmbHist.ListIndex();
    Readout(c, a, b, Divisor(c), false);
  };
  // Small map i shows channel i + 1, so map 0 is red (1) and map 2 is blue (3).
  qhRGB.Events.MapEnter = [this](int16_t i) { lblCurrentChanel.Caption(ChannelName(i + 1)); };
  qhRGB.Events.MapLeave = [clear](int16_t) { clear(); };
  qhRGB.Events.MapHover = [this](int16_t i, int32_t X) { Readout(i + 1, X, X, Divisor(i + 1), true); };
  qhRGB.Events.MapRange = [this](int16_t i, int32_t a, int32_t b) { Readout(i + 1, a, b, Divisor(i + 1), false); };
}

frmHist::~frmHist() = default;

std::string frmHist::ChannelName(int32_t c) {
  if (c < 0 || c > 5) return "";
  const std::string t = kItems[c];
  // A row starting with "#C" and at least 8 bytes long loses its first 8 bytes, leaving the name
  // after the code. "RGB" and the plain last row come back unchanged.
  return t.size() >= 8 && t.compare(0, 2, "#C") == 0 ? t.substr(8) : t;
}

std::string frmHist::TwoDecimals(double v) {
  std::string s = mNumText::Fixed(v, 2);
  // Rounding a small negative value can give "-0.00", which is shown as "0.00".
  if (s == "-0.00") s = "0.00";
  return s;
}

std::string frmHist::Share(int64_t n, int64_t d) {
  // A window over nothing counted shows no share rather than a division by 0.
  if (d <= 0) return "0.00%";
  // For example, n = 50 and d = 200 give "25.00%".
  return TwoDecimals(static_cast<double>(n) / static_cast<double>(d) * 100) + "%";
}

void frmHist::Open(Form& mainWindow, const cDibSectionHistgram* panel, int32_t panelIndex, qCanvas& canvas) {
  panel_ = panel;
  panelIndex_ = panelIndex;
  ModalDialog::Open(mainWindow, canvas);
}

void frmHist::DialogLoad() {
  hist_ = std::make_unique<cDibSectionHistgram>();
  cDibSectionHistgram& h = *hist_;
  // The window counts the image itself when there is no panel or the panel counted no points.
  if (!panel_ || panel_->PointCount() <= 0) {
    h.Pro_Mode(true);
    h.ColorFulLine(true);
    h.Line_Mode(false);
    const qCanvas* canvas = DocumentCanvas();
    if (canvas && canvas->uc_DIB && canvas->uc_DIBFilter) {
      const cDIBFilterBase& e = cDIBFilterBase::Of(*canvas->uc_DIBFilter);
      h.InputDIB(*canvas->uc_DIB);
      h.SetProcessArea(e.rLeft, e.rRight, e.rTop, e.rBottom);
      h.GetHistgramData(*canvas->uc_DIB);
    }
  } else {
    h.CopyHistData(true, true, false, panel_->PtrR(), panel_->PtrG(), panel_->PtrB(), panel_->PtrAll(),
                   panel_->PtrGrey(), panel_->PointCount());
  }

  cmbHist.Clear();
  for (const char* t : kItems) cmbHist.AddItem(t);
  RECT rc = cmbHist.PixelRect();
  MoveWindow(cmbHist.hWnd(), rc.left, rc.top, rc.right - rc.left, 200, TRUE);
  SendMessage(cmbHist.hWnd(), CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), 15);
  // A panel index outside 0..5, such as -1, selects RGB.
  cmbHist.ListIndex(panelIndex_ < 0 || panelIndex_ > 5 ? 0 : panelIndex_);
  // Called directly to set the maps' visibility, draw them and size the window for the current
  // check state.
  chkShowAllChanel_Click();
}

void frmHist::DialogUnload() {
  lists_.Unhook();
  hist_.reset();
}

void frmHist::cmbHist_Click() {
  if (!hist_) return;
  cDibSectionHistgram& h = *hist_;
  const int32_t c = cmbHist.ListIndex();
  // The single engine draws into whichever device context was set last, so each draw first sets
  // the target, the channel and the size.
  h.OutputHdc(qhMain.hdc());
  h.OutChanel(c);
  h.OutWidth(256);
  h.OutHeight(100);
  h.DrawHistgram();
  qhMain.Refresh();
  lblAverage.Caption(TwoDecimals(h.Average(c)));
  lblStandardDeviation.Caption(TwoDecimals(h.StandardDeviation(c)));
  lblMiddle.Caption(std::to_string(h.Middle(c)));
  lblCount.Caption(std::to_string(h.PointCount()));
}

// The three channel maps are drawn whether they are shown or not.
void frmHist::DrawChannelMaps() {
  if (!hist_) return;
  cDibSectionHistgram& h = *hist_;
  for (int16_t i = 0; i < 3; ++i) {
    h.OutputHdc(qhRGB(i).hdc());
    h.OutChanel(i + 1);
    h.OutWidth(256);
    h.OutHeight(100);
    h.DrawHistgram();
    qhRGB(i).Refresh();
  }
}

void frmHist::chkShowAllChanel_Click() {
  const bool shown = chkShowAllChanel.Value() == 1;
  for (int16_t i = 0; i < 3; ++i) {
    lblChanel(i).Visible(shown);
    qhRGB(i).Visible(shown);
  }
  DrawChannelMaps();
  PlaceOK(shown ? 590 : 215);
  const float tpp = Screen().TwipsPerPixelY();
  // The design height in pixels is converted to twips with the screen's TwipsPerPixelY, and the
  // window is then centred on the screen.
  Height((shown ? 650 : 275) * tpp);
  Left((Screen().Width() - Width()) / 2);
  Top((Screen().Height() - Height()) / 2);
}

// Once the caption bar holds the controls it measures twips and lies a head
// higher than the window's client pixels.
void frmHist::PlaceOK(int32_t top) {
  // In the caption bar the top is moved down by the head height plus 1 and multiplied by 15 to
  // give twips.
  if (cmdOK.Control::Container() == &QHead1) cmdOK.Top(static_cast<float>((top + QHead1.HeadHeight() + 1) * 15));
  else cmdOK.Top(static_cast<float>(top));
}

void frmHist::chkShowColor_Click() {
  if (!hist_) return;
  hist_->ColorFulLine(chkShowColor.Value() == 1);
  if (chkShowAllChanel.Value() == 1) DrawChannelMaps();
  cmbHist_Click();
}

// Channels 0 and 5 count every pixel three times.
int64_t frmHist::Divisor(int32_t c) const {
  const int64_t n = hist_ ? hist_->PointCount() : 0;
  // For example, 1000 pixels give a divisor of 3000 for RGB and 1000 for red.
  return c == 0 || c == 5 ? 3 * n : n;
}

void frmHist::Readout(int32_t c, int32_t from, int32_t to, int64_t divisor, bool hover) {
  if (!hist_) return;
  int64_t n = 0;
  // The sum includes both ends. If from is greater than to, nothing is summed and the count is 0.
  for (int32_t x = from; x <= to; ++x) n += hist_->CurrentLevel(c, x);
  lblLevel.Caption(hover ? std::to_string(from) : std::to_string(from) + "..." + std::to_string(to));
  lblLevelCount.Caption(std::to_string(n));
  lblLevelPercent.Caption(Share(n, divisor));
  // Hovering fills in the channel name only if entering the map did not already set it.
  if (hover && lblCurrentChanel.Caption().empty()) lblCurrentChanel.Caption(ChannelName(c));
}
