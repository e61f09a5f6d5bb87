// The main window: the menu bar, the toolbar, the tool palette with the
// colour swatches, the side panel (information, navigator, histogram,
// drawing settings, colours), the status frame and the editing canvas. It
// holds the one document, its undo history and the program-wide start-up and
// shutdown order. Files by topic:
//   frmMain.cpp           rows, menu bar, load, activation, resize, unload, messages
//   frmMain_panels.cpp    toolbar, tools, drawing settings, zoom controls, histogram panel
//   frmMain_canvas.cpp    the canvas notifications
//   frmMain_document.cpp  Open, Close, Print, Quit, command enabling, zoom list, colour modes
//   frmMain_undo.cpp      the undo history and its snapshot files
//   frmMain_colors.cpp    swatches, colour adjuster, spectrum, palettes, colour lists, owner-drawn combos
//   frmMain_docdialogs.cpp  Open's dialog with preview, New, image properties
//   frmMain_save.cpp, frmMain_clipboard.cpp, frmMain_update.cpp, frmMain_about.cpp  those commands
//   frmMain_menu.cpp      the menu dispatch frame, selection and character-art menus
//   frmMain_menu_image.cpp, frmMain_menu_colour.cpp, frmMain_menu_filter.cpp  those menus
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "Controls/HookMenu/cSubclass.h"
#include "Controls/HookMenu/ctxHookMenu.h"
#include "Controls/buttons/QButtonXP.h"
#include "Controls/buttons/QImageList.h"
#include "Controls/buttons/QTab.h"
#include "Controls/buttons/QTabHead.h"
#include "Controls/widgets/ColorPad.h"
#include "Controls/widgets/QColorAdjust.h"
#include "Controls/widgets/QColorList.h"
#include "Controls/widgets/QMacSliderNormal.h"
#include "Controls/widgets/QMacTextBox.h"
#include "Controls/widgets/QPalPad.h"
#include "Controls/widgets/QTabHeadSimple.h"
#include "Controls/widgets/QTabSimple.h"
#include "Controls/widgets/qProgressBar.h"
#include "Controls/shared/CommDlgs.h"
#include "app/UcArray.h"
#include "Controls/shared/clsOwnerDrawCombo.h"
#include "canvas/qCanvas.h"
#include "canvas/qCanvasNavigate.h"
#include "image/cClipBoard.h"
#include "platform/comdlg/print.h"
#include "platform/runtime/builtin.h"
#include "platform/runtime/controls.h"
#include "platform/runtime/form.h"
#include "platform/runtime/menu.h"

class cDibSectionHistgram;
class DocumentHost;
class ParamDialog;

class TextToolHost;

class frmMain : public plat::rt::Form {
 public:
  using Menu = plat::rt::Menu;
  template <class T> using Array = plat::rt::ControlArray<T>;

  // ---- menu bar ----
  Menu mnu_File, mnuNew, mnuOpen, mnuReload, mnuFileBar0, mnuClose, mnuFileBar1, mnuSave, mnuSaveAs, mnuFileBar2,
      mnuBAT, mnuFileBar3, mnuPrint, mnuFileBar4, mnuQuit;
  Menu mnu_Edit, mnuUndo, mnuRedo, mnuEditBar1, mnuCut, mnuCopy, mnuPaste;
  Menu mnu_Selection;
  Array<Menu> mnuSelection, mnuSelectionExpand;
  Menu mnu_Image, mnu_Image_ColorMode, mnumnuColorModeBar1, mnuColorMode_Grey, mnumnuColorModeBar2, mnuColorTable,
      mnuImageBar1, mnu_Image_Adjust, mnuImageBar2, mnuResizePicture, mnuResizeMap, mnuImageBar3, mnu_Image_Mirror,
      mnu_Image_Rotate, mnuImageBar4, mnuImageHist, mnuImageBar5, mnuImageProp;
  Array<Menu> mnuColorMode, mnuRGBtoGrey, mnuImageAdjust, mnuImageAdjustBalance, mnuImageAdjustHist, mnuImageMirror,
      mnuImageRotate;
  Menu mnu_Color, mnu_Color_Remove, mnu_Color_Rotate, mnu_Color_Invert, mnuColorBar1, mnu_Color_Hard, mnu_Color_Soft,
      mnuColorBar2, mnu_Color_Grey2RGB, mnuColorBar3, mnuColorBar4, mnu_Color_Bin, mnuColorBar5, mnuColorSeparate,
      mnuColorAverage;
  Array<Menu> mnuColorRemove, mnuColorRotate, mnuColorInvert, mnuColorHard, mnuColorSoft, mnuColorGrey2RGB,
      mnuColorChange, mnuColorBin, mnuColorComplementary;
  Menu mnu_Filter, mnu_Filter_Blur, mnu_Filter_Shape, mnuFilterBar1, mnu_Filter_Pixel, mnu_Filter_Pixel_Point,
      mnu_Filter_Pixel_Mozaic, mnuFilterPixelPixel, mnu_Filter_Paint, mnu_Filter_Twist, mnu_Filter_Style,
      mnu_Filter_Pro, mnu_Filter_Special, mnu_Filter_Bin, mnu_Filter_Other, mnuFilterBar2, mnu_Filter_Mix,
      mnuFilterBar3, mnu_Filter_IE, mnu_Filter_UnIE;
  Array<Menu> mnuFilterBlur, mnuFilterShape, mnuFilterPixelPoint, mnuFilterPixelMozaic, mnuFilterPaint,
      mnuFilterTwist, mnuFilterStyle, mnuFilterPro, mnuFilterSpecial, mnuFilterBin, mnuFilterOther, mnuFilterMix;
  Menu mnu_TextImage;
  Array<Menu> mnuTextImage;
  Menu mnu_ColorPad;
  Array<Menu> mnuClrPad;
  Menu mnu_About, mnuUpdate, mnuAbout;

  // ---- frames, toolbar, tool palette, status ----
  QTabSimple qFrameTop, qFrameBottom;
  QTabHeadSimple qFrameLeft;
  Array<QButtonXP> cmdToolbar, btnTool;
  QTabSimple QTabSimple1;  // the colour swatch frame of the tool palette
  UcArray<ColorPad> picColor;
  Array<plat::rt::Image> imgColor;
  qProgressBar qProgressBar1;
  plat::rt::Label lblInfo;

  // ---- side panel ----
  QTabHead qFrameRight;
  QImageList ilTab;
  Array<QTab> qtbPad;
  plat::rt::PictureBox picPadInfo, picPadNavigate, picPadMap, picPadLine, picPadColor, picPadColorPad,
      picPadColorList;
  Array<plat::rt::Label> lblPadCaption;  // "全图大小", "当前位置", "选区"
  Array<plat::rt::Label> lblSize, lblCurPos, lblPos;
  plat::rt::ComboBox cmbZoom;
  QMacSliderNormal qmsZoom;
  qCanvasNavigate picNavigate;
  plat::rt::Shape shpNavigate;
  plat::rt::ComboBox cmbHist;
  plat::rt::PictureBox picMap;
  plat::rt::Label lblHist;
  plat::rt::Shape shpMap;
  plat::rt::ComboBox cmbFill, cmbLine;
  plat::rt::Label lblFill, lblLine, lblWidth;
  QMacSliderNormal qsnLine;
  QMacTextBox txtLine;
  QColorAdjust QCA;
  plat::rt::PictureBox picColorPadColor;
  QPalPad QPalColor;
  plat::rt::ComboBox cmbColorList;
  QColorList QColorList1;

  // ---- the editing canvas and the menu skin ----
  qCanvas qCanvas1;
  ctxHookMenu ctxHookMenu1;

  frmMain();
  ~frmMain() override;

  // ---- document state ----
  const std::string& LastFilename() const { return LastFilename_; }
  void LastFilename(const std::string& v) { LastFilename_ = v; }
  bool DialogPreview() const { return DialogPreview_; }
  void DialogPreview(bool v) { DialogPreview_ = v; }
  int32_t DialogFitMode() const { return DialogFitMode_; }
  void DialogFitMode(int32_t v) { DialogFitMode_ = v; }

  // Window handle taken at load; the private temporary folder with a trailing "/".
  plat::HWND m_hWnd;
  std::string m_TempPath;
  std::unique_ptr<cSubclass> m_cSubclass;
  std::unique_ptr<cClipBoard> m_Clipboard;
  // The window as the document dialogs' host, registered while it is loaded.
  std::shared_ptr<DocumentHost> m_DocumentHost;
  bool m_FirstActivated = false;
  // Undo history: states 0 .. m_UndoPos - 1 are files; m_UndoTop files exist.
  int32_t m_UndoPos = 0, m_UndoTop = 0;
  // Zoom factors of cmbZoom's items.
  std::vector<float> ZoomLevels;
  // The histogram engine of the panel (made on first use).
  std::shared_ptr<cDibSectionHistgram> cDibHist;

  // Answers to the questions the window asks (tests set them; empty: the
  // real message box or dialog). AskSave: 6 yes, 7 no, 2 cancel.
  std::function<int16_t(const std::string& prompt)> AskSave;
  // The file chosen in Open's dialog ("" when cancelled).
  std::function<std::string()> AskOpenFile;
  // The print dialog's answer; the outcome of the last confirmed print.
  std::function<CommDlgs::PrintDialogResult()> AskPrint;
  plat::PrintOutcome LastPrint = plat::PrintOutcome::cancelled;

  // ---- commands ----
  void mnuOpen_Click();
  void mnuClose_Click();
  void mnuPrint_Click();
  void mnuQuit_Click();
  void mnuUndo_Click() { Undo(); }
  void mnuRedo_Click() { Redo(); }
  // Opens the file at path as the document (Open after its dialog; also the
  // start command's file). False when it could not be read or the user
  // cancelled the save question.
  bool OpenFile(const std::string& path, int32_t picIndex = 0);
  // Makes a decoded picture (frame picIndex of path) the document.
  // The picture is taken over (pic is left empty).
  bool OpenPicture(cDIB& pic, const std::string& path, int32_t picIndex);
  // Open's dialog with the preview panel, then the chosen file (frmMain_docdialogs.cpp).
  void OpenWithPreview();

  // ---- undo history ----
  void SaveUndoDIB();
  void Undo();
  void Redo();
  void ClearUndoFiles();
  std::string UndoFileName(int32_t n) const;
  // Called with each step (0..100) of the progress bar that Open, Undo and
  // Redo show, once it is on the screen (tests look at the window then).
  std::function<void(int32_t step)> BusyStepShown;
  // The decode fills that bar up to kReadStep (it takes about nine tenths of
  // an Open's time), placing the picture, the history's snapshot and the
  // panels the rest.
  static constexpr int32_t kReadStep = 90, kPlacedStep = 95;

  // ---- document state, zoom, colour modes ----
  void SetMenuEnable(bool m_enable);
  void BuildZoomList();
  void SetColorModeUI(int32_t mode);
  void RefreshHistogram(cDIB& image, cDIBFilter& engine);
  void CV_SetFinish();

  // ---- commands with their own windows (frmMain_save, _clipboard, _docdialogs, _update, _about, _colors) ----
  // Save and options: true when the file was written.
  bool SaveDocument();
  void mnuSave_Click();
  void mnuSaveAs_Click();
  // Clipboard.
  void mnuCut_Click();
  void mnuCopy_Click();
  void mnuPaste_Click();
  // New image.
  void mnuNew_Click();
  // Properties.
  void mnuImageProp_Click();
  // Update.
  void mnuUpdate_Click();
  // About.
  void mnuAbout_Click();
  // Colour swatches, palettes and colour lists.
  void BuildPaletteMenu();
  void LoadColorListNames();
  void LoadColorList(int32_t n);
  void LoadPadPalette(int32_t n);
  void mnuClrPad_Click(int16_t Index);
  void picColor_Click(int16_t Index);
  void picColor_ColorChange(int16_t Index);
  void imgColor_Click(int16_t Index);
  void QCA_RGBChange(uint8_t& R, uint8_t& G, uint8_t& B, int32_t& Color);
  void QPalColor_ChooseColor(uint32_t& csColor, int16_t& Button);
  void picColorPadColor_MouseDown(int16_t Button, int16_t Shift, float X, float Y);
  void picColorPadColor_MouseMove(int16_t Button, int16_t Shift, float X, float Y);
  void picColorPadColor_MouseUp(int16_t Button, int16_t Shift, float X, float Y);
  void cmbColorList_Click();
  void QColorList1_ItemClick(std::string& iText, uint32_t& iColor, int16_t& Button);
  // Owner-drawn combos: the creation hook and the parents of the combos.
  void InstallComboHook();
  void RemoveComboHook();
  void HookCombo(plat::HWND combo);
  // The design pictures of the swap and reset images and the spectrum.
  void LoadColorPictures();

  // ---- menu commands (frmMain_menu*.cpp) ----
  // Every item of the menu tree is clicked through MenuClick (one binding,
  // BindMenuEvents): what its row says (RunMenuRow), else its menu's own
  // handler below, which keeps only what is not an operation: windows that
  // need setting up, the selection, colour modes, documents.
  void MenuClick(const std::string& menu, int16_t index);
  void mnuImageAdjust_Click(int16_t Index);
  void mnuImageMirror_Click(int16_t Index);
  void mnuImageRotate_Click(int16_t Index);
  void mnuResizePicture_Click();
  void mnuResizeMap_Click();
  void mnuImageHist_Click();
  void mnuSelection_Click(int16_t Index);
  void mnuSelectionExpand_Click(int16_t Index);
  void mnuTextImage_Click(int16_t Index);
  void mnuBAT_Click();
  void mnuColorMode_Click(int16_t Index);
  void mnuColorTable_Click();
  void mnuFilterPixelPixel_Click();
  void mnuFilterTwist_Click(int16_t Index);
  void mnuFilterBin_Click(int16_t Index);
  void mnuFilterOther_Click(int16_t Index);
  // The character-art size check of an image: 0 open, 1 ask first, 2 too big.
  static int32_t TextImageSizeClass(int32_t width, int32_t height);

  // ---- panels and tools ----
  void cmdToolbar_Click(int16_t Index);
  void btnTool_Click(int16_t Index);
  void cmbLine_Click();
  void cmbFill_Click();
  void qsnLine_ValueChange();
  void txtLine_NumberChanged(std::string& cNumber);
  void cmbZoom_Click();
  void qmsZoom_ValueChange();
  void picNavigate_NavigateChange(int32_t RealX, int32_t RealY);
  void cmbHist_Click();
  void qtbPad_TabClick(int16_t Index, int16_t TabIndex);
  void qFrameRight_ShowFinish();
  void qFrameBottom_ResizeFinish();

  // ---- canvas notifications ----
  void qCanvas1_MouseMove(int32_t X, int32_t Y);
  void qCanvas1_MouseUp(int32_t X, int32_t Y);
  void qCanvas1_ClipChange(int32_t l, int32_t t, int32_t r, int32_t b);
  void qCanvas1_FocusChange(int32_t l, int32_t t, int32_t r, int32_t b);
  void qCanvas1_FocusChanged(int32_t l, int32_t t, int32_t r, int32_t b);
  void qCanvas1_ZoomChange();
  void qCanvas1_FocusDisable();
  void qCanvas1_PicMove();
  void qCanvas1_DrawLineFinish();
  void qCanvas1_DrawTextFinish();
  void qCanvas1_DrawText();
  void qCanvas1_ColorSucker(int32_t X, int32_t Y);
  void qCanvas1_SuckerColor(uint8_t sR, uint8_t sG, uint8_t sB, int16_t sA, int32_t sIndex);
  void qCanvas1_LoadFinish(bool ok);
  void qCanvas1_PaintFinish();
  void qCanvas1_MouseOut();
  void qCanvas1_ColorModeChanged(int32_t& mode);
  void qCanvas1_ProgressBegin(int32_t first, int32_t last);
  void qCanvas1_Progress(int32_t value);
  void qCanvas1_ProgressEnd(int32_t& ms);
  void qCanvas1_DblClick();

  // What a test reads: the order the load and unload steps ran in.
  std::vector<std::string> StepLog;

 private:
  void Form_Load();
  void Form_Activate();
  void Form_Resize();
  void Form_QueryUnload(int16_t& Cancel, int16_t UnloadMode);
  void Form_Unload(int16_t& Cancel);
  void m_cSubclass_RaiseWM(int32_t& WM, plat::LPARAM& lParam, plat::WPARAM& wParam, bool& bHandled);
  void BindEvents();
  void BindMenuEvents();
  // The dispatch frame: a member on the document image through the canvas's
  // engine; a preview dialog (under the combo hook when it holds combos);
  // the follow-up of an accepted sizing dialog.
  void Direct(const std::function<void(cDIBFilter& engine, cDIB& image)>& call);
  void OpenPreviewDialog(ParamDialog& d, bool comboHook);
  // A dialog a row of the menu tree opens, through OpenPreviewDialog.
  template <class D, bool comboHook = false>
  void OpenDialog() {
    OpenPreviewDialog(plat::rt::Default<D>(), comboHook);
  }
  using Opener = void (frmMain::*)();
  // What the menu tree and the table of operations say an item does: the
  // dialog of its tree row, the one-value dialog of its operation, or the
  // member it runs at once; false when no row says.
  bool RunMenuRow(const std::string& menu, int16_t index);
  // The one-value dialog set up from the item's row; false when the item has
  // none.
  bool OpenStyleRow(std::string_view menu, std::string_view item);
  // Runs the member a menu item runs at once (a row of the table of
  // operations with its values and the window's input); false for an item
  // without such a row.
  bool RunAtOnceRow(std::string_view menu, std::string_view item);
  // The items of the menu tree by menu and index: the caption (by which the
  // table of operations names an item) and, for an item that only opens a
  // dialog, its opener.
  struct MenuItem {
    std::string caption;
    Opener open = nullptr;
  };
  std::map<std::pair<std::string, int16_t>, MenuItem> menuItems_;
  // The tree's menu arrays and single items, bound to MenuClick; each menu's
  // own handler.
  std::map<std::string, plat::rt::ControlArray<plat::rt::Menu>*> menuArrays_;
  std::map<std::string, plat::rt::Menu*> menuSingles_;
  std::map<std::string, std::function<void(int16_t)>> menuOwn_;
  // The curves dialog with the document's histogram behind its curves.
  void OpenCurves();
  void AfterResize();
  // What the geometry dialogs read of the window: background colour, name, open dialog.
  void BindGeometryHost();
  // The tint commands' colour: the foreground colour as the dialog's start;
  // false when cancelled.
  bool AskTintColor(uint32_t& colour);
  void LoadButtonPictures();
  void DockFrames();
  void ShiftUndoFiles();
  bool HistogramShowing();
  bool NavigatorShowing();
  void RefreshHistogramPage();
  void NavigatorImage();
  void NavigatorRect();
  void SelectionLabels(int32_t l, int32_t t, int32_t r, int32_t b);
  void SizeLabels();
  void Snapshot();
  int16_t AskSaveQuestion();
  void Step(const char* name);
  void FloodFillDone();
  void ApplyZoom(int32_t i);
  void RestoreState(cDIB& read);
  bool ReadUndoState(int32_t n, cDIB& into);
  bool CloseWouldAsk();
  void BusyStep(int32_t step);
  void BusyEnd();
  // Paints what waits to be painted and lets the display show again what it
  // uncovered (a dialog just closed); input stays queued.
  void PaintWaiting();
  // The bar follows a decode (cDIB LoadProgress) from where it stands up to
  // kReadStep.
  void FollowLoad(cDIB& pic);

  std::string LastFilename_;
  bool DialogPreview_ = false;
  int32_t DialogFitMode_ = 0;
  // The document came from a file (its first snapshot is a copy of it) and
  // the frame or entry of that file that was opened.
  bool m_OpenedFromFile = false;
  int32_t m_OpenedPicIndex = 0;
  // What each snapshot file holds (size, depths, colour mode and a
  // fingerprint of pixels and palette): a change that leaves the image as the
  // current state is no new state.
  struct UndoState {
    int32_t w = 0, h = 0, bits = 0, pixelBit = 0, mode = 0;
    uint64_t print = 0;
    bool known = false;
    bool operator==(const UndoState&) const = default;
  };
  std::array<UndoState, 21> m_UndoStates{};
  // The cursor of the spectrum picture: the button held.
  int16_t m_SpectrumButton = 0;
  // Draws the coded items of the window's owner-drawn combo boxes.
  clsOwnerDrawCombo m_OwnerDrawCombo;
  bool m_InZoomSync = false, m_InLineSync = false;
  // The navigator's thumbnail waits for its page while the image changes.
  bool m_NavigatorStale = false;
  // When the progress bar last followed the engine (ms of a steady clock; 0
  // before the first step of an operation).
  int64_t m_ProgressShownMs = 0;
  // A flood fill in progress: the seed pixel and its colour before the fill.
  int32_t m_FillX = 0, m_FillY = 0;
  plat::COLORREF m_FillBefore = 0;
  bool m_FillPending = false;

 public:
  // Posted to the window after a flood fill click.
  static constexpr plat::UINT kFloodFillDone = 0x8000 + 0x21;
  // Posted by the toolbar's quit button.
  static constexpr plat::UINT kQuitAfterClick = 0x8000 + 0x22;
  // Set while the text tool dialog is open (the window then refuses to close).
  bool TextToolOpen = false;
  // Tool button 8: the text tool panel over the canvas (frmMain_text.cpp);
  // its unload gives back the frames, the menus and tool button 0.
  void OpenTextTool();
  void TextToolClosed();

 private:
  std::shared_ptr<TextToolHost> m_TextHost;
};

// The document dialogs' host over a main window (frmMain_docdialogs.cpp).
std::shared_ptr<DocumentHost> MakeDocumentHost(frmMain& f);

// The program's one main window.
frmMain& MainWindow();
