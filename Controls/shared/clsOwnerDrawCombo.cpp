/*
 * Installs ComboParentProc as the window procedure of a combo box's parent. The replaced procedure
 * is kept both in m_PrevProc and in the parent's "WndProcs" property, which ComboParentProc reads
 * to pass messages on. On destruction, the saved procedure is put back if the parent still exists.
 */
#include "Controls/shared/clsOwnerDrawCombo.h"

#include "Controls/shared/mdlOwnerDrawCombo.h"

using namespace plat;

clsOwnerDrawCombo::~clsOwnerDrawCombo() { UnHookCombo(); }

void clsOwnerDrawCombo::HookCombo(HWND hCombo) {
  m_hCombo = hCombo;
  m_hParent = GetParent(hCombo);
  // With no parent, nothing is hooked.
  if (!m_hParent) return;
  const auto parentProc = reinterpret_cast<LONG_PTR>(&mdlOwnerDrawCombo::ComboParentProc);
  if (GetWindowLong(m_hParent, GWL_WNDPROC) == parentProc) {
    // Already drawing for this parent: a second replacement would make the
    // procedure its own predecessor.
    m_PrevProc = GetProp(m_hParent, "WndProcs");
    return;
  }
  m_PrevProc = SetWindowLong(m_hParent, GWL_WNDPROC, parentProc);
  // The property is stored only when there was a previous procedure to pass messages to.
  if (m_PrevProc) SetProp(m_hParent, "WndProcs", m_PrevProc);
}

void clsOwnerDrawCombo::UnHookCombo() {
  if (m_PrevProc && IsWindow(m_hParent)) SetWindowLong(m_hParent, GWL_WNDPROC, m_PrevProc);
}
