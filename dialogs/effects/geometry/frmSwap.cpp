/*
 * Lays out the displacement dialog, which has two scale boxes and two pairs of grey option panels.
 * On OK it disables the main window, hides the dialog and asks the host for a map file. Only with
 * a chosen path and a document image does it apply the displacement, passing both scales and both
 * modes. The dialog is unloaded on every path.
 */
#include "dialogs/effects/geometry/frmSwap.h"

#include <algorithm>

#include "canvas/qCanvas.h"
#include "dialogs/effects/frame/FrameDesign.h"
#include "dialogs/effects/geometry/mGeometryHost.h"
#include "filters/frame/cDIBFilter_displace.h"
#include "platform/base/vbmath.h"
#include "platform/runtime/system.h"

using namespace plat;
using namespace plat::rt;

namespace {
// Both scale boxes accept -999..999 and start at 10.
const char* const kScale = R"(IsNumText = True  FixNumber = True  Min = -999  Max = 999  Alignment = 2  Text = "10"
                              Font = Font(Name = "宋体", Size = Currency(9), Charset = 134))";
const char* const kPanel = R"(BackColor = &HEEEEEE  BorderStyle = 0  TabStop = False)";
const char* const kGreyOption = R"(BackColor = &HEEEEEE  )";
}  // namespace

// Eight description and pattern pairs: seven single formats followed by a combined list of all of
// them.
const char* const frmSwap::kMapFilter =
    "位图文件(*.BMP;*.RLE;*.DIB)|*.BMP;*.RLE;*.DIB|JPEG文件(*.JPG;*.JPEG;*.JPE)|*.JPG;*.JPEG;*.JPE|GIF文件(*.GIF)|*.GIF|"
    "PNG文件(*.PNG)|*.PNG|TGA文件(*.TGA)|*.TGA|TIFF文件(*.TIFF)|*.TIFF|PCX文件(*.PCX)|*.PCX|所有支持文件|"
    "*.BMP;*.RLE;*.DIB;*.JPG;*.JPEG;*.JPE;*.GIF;*.PNG;*.TGA;*.TIFF;*.PCX";

// On the system's button face rather than the dialogs' white.
frmSwap::frmSwap() : ModalDialog("frmSwap", "BackColor = &H8000000F") {
  Layout(px(210, 240),
         {
             CaptionRow(210, "置换"),
             Row("Label3", Label3, px(8, 15), framedesign::BlueCaption("水平比例")),
             Row("txtScale", txtScale, 0, px(72, 11, 50, 20), kScale),
             Row("Label1", Label1, px(8, 40), framedesign::BlueCaption("垂直比例")),
             Row("txtScale", txtScale, 1, px(72, 36, 50, 20), kScale),
             Row("lblSwap", lblSwap, px(8, 64), framedesign::BlueCaption("置换图:")),
             Row("shpStretch", shpStretch, px(7, 79, 117, 53), "BorderColor = &HC8C8C8"),
             Row("picStretch", picStretch, px(8, 80, 115, 51), kPanel),
             Row("optStretchMode", optStretchMode, 0, px(8, 10, 95, 12),
                 std::string(kGreyOption) + R"(Caption = "伸展以适合"  Value = True)")
                 .In(picStretch),
             Row("optStretchMode", optStretchMode, 1, px(8, 30, 95, 12), std::string(kGreyOption) + R"(Caption = "拼贴")")
                 .In(picStretch),
             Row("Label2", Label2, px(8, 136), framedesign::BlueCaption("未定义区域:")),
             Row("shpRepeat", shpRepeat, px(7, 151, 117, 53), "BorderColor = &HC8C8C8"),
             Row("picRepeat", picRepeat, px(8, 152, 115, 51), kPanel),
             Row("optRepeatMode", optRepeatMode, 0, px(8, 10, 95, 12),
                 std::string(kGreyOption) + R"(Caption = "折回"  Value = True)")
                 .In(picRepeat),
             Row("optRepeatMode", optRepeatMode, 1, px(8, 30, 95, 12),
                 std::string(kGreyOption) + R"(Caption = "重复边缘像素")")
                 .In(picRepeat),
             OkRow(136, 11),
             CancelRow(136, 40),
         });
}

int16_t frmSwap::Scale(int16_t i) const {
  // Clamping to the 16-bit range first means CInt cannot overflow, even if the text lies outside
  // the box's limits.
  return CInt(std::clamp(mNumText::Value(txtScale(i).Text()), -32768.0, 32767.0));
}

void frmSwap::cmdOK_Click() {
  DisableMainWindow();
  Hide();
  DoEvents();
  std::string filter = kMapFilter;
  // There are eight filter pairs; counted from one, index 8 is the combined list of all formats.
  int32_t filterIndex = 8;
  // If the host has not set these functions, the name is empty and the path is "", so the
  // displacement is not applied.
  const std::string initial = mGeometryHost::LastFilename ? mGeometryHost::LastFilename() : std::string();
  const std::string path = mGeometryHost::ShowOpenDialog
                               ? mGeometryHost::ShowOpenDialog(initial, filter, filterIndex, "请选择要打开的文件：")
                               : std::string();
  qCanvas* canvas = DocumentCanvas();
  // An empty path (the open dialog was cancelled) or a missing image leaves the document
  // unchanged.
  if (!path.empty() && canvas && canvas->uc_DIB && canvas->uc_DIBFilter) {
    // Each flag is -1 when the first option of its pair is chosen and 0 otherwise: stretch or
    // tile, and wrap around or repeat the edge.
    const int16_t stretch = optStretchMode(0).Value() ? -1 : 0;
    const int16_t repeat = optRepeatMode(0).Value() ? -1 : 0;
    FamilyOf<cDIBFilter_displace>(*canvas->uc_DIBFilter)
        .置换(*canvas->uc_DIB, path, Scale(0), Scale(1), stretch, repeat);
  }
  rt::Unload(*this);
}
