// The document dialogs of the main window: Open's dialog with the preview
// panel, New and the image properties. They reach the window through the
// DocumentHost it registers while it is loaded.
#include "Controls/shared/MdlMain.h"
#include "app/frmMain.h"
#include "document/DocumentHost.h"
#include "document/fDialogEx.h"
#include "document/frmNew.h"
#include "document/frmProp.h"
#include "document/mDialogEx.h"

using namespace plat;

namespace {

// The main window as the document dialogs see it.
class MainWindowHost : public DocumentHost {
 public:
  explicit MainWindowHost(frmMain& f) : f_(f), previous_(MainHost()) { MainHost(this); }
  ~MainWindowHost() override {
    if (MainHost() == this) MainHost(previous_);
  }
  HWND hWnd() const override { return f_.hWnd(); }
  bool DialogPreview() const override { return f_.DialogPreview(); }
  void DialogPreview(bool v) override { f_.DialogPreview(v); }
  int32_t DialogFitMode() const override { return f_.DialogFitMode(); }
  void DialogFitMode(int32_t v) override { f_.DialogFitMode(v); }
  std::string LastFilename() const override { return f_.LastFilename(); }
  void LastFilename(const std::string& v) override { f_.LastFilename(v); }
  qCanvas& Canvas() override { return f_.qCanvas1; }
  uint32_t BackgroundColor() const override { return f_.picColor(1).Color(); }
  cClipBoard& ClipBoard() override { return *f_.m_Clipboard; }

 private:
  frmMain& f_;
  DocumentHost* previous_;
};

const char* const kOpenFilter =
    "位图文件(*.BMP;*.RLE;*.DIB)|*.BMP;*.RLE;*.DIB|JPEG文件(*.JPG;*.JPEG;*.JPE)|*.JPG;*.JPEG;*.JPE|"
    "GIF文件(*.GIF)|*.GIF|PNG文件(*.PNG)|*.PNG|ICO文件(*.ICO)|*.ICO|TGA文件(*.TGA)|*.TGA|"
    "TIFF文件(*.TIFF)|*.TIFF|PCX文件(*.PCX)|*.PCX|所有支持文件|"
    "*.BMP;*.RLE;*.DIB;*.JPG;*.JPEG;*.JPE;*.GIF;*.PNG;*.TGA;*.TIFF;*.PCX;*.ICO";

}  // namespace

std::shared_ptr<DocumentHost> MakeDocumentHost(frmMain& f) { return std::make_shared<MainWindowHost>(f); }

// ---- Open ----------------------------------------------------------------------

void frmMain::OpenWithPreview() {
  fDialogEx panel;
  panel.Load();
  std::string filter = kOpenFilter;
  int32_t filterIndex = 9;
  HWND owner;
  const std::string path =
      mDialogEx::ShowFileDialogEx(LastFilename_, filter, filterIndex, "请选择要打开的文件：", true, panel, owner);
  // The picture is the returned file: the preview's decode when it decoded
  // exactly that file and frame, else the file decoded now. What the dialog
  // covered shows again as soon as the display has uncovered it: each step of
  // the bar, the first before the decode, lets it (BusyStep).
  if (!path.empty()) {
    BusyStep(0);
    cDIB& preview = mDialogEx::PreviewDIB();
    FollowLoad(preview);
    const bool decoded = mDialogEx::DecodeChosenFile(path, &panel);
    preview.events.LoadProgress = nullptr;
    if (decoded) {
      panel.picPreview.Cls();
      OpenPicture(mDialogEx::PreviewDIB(), path, mDialogEx::PreviewFrame());
    }
    BusyEnd();
  }
  panel.Unload(1);
  mDialogEx::ReleasePreviewDIB();
}

// ---- New -----------------------------------------------------------------------

void frmMain::mnuNew_Click() {
  mnuClose_Click();
  if (!MdlMain::DialogAccepted) return;
  {
    frmNew dialog;
    InstallComboHook();
    dialog.Show(1);
    RemoveComboHook();
  }
  if (!MdlMain::DialogAccepted) return;
  SetMenuEnable(true);
  MdlMain::JpegQuality = 80;
  MdlMain::SaveBits = 24;
  MdlMain::SaveRLE = false;
  Caption(MdlMain::AppTitle + " - " + LastFilename_);
  qmsZoom.Enabled(true);
  cmbZoom.Enabled(true);
  BuildZoomList();
  if (qCanvas1.uc_DIB) SetColorModeUI(qCanvas1.uc_DIB->DIBColorMode);
  MousePointer(0);
  ClearUndoFiles();
  SaveUndoDIB();
  picMap.Refresh();
  if (qCanvas1.uc_DIB) {
    lblSize(0).Caption("宽：" + std::to_string(qCanvas1.uc_DIB->Width()));
    lblSize(1).Caption("高：" + std::to_string(qCanvas1.uc_DIB->Height()));
    picNavigate.SetDIB(*qCanvas1.uc_DIB);
  }
  picNavigate.SetNavigateRECT(qCanvas1.PicLeft(), qCanvas1.picTop(), qCanvas1.PicWidth(), qCanvas1.PicHeight(),
                              qCanvas1.ZoomScale());
}

// ---- properties ----------------------------------------------------------------

void frmMain::mnuImageProp_Click() {
  frmProp dialog;
  dialog.Show(1);
}
