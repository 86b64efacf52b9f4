// The JSON text form of the project's files: parsing with nlohmann/json and
// writing our own exact form (indented, CR LF line ends, keys in ascending
// character-code order, floats always with a fraction, 7-bit text only).
#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace tovrane {

using TJson = nlohmann::json;

// Parses strict JSON; nothing when the text is not JSON (or not valid UTF-8).
std::optional<TJson> ParseJsonText(std::string_view text);

// Thrown by the writers for an infinity or a NaN, which JSON cannot hold.
class ENonFiniteNumber : public std::domain_error {
 public:
  ENonFiniteNumber() : std::domain_error("A number that is not finite cannot be written to a file.") {}
};

// Writes the value in the project's text form; ENonFiniteNumber for a
// number that is not finite.
std::string WriteJsonText(const TJson& value);
// The same, keys in the order they were set.
std::string WriteJsonText(const nlohmann::ordered_json& value);

// A float as written: up to 15 significant digits (rounded, but toward zero
// where rounding would leave the range of a double), always a decimal point
// with at least one digit after it, exponents with a sign and three digits
// (20.0, 0.1924, 1.0e-005, 1.5e+020); ENonFiniteNumber when not finite.
std::string FormatJsonFloat(double v);

// A string with the escapes of the file form: \b \t \n \f \r \" \\ \/ and
// \uXXXX (UTF-16, surrogate pairs above the BMP) for every other character
// below 32 or from 128 up. Invalid UTF-8 bytes are written as U+FFFD.
std::string EscapeJsonString(std::string_view utf8);

}  // namespace tovrane
