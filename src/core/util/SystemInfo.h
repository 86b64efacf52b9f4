// Facts about the machine shown in the About box.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace tovrane {

// The machine's total physical memory in kilobytes, when the system tells it.
std::optional<std::uint64_t> TotalPhysicalMemoryKb();

// A whole number with "," between groups of three digits ("16,314,712").
std::string GroupThousands(std::uint64_t value);

}  // namespace tovrane
