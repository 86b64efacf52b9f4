// Runs the built tovrane-cli and captures what it prints (both streams).
#pragma once

#include <sys/wait.h>

#include <cstdio>
#include <string>

struct TRun {
  int status = -1;
  std::string out;
};

// streams: what follows the arguments on the shell line ("2>&1": both
// streams captured; "2>/dev/null": standard output only).
inline TRun RunCli(const std::string& arguments, const std::string& streams = "2>&1") {
  const std::string command = std::string(TOVRANE_BIN_DIR) + "/tovrane-cli " + arguments + " " + streams;
  TRun run;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) {
    return run;
  }
  char buffer[4096];
  std::size_t n = 0;
  while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) {
    run.out.append(buffer, n);
  }
  const int raw = pclose(pipe);
  run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  return run;
}

