// Message service of one window: a subclass in front of the window's
// procedure, a before table and an after table of messages, six mouse
// messages turned into events and every other table message raised as
// RaiseWM. Failures go to the application event log, never to the caller.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "platform/user/user.h"

class cSubclass {
 public:
  static constexpr int32_t MSG_ENTRIES = 32;
  static constexpr int32_t ALL_MESSAGES = -1;
  static constexpr int32_t MSG_BEFORE = 1;
  static constexpr int32_t MSG_AFTER = 2;

  struct EventsT {
    std::function<void()> Click;
    std::function<void(int32_t X, int32_t Y)> MouseMove;
    std::function<void()> MouseHover;
    std::function<void()> MouseEnter;
    std::function<void()> MouseLeave;
    std::function<void(bool& bUP)> MouseWheel;
    std::function<void(int32_t& WM, plat::LPARAM& lParam, plat::WPARAM& wParam, bool& bHandled)> RaiseWM;
  } Events;

  // A message table: count 0 matches nothing, ALL_MESSAGES everything,
  // n uses slots 1..n (0 = a deleted entry).
  struct MsgTable {
    int32_t count = 0;
    uint32_t slot[MSG_ENTRIES] = {};
    bool Matches(uint32_t m) const {
      if (count == ALL_MESSAGES) return true;
      for (int32_t i = 0; i < count; ++i)
        if (slot[i] == m) return true;
      return false;
    }
  };

  cSubclass();
  cSubclass(const cSubclass&) = delete;
  cSubclass& operator=(const cSubclass&) = delete;
  ~cSubclass();

  void AddSubclass(plat::HWND hWnd);
  void AddMsg(int32_t uMsg, int32_t When);
  void sc_DelMsg(plat::HWND lng_hWnd, int32_t uMsg, int32_t When);

  // What tests and owners may look at.
  plat::HWND hWnd() const { return hWnd_; }
  const MsgTable* Table(plat::HWND h, int32_t When) const;

  // Every entry this service writes to the application event log goes
  // through here ("cSubclass.<label>: <message>").
  static void LogError(const std::string& label, const std::string& message);

 private:
  struct Record;
  static plat::LRESULT Proc(plat::HWND, plat::UINT, plat::WPARAM, plat::LPARAM, uintptr_t, uintptr_t);
  bool sc_Subclass(plat::HWND h);
  void sc_UnSubclass();
  Record* zMap_hWnd(plat::HWND h);
  void zAddMsg(MsgTable& t, int32_t uMsg);
  void zDelMsg(MsgTable& t, int32_t uMsg);
  void Dispatch(Record* rec, bool& bHandled, plat::LRESULT& lReturn, plat::HWND h,
                plat::UINT m, plat::WPARAM w, plat::LPARAM l);

  plat::HWND hWnd_;
  bool mapStarted_ = false;
  std::map<plat::HWND, std::unique_ptr<Record>> map_;
  std::vector<plat::HWND> order_;  // map entries, oldest first
  bool inside_ = false;
  bool armed_ = false;
  bool trackAvailable_ = false;
  bool trackUser_ = false;
};
