// A plain container with the side panel's header strip across its top and
// a 3-pixel skinned frame; Enabled reaches every control placed in it.
#pragma once

#include "image/cDIB.h"
#include "platform/runtime/usercontrol.h"

class QTabHeadSimple : public plat::rt::UserControl {
 public:
  QTabHeadSimple();

  void Enabled(bool v) override;
  using plat::rt::UserControl::Enabled;
  plat::HWND hwnd() const { return hWnd(); }

 protected:
  void Initialize() override;
  void Resize() override;

 private:
  cDIB m_Skin[3];
};
