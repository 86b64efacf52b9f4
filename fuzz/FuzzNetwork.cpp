// Fuzz target: the network readers. The input is read as LandXML and as a
// CSV table; of a network read, every surface is indexed and its level
// found at both ends of every pipe, and walked to along it, and the pipes
// near each of its alignments found. The input is also read as a table of
// schedule zones and one of pipe choices.
#include <cstdint>

#include "FuzzSupport.h"
#include "network/NetworkFile.h"
#include "network/Schedule.h"
#include "network/ScheduleZones.h"
#include "network/Surface.h"

using namespace tovrane;

namespace {

void Levels(const TNetworkFile& file) {
  for (const TSurface& surface : file.Surfaces) {
    const TSurfaceIndex index(surface);
    for (const TNetworkPipe& pipe : file.Pipes) {
      static_cast<void>(index.Level(pipe.Start.X, pipe.Start.Y));
      static_cast<void>(index.Level(pipe.End.X, pipe.End.Y));
      std::uint32_t near = TSurfaceIndex::NoFace;
      for (int k = 0; k <= 8; ++k) {
        const double f = k / 8.0;
        static_cast<void>(index.Level(pipe.Start.X + f * (pipe.End.X - pipe.Start.X),
                                      pipe.Start.Y + f * (pipe.End.Y - pipe.Start.Y), near));
      }
    }
  }
  std::vector<TScheduleZone> zones;
  for (const TAlignment& road : file.Alignments) zones.push_back({road.Name, "T", {}, road.Name, 7.5});
  std::vector<std::string> notes;
  static_cast<void>(ZonesOfPipes(file, zones, notes));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::ForEachNetworkRead(data, size, [](const TNetworkFile& file) { Levels(file); });
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  try {
    static_cast<void>(ReadScheduleZonesCsv(text));
  } catch (const EScheduleTable&) {
  }
  try {
    static_cast<void>(ReadPipeChoicesCsv(text));
  } catch (const EScheduleTable&) {
  }
  return 0;
}
