// Writes the seed corpus of the fuzz targets that cannot be copied from the
// repository: project files in each of the three older binary formats.
//   make-fuzz-seeds FOLDER
#include <fstream>
#include <iostream>
#include <string>

#include "LegacyProjectFiles.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: make-fuzz-seeds FOLDER\n";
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
  return 0;
}
