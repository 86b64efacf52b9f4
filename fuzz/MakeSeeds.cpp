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
#include "model/Project.h"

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
  // A project with longer texts and more fill ranges than the program
  // enters, written by the program itself.
  tovrane::TProject longer;
  longer.New();
  longer.Details().SetNotes(std::string(66000, 'n'));  // just over the notes' limit
  longer.AddDesign(std::string(60, 'N'));
  tovrane::TConstructionVehicle vehicle;
  vehicle.SetId("X");
  for (int i = 0; i < 20; ++i) vehicle.AddFillRange(i, i + 0.5);
  longer.Design(0).AddConstructionVehicle(vehicle);
  longer.Design(0).Data().SetStatus(tovrane::DesignStatus::Checked);
  if (longer.Save(projects + "/hostile-long.ppr") != tovrane::ProjectResult::Ok) {
    std::cerr << "make-fuzz-seeds: cannot write " << projects << "/hostile-long.ppr\n";
    return 1;
  }
  // Deep nesting, and a key holding more numbers than any file has. (Each
  // just beyond what it tests: large seeds slow every run made from them.)
  write(projects + "/hostile-deep.ppr", std::string(5000, '[') + std::string(5000, ']'));
  std::string numbers = "{\"Signature\": \"VLB300\", \"Vehicles\": [], \"Junk\": [0";
  for (int i = 0; i < 100001; ++i) numbers += ",0";
  write(libraries + "/hostile-numbers.vlb", numbers + "]}");
  // VLB200: one vehicle announcing more axle records than a vehicle may have, all numbered 1.
  tovrane::test::TPackedWriter repeated;
  repeated.Str("VLB200", 6).Str("", 15).I32(1).I32(101).I32(100);
  repeated.Str("X", 20).U8(0).U8(0).Str("", 255).I32(4).F64(1.0).I32(101);
  for (int i = 0; i < 101; ++i) repeated.Str("X", 20).I32(1).F64(0.0).F64(10.0).I32(1);
  for (int i = 0; i < 100; ++i) repeated.Str("X", 20).I32(1).I32(i).F64(100.0).F64(100.0).F64(0.0);
  write(libraries + "/hostile-axles.vlb", repeated.Bytes());
  return 0;
}
