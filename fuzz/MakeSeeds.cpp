// Writes the seeds of the fuzz targets that cannot be copied from the
// repository: project files in each of the three older binary formats,
// vehicle libraries in the two binary forms, and hostile files of each kind
// (all under 1 MB) that the readers must refuse or bound quickly.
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

  const std::string projects = argv[1];
  const std::string libraries = argv[2];
  const auto write = [](const std::string& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary) << bytes;
  };
  // An older project with bytes after its last design.
  write(projects + "/hostile-trailing.ppr", ProjectFile(3, {plain}) + std::string(4096, '\x7F'));
  // Long texts and many fill ranges in a JSON project.
  std::string notes(200000, 'n');
  std::string ranges;
  for (int i = 0; i < 2000; ++i) ranges += (i == 0 ? "" : ", ") + std::string("{\"Lower\": 1.0, \"Upper\": 2.0}");
  write(projects + "/hostile-long.ppr",
        "{\"Designs\": [{\"Data\": {\"Name\": \"" + std::string(5000, 'N') +
            "\"}, \"ConstructionVehicles\": [{\"Id\": \"X\", \"FillRanges\": [" + ranges +
            "]}]}], \"Details\": {\"Notes\": \"" + notes + "\"}, \"Signature\": \"PPR302\"}");
  // Deep nesting, and a key holding more numbers than any file has.
  write(projects + "/hostile-deep.ppr", std::string(100000, '[') + std::string(100000, ']'));
  std::string numbers = "{\"Signature\": \"VLB300\", \"Vehicles\": [], \"Junk\": [0";
  for (int i = 0; i < 150000; ++i) numbers += ",0";
  write(libraries + "/hostile-numbers.vlb", numbers + "]}");
  // VLB200: one vehicle announcing 5,000 axle records, all numbered 1.
  tovrane::test::TPackedWriter repeated;
  repeated.Str("VLB200", 6).Str("", 15).I32(1).I32(5000).I32(100);
  repeated.Str("X", 20).U8(0).U8(0).Str("", 255).I32(4).F64(1.0).I32(5000);
  for (int i = 0; i < 5000; ++i) repeated.Str("X", 20).I32(1).F64(0.0).F64(10.0).I32(1);
  for (int i = 0; i < 100; ++i) repeated.Str("X", 20).I32(1).I32(i).F64(100.0).F64(100.0).F64(0.0);
  write(libraries + "/hostile-axles.vlb", repeated.Bytes());
  return 0;
}
