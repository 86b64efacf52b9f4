/*
 * Converts the pipe class schedules a project keeps to and from JSON records. StoredScheduleJson
 * writes a schedule's fields, zones, choices and template stamps. StoredScheduleFromJson reads
 * them back through the checking helpers Member, Text, Number and List. Each of these throws
 * EStoredSchedule through Refuse, with a place that names the schedule, zone, pipe, choice or
 * template at fault. StoredScheduleValueCount writes every schedule and walks the result, so a
 * caller can hold the total within MaxStoredScheduleValues.
 */
#include "model/StoredSchedule.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>
#include <utility>

#include "util/Encoding.h"
#include "util/Format.h"

namespace tovrane {

namespace {

// The laying lengths and zone offsets a kept schedule may hold (those the
// schedule itself takes), and the most zones, pipes and choices.
constexpr double LeastLaying = 0.5, MostLaying = 10.0;
constexpr double MostOffset = 500.0;
// The most elements List accepts in any one list (zones, pipes of a zone, choices or templates),
// checked before any element is read.
constexpr std::size_t MostEntries = 200000;

// The texts written for a material. StoredScheduleFromJson accepts only these three, so any other
// enumerator is written as "as read".
const char* MaterialKey(EMaterialChoice m) {
  switch (m) {
    case EMaterialChoice::Concrete: return "concrete";
    case EMaterialChoice::Skip: return "skip";
    default: return "as read";
  }
}

// The message is "place: why", for example `schedule "A", zone 2: Name is missing`.
[[noreturn]] void Refuse(const std::string& place, const std::string& why) {
  throw EStoredSchedule(place + ": " + why);
}

// A required value of any kind. Its type is left for the caller to check.
const TJson& Member(const TJson& object, const char* key, const std::string& place) {
  if (!object.is_object()) Refuse(place, "not a record");
  const auto it = object.find(key);
  if (it == object.end()) Refuse(place, StrFormat("%s is missing", key));
  return *it;
}

// A missing optional text reads as empty. A present one must be a string, at most
// MaxStoredScheduleText bytes long and valid UTF-8. The length is checked first, so the UTF-8 scan
// never runs over an overlong text.
std::string Text(const TJson& object, const char* key, const std::string& place, bool required = true) {
  if (!object.is_object()) Refuse(place, "not a record");
  const auto it = object.find(key);
  if (it == object.end()) {
    if (required) Refuse(place, StrFormat("%s is missing", key));
    return {};
  }
  if (!it->is_string()) Refuse(place, StrFormat("%s is not a text", key));
  const std::string& text = it->get_ref<const std::string&>();
  if (text.size() > MaxStoredScheduleText) Refuse(place, StrFormat("%s is longer than a kept schedule holds", key));
  if (!IsValidUtf8(text)) Refuse(place, StrFormat("%s is not UTF-8 text", key));
  return text;
}

double Number(const TJson& object, const char* key, const std::string& place, double least, double most) {
  const TJson& v = Member(object, key, place);
  if (!v.is_number()) Refuse(place, StrFormat("%s is not a number", key));
  const double d = v.get<double>();
  // Written as negations so that NaN is refused too, since every comparison with NaN is false.
  if (!(d >= least) || !(d <= most)) Refuse(place, StrFormat("%s is not within %g to %g", key, least, most));
  return d;
}

// A missing list reads as an empty one. That array is static, so the reference returned stays
// valid after the call.
const TJson& List(const TJson& object, const char* key, const std::string& place) {
  static const TJson Empty = TJson::array();
  if (!object.is_object()) Refuse(place, "not a record");
  const auto it = object.find(key);
  if (it == object.end()) return Empty;
  if (!it->is_array()) Refuse(place, StrFormat("%s is not a list", key));
  if (it->size() > MostEntries) Refuse(place, StrFormat("%s holds more entries than a schedule takes", key));
  return *it;
}

// Only lowercase hexadecimal is accepted, so a digest written in capitals is refused.
bool IsDigest(const std::string& text) {
  return text.size() == 64 && text.find_first_not_of("0123456789abcdef") == std::string::npos;
}

}  // namespace

namespace {

// A value counts one. An object adds one for each key plus its member's count, and an array adds
// each element's count. For example, {"a":[1,2]} counts 1 + 1 + (1 + 1 + 1) = 5.
std::size_t ValueCount(const TJson& value) {
  std::size_t count = 1;
  if (value.is_object()) {
    for (const auto& [key, member] : value.items()) count += 1 + ValueCount(member);
  } else if (value.is_array()) {
    for (const TJson& element : value) count += ValueCount(element);
  }
  return count;
}

}  // namespace

std::size_t StoredScheduleValueCount(const std::vector<TStoredSchedule>& schedules) {
  std::size_t count = 0;
  // Each schedule is written out in full just to be counted.
  for (const TStoredSchedule& s : schedules) count += ValueCount(StoredScheduleJson(s));
  return count;
}

TJson StoredScheduleJson(const TStoredSchedule& s) {
  TJson zones = TJson::array();
  for (const TScheduleZone& z : s.Setup.Zones) {
    TJson pipes = TJson::array();
    for (const TPipeRef& p : z.Pipes) pipes.push_back({{"Network", p.Network}, {"Name", p.Name}});
    TJson zone = {{"Name", z.Name}, {"Template", z.Template}, {"Pipes", std::move(pipes)}, {"Alignment", z.Alignment}};
    // Left out when not finite. On reading, Offset is required only for a zone whose Alignment is
    // not empty.
    if (std::isfinite(z.Offset)) zone["Offset"] = z.Offset;
    zones.push_back(std::move(zone));
  }
  TJson choices = TJson::array();
  for (const TPipeChoice& c : s.Setup.Choices) {
    choices.push_back({{"Network", c.Pipe.Network},
                       {"Pipe", c.Pipe.Name},
                       {"Material", MaterialKey(c.Material)},
                       {"NominalDiameter", c.NominalDiameter}});
  }
  TJson templates = TJson::array();
  for (const TTemplateStamp& t : s.Templates) templates.push_back({{"Design", t.Design}, {"Sha256", t.Sha256}});
  return {{"Name", s.Name},
          {"NetworkFile", s.NetworkFile},
          {"NetworkSha256", s.NetworkSha256},
          {"Surface", s.Surface},
          {"Template", s.Template},
          {"Network", s.Setup.Network},
          {"LayingLength", s.Setup.LayingLength},
          {"Zones", std::move(zones)},
          {"Choices", std::move(choices)},
          {"Templates", std::move(templates)}};
}

bool IsStoredScheduleName(const std::string& name) {
  return name.find_first_not_of(" \t") != std::string::npos && name.size() <= MaxStoredScheduleText &&
         std::none_of(name.begin(), name.end(), [](char c) { return std::iscntrl(static_cast<unsigned char>(c)); });
}

TStoredSchedule StoredScheduleFromJson(const TJson& json) {
  TStoredSchedule s;
  s.Name = Text(json, "Name", "schedule");
  // The place is built before the name is checked, so every later message quotes the name. A blank
  // name is refused under the plain place "schedule", since quoting it would show nothing.
  const std::string place = "schedule \"" + s.Name + "\"";
  // IsStoredScheduleName rejects blank names as well. This earlier check gives the clearer reason
  // for that case.
  if (s.Name.find_first_not_of(" \t") == std::string::npos) Refuse("schedule", "it has no name");
  if (!IsStoredScheduleName(s.Name)) Refuse(place, "its name holds a line break, a tab or another control character");
  s.NetworkFile = Text(json, "NetworkFile", place);
  if (s.NetworkFile.empty()) Refuse(place, "NetworkFile is empty");
  s.NetworkSha256 = Text(json, "NetworkSha256", place);
  if (!IsDigest(s.NetworkSha256)) Refuse(place, "NetworkSha256 is not a SHA-256 digest");
  s.Surface = Text(json, "Surface", place, false);
  s.Template = Text(json, "Template", place);
  s.Setup.Network = Text(json, "Network", place, false);
  s.Setup.LayingLength = Number(json, "LayingLength", place, LeastLaying, MostLaying);
  const TJson& zones = List(json, "Zones", place);
  for (std::size_t i = 0; i < zones.size(); ++i) {
    const std::string at = place + StrFormat(", zone %zu", i + 1);
    TScheduleZone z;
    z.Name = Text(zones[i], "Name", at);
    z.Template = Text(zones[i], "Template", at);
    z.Alignment = Text(zones[i], "Alignment", at, false);
    const TJson& pipes = List(zones[i], "Pipes", at);
    for (std::size_t p = 0; p < pipes.size(); ++p) {
      const std::string pipeAt = at + StrFormat(", pipe %zu", p + 1);
      z.Pipes.push_back({Text(pipes[p], "Network", pipeAt, false), Text(pipes[p], "Name", pipeAt)});
    }
    // Read only for a zone with an alignment, from 0 to MostOffset. Otherwise z.Offset keeps its
    // default.
    if (!z.Alignment.empty()) z.Offset = Number(zones[i], "Offset", at, 0.0, MostOffset);
    // A zone must name at least one pipe or an alignment. A zone with both is kept.
    if (z.Alignment.empty() && z.Pipes.empty()) Refuse(at, "it names neither pipes nor an alignment");
    s.Setup.Zones.push_back(std::move(z));
  }
  const TJson& choices = List(json, "Choices", place);
  // Holds, for each pipe name, the networks of the choices already read. A later choice is tested
  // only against earlier ones with the same name.
  std::map<std::string, std::vector<std::string>> chosen;  // the networks of the choices, by pipe name
  for (std::size_t i = 0; i < choices.size(); ++i) {
    const std::string at = place + StrFormat(", choice %zu", i + 1);
    TPipeChoice c;
    c.Pipe = {Text(choices[i], "Network", at, false), Text(choices[i], "Pipe", at)};
    const std::string material = Text(choices[i], "Material", at);
    if (material == "concrete") {
      c.Material = EMaterialChoice::Concrete;
    } else if (material == "skip") {
      c.Material = EMaterialChoice::Skip;
    } else if (material != "as read") {
      Refuse(at, "Material is none of \"as read\", \"concrete\" and \"skip\"");
    }
    // The value is range-checked as a double and then truncated, so 375.9 is kept as 375.
    c.NominalDiameter = static_cast<int>(Number(choices[i], "NominalDiameter", at, 0.0, 10000.0));
    std::vector<std::string>& networks = chosen[c.Pipe.Name];
    // PipeRefsMeet decides whether the earlier reference and this one name the same pipe. If so,
    // the whole schedule is refused rather than one choice being dropped.
    if (std::any_of(networks.begin(), networks.end(),
                    [&](const std::string& n) { return PipeRefsMeet({n, c.Pipe.Name}, c.Pipe); })) {
      Refuse(at, "it is a second choice for the same pipe");
    }
    networks.push_back(c.Pipe.Network);
    s.Setup.Choices.push_back(std::move(c));
  }
  const TJson& templates = List(json, "Templates", place);
  for (std::size_t i = 0; i < templates.size(); ++i) {
    const std::string at = place + StrFormat(", template %zu", i + 1);
    // Both Design and Sha256 are required texts. The digest is then checked to be 64 lowercase
    // hexadecimal characters.
    TTemplateStamp t{Text(templates[i], "Design", at), Text(templates[i], "Sha256", at)};
    if (!IsDigest(t.Sha256)) Refuse(at, "Sha256 is not a SHA-256 digest");
    s.Templates.push_back(std::move(t));
  }
  return s;
}

}  // namespace tovrane
