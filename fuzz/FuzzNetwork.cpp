// Fuzz target: the network readers. The input is read as LandXML and as a
// CSV table; of a network read, every surface is indexed and its level
// found at both ends of every pipe.
#include <cstdint>
#include <string_view>

#include "network/NetworkFile.h"
#include "network/Surface.h"

using namespace tovrane;

namespace {

void Levels(const TNetworkFile& file) {
  for (const TSurface& surface : file.Surfaces) {
    const TSurfaceIndex index(surface);
    for (const TNetworkPipe& pipe : file.Pipes) {
      static_cast<void>(index.Level(pipe.Start.X, pipe.Start.Y));
      static_cast<void>(index.Level(pipe.End.X, pipe.End.Y));
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  try {
    Levels(ReadLandXmlText(text));
  } catch (const ENetworkFile&) {
    // a file refused, with the reason
  }
  try {
    Levels(ReadNetworkCsvText(text));
  } catch (const ENetworkFile&) {
  }
  return 0;
}
