// printf-style formatting into a std::string. Numbers use "." as the decimal
// separator: nothing in the program changes LC_NUMERIC from "C".
#pragma once

#include <string>

namespace tovrane {

#if defined(__GNUC__)
__attribute__((format(printf, 1, 2)))
#endif
std::string StrFormat(const char* format, ...);

}  // namespace tovrane
