// Writes the installation specification templates IS-U.rtf ... IS-HS3.rtf
// from the specification text the printed sheet uses as well:
//   build/bin/make-rtf-templates resources
#include <filesystem>
#include <fstream>
#include <iostream>

#include "export/InstallationSpec.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "Usage: make-rtf-templates FOLDER\n";
    return 2;
  }
  for (int support = 1; support <= 6; ++support) {
    const std::filesystem::path file = std::filesystem::path(argv[1]) / tovrane::InstallationSpecificationTemplate(support);
    std::ofstream out(file, std::ios::binary);
    out << tovrane::InstallationSpecificationRtf(support);
    if (!out) {
      std::cerr << "make-rtf-templates: cannot write " << file << "\n";
      return 1;
    }
  }
  return 0;
}
