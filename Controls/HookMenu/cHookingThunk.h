// One hook of the program's thread whose every call goes to a sink: Before
// ahead of the next hook, After behind it. The platform's hook procedure
// carries no context, so each hooked instance takes one of a fixed table of
// procedures, which finds it again.
#pragma once

#include <any>
#include <cstdint>
#include <memory>
#include <string>

#include "Controls/HookMenu/IHookingSink.h"

class cHookingThunk {
 public:
  static constexpr int kSlots = 32;  // instances hooked at once

  cHookingThunk() = default;
  cHookingThunk(const cHookingThunk&) = delete;
  cHookingThunk& operator=(const cHookingThunk&) = delete;
  ~cHookingThunk() { Unhook(); }

  // The sink is counted from Hook until Unhook (and kept after a refusal).
  bool Hook(int32_t HookType, const std::shared_ptr<IHookingSink>& Sink);
  bool Unhook();
  int32_t HookType() const { return hookType_; }
  uintptr_t ThunkAddress() const;
  const std::any& Tag() const { return tag_; }
  void Tag(std::any vValue) { tag_ = std::move(vValue); }
  bool Hooked() const { return static_cast<bool>(hHook_); }

  // Copies of the structure a hook kind passes in lParam.
  static plat::CWPSTRUCT CWPSTRUCT(plat::LPARAM lParam) { return *reinterpret_cast<const plat::CWPSTRUCT*>(lParam); }
  static plat::CREATESTRUCT CREATESTRUCT(plat::LPARAM lParam) {
    return *reinterpret_cast<const plat::CREATESTRUCT*>(lParam);
  }
  static plat::MSG MSG(plat::LPARAM lParam) { return *reinterpret_cast<const plat::MSG*>(lParam); }
  static plat::RECT RECT(plat::LPARAM lParam) { return *reinterpret_cast<const plat::RECT*>(lParam); }
  // The zero-terminated text at lpsz; "" for address 0.
  static std::string STR(plat::LPARAM lpsz) {
    return lpsz ? std::string(reinterpret_cast<const char*>(lpsz)) : std::string();
  }

 private:
  template <int N>
  static plat::LRESULT SlotProc(int code, plat::WPARAM w, plat::LPARAM l);
  static plat::LRESULT Call(int slot, int code, plat::WPARAM w, plat::LPARAM l);
  static plat::HOOKPROC SlotProcAt(int slot);

  plat::HHOOK hHook_;
  int32_t hookType_ = 0;
  int slot_ = -1;
  std::shared_ptr<IHookingSink> sink_;
  std::any tag_;
};
