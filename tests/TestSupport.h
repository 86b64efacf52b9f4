// Small helpers shared by the test programs.
#pragma once

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "util/UserMessages.h"

namespace tovrane::test {

inline std::string ReadFile(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

inline void WriteFile(const std::filesystem::path& p, const std::string& content) {
  std::ofstream(p, std::ios::binary) << content;
}

// Collects the messages the core would show to the user.
class TMessageRecorder final : public IUserMessages {
 public:
  void Show(TMessageKind kind, const std::string& text) override {
    Kinds.push_back(kind);
    Texts.push_back(text);
  }
  std::vector<TMessageKind> Kinds;
  std::vector<std::string> Texts;
};

}  // namespace tovrane::test
