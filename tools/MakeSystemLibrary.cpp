// Writes the delivered system library from its readable table:
//   build/bin/make-system-library resources/vehicles/system-vehicles.txt resources/System.vlb
#include <fstream>
#include <iostream>
#include <sstream>

#include "vlib/VLibTable.h"

int main(int argc, char** argv) {
  using namespace tovrane;
  if (argc != 3) {
    std::cerr << "Usage: make-system-library TABLE.txt OUTPUT.vlb\n";
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  if (!in) {
    std::cerr << "make-system-library: cannot read " << argv[1] << "\n";
    return 1;
  }
  std::ostringstream text;
  text << in.rdbuf();
  try {
    TVLibList list(TVLibStorageType::stSystem);
    ReadVehicleTable(text.str(), list);
    list.SetFileName(argv[2]);
    list.Save();
    // The previous library is not worth keeping beside the delivered one.
    std::filesystem::path backup(argv[2]);
    std::filesystem::remove(backup.replace_extension(".bak"));
    std::cout << list.VehicleCount() << " vehicles, " << list.CategoryCount() << " categories\n";
  } catch (const std::exception& e) {
    std::cerr << "make-system-library: " << argv[1] << ": " << e.what() << "\n";
    return 1;
  }
  return 0;
}
