// URLDownloadToFile: a synchronous download of an http or https address to a
// file, reported to a bind-status callback (libcurl underneath). Redirects
// are followed, an HTTP status of 400 or more fails, certificates and host
// names are checked. The data goes to a new file made exclusively beside the
// target and is renamed over it only when the transfer succeeded, so a failed
// download leaves the target as it was.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/base/guid.h"
#include "platform/base/types.h"

namespace plat {

inline constexpr HRESULT E_ABORT = static_cast<HRESULT>(0x80004004u);
inline constexpr HRESULT INET_E_DOWNLOAD_FAILURE = static_cast<HRESULT>(0x800C0008u);

// Status codes of OnProgress.
inline constexpr DWORD BINDSTATUS_FINDINGRESOURCE = 1;
inline constexpr DWORD BINDSTATUS_CONNECTING = 2;
inline constexpr DWORD BINDSTATUS_BEGINDOWNLOADDATA = 4;
inline constexpr DWORD BINDSTATUS_DOWNLOADINGDATA = 5;
inline constexpr DWORD BINDSTATUS_ENDDOWNLOADDATA = 6;

// The running transfer, handed to OnStartBinding; valid until OnStopBinding.
// AddRef and Release count the holders; Abort ends the transfer (E_ABORT).
class IBinding {
 public:
  virtual DWORD AddRef() = 0;
  virtual DWORD Release() = 0;
  virtual HRESULT Abort() = 0;

 protected:
  ~IBinding() = default;
};

// What the caller implements; called on the calling thread, in the order
// OnStartBinding, OnProgress (finding, connecting, begin, downloading …,
// end), OnStopBinding. Returning E_ABORT from OnProgress aborts.
class IBindStatusCallback {
 public:
  virtual HRESULT OnStartBinding(DWORD dwReserved, IBinding* pib) = 0;
  virtual HRESULT GetPriority(LONG* pnPriority) = 0;
  virtual HRESULT OnLowResource(DWORD reserved) = 0;
  virtual HRESULT OnProgress(DWORD ulProgress, DWORD ulProgressMax, DWORD ulStatusCode,
                             const char16_t* szStatusText) = 0;
  virtual HRESULT OnStopBinding(HRESULT hresult, const char16_t* szError) = 0;
  virtual HRESULT GetBindInfo(DWORD* grfBINDF, void* pbindinfo) = 0;
  virtual HRESULT OnDataAvailable(DWORD grfBSCF, DWORD dwSize, void* pformatetc, void* pstgmed) = 0;
  virtual HRESULT OnObjectAvailable(const void* riid, void* punk) = 0;

 protected:
  ~IBindStatusCallback() = default;
};

// Our additions to the call: whom to trust and what to accept.
struct DownloadOptions {
  // A PEM file of certificates to trust instead of the system's ("": the system's).
  std::string caFile;
  // Only https, also for redirects.
  bool httpsOnly = false;
  // Larger transfers fail (0: no limit).
  int64_t maxBytes = 0;
  // Seconds for connecting and for the whole transfer (0: the defaults, 15 and 60).
  long connectTimeout = 0, totalTimeout = 0;
};

// S_OK, E_ABORT or INET_E_DOWNLOAD_FAILURE (bad address, no connection,
// refused certificate or host, HTTP error, write failure, too large).
HRESULT URLDownloadToFile(void* caller, std::string_view url, std::string_view file, DWORD reserved,
                          IBindStatusCallback* callback, const DownloadOptions* options = nullptr);

}  // namespace plat
