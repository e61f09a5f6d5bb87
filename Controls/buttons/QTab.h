// The tab container: every contained control is one page; a strip of
// overlapping skinned tabs across the top shows one tab per visible page and
// only the current page is shown.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "image/cDIB.h"
#include "platform/runtime/usercontrol.h"

class QImageList;

// Outer width and height of a window (0 for no window); shared by the tab
// container and the side panel.
int32_t WindowWidth(plat::HWND hwnd);
int32_t WindowHeight(plat::HWND hwnd);

class QTab : public plat::rt::UserControl {
 public:
  // F: plat::rt::Fn for one container, plat::rt::IndexedFn for an array's handlers.
  template <template <class...> class F>
  struct EventSet {
    F<int16_t> TabClick;  // TabIndex
  };
  using IndexedEvents = EventSet<plat::rt::IndexedFn>;
  EventSet<plat::rt::Fn> Events;

  struct TabEntry {
    plat::HWND window;
    int32_t left = 0, width = 0;
    std::string caption;
    bool visible = true;
    std::string name;
  };

  QTab();

  bool ThinFrame() const { return ThinFrame_; }
  void ThinFrame(bool v);
  bool AutoSize() const { return AutoSize_; }
  void AutoSize(bool v);
  int32_t TabCount();
  int32_t TabCurrentIndex() const { return TabCurrentIndex_; }
  void TabCurrentIndex(int32_t v);
  std::string TabCaption(int16_t Index);
  void TabCaption(int16_t Index, const std::string& v);
  std::string TabName(int16_t Index);
  bool TabVisible(int16_t Index);
  void TabVisible(int16_t Index, bool v);
  std::string TabHwnd(int16_t Index);
  const std::string& ImageListName() const { return ImageListName_; }
  void ImageListName(const std::string& v);
  QImageList* ImageList() const { return ImageList_; }
  void ImageList(QImageList* v) { ImageList_ = v; }
  plat::HWND SendHwnd() const { return SendHwnd_; }
  void SendHwnd(plat::HWND v) { SendHwnd_ = v; }
  int32_t lWidth() const;
  int32_t lHeight() const;
  plat::HWND hwnd() const { return hWnd(); }
  const TabEntry& Entry(int32_t i) const { return tabs_[static_cast<size_t>(i)]; }

  void MoveTab(int32_t OldIndex, int32_t NewIndex);
  int32_t DrawTab(plat::HDC hdc, int32_t dLeft, int32_t dTop, int32_t dWidth, int32_t Index, int32_t AllWidth);
  void ShowTabs();
  void Refresh() override;
  QImageList* GetImgLst(const std::string& sImgLst);

 protected:
  void InitProperties() override;
  void ReadProperties(plat::rt::PropertyBag& PropBag) override;
  void WriteProperties(plat::rt::PropertyBag& PropBag) override;
  void Resize() override;
  void Show() override;
  void Paint() override;
  void MouseDown(int16_t Button, int16_t Shift, float X, float Y) override;

 private:
  template <class> friend class plat::rt::ControlArray;
  IndexedEvents* arrayEvents_ = nullptr;

  std::vector<TabEntry> tabs_;
  int32_t TabCurrentIndex_ = 0;
  bool AutoSize_ = false, ThinFrame_ = false, shown_ = false;
  std::string ImageListName_;
  QImageList* ImageList_ = nullptr;
  plat::HWND SendHwnd_;
  cDIB canvas_;
  std::array<cDIB, 4> skins_;

  int32_t Count() const { return static_cast<int32_t>(tabs_.size()); }
  bool RunTime() const { return Ambient().UserMode; }
  void EnsureShown();
  void ScanTabs();
  void CalcTabs();
  void DrawFrame();
  void Switch(int32_t v);
  void Piece(cDIB& skin, int dx, int dy, int dw, int dh, int sx, int sy, int sw, int sh);
};
