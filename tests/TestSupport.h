// Small helpers shared by the test programs.
#pragma once

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "model/Project.h"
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

// A new design (the new-design values of a fresh project) of the given
// installation condition and support type.
inline TDesign NewDesign(int condition, int support) {
  TProject project;
  project.New();
  project.Settings().Data().SetInstallationCondition(condition);
  project.Settings().Data().SetSupportType(support);
  project.AddDesign("D");
  return project.Design(0);
}

}  // namespace tovrane::test
