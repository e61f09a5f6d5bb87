// Property pages (no designer exists: tests open them on controls placed in
// a design host). A page is a surface described like a user control.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/runtime/usercontrol.h"

namespace plat::rt {

class PropertyPage : public UserControl {
 public:
  ControlKind Kind() const override { return ControlKind::PropertyPage; }
  const std::string& Caption() const { return caption_; }
  void Caption(const std::string& v) { caption_ = v; }
  // The edited controls in selection order.
  struct Selection {
    std::vector<Control*> items;
    int32_t Count() const { return static_cast<int32_t>(items.size()); }
    Control& operator()(int32_t i) const;
  };
  const Selection& SelectedControls() const { return selection_; }
  bool Changed() const { return changed_; }
  void Changed(bool v);

  // The page's events.
  virtual void SelectionChanged() {}
  virtual void ApplyChanges() {}

  // The host's buttons (tests press them).
  void Select(std::vector<Control*> controls);
  void Apply();
  void OK();
  void CancelPage();
  bool IsOpen() const;
  HWND PageWindow() const;

 protected:
  bool Design(std::string_view key, const Variant& v) override;

 private:
  template <class P> friend std::unique_ptr<P> OpenPropertyPage(std::vector<Control*>);
  void Open(std::vector<Control*> sel);
  void Close();
  std::string caption_;
  Selection selection_;
  bool changed_ = false;
  std::unique_ptr<Form> host_, retired_;
};

// Shows a page in an ordinary top-level window titled with its caption, with
// "确定", "取消" and "应用(&A)" under it; Initialize, then SelectionChanged.
template <class P>
std::unique_ptr<P> OpenPropertyPage(std::vector<Control*> selection) {
  auto p = std::make_unique<P>();
  p->Open(std::move(selection));
  return p;
}

}  // namespace plat::rt
