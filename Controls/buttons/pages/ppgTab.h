// The tab container's page: its tabs' captions and visibility, their order,
// the current tab, AutoSize, and the host form's image list by name with each
// tab's icon.
#pragma once

#include <string>
#include <vector>

#include "Controls/buttons/QTab.h"
#include "platform/runtime/builtin.h"
#include "platform/runtime/controls.h"
#include "platform/runtime/propertypage.h"

class ppgTab : public plat::rt::PropertyPage {
 public:
  plat::rt::Frame fraTabs, fraProps;
  plat::rt::ListBox lstTab;
  plat::rt::ControlArray<plat::rt::CommandButton> cmdUD;
  plat::rt::Label lblCaption, lblName, lblHwnd, lblIcon, lblImgLst, lblCurrentIndex;
  plat::rt::TextBox txtCaption, txtName, txtHwnd;
  plat::rt::CheckBox chkVisible, chkAutoSize;
  plat::rt::PictureBox picIcon;
  plat::rt::ComboBox cmbImgLst, cmbCurrentIndex;

  // One tab of the working copy.
  struct TabRecord {
    std::string caption;
    bool visible = true;
    int64_t hwnd = 0;
    std::string name;
  };

  ppgTab();
  // A page destroyed while open closes first, while its controls still exist.
  ~ppgTab() override;

  void SelectionChanged() override;
  void ApplyChanges() override;
  const std::vector<TabRecord>& Records() const { return m_Tabs; }

 private:
  std::vector<TabRecord> m_Tabs;
  int32_t m_Last = 0;
  bool m_Loading = false, m_Filling = false;

  QTab* Tab() const;
  void FillPage();
  void lstTab_Click();
  void txtCaption_Change();
  void chkVisible_Click();
  void cmbImgLst_Click();
  void cmdUD_Click(int16_t Index);
};
