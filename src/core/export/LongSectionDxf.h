// The long section of a run of scheduled pipes as an ASCII DXF file: the
// template ("Export.dat" beside the program) with the layers of the long
// section added and the drawing in model space, chainage along x and levels up
// y in metres, the levels drawn exaggerated as the scales give.
#pragma once

#include <filesystem>
#include <string>

#include "network/LongSection.h"
#include "util/FileUtils.h"

namespace tovrane {

// The layers the long section is drawn on.
inline constexpr const char* LongSectionDxfLayers[] = {"GROUND", "PIPE", "STRUCTURES", "TEXT", "BANDS", "GRID"};

// The exaggeration of the levels: horizontal over vertical scale (1:500 and
// 1:50 when a scale is not given: 10).
double LongSectionExaggeration(const TLongSectionScales& scales);

// Writes the long section: x the chainage (m), y = datum + (level - datum) x
// the exaggeration, the datum the whole metre at or below the lowest level
// (said in a text). The ground, the pipes' inverts and obverts, the
// structures as boxes from their lowest invert to the rim, the class each
// stretch needs in a strip below, and a band of chainage, ground level,
// invert level and cover at each structure and each pipe's label. Through
// the program's safe write: empty on success, else the reason (the file,
// if there was one, left as it was).
std::string WriteLongSectionDxf(const TLongSection& section, const TLongSectionScales& scales,
                                const std::filesystem::path& file, const std::filesystem::path& templ,
                                const TFileOps& ops = TFileOps::Real());
// The same with the template beside the program.
std::string WriteLongSectionDxf(const TLongSection& section, const TLongSectionScales& scales,
                                const std::filesystem::path& file);

}  // namespace tovrane
