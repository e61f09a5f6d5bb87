// 酷字: typed text as large characters drawn with box-drawing characters,
// six rows high, from the glyph tables "StrCool" 100 (Chinese) and 101
// (letters A..Z) in one of seven line styles.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "Controls/buttons/QButtonXP.h"
#include "Controls/shared/clsOwnerDrawCombo.h"
#include "Controls/widgets/QHead.h"
#include "Controls/widgets/QMacTextBox.h"
#include "Controls/widgets/QMacTextBoxMultiLine.h"
#include "Controls/widgets/QTabSimple.h"
#include "platform/runtime/builtin.h"
#include "platform/runtime/controls.h"
#include "platform/runtime/form.h"

class frmStringCool : public plat::rt::Form {
 public:
  QHead QHead1;
  QTabSimple picTool;
  plat::rt::Label lblChs, lblEng, lblDistance, lblSrc, Label7, lblTitle, lblInfo, lblSize;
  plat::rt::ComboBox cmbChs, cmbEng;
  QMacTextBox txtDistance;
  plat::rt::ControlArray<QButtonXP> btnNumber;
  QButtonXP cmdMake;
  plat::rt::CheckBox chkMake;
  QMacTextBoxMultiLine txtSrc, txtMain;
  QButtonXP cmdCopy, cmdSave, cmdCancel;

  frmStringCool();

  struct ChsGlyph {
    char32_t ch;
    std::array<uint8_t, 18> glyph;
  };
  using EngGlyph = std::array<uint8_t, 12>;
  // A line style: the 15 characters of its string.
  using Style = std::vector<std::string>;

  // The nine list items and the style string of each (empty: a separator).
  static const std::array<const char*, 9> kItems;
  static const std::array<const char*, 9> kStyles;
  static Style StyleOf(int32_t index);
  // The tables from the restored resources (records that do not fit are
  // dropped).
  static std::vector<ChsGlyph> LoadChsGlyphs();
  static std::vector<EngGlyph> LoadEngGlyphs();
  static std::string MakeCoolText(const std::string& input, int32_t spacing, const Style& chs, const Style& eng,
                                  const std::vector<ChsGlyph>& chsGlyphs, const std::vector<EngGlyph>& engGlyphs);

  std::vector<ChsGlyph> ChsGlyphs;
  std::vector<EngGlyph> EngGlyphs;
  Style ChsStyle, EngStyle;
  std::array<int32_t, 2> PrevStyleIndex{};

 private:
  void Form_Load();
  void Form_Unload(int16_t& Cancel);
  void StyleClick(int16_t which);
  void btnNumber_Click(int16_t Index);
  void MakeCoolText();

  clsOwnerDrawCombo m_OwnerDrawCombo;
};
