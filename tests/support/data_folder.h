// A program's data folder as an installation leaves it, for the tests that run the real
// programs: the folder is made and `vantorn-files init` puts the delivered files into it.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

namespace vantorn::test_support {

// `filesTool` is the path of vantorn-files; true when the folder is ready.
inline bool initDataFolder(const std::string& filesTool, const std::filesystem::path& folder) {
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  if (ec) return false;
  const std::string line = "'" + filesTool + "' init '" + folder.string() + "' >/dev/null";
  return std::system(line.c_str()) == 0;
}

}  // namespace vantorn::test_support
