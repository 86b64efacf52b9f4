// The folders of the running program and of the data files delivered with it
// (System.vlb, Export.dat, the installation specification templates).
#pragma once

#include <filesystem>

namespace tovrane {

// The folder of the executable; the working folder when it cannot be found.
std::filesystem::path ProgramFolder();

// Where the delivered data files are: beside the executable (the build tree)
// when the system library is there, else in ../share/tovrane/ relative to it
// (the installed layout); the executable's folder when neither has them.
std::filesystem::path DataFolder();

}  // namespace tovrane
