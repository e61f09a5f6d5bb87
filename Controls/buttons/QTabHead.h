// The side panel: holds tab containers placed in it by the host and shows
// them either stacked under a skinned header strip (StyleMode 0, WidthMax
// wide) or as a column of option buttons, one per tab, in skinned group boxes
// (StyleMode 1, WidthMin wide); a chosen button brings its tab container out
// onto the form, left of the column. A click on the header switches styles.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Controls/HookMenu/cSubclass.h"
#include "Controls/buttons/QButtonXP.h"
#include "image/cDIB.h"
#include "platform/runtime/usercontrol.h"

class QTab;

class QTabHead : public plat::rt::UserControl {
 public:
  struct Events {
    std::function<void()> ShowFinish;
  } Events;

  // The tab buttons: element i x 10 + j is tab j of group i; element 0 is the
  // invisible template the others are loaded from.
  plat::rt::ControlArray<QButtonXP> btnTabs;

  QTabHead();
  ~QTabHead() override;

  int32_t WidthMax() const { return m_WidthMax; }
  void WidthMax(int32_t v);
  int32_t WidthMin() const { return m_WidthMin; }
  void WidthMin(int32_t v);
  int32_t StyleMode() const { return m_StyleMode; }
  void StyleMode(int32_t v);
  plat::HWND hwnd() const { return hWnd(); }

  // The tab container of group Index (nullptr when it is not found).
  QTab* GetTab(int32_t Index) const;
  int32_t GetTabIndexFromHwnd(plat::HWND hwnd) const;
  plat::rt::Form* GetParentForm() const;
  void WindowResize() {}
  void Refresh() override;

  // What tests look at.
  int32_t TabGroupCount() const { return m_TabCount; }
  int32_t GroupTop(int32_t i) const { return m_GroupTop[static_cast<size_t>(i)]; }
  int32_t GroupHeight(int32_t i) const { return m_GroupHeight[static_cast<size_t>(i)]; }
  int32_t PopIndex() const { return m_PopIndex; }
  bool HeaderHover() const { return m_HeaderHover; }
  const cDIB& GroupBuffer() const { return m_GroupBuffer; }
  const cDIB& Skin(int i) const { return m_Skin[static_cast<size_t>(i)]; }

  // The skin pieces, drawn on any device context.
  void DrawHeader(plat::HDC hdc, int s, int32_t W);
  void DrawChrome(plat::HDC hdc, int32_t W, int32_t H);
  void DrawGroupBox(plat::HDC hdc, int32_t X, int32_t Y, int32_t Wg, int32_t Hg);

 protected:
  void InitProperties() override;
  void ReadProperties(plat::rt::PropertyBag& PropBag) override;
  void WriteProperties(plat::rt::PropertyBag& PropBag) override;
  void Resize() override;
  void Show() override;
  void Paint() override;
  void Terminate() override;
  void Initialize() override;
  plat::SIZE NaturalSize() const override { return plat::SIZE{219, 240}; }  // 3285 x 3600 twips

 private:
  std::array<cDIB, 3> m_Skin;
  int32_t m_WidthMax = 200, m_WidthMin = 100, m_StyleMode = 0;
  std::vector<std::string> m_TabIds;
  int32_t m_TabCount = 0;
  std::vector<int32_t> m_GroupTop, m_GroupHeight;
  std::vector<plat::HWND> m_GroupHwnd;
  cDIB m_GroupBuffer;
  plat::HWND m_ParentHwnd;
  int32_t m_PopIndex = 0;
  int32_t m_PopLeft = 0, m_PopTop = 0, m_PopFormWidth = 0;
  bool m_HeaderHover = false, m_Shown = false;
  std::unique_ptr<cSubclass> m_cSubUser, m_cSubParent;

  bool UserMode() const;
  void LayoutPanel();
  void LayoutStacked();
  void LayoutColumn();
  void DrawPanel();
  void PutBack(QTab* t);
  bool CursorInHeader() const;
  void Piece(cDIB& skin, plat::HDC hdc, int32_t sx, int32_t sy, int32_t sw, int32_t sh, int32_t dx, int32_t dy,
             int32_t dw, int32_t dh);

  // Handlers.
  void btnTabs_ValueChange(int16_t Index);
  void m_cSubUser_MouseMove();
  void m_cSubUser_MouseLeave();
  void m_cSubUser_Click();
  void m_cSubUser_RaiseWM(int32_t uMsg, plat::LPARAM lParam, plat::WPARAM wParam);
  void m_cSubParent_RaiseWM(int32_t uMsg);
};
