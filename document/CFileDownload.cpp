/*
 * Downloads one file through the platform's URL download call, with this object as its status
 * callback. OnStartBinding marks the object busy and keeps an added reference to the binding so
 * that AbortDownloading can reach it. OnStopBinding and the destructor release that reference.
 * OnProgress passes each report to the OnProgress event with its text converted from UTF-16.
 */
#include "document/CFileDownload.h"

#include "platform/base/text.h"
#include "platform/runtime/system.h"

CFileDownload::~CFileDownload() {
  ReleaseBinding();
  busy_ = false;
}

void CFileDownload::ReleaseBinding() {
  // held_ shows that OnStartBinding added the reference, so only that reference is released;
  // binding_ and held_ are reset either way.
  if (held_ == 1 && binding_) binding_->Release();
  binding_ = nullptr;
  held_ = 0;
}

bool CFileDownload::StartDownloading(const std::string& sSrc, const std::string& sDest,
                                     const plat::DownloadOptions* options) {
  if (busy_) return false;
  // busy_ is set by OnStartBinding, not here, so the guard only rejects a call made while an
  // earlier download's callbacks still run, such as one from an OnProgress handler during
  // DoEvents.
  return plat::URLDownloadToFile(nullptr, sSrc, sDest, 0, this, options) == plat::S_OK;
}

void CFileDownload::AbortDownloading() {
  if (held_ == 1 && binding_) binding_->Abort();
  busy_ = false;
}

std::string CFileDownload::StrFromPtr(const void* lpString, bool fUnicode) {
  if (!lpString) return std::string();
  if (!fUnicode) return std::string(static_cast<const char*>(lpString));
  std::u16string w;
  // Copies characters up to the terminating zero, then converts the whole text from UTF-16.
  for (const char16_t* p = static_cast<const char16_t*>(lpString); *p; ++p) w.push_back(*p);
  return plat::FromUTF16(w);
}

plat::HRESULT CFileDownload::OnStartBinding(plat::DWORD, plat::IBinding* pib) {
  busy_ = true;
  if (pib) {
    pib->AddRef();
    binding_ = pib;
    held_ = 1;
  }
  return plat::S_OK;
}

plat::HRESULT CFileDownload::GetPriority(plat::LONG*) { return plat::S_OK; }
plat::HRESULT CFileDownload::OnLowResource(plat::DWORD) { return plat::S_OK; }

plat::HRESULT CFileDownload::OnProgress(plat::DWORD ulProgress, plat::DWORD ulProgressMax, plat::DWORD ulStatusCode,
                                        const char16_t* szStatusText) {
  if (Events.OnProgress)
    Events.OnProgress(static_cast<int32_t>(ulProgress), static_cast<int32_t>(ulProgressMax),
                      static_cast<int32_t>(ulStatusCode), StrFromPtr(szStatusText, true));
  // The windows stay responsive while the file comes in.
  plat::rt::DoEvents();
  return plat::S_OK;
}

plat::HRESULT CFileDownload::OnStopBinding(plat::HRESULT, const char16_t*) {
  busy_ = false;
  ReleaseBinding();
  return plat::S_OK;
}

plat::HRESULT CFileDownload::GetBindInfo(plat::DWORD*, void*) { return plat::S_OK; }
plat::HRESULT CFileDownload::OnDataAvailable(plat::DWORD, plat::DWORD, void*, void*) { return plat::S_OK; }
plat::HRESULT CFileDownload::OnObjectAvailable(const void*, void*) { return plat::S_OK; }
