// Startup and shutdown, status names, and the Delete calls.
#include <set>

#include "platform/gdi/qt_app.h"
#include "platform/gdiplus/gp_internal.h"

namespace plat {
namespace gp {
namespace {
std::set<ULONG_PTR>& Tokens() {
  static std::set<ULONG_PTR> tokens;
  return tokens;
}
ULONG_PTR g_next = 0x1000;
}  // namespace

bool Live() { return !Tokens().empty(); }

const uint8_t kHatch[53][8] = {
#include "platform/gdiplus/hatch_patterns.inc"
};

}  // namespace gp

const char* GdipStatusName(int32_t status) {
  static const char* const names[] = {
      "Ok", "GenericError", "InvalidParameter", "OutOfMemory", "ObjectBusy", "InsufficientBuffer",
      "NotImplemented", "Win32Error", "WrongState", "Aborted", "FileNotFound", "ValueOverflow",
      "AccessDenied", "UnknownImageFormat", "FontFamilyNotFound", "FontStyleNotFound", "NotTrueTypeFont",
      "UnsupportedGdiplusVersion", "GdiplusNotInitialized", "PropertyNotFound", "PropertyNotSupported"};
  if (status < 0 || status > 20) return "";
  return names[status];
}

Status GdiplusStartup(ULONG_PTR* token, const GdiplusStartupInput* input, void* /*output*/) {
  if (!token || !input) return InvalidParameter;
  if (input->GdiplusVersion != 1) return UnsupportedGdiplusVersion;
  gdi::EnsureGuiApplication();
  *token = gp::g_next;
  gp::g_next += 4;
  gp::Tokens().insert(*token);
  return Ok;
}

void GdiplusShutdown(ULONG_PTR token) { gp::Tokens().erase(token); }

namespace {
Status Delete(uint32_t v, ObjKind k) {
  if (!gp::Live()) return GdiplusNotInitialized;
  if (!registry::Find(v, k)) return InvalidParameter;
  registry::Remove(v);
  return Ok;
}
}  // namespace

Status GdipDeleteGraphics(GpGraphics g) { return Delete(g.v, ObjKind::GpGraphics); }
Status GdipDeletePen(GpPen p) { return Delete(p.v, ObjKind::GpPen); }
Status GdipDeleteBrush(GpBrush b) { return Delete(b.v, ObjKind::GpBrush); }
Status GdipDeletePath(GpPath p) { return Delete(p.v, ObjKind::GpPath); }
Status GdipDeleteRegion(GpRegion r) { return Delete(r.v, ObjKind::GpRegion); }
Status GdipDeleteFontFamily(GpFontFamily f) { return Delete(f.v, ObjKind::GpFontFamily); }
Status GdipDeleteFont(GpFont f) { return Delete(f.v, ObjKind::GpFont); }
Status GdipDeleteStringFormat(GpStringFormat f) { return Delete(f.v, ObjKind::GpStringFormat); }
Status GdipDisposeImage(GpImage i) {
  auto b = gp::Open(i);
  if (!b) return b.Fail();
  if (b->locked) return ObjectBusy;
  registry::Remove(i.v);
  return Ok;
}

}  // namespace plat
