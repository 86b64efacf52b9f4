// The files a review of the loaders found costly, met as a user meets them
// through tovrane-cli: each refused or handled within its time and peak
// memory (the largest resident size of any program this test has run).
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <chrono>
#include <nlohmann/json.hpp>

#include "CliRun.h"
#include "TestSupport.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// The peak resident size, in MB, of the programs run so far.
long PeakOfProgramsMb() {
  rusage usage{};
  getrusage(RUSAGE_CHILDREN, &usage);
  return usage.ru_maxrss / 1024;
}

double Seconds(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

class CliHostileFiles : public tovrane::test::TFolderTest {};

TEST_F(CliHostileFiles, AreRefusedOrHandledWithinTheirTimeAndMemory) {
  if (tovrane::test::Sanitized) GTEST_SKIP() << "time and memory are not measured under the sanitizers";

  // A VLB200 library of one vehicle with 5,000 axle records all numbered 1
  // and 5,000 wheel records for axle 1 (490 KB): every axle would get every
  // wheel. Refused by the axle limit.
  tovrane::test::TPackedWriter repeated;
  repeated.Str("VLB200", 6).Str("", 15).I32(1).I32(5000).I32(5000);
  repeated.Str("X", 20).U8(0).U8(0).Str("", 255).I32(4).F64(1.0).I32(5000);
  for (int i = 0; i < 5000; ++i) repeated.Str("X", 20).I32(1).F64(0.0).F64(10.0).I32(1);
  for (int i = 0; i < 5000; ++i) repeated.Str("X", 20).I32(1).I32(i).F64(100.0).F64(100.0).F64(0.0);
  tovrane::test::WriteFile(FFolder / "repeated.vlb", repeated.Bytes());
  auto start = Clock::now();
  TRun run = RunCli("vlib check '" + (FFolder / "repeated.vlb").string() + "'");
  EXPECT_EQ(run.status, 1) << run.Both();
  EXPECT_NE(run.Both().find("X: 5000 axles, more than the 100 a vehicle may have"), std::string::npos) << run.Both();
  EXPECT_LT(Seconds(start), 1.0);

  // 30,000 vehicles in descending id order (600 KB), sorted once.
  std::string library = R"({"Signature": "VLB300", "Vehicles": [)";
  for (int i = 29999; i >= 0; --i) {
    library += (i == 29999 ? "" : ", ") + std::string(R"({"Id": "V)") + std::to_string(100000 + i) + "\", \"Impact\": 1}";
  }
  library += "]}";
  tovrane::test::WriteFile(FFolder / "descending.vlb", library);
  start = Clock::now();
  run = RunCli("vlib check '" + (FFolder / "descending.vlb").string() + "'");
  EXPECT_EQ(run.status, 0) << run.Both().substr(0, 2000);
  EXPECT_LT(Seconds(start), 1.0);
  EXPECT_LT(PeakOfProgramsMb(), 100);

  // Projects with many small objects outside their designs (under 1 MB):
  // 90,000 under a key the format does not have, refused by the format once
  // read in linear time, and 300,000, more values than any project holds,
  // refused as they are read.
  for (const int objects : {90000, 300000}) {
    std::string text = R"({"Junk": [{})";
    for (int i = 1; i < objects; ++i) text += ",{}";
    text += R"(], "Designs": []})";
    tovrane::test::WriteFile(FFolder / "junk.ppr", text);
    start = Clock::now();
    run = RunCli("info '" + (FFolder / "junk.ppr").string() + "'");
    EXPECT_EQ(run.status, 1) << objects << ": " << run.Both();
    EXPECT_NE(run.err.find(objects < 100000 ? "Junk: a key the format does not have" : "more than the 100000 values"),
              std::string::npos)
        << run.err;
    EXPECT_LT(Seconds(start), 1.0) << objects;
  }

  // Ten thousand new designs, added at once and saved.
  start = Clock::now();
  run = RunCli("new '" + (FFolder / "many.ppr").string() + "' --designs 10000");
  EXPECT_EQ(run.status, 0) << run.Both();
  EXPECT_LT(Seconds(start), 2.0);

  // 20,000 analysed copies of the sample project's four designs (the file
  // alone is over 50 MB), analysed again and saved: read and written a
  // design at a time, never held whole.
  const nlohmann::json sample =
      nlohmann::json::parse(tovrane::test::ReadFile(fs::path(TOVRANE_SOURCE_DIR) / "resources/examples/Sample.ppr"));
  std::ofstream copies(FFolder / "copies.ppr", std::ios::binary);
  copies << R"({"Signature": )" << sample["Signature"].dump() << R"(, "Details": )" << sample["Details"].dump()
         << R"(, "Settings": )" << sample["Settings"].dump() << R"(, "Designs": [)";
  const char* separator = "";
  for (int copy = 0; copy < 5000; ++copy) {
    for (nlohmann::json design : sample["Designs"]) {
      design["Data"]["Name"] = design["Data"]["Name"].get<std::string>() + " " + std::to_string(copy);
      copies << separator << design.dump();
      separator = ", ";
    }
  }
  copies << "]}";
  copies.close();
  run = RunCli("analyse '" + (FFolder / "copies.ppr").string() + "' --save '" + (FFolder / "saved.ppr").string() +
               "' > /dev/null");
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_LT(PeakOfProgramsMb(), 400);
  // The results as JSON are written a design at a time too (1.57 GB when the
  // document was built whole first).
  run = RunCli("analyse '" + (FFolder / "copies.ppr").string() + "' --json > /dev/null");
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_LT(PeakOfProgramsMb(), 400);
  run = RunCli("info '" + (FFolder / "saved.ppr").string() + "'");
  EXPECT_NE(run.out.find("Designs:     20000"), std::string::npos) << run.out.substr(0, 2000);
}

}  // namespace
