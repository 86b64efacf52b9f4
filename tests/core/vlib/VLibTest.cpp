// Vehicle library records and lists: counts, copies, sorting, the
// operations and their messages, and the JSON records with their schemas.
#include <gtest/gtest.h>

#include "vlib/VLibList.h"

namespace tovrane {
namespace {

template <typename TException, typename F>
void ExpectFailure(F action, const std::string& message) {
  // The call to action sits inside try, so the failure below is recorded only when action returns
  // normally; an exception not derived from std::exception is not caught here and leaves the test.
  try {
    action();
    ADD_FAILURE() << "no exception; expected: " << message;
  } catch (const TException& e) {
    // The whole what() text is compared, so changing the wording of any message makes these tests
    // fail.
    EXPECT_EQ(std::string(e.what()), message);
  } catch (const std::exception& e) {
    ADD_FAILURE() << "wrong exception: " << e.what();
  }
}

// The first wheel, at 2000 mm spacing, counts as a pair and the second as one, so this vehicle has
// 2 axles, 2 wheel records and 3 wheels in all.
TVLibVehicle TwoAxleVehicle(const std::string& id) {
  TVLibVehicle v;
  v.SetId(id);
  // AddAxle returns the new axle, so AddWheel adds its wheel to that axle.
  v.AddAxle(0.0, 120.0).AddWheel(400.0, 250.0, 2000.0);
  v.AddAxle(1200.0, 120.0).AddWheel(400.0, 250.0, 0.4);  // one centre wheel
  return v;
}

TEST(VLibRecords, DefaultsAndDerivedCounts) {
  const TVLibWheel wheel;
  EXPECT_EQ(wheel.Width(), 500.0);
  EXPECT_EQ(wheel.Length(), 200.0);
  EXPECT_EQ(wheel.Spacing(), 2000.0);
  const TVLibAxle axle;
  EXPECT_EQ(axle.Spacing(), 1000.0);
  EXPECT_EQ(axle.Loading(), 160.0);
  const TVLibVehicle vehicle;
  // A default vehicle stays internal, in no category, with impact 1 and factor 1.0.
  EXPECT_EQ(vehicle.Impact(), 1);
  EXPECT_EQ(vehicle.ImpactFactor(), 1.0);
  EXPECT_EQ(vehicle.Category(), "<none>");
  EXPECT_EQ(vehicle.StorageType(), TVLibStorageType::stInternal);

  // A spacing that rounds to 0 mm is one wheel on the centre line.
  TVLibAxle a;
  a.AddWheel(400.0, 250.0, 0.4);
  EXPECT_EQ(a.WheelsOnAxle(), 1);
  // A spacing of 0.5 mm rounds up to 1 mm and counts as a pair, so the axle shows 1 + 2 = 3 wheels
  // from two wheel records.
  a.AddWheel(400.0, 250.0, 0.5);
  EXPECT_EQ(a.WheelsOnAxle(), 3);
  EXPECT_EQ(a.NumWheels(), 2u);

  TVLibVehicle v = TwoAxleVehicle("T");
  // The totals add up as 2 + 1 + 0 = 3 wheels over 3 axles.
  v.AddAxle(500.0, 10.0);  // an axle without wheels still counts as an axle
  EXPECT_EQ(v.NumAxles(), 3u);
  EXPECT_EQ(v.NumWheels(), 2u);
  EXPECT_EQ(v.WheelsOnVehicle(), 3);
}

TEST(VLibRecords, CopiesAreDeep) {
  const TVLibVehicle source = TwoAxleVehicle("T");
  TVLibVehicle copy;
  // The extra axle makes Assign replace the axles rather than add to them; otherwise the equality
  // below would fail.
  copy.AddAxle(1.0, 1.0);
  copy.Assign(source);
  EXPECT_EQ(copy, source);
  // Editing the copy's wheel and axle must leave the source unchanged, which shows the two share
  // neither.
  copy.Axle(0).Wheel(0).SetWidth(1.0);
  copy.Axle(1).SetLoading(1.0);
  EXPECT_EQ(source.Axle(0).Wheel(0).Width(), 400.0);
  EXPECT_EQ(source.Axle(1).Loading(), 120.0);
}

TEST(VLibList, SortedOrdinallyAndCaseSensitive) {
  TVLibList list(TVLibStorageType::stUser);
  for (const char* id : {"abc", "ABC", "Abc", "M1600"}) {
    list.AddVehicle(TwoAxleVehicle(id));
  }
  ASSERT_EQ(list.VehicleCount(), 4u);
  // Ids are compared byte by byte: 'B' (66) sorts before 'b' (98), and 'M' sorts before 'a', so
  // the mixed-case ids fall in this order.
  EXPECT_EQ(list.Vehicle(0).Id(), "ABC");
  EXPECT_EQ(list.Vehicle(1).Id(), "Abc");
  EXPECT_EQ(list.Vehicle(2).Id(), "M1600");
  EXPECT_EQ(list.Vehicle(3).Id(), "abc");
  EXPECT_EQ(list.FindVehicle("abc"), 3);
  // Lookups are case-sensitive, and a missing id gives -1.
  EXPECT_EQ(list.FindVehicle("aBC"), -1);
  // The list's storage type replaces the stInternal default on each added vehicle.
  EXPECT_EQ(list.Vehicle(0).StorageType(), TVLibStorageType::stUser);

  // Renaming sorts the list again, so "AAA" moves from the end to the front.
  list.RenameVehicle("abc", "AAA");
  EXPECT_EQ(list.Vehicle(0).Id(), "AAA");
  list.AddCategory("b");
  list.AddCategory("B");
  // Category names follow the same ordinal order as ids.
  EXPECT_EQ(list.Category(0).Name(), "B");
  EXPECT_EQ(list.FindCategory("b"), 1);
}

TEST(VLibList, FailuresCarryTheirMessages) {
  TVLibList list(TVLibStorageType::stUser);
  list.AddVehicle(TwoAxleVehicle("D9"));
  list.AddVehicle(TwoAxleVehicle("D10"));
  list.AddCategory("Dozers");
  ExpectFailure<EVLibVehicleAlreadyExists>([&] { list.AddVehicle(TwoAxleVehicle("D9")); },
                                           "Vehicle id (D9) already exists.");
  // The overload that builds the vehicle from separate fields applies the same duplicate check.
  ExpectFailure<EVLibVehicleAlreadyExists>(
      [&] { list.AddVehicle("D9", "", 1, 1.0, false, 0.0, 0.0, "<none>"); }, "Vehicle id (D9) already exists.");
  ExpectFailure<EVLibVehicleNotFound>([&] { list.RemoveVehicle("D8"); }, "Vehicle id (D8) not found.");
  // Renaming an id to itself fails, because the new id already exists.
  ExpectFailure<EVLibVehicleAlreadyExists>([&] { list.RenameVehicle("D9", "D9"); }, "Vehicle id (D9) already exists.");
  ExpectFailure<EVLibVehicleAlreadyExists>([&] { list.RenameVehicle("D8", "D10"); },
                                           "Vehicle id (D10) already exists.");  // the new id is checked first
  // When the new id is free, a missing old id is reported instead.
  ExpectFailure<EVLibVehicleNotFound>([&] { list.RenameVehicle("D8", "D7"); }, "Vehicle id (D8) not found.");
  ExpectFailure<EVLibCategoryAlreadyExists>([&] { list.AddCategory("Dozers"); },
                                            "Category name (Dozers) already exists.");
  ExpectFailure<EVLibCategoryNotFound>([&] { list.RemoveCategory("Graders"); },
                                       "Category name (Graders) not found.");
  // The failed calls leave both vehicles in the list.
  EXPECT_EQ(list.VehicleCount(), 2u);
}

TEST(VLibList, CategoriesOfVehicles) {
  TVLibList list(TVLibStorageType::stUser);
  TVLibVehicle v = TwoAxleVehicle("D9");
  v.SetCategory("Dozers");
  list.AddVehicle(v);
  list.AddCategory("Dozers");
  // The flag is cleared so the next check shows that clearing an unused category does not set it.
  list.SetModified(false);
  EXPECT_FALSE(list.ClearCategory("Graders"));
  EXPECT_FALSE(list.Modified());
  // Removing a category drops only the list entry.
  list.RemoveCategory("Dozers");
  EXPECT_EQ(list.Vehicle(0).Category(), "Dozers");  // vehicles are not touched
  EXPECT_TRUE(list.ChangeCategory("Dozers", "Crawlers"));
  EXPECT_EQ(list.Vehicle(0).Category(), "Crawlers");
  EXPECT_TRUE(list.ClearCategory("Crawlers"));
  EXPECT_EQ(list.Vehicle(0).Category(), "<none>");
  EXPECT_TRUE(list.Modified());
}

TEST(VLibRecords, SchemaFailures) {
  struct {
    const char* what;
    const char* json;
  } const vehicles[] = {
      {"HasUdl holds a string", R"({"Id": "X", "HasUdl": "yes"})"},
      {"Impact holds a float", R"({"Id": "X", "Impact": 1.0})"},
      {"Axles is an object", R"({"Id": "X", "Axles": {}})"},
      {"a wheel's Width holds a string", R"({"Id": "X", "Axles": [{"Wheels": [{"Width": "500"}]}]})"},
      {"an axle is a number", R"({"Id": "X", "Axles": [3]})"},
      {"unlisted key", R"({"Id": "X", "Colour": "red"})"},
      {"not an object", R"([])"},
  };
  for (const auto& c : vehicles) {
    TVLibVehicle v;
    // Each malformed record, whether a wrong value type, an unknown key or a root that is not an
    // object, must throw EVLibInvalidFileFormat.
    EXPECT_THROW(v.LoadFromJson(TJson::parse(c.json), "VLB300"), EVLibInvalidFileFormat) << c.what;
  }
  TVLibCategory category;
  EXPECT_THROW(category.LoadFromJson(TJson::parse(R"({"Name": 3})"), "VLB300"), EVLibInvalidFileFormat);

  TVLibVehicle v;
  v.LoadFromJson(TJson::parse(R"({"Id": "X", "Axles": [{"Spacing": 0.0, "Wheels": [{"Width": 300.0}]}]})"),
                 "VLB300");
  ASSERT_EQ(v.NumAxles(), 1u);
  EXPECT_EQ(v.Axle(0).Loading(), 0.0);  // absent keys read as 0
  EXPECT_EQ(v.Axle(0).Wheel(0).Width(), 300.0);
  EXPECT_EQ(v.Axle(0).Wheel(0).Spacing(), 0.0);
  EXPECT_EQ(v.Category(), "");
}

}  // namespace
}  // namespace tovrane
