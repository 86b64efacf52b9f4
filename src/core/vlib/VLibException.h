// Failures of the vehicle library; each carries the message shown to the user.
#pragma once

#include <stdexcept>
#include <string>

namespace tovrane {

// Base of every library failure below; catching it handles them all, and what() holds the message
// shown to the user.
class EVLibException : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Declares a subclass of EVLibException that inherits its string constructors, so each kind can be
// caught on its own. The macro is undefined after these uses.
#define TOVRANE_VLIB_EXCEPTION(Name)             \
  class Name : public EVLibException {           \
   public:                                       \
    using EVLibException::EVLibException;        \
  };

// Each line declares one distinct exception type with the same constructors.
TOVRANE_VLIB_EXCEPTION(EVLibInternalVehicle)
TOVRANE_VLIB_EXCEPTION(EVLibVehicleAlreadyExists)
TOVRANE_VLIB_EXCEPTION(EVLibVehicleNotFound)
TOVRANE_VLIB_EXCEPTION(EVLibInternalCategory)
TOVRANE_VLIB_EXCEPTION(EVLibCategoryAlreadyExists)
TOVRANE_VLIB_EXCEPTION(EVLibCategoryNotFound)
TOVRANE_VLIB_EXCEPTION(EVLibFileNotFound)
TOVRANE_VLIB_EXCEPTION(EVLibInvalidFileFormat)
TOVRANE_VLIB_EXCEPTION(EVLibFileSaveFailed)
TOVRANE_VLIB_EXCEPTION(EVLibFootprintError)

#undef TOVRANE_VLIB_EXCEPTION

}  // namespace tovrane
