/*
 * Builds, without drawing them, the rows and notes of the installation and quantities sheet:
 * quantity rows per zone with their compaction, grading rows for the select fill, rows for the
 * considered construction vehicles, and the design notes. JackedPipe counts a pipe as jacked by
 * its installation condition or by its joint type; InstallationNotes uses it to switch to the
 * bore-and-grout notes. QuantitiesRows and GradingRows test only the jacked installation
 * condition. The per-support values come from the helpers below, which give "-" or false for any
 * support they do not list.
 */
#include "sheets/InstallationSheet.h"

#include <cmath>

#include "rules/ConstructionPageRules.h"
#include "sheets/ResultTexts.h"
#include "model/DesignTypes.h"
#include "util/Format.h"
#include "util/Rounding.h"

namespace tovrane {

namespace {

std::string NameOf(auto const& table, int code) { return std::string(NameOfCode(table, code)); }

// Minimum density index of the bed, haunch, side and compressible zones.
std::string DensityIndex(int support) {
  // H1/HS1 give 50, H2/HS2 give 60 and HS3 gives 70; any other support, such as U, gives "-".
  switch (support) {
    case SupportCode::H1:
    case SupportCode::HS1: return "50";
    case SupportCode::H2:
    case SupportCode::HS2: return "60";
    case SupportCode::HS3: return "70";
    default: return "-";
  }
}

// Minimum relative density of the side zone.
std::string SideRelativeDensity(int support) {
  switch (support) {
    case SupportCode::HS1: return "85";
    case SupportCode::HS2: return "90";
    case SupportCode::HS3: return "95";
    default: return "-";
  }
}

// A range test, so every code from HS1 to HS3 inclusive counts as having a side zone; it relies on
// those codes being consecutive in SupportCode.
bool HasSideZone(int support) { return support >= SupportCode::HS1 && support <= SupportCode::HS3; }

}  // namespace

// Either test alone is enough, so jacking pipe joints mark a pipe as jacked even under another
// installation condition.
bool JackedPipe(const TDesignData& d) {
  return d.InstallationCondition() == ConditionCode::JackingPipe || d.JointType() == JointTypeCode::JackingPipeJoint;
}

std::string InstallationSpecificationUnavailable(const TDesignData& d) {
  if (!JackedPipe(d)) return {};
  return "a jacked pipe has no bedding support; the jacking and the grouting of the bore belong in the project "
         "specification";
}

std::vector<std::vector<std::string>> QuantitiesRows(const TDesign& design) {
  const TDesignData& d = design.Data();
  std::vector<std::vector<std::string>> rows;
  // Only the jacked installation condition empties the table; a jacking joint under another
  // condition still gets rows.
  if (d.InstallationCondition() == ConditionCode::JackingPipe) return rows;
  const int support = d.StSupportType();
  for (int zone = 1; zone <= NumQuantityZones; ++zone) {
    const TQuantities& q = design.Quantities(zone);
    // A depth that is not finite, or that rounds to zero at a step of 1, leaves the zone out of
    // the table.
    if (!std::isfinite(q.Depth()) || RoundToStep(q.Depth(), 1.0) == 0.0) continue;
    // QuantityZones is indexed by zone - 1, so it must hold at least NumQuantityZones entries in
    // zone order.
    const TQuantityZoneInfo& info = QuantityZones[static_cast<std::size_t>(zone - 1)];
    const bool marked = zone <= 4;  // bed, haunch, side, overlay
    const bool asProject = zone == 4 || zone == 5;  // overlay and backfill
    std::string relative = "-";
    // Zones 4 and 5 take the project specification in both compaction columns, the side zone takes
    // its support's relative density, and the rest show "-".
    if (asProject) {
      relative = AsPerProjectSpec;
    } else if (zone == 3) {
      relative = SideRelativeDensity(support);
    }
    // Columns: name, depth (with its mark for zones 1-4), solid volume, loose volume, density
    // index, relative density; zone 5 is labelled " Backfill" instead of taking its name from the
    // zone table.
    rows.push_back({zone == 5 ? std::string(" Backfill") : StrFormat(" %s zone", info.ShortName),
                    marked ? StrFormat("%s = %.0f", info.Mark, q.Depth()) : StrFormat("%.0f", q.Depth()),
                    VolumeText(q.Solid()), VolumeText(q.Loose()),
                    asProject ? std::string(AsPerProjectSpec) : DensityIndex(support), relative});
  }
  return rows;
}

const std::vector<std::string>& GradingSieves() {
  // Built once and returned by reference; each grading row gives its label and then one value per
  // sieve in this order.
  static const std::vector<std::string> sieves = {"75.0", "19.0", "9.5", "2.36", "0.60", "0.30", "0.15", "0.075"};
  return sieves;
}

std::vector<std::vector<std::string>> GradingRows(const TDesignData& d) {
  const int support = d.StSupportType();
  std::vector<std::vector<std::string>> rows;
  if (d.InstallationCondition() == ConditionCode::JackingPipe) return rows;  // no select fill about a jacked pipe
  // A U support has no haunch zone, so its row names only the bed; "%%" prints a literal percent
  // sign.
  rows.push_back({StrFormat("%s (%% mass passing)", support == SupportCode::U ? " Bed Zone" : " Bed & Haunch Zones"), "-",
                  "100", "-", "100-50", "90-20", "60-10", "25-0", "10-0"});
  // The side zone row is added only for HS1 to HS3.
  if (HasSideZone(support)) {
    rows.push_back({" Side Zone (% mass passing)", "100", "-", "100-50", "100-30", "50-15", "-", "-", "20-0"});
  }
  return rows;
}

std::vector<std::vector<std::string>> EquipmentRows(const TDesign& design) {
  std::vector<std::vector<std::string>> rows;
  for (const TConstructionVehicle& v : design.GetConstructionVehicleList()) {
    // Vehicles not marked as considered are left out; the id and the description are padded with a
    // space on each side.
    if (v.Consider()) rows.push_back({StrFormat(" %s ", v.Id().c_str()), StrFormat(" %s ", v.Description().c_str()), FillRangesText(v)});
  }
  return rows;
}

namespace {

// A jacked pipe lies in its bore in undisturbed ground: the notes of zone
// material and of fill placed about the pipe do not apply; the grout does.
std::vector<std::string> JackedPipeNotes(const TDesignData& d) {
  std::vector<std::string> notes = {
      "Any space between the pipe and the bore to be filled with grout once jacking is complete (volume of grout "
      "as above).",
      "Additional strength requirements due to jacking forces may be required.",
      "For additional information refer to the project specification.",
      StrFormat("A nominal pipe wall thickness of %d mm has been assumed.", d.WallThickness())};
  // The design's warnings come after the four fixed notes and are moved in from the temporary
  // list.
  for (std::string& warning : DesignWarnings(d)) notes.push_back(std::move(warning));
  return notes;
}

}  // namespace

std::vector<std::string> InstallationNotes(const TDesign& design) {
  const TDesignData& d = design.Data();
  // Tested first, so a jacked pipe never gets the zone-material or trench notes of the support
  // type its record still holds.
  if (JackedPipe(d)) return JackedPipeNotes(d);
  const int support = d.StSupportType();
  // U names only the bed, H1 and H2 add the haunch, and every other support names the bed, haunch
  // and side.
  const char* zones = support == SupportCode::U                                  ? "bed"
                      : support == SupportCode::H1 || support == SupportCode::H2 ? "bed and haunch"
                                                                                 : "bed, haunch and side";
  std::vector<std::string> notes = {
      StrFormat("All %s zone material passing the 0.075 mm sieve to have low plasticity (AS 1726).", zones),
      "Ordinary fill material to have no stones > 150 mm dia., and no more than 20% to be 75-150 mm.",
      "For additional information refer to the project specification."};
  const int c = d.InstallationCondition();
  // Relies on the trench conditions being consecutive codes from TrenchVertical to
  // TrenchSlopingFromTop.
  const bool trench = c >= ConditionCode::TrenchVertical && c <= ConditionCode::TrenchSlopingFromTop;
  // The trench-width limit is printed for a negative projection, or for a trench whose width is
  // controlling.
  if (c == ConditionCode::NegativeProjection || (trench && d.TrenchControlling())) {
    notes.emplace_back("The trench width shown above is not to be exceeded.");
  }
  notes.push_back(StrFormat("A nominal pipe wall thickness of %d mm has been assumed.", d.WallThickness()));
  // The width is checked for the support the pipe is laid on.
  TDesignData laid = d;
  laid.SetSupportType(support);
  for (std::string& warning : DesignWarnings(laid)) notes.push_back(std::move(warning));
  return notes;
}

}  // namespace tovrane
