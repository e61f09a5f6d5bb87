// Colour list: a scrollable list of named colours, each row a colour cell
// and the colour's name; clicking or dragging over rows selects them.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "Controls/HookMenu/cSubclass.h"
#include "image/clsCollection.h"
#include "platform/runtime/builtin.h"
#include "platform/runtime/controls.h"
#include "platform/runtime/usercontrol.h"

class QColorList : public plat::rt::UserControl {
 public:
  // `ItemClick` receives the item's name, its translated colour and the mouse button, each by
  // reference.
  struct EventsT {
    std::function<void(std::string& iText, uint32_t& iColor, int16_t& Button)> ItemClick;
  } Events;

  // `picFrame` holds the painted frame and contains `picShow`, the row surface, and `SB`.
  plat::rt::PictureBox picFrame, picShow;
  plat::rt::VScrollBar SB;
  // Never shown; only its height is read, to centre row text.
  plat::rt::Label lblTest;

  QColorList();
  ~QColorList() override;

  void AddItem(const std::string& iText, uint32_t iColor, int32_t Index = -1);
  void Clear();
  void RemoveItem(int32_t Index);
  // A refresh repaints the rows from the items; it does not relayout.
  void Refresh() override { Redraw(); }
  int32_t ColorCount() const { return items_.Count(); }
  int32_t ShowCount() const;

// Each setter stores the translated colour and reports the change, but does not repaint.
#define QCL_COLOUR(name, field)                       \
  uint32_t name() const { return field; }             \
  void name(uint32_t v) {                              \
    field = TranslateColour(v);                        \
    PropertyChanged(#name);                            \
  }
  QCL_COLOUR(BackColor, back_)
  QCL_COLOUR(ForeColor, fore_)
  QCL_COLOUR(FrameColor, frame_)
  QCL_COLOUR(ColorFrameColor, colorFrame_)
  QCL_COLOUR(SelBKColor, selBack_)
  QCL_COLOUR(SelForeColor, selFore_)
  QCL_COLOUR(SelFrameColor, selFrame_)
  QCL_COLOUR(SelColorFrameColor, selColorFrame_)
#undef QCL_COLOUR
  int32_t ItemHeight() const { return itemHeight_; }
  // The geometry setters do not repaint, rebuild the scroll bar or resize; a height of 0 or less
  // makes `ShowCount` 0, and drawing and picking do nothing.
  void ItemHeight(int32_t v) { itemHeight_ = v, PropertyChanged("ItemHeight"); }
  int32_t ColorWidth() const { return colorWidth_; }
  void ColorWidth(int32_t v) { colorWidth_ = v, PropertyChanged("ColorWidth"); }
  int32_t ColorHeight() const { return colorHeight_; }
  void ColorHeight(int32_t v) { colorHeight_ = v, PropertyChanged("ColorHeight"); }
  int32_t ItemTop() const { return itemTop_; }
  // Setting the top row does not move the scroll bar or repaint.
  void ItemTop(int32_t v) { itemTop_ = v, PropertyChanged("ItemTop"); }
  int32_t ItemIndex() const { return itemIndex_; }
  void ItemIndex(int32_t v);
  int32_t SelectMode() const { return selectMode_; }
  void SelectMode(int32_t v) { selectMode_ = v, PropertyChanged("SelectMode"); }
  std::shared_ptr<plat::rt::StdFont> Font() const { return picShow.Font(); }
  void Font(const std::shared_ptr<plat::rt::StdFont>& f);

 protected:
  void Initialize() override;
  void InitProperties() override;
  void ReadProperties(plat::rt::PropertyBag& PropBag) override;
  void WriteProperties(plat::rt::PropertyBag& PropBag) override;
  void Resize() override;

 private:
  static uint32_t TranslateColour(uint32_t v);
  void MakeDeviceFont();
  void FrameResized();
  void SetUpScrollBar();
  void Redraw();
  void DrawItem(plat::HDC dc, int32_t i, int32_t y, int32_t W, bool selected);
  void Wheel(bool up);
  void PickAt(int16_t button, float y);

  // Item is the colour's name; the key is the colour as a signed decimal number.
  clsCollection<std::string> items_;
  // Colours are held already translated by `TranslateColour`.
  uint32_t back_ = 0x00EEEEEE, fore_ = 0, frame_ = 0x00BF6924, colorFrame_ = 0x00C0C0C0;
  uint32_t selBack_ = 0x00FFD9B4, selFore_ = 0, selFrame_ = 0x00BF6924, selColorFrame_ = 0x00643232;
  // `itemTop_` is the index of the first visible row and `itemIndex_` the selected item.
  int32_t itemHeight_ = 20, colorWidth_ = 16, colorHeight_ = 10, itemTop_ = 0, itemIndex_ = 0, selectMode_ = 0;
  // Owned: released by the destructor and by each rebuild in `MakeDeviceFont`.
  plat::HFONT font_{};
  // Wheel hooks for the control's window and for `picShow`, created in `Initialize`.
  std::unique_ptr<cSubclass> subUser_, subShow_;
};
