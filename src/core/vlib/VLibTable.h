// The readable table from which the delivered system library is written
// (resources/vehicles/system-vehicles.txt): one keyword and its values per
// line, vehicles with their axles and wheels indented below them.
#pragma once

#include <stdexcept>
#include <string_view>

#include "vlib/VLibList.h"

namespace tovrane {

class EVehicleTableError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Fills the list from the table; throws EVehicleTableError naming the line at fault.
void ReadVehicleTable(std::string_view text, TVLibList& list);

}  // namespace tovrane
