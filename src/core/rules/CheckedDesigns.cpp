#include "rules/CheckedDesigns.h"

#include <algorithm>
#include <cmath>

#include "calc/Analysis.h"
#include "calc/AnalysisInputs.h"
#include "rules/DesignRules.h"
#include "rules/InstallationPageRules.h"
#include "rules/PipePageRules.h"
#include "calc/Calc.h"
#include "model/FieldLabels.h"
#include "model/LoadInputs.h"
#include "util/Format.h"
#include "util/Rounding.h"
#include "vlib/VLibEditing.h"
#include "vlib/VLibManager.h"

namespace tovrane {

namespace {

constexpr double Millimetre = 0.001;

void Append(std::string& text, const std::string& reason) {
  if (!reason.empty()) text += (text.empty() ? "" : " ") + reason;
}

// The user-library vehicles a design considers (other and construction
// vehicles): the ones whose figures its results depend on.
template <typename F>
void ForEachConsideredLibraryVehicle(const TDesign& design, F f) {
  for (const TOtherVehicle& v : design.GetOtherVehicleList()) {
    if (v.Consider()) f("other vehicle", v.Id());
  }
  for (const TConstructionVehicle& v : design.GetConstructionVehicleList()) {
    if (v.Consider()) f("construction vehicle", v.Id());
  }
}

// The impact rule and factor a design holds for a library vehicle against
// the library's (the analysis takes the library's): a design checked with
// other ones, or a file's copy never entered, is not current.
std::string ImpactsReason(const TDesign& design) {
  const TVLibManager& manager = TVLibManager::GetInstance();
  std::string reason;
  const auto check = [&](const char* kind, const auto& v) {
    if (!v.Consider()) return;
    const TVLibVehicle* library = manager.GetVehicleDetails(v.Id());
    if (library == nullptr || library->StorageType() == TVLibStorageType::stInternal) return;
    if (!manager.VehicleUnusableReason(v.Id()).empty()) return;  // said on its own
    const bool ownFactor = library->Impact() == ImpactCode::Other;
    if (v.Impact() == library->Impact() &&
        (!ownFactor || CompareAtPrecision(v.ImpactFactor(), library->ImpactFactor(), 0.01) == 0)) {
      return;
    }
    TVLibVehicle copy;
    copy.SetImpact(v.Impact());
    copy.SetImpactFactor(v.ImpactFactor());
    Append(reason, StrFormat("The impact of the %s %s in the design (%s) is not the vehicle library's (%s).", kind,
                             v.Id().c_str(), VehicleImpactText(copy).c_str(), VehicleImpactText(*library).c_str()));
  };
  for (const TOtherVehicle& v : design.GetOtherVehicleList()) check("other vehicle", v);
  for (const TConstructionVehicle& v : design.GetConstructionVehicleList()) check("construction vehicle", v);
  return reason;
}

std::string VehiclesReason(const TDesign& design) {
  const TVLibManager& manager = TVLibManager::GetInstance();
  std::string reason;
  ForEachConsideredLibraryVehicle(design, [&](const char* kind, const std::string& id) {
    if (manager.GetVehicleDetails(id) == nullptr) {
      Append(reason, StrFormat("The %s %s is not in the vehicle libraries.", kind, id.c_str()));
    } else {
      Append(reason, manager.VehicleUnusableReason(id));
    }
  });
  return reason;
}

// Whether a vehicle's figures (impact, UDL, axles and wheels) are the same:
// its description and category do not reach a result.
bool SameFigures(TVLibVehicle a, TVLibVehicle b) {
  for (TVLibVehicle* v : {&a, &b}) {
    v->SetDescription({});
    v->SetCategory({});
  }
  return a == b;
}

// Whether two numbers are the same result (the stored one went through the
// project file's text form).
bool SameNumber(double a, double b) {
  return a == b || std::fabs(a - b) <= 1e-9 * std::max({1.0, std::fabs(a), std::fabs(b)});
}

std::string ValueText(const TJson& v, const std::string& unit) {
  if (v.is_number()) return FigureText(v.get<double>(), unit);
  std::string text = v.dump();
  return text.size() > 80 ? text.substr(0, 77) + "..." : text;
}

std::string Differs(const std::string& path, const TJson& stored, const TJson& fresh) {
  const std::string unit = FieldUnit(path);
  return StrFormat("%s is %s in the design, %s by a fresh analysis", FieldLabel(path).c_str(),
                   ValueText(stored, unit).c_str(), ValueText(fresh, unit).c_str());
}

// The path of the first difference between a stored and a fresh design, with
// both values; empty when there is none.
std::string FirstDifference(const TJson& stored, const TJson& fresh, const std::string& path) {
  if (stored.is_number() && fresh.is_number()) {
    return SameNumber(stored.get<double>(), fresh.get<double>()) ? std::string() : Differs(path, stored, fresh);
  }
  if (stored.type() != fresh.type()) return Differs(path, stored, fresh);
  if (stored.is_object()) {
    for (auto it = fresh.begin(); it != fresh.end(); ++it) {
      const auto there = stored.find(it.key());
      const std::string at = path.empty() ? it.key() : path + "." + it.key();
      if (there == stored.end()) return StrFormat("%s is missing from the design", FieldLabel(at).c_str());
      if (std::string d = FirstDifference(*there, it.value(), at); !d.empty()) return d;
    }
    return {};
  }
  if (stored.is_array()) {
    if (stored.size() != fresh.size()) {
      return StrFormat("%s has %zu entries in the design, %zu by a fresh analysis", FieldLabel(path).c_str(),
                       stored.size(), fresh.size());
    }
    for (std::size_t i = 0; i < stored.size(); ++i) {
      if (std::string d = FirstDifference(stored[i], fresh[i], StrFormat("%s[%zu]", path.c_str(), i)); !d.empty()) {
        return d;
      }
    }
    return {};
  }
  return stored == fresh ? std::string() : Differs(path, stored, fresh);
}

// The results of a design as they are compared. Left out is what no sheet
// prints and what depends on the path of the runs: the last fill the
// construction run tried, kept in each construction vehicle's earth and live
// load, and the unused entries (load-case type 0) of the live loads and load
// cases, of which the design dialog keeps as many as the vehicles the
// in-service run last saw.
TJson ComparableResults(const TDesign& design) {
  TJson json = design.SaveToJson();
  const std::size_t vehicles = design.NumConstructionVehicles();
  if (auto it = json.find("EarthLoads"); it != json.end() && it->is_array() && it->size() > 1) {
    it->erase(it->begin() + 1, it->end());
  }
  if (auto it = json.find("LiveLoads"); it != json.end() && it->is_array() && it->size() >= vehicles) {
    it->erase(it->end() - static_cast<std::ptrdiff_t>(vehicles), it->end());
  }
  for (const char* list : {"LiveLoads", "LoadCases"}) {
    if (auto it = json.find(list); it != json.end() && it->is_array()) {
      TJson used = TJson::array();
      for (TJson& entry : *it) {
        const auto type = entry.is_object() ? entry.find("LcType") : entry.end();
        const bool unused = entry.is_object() && type != entry.end() && type->is_number_integer() && *type == 0;
        if (!unused) used.push_back(std::move(entry));
      }
      *it = std::move(used);
    }
  }
  return json;
}

// The inputs that follow from others and that a file can hold apart from
// them: the wall from the pipe table, the settlement ratio from the
// foundation, and the projection height and ratio of a positive projection
// (each rounded to the millimetre or to 0.001, so either way round will do).
std::string DerivedInputsReason(const TDesignData& d) {
  std::string reason;
  TDesignData derived = d;
  ApplyWallThicknessRule(derived);
  if (derived.WallThickness() != d.WallThickness()) {
    Append(reason, StrFormat("%s is not the wall of the pipe size chosen (%d mm).",
                             NamedFigure("WallThickness", d.WallThickness()).c_str(), derived.WallThickness()));
  }
  ApplySettlementRatioRule(derived);
  if (CompareAtPrecision(derived.SettlementRatio(), d.SettlementRatio(), 0.001) != 0) {
    Append(reason, StrFormat("%s is not the ratio its foundation sets (%g).",
                             NamedFigure("SettlementRatio", d.SettlementRatio()).c_str(), derived.SettlementRatio()));
  }
  // (A new negative projection takes its depth from the pipe's diameter, not
  // from the width, so only a positive projection's pair is judged.)
  if (!ProjectionPairAgrees(d)) {
    const TInstallationGeometry& geometry = TCalculator::GetInstance();
    const double height = geometry.PositiveProjectionHeight(d.ProjectionRatio(), d.OutsideDiameter());
    const double ratio = geometry.PositiveProjectionRatio(d.ProjectionHeight(), d.OutsideDiameter());
    Append(reason, StrFormat("%s and %s do not agree: the ratio gives %s, the height a ratio of %s.",
                             NamedFigure("ProjectionHeight", d.ProjectionHeight()).c_str(),
                             NamedFigure("ProjectionRatio", d.ProjectionRatio()).c_str(),
                             FigureText(RoundToStep(height, 0.001), "m").c_str(),
                             FigureText(RoundToStep(ratio, 0.001)).c_str()));
  }
  return reason;
}

}  // namespace

namespace {

// Why the stored height of fill does not follow from the fill entered, with
// the height it follows as; empty when it does (or is not a number, which the
// input check names).
std::string HeightOfFillReason(const TDesignData& d, double& derived) {
  TDesignData copy = d;
  ApplyHeightOfFillRule(copy);
  derived = copy.HeightOfFill();
  if (!std::isfinite(derived) || !std::isfinite(d.HeightOfFill()) ||
      CompareAtPrecision(derived, d.HeightOfFill(), Millimetre) == 0) {
    return {};
  }
  return StrFormat("%s did not follow from the %s entered (%s); it is now %s.",
                   NamedFigure("HeightOfFill", d.HeightOfFill()).c_str(),
                   d.FillAs() == FillAsCode::DepthToInvert ? "depth to invert" : "height of fill",
                   FigureText(d.FillDepth(), "m").c_str(), FigureText(RoundToStep(derived, 0.001), "m").c_str());
}

}  // namespace

std::string DeriveHeightOfFill(TDesign& design) {
  double derived = 0.0;
  std::string reason = HeightOfFillReason(design.Data(), derived);
  if (!reason.empty()) design.Data().SetHeightOfFill(derived);
  return reason;
}

std::string StaleResultsReason(const TDesign& design) {
  std::string reason;
  for (const TRangeWarning& warning : EditorRangeWarnings(design)) Append(reason, warning.Text());
  if (const std::string inputs = CheckAnalysisInputs(design); reason.find(inputs) == std::string::npos) {
    Append(reason, inputs);
  }
  double derived = 0.0;
  Append(reason, HeightOfFillReason(design.Data(), derived));
  // The rules that derive inputs need codes inside their tables.
  if (reason.empty()) Append(reason, DerivedInputsReason(design.Data()));
  Append(reason, VehiclesReason(design));
  Append(reason, ImpactsReason(design));
  return reason;
}

std::string FreshAnalysisReason(const TDesign& design) {
  if (std::string reason = StaleResultsReason(design); !reason.empty()) return reason;
  TDesign fresh = design;
  const TAnalysisOutcome outcome = AnalyseDesign(fresh);
  if (!outcome.Ok) return "A fresh analysis of the design fails: " + outcome.Reason;
  fresh.Data().SetStatus(design.Data().Status());  // the analysis marks its copy checked
  if (const std::string difference = FirstDifference(ComparableResults(design), ComparableResults(fresh), {});
      !difference.empty()) {
    return "The stored results differ from a fresh analysis: " + difference + ".";
  }
  return {};
}

TProjectOpening OpenAndReview(TProject& project, const std::filesystem::path& fileName) {
  TProjectOpening opening = project.OpenAndRepair(fileName);
  if (opening.Result != ProjectResult::Ok) return opening;
  for (std::size_t i = 0; i < project.NumDesigns(); ++i) {
    TDesign& design = project.Design(i);
    TDesignData& d = design.Data();
    const std::string derived = DeriveHeightOfFill(design);
    if (d.Status() != DesignStatus::Checked) {
      if (!derived.empty()) opening.Repairs.push_back({d.Name(), derived});
      continue;
    }
    std::string reason = derived;
    Append(reason, StaleResultsReason(design));
    if (!reason.empty()) {
      d.SetStatus(DesignStatus::Review);
      opening.Reviews.push_back({d.Name(), reason});
    }
  }
  return opening;
}

std::vector<TDesignRepair> ReviewDesignsUsingChangedVehicles(TProject& project,
                                                             const std::vector<TVLibVehicle>& before) {
  const TVLibManager& manager = TVLibManager::GetInstance();
  const TVLibList& user = manager.UserList();
  std::vector<TDesignRepair> reviews;
  for (std::size_t i = 0; i < project.NumDesigns(); ++i) {
    TDesign& design = project.Design(i);
    if (design.Data().Status() != DesignStatus::Checked) continue;
    std::string reason;
    ForEachConsideredLibraryVehicle(design, [&](const char* kind, const std::string& id) {
      if (std::string unusable = manager.VehicleUnusableReason(id); !unusable.empty()) {
        Append(reason, unusable);
        return;
      }
      const auto was = std::find_if(before.begin(), before.end(), [&](const TVLibVehicle& v) { return v.Id() == id; });
      if (was == before.end()) return;
      const int now = user.FindVehicle(id);
      if (now < 0) {
        Append(reason, StrFormat("The %s %s was removed from the user vehicle library.", kind, id.c_str()));
      } else if (!SameFigures(user.Vehicle(static_cast<std::size_t>(now)), *was)) {
        Append(reason, StrFormat("The %s %s was changed in the user vehicle library.", kind, id.c_str()));
      }
    });
    if (!reason.empty()) {
      design.Data().SetStatus(DesignStatus::Review);
      reviews.push_back({design.Data().Name(), reason});
    }
  }
  return reviews;
}

std::string DeleteVehicleQuestion(const TProject& project, const std::string& id) {
  std::string named;
  std::size_t count = 0;
  for (std::size_t i = 0; i < project.NumDesigns(); ++i) {
    const TDesign& design = project.Design(i);
    bool uses = false;
    ForEachConsideredLibraryVehicle(design, [&](const char*, const std::string& used) { uses = uses || used == id; });
    if (!uses) continue;
    if (++count <= 10) named += (named.empty() ? "\"" : ", \"") + design.Data().Name() + "\"";
  }
  const std::string question = StrFormat("Are you sure you want to delete this vehicle (%s)?", id.c_str());
  if (count == 0) return question;
  if (count > 10) named += StrFormat(" and %zu more", count - 10);
  return StrFormat("The vehicle %s is considered by %s of the open project: %s. Deleting it marks %s for review "
                   "when checked.\n\n%s",
                   id.c_str(), count == 1 ? "a design" : "these designs", named.c_str(), count == 1 ? "it" : "them",
                   question.c_str());
}

std::string ConfirmResultsForOutput(TProject& project, std::size_t index) {
  TDesign& design = project.Design(index);
  std::string reason = FreshAnalysisReason(design);
  if (!reason.empty() && design.Data().Status() == DesignStatus::Checked) {
    design.Data().SetStatus(DesignStatus::Review);
    reason += " The design is marked for review.";
  }
  return reason;
}

std::string FinishRefusedText(const TDesign& design) {
  const std::string reason = FreshAnalysisReason(design);
  if (reason.empty()) return {};
  return "The design cannot be finished as checked: its sheets would be refused for this reason.\n\n" + reason +
         "\n\nCorrect the inputs named and finish again.";
}

std::string ReviewedDesignsMessage(const std::vector<TDesignRepair>& reviews, const std::string& when) {
  std::string text = StrFormat("%s, %s marked for review: %s.", when.c_str(),
                               reviews.size() == 1 ? "one checked design is" : "these checked designs are",
                               reviews.size() == 1 ? "its results may no longer hold" : "their results may no longer hold");
  for (const TDesignRepair& review : reviews) {
    text += "\n\n\"" + review.Design + "\": " + review.Reason;
  }
  return text;
}

}  // namespace tovrane
