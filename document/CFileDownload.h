// One download of a file, answering the platform's bind-status callbacks: it
// holds the binding while the transfer runs (so it can be aborted), raises
// OnProgress and lets waiting window messages run meanwhile.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/kernel/download.h"

class CFileDownload final : public plat::IBindStatusCallback {
 public:
  struct EventsT {
    std::function<void(int32_t lProgress, int32_t lMaxProgress, int32_t lStatusCode, const std::string& sStatusText)>
        OnProgress;
  } Events;

  CFileDownload() = default;
  CFileDownload(const CFileDownload&) = delete;
  CFileDownload& operator=(const CFileDownload&) = delete;
  ~CFileDownload();

  // False at once while a download of this object runs; otherwise downloads
  // sSrc to sDest and returns whether it succeeded.
  bool StartDownloading(const std::string& sSrc, const std::string& sDest,
                        const plat::DownloadOptions* options = nullptr);
  void AbortDownloading();
  // A zero-terminated text from memory: wide characters when fUnicode.
  static std::string StrFromPtr(const void* lpString, bool fUnicode);

  bool Busy() const { return busy_; }
  bool BindingHeld() const { return held_ == 1; }

  plat::HRESULT OnStartBinding(plat::DWORD dwReserved, plat::IBinding* pib) override;
  plat::HRESULT GetPriority(plat::LONG* pnPriority) override;
  plat::HRESULT OnLowResource(plat::DWORD reserved) override;
  plat::HRESULT OnProgress(plat::DWORD ulProgress, plat::DWORD ulProgressMax, plat::DWORD ulStatusCode,
                           const char16_t* szStatusText) override;
  plat::HRESULT OnStopBinding(plat::HRESULT hresult, const char16_t* szError) override;
  plat::HRESULT GetBindInfo(plat::DWORD* grfBINDF, void* pbindinfo) override;
  plat::HRESULT OnDataAvailable(plat::DWORD grfBSCF, plat::DWORD dwSize, void* pformatetc, void* pstgmed) override;
  plat::HRESULT OnObjectAvailable(const void* riid, void* punk) override;

 private:
  void ReleaseBinding();
  bool busy_ = false;
  plat::IBinding* binding_ = nullptr;
  int32_t held_ = 0;
};
