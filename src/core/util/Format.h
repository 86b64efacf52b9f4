// printf-style formatting into a std::string. Numbers use "." as the decimal
// separator: nothing in the program changes LC_NUMERIC from "C".
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tovrane {

#if defined(__GNUC__)
__attribute__((format(printf, 1, 2)))
#endif
std::string StrFormat(const char* format, ...);

// "%.*f" of the value rounded to its decimals as everything else that
// judges a value at a precision rounds it: halves away from zero (printf
// alone would round 226.5 to an even 226 where the comparison sees 227).
std::string FixedText(double value, int decimals);

// A figure read from another program's file as FixedText, but one of no
// ordinary size (1e308 from a file's nonsense) in three significant digits
// rather than hundreds; "inf" and "nan" as such.
std::string FileFigureText(double value, int decimals);

// The date of a "yyyymmddT..." stamp as "dd-mmm-yyyy" ("13-Dec-2026"); empty
// when the stamp does not hold a date.
std::string StampDateText(std::string_view stamp);

// The parts one after the other with the separator between them (none
// before a part while nothing stands yet).
std::string JoinTexts(const std::vector<std::string>& parts, const char* separator);

// A field of a CSV row: as it is, or in double quotes (with its quotes
// doubled) when it holds a comma, a quote or a line end.
std::string CsvField(const std::string& text);
// The text with every figure of 13 or more digits before its point (a value of
// no ordinary size written out whole, 1e300 as 301 digits) put as "beyond the
// range"; other text as it stands.
std::string WithoutAbsurdFigures(std::string_view text);
// The fields of one line of a table: a quoted field may hold the separator
// and doubled quotes; spaces and tabs about each field dropped.
std::vector<std::string> CsvFields(std::string_view line, char separator);

}  // namespace tovrane
