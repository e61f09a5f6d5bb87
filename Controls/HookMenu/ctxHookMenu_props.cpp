// ctxHookMenu as a control of the run time: a new instance's settings, the
// settings and picture store in the property bag, the design-time size, the
// menu controls of the form it is placed on.
#include <memory>

#include "Controls/HookMenu/ctxHookMenu.h"
#include "Controls/shared/FontConvert.h"
#include "platform/gdi/gdi_core.h"
#include "platform/runtime/core/err.h"
#include "platform/runtime/core/stdfont.h"
#include "platform/runtime/core/stdpicture.h"
#include "platform/runtime/form.h"
#include "platform/runtime/menu.h"

using namespace plat;
using namespace plat::rt;

namespace {

// An empty picture maps to an empty runtime picture rather than a wrapper around nothing.
rt::Picture ToRuntime(const cMemDC::Picture& p) { return p ? std::make_shared<StdPicture>(p) : rt::Picture(); }

cMemDC::Picture FromRuntime(const rt::Picture& p) {
  // Null pictures and pictures of type 0 come back empty.
  if (!p || p->Type() == 0) return {};
  return p->Ole();
}

// A small picture of a menu that shows the control on a form in the designer.
rt::Picture DesignGlyph() {
  // A 32 by 32 image: a one-pixel outline, a bar across rows 2 to 8, and a column at x 2..4 from
  // row 10. Text lines run on rows 14, 19, 24 and 29 between x 6 and 25. Earlier tests win where
  // they overlap.
  uint32_t px[32 * 32];
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) {
      bool edge = x == 0 || y == 0 || x == 31 || y == 31;
      bool bar = y >= 2 && y < 9 && x > 0 && x < 31;
      bool line = y > 11 && (y - 12) % 5 == 2 && x >= 6 && x < 26;
      bool column = y > 9 && x >= 2 && x < 5;
      px[y * 32 + x] = edge ? 0xFF404040u : bar ? 0xFF316AC5u : line ? 0xFF202020u : column ? 0xFFD8D4CCu : 0xFFFFFFFFu;
    }
  return StdPicture::FromPixels(32, 32, px);
}

}  // namespace

// A set source_ replaces the form scan entirely. Otherwise each menu control on the parent form is
// listed in form order, with index -1 for one that is not an array element. With no parent form
// the list is empty.
std::vector<ctxHookMenu::MenuControl> ctxHookMenu::MenuControlsFn::operator()() const {
  if (source_) return source_();
  std::vector<MenuControl> r;
  Form* f = owner_.ParentForm();
  if (!f) return r;
  for (Control* c : f->Controls()) {
    if (c->Kind() != ControlKind::Menu) continue;
    const auto* m = static_cast<const rt::Menu*>(c);
    r.push_back(MenuControl{m->Name(), m->IsArrayElement() ? m->Index() : -1, m->Caption()});
  }
  return r;
}

// Builds the entry from name and array index only, with an empty caption, and stores the picture
// under the key GetMenuKey returns for it.
void ctxHookMenu::SetBitmap(const rt::Menu& Menu, const cMemDC::Picture& Pic, int32_t MaskColor) {
  SetBitmapByCaption(GetMenuKey(MenuControl{Menu.Name(), Menu.IsArrayElement() ? Menu.Index() : -1, ""}), Pic,
                     MaskColor);
}

void ctxHookMenu::WritePictureProperty(PropertyBag& bag, const std::string& key, const cMemDC::Picture& pic) {
  // Type 3 is the OLE icon type. Other pictures, and no picture, are written as they are against
  // an empty default.
  if (!pic || pic->Type() != 3) {
    bag.WriteProperty(key, Variant(ToRuntime(pic)), Variant(rt::Picture()));
    return;
  }
  ICONINFO ii;
  // An icon is stored as its colour and mask bitmaps in a nested bag saved as bytes. If
  // GetIconInfo fails nothing is written, and reading then gives the empty default.
  if (!GetIconInfo(HICON(pic->Handle()), &ii)) return;
  PropertyBag inner;
  inner.WriteProperty("c", Variant(ToRuntime(cMemDC::BitmapToPicture(ii.hbmColor))));
  inner.WriteProperty("m", Variant(ToRuntime(cMemDC::BitmapToPicture(ii.hbmMask))));
  bag.WriteProperty(key, Variant(inner.Contents()));
}

cMemDC::Picture ctxHookMenu::ReadPictureProperty(const PropertyBag& bag, const std::string& key) {
  Variant v = bag.ReadProperty(key, Variant(rt::Picture()));
  // Anything but a byte array is a plain picture; a byte array is the nested icon bag that
  // WritePictureProperty makes.
  if (v.Type() != VarType::ByteArray) return FromRuntime(v.ToPicture());
  PropertyBag inner;
  inner.Contents(v.ToBytes());
  cMemDC::Picture c = FromRuntime(inner.ReadProperty("c").ToPicture());
  cMemDC::Picture m = FromRuntime(inner.ReadProperty("m").ToPicture());
  ICONINFO ii;
  // The icon is rebuilt from the two bitmaps, with a null handle for a missing part. If
  // CreateIconIndirect fails the result is an empty picture.
  ii.fIcon = 1;
  ii.hbmColor = c ? HBITMAP(c->Handle()) : HBITMAP();
  ii.hbmMask = m ? HBITMAP(m->Handle()) : HBITMAP();
  HICON icon = CreateIconIndirect(&ii);
  return icon ? cMemDC::IconToPicture(icon) : cMemDC::Picture();
}

// Defaults for a newly placed control. BitmapSize 16, DrawStyle 1, MenuDrawStyle 1 and the shadow
// on match the defaults that ReadProperties and WriteProperties use. All user colours start at 0,
// their stored default.
void ctxHookMenu::InitProperties() {
  SelectDisabled(true);
  BitmapSize(16);
  UseSystemFont(true);
  Font(DefaultFont());
  Init(ContainerHwnd());
  DisplayShadow_ = true;
  DrawStyle_ = 1;
  MenuDrawStyle_ = 1;
  UserSideBarColour_ = UserTopMenuBackColour_ = UserTopMenuSelectedColour_ = UserTopMenuHotColour_ =
      UserTopMenuHotBorderColour_ = UserMenuBorderColour_ = UserCheckBackColour_ = UserCheckBorderColour_ =
          UserGradientOne_ = UserGradientTwo_ = UserSelectedItemForeColour_ = UserSelectedMenuBackColour_ =
              UserSelectedMenuBorderColour_ = 0;
  UserUseGradient_ = UserUseTopMenuGradient_ = false;
  RightToLeft_ = false;
}

void ctxHookMenu::ReadProperties(PropertyBag& b) {
  // Each setting is then read in its own closure handed to Resume.
  m_colBitmaps.clear();  // a reload starts from the stored entries alone
  auto step = [](const std::function<void()>& f) { Resume(f); };
  step([&] { SelectDisabled(b.ReadProperty("SelectDisabled", Variant(true)).ToBool()); });
  step([&] { BitmapSize(b.ReadProperty("BitmapSize", Variant(int32_t{16})).ToLong()); });
  step([&] {
    // Entries are numbered from 1 to BmpCount, as WriteProperties numbers them. A missing key
    // defaults to "#" plus the number; e.g. entry 3 gets "#3".
    const int32_t n = b.ReadProperty("BmpCount", Variant(int32_t{0})).ToLong();
    for (int32_t i = 1; i <= n; ++i) {
      const std::string k = std::to_string(i);
      BitmapEntry e;
      // The picture read has its own Resume call, apart from the mask and key reads of the same
      // entry.
      Resume([&] { e.Pic = ReadPictureProperty(b, "Bmp:" + k); });
      e.Mask = b.ReadProperty("Mask:" + k, Variant(int32_t{0})).ToLong();
      e.Key = b.ReadProperty("Key:" + k, Variant("#" + k)).ToString();
      // Keys are unique in the store: a second entry under one key is refused.
      bool taken = false;
      for (const BitmapEntry& o : m_colBitmaps) taken = taken || o.Key == e.Key;
      // When keys repeat, the first stored entry is the one kept.
      if (!taken) m_colBitmaps.push_back(std::move(e));
    }
  });
  step([&] { UseSystemFont(b.ReadProperty("UseSystemFont", Variant(true)).ToBool()); });
  step([&] {
    Variant f = b.ReadProperty("Font", Variant(ToStdFont(DefaultFont())));
    if (f.ToFont()) Font(FromStdFont(*f.ToFont()));
  });
  step([&] { DrawStyle_ = b.ReadProperty("DrawStyle", Variant(int32_t{1})).ToLong(); });
  step([&] { MenuDrawStyle_ = b.ReadProperty("MenuDrawStyle", Variant(int32_t{1})).ToLong(); });
  step([&] { DisplayShadow_ = b.ReadProperty("DisplayShadow", Variant(true)).ToBool(); });
  step([&] { AutoColumn_ = b.ReadProperty("AutoColumn", Variant(int16_t{0})).ToInteger(); });
  // Init runs only after the size, font, style, shadow and column settings above are read.
  step([&] { Init(ContainerHwnd()); });
  // User colours and flags are read directly with 0 or false as the default, outside Resume.
  auto colour = [&](const char* key) { return b.ReadProperty(key, Variant(int32_t{0})).ToLong(); };
  UserSelectedMenuBackColour_ = colour("UserSelectedMenuBackColour");
  UserSelectedMenuBorderColour_ = colour("UserSelectedMenuBorderColour");
  UserTopMenuBackColour_ = colour("UserTopMenuBackColour");
  UserTopMenuSelectedColour_ = colour("UserTopMenuSelectedColour");
  UserTopMenuHotColour_ = colour("UserTopMenuHotColour");
  UserTopMenuHotBorderColour_ = colour("UserTopMenuHotBorderColour");
  UserMenuBorderColour_ = colour("UserMenuBorderColour");
  UserCheckBackColour_ = colour("UserCheckBackColour");
  UserCheckBorderColour_ = colour("UserCheckBorderColour");
  UserGradientOne_ = colour("UserGradientOne");
  UserGradientTwo_ = colour("UserGradientTwo");
  UserUseGradient_ = b.ReadProperty("UserUseGradient", Variant(false)).ToBool();
  UserUseTopMenuGradient_ = b.ReadProperty("UserUseTopMenuGradient", Variant(false)).ToBool();
  UserSelectedItemForeColour_ = colour("UserSelectedItemForeColour");
  UserSideBarColour_ = colour("UserSideBarColour");
  RightToLeft_ = b.ReadProperty("RightToLeft", Variant(false)).ToBool();
}

void ctxHookMenu::WriteProperties(PropertyBag& b) {
  auto step = [](const std::function<void()>& f) { Resume(f); };
  step([&] { b.WriteProperty("SelectDisabled", Variant(SelectDisabled_), Variant(true)); });
  step([&] { b.WriteProperty("BitmapSize", Variant(BitmapSize_), Variant(int32_t{16})); });
  // The count is written with no default value, and is 0 when the store is empty.
  step([&] { b.WriteProperty("BmpCount", Variant(static_cast<int32_t>(m_colBitmaps.size()))); });
  for (size_t i = 0; i < m_colBitmaps.size(); ++i) {
    const BitmapEntry& e = m_colBitmaps[i];
    const std::string k = std::to_string(i + 1);
    step([&] { WritePictureProperty(b, "Bmp:" + k, e.Pic); });
    step([&] { b.WriteProperty("Mask:" + k, Variant(e.Mask), Variant(int32_t{0})); });
    // The default "#" plus number matches ReadProperties' default, so an entry keyed by that name
    // reads back with the same key.
    step([&] { b.WriteProperty("Key:" + k, Variant(e.Key), Variant("#" + k)); });
  }
  step([&] { b.WriteProperty("UseSystemFont", Variant(UseSystemFont_), Variant(true)); });
  step([&] { b.WriteProperty("Font", Variant(ToStdFont(m_oFont)), Variant(ToStdFont(DefaultFont()))); });
  step([&] { b.WriteProperty("DrawStyle", Variant(DrawStyle_), Variant(int32_t{1})); });
  step([&] { b.WriteProperty("DisplayShadow", Variant(DisplayShadow_), Variant(true)); });
  step([&] { b.WriteProperty("MenuDrawStyle", Variant(MenuDrawStyle_), Variant(int32_t{1})); });
  step([&] { b.WriteProperty("AutoColumn", Variant(AutoColumn_), Variant(int16_t{0})); });
  // Colours use 0 as the default, matching ReadProperties.
  auto colour = [&](const char* key, int32_t v) { b.WriteProperty(key, Variant(v), Variant(int32_t{0})); };
  colour("UserSelectedMenuBackColour", UserSelectedMenuBackColour_);
  colour("UserSelectedMenuBorderColour", UserSelectedMenuBorderColour_);
  colour("UserTopMenuBackColour", UserTopMenuBackColour_);
  colour("UserTopMenuSelectedColour", UserTopMenuSelectedColour_);
  colour("UserTopMenuHotColour", UserTopMenuHotColour_);
  colour("UserTopMenuHotBorderColour", UserTopMenuHotBorderColour_);
  colour("UserMenuBorderColour", UserMenuBorderColour_);
  colour("UserCheckBackColour", UserCheckBackColour_);
  colour("UserCheckBorderColour", UserCheckBorderColour_);
  colour("UserGradientOne", UserGradientOne_);
  colour("UserGradientTwo", UserGradientTwo_);
  b.WriteProperty("UserUseGradient", Variant(UserUseGradient_), Variant(false));
  b.WriteProperty("UserUseTopMenuGradient", Variant(UserUseTopMenuGradient_), Variant(false));
  colour("UserSelectedItemForeColour", UserSelectedItemForeColour_);
  colour("UserSideBarColour", UserSideBarColour_);
  b.WriteProperty("RightToLeft", Variant(RightToLeft_), Variant(false));
}

// The designer shows the control as a square of the edge width plus 32
// pixels, whatever size it is given.
void ctxHookMenu::Resize() {
  if (!Image1.Picture()) Image1.Picture(DesignGlyph());
  // The factor 15 scales pixels into the units InnerWidth and Size use; e.g. edge width 2 gives 34
  // × 15 = 510.
  const float edge = static_cast<float>(m_lEdgeWidth + 32) * 15.0f;
  // Size is set only when it differs from the current one.
  if (InnerWidth() != edge || InnerHeight() != edge) Size(edge, edge);
}

void ctxHookMenu::Terminate() {
  // Clears the global only if it still points to this instance. cMenuHook::After returns early
  // while g_oHookMenu is null, so popups are then no longer attached.
  if (g_oHookMenu == this) g_oHookMenu = nullptr;
}
