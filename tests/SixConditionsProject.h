// A project with one design in each installation condition (three trenches,
// the two embankments and a jacked pipe), analysed and checked, written as a
// project file for the tests of the printed sheets.
#pragma once

#include <filesystem>

#include "calc/Analysis.h"
#include "model/Project.h"
#include "rules/InstallationPageRules.h"
#include "rules/PipePageRules.h"
#include "vlib/VLibManager.h"

namespace tovrane::test {

inline bool WriteSixConditionsProject(const std::filesystem::path& file) {
  TVLibManager::GetInstance().LoadSystemLibrary();
  TProject project;
  project.New();
  const char* const names[] = {"Trench vertical", "Trench sloping from base", "Trench sloping from top",
                               "Positive projection", "Negative projection", "Jacked"};
  for (int condition = 1; condition <= 6; ++condition) {
    TProjectSettingsData& s = project.Settings().Data();
    s.SetJointType(condition == ConditionCode::JackingPipe ? JointTypeCode::JackingPipeJoint
                                                           : JointTypeCode::RubberRingJoint);
    s.SetInstallationCondition(condition);
    if (project.AddDesign(names[condition - 1]) != 0) return false;
    TDesign& design = project.Design(static_cast<std::size_t>(project.FindDesign(names[condition - 1])));
    // The pipe and installation pages' rules, as the design dialog applies
    // them when the pages are shown (the wall of the jacking pipe's size,
    // the widths of walls sloping from the base).
    TPipePageStart pipe;
    PipePageStart(design.Data(), pipe);
    TInstallationPageStart started;
    InstallationPageStart(design.Data(), started);
    if (!AnalyseDesign(design).Ok) return false;
    design.Data().SetStatus(DesignStatus::Checked);
  }
  return project.Save(file) == ProjectResult::Ok;
}

}  // namespace tovrane::test
