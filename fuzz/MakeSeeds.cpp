// Writes the seeds of the fuzz targets that cannot be copied from the
// repository: project files in each of the three older binary formats, and
// vehicle libraries in the two binary forms.
//   make-fuzz-seeds PROJECT-FOLDER LIBRARY-FOLDER
#include <fstream>
#include <iostream>
#include <string>

#include "LegacyLibraryFiles.h"
#include "LegacyProjectFiles.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: make-fuzz-seeds PROJECT-FOLDER LIBRARY-FOLDER\n";
    return 2;
  }
  using namespace tovrane::test::legacy;
  TStoredDesign plain;
  TStoredDesign railway;
  railway.name = "R";
  railway.railway.consider = true;
  for (int signature = 1; signature <= 3; ++signature) {
    std::ofstream out(std::string(argv[1]) + "/legacy" + std::to_string(signature) + ".ppr", std::ios::binary);
    out << ProjectFile(signature, {plain, railway});
  }
  std::ofstream(std::string(argv[2]) + "/vlb210.vlb", std::ios::binary) << Vlb210Library();
  std::ofstream(std::string(argv[2]) + "/vlb200.vlb", std::ios::binary) << Vlb200Library();
  return 0;
}
