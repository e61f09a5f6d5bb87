// Window longs (GetWindowLong/SetWindowLong: procedure, id, style, owner,
// user data, extra bytes) and CallWindowProc.
#include <cstring>

#include "platform/base/trace.h"
#include "platform/user/user_internal.h"

namespace plat {
using namespace user;

namespace {

// Stores the procedure and also passes it to RememberProc, so every procedure SetWindowLong
// installs goes through both steps.
void SetProcRaw(WindowObj* w, WNDPROC p) {
  w->proc = p;
  RememberProc(p);
}

}  // namespace

LONG_PTR GetWindowLong(HWND hwnd, int index) {
  WindowObj* w = WinArg(hwnd);
  if (!w) return 0;
  switch (index) {
    case GWL_WNDPROC: return reinterpret_cast<LONG_PTR>(w->proc);
    case GWL_HINSTANCE: return static_cast<LONG_PTR>(w->inst.v);
    case GWL_HWNDPARENT:
      // A child window reports its parent here, while any other window reports its owner.
      return static_cast<LONG_PTR>((w->style & WS_CHILD) ? w->parent.v : w->owner.v);
    case GWL_ID: return w->id;
    // The style goes through int32_t, so a style with the top bit set comes back as a negative
    // LONG_PTR.
    case GWL_STYLE: return static_cast<LONG_PTR>(static_cast<int32_t>(w->style));
    case GWL_EXSTYLE: return static_cast<LONG_PTR>(static_cast<int32_t>(w->exStyle));
    case GWL_USERDATA: return w->userData;
    default:
      // Other indices are byte offsets into the extra bytes, and the whole LONG_PTR must fit: with
      // 16 extra bytes and an 8-byte LONG_PTR, offsets 0 to 8 pass and 9 fails.
      if (index >= 0 && static_cast<size_t>(index) + sizeof(LONG_PTR) <= w->extra.size()) {
        LONG_PTR v;
        std::memcpy(&v, w->extra.data() + index, sizeof v);
        return v;
      }
  }
  return Fail(ERROR_INVALID_INDEX, 0);
}

LONG_PTR SetWindowLong(HWND hwnd, int index, LONG_PTR value) {
  WindowObj* w = WinArg(hwnd, Desk::Refused);
  if (!w) return 0;
  LONG_PTR old = 0;
  switch (index) {
    case GWL_WNDPROC:
      // A null procedure is refused and the current one stays.
      if (!value) return Fail(ERROR_INVALID_PARAMETER, 0);
      old = reinterpret_cast<LONG_PTR>(w->proc);
      SetProcRaw(w, reinterpret_cast<WNDPROC>(value));
      return old;
    case GWL_ID: old = w->id; w->id = value; return old;
    case GWL_USERDATA: old = w->userData; w->userData = value; return old;
    case GWL_HWNDPARENT:
      // Only a window without WS_CHILD gets a new owner; for a child the parent is returned and
      // nothing changes.
      if (!(w->style & WS_CHILD)) {
        old = static_cast<LONG_PTR>(w->owner.v);
        HWND o(static_cast<uint32_t>(value));
        // The owner becomes the top-level window of the given handle, and a handle Win does not
        // know clears the owner.
        w->owner = Win(o) ? TopLevelOf(o) : HWND();
        if (w->owner) KeepOwnedAbove(w->owner);
        return old;
      }
      return static_cast<LONG_PTR>(w->parent.v);
    case GWL_STYLE:
    case GWL_EXSTYLE: {
      // Standard order: WM_STYLECHANGING/CHANGED are not needed by our callers.
      DWORD& field = index == GWL_STYLE ? w->style : w->exStyle;
      old = static_cast<LONG_PTR>(static_cast<int32_t>(field));
      DWORD nv = static_cast<DWORD>(value);
      // StyleStateChanging runs before the field is written, so it sees the old style in w and the
      // new one in nv.
      if (index == GWL_STYLE) StyleStateChanging(w, nv);
      // XOR keeps only the bits that differ, so repaint work happens only when visibility or the
      // minimize/maximize state actually flips.
      bool stateChange = index == GWL_STYLE && ((field ^ nv) & (WS_MINIMIZE | WS_MAXIMIZE));
      bool visChange = index == GWL_STYLE && ((field ^ nv) & WS_VISIBLE);
      field = nv;
      if (visChange) {
        if (IsTopLevel(w)) {
          if (S().backend) S().backend->Update(hwnd);
        } else {
          // A child shown or hidden exposes the part of its parent under its rectangle.
          ExposeArea(w->parent, w->rect);
        }
        if (nv & WS_VISIBLE) InvalidateRect(hwnd, nullptr, TRUE);
        OnGeometryChanged();
      } else if (stateChange && IsTopLevel(w) && S().backend) {
        S().backend->Update(hwnd);
      }
      return old;
    }
    default:
      if (index >= 0 && static_cast<size_t>(index) + sizeof(LONG_PTR) <= w->extra.size()) {
        // The old bytes are read before the new value overwrites them.
        std::memcpy(&old, w->extra.data() + index, sizeof old);
        std::memcpy(w->extra.data() + index, &value, sizeof value);
        return old;
      }
  }
  return Fail(ERROR_INVALID_INDEX, 0);
}

LRESULT CallWindowProc(WNDPROC proc, HWND hwnd, UINT msg, WPARAM w, LPARAM l) {
  // Null procedures and procedures IsKnownProc does not accept are refused without being called.
  if (!proc || !IsKnownProc(proc)) return Fail(ERROR_INVALID_PARAMETER, 0);
  return proc(hwnd, msg, w, l);
}

}  // namespace plat
