// A surface on which a host draws a histogram and which turns the mouse into
// column readouts: hovering reports the column under the cursor, a drag with
// the left button shows the dragged columns inverted and reports them.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "platform/runtime/controls.h"
#include "platform/runtime/usercontrol.h"

class cDIB;
class cSubclass;

class QHistMap : public plat::rt::UserControl {
 public:
  // Events (F: plat::rt::Fn for one map, plat::rt::IndexedFn for the
  // handlers of a control array).
  template <template <class...> class F>
  struct EventSet {
    F<> MapEnter;
    F<> MapLeave;
    F<int32_t> MapHover;           // X
    F<int32_t, int32_t> MapRange;  // XBegin, XEnd
  };
  using EventsT = EventSet<plat::rt::Fn>;
  using IndexedEvents = EventSet<plat::rt::IndexedFn>;
  EventsT Events;

  plat::rt::PictureBox picMap;

  QHistMap();
  ~QHistMap() override;

  // Shows what was drawn into hdc.
  void Refresh() override;
  // True: the current drag range inverted; False: the picture as it was
  // before the drag, and the snapshot released.
  void DrawRange(bool bChoose);
  // picMap's persistent drawing surface, the host's drawing target.
  plat::HDC hdc() const { return picMap.hDC(); }
  // Stored and persisted only; not used for drawing.
  uint32_t BackColor() const { return BackColor_; }
  void BackColor(uint32_t v);

  // What a test reads.
  bool Dragging() const { return dragging_; }
  bool HasSnapshot() const { return static_cast<bool>(snapshot_); }

 protected:
  void Initialize() override;
  void InitProperties() override;
  void ReadProperties(plat::rt::PropertyBag& PropBag) override;
  void WriteProperties(plat::rt::PropertyBag& PropBag) override;
  void Resize() override;
  void Terminate() override;

 private:
  template <class> friend class plat::rt::ControlArray;
  IndexedEvents* arrayEvents_ = nullptr;
  // Raises an event on the map or, for an array element, on its array.
  template <class Sel, class... A>
  void Raise(Sel sel, A&... a) {
    if (arrayEvents_) {
      int16_t i = index_;
      RaiseEvent(*arrayEvents_, sel, i, a...);
    } else {
      RaiseEvent(Events, sel, a...);
    }
  }
  // The cursor's column in picMap and whether it lies inside the picture.
  int32_t CursorColumn(bool& inside) const;
  void OnMove();

  uint32_t BackColor_ = 0xFAFAFA;
  bool dragging_ = false;
  int32_t dragStart_ = 0, dragCurrent_ = 0;
  std::unique_ptr<cDIB> snapshot_;
  std::unique_ptr<cSubclass> subclass_;
};
