// The edits of a schedule's zones and choices the window makes, each a whole
// new setup; the sizes a pipe may be given; the zone filter of the table.
#include <gtest/gtest.h>

#include "model/Design.h"
#include "network/ScheduleEdits.h"

namespace tovrane {
namespace {

TScheduleZone Named(const std::string& name, const std::string& templ, std::vector<TPipeRef> pipes) {
  return {name, templ, std::move(pipes), {}, NotGiven};
}

TScheduleZone Road(const std::string& name, const std::string& templ, const std::string& alignment, double offset) {
  return {name, templ, {}, alignment, offset};
}

TEST(ScheduleEdits, PipesGivenATemplateLeaveTheirZonesAndAnEmptiedZoneGoes) {
  TScheduleSetup setup;
  setup.Zones = {Named("Bridge", "B", {{"", "P1"}, {"", "P2"}}), Road("Main Rd", "R", "MR", 8.0),
                 Named("Deep", "D", {{"", "P3"}})};
  // P3 joins Bridge (now with template C); Deep is left empty and goes; the road's zone stays.
  TScheduleSetup after = WithPipesZoned(setup, "Bridge", "C", {{"", "P3"}, {"", "P1"}});
  ASSERT_EQ(after.Zones.size(), 2u);
  EXPECT_EQ(after.Zones[0], Named("Bridge", "C", {{"", "P1"}, {"", "P2"}, {"", "P3"}}));
  EXPECT_EQ(after.Zones[1], Road("Main Rd", "R", "MR", 8.0));
  // A new zone goes at the end and takes its pipes from the others.
  after = WithPipesZoned(after, "Culvert", "B", {{"", "P2"}});
  ASSERT_EQ(after.Zones.size(), 3u);
  EXPECT_EQ(after.Zones[0].Pipes, (std::vector<TPipeRef>{{"", "P1"}, {"", "P3"}}));
  EXPECT_EQ(after.Zones[2], Named("Culvert", "B", {{"", "P2"}}));
  // Back to the default: out of every zone of names; a road's zone is not one.
  after = WithPipesUnzoned(after, {{"", "P1"}, {"", "P3"}, {"", "P2"}});
  EXPECT_EQ(after.Zones, (std::vector<TScheduleZone>{Road("Main Rd", "R", "MR", 8.0)}));
  // The road's zone keeps its name.
  EXPECT_THROW(WithPipesZoned(setup, "Main Rd", "B", {{"", "P1"}}), std::invalid_argument);
  EXPECT_THROW(WithPipesZoned(setup, " ", "B", {{"", "P1"}}), std::invalid_argument);
  // The setup given is untouched: an edit is undone by taking it back.
  EXPECT_EQ(setup.Zones.size(), 3u);
}

TEST(ScheduleEdits, RoadZonesAndPipeChoices) {
  TScheduleSetup setup;
  setup = WithRoadZone(setup, Road("Main Rd", "R", "MR", 8.0));
  setup = WithRoadZone(setup, Road("Side St", "S", "SS", 5.0));
  setup = WithRoadZone(setup, Road("Main Rd", "R2", "MR", 12.0));  // the same name: replaced in its place
  ASSERT_EQ(setup.Zones.size(), 2u);
  EXPECT_EQ(setup.Zones[0], Road("Main Rd", "R2", "MR", 12.0));
  EXPECT_EQ(WithoutZone(setup, "Main Rd").Zones, (std::vector<TScheduleZone>{Road("Side St", "S", "SS", 5.0)}));

  setup = WithPipeChoice(setup, {{"", "P1"}, {"", "P2"}}, EMaterialChoice::Concrete, 600);
  setup = WithPipeChoice(setup, {{"", "P2"}}, EMaterialChoice::Skip, 0);
  ASSERT_EQ(setup.Choices.size(), 2u);
  EXPECT_EQ(*FindPipeChoice(setup, {"", "P1"}), (TPipeChoice{{"", "P1"}, EMaterialChoice::Concrete, 600}));
  EXPECT_EQ(FindPipeChoice(setup, {"", "P2"})->Material, EMaterialChoice::Skip);
  // As read at its own size: no choice left.
  setup = WithPipeChoice(setup, {{"", "P1"}, {"", "P2"}}, EMaterialChoice::AsRead, 0);
  EXPECT_TRUE(setup.Choices.empty());
  EXPECT_EQ(PipeChoiceEditText(EMaterialChoice::Concrete, 600, 2), "Concrete, DN 600 for 2 pipes");
  EXPECT_EQ(PipeChoiceEditText(EMaterialChoice::AsRead, 0, 1), "Material and size as read for 1 pipe");
}

TEST(ScheduleEdits, AZoneIsRefusedWithTheReason) {
  TNetworkFile file;
  file.Alignments.push_back({"MR", {{0.0, 0.0}, {100.0, 0.0}}});
  const struct {
    TScheduleZone Zone;
    const char* Problem;  // empty: taken
  } cases[] = {
      {Road("Main Rd", "R", "MR", 8.0), ""},
      {Named("Bridge", "B", {{"", "P1"}}), ""},
      {Road(" ", "R", "MR", 8.0), "Give the zone a name."},
      {Road("Main Rd", "", "MR", 8.0), "Choose the template design of the zone."},
      {Road("Main Rd", "R", "XX", 8.0), "The file holds no alignment named \"XX\"."},
      {Road("Main Rd", "R", "MR", 0.0), "The offset either side of the alignment is above 0 m and at most 500 m."},
      {Road("Main Rd", "R", "MR", 501.0), "The offset either side of the alignment is above 0 m and at most 500 m."},
      {Road("Main Rd", "R", "MR", NotGiven), "The offset either side of the alignment is above 0 m and at most 500 m."},
      {Road(std::string(5000, 'x'), "R", "MR", 8.0), "A zone's name is of 4096 characters at most."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Zone.Name.substr(0, 20));
    EXPECT_EQ(ScheduleZoneProblem(c.Zone, file), c.Problem);
  }
}

TEST(ScheduleEdits, SizesOfferedAreNeverASmallerBore) {
  TDesignData templ;
  templ.SetJointType(JointTypeCode::RubberRingJoint);
  // Rubber ring joint bores (outside less two walls): DN 300 362 - 2x29 = 304,
  // DN 375 445 - 2x32 = 381, DN 450 534 - 2x38 = 458 mm; 1 % is allowed for rounding.
  EXPECT_EQ(NominalDiameterChoices(templ, {380.0}).front(), 375);  // 381 >= 376.2
  EXPECT_EQ(NominalDiameterChoices(templ, {384.0}).front(), 375);  // 381 >= 380.16
  EXPECT_EQ(NominalDiameterChoices(templ, {386.0}).front(), 450);  // 381 < 382.14
  EXPECT_EQ(NominalDiameterChoices(templ, {300.0, 386.0}).front(), 450);  // the largest of the pipes decides
  EXPECT_EQ(NominalDiameterChoices(templ, {NotGiven}).front(), 100);
  EXPECT_TRUE(NominalDiameterChoices(templ, {5000.0}).empty());
}

TEST(ScheduleEdits, TheTableFiltersByZone) {
  TSchedule schedule;
  schedule.Template = "A";
  schedule.Zones = {Named("Bridge", "B", {{"", "P2"}})};
  TScheduleRow p1, p2;
  p2.Zone = "Bridge";
  const std::vector<TZoneFilterChoice> choices = ZoneFilterChoices(schedule);
  ASSERT_EQ(choices.size(), 3u);
  EXPECT_EQ(choices[1].Text, "Default template (A)");
  EXPECT_EQ(choices[2].Text, "Bridge (B)");
  const struct {
    TZoneFilter Filter;
    bool P1, P2;
  } cases[] = {{choices[0].Filter, true, true}, {choices[1].Filter, true, false}, {choices[2].Filter, false, true}};
  for (const auto& c : cases) {
    EXPECT_EQ(ScheduleRowInZone(p1, c.Filter), c.P1);
    EXPECT_EQ(ScheduleRowInZone(p2, c.Filter), c.P2);
  }
}

}  // namespace
}  // namespace tovrane
