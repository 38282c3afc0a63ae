/*
 * Reads and writes the one-line computer level file. Only the exact word Master, after trimming,
 * gives Master; any other content or a failed read gives Standard.
 */
#include "files/level_file.h"

#include "files/file_io.h"

namespace vantorn::files {

namespace {
// No level file comes near this; a larger one is not ours.
constexpr std::uintmax_t kMaxLevelBytes = 256;
}  // namespace

std::string_view levelName(ComputerLevel level) {
  return level == ComputerLevel::Master ? "Master" : "Standard";
}

ComputerLevel parseLevel(std::string_view bytes) {
  // Only the first line counts. Trailing CR, spaces and tabs and leading spaces and tabs are
  // trimmed, so "  Master\r\n" reads as Master.
  std::string_view line = bytes.substr(0, bytes.find('\n'));
  while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t'))
    line.remove_suffix(1);
  while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
  return line == levelName(ComputerLevel::Master) ? ComputerLevel::Master : ComputerLevel::Standard;
}

// The written text is exactly what parseLevel reads back as the same level.
std::string formatLevel(ComputerLevel level) { return std::string(levelName(level)) + "\n"; }

ComputerLevel loadLevel(const std::filesystem::path& path) {
  const auto bytes = readFile(path, kMaxLevelBytes);
  return bytes ? parseLevel(*bytes) : ComputerLevel::Standard;
}

bool saveLevel(const std::filesystem::path& path, ComputerLevel level) {
  return writeFileAtomic(path, formatLevel(level));
}

}  // namespace vantorn::files
