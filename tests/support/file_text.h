// The whole of a file as bytes, for tests that read what a program wrote (empty when the file
// is missing or unreadable).
#pragma once

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace vantorn::test_support {

inline std::string slurp(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

}  // namespace vantorn::test_support
