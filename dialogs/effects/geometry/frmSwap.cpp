#include "dialogs/effects/geometry/frmSwap.h"

#include <algorithm>

#include "canvas/qCanvas.h"
#include "dialogs/effects/frame/FrameDesign.h"
#include "dialogs/effects/frame/mFramePictures.h"
#include "dialogs/effects/geometry/mGeometryHost.h"
#include "filters/frame/cDIBFilter_displace.h"
#include "platform/base/vbmath.h"
#include "platform/runtime/system.h"

using namespace plat;
using namespace plat::rt;

namespace {
const char* const kBlue = R"(AutoSize = True  BackStyle = 0  ForeColor = &HF01010  )";
const char* const kScale = R"(IsNumText = True  FixNumber = True  Min = -999  Max = 999  Alignment = 2  Text = "10"
                              Font = Font(Name = "宋体", Size = Currency(9), Charset = 134))";
const char* const kPanel = R"(BackColor = &HEEEEEE  BorderStyle = 0  TabStop = False)";
const char* const kOption = R"(BackColor = &HEEEEEE  )";
std::string Cap(const char* s) { return std::string(kBlue) + "Caption = \"" + s + "\""; }
}  // namespace

const char* const frmSwap::kMapFilter =
    "位图文件(*.BMP;*.RLE;*.DIB)|*.BMP;*.RLE;*.DIB|JPEG文件(*.JPG;*.JPEG;*.JPE)|*.JPG;*.JPEG;*.JPE|GIF文件(*.GIF)|*.GIF|"
    "PNG文件(*.PNG)|*.PNG|TGA文件(*.TGA)|*.TGA|TIFF文件(*.TIFF)|*.TIFF|PCX文件(*.PCX)|*.PCX|所有支持文件|"
    "*.BMP;*.RLE;*.DIB;*.JPG;*.JPEG;*.JPE;*.GIF;*.PNG;*.TGA;*.TIFF;*.PCX";

frmSwap::frmSwap()
    : Form("frmSwap", R"(BorderStyle = 0  ScaleMode = 3  StartUpPosition = 2  ShowInTaskbar = False
                         ControlBox = False  MinButton = False  MaxButton = False)") {
  Layout(px(210, 240),
         {
             Row("QHead1", QHead1, px(0, 0, 210, 24), R"(Caption = "置换"  ScanLine = True  TabStop = False)"),
             Row("Label3", Label3, px(8, 15), Cap("水平比例")),
             Row("txtScale", txtScale, 0, px(72, 11, 50, 20), kScale),
             Row("Label1", Label1, px(8, 40), Cap("垂直比例")),
             Row("txtScale", txtScale, 1, px(72, 36, 50, 20), kScale),
             Row("lblSwap", lblSwap, px(8, 64), Cap("置换图:")),
             Row("shpStretch", shpStretch, px(7, 79, 117, 53), "BorderColor = &HC8C8C8"),
             Row("picStretch", picStretch, px(8, 80, 115, 51), kPanel),
             Row("optStretchMode", optStretchMode, 0, px(8, 10, 95, 12),
                 std::string(kOption) + R"(Caption = "伸展以适合"  Value = True)")
                 .In(picStretch),
             Row("optStretchMode", optStretchMode, 1, px(8, 30, 95, 12), std::string(kOption) + R"(Caption = "拼贴")")
                 .In(picStretch),
             Row("Label2", Label2, px(8, 136), Cap("未定义区域:")),
             Row("shpRepeat", shpRepeat, px(7, 151, 117, 53), "BorderColor = &HC8C8C8"),
             Row("picRepeat", picRepeat, px(8, 152, 115, 51), kPanel),
             Row("optRepeatMode", optRepeatMode, 0, px(8, 10, 95, 12),
                 std::string(kOption) + R"(Caption = "折回"  Value = True)")
                 .In(picRepeat),
             Row("optRepeatMode", optRepeatMode, 1, px(8, 30, 95, 12),
                 std::string(kOption) + R"(Caption = "重复边缘像素")")
                 .In(picRepeat),
             Row("cmdOK", cmdOK, px(136, 11, 56, 24), std::string(framedesign::kPictureButton) + "Default = True"),
             Row("cmdCancel", cmdCancel, px(136, 40, 56, 24), std::string(framedesign::kPictureButton) + "Cancel = True"),
         });
  Events.Load = [this] { Form_Load(); };
  Events.Unload = [this](int16_t& Cancel) { Form_Unload(Cancel); };
  cmdOK.Events.Click = [this] { cmdOK_Click(); };
  cmdCancel.Events.Click = [this] { cmdCancel_Click(); };
}

void frmSwap::Open(Form& mainWindow, qCanvas& canvas) {
  mainWindow_ = &mainWindow;
  canvas_ = &canvas;
  rt::Load(*this);
  Show(1);
}

void frmSwap::Form_Load() {
  cmdOK.Picture(mFramePictures::OkPicture());
  cmdCancel.Picture(mFramePictures::CancelPicture());
}

int16_t frmSwap::Scale(int16_t i) const {
  return CInt(std::clamp(mNumText::Value(txtScale(i).Text()), -32768.0, 32767.0));
}

void frmSwap::cmdOK_Click() {
  if (mainWindow_) mainWindow_->Enabled(false);
  Hide();
  DoEvents();
  std::string filter = kMapFilter;
  int32_t filterIndex = 8;
  const std::string initial = mGeometryHost::LastFilename ? mGeometryHost::LastFilename() : std::string();
  const std::string path = mGeometryHost::ShowOpenDialog
                               ? mGeometryHost::ShowOpenDialog(initial, filter, filterIndex, "请选择要打开的文件：")
                               : std::string();
  if (!path.empty() && canvas_ && canvas_->uc_DIB && canvas_->uc_DIBFilter) {
    const int16_t stretch = optStretchMode(0).Value() ? -1 : 0;
    const int16_t repeat = optRepeatMode(0).Value() ? -1 : 0;
    FamilyOf<cDIBFilter_displace>(*canvas_->uc_DIBFilter)
        .置换(*canvas_->uc_DIB, path, Scale(0), Scale(1), stretch, repeat);
  }
  rt::Unload(*this);
}

void frmSwap::cmdCancel_Click() { rt::Unload(*this); }

void frmSwap::Form_Unload(int16_t&) {
  if (mainWindow_) mainWindow_->Enabled(true);
}
