// The complete text of a new project with one new design, compared with a
// file written by hand from the key lists and default values of the project
// file format (data/NewProject.ppr, see data/make_new_project.py). The writer
// and the reader share one field list, so a key spelt wrongly in that list
// survives every round trip; only an outside text shows it.
#include <gtest/gtest.h>

#include "NewProjectText.h"
#include "TestSupport.h"

#include <filesystem>
#include <string>

#include "model/Project.h"

namespace tovrane {
namespace {

namespace fs = std::filesystem;

void NoWait(int) {}

class NewProjectText : public test::TFolderTest {};

TEST_F(NewProjectText, ProjectWithItsFirstDesign) {
  TProject project;
  ASSERT_EQ(project.New(), ProjectResult::Ok);
  ASSERT_EQ(project.AddDesign(project.GetNewDesignName()), ProjectResult::Ok);
  ASSERT_EQ(project.Save(FFolder / "new.ppr", NoWait), ProjectResult::Ok);
  test::ExpectDocumentedText(test::ReadFile(FFolder / "new.ppr"));
}

}  // namespace
}  // namespace tovrane
