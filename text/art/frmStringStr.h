// 文字生成字符画: a typed text printed in a chosen font into a bitmap, every
// pixel turned into the symbol (dark) or the decoration (light), each of
// them brought to two GBK bytes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Controls/buttons/QButtonXP.h"
#include "Controls/shared/clsOwnerDrawCombo.h"
#include "Controls/widgets/QHead.h"
#include "Controls/widgets/QMacTextBoxMultiLine.h"
#include "Controls/widgets/QTabSimple.h"
#include "platform/runtime/builtin.h"
#include "platform/runtime/controls.h"
#include "platform/runtime/form.h"

class frmStringStr : public plat::rt::Form {
 public:
  QHead QHead1;
  QTabSimple picTool;
  plat::rt::Label lblFontName, lblFontSize, lblStr0, lblStr1, lblSrc, Label7, lblErr, lblTitle, lblInfo, lblSize;
  plat::rt::ComboBox cmbFontName, cmbFontSize;
  plat::rt::ControlArray<plat::rt::ComboBox> cmbStr;
  QButtonXP btnBold, btnItalic, btnUnderline, btnStrikethrough, cmdMake;
  QMacTextBoxMultiLine txtSrc, txtMain;
  plat::rt::PictureBox Picture1, picTmp;
  QButtonXP cmdCopy, cmdSave, cmdCancel;

  frmStringStr();

  bool FontFound = true, SymbolsDiffer = true;
  std::string LastGoodSize = "9";

  // The 91 symbols of the lists: GB2312 A1EC-A1FE, A2B1-A2E2, A2E5-A2EE,
  // A2F1-A2FC.
  static std::vector<std::string> SymbolList();
  // The first two GBK bytes of s as text, padded with spaces to two bytes.
  static std::string FitSymbol(const std::string& s);
  // The rows of a grey map (width x height, rows from the top): light for
  // g > 127, dark otherwise; rows above the first and below the last row
  // holding dark dropped, trailing spaces removed, joined by CR LF.
  static std::string ArtFromGrey(const std::vector<uint8_t>& grey, int32_t width, int32_t height,
                                 const std::string& dark, const std::string& light);
  // The largest surface the window prints into, in pixels.
  static constexpr int64_t kMaxSurface = int64_t{1} << 24;

  // Prints text with the surface's font and converts it; false (and a
  // message) when the surface cannot be made.
  bool MakeTextArt(const std::string& text, const std::string& dark, const std::string& light, std::string& out);

 private:
  void Form_Load();
  void Form_Unload(int16_t& Cancel);
  void cmbFontName_Click();
  void cmbFontName_Change();
  void cmbFontSize_Click();
  void cmbFontSize_Change();
  void cmbStr_Change(int16_t Index);
  void cmbStr_Click(int16_t Index);
  void CheckInput();
  void cmdMake_Click();
  void txtMain_Change();
  void SetFontName(const std::string& name);
  void SetFontSize(double size);

  clsOwnerDrawCombo m_OwnerDrawCombo;
  bool loading_ = false;
};
