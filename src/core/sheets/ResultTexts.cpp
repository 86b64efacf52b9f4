/*
 * Turns a design's analysed values into the texts and tables the sheets print: the load-case
 * table, volumes, class lines, capacity, proof load, the adopt line and the load-case
 * descriptions. When Overstressed holds, PipeClassText, OverstressedWarning and AdoptText all give
 * the required-class line through RequiredClassText in place of their normal text. Proof loads and
 * the live-load bedding factor come from the TCalculator singleton.
 */
#include "sheets/ResultTexts.h"

#include <cmath>

#include "calc/Analysis.h"
#include "calc/Calc.h"
#include "util/Format.h"
#include "util/Rounding.h"

namespace tovrane {

TTableSheet LoadCasesSheet(const TDesign& design) {
  using C = TTableCell;
  const TDesignData& d = design.Data();
  TTableSheet sheet{d.Name(),
                    {"load case", "fill height (m)", "Wg/Fe (kN/m)", "Wq/Fq (kN/m)", "Ww/Fe (kN/m)",
                     "test load Tc (kN/m)", "class"},
                    {}};
  for (const TLoadCase& lc : design.GetLoadCaseList()) {
    // Load cases of type 0 are skipped.
    if (lc.LcType() == 0) continue;
    const std::string cls = LoadCaseClassText(d, lc);
    // Only an all-digit class text becomes a number cell, so std::stoi never sees "> 10" or an
    // empty text; those stay plain text.
    const bool number = !cls.empty() && cls.find_first_not_of("0123456789") == std::string::npos;
    sheet.Rows.push_back({C::Of(LoadCaseDescription(design, lc)), C::Figure(lc.FillHeight(), 3), C::Figure(lc.Wg(), 1),
                          C::Figure(lc.Wq(), 1), C::Figure(lc.Ww(), 1), C::Figure(lc.Tc(), 1),
                          number ? C::Figure(std::stoi(cls), 0, cls) : C::Of(cls)});
  }
  return sheet;
}

std::string VolumeText(double cubicMetresPerMetre) {
  // The negated test also catches NaN and infinities, which fail any comparison or exceed 1e9.
  if (!(std::fabs(cubicMetresPerMetre) <= 1e9)) return "beyond the range";
  // Rounded up rather than to nearest, at a step of 0.001, and printed with three decimals.
  return StrFormat("%.3f", RoundUpToStep(cubicMetresPerMetre, 0.001));
}


std::string ShortJointName(const TDesignData& d) {
  const TJointTypeInfo* joint = ByCode(JointTypes, d.JointType());
  // An unknown joint code gives an empty name, which leaves a gap in the adopt line.
  return joint != nullptr ? joint->ShortName : "";
}

namespace {

std::string RequiredClassText(const TDesignData& d) { return RequiredClassLine(d.PipeLoadClass()); }

}  // namespace

std::string RequiredClassLine(int highestClassCode) {
  return "Required pipe load class " + ClassBeyondText(highestClassCode) +
         " - reduce loads or consult your local QORA member company.";
}

std::string LoadCaseClassText(const TDesignData& d, const TLoadCase& lc) {
  const double proof = TCalculator::GetInstance().CrackLoad(d.NominalDiameter(), lc.Tovrane());
  // The proof load of the case's class is compared with its test load at a precision of 0.1; only
  // when the proof falls short is the class shown as beyond.
  return CompareAtPrecision(proof, lc.Tc(), 0.1) < 0 ? ClassBeyondText(lc.Tovrane())
                                                      : StrFormat("%d", PipeClassOfCode(lc.Tovrane()));
}


std::string PipeClassText(const TDesignData& d) {
  return Overstressed(d) ? RequiredClassText(d)
                         : StrFormat("Pipe load class %d selected.", PipeClassOfCode(d.PipeLoadClass()));
}

std::string OverstressedWarning(const TDesignData& d) { return Overstressed(d) ? RequiredClassText(d) : std::string(); }

std::string LoadCaseFactorsText(const TDesignData& d) {
  const double bf = d.BeddingFactor();
  // Fq is derived from Fe by the calculator, so the two factors printed always belong together.
  return StrFormat("Wg/Fe, Wq/Fq and Ww/Fe: the loads divided by the bedding factors, Fe = %.1f and Fq = %.1f", bf,
                   TCalculator::GetInstance().LiveLoadBeddingFactor(bf));
}

std::string ProofLoadText(const TDesignData& d) { return StrFormat("Proof load = %.1f kN/m", d.TestCrackLoad()); }

std::string CapacityText(const TDesignData& d) {
  // The "%%" prints a literal percent sign after the whole-number figure.
  return Overstressed(d) ? StrFormat("%d%% overstressed.", d.OverStress())
                         : StrFormat("%d%% reserve capacity.", d.ReserveCapacity());
}

std::string AdoptText(const TDesignData& d) {
  if (Overstressed(d)) {
    return RequiredClassText(d);
  }
  const int dn = d.NominalDiameter();
  // The adopted class is read from StPipeLoadClass, while the required-class line reads
  // PipeLoadClass.
  const int pipeClass = PipeClassOfCode(d.StPipeLoadClass());
  const std::string joint = ShortJointName(d);
  // Diameter and class appear twice, written out and then in short form: 1200 with class 4 gives
  // "Adopt 1200 dia. Class 4 ... (1200/4 ...)".
  return StrFormat("Adopt %d dia. Class %d %s pipe (%d/%d %s) in accordance with AS/NZS 4058:2007.", dn, pipeClass,
                   joint.c_str(), dn, pipeClass, joint.c_str());
}

std::string LoadCaseDescription(const TDesign& design, const TLoadCase& lc) {
  const TDesignData& d = design.Data();
  const int type = lc.LcType();
  const std::string name(LcTypeName(type));
  // The checks run in order: other vehicles first, then passing standard vehicles, railway dual
  // tracks, and earth with internal water.
  if (type >= LcTypeCode::FirstOtherVehicle) {
    return StrFormat("%s (Other)", LoadCaseName(design, type).c_str());
  }
  if (type >= LcTypeCode::FirstStandardVehicle && type <= LcTypeCode::LastStandardVehicle && lc.Passing()) {
    // A passing standard vehicle gets its lane width only when the list holds a vehicle whose id
    // equals the type's name; otherwise the later checks still apply.
    for (const TStandardVehicle& v : design.GetStandardVehicleList()) {
      if (v.Id() == name) {
        return StrFormat("%s (passing, %.3fm lane width)", name.c_str(), v.LaneWidth());
      }
    }
  }
  if (IsRailwayLcType(type) && d.RailwayLoad().DualTracks()) {
    return StrFormat("%s (dual tracks, %.3fm spacing)", name.c_str(), d.RailwayLoad().TrackSpacing());
  }
  if (type == LcTypeCode::Earth && d.WeightOfInternalWater()) {
    return StrFormat("%s + %s", name.c_str(), std::string(LcTypeName(LcTypeCode::InternalWater)).c_str());
  }
  return name;
}

}  // namespace tovrane
