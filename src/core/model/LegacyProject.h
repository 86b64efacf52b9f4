// Project files of the older binary formats ("KRD200", "KRD210", "KRD220").
#pragma once

#include <string>

namespace tovrane {

class TProject;

// Reads a binary project file whose signature number (1-3) is known, into
// the project; returns a project result code.
int ReadLegacyProject(const std::string& content, int signatureNumber, TProject& project);

}  // namespace tovrane
