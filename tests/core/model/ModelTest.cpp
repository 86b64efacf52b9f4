// Deep copies and list handling of the load inputs, results and designs.
#include <gtest/gtest.h>

#include "model/Design.h"
#include "model/LoadInputs.h"

namespace tovrane {
namespace {

TConstructionVehicle VehicleWithRanges(int n) {
  TConstructionVehicle v;
  v.SetId("D9");
  for (int i = 0; i < n; ++i) {
    v.AddFillRange(0.5 * i, 0.5 * i + 0.25);
  }
  return v;
}

TEST(LoadInputs, NewInputsCarryTheirDefaults) {
  const TFlexiblePavementLoad pavement;
  EXPECT_EQ(pavement.PavementType(), 1);
  EXPECT_EQ(pavement.Density(), 21.0);
  EXPECT_EQ(pavement.Thickness(), 0.0);
  EXPECT_FALSE(pavement.Consider());
  const TInternalPressureLoad pressure;
  EXPECT_EQ(pressure.DynamicEffects(), 0);
  EXPECT_EQ(pressure.TestPressure(), 0.0);
  const TRailwayVehicle railway;
  EXPECT_TRUE(railway.Id().empty());
}

TEST(LoadInputs, AssigningFillRangesReplacesTheList) {
  TConstructionVehicle target = VehicleWithRanges(5);
  const TConstructionVehicle source = VehicleWithRanges(3);
  // Five ranges are replaced by the source's three, not merged with them.
  target.Assign(source);
  ASSERT_EQ(target.NumFillRanges(), 3u);
  EXPECT_EQ(target, source);
  // Distinct addresses show the ranges were copied; changing the target's first range then leaves
  // the source at 0.25.
  EXPECT_NE(&target.FillRange(0), &source.FillRange(0));
  target.FillRange(0).SetUpper(9.0);
  EXPECT_EQ(source.FillRange(0).Upper(), 0.25);

  // Index 7 lies past the three ranges left.
  target.RemoveFillRange(7);  // outside the list: nothing
  EXPECT_EQ(target.NumFillRanges(), 3u);
}

TEST(LoadInputs, VehicleListsCopyDeeplyAndLoadReplacesThem) {
  TProjectSettings base;
  TOtherVehicle other;
  other.SetId("Truck");
  base.AddOtherVehicle(other);
  base.AddConstructionVehicle(VehicleWithRanges(2));
  // The copy constructor copies the vehicle list deeply as well, so renaming the copy's vehicle
  // leaves base unchanged.
  TProjectSettings copy = base;
  copy.OtherVehicle(0).SetId("Changed");
  EXPECT_EQ(base.OtherVehicle(0).Id(), "Truck");

  base.RemoveOtherVehicle(0);
  EXPECT_EQ(base.NumOtherVehicles(), 0u);

  // Empty arrays in a document give empty lists, not the previous contents.
  copy.LoadFromJson(TProjectSettings().SaveToJson());
  // Loading the default settings' JSON empties both lists instead of keeping the two vehicles of
  // the copy.
  EXPECT_EQ(copy.NumOtherVehicles(), 0u);
  EXPECT_EQ(copy.NumConstructionVehicles(), 0u);
}

TEST(LoadInputs, SettingsCopyDeeply) {
  TProjectSettings a;
  a.Data().SetBulkingFactor(4, 1.5);
  a.Data().RailwayLoad().SetId("M270");
  TStandardVehicle v;
  v.SetId("HN");
  a.AddStandardVehicle(v);
  TProjectSettings b;
  // Assign copies the bulking factors, the railway load and the standard vehicles; each change to
  // b afterwards is checked against a.
  b.Assign(a);
  EXPECT_EQ(b, a);
  b.Data().RailwayLoad().SetId("M220");
  b.Data().SetBulkingFactor(4, 1.0);
  b.StandardVehicle(0).SetPassing(true);
  EXPECT_EQ(a.Data().RailwayLoad().Id(), "M270");
  EXPECT_EQ(a.Data().BulkingFactor(4), 1.5);
  EXPECT_FALSE(a.StandardVehicle(0).Passing());
}

TEST(Design, AssignReproducesEveryListAsSeparateObjects) {
  TDesign source;
  source.Data().SetName("Outfall");
  source.Data().PointLoad().SetLoadOnContactArea(50.0);
  source.AddConstructionVehicle(VehicleWithRanges(2));
  TEarthLoad earth;
  earth.SetWg(64.7);
  source.AddEarthLoad(earth);
  source.AddEarthLoad(earth);
  TLiveLoad live;
  live.SetLcType(LcTypeCode::PointLoad);
  live.WheelData().SetQ(12.5);
  source.AddLiveLoad(live);
  TLoadCase lc;
  lc.SetLcType(LcTypeCode::Earth);
  source.AddLoadCase(lc);
  source.Quantities(6).SetLoose(0.25);

  TDesign target;
  // The target holds three load cases first, so the single case after Assign shows the list was
  // replaced.
  target.AddLoadCase(lc);
  target.AddLoadCase(lc);
  target.AddLoadCase(lc);
  target.Assign(source);
  EXPECT_EQ(target, source);
  // The same earth load added twice stays two separate entries.
  EXPECT_EQ(target.NumEarthLoads(), 2u);
  EXPECT_EQ(target.NumLoadCases(), 1u);

  target.LiveLoad(0).WheelData().SetQ(1.0);
  target.Data().PointLoad().SetLoadOnContactArea(1.0);
  target.ConstructionVehicle(0).FillRange(1).SetLower(3.0);
  target.Quantities(6).SetLoose(0.0);
  EXPECT_EQ(source.LiveLoad(0).WheelData().Q(), 12.5);
  EXPECT_EQ(source.Data().PointLoad().LoadOnContactArea(), 50.0);
  EXPECT_EQ(source.ConstructionVehicle(0).FillRange(1).Lower(), 0.5);
  EXPECT_EQ(source.Quantities(6).Loose(), 0.25);
  // Indices past 6 throw std::out_of_range.
  EXPECT_THROW(source.Quantities(7), std::out_of_range);
}

TEST(Design, LoadingAnEmptyArrayEmptiesTheList) {
  TDesign design;
  design.AddLoadCase(TLoadCase());
  TJson o = TDesign().SaveToJson();
  design.LoadFromJson(o);
  EXPECT_EQ(design.NumLoadCases(), 0u);
}

TEST(LoadCaseTypes, NamesAndCodes) {
  EXPECT_EQ(LcTypeName(1), "weight of internal water");
  EXPECT_EQ(LcTypeName(19), "HO-ALT");
  EXPECT_EQ(LcTypeName(25), "uniform surcharge load");
  EXPECT_EQ(LcTypeName(0), "");
  // Codes outside 1 to 25, such as 0 and 26, give an empty name, and an id with no type gives 0.
  EXPECT_EQ(LcTypeName(26), "");
  EXPECT_EQ(LcTypeOfId("M1600(AS/NZS3725)"), 16);
  EXPECT_EQ(LcTypeOfId("M270"), 23);
  EXPECT_EQ(LcTypeOfId("Truck"), 0);
  EXPECT_STREQ(QuantityZones[3].Mark, "O");
  EXPECT_STREQ(QuantityZones[4].Zone, "ordinary backfill");
}

}  // namespace
}  // namespace tovrane
