#include "util/ProgramFolder.h"

#include <system_error>

namespace tovrane {

std::filesystem::path ProgramFolder() {
  std::error_code ec;
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::filesystem::current_path(ec) : exe.parent_path();
}

std::filesystem::path DataFolder() {
  // The system library stands for all the data files: they are delivered together.
  constexpr const char* Marker = "System.vlb";
  const std::filesystem::path program = ProgramFolder();
  std::error_code ec;
  if (std::filesystem::exists(program / Marker, ec)) {
    return program;
  }
  const std::filesystem::path installed = program.parent_path() / "share" / "tovrane";
  return std::filesystem::exists(installed / Marker, ec) ? installed : program;
}

}  // namespace tovrane
