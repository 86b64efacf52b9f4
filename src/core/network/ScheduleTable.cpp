/*
 * Turns the rows of a pipe schedule into what the window shows and does with them: the text of
 * each cell, the order of two rows by a column, whether a row passes the typed filter, and the
 * counts, choices, titles and messages around the table. ScheduleCellText feeds the sorting of
 * text columns, part of the filter and the names given to new designs, so changing a cell's words
 * changes all three. Number columns sort by SortNumber instead, which must agree with
 * ScheduleColumnIsNumber, with the order of EScheduleColumn and with the headings. Only checked
 * designs of the project are offered or accepted as templates.
 */
#include "network/ScheduleTable.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <new>
#include <tuple>

#include "model/DesignTypes.h"
#include "model/StoredLimits.h"
#include "sheets/ResultTexts.h"
#include "util/Format.h"

namespace tovrane {

namespace {

// Lowercases byte by byte through unsigned char, so bytes above 127 reach std::tolower as valid
// values; this lets the filter match whatever the case.
std::string Lower(std::string_view text) {
  std::string lower(text);
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  return lower;
}

// A number to sort by, NaN for none.
double SortNumber(const TScheduleRow& row, EScheduleColumn column) {
  switch (column) {
    case EScheduleColumn::InsideDiameter: return row.InsideDiameter;
    // A nominal diameter of 0 or less means no size: NotGiven, so the row sorts after every value,
    // like an empty cell.
    case EScheduleColumn::NominalDiameter: return row.NominalDiameter > 0 ? row.NominalDiameter : NotGiven;
    case EScheduleColumn::PlanLength: return row.PlanLength;
    case EScheduleColumn::LaidLength: return row.LaidLength;
    case EScheduleColumn::Cover: return row.LeastCover;
    // Covers, Tc and class exist only for a pipe with a class; without one, the cell sorts last.
    case EScheduleColumn::GoverningCover: return row.HasClass ? row.GoverningCover : NotGiven;
    case EScheduleColumn::Tc: return row.HasClass ? row.Tc : NotGiven;
    // The 99 only has to lie above every class number, so that "> 10" follows the highest class,
    // with NaN rows after it.
    case EScheduleColumn::Class:
      // 2 to 10, then "> 10"; none for a pipe not scheduled.
      return row.HasClass ? (row.Exceeds ? 99.0 : PipeClassOfCode(row.PipeLoadClass)) : NotGiven;
    case EScheduleColumn::OrderLength: return row.OrderLength;
    case EScheduleColumn::Units: return row.Units > 0 ? row.Units : NotGiven;
    // Text columns have no number; ScheduleRowBefore calls this only for columns that
    // ScheduleColumnIsNumber accepts.
    default: return NotGiven;
  }
}

// Names compared as people number them: runs of digits by their value.
int NaturalCompare(std::string_view a, std::string_view b) {
  std::size_t i = 0, j = 0;
  while (i < a.size() && j < b.size()) {
    const bool da = std::isdigit(static_cast<unsigned char>(a[i])) != 0;
    const bool db = std::isdigit(static_cast<unsigned char>(b[j])) != 0;
    // Digit runs compare by value without being parsed, so any length works: once leading zeros
    // are skipped, the shorter run is the smaller number, and runs of equal length compare digit
    // by digit. Example: for "P2" against "P10", after "p" the run "2" has one digit and "10" has
    // two, so the result is -1.
    if (da && db) {
      std::size_t ei = i, ej = j;
      while (ei < a.size() && a[ei] == '0') ++ei;  // leading zeros do not count
      while (ej < b.size() && b[ej] == '0') ++ej;
      std::size_t ni = ei, nj = ej;
      while (ni < a.size() && std::isdigit(static_cast<unsigned char>(a[ni]))) ++ni;
      while (nj < b.size() && std::isdigit(static_cast<unsigned char>(b[nj]))) ++nj;
      if (ni - ei != nj - ej) return ni - ei < nj - ej ? -1 : 1;
      if (const int c = a.substr(ei, ni - ei).compare(b.substr(ej, nj - ej)); c != 0) return c < 0 ? -1 : 1;
      i = ni;
      j = nj;
      continue;
    }
    // Other characters compare one at a time, ignoring case.
    const int ca = std::tolower(static_cast<unsigned char>(a[i]));
    const int cb = std::tolower(static_cast<unsigned char>(b[j]));
    if (ca != cb) return ca < cb ? -1 : 1;
    ++i;
    ++j;
  }
  // When one name runs out first, it is a prefix of the other by this measure and comes first:
  // "P1" sorts before "P1a".
  if (i < a.size() || j < b.size()) return i < a.size() ? 1 : -1;
  // Example: "P007" and "p7" tie above; plain byte order then puts "P007" first, so different
  // names never compare equal.
  return a.compare(b) < 0 ? -1 : (a == b ? 0 : 1);  // the same but for case or zeros: still an order
}

// Splits on whitespace into lowercase words and drops empty ones, so repeated or outer spaces add
// no words; an all-space filter gives none.
std::vector<std::string> Words(std::string_view text) {
  std::vector<std::string> words;
  std::string word;
  for (const char c : text) {
    if (std::isspace(static_cast<unsigned char>(c))) {
      if (!word.empty()) words.push_back(Lower(word));
      word.clear();
    } else {
      word += c;
    }
  }
  if (!word.empty()) words.push_back(Lower(word));
  return words;
}

}  // namespace

// The 17 headings follow EScheduleColumn one for one, so a column's number indexes its heading; a
// column added to the enum needs a heading in the same place.
const std::vector<std::string>& ScheduleColumnHeadings() {
  static const std::vector<std::string> headings = {
      "Pipe",     "From",        "To",         "Material",         "ID (mm)",   "DN",    "Plan (m)",
      "Laid (m)", "Cover (m)",   "Governs (m)", "Controlling load", "Tc (kN/m)", "Class", "Template",
      "Order (m)", "Units", "Notes"};
  return headings;
}

// The lambda runs only when there is a row, so an empty schedule gives false without touching
// front().
bool ScheduleHasSeveralNetworks(const TSchedule& schedule) {
  return std::any_of(schedule.Rows.begin(), schedule.Rows.end(),
                     [&](const TScheduleRow& row) { return row.Network != schedule.Rows.front().Network; });
}

// A missing value must come out as empty text, because ScheduleRowBefore puts empty text cells
// last.
std::string ScheduleCellText(const TScheduleRow& row, EScheduleColumn column, bool withNetwork) {
  switch (column) {
    case EScheduleColumn::Pipe: return withNetwork ? row.Network + ": " + row.Name : row.Name;
    case EScheduleColumn::From: return row.From;
    case EScheduleColumn::To: return row.To;
    case EScheduleColumn::Material: return row.Material;
    case EScheduleColumn::InsideDiameter:
      return std::isfinite(row.InsideDiameter) ? StrFormat("%.0f", row.InsideDiameter) : "";
    case EScheduleColumn::NominalDiameter: return row.NominalDiameter > 0 ? StrFormat("%d", row.NominalDiameter) : "";
    case EScheduleColumn::PlanLength: return ScheduleMetres(row.PlanLength);
    case EScheduleColumn::LaidLength: return ScheduleMetres(row.LaidLength);
    case EScheduleColumn::Cover:
      // Shown only when the least cover is finite; sorting uses the least cover alone.
      return std::isfinite(row.LeastCover) ? ScheduleMetres(row.LeastCover) + " - " + ScheduleMetres(row.GreatestCover) : "";
    case EScheduleColumn::GoverningCover: return row.HasClass ? ScheduleMetres(row.GoverningCover, 3) : "";
    case EScheduleColumn::Controlling: return row.HasClass ? row.Controlling : "";
    case EScheduleColumn::Tc: return row.HasClass ? StrFormat("%.1f", row.Tc) : "";
    case EScheduleColumn::Class: return row.HasClass ? ScheduleClassText(row) : "-";
    // A zoned pipe shows "zone: template"; a pipe under the default shows the template's name
    // alone.
    case EScheduleColumn::Template: return row.Zone.empty() ? row.Template : row.Zone + ": " + row.Template;
    case EScheduleColumn::OrderLength: return ScheduleMetres(row.OrderLength);
    case EScheduleColumn::Units: return row.Units > 0 ? StrFormat("%d", row.Units) : "";
    case EScheduleColumn::Notes: return ScheduleRemarks(row, false);
  }
  return {};
}

// Relies on the enum's order: every column from InsideDiameter on is a number except the three
// text ones. A new text column placed after InsideDiameter must be excluded here, or it would sort
// by SortNumber, which gives NaN for it on every row.
bool ScheduleColumnIsNumber(EScheduleColumn column) {
  return column >= EScheduleColumn::InsideDiameter && column != EScheduleColumn::Controlling &&
         column != EScheduleColumn::Template && column != EScheduleColumn::Notes;
}

// When both values are missing or equal, the comparison falls through to the tie-break below; NaN
// never compares, so it is tested apart.
bool ScheduleRowBefore(const TScheduleRow& a, const TScheduleRow& b, EScheduleColumn column) {
  if (ScheduleColumnIsNumber(column)) {
    const double x = SortNumber(a, column);
    const double y = SortNumber(b, column);
    if (std::isnan(x) != std::isnan(y)) return std::isnan(y);  // an empty cell last
    if (!std::isnan(x) && x != y) return x < y;
  } else {
    const std::string x = ScheduleCellText(a, column, false);
    const std::string y = ScheduleCellText(b, column, false);
    // An empty text cell goes last, as a missing number does above.
    if (x.empty() != y.empty()) return y.empty();
    if (const int c = NaturalCompare(x, y); c != 0) return c < 0;
  }
  // Equal in that column: by network and pipe name, so the order is the same every time.
  if (const int c = NaturalCompare(a.Network, b.Network); c != 0) return c < 0;
  // NaturalCompare gives 0 only for identical strings, so only rows with the same network and name
  // are left unordered.
  return NaturalCompare(a.Name, b.Name) < 0;
}

// Every word must hold for the row; an empty filter has no words and passes every row.
bool ScheduleRowMatches(const TScheduleRow& row, std::string_view filter) {
  const std::vector<std::string> words = Words(filter);
  const std::string classText = row.HasClass ? ScheduleClassText(row) : "none";
  // "> 10" (or "> 4") as one word.
  std::string beyond = row.Exceeds ? classText : std::string();
  // The beyond text loses its spaces because no filter word holds one; for a row within the tables
  // it stays empty and matches no word.
  std::erase(beyond, ' ');
  const std::string dn = row.NominalDiameter > 0 ? StrFormat("%d", row.NominalDiameter) : "";
  // The fields are joined by newlines and lowercased once. Since no word holds whitespace, a word
  // can only be found inside one field, never across two. The nominal diameter goes in as "dn900",
  // so a bare "900" still finds it as a substring.
  const std::string haystack =
      Lower(JoinTexts({row.Network, row.Name, row.From, row.To, row.Material, row.Zone, row.Template,
                       ScheduleCellText(row, EScheduleColumn::InsideDiameter, false),
                       dn.empty() ? "" : "dn" + dn, row.Controlling, ScheduleRemarks(row, false)},
                      "\n"));
  for (std::size_t i = 0; i < words.size(); ++i) {
    const std::string& word = words[i];
    // "class 6" (or "class6"): that class exactly; "class none": the pipes without one.
    if (word == "class" && i + 1 < words.size()) {
      const std::string& wanted = words[++i];
      // Accepted: the exact class text, the joined beyond text such as ">10", or a lone ">" for
      // any row beyond the tables.
      if (wanted != classText && !(wanted == beyond && row.Exceeds) && !(wanted == ">" && row.Exceeds)) return false;
      // Example: "class > 10" gives the words class, > and 10; because ">" plus "10" equals the
      // beyond text, "10" is consumed here and not searched for on its own.
      if (wanted == ">" && i + 1 < words.size() && ">" + words[i + 1] == beyond) ++i;
      continue;
    }
    // A bare "class" as the last word falls through to the plain search below.
    if (word.size() > 5 && word.compare(0, 5, "class") == 0) {
      if (word.substr(5) != classText && !(word.substr(5) == beyond && row.Exceeds)) return false;
      continue;
    }
    // "dn 900" (or "dn900"): that nominal diameter exactly.
    if (word == "dn" && i + 1 < words.size()) {
      // A row without a nominal diameter has an empty dn, so any "dn N" leaves it out.
      if (words[++i] != dn) return false;
      continue;
    }
    // The digit test leaves words such as "dnx" to the plain search, and size() > 2 keeps word[2]
    // in range.
    if (word.size() > 2 && word.compare(0, 2, "dn") == 0 && std::isdigit(static_cast<unsigned char>(word[2]))) {
      if (word.substr(2) != dn) return false;
      continue;
    }
    // Any other word only has to be a substring of one field: "brid" finds a zone "Bridge".
    if (haystack.find(word) == std::string::npos) return false;
  }
  return true;
}

// The plural follows the whole count, not the shown one: "1 of 2 pipes", and "1 pipe" when there
// is one in all.
std::string ScheduleCountText(const TSchedule& schedule, std::size_t shown) {
  const std::size_t all = schedule.Rows.size();
  std::string text = shown == all ? StrFormat("%zu pipe%s", all, all == 1 ? "" : "s")
                                  : StrFormat("%zu of %zu pipe%s", shown, all, all == 1 ? "" : "s");
  const auto failing = static_cast<std::size_t>(std::count_if(
      schedule.Rows.begin(), schedule.Rows.end(), ScheduleRowHasNoClass));
  if (failing > 0) text += StrFormat("; %zu without a class", failing);
  return text;
}

// FindDesign gives a negative index when no design has that name.
const TDesign* ScheduleTemplate(const TProject& project, const std::string& name) {
  const int index = project.FindDesign(name);
  if (index < 0) return nullptr;
  const TDesign& design = project.Design(static_cast<std::size_t>(index));
  // A design of that name that is not checked gives none, as if it were absent;
  // ScheduleTemplateRefusal says why.
  return design.Data().Status() == DesignStatus::Checked ? &design : nullptr;
}

std::string ScheduleTemplateRefusal(const TDesign& design) {
  // Any status other than Checked and New is reported as marked for review.
  const int status = design.Data().Status();
  if (status == DesignStatus::Checked) return {};
  return "the design \"" + design.Data().Name() + "\" is " +
         (status == DesignStatus::New ? "new, never analysed and checked" : "marked for review") +
         ": a pipe class schedule takes the loads and support of a checked design (take it through the design "
         "dialog to Finish, or tovrane-cli analyse --save)";
}

std::vector<TScheduleChoice> ScheduleNetworkChoices(const TNetworkFile& file) {
  // The empty value stands for every network; a network with an empty name is skipped so it cannot
  // be mistaken for that value.
  std::vector<TScheduleChoice> choices = {{"All networks", ""}};
  for (const std::string& name : file.Networks) {
    if (!name.empty()) choices.push_back({name, name});
  }
  return choices;
}

std::vector<TScheduleChoice> ScheduleGroundChoices(const TNetworkFile& file) {
  std::vector<TScheduleChoice> choices;
  for (const TSurface& surface : file.Surfaces) choices.push_back({surface.Name, surface.Name});
  // Without surfaces there is one choice with an empty value; its words depend on every pipe
  // having a finite GivenLength, which also holds for a file with no pipes.
  if (choices.empty()) {
    const bool given = std::all_of(file.Pipes.begin(), file.Pipes.end(),
                                   [](const TNetworkPipe& pipe) { return std::isfinite(pipe.GivenLength); });
    choices.push_back({given ? "Covers given in the file" : "Rims of the structures", ""});
  }
  return choices;
}

std::string ScheduleFailureText(const std::exception_ptr& failure) {
  // failure must hold an exception, since std::rethrow_exception on a null pointer is undefined.
  try {
    std::rethrow_exception(failure);
  } catch (const ENetworkFile& e) {
    return "The network file cannot be read: " + std::string(e.what()) + ".";
  } catch (const std::bad_alloc&) {
    return "There is not enough memory to read and schedule this network.";
  } catch (const std::exception& e) {
    return "The network cannot be scheduled: " + std::string(e.what()) + ".";
  } catch (...) {
    return "The network cannot be scheduled.";
  }
}

std::vector<std::string> ScheduleTemplateNames(const TProject& project) {
  std::vector<std::string> names;
  for (std::size_t i = 0; i < project.NumDesigns(); ++i) {
    const TDesignData& d = project.Design(i).Data();
    // This uses the same Checked test as ScheduleTemplate.
    if (d.Status() == DesignStatus::Checked) names.push_back(d.Name());
  }
  return names;
}

TScheduleDesigns ScheduleDesigns(const TSchedule& schedule, const TDesign& templ, const std::vector<std::size_t>& rows,
                                 std::set<std::string, std::less<>>& taken) {
  TScheduleDesigns made;
  // Pipe names carry their network only when the schedule mixes networks, as in the table.
  const bool networks = ScheduleHasSeveralNetworks(schedule);
  for (const std::size_t i : rows) {
    // at() throws std::out_of_range for an index past the last row.
    const TScheduleRow& row = schedule.Rows.at(i);
    const std::string name = ScheduleCellText(row, EScheduleColumn::Pipe, networks);
    if (!row.HasClass) {
      made.Skipped.push_back(name);
      continue;
    }
    // A design's name is one line a user could have typed: breaks, tabs and
    // runs of spaces become one space; a pipe without a name is "Pipe".
    std::string designName;
    for (const char c : name) {
      // Control characters count as space too. A space is added only after text that does not
      // already end in one, so none leads and runs collapse. Example: " P1\t\n A " becomes "P1 A"
      // once the trailing space is trimmed.
      const bool space = std::isspace(static_cast<unsigned char>(c)) || std::iscntrl(static_cast<unsigned char>(c));
      if (!space) {
        designName += c;
      } else if (!designName.empty() && designName.back() != ' ') {
        designName += ' ';
      }
    }
    while (!designName.empty() && designName.back() == ' ') designName.pop_back();
    made.Designs.push_back(ScheduleRowDesign(templ, row, FirstFreeDesignName(designName.empty() ? "Pipe" : designName, taken)));
    // Shallow keeps the name the design was given, which may differ from the pipe's when the
    // pipe's name was already taken.
    if (row.BelowMinimumCover) made.Shallow.push_back(made.Designs.back().Data().Name());
  }
  return made;
}

std::string ScheduleDesignsText(const TScheduleDesigns& made) {
  const auto quoted = [](const std::vector<std::string>& names) {
    // Lists are cut at ten names: thirteen names give ten quoted names, then "and 3 more".
    constexpr std::size_t Shown = 10;
    std::vector<std::string> parts;
    for (std::size_t i = 0; i < names.size() && i < Shown; ++i) parts.push_back("\"" + names[i] + "\"");
    if (names.size() > Shown) parts.push_back(StrFormat("and %zu more", names.size() - Shown));
    return JoinTexts(parts, ", ");
  };
  std::vector<std::string> names;
  for (const TDesign& design : made.Designs) names.push_back(design.Data().Name());
  std::string text;
  if (names.empty()) {
    text = "No design was added.";
  } else {
    text = StrFormat("%zu design%s added: ", names.size(), names.size() == 1 ? "" : "s") + quoted(names) +
           ". Each is new, at its pipe's nominal diameter and governing cover: take it through the design dialog "
           "(Modify...) to check it before it is printed.";
  }
  // Shallow holds design names and Skipped holds pipe names; each adds its paragraph only when it
  // is not empty.
  if (!made.Shallow.empty()) {
    text += "\r\rAlong the pipes of " + quoted(made.Shallow) +
            " the cover falls below the least the installation allows: the design is at the governing cover; "
            "see the schedule's notes for the rest of the pipe.";
  }
  if (!made.Skipped.empty()) {
    text += "\r\rNot added, having no class: " + quoted(made.Skipped) + ".";
  }
  return text;
}

std::string ScheduleProfileTitle(const TScheduleRow& row) {
  std::string title = row.Name;
  if (!row.From.empty() || !row.To.empty()) title += " (" + row.From + " to " + row.To + ")";
  std::vector<std::string> parts;
  if (row.NominalDiameter > 0) parts.push_back(StrFormat("DN %d", row.NominalDiameter));
  if (std::isfinite(row.LeastCover)) parts.push_back("cover " + ScheduleMetres(row.LeastCover) + " to " + ScheduleMetres(row.GreatestCover) + " m");
  // A pipe beyond every class still has HasClass set and is given its governing cover; a pipe
  // without a class gets the reason from NotScheduled.
  if (row.HasClass) {
    parts.push_back(row.Exceeds ? "no class carries it at " + ScheduleMetres(row.GoverningCover, 3) + " m"
                                : "class " + ScheduleClassText(row) + " at " + ScheduleMetres(row.GoverningCover, 3) + " m");
  } else {
    parts.push_back("not scheduled: " + row.NotScheduled);
  }
  return title + ": " + JoinTexts(parts, ", ");
}

std::string CoverBandText(const TCoverBand& band) {
  // NotAllowed is tested before Exceeds, so a band below the least cover is named that way
  // whatever its class.
  if (band.NotAllowed) return "below the least cover";
  if (band.Exceeds) return ClassBeyondText(band.PipeLoadClass);
  return StrFormat("Class %d", PipeClassOfCode(band.PipeLoadClass));
}

std::string ScheduleRowDetails(const TScheduleRow& row) {
  std::vector<std::string> lines{ScheduleProfileTitle(row)};
  if (!row.Template.empty()) {
    lines.push_back("Template: " + row.Template + (row.Zone.empty() ? std::string(" (the default)") : " (zone " + row.Zone + ")"));
  }
  // Remarks are taken with true, where the Notes cell and filter pass false, and each is
  // capitalised because it starts a line of its own.
  for (std::string remark : ScheduleRemarkList(row, true)) {
    if (!remark.empty()) remark[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(remark[0])));
    lines.push_back(std::move(remark));
  }
  return JoinTexts(lines, "\n");
}

}  // namespace tovrane
