// The JSON text form of the project's files: our own strict reader into
// nlohmann/json trees, and our own writer of the exact form (indented, CR LF
// line ends, keys in ascending character-code order, floats always with a
// fraction, 7-bit text only).
#pragma once

#include <cstdio>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace tovrane {

class TRecordTable;

using TJson = nlohmann::json;

// Parses strict JSON; nothing when the text is not JSON (or not valid UTF-8).
std::optional<TJson> ParseJsonText(std::string_view text);

// Takes the elements of the root object's array under a given key as soon
// as each is read; the element is dropped from the tree afterwards.
struct TJsonArrayReader {
  TJsonArrayReader() = default;
  TJsonArrayReader(std::function<void()> start, std::function<void(std::size_t index, TJson& element)> element)
      : Start(std::move(start)), Element(std::move(element)) {}
  // The array begins (again when its key is given twice: as in any JSON
  // reader, the last one holds).
  std::function<void()> Start;
  std::function<void(std::size_t index, TJson& element)> Element;
  // Or, for reading straight into records: the table of the elements and
  // the record element index is to be read into (null: none more).
  const TRecordTable* Table = nullptr;
  std::function<void*(std::size_t index)> NewRecord;
};

// Parses strict JSON from a file as it is read, for documents too large to
// hold whole (a project of thousands of designs): the elements of the root's
// array under arrayKey go to the reader one by one and the tree returned
// holds that array empty. The tree outside the array and each element may
// hold at most budget values (keys included); beyond that the parse stops and
// overBudget is set. Nothing when the text is not JSON (or beyond the budget);
// firstByte is the first byte of the file that is not blank (-1 for none),
// which tells what else the file may be.
std::optional<TJson> ParseJsonFile(std::FILE* file, std::string_view arrayKey, const TJsonArrayReader& reader,
                                   std::size_t budget, int& firstByte, bool& overBudget);

// The same, but the elements of the array are read straight into the
// records reader.NewRecord gives, without a tree, as long as each holds
// exactly what reader.Table describes: every field once, in ascending key
// order, each of its own type (as the program writes them). At the first
// element that does not, the reading stops with nothing and deviated set:
// the file is then to be read again with ParseJsonFile, to be checked and
// loaded as any other.
std::optional<TJson> ParseJsonFileIntoRecords(std::FILE* file, std::string_view arrayKey,
                                              const TJsonArrayReader& reader, std::size_t budget, int& firstByte,
                                              bool& overBudget, bool& deviated);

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

// Writes an object in the same text piece by piece, for documents too large
// to hold whole: members are its members but the array under arrayKey, whose
// count elements element(i) makes one at a time; put receives the text as it
// is made (about a megabyte at a time). The text is the one WriteJsonText
// gives for the whole object.
void WriteJsonTextInPieces(const TJson& members, const std::string& arrayKey, std::size_t count,
                           const std::function<TJson(std::size_t)>& element,
                           const std::function<void(std::string_view)>& put);

// The same, each element appended to the text by element(i, text, indent)
// at the indent of its line.
void WriteJsonTextInPieces(const TJson& members, const std::string& arrayKey, std::size_t count,
                           const std::function<void(std::size_t, std::string&, int)>& element,
                           const std::function<void(std::string_view)>& put);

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
