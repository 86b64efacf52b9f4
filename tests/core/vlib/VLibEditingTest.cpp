// The rules of the vehicle library editor: names of new vehicles and
// categories, what an edit must satisfy, removing axles, and importing and
// exporting vehicles.
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "vlib/VLibEditing.h"
#include "vlib/VLibManager.h"

namespace tovrane {
namespace {

class VLibEditingTest : public test::TFolderTest {
 protected:
  void SetUp() override {
    TFolderTest::SetUp();
    FManager.LoadUserLibrary((FFolder / "User.vlb").string());  // a new, empty user library
  }
  TVLibVehicle Truck(const std::string& id, const std::string& category = NoCategory) {
    TVLibVehicle v = NewUserVehicle(id);
    v.SetCategory(category);
    return v;
  }
  TVLibManager FManager;
};

TEST_F(VLibEditingTest, NewVehiclesAndCategoriesTakeTheFirstFreeNumber) {
  for (const char* expected : {"VEHICLE1", "VEHICLE2", "VEHICLE3"}) {
    const std::string id = NewVehicleId(FManager);
    EXPECT_EQ(id, expected);
    FManager.AddVehicle(NewUserVehicle(id));
  }
  FManager.RemoveVehicle(*FManager.GetVehicleDetails("VEHICLE2"));
  EXPECT_EQ(NewVehicleId(FManager), "VEHICLE2");

  const TVLibVehicle* made = FManager.GetVehicleDetails("VEHICLE1");
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->Description(), "New vehicle");
  EXPECT_EQ(made->StorageType(), TVLibStorageType::stUser);
  ASSERT_EQ(made->NumAxles(), 1u);
  EXPECT_EQ(made->Axle(0).Spacing(), 0.0);
  EXPECT_EQ(made->Axle(0).Loading(), 160.0);
  EXPECT_EQ(made->Axle(0).Wheels(), std::vector<TVLibWheel>{TVLibWheel()});

  EXPECT_EQ(NewCategoryName(FManager), "category1");
  TVLibCategory first("category1");
  first.SetStorageType(TVLibStorageType::stUser);
  FManager.AddCategory(first);
  EXPECT_EQ(NewCategoryName(FManager), "category2");
}

TEST_F(VLibEditingTest, WhatAnEditedVehicleMustSatisfy) {
  FManager.AddVehicle(Truck("TRUCK"));
  FManager.AddVehicle(Truck("LOADER"));
  TVLibVehicle edited = *FManager.GetVehicleDetails("TRUCK");
  EXPECT_EQ(VehicleAcceptMessage(FManager, edited, "TRUCK"), "");  // its own name is not "taken"
  edited.SetId("LOADER");
  EXPECT_EQ(VehicleAcceptMessage(FManager, edited, "TRUCK"), VehicleExistsMessage);
  edited.SetId("300LA");  // a built-in railway load
  EXPECT_EQ(VehicleAcceptMessage(FManager, edited, "TRUCK"), ReservedVehicleMessage);
  edited.SetId("TRUCK 2");
  EXPECT_EQ(VehicleAcceptMessage(FManager, edited, "TRUCK"), "");

  // Two 500 mm wide wheels at 400 mm centres overlap, whatever the name.
  edited.Axle(0).Wheel(0) = TVLibWheel(500.0, 200.0, 400.0);
  EXPECT_EQ(VehicleAcceptMessage(FManager, edited, "TRUCK"), WheelsOverlapMessage);

  edited.Axle(0).Wheel(0) = TVLibWheel();
  edited.SetId(" ");
  EXPECT_EQ(VehicleAcceptMessage(FManager, edited, " "), EmptyVehicleNameMessage);  // even unchanged
  EXPECT_EQ(CategoryAcceptMessage(FManager, "", "Rollers"), EmptyCategoryNameMessage);
  EXPECT_EQ(ImportedVehicleId(FManager, ""), "VEHICLE1");

  EXPECT_EQ(CategoryAcceptMessage(FManager, "Cranes", "Cranes"), "");
  TVLibCategory cranes("Cranes");
  cranes.SetStorageType(TVLibStorageType::stUser);
  FManager.AddCategory(cranes);
  EXPECT_EQ(CategoryAcceptMessage(FManager, "Cranes", "Rollers"), CategoryExistsMessage);
  EXPECT_EQ(CategoryAcceptMessage(FManager, NoCategory, "Rollers"), ReservedCategoryMessage);
}

TEST_F(VLibEditingTest, CategoryNamesAreUniqueWhateverTheirLetterCase) {
  FManager.LoadSystemLibrary();
  ASSERT_NE(FManager.GetCategoryDetails("Excavators"), nullptr);  // a delivered category
  TVLibCategory cranes("Cranes");
  cranes.SetStorageType(TVLibStorageType::stUser);
  FManager.AddCategory(cranes);
  struct TCase {
    const char* Name;
    const char* OldName;
    const char* Message;
  };
  const TCase cases[] = {
      {"excavators", "category1", CategoryExistsMessage},  // beside the delivered "Excavators"
      {"EXCAVATORS", "category1", CategoryExistsMessage},
      {"cranes", "category1", CategoryExistsMessage},       // beside a user category
      {"cranes", "Cranes", ""},                             // its own name in another case
      {"Cranes", "Cranes", ""},
      {"<NONE>", "category1", ReservedCategoryMessage},     // the reserved "<none>"
      {"Excavators 2", "category1", ""},
  };
  for (const TCase& c : cases) {
    EXPECT_EQ(CategoryAcceptMessage(FManager, c.Name, c.OldName), c.Message) << c.Name << " from " << c.OldName;
  }
  // A new category's name is never one the dialog would then refuse.
  TVLibCategory upper("CATEGORY1");
  upper.SetStorageType(TVLibStorageType::stUser);
  FManager.AddCategory(upper);
  EXPECT_EQ(NewCategoryName(FManager), "category2");
}

TEST_F(VLibEditingTest, RemovingTheFrontAxleMakesTheNextOneTheFront) {
  TVLibVehicle vehicle = NewUserVehicle("TRUCK");
  vehicle.AddAxle(NewAxle(vehicle));
  vehicle.Axle(1).SetSpacing(3500.0);
  vehicle.AddAxle(NewAxle(vehicle));
  EXPECT_EQ(vehicle.Axle(2).Spacing(), TVLibAxle().Spacing());  // a later axle keeps the default spacing
  RemoveAxle(vehicle, 0);
  ASSERT_EQ(vehicle.NumAxles(), 2u);
  EXPECT_EQ(vehicle.Axle(0).Spacing(), 0.0);
  RemoveAxle(vehicle, 7);  // no such axle: nothing happens
  EXPECT_EQ(vehicle.NumAxles(), 2u);
  TVLibVehicle bare;
  EXPECT_EQ(NewAxle(bare).Spacing(), 0.0);  // the first axle of a vehicle
}

TEST_F(VLibEditingTest, ImportRenamesClashingIdsAndAddsCategories) {
  FManager.AddVehicle(Truck("TRUCK"));
  FManager.AddVehicle(Truck("TRUCK1"));
  TVLibList file(TVLibStorageType::stUser);
  file.AddVehicle(Truck("TRUCK", "Haulers"));
  file.AddVehicle(Truck("ROLLER"));
  const auto ids = ImportVehicles(FManager, file);
  // A library keeps its vehicles sorted by id.
  EXPECT_EQ(ids, (std::vector<std::pair<std::string, std::string>>{{"ROLLER", "ROLLER"}, {"TRUCK", "TRUCK2"}}));
  ASSERT_NE(FManager.GetVehicleDetails("TRUCK2"), nullptr);
  EXPECT_EQ(FManager.GetVehicleDetails("TRUCK2")->Category(), "Haulers");
  ASSERT_NE(FManager.GetCategoryDetails("Haulers"), nullptr);
  EXPECT_EQ(FManager.GetCategoryDetails("Haulers")->StorageType(), TVLibStorageType::stUser);
}

TEST_F(VLibEditingTest, ExportOfTheChosenVehiclesWithTheirCategories) {
  TVLibList source(TVLibStorageType::stUser);
  source.AddVehicle(Truck("A", "Haulers"));
  source.AddVehicle(Truck("B"));
  source.AddVehicle(Truck("C", "Haulers"));
  const TVLibList some = SelectedVehicles(FManager, source, {true, true, false});
  ASSERT_EQ(some.VehicleCount(), 2u);
  ASSERT_EQ(some.CategoryCount(), 1u);  // "<none>" is not exported
  EXPECT_EQ(some.Category(0).Name(), "Haulers");

  // Nothing chosen: a valid, empty library file.
  TVLibList none = SelectedVehicles(FManager, source, {false, false, false});
  none.SetFileName((FFolder / "empty.vlb").string());
  none.SetModified(true);
  none.Save();
  TVLibList back(TVLibStorageType::stUser);
  back.SetFileName((FFolder / "empty.vlb").string());
  back.Load();
  EXPECT_EQ(back.VehicleCount(), 0u);
}

}  // namespace
}  // namespace tovrane
