#include "platform/runtime/propertypage.h"

namespace plat::rt {
namespace {

// The ordinary top-level window a page is shown in.
class PageHost : public Form {
 public:
  PageHost(PropertyPage& page, const std::string& caption)
      : Form("PropertyPageHost", "BorderStyle = 3  ScaleMode = 3  StartUpPosition = 2"), page_(page) {
    Layout(px(page.PixelRect().right + 16, page.PixelRect().bottom + 52), {});
    Caption(caption);
    Events.QueryUnload = [this](int16_t&, int16_t mode) {
      if (mode == 0) page_.CancelPage();
    };
  }
  PropertyPage& page_;
};

}  // namespace

Control& PropertyPage::Selection::operator()(int32_t i) const {
  if (i < 0 || i >= Count()) RaiseError(9);
  return *items[static_cast<size_t>(i)];
}

bool PropertyPage::Design(std::string_view key, const Variant& v) {
  std::string s;
  if (key == "Caption" && DesignString(v, s)) return caption_ = s, true;
  return UserControl::Design(key, v);
}

void PropertyPage::Changed(bool v) { changed_ = v; }

void PropertyPage::Open(std::vector<Control*> sel) {
  selection_.items = std::move(sel);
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
  if (!changed_) return;
  ApplyChanges();
  changed_ = false;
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
  auto host = std::move(host_);
  host->Events.QueryUnload = nullptr;
  host->children_.clear();
  form_ = nullptr;
  container_ = nullptr;
  host->Unload(1);
}

bool PropertyPage::IsOpen() const { return host_ != nullptr; }
HWND PropertyPage::PageWindow() const { return host_ ? host_->hWnd() : HWND(); }

}  // namespace plat::rt
