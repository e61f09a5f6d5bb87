/*
 * Shows a property page inside a PageHost form with OK, Cancel and Apply buttons below it. Open
 * builds and loads the host, makes the page its child, creates and sites the page, shows the host
 * and raises SelectionChanged. Close destroys the page and unloads the host, keeping the host
 * object in retired_ until the next Open or until the page itself goes.
 */
#include "platform/runtime/propertypage.h"

#include "platform/runtime/builtin.h"

namespace plat::rt {
namespace {

// The ordinary top-level window a page is shown in, its buttons under it.
class PageHost : public Form {
 public:
  CommandButton cmdOK, cmdCancel, cmdApply;
  PageHost(PropertyPage& page, const std::string& caption)
      : Form("PropertyPageHost", "BorderStyle = 3  ScaleMode = 3  StartUpPosition = 2"), page_(page) {
    // Buttons are 75 px wide in 83 px steps, right-aligned under the page. A page rect ending at
    // 328, 248 gives w 336, OK at x 87, Cancel at 170, Apply at 253 and a client height of 292.
    int w = page.PixelRect().right + 8, h = page.PixelRect().bottom + 8;
    Layout(px(w, h + 36), {
        Row("cmdOK",     cmdOK,     px(w - 3 * 83, h + 4, 75, 25), R"(Caption = "确定"  Default = True)"),
        Row("cmdCancel", cmdCancel, px(w - 2 * 83, h + 4, 75, 25), R"(Caption = "取消"  Cancel = True)"),
        Row("cmdApply",  cmdApply,  px(w - 83, h + 4, 75, 25),     R"x(Caption = "应用(&A)"  Enabled = False)x"),
    });
    cmdOK.Events.Click = [this] { page_.OK(); };
    cmdCancel.Events.Click = [this] { page_.CancelPage(); };
    cmdApply.Events.Click = [this] { page_.Apply(); };
    // With mode 0, QueryUnload runs CancelPage, as the Cancel button does.
    Events.QueryUnload = [this](int16_t&, int16_t mode) {
      if (mode == 0) page_.CancelPage();
    };
    Caption(caption);
  }
  PropertyPage& page_;
};

}  // namespace

Control& PropertyPage::Selection::operator()(int32_t i) const {
  // Indices run from 0 to Count()-1; anything else raises 9.
  if (i < 0 || i >= Count()) RaiseError(9);
  return *items[static_cast<size_t>(i)];
}

bool PropertyPage::Design(std::string_view key, const Variant& v) {
  std::string s;
  if (key == "Caption" && DesignString(v, s)) return caption_ = s, true;
  return UserControl::Design(key, v);
}

// True enables the host's Apply.
void PropertyPage::Changed(bool v) {
  changed_ = v;
  if (host_ && host_->IsLoaded()) static_cast<PageHost*>(host_.get())->cmdApply.Enabled(v);
}

void PropertyPage::Open(std::vector<Control*> sel) {
  retired_.reset();
  selection_.items = std::move(sel);
  // An empty rect gets a 320 by 240 area at 8, 8.
  if (rc_.right <= rc_.left) rc_ = RECT{8, 8, 8 + 320, 8 + 240};
  host_ = std::make_unique<PageHost>(*this, caption_);
  host_->Load();
  name_ = "PropertyPage";
  form_ = host_.get();
  container_ = host_.get();
  host_->children_.push_back(this);
  Create();
  created_ = true;
  Site(nullptr);
  host_->Show();
  SelectionChanged();
}

void PropertyPage::Select(std::vector<Control*> controls) {
  selection_.items = std::move(controls);
  SelectionChanged();
}

void PropertyPage::Apply() {
  // Does nothing unless the page called Changed(true); afterwards Apply is greyed again.
  if (!changed_) return;
  ApplyChanges();
  Changed(false);
}

void PropertyPage::OK() {
  Apply();
  Close();
}

void PropertyPage::CancelPage() { Close(); }

void PropertyPage::Close() {
  if (!host_) return;
  if (created_) {
    Destroy();  // raises Terminate
    created_ = false;
  }
  // The host goes when the page does: Close may run inside its button's Click.
  retired_ = std::move(host_);
  // Cleared so the Unload below does not run CancelPage, and so Close, a second time. children_ is
  // emptied so the host does not tear down the page itself.
  retired_->Events.QueryUnload = nullptr;
  retired_->children_.clear();
  form_ = nullptr;
  container_ = nullptr;
  retired_->Unload(1);
}

bool PropertyPage::IsOpen() const { return host_ != nullptr; }
HWND PropertyPage::PageWindow() const { return host_ ? host_->hWnd() : HWND(); }

}  // namespace plat::rt
