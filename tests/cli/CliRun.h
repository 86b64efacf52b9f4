// Runs the built tovrane-cli (or another command) and captures its standard
// output and standard error apart: results belong on the first, messages on
// the second.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

struct TRun {
  int status = -1;
  std::string out;  // standard output
  std::string err;  // standard error
  // Both streams, for a failure message of a test.
  std::string Both() const { return out + err; }
};

// Runs a shell command line.
inline TRun RunCommand(const std::string& commandLine) {
  char errName[] = "/tmp/tovrane-cli-stderr-XXXXXX";
  const int errFile = mkstemp(errName);
  TRun run;
  if (errFile < 0) {
    return run;
  }
  close(errFile);
  const std::string command = commandLine + " 2>'" + std::string(errName) + "'";
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[4096];
    std::size_t n = 0;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) {
      run.out.append(buffer, n);
    }
    const int raw = pclose(pipe);
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  }
  std::ifstream in(errName, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  run.err = s.str();
  std::remove(errName);
  return run;
}

// Runs a program of the build; arguments: the words after the program name,
// quoted for the shell.
inline TRun RunProgram(const std::string& program, const std::string& arguments) {
  return RunCommand("'" + std::string(TOVRANE_BIN_DIR) + "/" + program + "' " + arguments);
}

inline TRun RunCli(const std::string& arguments) { return RunProgram("tovrane-cli", arguments); }

// The fonts pdffonts lists for a PDF file that are not embedded, and how many
// it lists in all.
struct TPdfFonts {
  int listed = 0;
  std::vector<std::string> notEmbedded;
};
inline TPdfFonts PdfFonts(const std::string& pdf) {
  TPdfFonts fonts;
  std::istringstream lines(RunCommand("pdffonts '" + pdf + "'").out);
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind("name", 0) == 0 || line.rfind("---", 0) == 0 || line.empty()) continue;
    ++fonts.listed;
    // Columns: name type encoding emb sub uni object ID; "emb" is the first yes/no.
    if (line.find(" yes ") == std::string::npos) fonts.notEmbedded.push_back(line);
  }
  return fonts;
}
