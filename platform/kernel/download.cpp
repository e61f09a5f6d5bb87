// URLDownloadToFile on libcurl.
#include "platform/kernel/download.h"

#include <curl/curl.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <mutex>
#include <string>

#include "platform/kernel/process.h"

namespace plat {

namespace {

// Each byte becomes one UTF-16 unit; any byte of 0x80 or above becomes '?', so a multibyte
// character turns into several.
std::u16string Wide(std::string_view s) {
  std::u16string w;
  for (unsigned char c : s) w.push_back(static_cast<char16_t>(c < 0x80 ? c : u'?'));
  return w;
}

// Lives on URLDownloadToFile's stack, so the count frees nothing and stops at 0; Abort only sets a
// flag that OnXfer and the steps of the download check.
class Binding final : public IBinding {
 public:
  DWORD AddRef() override { return ++refs_; }
  DWORD Release() override { return refs_ ? --refs_ : 0; }
  HRESULT Abort() override {
    aborted_ = true;
    return S_OK;
  }
  bool aborted() const { return aborted_; }

 private:
  DWORD refs_ = 1;
  bool aborted_ = false;
};

// State shared by the curl callbacks and URLDownloadToFile through the WRITEDATA and XFERINFODATA
// pointers.
struct Transfer {
  int fd = -1;
  int64_t written = 0;
  int64_t maxBytes = 0;
  bool writeFailed = false, tooLarge = false, begun = false, aborted = false;
  IBindStatusCallback* cb = nullptr;
  Binding* binding = nullptr;
  std::u16string url;
};

size_t OnData(char* data, size_t size, size_t n, void* user) {
  auto* t = static_cast<Transfer*>(user);
  const size_t bytes = size * n;
  // A chunk that would cross the cap is refused whole; returning fewer bytes than given makes curl
  // end the transfer with a write error.
  if (t->maxBytes > 0 && t->written + static_cast<int64_t>(bytes) > t->maxBytes) {
    t->tooLarge = true;
    return 0;
  }
  size_t done = 0;
  while (done < bytes) {
    ssize_t w = ::write(t->fd, data + done, bytes - done);
    // Interrupted writes are retried and short writes loop until the whole chunk is written.
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) {
      t->writeFailed = true;
      return 0;
    }
    done += static_cast<size_t>(w);
  }
  t->written += static_cast<int64_t>(bytes);
  return bytes;
}

// Fits curl's 64-bit counts into a DWORD: negative becomes 0, anything past 32 bits becomes
// 0xFFFFFFFF.
DWORD Clamp32(curl_off_t v) { return v < 0 ? 0 : v > 0xFFFFFFFF ? 0xFFFFFFFFu : static_cast<DWORD>(v); }

// A nonzero return makes curl stop with CURLE_ABORTED_BY_CALLBACK.
int OnXfer(void* user, curl_off_t dlTotal, curl_off_t dlNow, curl_off_t, curl_off_t) {
  auto* t = static_cast<Transfer*>(user);
  if (t->binding->aborted()) return 1;
  if (!t->cb) return 0;
  HRESULT r = S_OK;
  // BEGINDOWNLOADDATA goes out once, on the first call that sees bytes or a known total;
  // DOWNLOADINGDATA follows on that and every later call.
  if (!t->begun && (dlNow > 0 || dlTotal > 0)) {
    t->begun = true;
    r = t->cb->OnProgress(0, Clamp32(dlTotal), BINDSTATUS_BEGINDOWNLOADDATA, t->url.c_str());
  }
  if (r != E_ABORT && t->begun)
    r = t->cb->OnProgress(Clamp32(dlNow), Clamp32(dlTotal), BINDSTATUS_DOWNLOADINGDATA, t->url.c_str());
  if (r == E_ABORT || t->binding->aborted()) {
    t->aborted = true;
    return 1;
  }
  return 0;
}

std::string FolderOf(const std::string& path) {
  const size_t at = path.find_last_of('/');
  // "a.txt" gives ".", "/a" gives "/", and "x/y" gives "x".
  return at == std::string::npos ? std::string(".") : at == 0 ? std::string("/") : path.substr(0, at);
}

}  // namespace

HRESULT URLDownloadToFile(void*, std::string_view url, std::string_view file, DWORD, IBindStatusCallback* callback,
                          const DownloadOptions* options) {
  static std::once_flag once;
  // call_once runs the global init once per process, even when first calls race.
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
  const DownloadOptions opt = options ? *options : DownloadOptions{};
  const std::string target = NormalizePath(file);
  const std::string address(url);

  Binding binding;
  Transfer t;
  t.cb = callback;
  t.binding = &binding;
  t.maxBytes = opt.maxBytes;
  t.url = Wide(address);
  // An E_ABORT answer to any of these notices sets the binding's abort flag, which later steps
  // check.
  auto progress = [&](DWORD code) {
    if (callback && callback->OnProgress(0, 0, code, t.url.c_str()) == E_ABORT) binding.Abort();
  };
  auto stop = [&](HRESULT hr) {
    if (callback) callback->OnStopBinding(hr, nullptr);
    return hr;
  };
  if (callback) callback->OnStartBinding(0, &binding);
  progress(BINDSTATUS_FINDINGRESOURCE);
  if (binding.aborted()) return stop(E_ABORT);
  if (address.empty() || target.empty()) return stop(INET_E_DOWNLOAD_FAILURE);

  // The new file, made exclusively (never through a link) beside the target.
  std::string temp = FolderOf(target) + "/.download-XXXXXX";
  // mkstemp rewrites the XXXXXX in temp in place, so temp names the real file for the later unlink
  // and rename.
  t.fd = ::mkstemp(temp.data());
  if (t.fd < 0) return stop(INET_E_DOWNLOAD_FAILURE);
  CURL* curl = curl_easy_init();
  if (!curl) {
    ::close(t.fd);
    ::unlink(temp.c_str());
    return stop(INET_E_DOWNLOAD_FAILURE);
  }
  const char* protocols = opt.httpsOnly ? "https" : "http,https";
  curl_easy_setopt(curl, CURLOPT_URL, address.c_str());
  // The same list for redirects keeps a redirect from leaving the allowed schemes.
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, protocols);
  curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, protocols);
  curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 10L);
  // HTTP error statuses fail the transfer instead of saving the error page as the file.
  curl_easy_setopt(curl, CURLOPT_FAILONERROR, 1L);
  curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
  if (!opt.caFile.empty()) curl_easy_setopt(curl, CURLOPT_CAINFO, opt.caFile.c_str());
  // Stops curl from using signals for timeouts, which would disturb other threads.
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  // Zero or negative options fall back to 15 s to connect and 60 s in all.
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, opt.connectTimeout > 0 ? opt.connectTimeout : 15L);
  curl_easy_setopt(curl, CURLOPT_TIMEOUT, opt.totalTimeout > 0 ? opt.totalTimeout : 60L);
  // Lets curl refuse a body whose announced size is too large; OnData still enforces the cap when
  // no size is announced.
  if (opt.maxBytes > 0) curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(opt.maxBytes));
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, OnData);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &t);
  curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, OnXfer);
  curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &t);
  progress(BINDSTATUS_CONNECTING);
  // An abort during the CONNECTING notice skips the transfer entirely.
  CURLcode rc = binding.aborted() ? CURLE_ABORTED_BY_CALLBACK : curl_easy_perform(curl);
  curl_easy_cleanup(curl);

  bool ok = rc == CURLE_OK && !t.writeFailed && !t.tooLarge;
  // fsync and close run whatever the outcome, so the descriptor is always closed; the data reaches
  // disk before the rename makes it visible.
  if (::fsync(t.fd) != 0 && ok) ok = false;
  if (::close(t.fd) != 0) ok = false;
  // The file keeps the private mode it was made with (0600).
  if (ok) ok = std::rename(temp.c_str(), target.c_str()) == 0;
  if (!ok) {
    ::unlink(temp.c_str());
    // E_ABORT when either the transfer callback or the binding saw an abort, otherwise a generic
    // failure.
    return stop(t.aborted || binding.aborted() ? E_ABORT : INET_E_DOWNLOAD_FAILURE);
  }
  // The file is complete: an abort asked for now changes nothing.
  if (callback) callback->OnProgress(Clamp32(t.written), Clamp32(t.written), BINDSTATUS_ENDDOWNLOADDATA, t.url.c_str());
  // The callback hears OnStopBinding exactly once on every path through the function.
  return stop(S_OK);
}

}  // namespace plat
