/*
 * Runs a form's life and its keyboard handling. The constructor parses the design text, and Layout
 * stores the control rows. Load applies the design values, makes the window and creates each
 * control from its row. Show and ShowWindowNow place, show and activate the form, and a modal Show
 * runs its own message loop. Unload raises QueryUnload and Unload, then tears everything down.
 * Between Load and Unload, key messages pass through KeyMessage, PreviewKey and ShortcutKey, which
 * handle tab order, access keys, default and cancel buttons and menu shortcuts. activeForm,
 * suppressFormFocus and the Loaded list are shared by every form.
 */
#include "platform/runtime/form.h"

#include <algorithm>
#include <cstring>
#include <cmath>
#include <utility>

#include "platform/base/rect.h"
#include "platform/base/trace.h"
#include "platform/runtime/builtin.h"
#include "platform/runtime/controls.h"
#include "platform/runtime/menu.h"
#include "platform/runtime/usercontrol.h"
#include "platform/user/input.h"

namespace plat::rt {
namespace {

// The form whose Activate was raised last. Each change raises Deactivate on the previous form
// first, and Unload and the destructor clear it.
Form* activeForm = nullptr;
// Set around ShowWindow and SetActiveWindow. It makes WM_ACTIVATE and the form's GotFocus and
// LostFocus stay quiet while the show code raises the activation and moves the focus itself.
bool suppressFormFocus = false;

}  // namespace

// The user control a window lies in (itself or one of its constituents'), if any.
UserControl* EnclosingUserControlOf(HWND h) {
  // Frames and picture boxes are passed through on the way up, but reaching a form ends the
  // search, so a control placed directly on a form has no enclosing user control.
  while (h) {
    class Container* c = Container::FromHwnd(h);
    if (c && (c->Kind() == ControlKind::UserControl || c->Kind() == ControlKind::PropertyPage))
      return static_cast<UserControl*>(c);
    if (c && c->Kind() == ControlKind::Form) return nullptr;
    h = GetParent(h);
  }
  return nullptr;
}

namespace {
UserControl* EnclosingUserControl(HWND h) { return EnclosingUserControlOf(h); }
}  // namespace

std::vector<Form*>& Form::Loaded() {
  // The list of loaded forms, in load order. It is a function-local static, so it exists before
  // the first form touches it.
  static std::vector<Form*> v;
  return v;
}
Form* Form::Active() { return activeForm; }

Form::Form(std::string name, std::string_view design) {
  name_ = std::move(name);
  std::string error;
  // When the design text does not parse, the trace is written and design_ keeps its default, so
  // Load then applies no design values.
  auto bag = PropertyBag::FromText(design, &error);
  if (!bag) Trace("bad design property: " + name_ + ": " + error);
  else design_ = std::move(*bag);
  visible_ = false;
}

// The derived form (and its controls) are gone already: the window and what
// is left go without raising events. The derived class's destructor is the
// form's Terminate.
Form::~Form() {
  // Other forms owned by this one drop their owner pointer, so they never reach a destroyed form.
  for (Form* f : Loaded())
    if (f->owner_ == this) f->owner_ = nullptr;
  if (loaded_) {
    // The controls lose their container and form pointers without Destroy being called, so nothing
    // reaches this form through them afterwards.
    for (auto it = created_.rbegin(); it != created_.rend(); ++it) {
      (*it)->container_ = nullptr;
      (*it)->form_ = nullptr;
    }
    created_.clear();
    children_.clear();
    DropSurface();
    auto& all = Loaded();
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
  }
  if (activeForm == this) activeForm = nullptr;
}

void Form::Layout(Place clientSize, std::vector<Row> rows) {
  client_ = clientSize;
  rows_ = std::move(rows);
  Adopt(rows_);
}

// The controls of the rows (and of their user controls' rows) know their
// form before it loads: using one of them loads it first.
void Form::Adopt(const std::vector<Row>& rows) {
  // form_ is set only where it is still empty, and a user control's own rows are adopted
  // recursively, so its constituents know the host form too.
  for (const Row& row : rows) {
    Control* c = row.bind();
    if (!c->form_) c->form_ = this;
    if (auto* uc = dynamic_cast<UserControl*>(c)) Adopt(uc->rows_);
  }
}

DWORD Form::Style() const {
  // BorderStyle 0 gives a borderless popup, and 2 and 5 are resizable. Minimise and maximise boxes
  // come only with 2. For example, 3 with ControlBox gives
  // WS_CLIPCHILDREN|WS_CAPTION|WS_POPUP|WS_SYSMENU.
  DWORD s = WS_CLIPCHILDREN;
  if (borderStyle_ == 0) s |= WS_POPUP;
  else s |= WS_CAPTION | WS_POPUP;
  if (borderStyle_ == 2 || borderStyle_ == 5) s |= WS_THICKFRAME;
  if (borderStyle_ != 0 && controlBox_) s |= WS_SYSMENU;
  if (borderStyle_ == 2 && minButton_) s |= WS_MINIMIZEBOX;
  if (borderStyle_ == 2 && maxButton_) s |= WS_MAXIMIZEBOX;
  return s;
}

DWORD Form::ExStyle() const {
  DWORD e = 0;
  // WS_EX_TOOLWINDOW keeps the window off the taskbar, so ShowInTaskbar False uses it as well as
  // the tool-window border styles 4 and 5.
  if (borderStyle_ == 4 || borderStyle_ == 5 || !showInTaskbar_) e |= WS_EX_TOOLWINDOW;
  return e;
}

bool Form::Design(std::string_view key, const Variant& v) {
  bool b;
  int32_t n;
  std::string s;
  // Each key applies only when the value converts and lies in range. The comma expression assigns
  // and then returns true, and a false result makes the caller trace the key as a bad design
  // property.
  if (KeyIs(key, "Caption") && DesignString(v, s)) return caption_ = s, true;
  if (KeyIs(key, "BorderStyle") && DesignLong(v, n) && n >= 0 && n <= 5) return borderStyle_ = static_cast<int16_t>(n), true;
  if (KeyIs(key, "StartUpPosition") && DesignLong(v, n) && n >= 0 && n <= 3) return startUp_ = static_cast<int16_t>(n), true;
  if (KeyIs(key, "ShowInTaskbar") && DesignBool(v, b)) return showInTaskbar_ = b, true;
  if (KeyIs(key, "ControlBox") && DesignBool(v, b)) return controlBox_ = b, true;
  if (KeyIs(key, "MinButton") && DesignBool(v, b)) return minButton_ = b, true;
  if (KeyIs(key, "MaxButton") && DesignBool(v, b)) return maxButton_ = b, true;
  if (KeyIs(key, "KeyPreview") && DesignBool(v, b)) return keyPreview_ = b, true;
  if (KeyIs(key, "WindowState") && DesignLong(v, n) && n >= 0 && n <= 2) return designState_ = static_cast<int16_t>(n), true;
  if (KeyIs(key, "Visible")) return false;  // forms show by Show
  return Canvas::Design(key, v);
}

// ---- loading -----------------------------------------------------------------------

void Form::CreateControl(Control& c, const Row& row, class Container* defaultParent, std::vector<Control*>* list) {
  // Name, index and form are set before Design and Create run, because both may trace or use them.
  // list defaults to the form's created_ list, and a user control's constituents pass their own
  // list.
  c.name_ = row.name;
  c.index_ = row.index;
  c.form_ = this;
  c.fromRow_ = true;
  if (!list) list = &created_;
  // Menu items get no container, child entry or placement. A parent row must be a menu created
  // earlier; any other container is traced, and the item then goes to the top level.
  if (c.Kind() == ControlKind::Menu) {
    // Menus: items of the owner's Win32 menus, in the tree the rows give.
    auto& mn = static_cast<Menu&>(c);
    mn.owner_ = defaultParent ? defaultParent : this;
    mn.parent_ = nullptr;
    if (row.container) {
      if (row.container->Kind() == ControlKind::Menu && row.container->created_)
        mn.parent_ = static_cast<Menu*>(row.container);
      else
        Trace("bad design property: " + name_ + "." + row.name + ": container");
    }
    // order_ is the position in the list. AccessKey compares it to find the next control, and
    // windowless tooltips build their ids from it.
    c.order_ = static_cast<int>(list->size());
    std::string error;
    auto bag = PropertyBag::FromText(row.text, &error);
    if (!bag) Trace("bad design property: " + name_ + "." + row.name + ": " + error);
    else
      for (auto& [k, v] : bag->Items())
        if (!c.Design(k, v)) Trace("bad design property: " + name_ + "." + row.name + "." + k);
    c.Create();
    c.created_ = true;
    list->push_back(&c);
    return;
  }
  class Container* parent = defaultParent ? defaultParent : this;
  // A row's container must be a picture box, a frame, a form or a user control that accepts
  // controls, and it must already be created, so container rows come first. Otherwise the row is
  // traced and the default parent is used.
  if (row.container) {
    ControlKind k = row.container->Kind();
    bool ok = k == ControlKind::PictureBox || k == ControlKind::Frame || k == ControlKind::Form ||
              (k == ControlKind::UserControl && static_cast<UserControl*>(row.container)->ControlContainer());
    if (!ok || !row.container->created_) Trace("bad design property: " + name_ + "." + row.name + ": container");
    else parent = static_cast<class Container*>(row.container);
  }
  c.container_ = parent;
  parent->children_.push_back(&c);
  c.order_ = static_cast<int>(list->size());
  // The row's text: design properties (a user control reads them itself).
  std::string error;
  auto bag = PropertyBag::FromText(row.text, &error);
  // A text that does not parse still creates the control, with its default properties.
  if (!bag) {
    Trace("bad design property: " + name_ + "." + row.name + ": " + error);
    bag = PropertyBag();
  }
  // Fonts: a control without one takes a copy of its container's.
  std::shared_ptr<StdFont> containerFont;
  if (auto* cv = dynamic_cast<Canvas*>(parent)) containerFont = cv->Font();
  if (auto* fr = dynamic_cast<Frame*>(parent)) containerFont = fr->Font();
  // Place in pixels.
  float scale = c.ContainerScale();
  (void)scale;
  SIZE nat = c.NaturalSize();
  RECT r;
  // A line's place holds two end points rather than a rectangle, so its rectangle stays empty here
  // and SetPoints receives x,y and w,h below.
  if (row.place.line) {
    r = RECT{0, 0, 0, 0};
  } else {
    r.left = ToPixels(row.place.x, row.place.unit);
    r.top = ToPixels(row.place.y, row.place.unit);
    // An unsized row takes the control's natural size.
    r.right = r.left + (row.place.sized ? ToPixels(row.place.w, row.place.unit) : nat.cx);
    r.bottom = r.top + (row.place.sized ? ToPixels(row.place.h, row.place.unit) : nat.cy);
  }
  c.rc_ = r;
  bool isUser = c.Kind() == ControlKind::UserControl || c.Kind() == ControlKind::PropertyPage;
  // Extender keys belong to the host. Default and Cancel are stored on the user control, and the
  // other extender keys go through Control::Design, bypassing the user control's own Design. Every
  // other key goes to the control's bag. Read marks are cleared so that, after Site, UnreadKeys
  // lists only the keys the control never read.
  if (isUser) {
    auto& uc = static_cast<UserControl&>(c);
    // Extender properties of the row are the host's; the rest is the control's bag.
    PropertyBag own;
    for (auto& [k, v] : bag->Items()) {
      if (KeyIs(k, "Visible") || KeyIs(k, "Enabled") || KeyIs(k, "Tag") || KeyIs(k, "ToolTipText") ||
          KeyIs(k, "TabIndex") || KeyIs(k, "TabStop") || KeyIs(k, "Default") || KeyIs(k, "Cancel")) {
        bool b = false;
        if (KeyIs(k, "Default") && DesignBool(v, b)) uc.default_ = b;
        else if (KeyIs(k, "Cancel") && DesignBool(v, b)) uc.cancel_ = b;
        else if (!c.Control::Design(k, v)) Trace("bad design property: " + name_ + "." + row.name + "." + k);
      } else {
        own.WriteProperty(k, v);
      }
    }
    own.ClearReadMarks();
    if (containerFont) uc.font_->Assign(*containerFont);
    uc.Create();
    c.created_ = true;
    list->push_back(&c);
    // Site comes only after Create and after the control has joined the list, so its property
    // reads find a made window.
    uc.Site(&own);
    for (auto& k : own.UnreadKeys()) Trace("unread design property: " + name_ + "." + row.name + "." + k);
    return;
  }
  if (containerFont) {
    if (auto* bi = dynamic_cast<Builtin*>(&c)) bi->font_->Assign(*containerFont);
    if (auto* cv = dynamic_cast<Canvas*>(&c)) cv->font_->Assign(*containerFont);
    if (auto* lb = dynamic_cast<Label*>(&c)) lb->font_->Assign(*containerFont);
    if (auto* fr = dynamic_cast<Frame*>(&c)) fr->font_->Assign(*containerFont);
  }
  if (row.place.line) {
    auto& ln = static_cast<class Line&>(c);
    ln.SetPoints(POINT{ToPixels(row.place.x, row.place.unit), ToPixels(row.place.y, row.place.unit)},
                 POINT{ToPixels(row.place.w, row.place.unit), ToPixels(row.place.h, row.place.unit)});
  }
  // Design keys are applied after placement and the font copy, and before Create.
  for (auto& [k, v] : bag->Items())
    if (!c.Design(k, v)) Trace("bad design property: " + name_ + "." + row.name + "." + k);
  c.Create();
  c.created_ = true;
  list->push_back(&c);
}

void Form::CreateFromRows() {
  // Rows are created in their given order, which is why a container row has to come before the
  // rows it contains.
  for (const Row& row : rows_) {
    Control* c = row.bind();
    CreateControl(*c, row);
  }
}

void Form::Load() {
  // A load already running or an unload in progress makes a nested Load do nothing.
  if (loaded_ || loading_ || unloading_) return;
  loading_ = true;
  // Every load starts from the design values.
  for (auto& [k, v] : design_.Items())
    if (!Design(k, v)) Trace("bad design property: " + name_ + "." + k);
  int cw = ToPixels(client_.x, client_.unit), ch = ToPixels(client_.y, client_.unit);
  // The client size is grown to the outer window size. After an earlier placement, or a rectangle
  // saved by Unload, its top-left is kept; otherwise the window starts at 0,0. For example, an
  // outer {-8,-31,808,608} moves to {0,0,816,639}.
  RECT outer{0, 0, cw, ch};
  AdjustWindowRectEx(&outer, Style(), FALSE, ExStyle());
  if (placed_ || outer_.right > outer_.left) OffsetRect(&outer, outer_.left - outer.left, outer_.top - outer.top);
  else OffsetRect(&outer, -outer.left, -outer.top);
  rc_ = outer;
  user::SetKeyFilter(&ShortcutKey);
  MakeWindow("LumoraForm", Style(), ExStyle(), HWND());
  SetWindowText(hwnd_, caption_.c_str());
  MakeSurface();
  created_.clear();
  children_.clear();
  tip_ = CreateWindowEx(WS_EX_TOPMOST, TOOLTIPS_CLASS, "", WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX, 0, 0, 0, 0, hwnd_,
                        HMENU(), HINSTANCE(), nullptr);
  CreateFromRows();
  // Adding a menu bar shrinks the client area, so the window grows by the difference. For example,
  // a design height of 300 with a client of 280 grows the window by 20.
  if (menuBar_) {
    // The bar takes its rows from the window, not from the client size.
    RECT cr, wr;
    GetClientRect(hwnd_, &cr);
    GetWindowRect(hwnd_, &wr);
    const int grow = ch - (cr.bottom - cr.top);
    if (grow > 0)
      SetWindowPos(hwnd_, HWND(), 0, 0, wr.right - wr.left, wr.bottom - wr.top + grow,
                   SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  // Tooltips are registered only after all controls exist, because UpdateTip needs each
  // container's window.
  for (Control* c : created_)
    if (!c->tip_.empty()) UpdateTip(*c);
  // loaded_ is set before the Load event, so the handler sees a loaded form. inLoadEvent_ makes a
  // Show inside the handler defer its activation.
  loaded_ = true;
  placed_ = false;
  Loaded().push_back(this);
  inLoadEvent_ = true;
  if (Events.Load) Events.Load();
  inLoadEvent_ = false;
  loading_ = false;
  // The activation that a Show during the Load event deferred is raised here, after the handler
  // has returned.
  if (activatePending_ && loaded_) {
    activatePending_ = false;
    Form* prev = activeForm;
    activeForm = this;
    if (prev && prev != this && prev->loaded_ && prev->Events.Deactivate) prev->Events.Deactivate();
    if (Events.Activate) Events.Activate();
    FocusFirst();
  }
}

void Form::ShowWindowNow() {
  // The first show places the window. StartUpPosition 1 centres it on its owner's window, or on
  // the desktop when there is none; 2 and 3 centre it on the desktop. For example, an 800x600
  // window on a 1920x1080 desktop goes to 560,240. The design WindowState is applied afterwards.
  if (!placed_) {
    placed_ = true;
    RECT wr;
    GetWindowRect(hwnd_, &wr);
    int w = wr.right - wr.left, h = wr.bottom - wr.top;
    RECT screen;
    GetWindowRect(GetDesktopWindow(), &screen);
    RECT area = screen;
    if (startUp_ == 1 && owner_ && owner_->hwnd_) GetWindowRect(owner_->hwnd_, &area);
    if (startUp_ == 1 || startUp_ == 2 || startUp_ == 3)
      SetWindowPos(hwnd_, HWND(), area.left + (area.right - area.left - w) / 2, area.top + (area.bottom - area.top - h) / 2,
                   0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    windowState_ = 0;
    if (designState_) WindowState(designState_);
  }
  visible_ = true;
  shown_ = true;
  suppressFormFocus = true;
  ShowWindow(hwnd_, SW_SHOW);
  suppressFormFocus = false;
  // The Resize and Activate handlers may unload the form, so loaded_ is checked again after the
  // events that follow.
  if (!loaded_) return;
  if (Events.Resize) Events.Resize();
  RaiseShowOfUserControls(true);
  // During loading, the activation waits for Load to finish.
  if (inLoadEvent_ || loading_) {
    activatePending_ = true;
    return;
  }
  Form* prev = activeForm;
  if (prev != this) {
    activeForm = this;
    if (prev && prev->loaded_ && prev->Events.Deactivate) prev->Events.Deactivate();
    if (loaded_ && Events.Activate) Events.Activate();
  }
  suppressFormFocus = true;
  SetActiveWindow(hwnd_);
  suppressFormFocus = false;
  if (!loaded_) return;
  FocusFirst();
  if (loaded_ && hwnd_) UpdateWindow(hwnd_);
}


namespace {
// These kinds have no window of their own, so they never become tab stops.
bool WindowedKind(Control* k) {
  switch (k->Kind()) {
    case ControlKind::Label: case ControlKind::Image: case ControlKind::Shape: case ControlKind::Line:
    case ControlKind::Timer: case ControlKind::Menu:
      return false;
    default: return true;
  }
}

// Shown and enabled, with every window up to the form's.
bool Reachable(Control* k) {
  if (!k->Loaded() || !k->Visible() || !k->Enabled()) return false;
  if (!k->hWnd()) return false;
  if (!IsWindowVisible(k->hWnd())) return false;
  // The walk stops at the first window that is not a child, the top-level one. A disabled window
  // on the way rules the control out.
  for (HWND h = k->hWnd(); h; h = GetParent(h)) {
    if (!IsWindowEnabled(h)) return false;
    if (!(GetWindowLong(h, GWL_STYLE) & WS_CHILD)) break;
  }
  return true;
}

bool ByTabIndex(Control* a, Control* b) {
  // A negative TabIndex sorts as 1 << 20, after every set index. stable_sort keeps row order among
  // equal indices.
  int ta = a->TabIndex() < 0 ? 1 << 20 : a->TabIndex(), tb = b->TabIndex() < 0 ? 1 << 20 : b->TabIndex();
  return ta < tb;
}

// Of an option group only the selected button is a stop (the first when none is).
bool OptionStop(Control* k) {
  // Looks only at the option buttons among the children of the control's container, which form one
  // group.
  if (static_cast<OptionButton*>(k)->Value()) return true;
  Control* first = nullptr;
  for (Control* o : static_cast<class Container*>(k->Container())->Children()) {
    if (o->Kind() != ControlKind::OptionButton || !o->Loaded()) continue;
    if (static_cast<OptionButton*>(o)->Value()) return false;
    if (!first) first = o;
  }
  return first == k;
}

void AddStops(const std::vector<Control*>& controls, const std::vector<Control*>& hostControls,
              std::vector<Control*>& out);

// A user control takes the focus itself only when nothing inside it (a
// constituent, or a control the host placed in it) can.
void AddUserControlStops(UserControl* uc, const std::vector<Control*>& hostControls, std::vector<Control*>& out,
                         bool evenWithoutTabStop = false) {
  // evenWithoutTabStop lets StopsOf ask about a user control whose TabStop is off.
  if (!uc->TabStop() && !evenWithoutTabStop) return;
  const size_t before = out.size();
  AddStops(uc->Constituents(), hostControls, out);
  // When constituents gave stops, they stand in for the user control. A user control that cannot
  // take the focus gives nothing.
  if (out.size() != before || !uc->CanGetFocus()) return;
  // Host controls lying inside the user control's window are listed separately by the host, so any
  // stop among them also keeps the user control itself out.
  for (Control* c : hostControls)
    if (c != uc && c->Loaded() && WindowedKind(c) && IsChild(uc->hWnd(), c->hWnd())) {
      std::vector<Control*> inner;
      AddStops({c}, {}, inner);
      if (!inner.empty()) return;
    }
  out.push_back(uc);
}

void AddStops(const std::vector<Control*>& controls, const std::vector<Control*>& hostControls,
              std::vector<Control*>& out) {
  std::vector<Control*> sorted;
  for (Control* k : controls)
    if (k->Kind() != ControlKind::Menu && k->Kind() != ControlKind::Timer && k->Loaded()) sorted.push_back(k);
  std::stable_sort(sorted.begin(), sorted.end(), ByTabIndex);
  for (Control* k : sorted) {
    // Frames and windowless kinds are skipped, and so is anything not reachable.
    if (!WindowedKind(k) || k->Kind() == ControlKind::Frame || !Reachable(k)) continue;
    if (k->Kind() == ControlKind::UserControl || k->Kind() == ControlKind::PropertyPage) {
      AddUserControlStops(static_cast<UserControl*>(k), hostControls, out);
    } else if (k->Kind() == ControlKind::PictureBox) {
      if (k->TabStop()) out.push_back(k);
    } else if (dynamic_cast<Builtin*>(k) && k->TabStop()) {
      if (k->Kind() != ControlKind::OptionButton || OptionStop(k)) out.push_back(k);
    }
  }
}
}  // namespace

// The controls Tab visits, in tab order: the host's controls by TabIndex
// (row order where none is set), a user control's constituents in its place.
std::vector<Control*> Form::TabStops() const {
  std::vector<Control*> out;
  if (!loaded_) return out;
  // created_ serves as both the list to order and the host controls that AddUserControlStops
  // checks.
  AddStops(created_, created_, out);
  return out;
}

// The stops a user control stands for: its inner stops, or itself.
std::vector<Control*> Form::StopsOf(UserControl& uc) const {
  std::vector<Control*> out;
  if (loaded_) AddUserControlStops(&uc, created_, out, true);
  return out;
}

// The stop holding the focus: its window, or the nearest stop around it.
int Form::StopOfFocus(const std::vector<Control*>& stops) const {
  // The walk climbs from the focused window up to the form's window. A focus in a stop's child
  // counts for that stop; no match gives -1.
  for (HWND h = GetFocus(); h; h = GetParent(h)) {
    for (size_t i = 0; i < stops.size(); ++i)
      if (stops[i]->hWnd() == h) return static_cast<int>(i);
    if (h == hwnd_) break;
  }
  return -1;
}

namespace {
// The focus to a stop as the keyboard moves it: a single-line text box shows
// its text selected, so typing replaces it.
void FocusStop(Control* c) {
  plat::SetFocus(c->hWnd());
  // EM_SETSEL with 0 and -1 selects the whole text. It runs only when the focus really arrived.
  if (c->Kind() == ControlKind::TextBox && !static_cast<TextBox*>(c)->MultiLine() && GetFocus() == c->hWnd())
    SendMessage(c->hWnd(), EM_SETSEL, 0, -1);
}
}  // namespace

void Form::FocusFirst() {
  // The loop returns at its first pass, so only the first stop gets the focus.
  for (Control* c : TabStops()) {
    FocusStop(c);
    return;
  }
  // When there is no stop, the form window takes the focus. If it has the focus already, no focus
  // message follows, so GotFocus is raised directly.
  if (GetFocus() != hwnd_) plat::SetFocus(hwnd_);
  else if (Events.GotFocus) Events.GotFocus();
}

// Activated again: the control that had the keyboard takes it back, the
// first in tab order when that one is gone or cannot take it; a focus already
// inside the form (a click's) stays.
void Form::RestoreFocus() {
  HWND now = GetFocus();
  if (now && (now == hwnd_ || IsChild(hwnd_, now))) return;
  // The exchange clears lastFocus_, so a remembered window is used only once.
  HWND last = std::exchange(lastFocus_, HWND());
  bool can = last && IsWindow(last) && IsChild(hwnd_, last);
  // Every window from the remembered one up to the form must be visible and enabled.
  for (HWND h = last; can && h != hwnd_; h = GetParent(h)) can = IsWindowVisible(h) && IsWindowEnabled(h);
  if (can) plat::SetFocus(last);
  else FocusFirst();
}

void Form::Tab(bool back) {
  std::vector<Control*> list = TabStops();
  if (list.empty()) return;
  int at = StopOfFocus(list);
  int n = static_cast<int>(list.size());
  // The index wraps around. With n=4, back from 0 gives (0+3)%4 = 3, and forward from 3 gives 0.
  // With no focused stop, forward gives the first and back the last.
  int next = at < 0 ? (back ? n - 1 : 0) : (at + (back ? n - 1 : 1)) % n;
  FocusStop(list[static_cast<size_t>(next)]);
}

void Form::RaiseShowOfUserControls(bool show) {
  // A copy is iterated because the Show and Hide handlers may change created_. The loop ends if a
  // handler unloads the form.
  for (Control* c : std::vector<Control*>(created_)) {
    if (!loaded_) return;
    if (c->Kind() != ControlKind::UserControl) continue;
    auto* uc = static_cast<UserControl*>(c);
    // shownToHost_ pairs each Show with one Hide, so a repeated show or hide raises nothing more.
    if (show && uc->visible_ && !uc->shownToHost_) {
      uc->shownToHost_ = true;
      uc->Show();
    } else if (!show && uc->shownToHost_) {
      uc->shownToHost_ = false;
      uc->Hide();
    }
  }
}

void Form::Show(int16_t modal, Form* owner) {
  // modal is only 0 or 1. A modal show of a form already loaded and visible raises 400, and a
  // modeless show while another loaded form is modal raises 401.
  if (modal != 0 && modal != 1) RaiseError(5);
  if (modal == 1 && loaded_ && visible_) RaiseError(400);
  if (modal == 0) {
    for (Form* f : Loaded())
      if (f != this && f->modal_) RaiseError(401);
  }
  if (!loaded_) Load();
  // Load can return without loading, for example during an unload, so loaded_ is checked again.
  if (!loaded_) return;
  if (owner && owner != this) {
    if (!owner->loaded_) owner->Load();
    owner_ = owner;
    // GWL_HWNDPARENT sets the owner window of a top-level window.
    SetWindowLong(hwnd_, GWL_HWNDPARENT, static_cast<LONG_PTR>(owner->hwnd_.v));
  }
  if (modal == 0) {
    // A modeless show does nothing for a form that is already visible.
    if (!visible_ || !IsWindowVisible(hwnd_)) ShowWindowNow();
    return;
  }
  // Modal: every other enabled top-level window of the program is disabled.
  Form* before = activeForm;
  HWND beforeWnd = GetActiveWindow();
  std::vector<HWND> disabled;
  // Every visible, enabled top-level window except this one is collected, and the same list is
  // enabled again afterwards.
  for (HWND h = GetWindow(GetDesktopWindow(), GW_CHILD); h; h = GetWindow(h, GW_HWNDNEXT))
    if (h != hwnd_ && IsWindowEnabled(h) && IsWindowVisible(h)) disabled.push_back(h);
  for (HWND h : disabled) EnableWindow(h, FALSE);
  modal_ = true;
  HWND self = hwnd_;
  // A modal form shown without an owner is owned meanwhile by the window it
  // was shown over, so that the desktop keeps it above that window.
  HWND lent;
  if (!GetWindow(self, GW_OWNER)) {
    // The lent owner is the top-level window of whatever was active, or else the first disabled
    // window.
    lent = beforeWnd && IsWindow(beforeWnd) ? GetAncestor(beforeWnd, GA_ROOT) : HWND();
    if (!lent || lent == self) lent = disabled.empty() ? HWND() : disabled.front();
    if (lent) SetWindowLong(self, GWL_HWNDPARENT, static_cast<LONG_PTR>(lent.v));
  }
  ShowWindowNow();
  MSG msg;
  // The loop runs until the form hides, unloads or loses its window. WM_QUIT is posted again, so
  // the outer message loop ends too.
  while (loaded_ && visible_ && IsWindow(self)) {
    if (!GetMessage(&msg, HWND(), 0, 0)) {
      PostQuitMessage(static_cast<int>(msg.wParam));
      break;
    }
    TranslateMessage(&msg);
    DispatchMessage(&msg);
  }
  modal_ = false;
  // The owner is cleared only if it is still the lent window, so an owner set during the loop
  // stays.
  if (lent && IsWindow(self) && GetWindow(self, GW_OWNER) == lent) SetWindowLong(self, GWL_HWNDPARENT, 0);
  for (HWND h : disabled)
    if (IsWindow(h)) EnableWindow(h, TRUE);
  // The window that was active before takes the keys back.
  if (before && before != this && before->loaded_ && before->hwnd_)
    SetActiveWindow(before->hwnd_);
  else if (beforeWnd && beforeWnd != self && IsWindow(beforeWnd) && IsWindowVisible(beforeWnd))
    SetActiveWindow(beforeWnd);
}

void Form::Hide() {
  if (!loaded_) return;
  ShowWindow(hwnd_, SW_HIDE);
  visible_ = false;
  RaiseShowOfUserControls(false);
}

void Form::Visible(bool v) {
  if (v) {
    if (!loaded_) Load();
    if (!visible_ || !IsWindowVisible(hwnd_)) ShowWindowNow();
  } else {
    Hide();
  }
}

void Form::Enabled(bool v) {
  Touch();
  enabled_ = v;
  if (hwnd_) EnableWindow(hwnd_, v);
}

bool Form::Unload(int16_t mode) {
  if (!loaded_ || unloading_) return true;
  // Mode 5 forces the unload and ignores any cancel. For example, QueryUnload setting cancel to 1
  // under mode 0 returns false, and the form stays loaded.
  bool force = mode == 5;
  int16_t cancel = 0;
  // unloading_ makes an Unload called from these handlers return true at once.
  unloading_ = true;
  if (Events.QueryUnload) Events.QueryUnload(cancel, mode);
  if (cancel && !force) {
    unloading_ = false;
    return false;
  }
  cancel = 0;
  if (Events.Unload) Events.Unload(cancel);
  if (cancel && !force) {
    unloading_ = false;
    return false;
  }
  if (!loaded_) return true;
  // Owned forms are force-unloaded. A copy of the list is iterated because each Unload removes its
  // form from it.
  for (Form* f : std::vector<Form*>(Loaded()))
    if (f->owner_ == this && f->loaded_) f->Unload(5);
  if (visible_) {
    ShowWindow(hwnd_, SW_HIDE);
    visible_ = false;
    RaiseShowOfUserControls(false);
  }
  RECT wr;
  GetWindowRect(hwnd_, &wr);
  // The outer rectangle is saved, so the next Load reopens the window where it was.
  outer_ = wr;
  DestroyControls();
  if (tip_ && IsWindow(tip_)) DestroyWindow(tip_);
  tip_ = HWND();
  DropSurface();
  DestroyWindowOnly();
  loaded_ = false;
  shown_ = false;
  owner_ = nullptr;
  lastFocus_ = HWND();
  modal_ = false;
  auto& all = Loaded();
  all.erase(std::remove(all.begin(), all.end(), this), all.end());
  if (activeForm == this) activeForm = nullptr;
  // While a handler is still running, unloading_ stays set.
  if (handlerDepth_ == 0) unloading_ = false;
  return true;
}

void Form::UpdateTip(Control& c) {
  // The tool is always deleted first, so a changed tip replaces the old one and an empty tip just
  // removes it. A windowed control is its own tool. A windowless one is a rectangle in its
  // container, with id 0x10000 plus order_.
  if (!tip_ || !IsWindow(tip_) || !c.container_) return;
  TOOLINFO ti;
  if (c.Windowed()) {
    ti.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    ti.hwnd = c.container_->hWnd();
    ti.uId = c.hWnd().v;
  } else {
    ti.uFlags = TTF_SUBCLASS;
    ti.hwnd = c.container_->hWnd();
    ti.uId = 0x10000u + static_cast<uintptr_t>(c.order_);
    ti.rect = c.rc_;
  }
  SendMessage(tip_, TTM_DELTOOL, 0, reinterpret_cast<LPARAM>(&ti));
  if (c.tip_.empty()) return;
  ti.lpszText = c.tip_.c_str();
  SendMessage(tip_, TTM_ADDTOOL, 0, reinterpret_cast<LPARAM>(&ti));
}

void Form::DestroyControls() {
  // Controls are destroyed in reverse creation order, so children go before the containers created
  // ahead of them.
  for (auto it = created_.rbegin(); it != created_.rend(); ++it) {
    Control* c = *it;
    c->Destroy();
    c->created_ = false;
    if (c->container_) {
      auto& ch = c->container_->children_;
      ch.erase(std::remove(ch.begin(), ch.end(), c), ch.end());
    }
    c->container_ = nullptr;
  }
  created_.clear();
  children_.clear();
  if (menuBar_) {
    if (hwnd_) SetMenu(hwnd_, HMENU());
    DestroyMenu(menuBar_);
    menuBar_ = HMENU();
  }
  // Each row's unbind runs, so the next Load binds its controls anew.
  for (const Row& row : rows_)
    if (row.unbind) row.unbind();
}

void LoadArrayElement(Control& first, Control& el, int16_t index) {
  // Only a loaded form can load an element; otherwise 340 is raised.
  Form* f = first.form_;
  if (!f || !f->loaded_) RaiseError(340);
  for (const Row& row : f->rows_) {
    // Only array rows, those with index >= 0, bound to the first element qualify. The copy keeps
    // every design property of that row.
    if (row.index < 0 || row.bind() != &first) continue;
    Row copy = row;
    copy.index = index;
    if (first.Kind() == ControlKind::Menu) {
      // Menu elements come visible, after the array's last item.
      copy.container = static_cast<Menu&>(first).parent_;
      // fromRow_ is cleared both before and after, because CreateControl sets it to true.
      el.fromRow_ = false;
      f->CreateControl(el, copy);
      el.fromRow_ = false;
      return;
    }
    // The element goes into the first element's present container, even when that differs from the
    // row's.
    if (first.container_ != f) copy.container = first.container_;
    f->CreateControl(el, copy);
    el.fromRow_ = false;
    // New non-menu elements start hidden.
    el.Visible(false);
    return;
  }
  // A constituent of a user control: the row is the control's own, and the
  // element joins its constituents.
  for (Control* c = first.container_; c; c = c->container_) {
    auto* uc = dynamic_cast<UserControl*>(c);
    if (!uc) continue;
    for (const Row& row : uc->rows_) {
      if (row.index < 0 || row.bind() != &first) continue;
      Row copy = row;
      copy.index = index;
      if (first.container_ != uc) copy.container = first.container_;
      f->CreateControl(el, copy, uc, &uc->constituents_);
      el.fromRow_ = false;
      el.Visible(false);
      return;
    }
  }
  RaiseError(340);
}

void UnloadArrayElement(Control& el) {
  Form* f = el.form_;
  // The element leaves its container's children and its area is invalidated. It is then removed
  // from the form's list and from the constituent list of each enclosing user control.
  el.Destroy();
  el.created_ = false;
  if (el.container_) {
    auto& ch = el.container_->children_;
    ch.erase(std::remove(ch.begin(), ch.end(), &el), ch.end());
    el.InvalidateInContainer();
  }
  if (f) f->created_.erase(std::remove(f->created_.begin(), f->created_.end(), &el), f->created_.end());
  for (Control* c = el.container_; c; c = c->container_)
    if (auto* uc = dynamic_cast<UserControl*>(c)) {
      auto& list = uc->constituents_;
      list.erase(std::remove(list.begin(), list.end(), &el), list.end());
    }
}

// ---- properties ------------------------------------------------------------------------

void Form::Caption(const std::string& v) {
  Touch();
  caption_ = v;
  if (hwnd_) SetWindowText(hwnd_, v.c_str());
}

void Form::BorderStyle(int16_t v) {
  if (v < 0 || v > 5) RaiseError(380);
  Touch();
  borderStyle_ = v;
  if (!hwnd_) return;
  // WS_VISIBLE and WS_DISABLED are kept from the live window, and the rest of the style is
  // rebuilt. SWP_FRAMECHANGED makes the window recompute its frame.
  SetWindowLong(hwnd_, GWL_STYLE, static_cast<LONG_PTR>((GetWindowLong(hwnd_, GWL_STYLE) & (WS_VISIBLE | WS_DISABLED)) | Style()));
  SetWindowLong(hwnd_, GWL_EXSTYLE, static_cast<LONG_PTR>(ExStyle()));
  SetWindowPos(hwnd_, HWND(), 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

// 0 normal, 1 minimised, 2 maximised: the window's own state, which the
// desktop may change too. A hidden form takes the state without showing.
int16_t Form::WindowState() const {
  Touch();
  if (hwnd_ && IsWindow(hwnd_)) return IsIconic(hwnd_) ? 1 : IsZoomed(hwnd_) ? 2 : 0;
  return windowState_;
}

void Form::WindowState(int16_t v) {
  if (v < 0 || v > 2) RaiseError(380);
  Touch();
  windowState_ = v;
  // placed_ keeps the first show from centring the window or applying the design state.
  placed_ = true;
  // The comparison reads the live window state, so a state the desktop already set does nothing.
  if (!hwnd_ || v == WindowState()) return;
  // A visible window changes by ShowWindow.
  if (IsWindowVisible(hwnd_)) {
    ShowWindow(hwnd_, v == 2 ? SW_MAXIMIZE : v == 1 ? SW_MINIMIZE : SW_SHOWNORMAL);
    return;
  }
  // A hidden window changes only its style bits, so it stays hidden. The normal rectangle is saved
  // when leaving state 0. Maximised fills the desktop rectangle, and minimised moves nothing.
  const DWORD style = static_cast<DWORD>(GetWindowLong(hwnd_, GWL_STYLE));
  const int16_t was = WindowState();
  if (was == 0) GetWindowRect(hwnd_, &restore_);
  SetWindowLong(hwnd_, GWL_STYLE,
                static_cast<LONG_PTR>((style & ~(WS_MINIMIZE | WS_MAXIMIZE)) |
                                      (v == 1 ? WS_MINIMIZE : v == 2 ? WS_MAXIMIZE : 0)));
  RECT r = restore_;
  if (v == 2) GetWindowRect(GetDesktopWindow(), &r);
  if (v != 1 && r.right > r.left)
    SetWindowPos(hwnd_, HWND(), r.left, r.top, r.right - r.left, r.bottom - r.top,
                 SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

// 0 while unloaded: the handle does not load the form (code asks it to know
// whether the window is there).
HWND Form::hWnd() const { return hwnd_; }

float Form::Left() const {
  Touch();
  RECT r{};
  if (hwnd_) GetWindowRect(hwnd_, &r);
  // The window's pixels are multiplied by 15. For example, left 100 gives 1500. A form without a
  // window reports 0.
  return static_cast<float>(r.left) * 15.0f;
}
float Form::Top() const {
  Touch();
  RECT r{};
  if (hwnd_) GetWindowRect(hwnd_, &r);
  return static_cast<float>(r.top) * 15.0f;
}
float Form::Width() const {
  Touch();
  RECT r{};
  if (hwnd_) GetWindowRect(hwnd_, &r);
  return static_cast<float>(r.right - r.left) * 15.0f;
}
float Form::Height() const {
  Touch();
  RECT r{};
  if (hwnd_) GetWindowRect(hwnd_, &r);
  return static_cast<float>(r.bottom - r.top) * 15.0f;
}
void Form::Left(float v) {
  Touch();
  // The value is divided by 15 and rounded, and the current Top keeps the other coordinate: 1500
  // moves to pixel 100. placed_ keeps the first show from centring.
  SetWindowPos(hwnd_, HWND(), static_cast<int>(std::nearbyint(v / 15.0)), static_cast<int>(std::nearbyint(Top() / 15.0)), 0, 0,
               SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  placed_ = true;
}
void Form::Top(float v) {
  Touch();
  SetWindowPos(hwnd_, HWND(), static_cast<int>(std::nearbyint(Left() / 15.0)), static_cast<int>(std::nearbyint(v / 15.0)), 0, 0,
               SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  placed_ = true;
}
void Form::Width(float v) {
  Touch();
  // A negative size raises 380; the height is kept.
  if (v < 0) RaiseError(380);
  RECT r;
  GetWindowRect(hwnd_, &r);
  SetWindowPos(hwnd_, HWND(), 0, 0, static_cast<int>(std::nearbyint(v / 15.0)), r.bottom - r.top,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}
void Form::Height(float v) {
  Touch();
  // A negative size raises 380; the width is kept.
  if (v < 0) RaiseError(380);
  RECT r;
  GetWindowRect(hwnd_, &r);
  SetWindowPos(hwnd_, HWND(), 0, 0, r.right - r.left, static_cast<int>(std::nearbyint(v / 15.0)),
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

std::vector<Control*> Form::Controls() const {
  Touch();
  // A copy is returned, so loading or unloading elements does not disturb the caller's loop.
  return created_;
}

Control* Form::ActiveControl() const {
  Touch();
  HWND f = GetFocus();
  // Only the form's own windowed controls are checked, so a focused constituent gives nullptr.
  for (Control* c : created_)
    if (c->Windowed() && c->hWnd() == f) return c;
  return nullptr;
}

// ---- messages ------------------------------------------------------------------------

void Form::PopupMenu(Menu& menu, int16_t flags, std::optional<float> x, std::optional<float> y) {
  Touch();
  rt::PopupMenu(*this, menu, flags, x, y);
}

void Form::OnMouse(int kind, int16_t b, int16_t s, float x, float y) {
  // kind 0 is down and 1 is move; any other value is up.
  auto& e = kind == 0 ? Events.MouseDown : kind == 1 ? Events.MouseMove : Events.MouseUp;
  if (e) e(b, s, x, y);
}
void Form::OnClick() {
  if (Events.Click) Events.Click();
}
void Form::OnDblClick() {
  if (Events.DblClick) Events.DblClick();
}
void Form::OnPaint() {
  if (loaded_ && Events.Paint) Events.Paint();
}
void Form::OnResize() {
  // Before the first show, and during Load, Resize is not raised here; ShowWindowNow raises it.
  if (loaded_ && shown_ && !loading_ && Events.Resize) Events.Resize();
}

LRESULT Form::Handle(UINT m, WPARAM w, LPARAM l) {
  switch (m) {
    case WM_CLOSE:
      // The window is not destroyed here, so a cancelled unload keeps it open.
      Unload(0);
      return 0;
    case WM_ACTIVATE:
      if ((w & 0xFFFF) == WA_INACTIVE) {
        // The control that has the keyboard gets it back with the activation.
        HWND f = GetFocus();
        // The focused child is remembered when the form deactivates, and RestoreFocus returns to
        // it.
        if (f && IsChild(hwnd_, f)) lastFocus_ = f;
        return 0;
      }
      if (suppressFormFocus || !loaded_) return 0;  // a show gives the focus itself
      if (activeForm != this) {
        Form* prev = activeForm;
        activeForm = this;
        if (prev && prev->loaded_ && prev->Events.Deactivate) prev->Events.Deactivate();
        if (loaded_ && Events.Activate) Events.Activate();
      }
      // The focus is restored only if the form is still active after the Activate handler.
      if (loaded_ && GetActiveWindow() == hwnd_) RestoreFocus();
      return 0;
  }
  return Canvas::Handle(m, w, l);
}

namespace {
// The mnemonic of a caption ("&O" in "打开(&O)"), upper-cased; 0 for none.
char Mnemonic(const std::string& caption) {
  for (size_t i = 0; i + 1 < caption.size(); ++i) {
    // A doubled "&&" is a literal ampersand and is skipped, and a lower-case ASCII letter is
    // upper-cased. For example, "Save &As" gives 'A', while "R&&D" and a trailing "&" give 0.
    if (caption[i] != '&') continue;
    if (caption[i + 1] == '&') {
      ++i;
      continue;
    }
    char c = caption[i + 1];
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c;
  }
  return 0;
}
}  // namespace

// Alt+letter: a label hands the focus to the next control in tab order, a
// frame to its first child, a user control with the key among its
// AccessKeys gets AccessKeyPress and the focus.
bool Form::AccessKey(char key) {
  // created_ is scanned in creation order, and the first match wins.
  const std::vector<Control*> order = TabStops();
  // The host's control a stop belongs to (a constituent: its user control).
  auto hostOf = [&](Control* k) {
    // A constituent is not in created_, so the search climbs enclosing user controls until it
    // reaches one that is.
    while (k && std::find(created_.begin(), created_.end(), k) == created_.end())
      k = EnclosingUserControl(GetParent(k->hWnd()));
    return k;
  };
  auto focusAfter = [&](Control* c) {
    for (Control* k : order)
      if (Control* h = hostOf(k); h && (h->order_ > c->order_ || h->container_ == c)) {
        FocusStop(k);
        return true;
      }
    return false;
  };
  for (Control* c : created_) {
    // Hidden or disabled controls never answer an access key.
    if (!c->visible_ || !c->enabled_) continue;
    if (c->Kind() == ControlKind::Label) {
      auto* lb = static_cast<Label*>(c);
      if (lb->UseMnemonic() && Mnemonic(lb->Caption()) == key) return focusAfter(c);
    } else if (c->Kind() == ControlKind::Frame) {
      if (Mnemonic(static_cast<Frame*>(c)->Caption()) == key) return focusAfter(c);
    } else if (c->Kind() == ControlKind::CommandButton || c->Kind() == ControlKind::CheckBox ||
               c->Kind() == ControlKind::OptionButton) {
      auto* b = static_cast<ButtonBase*>(c);
      if (Mnemonic(b->Caption()) != key) continue;
      if (b->hWnd()) plat::SetFocus(b->hWnd());
      // Each button kind acts as its own click would: a command button clicks, a check box toggles
      // through BN_CLICKED, and an option button is selected.
      if (c->Kind() == ControlKind::CommandButton) static_cast<CommandButton*>(c)->DoClick();
      else if (c->Kind() == ControlKind::CheckBox) static_cast<CheckBox*>(c)->OnCommand(BN_CLICKED);
      else static_cast<OptionButton*>(c)->Value(true);
      return true;
    } else if (c->Kind() == ControlKind::UserControl) {
      auto* uc = static_cast<UserControl*>(c);
      for (char a : uc->AccessKeys()) {
        // AccessKeys are compared upper-cased, but AccessKeyPress receives the key as the control
        // listed it.
        char up = (a >= 'a' && a <= 'z') ? static_cast<char>(a - 32) : a;
        if (up != key) continue;
        int16_t ascii = static_cast<int16_t>(static_cast<unsigned char>(a));
        if (uc->CanGetFocus() && uc->hWnd()) plat::SetFocus(uc->hWnd());
        uc->AccessKeyPress(ascii);
        return true;
      }
    }
  }
  return false;
}

// Enter clicks the default button unless a command button (it clicks
// itself) or a multi-line text box has the focus; Esc the cancel button.
bool Form::DefaultKey(int16_t code, Control* focused) {
  if (code != VK_RETURN && code != VK_ESCAPE) return false;
  if (code == VK_RETURN && focused && focused->Kind() == ControlKind::CommandButton) {
    static_cast<CommandButton*>(focused)->DoClick();
    return true;
  }
  if (code == VK_RETURN && focused && focused->Kind() == ControlKind::TextBox &&
      static_cast<TextBox*>(focused)->MultiLine())
    return false;
  // A focused user control that acts as a button takes Enter itself.
  if (code == VK_RETURN && focused && focused != this && WindowedKind(focused))
    if (UserControl* uc = EnclosingUserControl(focused->hWnd()); uc && uc->DefaultCancel()) {
      // 13 and 27 are the characters for Enter and Esc.
      int16_t k = 13;
      uc->AccessKeyPress(k);
      return true;
    }
  // The first visible and enabled default or cancel control in creation order takes the key.
  for (Control* c : created_) {
    if (!c->visible_ || !c->enabled_) continue;
    if (c->Kind() == ControlKind::CommandButton) {
      auto* b = static_cast<CommandButton*>(c);
      if ((code == VK_RETURN && b->Default()) || (code == VK_ESCAPE && b->Cancel())) {
        b->DoClick();
        return true;
      }
    } else if (c->Kind() == ControlKind::UserControl) {
      auto* uc = static_cast<UserControl*>(c);
      if ((code == VK_RETURN && uc->Default()) || (code == VK_ESCAPE && uc->Cancel())) {
        int16_t k = code == VK_RETURN ? 13 : 27;
        uc->AccessKeyPress(k);
        return true;
      }
    }
  }
  return false;
}

bool Form::PreviewKey(UINT m, int16_t& key, int16_t shift, Control* target) {
  if (m == WM_KEYDOWN) {
    // A character left from an earlier key (its window went away) is not
    // this key's.
    swallowChar_ = false;
    if (keyPreview_ && Events.KeyDown) {
      Events.KeyDown(key, shift);
      if (key == 0) return false;
    }
    if (DefaultKey(key, target)) {
      // After a default or cancel click, the WM_CHAR for 13 or 27 that follows is swallowed.
      swallowChar_ = true;
      return false;
    }
    return true;
  }
  if (m == WM_CHAR) {
    if (swallowChar_ && (key == 13 || key == 27)) {
      swallowChar_ = false;
      return false;
    }
    if (keyPreview_ && Events.KeyPress) {
      Events.KeyPress(key);
      if (key == 0) return false;
    }
    return true;
  }
  if (m == WM_KEYUP && keyPreview_ && Events.KeyUp) {
    Events.KeyUp(key, shift);
    if (key == 0) return false;
  }
  return true;
}

namespace {
// The form a window belongs to: itself, or the form up its parents (a
// control, a constituent, a combo box's field), through the owner of a popup
// that is no form (a combo box's list).
Form* FormOfWindow(HWND h) {
  while (h) {
    // A child window moves to its parent and a top-level window to its owner, so a combo box's
    // list popup still finds its form.
    if (class Container* c = Container::FromHwnd(h); c && c->Kind() == ControlKind::Form) return static_cast<Form*>(c);
    h = (GetWindowLong(h, GWL_STYLE) & WS_CHILD) ? GetParent(h) : GetWindow(h, GW_OWNER);
  }
  return nullptr;
}
}  // namespace

// Menu shortcuts come before the focused window, as a form's accelerators
// are translated in the loop: the window keeps only a key it asks for
// (WM_GETDLGCODE with DLGC_WANTMESSAGE, a text box's own editing keys).
bool Form::ShortcutKey(const MSG& m) {
  if (m.message != WM_KEYDOWN && m.message != WM_SYSKEYDOWN) return false;
  Form* f = FormOfWindow(m.hwnd);
  // A disabled form, such as one under a modal form, takes no shortcuts.
  if (!f || !f->loaded_ || !IsWindowEnabled(f->hwnd_)) return false;
  Menu* item = Menu::ForShortcut(f->created_, static_cast<UINT>(m.wParam), Container::ShiftState());
  if (!item) return false;
  // The focused window keeps the key only when its WM_GETDLGCODE asks for it.
  if (m.hwnd != f->hwnd_ &&
      (SendMessage(m.hwnd, WM_GETDLGCODE, m.wParam, reinterpret_cast<LPARAM>(&m)) & DLGC_WANTMESSAGE))
    return false;
  // The Click runs through RunHandler.
  RunHandler(f, [item] {
    item->RaiseClick();
    return LRESULT(0);
  });
  return true;
}

// An access key: its WM_SYSCHAR does not go on to the menu bar.
static bool g_sysCharTaken = false;

bool Form::KeyMessage(UINT m, WPARAM w, LPARAM l, Control* target) {
  (void)l;
  // A true result means the key is handled here.
  int16_t shift = Container::ShiftState();
  bool self = target == this;
  if (m == WM_SYSKEYDOWN) g_sysCharTaken = false;
  if (m == WM_KEYDOWN || m == WM_SYSKEYDOWN) swallowChar_ = false;
  if (m == WM_SYSKEYDOWN && ((w >= 'A' && w <= 'Z') || (w >= '0' && w <= '9')) && AccessKey(static_cast<char>(w)))
    return g_sysCharTaken = true;
  // Alt, F10 and Alt+letter go on to DefWindowProc, which enters the menu bar.
  if (m == WM_SYSCHAR) return std::exchange(g_sysCharTaken, false);
  if (m == WM_KEYDOWN || m == WM_SYSKEYDOWN) {
    int16_t code = static_cast<int16_t>(w);
    if (keyPreview_ && !self && Events.KeyDown) {
      Events.KeyDown(code, shift);
      if (code == 0) return true;
    }
    // Bit 1 of shift reverses the direction. With bit 2 or 4 set, the key is not a Tab move.
    if (code == VK_TAB && !(shift & 6)) {
      Tab(shift & 1);
      return true;
    }
    if (DefaultKey(code, target)) {
      swallowChar_ = true;
      return true;
    }
    if (self) {
      if (Events.KeyDown) Events.KeyDown(code, shift);
    } else if (target->Kind() == ControlKind::PictureBox) {
      auto* p = static_cast<PictureBox*>(target);
      if (p->Events.KeyDown) p->Events.KeyDown(code, shift);
    } else if (auto* uc = EnclosingUserControl(target->hWnd())) {
      uc->KeyDown(code, shift);
    }
    // A WM_SYSKEYDOWN returns false, so it still reaches DefWindowProc.
    return m == WM_KEYDOWN;
  }
  if (m == WM_CHAR || m == WM_SYSCHAR) {
    int16_t ascii = static_cast<int16_t>(w);
    // Tab's character is consumed, because the key-down already moved the focus.
    if (ascii == 9) return true;
    if (swallowChar_ && (ascii == 13 || ascii == 27)) {
      swallowChar_ = false;
      return true;
    }
    if (keyPreview_ && !self && Events.KeyPress) {
      Events.KeyPress(ascii);
      if (ascii == 0) return true;
    }
    if (self) {
      if (Events.KeyPress) Events.KeyPress(ascii);
    } else if (target->Kind() == ControlKind::PictureBox) {
      auto* p = static_cast<PictureBox*>(target);
      if (p->Events.KeyPress) p->Events.KeyPress(ascii);
    } else if (auto* uc = EnclosingUserControl(target->hWnd())) {
      uc->KeyPress(ascii);
    }
    return true;
  }
  if (m == WM_KEYUP) {
    int16_t code = static_cast<int16_t>(w);
    if (keyPreview_ && !self && Events.KeyUp) {
      Events.KeyUp(code, shift);
      if (code == 0) return true;
    }
    if (self) {
      if (Events.KeyUp) Events.KeyUp(code, shift);
    } else if (target->Kind() == ControlKind::PictureBox) {
      auto* p = static_cast<PictureBox*>(target);
      if (p->Events.KeyUp) p->Events.KeyUp(code, shift);
    } else if (auto* uc = EnclosingUserControl(target->hWnd())) {
      uc->KeyUp(code, shift);
    }
    return true;
  }
  return false;
}

// Focus events: LostFocus of the old control, then GotFocus of the new; a
// user control's EnterFocus comes before its constituent's GotFocus and its
// ExitFocus after the constituent's LostFocus.
void Container::FocusChange(bool gained, HWND other) {
  // mine and theirs are the user controls around this window and around the other window of the
  // focus change.
  UserControl* mine = EnclosingUserControl(hwnd_);
  UserControl* theirs = EnclosingUserControl(other);
  auto raise = [&](bool got) {
    switch (Kind()) {
      case ControlKind::Form: {
        auto* f = static_cast<Form*>(this);
        if (suppressFormFocus) return;
        auto& e = got ? f->Events.GotFocus : f->Events.LostFocus;
        if (e) e();
        break;
      }
      case ControlKind::PictureBox: {
        auto* p = static_cast<PictureBox*>(this);
        auto& e = got ? p->Events.GotFocus : p->Events.LostFocus;
        if (e) e();
        break;
      }
      case ControlKind::UserControl:
      case ControlKind::PropertyPage: {
        auto* u = static_cast<UserControl*>(this);
        if (got) u->GotFocus();
        else u->LostFocus();
        break;
      }
      default: break;
    }
  };
  if (gained) {
    // The loop body runs at most once because of its break. EnterFocus is raised only when the
    // focus arrives from outside the user control, and not from a user control nested inside it.
    for (UserControl* u = mine; u && u != theirs; u = u->container_ ? EnclosingUserControl(u->container_->hWnd()) : nullptr) {
      if (theirs && IsChild(u->hWnd(), theirs->hWnd())) break;
      u->EnterFocus();
      break;
    }
    raise(true);
  } else {
    raise(false);
    // ExitFocus is raised after LostFocus only when the focus leaves this user control for a
    // window outside it.
    if (mine && mine != theirs && !(theirs && IsChild(mine->hWnd(), theirs->hWnd()))) mine->ExitFocus();
  }
}

}  // namespace plat::rt
