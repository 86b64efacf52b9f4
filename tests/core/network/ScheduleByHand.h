// A template design made by hand for one pipe of a schedule: what the
// schedule's classes are checked against.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>

#include "calc/Analysis.h"
#include "model/Project.h"
#include "rules/InstallationPageRules.h"
#include "rules/PipePageRules.h"

namespace tovrane::test {

// The template made by hand for a nominal diameter at a height of fill, its
// in-service loads analysed: the size and its outside diameter from the pipe
// table, its wall and socket by their rules, one barrel, the trench width
// recommended for the size with the template's extra width over the one
// recommended for its own, the height through the installation page.
inline TDesign DesignByHand(const TDesign& templ, int nominalDiameter, double height) {
  TDesign design = templ;
  TDesignData& d = design.Data();
  d.SetNominalDiameter(nominalDiameter);
  d.SetOutsideDiameter(FindPipeSize(d.JointType(), nominalDiameter)->OutsideDiameter);
  ApplyWallThicknessRule(d);
  ApplySocketDiameterRule(d);
  d.SetMultipleBarrels(false);
  d.SetNumberOfBarrels(1);
  // (The template's extra width over the width recommended for its own size, worked out here.)
  const double extra = std::max(0.0, templ.Data().TrenchWidth() - RecommendedTrenchWidthFor(templ.Data()));
  d.SetTrenchWidth(RecommendedTrenchWidthFor(d) + std::round(extra * 1000.0) / 1000.0);
  InstallationPageFillDepthChanged(d, FillDepthForHeight(d, height));
  EXPECT_TRUE(AnalyseLongTermLoads(design).Ok);
  return design;
}

}  // namespace tovrane::test
