// Downloads of whole files over HTTP, on libcurl: the one HTTP client of the platform layer
// for files the program keeps (the optional resource packs).
//
// httpDownload() is blocking: call it off the user-interface thread. The body goes to a
// temporary file beside the target, which is flushed to the disk and renamed over the target
// only when the whole answer arrived with status 200, was not empty and stayed within
// maxBytes; otherwise the temporary file is removed and an existing target is left as it was.
#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <string>

namespace vantorn::platform {

struct DownloadLimits {
  long connectTimeoutMs = 15000;
  long idleTimeoutMs = 60000;  // the transfer ends when no byte arrives for this long
  std::uint64_t maxBytes = 256ull * 1024 * 1024;
};

// True when `target` now holds the whole answer. `cancel` (optional) is polled during the
// transfer; setting it ends the download as a failure within a moment.
bool httpDownload(const std::string& url, const std::filesystem::path& target,
                  const DownloadLimits& limits = DownloadLimits{},
                  const std::atomic<bool>* cancel = nullptr);

}  // namespace vantorn::platform
