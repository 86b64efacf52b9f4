/*
 * Reads the machine's physical memory size from sysconf and formats whole numbers with commas
 * between groups of three digits for display.
 */
#include "util/SystemInfo.h"

#include <unistd.h>

namespace tovrane {

std::optional<std::uint64_t> TotalPhysicalMemoryKb() {
  const long pages = ::sysconf(_SC_PHYS_PAGES);
  const long pageSize = ::sysconf(_SC_PAGE_SIZE);
  if (pages <= 0 || pageSize <= 0) return std::nullopt;
  // Divides the page size to kilobytes before multiplying: 4,000,000 pages of 4096 bytes give
  // 4,000,000 × 4 = 16,000,000 KB.
  return static_cast<std::uint64_t>(pages) * (static_cast<std::uint64_t>(pageSize) / 1024);
}

std::string GroupThousands(std::uint64_t value) {
  const std::string digits = std::to_string(value);
  std::string grouped;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    // A comma goes before each digit that has a multiple of three digits left to follow: for
    // 1234567 (seven digits) that is at i = 1 and i = 4, giving 1,234,567.
    if (i > 0 && (digits.size() - i) % 3 == 0) grouped += ',';
    grouped += digits[i];
  }
  return grouped;
}

}  // namespace tovrane
