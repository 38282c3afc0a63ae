/*
 * Fetches a URL with one libcurl easy handle into a temporary file made beside the target, and
 * renames that file over the target only on success. writeBody streams each body chunk to the file
 * through a Sink that counts bytes and enforces maxBytes, while progress lets the caller's atomic
 * flag abort the transfer. Success needs CURLE_OK, status 200, no sink failure, a non-empty body,
 * and a good fsync and close. On any failure the temporary file is removed.
 */
#include "platform/http_download.h"

#include <curl/curl.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <mutex>
#include <system_error>

namespace vantorn::platform {

namespace {

// Shared between httpDownload and writeBody through CURLOPT_WRITEDATA; failed records that
// writeBody stopped the transfer and is checked again after it.
struct Sink {
  int fd = -1;
  std::uint64_t written = 0;
  std::uint64_t maxBytes = 0;
  bool failed = false;
};

std::size_t writeBody(char* data, std::size_t size, std::size_t count, void* user) {
  auto* sink = static_cast<Sink*>(user);
  const std::size_t n = size * count;
  // A chunk that would pass maxBytes is refused whole: with maxBytes 100 and 90 written, a 20-byte
  // chunk ends the download though 10 bytes would still fit.
  if (sink->written + n > sink->maxBytes) {
    sink->failed = true;
    return 0;  // libcurl ends the transfer with a write error
  }
  // write may store fewer bytes than asked, so the loop repeats until the whole chunk is in the
  // file.
  for (std::size_t done = 0; done < n;) {
    const ssize_t w = ::write(sink->fd, data + done, n - done);
    if (w < 0) {
      sink->failed = true;
      return 0;
    }
    done += static_cast<std::size_t>(w);
  }
  sink->written += n;
  return n;
}

int progress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  const auto* cancel = static_cast<const std::atomic<bool>*>(user);
  // A nonzero return makes libcurl abort; with no flag given the transfer is never cancelled this
  // way.
  return cancel && cancel->load() ? 1 : 0;
}

}  // namespace

bool httpDownload(const std::string& url, const std::filesystem::path& target,
                  const DownloadLimits& limits, const std::atomic<bool>* cancel) {
  // curl_global_init runs once per process, before the first easy handle is made.
  static std::once_flag curlReady;
  std::call_once(curlReady, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });

  std::string temp = target.string() + ".part-XXXXXX";
  Sink sink;
  sink.maxBytes = limits.maxBytes;
  // mkstemp replaces the XXXXXX in place, so temp then holds the real name that the later rename
  // and remove use.
  sink.fd = ::mkstemp(temp.data());
  if (sink.fd < 0) return false;
  ::fchmod(sink.fd, 0644);

  bool ok = false;
  if (CURL* curl = curl_easy_init()) {
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, limits.connectTimeoutMs);
    // Less than one byte a second for the idle time ends the transfer.
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
    // Rounds up to whole seconds: 60000 ms gives 60, and 1 ms gives 1.
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, (limits.idleTimeoutMs + 999) / 1000);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, writeBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &sink);
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, progress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, cancel);
    const CURLcode result = curl_easy_perform(curl);
    long status = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    ok = result == CURLE_OK && status == 200 && !sink.failed && sink.written > 0;
    curl_easy_cleanup(curl);
  }
  ok = ok && ::fsync(sink.fd) == 0;
  // The close runs whatever ok is, so the descriptor is released on every path.
  ok = ::close(sink.fd) == 0 && ok;
  std::error_code ec;
  if (ok) std::filesystem::rename(temp, target, ec);
  if (!ok || ec) {
    std::filesystem::remove(temp, ec);
    return false;
  }
  return true;
}

}  // namespace vantorn::platform
