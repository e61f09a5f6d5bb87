// A two-level list: nodes (heads with a folder glyph) that open and close,
// each holding text entries (name and info joined by "|") or a picture.
// Clicking an entry highlights its name and shows its info, selected, in a
// read-only edit box. The host fills it and calls Refresh.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Controls/HookMenu/cSubclass.h"
#include "image/cDIB.h"
#include "platform/runtime/builtin.h"
#include "platform/runtime/controls.h"
#include "platform/runtime/core/collection.h"
#include "platform/runtime/usercontrol.h"

class QTreeList : public plat::rt::UserControl {
 public:
  plat::rt::PictureBox picFrame, picMain;
  plat::rt::VScrollBar VS;
  plat::rt::TextBox txtInfo;

  QTreeList();

  int32_t ItemHeadHeight() const { return ItemHeadHeight_; }
  void ItemHeadHeight(int32_t v);
  int32_t ItemHeight() const { return ItemHeight_; }
  void ItemHeight(int32_t v);
  int32_t ItemWidth() const { return ItemWidth_; }
  void ItemWidth(int32_t v);
  plat::HDC hdc() const { return hDC(); }

  void AddNode(const std::string& ItemName);
  // NodeIndex and ItemKey receive the adjusted values. A key already in the
  // node raises the collection's error 457.
  void AddNodeInfo(int32_t& NodeIndex, const std::string& ItemName, const std::string& ItemInfo,
                   std::string& ItemKey, int32_t Index = 0);
  void AddNodeInfo(int32_t& NodeIndex, const std::string& ItemName, const std::string& ItemInfo);
  void AddNodePic(int32_t& NodeIndex, const plat::rt::Picture& ItemPic, std::string& ItemKey, int32_t Index = 0);
  void Refresh() override;
  void m_cSubclass_MouseWheel(bool& bUP);
  void m_cSubclassSB_MouseWheel(bool& bUP) { m_cSubclass_MouseWheel(bUP); }

  // ---- read by tests ----
  int32_t NodeCount() const { return static_cast<int32_t>(nodes_.size()); }
  const plat::rt::Collection& NodeEntries(int32_t i) const { return nodes_[static_cast<size_t>(i)].entries; }
  bool NodeClosed(int32_t i) const { return nodes_[static_cast<size_t>(i)].closed; }
  int32_t NodeTop(int32_t i) const { return nodes_[static_cast<size_t>(i)].top; }
  // The rectangle of a node's folder glyph on the content surface.
  plat::RECT GlyphRect(int32_t i) const;

 protected:
  void InitProperties() override;
  void ReadProperties(plat::rt::PropertyBag& PropBag) override;
  void WriteProperties(plat::rt::PropertyBag& PropBag) override;
  void Resize() override;
  void Terminate() override;

 private:
  struct Node {
    std::string caption;
    plat::rt::Collection entries;
    bool closed = false;
    int32_t top = 0;
  };
  bool AddEntry(int32_t& NodeIndex, const plat::rt::Variant& item, std::string& key, int32_t Index);
  int32_t NodeAt(float y) const;
  void ToggleNode(int32_t i);
  void picMain_MouseDown(float X, float Y);
  void picMain_DblClick();
  void ScrollTo(int32_t top);

  // The wheel over the content surface and over the scroll bar.
  std::unique_ptr<cSubclass> m_cSubclass, m_cSubclassSB;

  int32_t ItemHeadHeight_ = 17, ItemHeight_ = 17, ItemWidth_ = 60;
  std::vector<Node> nodes_;
  float lastY_ = 0;
};
