#include "platform/user/clipboard/clipboard.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "platform/base/handles.h"
#include "platform/base/text.h"
#include "platform/base/trace.h"
#include "platform/gdi/gdi_core.h"
#include "platform/kernel/global.h"
#include "platform/user/clipboard/clip_image.h"
#include "platform/user/clipboard/packed_dib.h"
#include "platform/user/clipboard/system_clipboard.h"

namespace plat {
namespace {

constexpr UINT kDrawClipboard = 0x0308;   // WM_DRAWCLIPBOARD
constexpr UINT kChangeCbChain = 0x030D;   // WM_CHANGECBCHAIN

struct Item {
  UINT format;
  uint32_t handle;
};

struct Board {
  bool open = false;
  HWND opener;
  HWND owner;
  bool changed = false;        // emptied since opened: publish on close
  std::vector<Item> placed;    // handed over, in the order placed
  std::vector<Item> made;      // synthesised or imported, owned likewise
  // The contents are another program's: what the system clipboard offers.
  bool foreign = false;
  bool foreignImage = false;
  bool foreignText = false;
  bool imported = false;       // foreign image converted (or refused) when first asked for
  bool stale = true;           // the system clipboard changed since we looked
  const void* seen = nullptr;  // the system's contents last looked at
  bool publishing = false;
  clip::SystemClipboard* system = nullptr;  // null: the program's own clipboard
  DWORD sequence = 1;
  HWND viewer;
  clip::WindowHooks hooks;
};

Board& B() {
  static Board* b = new Board();  // lives to the end of the process
  return *b;
}

void NoticeChange() {
  Board& b = B();
  ++b.sequence;
  if (b.viewer && b.hooks.post) b.hooks.post(b.viewer, kDrawClipboard, 0, 0);
}

void FreeHandle(const Item& it) {
  if (it.format == CF_BITMAP) {
    DeleteObject(HGDIOBJ(HBITMAP(it.handle)));
  } else {
    GlobalFree(HGLOBAL(it.handle));
  }
}

void FreeMade() {
  Board& b = B();
  for (const Item& it : b.made) FreeHandle(it);
  b.made.clear();
}

void FreeAll() {
  Board& b = B();
  FreeMade();
  for (const Item& it : b.placed) FreeHandle(it);
  b.placed.clear();
}

// The picture types read, in the order tried: lossless ones first. The
// content decides how the bytes are decoded, the type only which are fetched.
std::vector<std::string> ReadTypes(const std::vector<std::string>& offered) {
  static const char* const kTypes[][4] = {
      {"image/png"}, {"image/bmp", "image/x-bmp", "image/x-ms-bmp", "image/x-win-bitmap"},
      {"image/tiff", "image/x-tiff"}, {"image/gif"}, {"image/jpeg", "image/jpg", "image/pjpeg"}};
  std::vector<std::string> out;
  for (const auto& names : kTypes)
    for (const char* name : names)
      for (const std::string& t : offered)
        if (name && LCase(t) == name && std::find(out.begin(), out.end(), t) == out.end()) out.push_back(t);
  return out;
}

// Takes up a change of the system clipboard made by another program. While
// the clipboard is open its contents stay as they are (handles given out
// stay valid); a change is taken up after it is closed.
void Sync() {
  Board& b = B();
  if (b.open || !b.system) return;
  const void* md = b.system->Current();
  if (md != b.seen) {
    // Some platforms change the data without a signal we have seen yet.
    if (!b.stale) NoticeChange();
    b.stale = true;
  }
  if (!b.stale) return;
  b.stale = false;
  b.seen = md;
  FreeAll();
  b.foreign = true;
  b.imported = false;
  b.owner = HWND();
  b.foreignImage = false;
  b.foreignText = false;
  if (!md) return;
  b.foreignText = b.system->HasText();
  b.foreignImage = !ReadTypes(b.system->ImageTypes()).empty();
}

const Item* Find(const std::vector<Item>& v, UINT format) {
  for (const Item& it : v)
    if (it.format == format) return &it;
  return nullptr;
}

const Item* FindAny(UINT format) {
  Board& b = B();
  if (const Item* it = Find(b.placed, format)) return it;
  return Find(b.made, format);
}

// Converts the foreign image when its data is first asked for, once for
// these contents (a picture that does not decode stays without data): the
// first of the types offered, in the order of ReadTypes, that decodes.
void ImportForeignImage() {
  Board& b = B();
  if (!b.foreign || !b.foreignImage || b.imported) return;
  b.imported = true;
  HGLOBAL dib;
  if (b.system)
    for (const std::string& type : ReadTypes(b.system->ImageTypes())) {
      const std::vector<uint8_t> bytes = b.system->ImageBytes(type);
      if ((dib = clip::DIBFromImageFile(bytes.data(), bytes.size()))) break;
    }
  if (dib) b.made.push_back({CF_DIB, dib.v});
}

// The formats listed. Listing converts nothing: another program's picture is
// listed by its types alone.
std::vector<UINT> Formats() {
  Board& b = B();
  std::vector<UINT> out;
  if (b.foreign) {
    if (b.foreignImage) {
      out.push_back(CF_DIB);
      out.push_back(CF_BITMAP);
    }
    if (b.foreignText) {
      out.push_back(CF_UNICODETEXT);
      out.push_back(CF_TEXT);
    }
    return out;
  }
  for (const Item& it : b.placed) out.push_back(it.format);
  auto has = [&](UINT f) { return std::find(out.begin(), out.end(), f) != out.end(); };
  std::vector<UINT> extra;
  for (const Item& it : b.placed) {
    UINT other = 0;
    if (it.format == CF_BITMAP) other = CF_DIB;
    if (it.format == CF_DIB) other = CF_BITMAP;
    if (it.format == CF_TEXT) other = CF_UNICODETEXT;
    if (it.format == CF_UNICODETEXT) other = CF_TEXT;
    if (other && !has(other) && std::find(extra.begin(), extra.end(), other) == extra.end())
      extra.push_back(other);
  }
  out.insert(out.end(), extra.begin(), extra.end());
  return out;
}

bool Available(UINT format) {
  std::vector<UINT> f = Formats();
  return std::find(f.begin(), f.end(), format) != f.end();
}

// The data of a format present, synthesising it when needed; 0 when it
// cannot be had.
uint32_t Materialize(UINT format) {
  Board& b = B();
  if (const Item* it = FindAny(format)) return it->handle;
  if (!Available(format)) return 0;
  uint32_t h = 0;
  switch (format) {
    case CF_DIB:
      if (b.foreign) {
        ImportForeignImage();
        const Item* it = FindAny(CF_DIB);
        return it ? it->handle : 0;
      }
      if (const Item* bmp = FindAny(CF_BITMAP)) h = clip::DIBFromBitmap(HBITMAP(bmp->handle)).v;
      break;
    case CF_BITMAP:
      if (uint32_t dib = Materialize(CF_DIB)) h = clip::BitmapFromDIB(HGLOBAL(dib)).v;
      break;
    case CF_UNICODETEXT:
    case CF_TEXT: {
      std::string utf8;
      bool ok = false;
      if (b.foreign) {
        if (b.system) {
          utf8 = b.system->Text();
          ok = true;
        }
      } else {
        UINT other = format == CF_TEXT ? CF_UNICODETEXT : CF_TEXT;
        if (const Item* src = FindAny(other)) ok = clip::TextFromGlobal(HGLOBAL(src->handle), other, utf8);
      }
      if (ok) h = clip::GlobalFromText(utf8, format).v;
      break;
    }
    default:
      break;
  }
  if (h) b.made.push_back({format, h});
  return h;
}

bool ValidWindow(HWND hwnd) {
  Board& b = B();
  return hwnd && b.hooks.isWindow && b.hooks.isWindow(hwnd);
}

void Publish() {
  Board& b = B();
  ++b.sequence;
  if (b.viewer && b.hooks.post) b.hooks.post(b.viewer, kDrawClipboard, 0, 0);
  if (!b.system) return;
  HGLOBAL dib;
  if (FindAny(CF_DIB) || FindAny(CF_BITMAP)) dib = HGLOBAL(Materialize(CF_DIB));
  std::string text;
  bool hasText = false;
  for (UINT f : {CF_UNICODETEXT, CF_TEXT}) {
    if (const Item* it = Find(b.placed, f)) {
      hasText = clip::TextFromGlobal(HGLOBAL(it->handle), f, text);
      break;
    }
  }
  b.publishing = true;
  b.system->Publish(dib, hasText ? &text : nullptr);
  b.publishing = false;
  b.seen = b.system->Current();
  b.stale = false;
}

}  // namespace

BOOL OpenClipboard(HWND owner) {
  Board& b = B();
  if (owner && !ValidWindow(owner)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  if (b.open) {
    if (b.opener == owner) return TRUE;
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  Sync();
  b.open = true;
  b.opener = owner;
  b.changed = false;
  return TRUE;
}

BOOL CloseClipboard() {
  Board& b = B();
  if (!b.open) {
    SetLastError(ERROR_CLIPBOARD_NOT_OPEN);
    return FALSE;
  }
  b.open = false;
  b.opener = HWND();
  if (b.changed) {
    b.changed = false;
    Publish();
  }
  return TRUE;
}

BOOL EmptyClipboard() {
  Board& b = B();
  if (!b.open) {
    SetLastError(ERROR_CLIPBOARD_NOT_OPEN);
    return FALSE;
  }
  FreeAll();
  b.foreign = false;
  b.foreignImage = b.foreignText = false;
  b.owner = b.opener;
  b.changed = true;
  return TRUE;
}

HCLIPDATA SetClipboardData(UINT format, HCLIPDATA data) {
  Board& b = B();
  if (!b.open) {
    SetLastError(ERROR_CLIPBOARD_NOT_OPEN);
    return HCLIPDATA();
  }
  bool ok;
  if (format == CF_BITMAP) {
    ok = registry::KindOf(data.v) == ObjKind::Bitmap;
  } else {
    ok = format != 0 && registry::KindOf(data.v) == ObjKind::Global;
    if (ok && format == CF_DIB) {
      HGLOBAL g(data.v);
      const void* p = GlobalLock(g);
      clip::PackedDIBLayout layout;
      ok = p && clip::ParsePackedDIB(p, GlobalSize(g), layout);
      GlobalUnlock(g);
    }
  }
  if (!ok) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return HCLIPDATA();
  }
  if (b.foreign) {
    // Placing data without emptying first replaces another program's data.
    FreeAll();
    b.foreign = false;
    b.foreignImage = b.foreignText = false;
  }
  FreeMade();
  for (auto it = b.placed.begin(); it != b.placed.end(); ++it) {
    if (it->format == format) {
      if (it->handle != data.v) FreeHandle(*it);
      b.placed.erase(it);
      break;
    }
  }
  b.placed.push_back({format, data.v});
  b.changed = true;
  return data;
}

HCLIPDATA GetClipboardData(UINT format) {
  Board& b = B();
  if (!b.open) {
    SetLastError(ERROR_CLIPBOARD_NOT_OPEN);
    return HCLIPDATA();
  }
  return HCLIPDATA(Materialize(format));
}

UINT EnumClipboardFormats(UINT format) {
  Board& b = B();
  if (!b.open) {
    SetLastError(ERROR_CLIPBOARD_NOT_OPEN);
    return 0;
  }
  SetLastError(ERROR_SUCCESS);
  std::vector<UINT> f = Formats();
  if (format == 0) return f.empty() ? 0 : f.front();
  auto it = std::find(f.begin(), f.end(), format);
  if (it == f.end() || ++it == f.end()) return 0;
  return *it;
}

BOOL IsClipboardFormatAvailable(UINT format) {
  Sync();
  return Available(format) ? TRUE : FALSE;
}

int CountClipboardFormats() {
  Sync();
  return static_cast<int>(Formats().size());
}

int GetPriorityClipboardFormat(const UINT* formats, int count) {
  Sync();
  std::vector<UINT> f = Formats();
  if (f.empty()) return 0;
  for (int i = 0; formats && i < count; ++i)
    if (std::find(f.begin(), f.end(), formats[i]) != f.end()) return static_cast<int>(formats[i]);
  return -1;
}

DWORD GetClipboardSequenceNumber() {
  Sync();
  return B().sequence;
}

HWND GetClipboardOwner() {
  Sync();
  return B().owner;
}

HWND GetOpenClipboardWindow() { return B().open ? B().opener : HWND(); }

HWND SetClipboardViewer(HWND hwnd) {
  Board& b = B();
  if (!ValidWindow(hwnd)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return HWND();
  }
  HWND previous = b.viewer;
  b.viewer = hwnd;
  if (b.hooks.send) b.hooks.send(hwnd, kDrawClipboard, 0, 0);
  SetLastError(ERROR_SUCCESS);
  return previous;
}

BOOL ChangeClipboardChain(HWND remove, HWND next) {
  Board& b = B();
  if (!ValidWindow(remove)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  if (b.viewer == remove) b.viewer = next;
  if (b.viewer && b.hooks.send)
    b.hooks.send(b.viewer, kChangeCbChain, static_cast<WPARAM>(remove.v), static_cast<LPARAM>(next.v));
  return TRUE;
}

HWND GetClipboardViewer() { return B().viewer; }

namespace clip {

void SetWindowHooks(WindowHooks hooks) { B().hooks = std::move(hooks); }

void SetSystemClipboard(SystemClipboard* system) {
  Board& b = B();
  b.system = system;
  b.stale = true;
  b.seen = nullptr;
}

void SystemClipboardChanged() {
  Board& b = B();
  if (b.publishing) return;
  b.stale = true;
  NoticeChange();
}

}  // namespace clip
}  // namespace plat
