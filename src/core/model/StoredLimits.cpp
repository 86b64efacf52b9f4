/*
 * Cuts project details and designs down to the stored limits and reports each cut as one ";
 * "-joined text, which is empty when nothing changed. CutText applies one limit through a getter
 * and setter pair and notes the field by its label. The vehicle helper and both CutToStoredLimits
 * overloads are built from it. Notes are cut as the lines shown, not as stored comma text.
 * FirstFreeDesignName gives unique design names.
 */
#include "model/StoredLimits.h"

#include "model/FieldLabels.h"

#include "model/Design.h"
#include "model/Project.h"
#include "util/CommaText.h"
#include "util/Encoding.h"
#include "util/Format.h"

namespace tovrane {

namespace {

// Cuts one text through its record's getter and setter, noting it.
template <typename TRecord>
bool CutText(TRecord& record, const std::string& (TRecord::*get)() const noexcept,
             void (TRecord::*set)(const std::string&), std::size_t limit, const std::string& place,
             std::vector<std::string>& cut) {
  // Size is in bytes, so a text within the limit is never cut. A longer one goes to CutUtf8, and
  // when that reports no cut, the record and the notes stay unchanged.
  if ((record.*get)().size() <= limit) {
    return false;
  }
  std::string text = (record.*get)();
  if (!CutUtf8(text, limit)) {
    return false;
  }
  (record.*set)(text);
  cut.push_back(FieldLabel(place) + " cut to " + std::to_string(limit) + " characters");
  return true;
}

// The id and description of one of the design's vehicles.
template <typename TVehicle>
void CutVehicleTexts(TVehicle& v, const std::string& place, std::vector<std::string>& cut) {
  CutText(v, &TVehicle::Id, &TVehicle::SetId, MaxVehicleTextLength, place + ".Id", cut);
  CutText(v, &TVehicle::Description, &TVehicle::SetDescription, MaxVehicleTextLength,
          place + ".Description", cut);
}

}  // namespace

bool CutNotes(std::string& commaText) {
  if (commaText.size() <= MaxNotesLength) {
    return false;  // the stored form is never shorter than the notes shown
  }
  // The limit applies to the notes as shown, lines joined by newlines, not to the stored comma
  // text.
  const std::vector<std::string> lines = FromCommaText(commaText);
  std::string shown;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    shown += (i == 0 ? "" : "\n") + lines[i];
  }
  if (!CutUtf8(shown, MaxNotesLength)) {
    return false;
  }
  std::vector<std::string> kept;
  std::size_t start = 0;
  // Splits the cut text back into lines. The piece after the last newline is always pushed, so
  // "a\nb" gives "a" and "b", and a trailing newline gives an empty last line.
  for (std::size_t end; (end = shown.find('\n', start)) != std::string::npos; start = end + 1) {
    kept.push_back(shown.substr(start, end - start));
  }
  kept.push_back(shown.substr(start));
  commaText = ToCommaText(kept);
  return true;
}

std::string CutToStoredLimits(TProjectDetails& d) {
  using D = TProjectDetails;
  std::vector<std::string> cut;
  CutText(d, &D::JobNumber, &D::SetJobNumber, MaxJobNumberLength, "JobNumber", cut);
  CutText(d, &D::Designer, &D::SetDesigner, MaxDetailLength, "Designer", cut);
  CutText(d, &D::Company, &D::SetCompany, MaxDetailLength, "Company", cut);
  CutText(d, &D::Client, &D::SetClient, MaxDetailLength, "Client", cut);
  CutText(d, &D::Project, &D::SetProject, MaxDetailLength, "Project", cut);
  CutText(d, &D::Description, &D::SetDescription, MaxDetailLength, "Description", cut);
  // CutNotes edits a copy, which is written back only when it was cut.
  if (std::string notes = d.Notes(); CutNotes(notes)) {
    d.SetNotes(notes);
    cut.push_back("Notes cut to " + std::to_string(MaxNotesLength) + " characters");
  }
  // The date of the last save is written by the program ("yyyymmddT000000").
  CutText(d, &D::ModifiedOn, &D::SetModifiedOn, 15, "ModifiedOn", cut);
  return JoinTexts(cut, "; ");
}

std::string CutToStoredLimits(TDesign& design) {
  using D = TDesignData;
  TDesignData& data = design.Data();
  std::vector<std::string> cut;
  CutText(data, &D::Name, &D::SetName, MaxDesignNameLength, "Name", cut);
  // Set when a result text or a vehicle's fill ranges are cut; the name and vehicle texts do not
  // set it.
  bool results = false;
  results |= CutText(data, &D::ControllingLoads, &D::SetControllingLoads, MaxResultTextLength, "ControllingLoads", cut);
  results |= CutText(data, &D::MinimumTestLoad, &D::SetMinimumTestLoad, MaxResultTextLength, "MinimumTestLoad", cut);
  for (std::size_t i = 0; i < design.NumStandardVehicles(); ++i) {
    CutVehicleTexts(design.StandardVehicle(i), "StandardVehicles[" + std::to_string(i) + "]", cut);
  }
  CutVehicleTexts(data.RailwayLoad(), "RailwayLoad", cut);
  for (std::size_t i = 0; i < design.NumOtherVehicles(); ++i) {
    CutVehicleTexts(design.OtherVehicle(i), "OtherVehicles[" + std::to_string(i) + "]", cut);
  }
  for (std::size_t i = 0; i < design.NumConstructionVehicles(); ++i) {
    TConstructionVehicle& v = design.ConstructionVehicle(i);
    const std::string place = "ConstructionVehicles[" + std::to_string(i) + "]";
    CutVehicleTexts(v, place, cut);
    if (v.NumFillRanges() > MaxFillRangesPerVehicle) {
      // Ranges are dropped from the end, so the first ones up to the limit remain.
      while (v.NumFillRanges() > MaxFillRangesPerVehicle) {
        v.RemoveFillRange(v.NumFillRanges() - 1);
      }
      cut.push_back(FieldLabel(place + ".FillRanges") + " cut to " + std::to_string(MaxFillRangesPerVehicle) +
                    " ranges");
      results = true;
    }
  }
  // A checked design whose results were shortened goes back to review, so it is not left marked
  // checked.
  if (results && data.Status() == DesignStatus::Checked) {
    data.SetStatus(DesignStatus::Review);
  }
  return JoinTexts(cut, "; ");
}

// The wanted name, cut to the limit, is used when it is free; otherwise " (2)", " (3)" and so on
// are tried in turn. Each name returned is inserted into taken, so later calls with the same set
// never return it again.
std::string FirstFreeDesignName(const std::string& wanted, std::set<std::string, std::less<>>& taken) {
  std::string name = wanted;
  CutUtf8(name, MaxDesignNameLength);
  if (taken.insert(name).second) return name;
  for (int n = 2;; ++n) {
    const std::string suffix = " (" + std::to_string(n) + ")";
    std::string candidate = name;
    // The base is shortened by the suffix's size so that name plus suffix stays within the limit,
    // four less for " (2)".
    CutUtf8(candidate, MaxDesignNameLength - suffix.size());
    candidate += suffix;
    if (taken.insert(candidate).second) return candidate;
  }
}

}  // namespace tovrane
