// Runs a shell command line to its end and keeps what it printed on standard output, for the
// tests that drive the real programs (the game unattended, the headless tools).
#pragma once

#include <stdio.h>
#include <sys/wait.h>

#include <string>

namespace vantorn::test_support {

struct CommandResult {
  int status = -1;  // the exit status, or -1 when the command did not exit normally
  std::string output;
};

inline CommandResult runCommand(const std::string& commandLine) {
  CommandResult r;
  FILE* f = ::popen(commandLine.c_str(), "r");
  if (!f) return r;
  char buf[4096];
  std::size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) r.output.append(buf, n);
  const int st = ::pclose(f);
  r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  return r;
}

}  // namespace vantorn::test_support
