// Thread hooks (SetWindowsHookEx with WH_CALLWNDPROC, CallNextHookEx,
// UnhookWindowsHookEx): every sent message reaches the hooks, newest first,
// before the window procedure.
#include <algorithm>
#include <vector>

#include "platform/base/trace.h"
#include "platform/user/user_internal.h"

namespace plat {
namespace user {

namespace {

// Sequence numbers of the hooks whose procedures are running right now, innermost last.
// CallNextHookEx reads the top entry to learn which hook is calling it, so nested chains each
// continue from their own position.
std::vector<uint64_t> g_hookStack;

HookObj* HookOf(HHOOK h) { return registry::Get<HookObj>(h.v, ObjKind::Hook); }

// The newest live hook older than seq.
HookObj* NextHook(uint64_t seq) {
  // S().hooks is kept in installation order, so scanning from the back meets the newest hook
  // first. Example: live seqs 1, 2 and 3 with seq 3 give hook 2.
  auto& v = S().hooks;
  for (auto it = v.rbegin(); it != v.rend(); ++it) {
    HookObj* h = HookOf(*it);
    if (h && !h->removed && h->seq < seq) return h;
  }
  return nullptr;
}

LRESULT CallHook(HookObj* h, int code, WPARAM w, LPARAM l) {
  HOOKPROC p = h->proc;
  // The push comes before the call and the pop after it, so a hook procedure that calls
  // CallNextHookEx reaches the next older hook.
  g_hookStack.push_back(h->seq);
  LRESULT r = p(code, w, l);
  g_hookStack.pop_back();
  return r;
}

}  // namespace

void CallWndProcHooks(HWND h, UINT msg, WPARAM w, LPARAM l) {
  State& s = S();
  // UINT64_MAX is above every seq, so the newest live hook starts the chain. Older hooks run only
  // if it calls CallNextHookEx.
  HookObj* hk = NextHook(UINT64_MAX);
  if (!hk) return;
  CWPSTRUCT cwp;
  cwp.lParam = l;
  cwp.wParam = w;
  cwp.message = msg;
  cwp.hwnd = h;
  s.inHook++;
  CallHook(hk, HC_ACTION, 1, reinterpret_cast<LPARAM>(&cwp));
  s.inHook--;
}

}  // namespace user

using namespace user;

HHOOK SetWindowsHookEx(int kind, HOOKPROC proc, HINSTANCE, DWORD) {
  State& s = S();
  if (kind != WH_CALLWNDPROC) return Fail(ERROR_INVALID_HOOK_FILTER, HHOOK());
  if (!proc) return Fail(ERROR_INVALID_PARAMETER, HHOOK());
  auto h = std::make_unique<HookObj>();
  h->kind = kind;
  h->proc = proc;
  // The pre-increment gives each hook a seq larger than any earlier one, which is the ordering
  // NextHook depends on.
  h->seq = ++s.hookSeq;
  HHOOK hh(registry::Add(ObjKind::Hook, std::move(h)));
  s.hooks.push_back(hh);
  return hh;
}

LRESULT CallNextHookEx(HHOOK, int code, WPARAM w, LPARAM l) {
  // Outside any hook procedure the stack is empty and the search starts from the newest hook. The
  // HHOOK argument plays no part in finding the position.
  uint64_t seq = g_hookStack.empty() ? UINT64_MAX : g_hookStack.back();
  HookObj* next = NextHook(seq);
  // The oldest hook in the chain gets 0 back.
  if (!next) return 0;
  return CallHook(next, code, w, l);
}

BOOL UnhookWindowsHookEx(HHOOK hook) {
  State& s = S();
  HookObj* h = HookOf(hook);
  if (!h) return Fail(ERROR_INVALID_HOOK_HANDLE, FALSE);
  // A running hook keeps its seq on g_hookStack, so CallNextHookEx from inside an unhooked
  // procedure still continues with the older hooks.
  h->removed = true;
  auto& v = s.hooks;
  v.erase(std::remove(v.begin(), v.end(), hook), v.end());
  registry::Remove(hook.v);
  return TRUE;
}

}  // namespace plat
