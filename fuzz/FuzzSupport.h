// What the fuzz targets share: the input written to a file in memory (the
// loaders read files), and user messages kept quiet.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "util/UserMessages.h"

namespace tovrane::fuzz {

class TQuiet final : public IUserMessages {
 public:
  void Show(TMessageKind, const std::string&) override {}
};

// A file of the input's bytes with that extension, unique to this process.
inline std::filesystem::path InputFile(const std::uint8_t* data, std::size_t size, const char* extension) {
  const std::filesystem::path folder = std::filesystem::exists("/dev/shm") ? "/dev/shm" : std::filesystem::temp_directory_path();
  const std::filesystem::path file = folder / ("tovrane-fuzz-" + std::to_string(::getpid()) + extension);
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  return file;
}

inline void NoWait(int) {}

}  // namespace tovrane::fuzz
