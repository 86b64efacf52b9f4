// Writes the seeds of the fuzz targets that cannot be copied from the
// repository: project files in each of the three older binary formats,
// vehicle libraries in the two binary forms, and hostile files of each kind
// (all under 1 MB) that the readers must refuse or bound quickly; and with a
// third folder, network tables and hostile network files of the kinds that
// once cost minutes or gigabytes, in small.
//   make-fuzz-seeds PROJECT-FOLDER LIBRARY-FOLDER [NETWORK-FOLDER]
#include <fstream>
#include <iostream>
#include <string>

#include "LegacyLibraryFiles.h"
#include "LegacyProjectFiles.h"
#include "model/Project.h"

namespace {

// Network tables and LandXML files: ordinary ones in each form the readers
// take, and small versions of files that cost time or memory without bound.
void WriteNetworkSeeds(const std::string& folder) {
  const auto write = [&](const std::string& name, const std::string& bytes) {
    std::ofstream(folder + "/" + name, std::ios::binary) << bytes;
  };
  write("pipes.csv", "pipe,inside diameter (mm),length (m),start cover (m),end cover (m),material\n"
                     "P1,600,40,1.2,1.5,RCP\nP2,1200,35.5,0.4,2.0,\n\"P, 3\",375,12,3,3,concrete\n");
  write("semicolons.csv", "\xEF\xBB\xBFpipe;id;l;s;e\r\nA;600;10,5;1,25;1,5\r\n\r\nB;900;20;0,3;0,2\r\n");
  std::string covers = "pipe,id,length,start,end\n";
  for (int i = 0; i < 100; ++i) covers += "P" + std::to_string(i) + "," + std::to_string(300 + 300 * (i % 4)) + ",10,0,50\n";
  write("hostile-covers.csv", covers);
  write("hostile-blank-lines.csv", "pipe,id,length,start,end\n" + std::string(100000, '\n') + "A,600,10,1,2\n");
  const std::string header =
      R"(<?xml version="1.0"?><LandXML><Units><Metric linearUnit="meter" diameterUnit="millimeter"/></Units>)";
  const std::string square =
      R"(<Surfaces><Surface name="EG"><Definition><Pnts><P id="1">-10 -10 101</P><P id="2">-10 10010 101</P>)"
      R"(<P id="3">10 10010 101</P><P id="4">10 -10 101</P></Pnts><Faces><F>1 2 3</F><F>1 3 4</F><F>1 1 1</F></Faces>)"
      R"(</Definition></Surface></Surfaces>)";
  std::string a = R"(<Struct name="A" elevRim="101"><Center>0 0</Center>)";
  std::string b = R"(<Struct name="B" elevRim="101"><Center>0 1999</Center>)";
  std::string pipes;
  for (int i = 0; i < 100; ++i) {
    const std::string n = std::to_string(i);
    a += R"(<Invert elev="98" flowDir="out" refPipe="P)" + n + R"("/>)";
    b += R"(<Invert elev="97" flowDir="in" refPipe="P)" + n + R"("/>)";
    pipes += R"(<Pipe name="P)" + n + R"(" refStart="A" refEnd="B"><CircPipe diameter=")" +
             (i % 3 == 0 ? "0x258" : i % 3 == 1 ? "-600" : "600") + R"("/></Pipe>)";
  }
  write("hostile-long-pipes.xml", header + square + R"(<PipeNetworks><PipeNetwork name="N&#1114112;"><Structs>)" + a +
                                      "</Struct>" + b + "</Struct></Structs><Pipes>" + pipes +
                                      "</Pipes></PipeNetwork></PipeNetworks></LandXML>");
  std::string repeated = header + "<Alignments>" + std::string(2000, ' ');
  for (int i = 0; i < 1000; ++i) repeated += "<a/>";
  repeated += "</Alignments><PipeNetworks>";
  for (int i = 0; i < 1000; ++i) repeated += R"(<PipeNetwork name="N"><Pipes><Pipe name="P"/></Pipes></PipeNetwork>)";
  write("hostile-repeated-names.xml", repeated + "</PipeNetworks></LandXML>");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3 && argc != 4) {
    std::cerr << "usage: make-fuzz-seeds PROJECT-FOLDER LIBRARY-FOLDER [NETWORK-FOLDER]\n";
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
  if (argc == 4) WriteNetworkSeeds(argv[3]);
  return 0;
}
