/*
 * Installs a hook whose calls go to a sink through one of kSlots entries of a process-wide table.
 * Each slot has its own procedure, SlotProc instantiated for that slot number, which passes the
 * number to Call. Hook claims a free slot and stores the sink there, and Unhook clears the slot so
 * it can be reused. Call runs Before, then the next hook unless Before handled the call, then
 * After.
 */
#include "Controls/HookMenu/cHookingThunk.h"

#include <array>
#include <utility>

using namespace plat;

namespace {

// What a slot's procedure needs; a call under way holds the sink itself, so
// an Unhook from inside the sink is safe.
struct Slot {
  bool used = false;
  HHOOK hook;
  std::shared_ptr<IHookingSink> sink;
};
// Never destroyed: hooks may be held until the program ends.
std::array<Slot, cHookingThunk::kSlots>& g_slots = *new std::array<Slot, cHookingThunk::kSlots>;

}  // namespace

template <int N>
LRESULT cHookingThunk::SlotProc(int code, WPARAM w, LPARAM l) {
  return Call(N, code, w, l);
}

HOOKPROC cHookingThunk::SlotProcAt(int slot) {
  static const auto procs = []<size_t... I>(std::index_sequence<I...>) {
    return std::array<HOOKPROC, sizeof...(I)>{&cHookingThunk::SlotProc<static_cast<int>(I)>...};
  }(std::make_index_sequence<kSlots>());
  return procs[static_cast<size_t>(slot)];
}

LRESULT cHookingThunk::Call(int slot, int code, WPARAM w, LPARAM l) {
  Slot& s = g_slots[static_cast<size_t>(slot)];
  // The handle is read before the sink runs, so an Unhook inside Before still leaves
  // CallNextHookEx a handle for this call.
  HHOOK hook = s.hook;
  std::shared_ptr<IHookingSink> sink = s.sink;
  int32_t nCode = code;
  WPARAM wParam = w;
  LPARAM lParam = l;
  LRESULT lReturn = 0;
  if (sink) {
    bool bHandled = false;
    sink->Before(bHandled, lReturn, nCode, wParam, lParam);
    if (bHandled) return lReturn;
  }
  lReturn = CallNextHookEx(hook, nCode, wParam, lParam);
  if (sink) sink->After(lReturn, nCode, wParam, lParam);
  return lReturn;
}

bool cHookingThunk::Hook(int32_t HookType, const std::shared_ptr<IHookingSink>& Sink) {
  // An instance that is already hooked refuses before storing anything.
  if (hHook_) return false;
  hookType_ = HookType;
  sink_ = Sink;
  int free = -1;
  for (int i = 0; i < kSlots; ++i)
    if (!g_slots[static_cast<size_t>(i)].used) {
      free = i;
      break;
    }
  if (free < 0) return false;
  Slot& s = g_slots[static_cast<size_t>(free)];
  // The slot is claimed and given the sink before the hook exists, and released again if
  // SetWindowsHookEx fails.
  s.used = true;
  s.sink = Sink;
  HHOOK h = SetWindowsHookEx(HookType, SlotProcAt(free), HINSTANCE(), 0);
  if (!h) {
    s.used = false;
    s.sink.reset();
    return false;
  }
  s.hook = h;
  slot_ = free;
  hHook_ = h;
  return true;
}

bool cHookingThunk::Unhook() {
  if (!hHook_) return false;
  UnhookWindowsHookEx(hHook_);
  // Clearing the slot makes it available to the next Hook of any instance.
  Slot& s = g_slots[static_cast<size_t>(slot_)];
  s.used = false;
  s.hook = HHOOK();
  s.sink.reset();
  slot_ = -1;
  sink_.reset();
  hHook_ = HHOOK();
  return true;
}

// 0 while not hooked.
uintptr_t cHookingThunk::ThunkAddress() const {
  return slot_ < 0 ? 0 : reinterpret_cast<uintptr_t>(SlotProcAt(slot_));
}
