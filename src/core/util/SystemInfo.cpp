#include "util/SystemInfo.h"

#include <unistd.h>

namespace tovrane {

std::optional<std::uint64_t> TotalPhysicalMemoryKb() {
  const long pages = ::sysconf(_SC_PHYS_PAGES);
  const long pageSize = ::sysconf(_SC_PAGE_SIZE);
  if (pages <= 0 || pageSize <= 0) return std::nullopt;
  return static_cast<std::uint64_t>(pages) * (static_cast<std::uint64_t>(pageSize) / 1024);
}

std::string GroupThousands(std::uint64_t value) {
  std::string digits = std::to_string(value);
  for (int i = static_cast<int>(digits.size()) - 3; i > 0; i -= 3) digits.insert(static_cast<std::size_t>(i), ",");
  return digits;
}

}  // namespace tovrane
