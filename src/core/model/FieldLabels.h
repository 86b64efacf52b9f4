// How a message names a stored value: as the window that edits it labels it,
// with its unit, and a figure in a size a reader can take in. Messages about a
// project or library file name its values this way, never by the record's keys.
#pragma once

#include <string>
#include <string_view>

namespace tovrane {

// The label of a stored value from its path in the record ("SoilKu",
// "Data.TrenchWidth", "RailwayLoad.SleeperLength", "LoadCases[2].Tc",
// "Axles[0].Wheels[1].Width", "BulkingFactors[4]"), e.g. "Trench width, B" or
// "Width B of wheel 2 of axle 1"; a value it does not know is named in words
// from its key ("MinimumTestLoad" is "Minimum test load").
std::string FieldLabel(std::string_view path);
// The unit of the value ("m", "kN/m³", ...), empty when it has none.
std::string FieldUnit(std::string_view path);

// A figure of a message: "%g" with its unit, "beyond the range" when its size
// passes 1e9, "not a number" for a NaN or an infinity.
std::string FigureText(double value, std::string_view unit = {});

// "Trench width, B (1.5 m)", "Soil Km (beyond the range)".
std::string NamedFigure(std::string_view path, double value);

}  // namespace tovrane
