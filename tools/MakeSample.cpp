// Writes the sample project resources/examples/Sample.ppr through the
// project model, so that its designs follow the same rules as designs an
// engineer makes, and checks them with the program's own analysis (as
// `tovrane-cli analyse` does), all but the last, which stays new to show that
// state: run `build/bin/make-sample resources/examples/Sample.ppr`.
#include <iostream>

#include "calc/Analysis.h"
#include "calc/Calc.h"
#include "rules/DesignRules.h"
#include "rules/InstallationPageRules.h"
#include "model/Project.h"
#include "vlib/VLibManager.h"

namespace {

using namespace tovrane;

// Sets the pipe of a design from the size table of its joint type.
void SetPipe(TDesignData& d, int jointType, int nominalDiameter) {
  const TCalculator& calc = TCalculator::GetInstance();
  const TPipeSize* size = FindPipeSize(jointType, nominalDiameter);
  d.SetJointType(jointType);
  d.SetNominalDiameter(size->NominalDiameter);
  d.SetOutsideDiameter(size->OutsideDiameter);
  d.SetWallThickness(size->WallThickness);
  const int socket = jointType == JointTypeCode::RubberRingJoint
                         ? calc.SocketExternalDiameter(size->OutsideDiameter, size->CollarThickness)
                         : size->OutsideDiameter;
  d.SetSocketDiameter(socket);
  d.SetBarrelSpacing(calc.RecommendedBarrelSpacing(size->OutsideDiameter, socket));
  d.SetSocketSpacing(calc.SocketSpacing(size->OutsideDiameter, socket, d.BarrelSpacing()));
}

void SetInstallation(TDesignData& d, int condition, double heightOfFill, int supportType) {
  const TCalculator& calc = TCalculator::GetInstance();
  d.SetInstallationCondition(condition);
  if (condition == ConditionCode::JackingPipe) {
    const TSoilInfo* soil = SoilFor(condition, 5);  // loose sand
    d.SetSoilType(5);
    d.SetSoilDensity(soil->Density);
    d.SetSoilKu(soil->Ku);
    d.SetSoilCohesion(soil->Cohesion);
  }
  const double width = calc.RecommendedTrenchWidth(TInstallationCondition{condition}, PipeLayoutOf(d));
  d.SetTrenchWidth(width);
  d.SetAlternateWidth(width);
  d.SetFillDepth(heightOfFill);
  d.SetHeightOfFill(heightOfFill);
  d.SetProjectionHeight(calc.PositiveProjectionHeight(d.ProjectionRatio(), d.OutsideDiameter()));
  d.SetSupportType(supportType);
  d.SetStSupportType(supportType);
  // The projection the installation page allows for the support (at most
  // 0.5 D for an HS bed), as an engineer entering the design would get it.
  if (condition == ConditionCode::PositiveProjection) {
    ApplyDimensionInputRule(d, TRuleForm::Keep);
    ApplyProjectionRatioRule(d, TRuleForm::Reset);
  }
  d.SetBeddingFactor(condition == ConditionCode::JackingPipe ? JackingBeddingFactors[0]
                                                             : SupportTypes[supportType - 1].MaximumBeddingFactor);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "Usage: make-sample OUTPUT.ppr\n";
    return 2;
  }
  TProject& p = TProject::GetInstance();
  p.New();
  p.Details().SetJobNumber("S-001");
  p.Details().SetProject("Sample project");
  p.Details().SetClient("Example Council");
  p.Details().SetDesigner("Tovrane");
  p.Details().SetDescription("Sample designs: a road culvert, a sewer, a jacked crossing and a high embankment.");

  const char* names[] = {"Culvert under road", "Embankment outlet", "Jacked crossing", "Sewer main"};
  for (const char* name : names) {
    p.AddDesign(name);
  }
  {
    TDesignData& d = p.Design(static_cast<std::size_t>(p.FindDesign("Culvert under road"))).Data();
    SetPipe(d, JointTypeCode::RubberRingJoint, 1200);
    SetInstallation(d, ConditionCode::TrenchVertical, 1.5, SupportCode::HS2);
  }
  {
    TDesign& design = p.Design(static_cast<std::size_t>(p.FindDesign("Culvert under road")));
    for (std::size_t i = 0; i < design.NumStandardVehicles(); ++i) {
      design.StandardVehicle(i).SetConsider(true);
    }
  }
  {
    TDesignData& d = p.Design(static_cast<std::size_t>(p.FindDesign("Embankment outlet"))).Data();
    SetPipe(d, JointTypeCode::FlushJoint, 900);
    SetInstallation(d, ConditionCode::PositiveProjection, 6.0, SupportCode::HS3);
  }
  {
    TDesignData& d = p.Design(static_cast<std::size_t>(p.FindDesign("Jacked crossing"))).Data();
    SetPipe(d, JointTypeCode::JackingPipeJoint, 1200);
    SetInstallation(d, ConditionCode::JackingPipe, 3.5, SupportCode::H2);
  }
  {
    TDesignData& d = p.Design(static_cast<std::size_t>(p.FindDesign("Sewer main"))).Data();
    d.SetPipeApplication(PipeApplicationCode::Sewerage);
    SetPipe(d, JointTypeCode::RubberRingJoint, 600);
    SetInstallation(d, ConditionCode::TrenchVertical, 3.0, SupportCode::H2);
  }
  // Checked as the engineer's Finish would leave them: the delivered vehicle
  // library for the live loads, and no input outside the editor's ranges.
  TVLibManager::GetInstance().LoadSystemLibrary();
  const char* keptNew = "Sewer main";
  for (std::size_t i = 0; i < p.NumDesigns(); ++i) {
    TDesign& design = p.Design(i);
    if (design.Data().Name() == keptNew) continue;
    for (const TRangeWarning& warning : EditorRangeWarnings(design)) {
      std::cerr << "make-sample: " << design.Data().Name() << ": " << warning.Text() << "\n";
      return 1;
    }
    const TAnalysisOutcome outcome = AnalyseDesign(design);
    if (!outcome.Ok || design.Data().Status() != DesignStatus::Checked) {
      std::cerr << "make-sample: " << design.Data().Name() << ": the analysis failed: " << outcome.Reason << "\n";
      return 1;
    }
  }
  const int result = p.Save(argv[1]);
  if (result != ProjectResult::Ok) {
    std::cerr << "make-sample: could not save " << argv[1] << " (" << result << ")\n";
    return 1;
  }
  return 0;
}
