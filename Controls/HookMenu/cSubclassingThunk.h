// Subclasses one window and hands its messages to a sink: Before ahead of
// the previous procedure, After behind it, each for the messages of its
// list or, with the All flag, for every message. Built on the window's
// subclass chain; the procedure's state is refreshed as a whole after every
// change of a list or a flag.
#pragma once

#include <any>
#include <cstdint>
#include <memory>
#include <vector>

#include "Controls/HookMenu/ISubclassingSink.h"

class cSubclassingThunk {
 public:
  cSubclassingThunk() = default;
  cSubclassingThunk(const cSubclassingThunk&) = delete;
  cSubclassingThunk& operator=(const cSubclassingThunk&) = delete;
  ~cSubclassingThunk() { Unsubclass(); }

  // A sink given by plain pointer is never counted: it must Unsubclass
  // before it goes. A counted sink is held until Unsubclass unless
  // WeakReference is true.
  bool Subclass(plat::HWND hWnd, ISubclassingSink* Sink, bool WeakReference = true, bool DontFree = false);
  bool Subclass(plat::HWND hWnd, const std::shared_ptr<ISubclassingSink>& Sink, bool WeakReference = false,
                bool DontFree = false);
  bool Unsubclass();

  bool AddBeforeMsgs(const std::vector<int64_t>& uMsgs) { return AddMsgs(before_, uMsgs); }
  bool AddAfterMsgs(const std::vector<int64_t>& uMsgs) { return AddMsgs(after_, uMsgs); }
  bool RemoveBeforeMsg(int64_t uMsg) { return RemoveMsg(before_, uMsg); }
  bool RemoveAfterMsg(int64_t uMsg) { return RemoveMsg(after_, uMsg); }
  bool HasBeforeMsgs(int64_t uMsg) const;
  bool HasAfterMsgs(int64_t uMsg) const;
  bool AllBeforeMsgs() const { return allBefore_; }
  void AllBeforeMsgs(bool bValue);
  bool AllAfterMsgs() const { return allAfter_; }
  void AllAfterMsgs(bool bValue);

  // Empty (no value) without a window.
  std::any CallOrigWndProc(plat::UINT uMsg, plat::WPARAM wParam, plat::LPARAM lParam);
  plat::HWND hwnd() const { return hWnd_; }
  const std::any& Tag() const { return tag_; }
  void Tag(std::any vValue) { tag_ = std::move(vValue); }
  uintptr_t ThunkAddress();

 private:
  // What the procedure reads; shared between the instance and a message
  // under way, so either may let go first.
  struct ProcState : std::enable_shared_from_this<ProcState> {
    plat::HWND hWnd;
    ISubclassingSink* sink = nullptr;
    std::vector<uint32_t> block;  // before list, then after list
    int32_t beforeCount = 0;      // -1: every message
    int32_t afterCount = 0;
    size_t nBefore = 0;           // length of the before part of block
    bool released = false;        // the window was destroyed
    bool Before(uint32_t m) const;
    bool After(uint32_t m) const;
  };
  static plat::LRESULT Proc(plat::HWND, plat::UINT, plat::WPARAM, plat::LPARAM, uintptr_t, uintptr_t);
  bool AddMsgs(std::vector<uint32_t>& list, const std::vector<int64_t>& uMsgs);
  bool RemoveMsg(std::vector<uint32_t>& list, int64_t uMsg);
  void Refresh();
  ProcState& State();

  plat::HWND hWnd_;
  ISubclassingSink* sink_ = nullptr;
  std::shared_ptr<ISubclassingSink> counted_;
  bool dontFree_ = false;
  std::vector<uint32_t> before_, after_;
  bool allBefore_ = false, allAfter_ = false;
  std::any tag_;
  std::shared_ptr<ProcState> state_;
};
