// Reading a drainage network: the pipe networks and surfaces of a LandXML
// file (1.1, 1.2 and national profiles of 1.2, any namespace), or the pipes
// of a CSV table.
#pragma once

#include <filesystem>
#include <string_view>

#include "network/Network.h"
#include "util/JobProgress.h"

namespace tovrane {

// The networks and surfaces of a LandXML text. Element names are matched
// without their namespace; the declared encoding (UTF-8, UTF-16, UTF-32,
// ISO-8859-1, Windows-1252) is honoured, and a text declared UTF-8 that is
// not is read as Windows-1252 (said in the notes). A pipe that cannot be scheduled is kept with the reason;
// ENetworkFile for a text that is not LandXML, declares entities, holds no
// pipe network, or more than MaxNetworkItems pipes or structures in one
// network, or more than the file may hold in all (counted before any tree is
// built). A surface of more than MaxSurfacePoints points or MaxSurfaceFaces
// triangles, or more than the file has room for after the surfaces before
// it, is left out (said in the notes). The children of the root other than
// Units, Surfaces and PipeNetworks are not read. With a progress, reports now and then
// and stops (EJobCancelled) once cancelled.
TNetworkFile ReadLandXmlText(std::string_view text, TJobProgress* progress = nullptr);
// The same on a text it may take (parsed where it lies, without a copy).
TNetworkFile ReadLandXmlText(std::string&& text, TJobProgress* progress = nullptr);

// The pipes of a CSV table: a header row, then per pipe its name, inside
// diameter (mm), length (m), cover at the start and at the end (m) and
// optionally its material; fields separated by commas or by semicolons
// (then a decimal comma is taken); UTF-8, UTF-16 with its byte order mark,
// or Windows-1252. ENetworkFile names the row and column of a value that
// cannot be read.
TNetworkFile ReadNetworkCsvText(std::string_view text);

// The text of a table a spreadsheet saved, as UTF-8: UTF-8 (its byte order
// mark dropped), UTF-16 with its mark, or else Windows-1252 (`fromWindows1252`
// then set); `converted` holds it when it was converted. ENetworkFile for a
// text holding NUL bytes, or one whose conversion would take too much room.
std::string_view TableTextAsUtf8(std::string_view bytes, std::string& converted, bool& fromWindows1252);

// Refuses (ENetworkFile) a text of `from` bytes in an encoding that would
// take `to` bytes as UTF-8 where the two together, held while it is
// converted, would take more than MostConversionBytes.
inline constexpr std::uint64_t MostConversionBytes = MaxNetworkFileBytes / 4 * 7;
void CheckConversion(std::uint64_t from, std::uint64_t to, const char* encoding);

// A unit by name: "metres", "millimetres", "feet", "US survey feet", ... (of
// metres per unit), else "units of 0.5 m".
std::string NetworkUnitName(double metres);

// A network file: CSV when its name ends in .csv, LandXML otherwise. Only a
// regular file of at most MaxNetworkFileBytes is read; ENetworkFile says
// why one cannot be. With a progress, reports how much of the file is read
// and stops (EJobCancelled) once cancelled. Its Source gives the file's name,
// modification time, size and the SHA-256 of the bytes read (digested as they
// are read: the file is read once).
TNetworkFile ReadNetworkFile(const std::filesystem::path& file, TJobProgress* progress = nullptr);

}  // namespace tovrane
