#include "model/LegacyProject.h"

#include "model/Project.h"

namespace tovrane {

int ReadLegacyProject(const std::string& /*content*/, int /*signatureNumber*/, TProject& /*project*/) {
  // LEGACY FORMATS NOT YET READ: the readers of the three binary layouts
  // replace this. Until then such a file is reported as not a project file
  // and the open project stays as it was.
  return ProjectResult::NotProjectFile;
}

}  // namespace tovrane
