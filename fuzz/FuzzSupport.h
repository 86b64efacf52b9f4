// What the fuzz targets share: the input written to a file in memory (the
// loaders read files), user messages kept quiet, and the input read as each
// form of network file.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "network/NetworkFile.h"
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

// The input read as a LandXML file and as a CSV table; `use` is given each
// network read (a file refused is no finding).
template <typename F>
void ForEachNetworkRead(const std::uint8_t* data, std::size_t size, F&& use) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  for (const bool table : {false, true}) {
    try {
      use(table ? ReadNetworkCsvText(text) : ReadLandXmlText(text));
    } catch (const ENetworkFile&) {
    }
  }
}

}  // namespace tovrane::fuzz
