// What a pipe class schedule is asked for beyond its default template and
// ground: the zones that give pipes other templates, the engineer's choices
// for single pipes, the network and the laying length. Plain records: the
// project keeps them with its schedules; the network layer gives them effect.
#pragma once

#include <limits>
#include <string>
#include <vector>

namespace tovrane {

// A pipe of a file by its name, in the network named (in any when none is).
struct TPipeRef {
  std::string Network;
  std::string Name;
  bool operator==(const TPipeRef&) const = default;
};

// Whether two references may name one pipe: the same name, and the same
// network or one of them in any.
inline bool PipeRefsMeet(const TPipeRef& a, const TPipeRef& b) {
  return a.Name == b.Name && (a.Network.empty() || b.Network.empty() || a.Network == b.Network);
}

// A named assignment of a template design to pipes: those it names, and
// those whose plan line comes within the offset of a road centreline.
struct TScheduleZone {
  std::string Name;
  std::string Template;          // the name of a design of the project
  std::vector<TPipeRef> Pipes;
  std::string Alignment;         // the centreline's name, when the zone follows a road
  // m either side of it: the carriageway's half width and a margin
  double Offset = std::numeric_limits<double>::quiet_NaN();
  // Zones of names alike have no offset (not a number) and are equal.
  bool operator==(const TScheduleZone& o) const {
    const bool sameOffset = Offset == o.Offset || (Offset != Offset && o.Offset != o.Offset);
    return Name == o.Name && Template == o.Template && Pipes == o.Pipes && Alignment == o.Alignment && sameOffset;
  }
};

// The engineer's decision on a pipe's material.
enum class EMaterialChoice { AsRead, Concrete, Skip };

struct TPipeChoice {
  TPipeRef Pipe;
  EMaterialChoice Material = EMaterialChoice::AsRead;
  int NominalDiameter = 0;  // DN chosen; 0: the smallest that is not a smaller bore
  bool operator==(const TPipeChoice&) const = default;
};

// What a schedule is asked for beyond its default template and ground.
struct TScheduleSetup {
  std::string Network;                // only the pipes of this network, when named
  std::vector<TScheduleZone> Zones;
  std::vector<TPipeChoice> Choices;
  double LayingLength = 2.44;         // m, the effective laying length of a pipe unit
  bool operator==(const TScheduleSetup&) const = default;
};

}  // namespace tovrane
