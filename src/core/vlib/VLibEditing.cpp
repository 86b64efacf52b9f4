/*
 * Implements the vehicle library editor's rules against a TVLibManager. Free vehicle ids and
 * category names are found by counting up from 1. New and copied user vehicles are built here.
 * Figures and names are checked before an edit is accepted. Vehicles are imported into the
 * manager, or selected into a separate user list, together with the categories they use. Id checks
 * combine the manager's vehicle lookup with its reserved-id test. Category checks ignore letter
 * case and compare against both the manager's categories and its internal list's categories.
 */
#include "vlib/VLibEditing.h"

#include "model/FieldLabels.h"
#include "model/LoadInputs.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "model/DesignTypes.h"
#include "util/Format.h"
#include "vlib/VLibManager.h"

namespace tovrane {

namespace {

bool VehicleIdFree(const TVLibManager& manager, const std::string& id) {
  // An id is free only when no vehicle has it and the manager does not reserve it.
  return manager.GetVehicleDetails(id) == nullptr && !manager.IsReservedVehicleId(id);
}

// Category names compare without regard to letter case: "excavators" is the
// category "Excavators" to whoever picks a vehicle's category from the list.
bool SameName(std::string_view a, std::string_view b) {
  // Sizes are compared first, so the character-by-character comparison never reads past the
  // shorter name.
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) {
           return std::tolower(x) == std::tolower(y);
         });
}

bool ReservedCategoryName(const TVLibManager& manager, std::string_view name) {
  // The reserved category names are those of the manager's internal list.
  const auto& reserved = manager.InternalList().Categories();
  return std::any_of(reserved.begin(), reserved.end(), [&](const TVLibCategory& c) { return SameName(c.Name(), name); });
}

bool CategoryNameTaken(const TVLibManager& manager, std::string_view name) {
  const auto& names = manager.Categories();
  return std::any_of(names.begin(), names.end(), [&](const std::string& n) { return SameName(n, name); });
}

}  // namespace

std::string VehicleImpactText(const TVLibVehicle& vehicle) {
  if (vehicle.Impact() == ImpactCode::Other) {
    const double f = vehicle.ImpactFactor();
    // Factors of magnitude up to 1e9 print with two decimals (1.3 gives "User specified (1.30)");
    // larger factors and NaN go through FigureText.
    return StrFormat("User specified (%s)", std::fabs(f) <= 1e9 ? StrFormat("%.2f", f).c_str() : FigureText(f).c_str());
  }
  const auto name = NameOfCode(ImpactNames, vehicle.Impact());
  // A code with no entry in ImpactNames reads "none".
  return name.empty() ? std::string("none") : std::string(name);
}

std::string NewVehicleId(const TVLibManager& manager) {
  // Counts up from 1 without a bound and returns the first free id: VEHICLE3 when VEHICLE1 and
  // VEHICLE2 are taken.
  for (int n = 1;; ++n) {
    std::string id = StrFormat("VEHICLE%d", n);
    if (VehicleIdFree(manager, id)) return id;
  }
}

std::string NewCategoryName(const TVLibManager& manager) {
  for (int n = 1;; ++n) {
    std::string name = StrFormat("category%d", n);
    // A name must be free among both the manager's categories and the reserved names, in any
    // letter case.
    if (!CategoryNameTaken(manager, name) && !ReservedCategoryName(manager, name)) return name;
  }
}

TVLibVehicle NewUserVehicle(const std::string& id) {
  TVLibVehicle vehicle;
  vehicle.SetId(id);
  vehicle.SetDescription(NewVehicleDescription);
  vehicle.SetStorageType(TVLibStorageType::stUser);
  vehicle.AddAxle(0.0, NewAxleLoading).AddWheel(TVLibWheel());
  return vehicle;
}

TVLibVehicle CopyAsUserVehicle(const TVLibVehicle& source, const std::string& id) {
  // Every field is copied, then only the id and storage type change; the category and review state
  // of the source are not touched here.
  TVLibVehicle copy = source;
  copy.SetId(id);
  copy.SetStorageType(TVLibStorageType::stUser);
  return copy;
}

namespace {

// Whether a figure lies within its limits as the editor's field shows it
// (rounded to its decimals); a figure that is not a number never does.
bool WithinLimits(double value, const TVehicleFigureLimits& limits) {
  const double step = std::pow(10.0, -limits.Decimals);
  // Rounds to the field's decimals first. With decimals 1, the step is 0.1: 99999.94 shows as
  // 99999.9 and passes the maximum of 99999.9 (plus 0.01 slack for floating error). NaN fails
  // every comparison and is rejected.
  const double shown = std::round(value / step) * step;
  return shown >= limits.Minimum - step / 10.0 && shown <= limits.Maximum + step / 10.0;
}

void CheckFigure(std::vector<std::string>& problems, const std::string& where, const char* what, double value,
                 const TVehicleFigureLimits& limits, const char* unit) {
  if (!WithinLimits(value, limits)) {
    // A space goes before a non-empty unit only, so a figure reads "9999 mm" and a unitless factor
    // ends with its number.
    const std::string space = *unit != '\0' ? " " : "";
    problems.push_back(StrFormat("%s%s (%s) is outside %s to %s%s%s", where.c_str(), what,
                                 FigureText(value, unit).c_str(),
                                 StrFormat("%.*f", limits.Decimals, limits.Minimum).c_str(),
                                 StrFormat("%.*f", limits.Decimals, limits.Maximum).c_str(), space.c_str(), unit));
  }
}

}  // namespace

std::vector<std::string> VehicleFigureProblems(const TVLibVehicle& vehicle) {
  std::vector<std::string> problems;
  // A code outside AsNzs3725 to Other gets a message of its own and its factor is not checked;
  // only the rule Other has its factor checked.
  if (vehicle.Impact() < ImpactCode::AsNzs3725 || vehicle.Impact() > ImpactCode::Other) {
    problems.push_back(StrFormat("impact rule (code %d) is not one of its codes 1 to 4", vehicle.Impact()));
  } else if (vehicle.Impact() == ImpactCode::Other) {
    CheckFigure(problems, "", "impact factor", vehicle.ImpactFactor(), ImpactFactorLimits, "");
  }
  for (std::size_t a = 0; a < vehicle.NumAxles(); ++a) {
    const TVLibAxle& axle = vehicle.Axle(a);
    // Axles and wheels are numbered from 1 in the messages.
    const std::string axleName = StrFormat("axle %zu: ", a + 1);
    CheckFigure(problems, axleName, "spacing from the preceding axle", axle.Spacing(), AxleSpacingLimits, "mm");
    CheckFigure(problems, axleName, "load", axle.Loading(), AxleLoadingLimits, "kN");
    for (std::size_t w = 0; w < axle.NumWheels(); ++w) {
      const TVLibWheel& wheel = axle.Wheel(w);
      const std::string wheelName = StrFormat("axle %zu, wheel %zu: ", a + 1, w + 1);
      CheckFigure(problems, wheelName, "length A", wheel.Length(), WheelLengthLimits, "mm");
      CheckFigure(problems, wheelName, "width B", wheel.Width(), WheelWidthLimits, "mm");
      CheckFigure(problems, wheelName, "spacing G", wheel.Spacing(), WheelSpacingLimits, "mm");
    }
  }
  if (vehicle.HasUdl()) {
    CheckFigure(problems, "", "UDL load", vehicle.UdlLoad(), UdlLoadLimits, "kN/m");
    CheckFigure(problems, "", "UDL width", vehicle.UdlWidth(), UdlWidthLimits, "m");
  }
  return problems;
}

std::string VehicleAcceptMessage(const TVLibManager& manager, const TVLibVehicle& vehicle, const std::string& oldId) {
  // Wheel overlap and a blank name are checked before anything else. A name equal to oldId then
  // returns at once, so keeping a vehicle's own id never counts as taken.
  if (TVLibManager::CheckForVehicleWheelOverlap(&vehicle)) return WheelsOverlapMessage;
  // Blank means empty or made only of spaces and tabs.
  if (vehicle.Id().find_first_not_of(" \t") == std::string::npos) return EmptyVehicleNameMessage;
  if (vehicle.Id() == oldId) return {};
  if (manager.IsReservedVehicleId(vehicle.Id())) return ReservedVehicleMessage;
  if (manager.GetVehicleDetails(vehicle.Id()) != nullptr) return VehicleExistsMessage;
  return {};
}

std::string CategoryAcceptMessage(const TVLibManager& manager, const std::string& name, const std::string& oldName) {
  if (name.find_first_not_of(" \t") == std::string::npos) return EmptyCategoryNameMessage;
  // An unchanged name is accepted before the reserved check.
  if (name == oldName) return {};
  if (ReservedCategoryName(manager, name)) return ReservedCategoryMessage;
  // A category may change the letter case of its own name.
  if (!SameName(name, oldName) && CategoryNameTaken(manager, name)) return CategoryExistsMessage;
  return {};
}

void RemoveAxle(TVLibVehicle& vehicle, std::size_t index) {
  // An index past the last axle changes nothing.
  if (index >= vehicle.NumAxles()) return;
  vehicle.RemoveAxle(index);
  // After axle 0 is removed, the new first axle's spacing is reset to 0.
  if (vehicle.NumAxles() > 0) vehicle.Axle(0).SetSpacing(0.0);
}

TVLibAxle NewAxle(const TVLibVehicle& vehicle) {
  TVLibAxle axle;
  // Only a first axle has its spacing set here; any later axle keeps TVLibAxle's default spacing.
  if (vehicle.NumAxles() == 0) axle.SetSpacing(0.0);
  axle.AddWheel(TVLibWheel());
  return axle;
}

std::string ImportedVehicleId(const TVLibManager& manager, const std::string& id) {
  // A blank id takes a fresh VEHICLE%d id.
  if (id.find_first_not_of(" \t") == std::string::npos) return NewVehicleId(manager);
  if (VehicleIdFree(manager, id)) return id;
  for (int n = 1;; ++n) {
    // The counter is appended directly: with "TRUCK" and "TRUCK1" taken, the result is "TRUCK2".
    std::string candidate = StrFormat("%s%d", id.c_str(), n);
    if (VehicleIdFree(manager, candidate)) return candidate;
  }
}

std::vector<std::pair<std::string, std::string>> ImportVehicles(TVLibManager& manager, const TVLibList& vehicles) {
  std::vector<std::pair<std::string, std::string>> ids;
  for (const TVLibVehicle& vehicle : vehicles.Vehicles()) {
    // Each id is chosen against the manager after the earlier vehicles of this import were added
    // to it.
    const std::string id = ImportedVehicleId(manager, vehicle.Id());
    const std::string& category = vehicle.Category();
    // A category is added only when it is non-empty, not NoCategory, not reserved and not yet
    // known to the manager.
    if (!category.empty() && category != NoCategory && !manager.IsReservedCategoryName(category) &&
        manager.GetCategoryDetails(category) == nullptr) {
      TVLibCategory user(category);
      user.SetStorageType(TVLibStorageType::stUser);
      manager.AddCategory(user);
    }
    // The review mark is looked up under the file's id, while the copy goes in under the id found
    // for it.
    manager.AddVehicle(CopyAsUserVehicle(vehicle, id), vehicles.AwaitsReview(vehicle.Id()));
    // Each pair is (id in the file, id in the library), in file order.
    ids.emplace_back(vehicle.Id(), id);
  }
  return ids;
}

TVLibList SelectedVehicles(const TVLibManager& manager, const TVLibList& source, const std::vector<bool>& chosen) {
  TVLibList selected(TVLibStorageType::stUser);
  // Stops at the shorter of the vehicle list and the flags, so vehicles without a flag are left
  // out.
  for (std::size_t i = 0; i < source.VehicleCount() && i < chosen.size(); ++i) {
    if (!chosen[i]) continue;
    const TVLibVehicle& vehicle = source.Vehicle(i);
    selected.AddVehicle(vehicle);
    if (source.AwaitsReview(vehicle.Id())) selected.MarkForReview(vehicle.Id());
    const std::string& category = vehicle.Category();
    // FindCategory keeps each category to one entry, however many chosen vehicles use it.
    if (!category.empty() && category != NoCategory && !manager.IsReservedCategoryName(category) &&
        selected.FindCategory(category) < 0) {
      selected.AddCategory(category);
    }
  }
  return selected;
}

}  // namespace tovrane
