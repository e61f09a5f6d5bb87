/*
 * Shows a list of captioned nodes as one tall image on picMain, which slides inside picFrame under
 * the VS scroll bar. Each node holds a collection of entries that are either "name|info" text or
 * pictures. Refresh lays out and paints every node and records each node's top, which NodeAt,
 * GlyphRect and the mouse handlers rely on, so hit tests follow the last Refresh. Clicking a
 * node's glyph or double-clicking its header toggles it; clicking a text entry highlights its name
 * cell and shows its info in the read-only txtInfo. Subclassers attached in ReadProperties pass
 * the mouse wheel in for scrolling.
 */
#include "Controls/widgets/QTreeList.h"

#include <algorithm>
#include <cmath>

#include "platform/base/vbmath.h"
#include "platform/gdi/gdi.h"
#include "platform/runtime/core/stdfont.h"
#include "platform/runtime/core/stdpicture.h"

using namespace plat;
using namespace plat::rt;

QTreeList::QTreeList() {
  ScaleMode(3);
  BackColor(0xC8C8C8u);
  Layout({
      Row("picFrame", picFrame, px(1, 1, 100, 100), "BackColor = &HFFFFFF  ScaleMode = 3  BorderStyle = 0  TabStop = False"),
      Row("picMain", picMain, px(0, 0, 100, 100),
          "BackColor = &HFFFFFF  ScaleMode = 3  BorderStyle = 0  AutoRedraw = True  TabStop = False")
          .In(picFrame),
      Row("txtInfo", txtInfo, px(0, 0, 40, 14), "BorderStyle = 0  BackColor = &HFFFFFF  Visible = False")
          .In(picMain),
      Row("VS", VS, px(100, 1, 16, 100), "SmallChange = 1  LargeChange = 1"),
  });
  picMain.Events.MouseDown = [this](int16_t, int16_t, float X, float Y) { picMain_MouseDown(X, Y); };
  // DblClick supplies no position, so the last pointer y is kept for picMain_DblClick.
  picMain.Events.MouseMove = [this](int16_t, int16_t, float, float Y) { lastY_ = Y; };
  picMain.Events.DblClick = [this] { picMain_DblClick(); };
  // picMain keeps the frame's size until Refresh sets its height to fit the content.
  picFrame.Events.Resize = [this] { picMain.Move(0, 0, picFrame.ScaleWidth(), picFrame.ScaleHeight()); };
  // VS runs from 0 down to a negative Max, so its value is picMain's top, and scrolling down moves
  // the content up.
  VS.Events.Change = [this] { picMain.Move(0, VS.Value()); };
  VS.Events.Scroll = [this] { picMain.Move(0, VS.Value()); };
  // Focusing the info box selects all of its text.
  txtInfo.Events.GotFocus = [this] {
    txtInfo.SelStart(0);
    txtInfo.SelLength(static_cast<int32_t>(txtInfo.Text().size()));
  };
}

// These setters only store and notify; the layout changes at the next Refresh.
void QTreeList::ItemHeadHeight(int32_t v) {
  ItemHeadHeight_ = v;
  PropertyChanged("ItemHeadHeight");
}
void QTreeList::ItemHeight(int32_t v) {
  ItemHeight_ = v;
  PropertyChanged("ItemHeight");
}
void QTreeList::ItemWidth(int32_t v) {
  ItemWidth_ = v;
  PropertyChanged("ItemWidth");
}

void QTreeList::InitProperties() {
  ItemWidth_ = 60;
  ItemHeight_ = 17;
  ItemHeadHeight_ = 17;
}

void QTreeList::ReadProperties(PropertyBag& b) {
  ItemHeadHeight_ = b.ReadProperty("ItemHeadHeight", Variant(int32_t(17))).ToLong();
  ItemHeight_ = b.ReadProperty("ItemHeight", Variant(int32_t(17))).ToLong();
  ItemWidth_ = b.ReadProperty("ItemWidth", Variant(int32_t(60))).ToLong();
  // The wheel handlers are attached here, after the properties load, and released in Terminate.
  m_cSubclass = std::make_unique<cSubclass>();
  m_cSubclass->Events.MouseWheel = [this](bool& bUP) { m_cSubclass_MouseWheel(bUP); };
  m_cSubclass->AddSubclass(picMain.hWnd());
  m_cSubclassSB = std::make_unique<cSubclass>();
  m_cSubclassSB->Events.MouseWheel = [this](bool& bUP) { m_cSubclassSB_MouseWheel(bUP); };
  m_cSubclassSB->AddSubclass(VS.hWnd());
}

void QTreeList::Terminate() {
  m_cSubclass.reset();
  m_cSubclassSB.reset();
}

void QTreeList::WriteProperties(PropertyBag& b) {
  b.WriteProperty("ItemHeadHeight", Variant(ItemHeadHeight_), Variant(int32_t(17)));
  b.WriteProperty("ItemHeight", Variant(ItemHeight_), Variant(int32_t(17)));
  b.WriteProperty("ItemWidth", Variant(ItemWidth_), Variant(int32_t(60)));
}

void QTreeList::Resize() {
  float w = ScaleWidth(), h = ScaleHeight();
  // The frame keeps a 1-pixel border and leaves a 16-pixel column on the right for VS; max keeps
  // sizes non-negative on a tiny control.
  picFrame.Move(1, 1, std::max(0.0f, w - 2 - 16), std::max(0.0f, h - 2));
  VS.Move(w - 16, 1, 16, std::max(0.0f, h - 2));
}

void QTreeList::AddNode(const std::string& ItemName) {
  nodes_.push_back(Node{});
  nodes_.back().caption = ItemName;
}

bool QTreeList::AddEntry(int32_t& NodeIndex, const Variant& item, std::string& key, int32_t Index) {
  if (nodes_.empty()) return false;
  // The node index is clamped and written back: 7 with three nodes becomes 2.
  NodeIndex = std::clamp(NodeIndex, 0, NodeCount() - 1);
  Collection& c = nodes_[static_cast<size_t>(NodeIndex)].entries;
  if (c.Count() == 0) {
    c.Add(item, key);
    return true;
  }
  // An Index of 0 or below appends. Below the count, the index goes to the collection's Add; at or
  // past the count, the entry is appended, so with five entries Index 3 passes the index and Index
  // 5 appends.
  if (Index <= 0) Index = c.Count();
  if (Index < c.Count())
    c.Add(item, key, Index);
  else
    c.Add(item, key);
  return true;
}

void QTreeList::AddNodeInfo(int32_t& NodeIndex, const std::string& ItemName, const std::string& ItemInfo,
                            std::string& ItemKey, int32_t Index) {
  if (nodes_.empty()) return;
  // An empty key becomes the name and is written back to the caller. The text is stored as
  // name|info, the form Part splits, so a '|' inside the name moves the split.
  if (ItemKey.empty()) ItemKey = ItemName;
  AddEntry(NodeIndex, Variant(ItemName + "|" + ItemInfo), ItemKey, Index);
}

void QTreeList::AddNodeInfo(int32_t& NodeIndex, const std::string& ItemName, const std::string& ItemInfo) {
  std::string key;
  AddNodeInfo(NodeIndex, ItemName, ItemInfo, key, 0);
}

void QTreeList::AddNodePic(int32_t& NodeIndex, const plat::rt::Picture& ItemPic, std::string& ItemKey, int32_t Index) {
  if (nodes_.empty()) return;
  // Without a key, the picture object's address in decimal is used as the key.
  if (ItemKey.empty()) ItemKey = std::to_string(reinterpret_cast<uintptr_t>(ItemPic.get()));
  AddEntry(NodeIndex, Variant(ItemPic), ItemKey, Index);
}

RECT QTreeList::GlyphRect(int32_t i) const {
  // A 9-pixel box at x 4, centred in the header: with a header of 17 it runs from top + 4 up to
  // top + 13.
  int32_t t = nodes_[static_cast<size_t>(i)].top + (ItemHeadHeight_ - 9) / 2;
  return RECT{4, t, 13, t + 9};
}

namespace {

// Only object variants are taken as pictures; anything else yields a null picture.
rt::Picture PictureOf(const Variant& v) { return v.Type() == VarType::Object ? v.ToPicture() : rt::Picture(); }

// The text of a text entry split at "|": part k, or "" when absent.
std::string Part(const std::string& s, int k) {
  // For example, "a|b|c" gives "a" for k = 0, "b" for 1, "c" for 2 and "" for 3.
  size_t a = 0;
  for (int i = 0; i < k; ++i) {
    a = s.find('|', a);
    if (a == std::string::npos) return "";
    ++a;
  }
  size_t b = s.find('|', a);
  return s.substr(a, b == std::string::npos ? std::string::npos : b - a);
}

HFONT MakeFont(const StdFont& f, bool bold) {
  HDC screen = GetDC(HWND{});
  int dpi = GetDeviceCaps(screen, LOGPIXELSY);
  ReleaseDC(HWND{}, screen);
  // The point size is rounded and converted to a negative pixel height, which asks for a character
  // height: 9 points at 96 dpi gives -12, and 96 is used when the screen reports no dpi.
  int32_t pts = static_cast<int32_t>(std::nearbyint(f.Size().ToDouble()));
  return CreateFont(-MulDiv(pts, dpi > 0 ? dpi : 96, 72), 0, 0, 0, bold ? 700 : f.Weight(), f.Italic(),
                    f.Underline(), f.Strikethrough(), static_cast<DWORD>(f.Charset()), 0, 0, PROOF_QUALITY, 0,
                    f.Name().c_str());
}

void FrameBox(HDC dc, int l, int t, int r, int b, HBRUSH br) {
  RECT rc{l, t, r, b};
  FrameRect(dc, &rc, br);
}

void Fill(HDC dc, int l, int t, int r, int b, HBRUSH br) {
  RECT rc{l, t, r, b};
  FillRect(dc, &rc, br);
}

void Text(HDC dc, const std::string& s, int l, int t, int r, int b, COLORREF c) {
  RECT rc{l, t, r, b};
  SetTextColor(dc, c);
  // Single line, centred vertically, with an ellipsis when the text does not fit.
  DrawTextEx(dc, s.c_str(), static_cast<int>(s.size()), &rc,
             DT_SINGLELINE | DT_VCENTER | DT_PATH_ELLIPSIS | DT_EDITCONTROL, nullptr);
}

// The folder glyph: a 9 x 9 box with a minus (open) or a plus (closed).
void Glyph(HDC dc, int x, int y, bool closed) {
  // Open nodes show a 5-pixel bar across row 4; closed ones add a bar down column 4, making a
  // plus.
  HBRUSH edge = CreateSolidBrush(0x808080), back = CreateSolidBrush(0xFFFFFF), mark = CreateSolidBrush(0);
  Fill(dc, x, y, x + 9, y + 9, back);
  FrameBox(dc, x, y, x + 9, y + 9, edge);
  Fill(dc, x + 2, y + 4, x + 7, y + 5, mark);
  if (closed) Fill(dc, x + 4, y + 2, x + 5, y + 7, mark);
  DeleteObject(edge);
  DeleteObject(back);
  DeleteObject(mark);
}

}  // namespace

void QTreeList::Refresh() {
  if (!Loaded()) return;
  const int32_t W = CLng(picFrame.ScaleWidth());
  int32_t T = 0;
  // Content height is one header per node plus one row per entry of open nodes: with heads and
  // rows of 17, one open node of three entries and one closed node give 17 + 51 + 17 = 85.
  for (const Node& n : nodes_) T += ItemHeadHeight_ + (n.closed ? 0 : ItemHeight_ * n.entries.Count());
  cDIB img;
  // When there is nothing to draw or the bitmap fails, the loop still runs to record node tops and
  // the picture layout.
  bool drawn = W > 0 && T > 0 && img.Create(W, T, 24, 0xFFFFFF);
  HDC dc = drawn ? img.hdc() : HDC{};
  std::shared_ptr<StdFont> f = picMain.Font() ? picMain.Font() : StdFont::New();
  HFONT normal = MakeFont(*f, false), bold = MakeFont(*f, true);
  HBRUSH head = CreateSolidBrush(0xD2D2D2), line = CreateSolidBrush(0xEBEBEB), cell = CreateSolidBrush(0xF2F2F2);
  HGDIOBJ oldFont{};
  if (drawn) {
    SetBkMode(dc, TRANSPARENT);
    oldFont = SelectObject(dc, bold);
  }
  rt::Picture pic;
  int32_t picW = 0, picH = 0, picY = 0;
  int32_t y = 0;
  for (size_t i = 0; i < nodes_.size(); ++i) {
    Node& n = nodes_[i];
    if (drawn) {
      Fill(dc, 0, y, W, y + ItemHeadHeight_, head);
      FrameBox(dc, 0, y, W, y + ItemHeadHeight_, line);
      SelectObject(dc, bold);
      // The caption is drawn in white one pixel down and right, then in black, giving an embossed
      // look.
      Text(dc, n.caption, 18, y + 1, W + 1, y + ItemHeadHeight_ + 1, 0xFFFFFF);
      Text(dc, n.caption, 17, y, W, y + ItemHeadHeight_, 0);
    }
    n.top = y;
    if (drawn) Glyph(dc, 4, y + (ItemHeadHeight_ - 9) / 2, n.closed);
    y += ItemHeadHeight_;
    if (n.closed) continue;
    for (int32_t k = 1; k <= n.entries.Count(); ++k) {
      const Variant& e = n.entries.Item(k);
      rt::Picture p = PictureOf(e);
      // A picture that is the only entry of the last node is not drawn as a row; it is sized to
      // fit and rendered after the bitmap is painted. Other pictures show their handle number as
      // text.
      if (p && i + 1 == nodes_.size() && n.entries.Count() == 1) {
        HDC cdc = hDC();
        // Width() and Height() are converted from hundredths of a millimetre to pixels, so 5080 at
        // 96 dpi gives 192. Scaling then keeps the aspect ratio: with W = 108 and a 200 x 100
        // image, the result is 100 x 50.
        int32_t w = CLng(p->Width() * GetDeviceCaps(cdc, LOGPIXELSX) / 2540.0);
        int32_t h = CLng(p->Height() * GetDeviceCaps(cdc, LOGPIXELSY) / 2540.0);
        if (w > W - 8) {
          picH = w > 0 ? CLng(static_cast<double>(h) * (W - 8) / w) : 0;
          picW = W - 8;
        } else {
          picW = w;
          picH = h;
        }
        pic = p;
        picY = y;
        continue;
      }
      std::string s = p ? std::to_string(p->Handle()) : e.ToString();
      if (drawn) {
        // The name cell is filled only up to ItemWidth_, while the line frame spans the full
        // width; the name is drawn in blue (0xFF0000 as a COLORREF), with the info to its right.
        Fill(dc, 0, y, ItemWidth_, y + ItemHeight_, cell);
        FrameBox(dc, 0, y, W, y + ItemHeight_, line);
        SelectObject(dc, normal);
        Text(dc, Part(s, 0), 4, y, ItemWidth_, y + ItemHeight_, 0xFF0000);
        Text(dc, Part(s, 1), ItemWidth_ + 4, y, W - 1, y + ItemHeight_, 0);
      }
      y += ItemHeight_;
    }
  }
  // The picture replaces its row's height with its own height plus 4 pixels of margin.
  int32_t contentH = pic ? T - ItemHeight_ + picH + 4 : T;
  picMain.Move(picMain.Left(), picMain.Top(), picMain.Width(), static_cast<float>(std::max(0, contentH)));
  // Dropping the old Picture before Cls clears the previous drawing entirely. Keeping the new
  // image as the Picture afterwards lets the Cls in picMain_MouseDown remove a highlight without a
  // full Refresh.
  picMain.Picture(rt::Picture());
  picMain.Cls();
  if (drawn) {
    SelectObject(dc, oldFont);
    img.Paint(picMain.hDC(), 0, 0);
  }
  if (pic && picW > 0 && picH > 0) {
    HDC t = picMain.hDC();
    int old = SetStretchBltMode(t, HALFTONE);
    pic->Render(t, CLng((W - picW) / 2.0), picY + 2, picW, picH, 0, pic->Height(), pic->Width(), -pic->Height());
    SetStretchBltMode(t, old);
  }
  picMain.Picture(picMain.Image());
  DeleteObject(normal);
  DeleteObject(bold);
  DeleteObject(head);
  DeleteObject(line);
  DeleteObject(cell);
  // scroll range
  float frameH = picFrame.ScaleHeight(), mainH = picMain.Height();
  if (mainH > frameH) {
    VS.Min(0);
    // Max is negative: a frame of 100 and content of 250 give -150, the lowest top picMain can
    // take.
    VS.Max(CInt(frameH - mainH));
    VS.Enabled(true);
  } else {
    VS.Enabled(false);
    // Content that fits is shown from the top, with scrolling turned off.
    picMain.Move(0, 0);
  }
  picMain.Refresh();
}

void QTreeList::ScrollTo(int32_t top) {
  // The value is cut to 16 bits for the scroll bar.
  VS.Value(static_cast<int16_t>(top));
  picMain.Move(0, VS.Value());
}

void QTreeList::m_cSubclass_MouseWheel(bool& bUP) {
  if (!VS.Enabled()) return;
  int32_t v = VS.Value();
  // Up moves toward 0 by one row, no higher than 0; down moves one row toward Max, no lower than
  // Max. From -10 with rows of 17, up gives 0 and down gives -27.
  if (bUP)
    v = std::min(0, v + ItemHeight_);
  else
    v = std::max(static_cast<int32_t>(VS.Max()), v - ItemHeight_);
  ScrollTo(v);
}

int32_t QTreeList::NodeAt(float y) const {
  // Finds the last node whose top is at or above y, relying on Refresh having stored the tops in
  // ascending order; returns -1 when y is above the first node or there are no nodes.
  int32_t found = -1;
  for (size_t i = 0; i < nodes_.size(); ++i)
    if (static_cast<float>(nodes_[i].top) <= y) found = static_cast<int32_t>(i);
  return found;
}

void QTreeList::ToggleNode(int32_t i) {
  nodes_[static_cast<size_t>(i)].closed = !nodes_[static_cast<size_t>(i)].closed;
  Refresh();
}

void QTreeList::picMain_DblClick() {
  int32_t i = NodeAt(lastY_);
  if (i < 0) return;
  float d = lastY_ - static_cast<float>(nodes_[static_cast<size_t>(i)].top);
  // Only double-clicks on the header band, from its top through ItemHeadHeight inclusive, toggle
  // the node.
  if (d >= 0 && d <= static_cast<float>(ItemHeadHeight_)) ToggleNode(i);
}

void QTreeList::picMain_MouseDown(float X, float Y) {
  lastY_ = Y;
  int32_t i = NodeAt(Y);
  if (i < 0) return;
  const Node& n = nodes_[static_cast<size_t>(i)];
  RECT g = GlyphRect(i);
  if (X >= static_cast<float>(g.left) && X < static_cast<float>(g.right) && Y >= static_cast<float>(g.top) &&
      Y < static_cast<float>(g.bottom)) {
    ToggleNode(i);
    return;
  }
  int32_t d = CLng(Y - static_cast<float>(n.top));
  // A click on the header outside the glyph clears the highlight and hides the info box.
  if (d >= 0 && d <= ItemHeadHeight_) {
    picMain.Cls();
    txtInfo.Visible(false);
    return;
  }
  if (n.closed || ItemHeight_ <= 0) return;
  // The entry index comes from the offset: with header and rows of 17, d = 40 gives 1, the second
  // entry (Item(2), since the collection counts from 1).
  int32_t e = (d - ItemHeadHeight_) / ItemHeight_;
  if (e < 0 || e >= n.entries.Count()) return;
  const Variant& item = n.entries.Item(e + 1);
  // Picture entries take no highlight.
  if (PictureOf(item)) return;
  picMain.Cls();
  int32_t r = n.top + ItemHeadHeight_ + e * ItemHeight_;
  HDC dc = picMain.hDC();
  // The name cell is inverted, then XORed with a blue brush, leaving 1 pixel unchanged above and
  // below within the row.
  PatBlt(dc, 0, r + 1, ItemWidth_, ItemHeight_ - 2, DSTINVERT);
  HBRUSH blue = CreateSolidBrush(0xFF0000);
  HGDIOBJ ob = SelectObject(dc, blue);
  PatBlt(dc, 0, r + 1, ItemWidth_, ItemHeight_ - 2, PATINVERT);
  SelectObject(dc, ob);
  DeleteObject(blue);
  picMain.Refresh();
  txtInfo.Text(Part(item.ToString(), 1));
  // The info box is read-only and sits right of the name cell; taking focus selects all of its
  // text through the GotFocus handler.
  txtInfo.Locked(true);
  txtInfo.Move(static_cast<float>(ItemWidth_ + 4), static_cast<float>(r + 2),
               std::max(0.0f, picMain.ScaleWidth() - static_cast<float>(ItemWidth_) - 2),
               static_cast<float>(std::max(0, ItemHeight_ - 3)));
  txtInfo.Visible(true);
  txtInfo.SetFocus();
}
