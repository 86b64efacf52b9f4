// Lines kept in one string as comma text (the notes of a project): lines
// joined by commas; a line holding a space, a control character, a comma or
// a double quote is enclosed in double quotes, its double quotes doubled.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tovrane {

std::string ToCommaText(const std::vector<std::string>& lines);

// Reads comma text back: a quoted part is one line (doubled quotes read as
// one); elsewhere commas and spaces separate lines, and a comma followed
// only by spaces or nothing ends with an empty line.
std::vector<std::string> FromCommaText(std::string_view text);

}  // namespace tovrane
