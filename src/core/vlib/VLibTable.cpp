/*
 * Parses the line-based vehicle table into a TVLibList. Each line is trimmed, and blank lines and
 * '#' lines are skipped; the first word chooses what the rest of the line sets. A 'vehicle' line
 * opens a vehicle, which collects the lines after it until the next 'category' or 'vehicle' line
 * or the end of the text, and is then added to the list. Every error throws EVehicleTableError
 * with the 1-based line number.
 */
#include "vlib/VLibTable.h"

#include <charconv>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace tovrane {

namespace {

// Strips spaces, tabs and carriage returns from both ends, so CRLF text reads like LF text, and an
// all-blank line becomes empty.
std::string_view Trim(std::string_view s) {
  const auto first = s.find_first_not_of(" \t\r");
  if (first == std::string_view::npos) {
    return {};
  }
  const auto last = s.find_last_not_of(" \t\r");
  return s.substr(first, last - first + 1);
}

// Splits on whitespace, and each word must be a whole number as std::from_chars reads it: "1.5kN"
// fails on its trailing text and "+2" fails on its sign. The count is checked only after every
// word has parsed.
std::vector<double> Numbers(std::string_view values, std::size_t count, int line) {
  std::vector<double> numbers;
  std::istringstream words{std::string(values)};
  std::string word;
  while (words >> word) {
    double v = 0.0;
    const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), v);
    if (ec != std::errc() || end != word.data() + word.size()) {
      throw EVehicleTableError("line " + std::to_string(line) + ": \"" + word + "\" is not a number");
    }
    numbers.push_back(v);
  }
  if (numbers.size() != count) {
    throw EVehicleTableError("line " + std::to_string(line) + ": expected " + std::to_string(count) + " numbers");
  }
  return numbers;
}

}  // namespace

void ReadVehicleTable(std::string_view text, TVLibList& list) {
  std::optional<TVLibVehicle> vehicle;
  auto finishVehicle = [&] {
    if (vehicle) {
      list.AddVehicle(*vehicle);
      vehicle.reset();
    }
  };
  int lineNumber = 0;
  std::size_t start = 0;
  // The <= lets the text after the last newline still be read; a final newline yields one more
  // empty line, which is skipped below.
  while (start <= text.size()) {
    const std::size_t end = std::min(text.find('\n', start), text.size());
    const std::string_view line = Trim(text.substr(start, end - start));
    start = end + 1;
    ++lineNumber;
    if (line.empty() || line[0] == '#') {
      continue;
    }
    const std::size_t space = line.find_first_of(" \t");
    const std::string_view keyword = line.substr(0, space);
    const std::string_view value = space == std::string_view::npos ? std::string_view() : Trim(line.substr(space));
    auto needVehicle = [&] {
      if (!vehicle) {
        throw EVehicleTableError("line " + std::to_string(lineNumber) + ": \"" + std::string(keyword) +
                                 "\" outside a vehicle");
      }
    };
    if (keyword == "category") {
      finishVehicle();
      list.AddCategory(std::string(value));
    } else if (keyword == "vehicle") {
      finishVehicle();
      vehicle.emplace();
      vehicle->SetId(std::string(value));
    } else if (keyword == "description") {
      needVehicle();
      vehicle->SetDescription(std::string(value));
    } else if (keyword == "in") {
      needVehicle();
      vehicle->SetCategory(std::string(value));
    } else if (keyword == "impact") {
      needVehicle();
      // One word sets only the impact, and two words also set the factor: "4 1.3" gives impact 4
      // and factor 1.3. The impact is cut to an int, so "2.9" gives 2.
      const bool withFactor = value.find_first_of(" \t") != std::string_view::npos;
      const auto n = Numbers(value, withFactor ? 2 : 1, lineNumber);
      vehicle->SetImpact(static_cast<int>(n[0]));
      if (withFactor) {
        vehicle->SetImpactFactor(n[1]);
      }
    } else if (keyword == "udl") {
      needVehicle();
      const auto n = Numbers(value, 2, lineNumber);
      vehicle->SetHasUdl(true);
      vehicle->SetUdlLoad(n[0]);
      vehicle->SetUdlWidth(n[1]);
    } else if (keyword == "axle") {
      needVehicle();
      const auto n = Numbers(value, 2, lineNumber);
      vehicle->AddAxle(n[0], n[1]);
    } else if (keyword == "wheel") {
      needVehicle();
      // Wheels go on the most recent axle of the open vehicle.
      if (vehicle->NumAxles() == 0) {
        throw EVehicleTableError("line " + std::to_string(lineNumber) + ": wheel before the first axle");
      }
      const auto n = Numbers(value, 3, lineNumber);
      vehicle->Axle(vehicle->NumAxles() - 1).AddWheel(n[0], n[1], n[2]);
    } else {
      throw EVehicleTableError("line " + std::to_string(lineNumber) + ": unknown keyword \"" +
                               std::string(keyword) + "\"");
    }
  }
  // The last vehicle has no following line to close it. On a throw, vehicles already closed stay
  // in the list and the open one is dropped.
  finishVehicle();
}

}  // namespace tovrane
