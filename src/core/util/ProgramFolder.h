// The folder of the running program, where its data files are delivered
// (System.vlb, Export.dat, the installation specification templates).
#pragma once

#include <filesystem>

namespace tovrane {

// The folder of the executable; the working folder when it cannot be found.
std::filesystem::path ProgramFolder();

}  // namespace tovrane
