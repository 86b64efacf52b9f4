// tovrane-cli footprint against the delivered system library.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "CliRun.h"

namespace {

TEST(CliFootprint, PrintsTheValidGroups) {
  // 300LA at 1.0 m under 2.44 m sleepers: three groups, the first 1560 kN over 8.5 x 3.44 m.
  TRun run = RunCli("footprint 300LA --depth 1.0");
  ASSERT_EQ(run.status, 0) << run.out;
  const auto j = nlohmann::json::parse(run.out);
  EXPECT_EQ(j["NumWheels"], 13);
  ASSERT_EQ(j["WheelGroups"].size(), 3u);
  EXPECT_DOUBLE_EQ(j["WheelGroups"][0]["load"].get<double>(), 1560.0);
  EXPECT_DOUBLE_EQ(j["WheelGroups"][0]["length"].get<double>(), 8.5);
  EXPECT_NEAR(j["WheelGroups"][0]["pressure"].get<double>(), 1560.0 / (8.5 * 3.44), 1e-9);
  EXPECT_TRUE(j["WheelGroups"][0]["rectangular"].get<bool>());
  EXPECT_EQ(j["NumUdls"], 0);
  EXPECT_TRUE(j["UdlGroups"].empty());

  run = RunCli("footprint 'M1600(AS/NZS3725)' --depth 1.0 --passing --lane-width 3.2");
  ASSERT_EQ(run.status, 0) << run.out;
  const auto m = nlohmann::json::parse(run.out);
  EXPECT_EQ(m["NumWheels"], 48);
  EXPECT_EQ(m["NumUdls"], 2);
  EXPECT_EQ(m["UdlGroups"].size(), 1u);  // the two strips overlap into one group
}

TEST(CliFootprint, Errors) {
  EXPECT_EQ(RunCli("footprint NOSUCH --depth 1").status, 1);
  EXPECT_NE(RunCli("footprint NOSUCH --depth 1").err.find("the vehicle NOSUCH is not in the vehicle libraries."), std::string::npos);
  EXPECT_EQ(RunCli("footprint 300LA").status, 2);                    // no depth
  EXPECT_EQ(RunCli("footprint 300LA --depth 1 --passing").status, 2);  // no lane width
  EXPECT_EQ(RunCli("footprint --depth 1").status, 2);
}

}  // namespace
