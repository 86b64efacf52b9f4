/*
 * Builds the construction loads page as plain values and applies its handlers to the design.
 * ConstructionPageView reads the design data into a TConstructionPageView: the heading, the list
 * rows, the button states and two adjustment views. StartConstructionPage first brings the
 * distribution and the adjustments into keep form. The handlers only change design data, resetting
 * or recalculating what depends on it, and leave the re-analysis to the caller. Each handler that
 * takes a list position rebuilds the same choice list the view showed, so a position always maps
 * back to the code that was displayed.
 */
#include "rules/ConstructionPageRules.h"

#include "rules/InServicePageRules.h"

#include <algorithm>

#include "calc/Calc.h"
#include "util/Format.h"
#include "vlib/VLibManager.h"
#include "util/Rounding.h"

namespace tovrane {

namespace {

// The list rows show at most this many fill ranges; FillRangesText with 0 shows them all.
constexpr std::size_t FillRangesShown = 3;

// Returns the index of the choice with this code; a code not in the list falls back to the first
// entry (0), or to -1 when the list is empty. Example: codes {3, 4, 5} with code 2 give 0.
int PositionOf(const std::vector<TChoice>& choices, int code) {
  const auto it = std::find_if(choices.begin(), choices.end(), [&](const TChoice& c) { return c.Code == code; });
  return it != choices.end() ? static_cast<int>(it - choices.begin()) : (choices.empty() ? -1 : 0);
}

// An unchecked box selects the first entry whatever the stored construction value is, and its list
// is disabled.
TAdjustmentView AdjustmentView(bool checked, std::vector<TChoice> choices, int constructionValue) {
  TAdjustmentView view;
  view.Checked = checked;
  view.ListEnabled = checked;
  // Selected is worked out before the choices are moved into the view, because PositionOf reads
  // them.
  view.Selected = checked ? PositionOf(choices, constructionValue) : (choices.empty() ? -1 : 0);
  view.Choices = std::move(choices);
  return view;
}

}  // namespace

// A support code missing from SupportTypes leaves an empty name in the heading rather than
// failing.
std::string ConstructionHeading(const TDesignData& d) {
  std::string text =
      StrFormat("Design for in service design loads is pipe load class %d", PipeClassOfCode(d.PipeLoadClass()));
  if (d.InstallationCondition() != ConditionCode::JackingPipe) {
    const TSupportTypeInfo* support = ByCode(SupportTypes, d.SupportType());
    text = StrFormat("%s with a type %s support", text.c_str(), support != nullptr ? support->Name : "");
  }
  return StrFormat("%s (bedding factor = %.1f).", text.c_str(), d.BeddingFactor());
}

// --- List -----------------------------------------------------------------------------

std::string ConstructionVehicleDescription(const TConstructionVehicle& vehicle) {
  return StrFormat("%s: %s", vehicle.Id().c_str(), vehicle.Description().c_str());
}

std::string FillRangesText(const TConstructionVehicle& v, std::size_t maxRanges) {
  // Zero fill ranges are reported as a message, which depends on whether the libraries know the
  // vehicle.
  if (v.NumFillRanges() == 0) {
    // Not in the libraries: no figure of it, rather than too heavy at every fill.
    return TVLibManager::GetInstance().GetVehicleDetails(v.Id()) == nullptr ? "missing from the vehicle libraries"
                                                                             : "cannot be used";
  }
  // maxRanges 0 means all; for example, five ranges with a maximum of three show three.
  const std::size_t n = maxRanges == 0 ? v.NumFillRanges() : std::min(maxRanges, v.NumFillRanges());
  std::string text;
  for (std::size_t i = 0; i < n; ++i) {
    const std::string range = StrFormat("%.3f - %.3f", v.FillRange(i).Lower(), v.FillRange(i).Upper());
    // The first range starts the text and each later one is appended after ", ".
    text = i == 0 ? range : StrFormat("%s, %s", text.c_str(), range.c_str());
  }
  return text;
}

std::string FillRangesDescription(const TConstructionVehicle& vehicle) {
  return vehicle.Consider() ? FillRangesText(vehicle, FillRangesShown) : std::string();
}

std::vector<TLoadRow> ConstructionLoadRows(const TDesignBase& record) {
  std::vector<TLoadRow> rows;
  for (const TConstructionVehicle& v : record.GetConstructionVehicleList()) {
    rows.push_back({v.Consider(), ConstructionVehicleDescription(v), FillRangesDescription(v)});
  }
  return rows;
}

bool HasConstructionLoads(const TDesignBase& record) {
  const auto& list = record.GetConstructionVehicleList();
  return std::any_of(list.begin(), list.end(), [](const TConstructionVehicle& v) { return v.Consider(); });
}

bool ConstructionAddEnabled(const TDesignBase& record) {
  return record.NumConstructionVehicles() < MaxConstructionVehicles;
}

bool ConstructionRemoveEnabled(const TDesignBase& record) { return record.NumConstructionVehicles() > 0; }

bool ConstructionGraphEnabled(const TDesignBase& record, int focusedRow) {
  return IsRow(focusedRow, record.NumConstructionVehicles()) &&
         record.ConstructionVehicle(static_cast<std::size_t>(focusedRow)).Consider();
}

// --- Adjustments -----------------------------------------------------------------------

std::vector<TChoice> SupportTypeAdjustmentChoices(const TDesignData& d) {
  std::vector<TChoice> choices;
  // Runs from the design's support type, or from 1 when that is lower, through HS3 inclusive; a
  // support type above HS3 gives an empty list.
  for (int code = std::max(d.SupportType(), 1); code <= SupportCode::HS3; ++code) {
    choices.push_back({code, ByCode(SupportTypes, code)->Name});
  }
  return choices;
}

std::vector<TChoice> PipeLoadClassAdjustmentChoices(const TDesignData& d) {
  std::vector<TChoice> choices;
  // Same bounds for classes, up to HighestPipeLoadClass, keeping only the classes made at the
  // design's diameter.
  for (int code = std::max(d.PipeLoadClass(), 1); code <= HighestPipeLoadClass; ++code) {
    if (MadeAtDiameter(d, code)) {
      choices.push_back({code, StrFormat("%d", PipeClassOfCode(code))});
    }
  }
  return choices;
}

TAdjustmentView SupportTypeAdjustmentView(const TDesignData& d) {
  TAdjustmentView view = AdjustmentView(d.AdjustSupportType(), SupportTypeAdjustmentChoices(d), d.StSupportType());
  // The support box can be disabled and its list hidden together; the pipe load class view keeps
  // the defaults, enabled and visible.
  view.BoxEnabled = SupportAdjustmentOffered(d);
  view.ListVisible = view.BoxEnabled;
  return view;
}

TAdjustmentView PipeLoadClassAdjustmentView(const TDesignData& d) {
  return AdjustmentView(d.AdjustPipeLoadClass(), PipeLoadClassAdjustmentChoices(d), d.StPipeLoadClass());
}

// --- Page ------------------------------------------------------------------------------------

TConstructionPageView ConstructionPageView(const TDesign& design, int focusedRow, bool inServiceCurrent) {
  const TDesignData& d = design.Data();
  TConstructionPageView view;
  // When the in-service result is not current, the heading shows NotCurrentText in place of a
  // class, with no support or bedding factor.
  view.Heading = inServiceCurrent
                     ? ConstructionHeading(d)
                     : StrFormat("Design for in service design loads: pipe load class %s.", NotCurrentText);
  view.SmallDiameterWarningVisible = d.NominalDiameter() <= SmallDiameterLimit;
  view.ConstructionLoads = ConstructionLoadRows(design);
  view.AddEnabled = ConstructionAddEnabled(design);
  view.RemoveEnabled = ConstructionRemoveEnabled(design);
  // The focused row is passed through FocusedRow against the vehicle count before the graph check.
  view.GraphEnabled = ConstructionGraphEnabled(design, FocusedRow(focusedRow, design.NumConstructionVehicles()));
  view.FillRangeNoteVisible = design.NumConstructionVehicles() > 0;
  view.AdjustmentsVisible = view.FillRangeNoteVisible;
  view.ConstructionDistribution = d.ConstructionDistribution();
  view.DistributionHelpVisible = d.ConstructionDistribution() == DistributionCode::Distribute;
  view.SupportType = SupportTypeAdjustmentView(d);
  view.PipeLoadClass = PipeLoadClassAdjustmentView(d);
  return view;
}

TConstructionPageView StartConstructionPage(TDesign& design, int focusedRow) {
  // Distribution rules, then adjustments in keep form, both before the view is built so that it
  // shows their result.
  ApplyDistributionRules(design.Data());
  ConstructionAdjustments(design, TRuleForm::Keep);
  return ConstructionPageView(design, focusedRow);
}

bool ConstructionLoadsChange(TDesignBase& record, int row) {
  // A row that does not exist changes nothing and returns false, so the caller skips the re-run.
  if (!IsRow(row, record.NumConstructionVehicles())) {
    return false;
  }
  TConstructionVehicle& v = record.ConstructionVehicle(static_cast<std::size_t>(row));
  v.SetConsider(!v.Consider());
  return true;
}

// Instantiated below for TDesign and TProjectSettings, the two records the page and the settings
// dialog edit.
template <typename TRecord>
void ConstructionDistributionChange(TRecord& record, int distribution) {
  record.Data().SetConstructionDistribution(distribution);
}
template void ConstructionDistributionChange<TDesign>(TDesign&, int);
template void ConstructionDistributionChange<TProjectSettings>(TProjectSettings&, int);

void AdjustSupportTypeClick(TDesign& design, bool adjust) {
  design.Data().SetAdjustSupportType(adjust);
  // The bedding factor is worked out after the support adjustment is reset, in that order.
  SupportTypeAdjustment(design, TRuleForm::Reset);
  ConstructionBeddingFactor(design);
}

void NewSupportTypeChange(TDesign& design, int position) {
  const std::vector<TChoice> choices = SupportTypeAdjustmentChoices(design.Data());
  // A position outside the rebuilt list leaves the support type unchanged, but the bedding factor
  // is still recalculated.
  if (IsRow(position, choices.size())) {
    design.Data().SetStSupportType(choices[static_cast<std::size_t>(position)].Code);
  }
  ConstructionBeddingFactor(design);
}

void AdjustPipeLoadClassClick(TDesign& design, bool adjust) {
  design.Data().SetAdjustPipeLoadClass(adjust);
  PipeLoadClassAdjustment(design, TRuleForm::Reset);
}

void NewPipeLoadClassChange(TDesign& design, int position) {
  const std::vector<TChoice> choices = PipeLoadClassAdjustmentChoices(design.Data());
  // A position outside the list is ignored; unlike the support type, no bedding factor follows.
  if (IsRow(position, choices.size())) {
    design.Data().SetStPipeLoadClass(choices[static_cast<std::size_t>(position)].Code);
  }
}

}  // namespace tovrane
