// The rules of the design editor, without a window: for each input of the
// pipe, installation, in-service and construction pages and of the load
// property dialogs, the choices offered, the range (fixed or depending on
// other inputs), the keep and reset forms of the rules that keep the design
// consistent, what leaving a page does, and the recommended-value prompts
// (when they apply, their texts and the recommended value). The pages, the
// project settings dialog and the command-line tool share them.
//
// Everything here is a pure function of the design record (or the project
// settings record) passed in; a rule that changes values writes them into
// the record it is given.
#pragma once

#include <functional>
#include <initializer_list>
#include <array>
#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <string>
#include <vector>

#include "calc/AnalysisInputs.h"
#include "calc/RuleForm.h"
#include "model/Design.h"
#include "model/LoadInputs.h"

namespace tovrane {

// The editor's range of a numeric input: the limits (inclusive) and the
// decimals shown; an integer field has 0 decimals.
struct TRange {
  double Minimum = 0.0;
  double Maximum = 0.0;
  int Decimals = 0;
  bool Integer = false;

  // Whether a value lies in the range as the field judges it: decimal fields
  // compare the value and the limits rounded to the decimals shown (a tenth
  // of a step of tolerance), integer fields compare plainly.
  bool Contains(double value) const;
  // "Must be in the range 0.500 to 30.000." / "Must be in the range 2 to 100.";
  // for a range the other inputs leave empty (or negative, or beyond any
  // size), that they must be corrected first.
  std::string Text() const;
  // Whether the range holds no sensible value: empty, wholly below 0 (no
  // input of a design is negative) or with a limit beyond 1e9.
  bool Senseless() const;
  // The regular expression a field's whole text must match while it is
  // typed: as many integer digits as the larger limit has (at least 1; 6 when
  // a limit is not a number), "." and up to Decimals decimals, a leading
  // minus only when a limit is negative. 0.5 .. 30 with 3 decimals:
  // \d{1,2}([.]\d{0,3})? ; 100 .. 6000 integer: \d{1,5}.
  std::string InputMask() const;
  // Whether the field takes decimals at all.
  bool TakesDecimals() const { return !Integer && Decimals > 0; }
  // A typed text as the field takes it: in a field with decimals a comma is
  // the decimal separator, shown as the point the field writes ("1,5" is
  // 1.5, never 15). Other texts are returned as typed.
  std::string TakenText(std::string typed) const;
  // Whether a typed text holds a decimal separator ("." or ",") that a field
  // of whole numbers refuses.
  bool RefusesSeparator(const std::string& typed) const;
  // Shown when it does: "Must be a whole number in the range 100 to 6000."
  // What a refused separator shows: the range, or for whole numbers that it is one.
  std::string RefusedSeparatorText() const;
  std::string WholeNumberText() const;

  bool operator==(const TRange&) const = default;
};

// One entry of a choice list: the code the design stores and the name shown.
struct TChoice {
  int Code = 0;
  std::string Name;
  bool operator==(const TChoice&) const = default;
};

// The choices of a table of names: codes 1..N.
template <std::size_t N>
std::vector<TChoice> ChoicesOfNames(const std::array<const char*, N>& names) {
  std::vector<TChoice> choices;
  for (std::size_t i = 0; i < N; ++i) {
    choices.push_back({static_cast<int>(i) + 1, names[i]});
  }
  return choices;
}

// Whether a list offers a code.
bool OffersCode(const std::vector<TChoice>& choices, int code);

// Whether a row index lies in a list of count rows.
inline bool IsRow(int row, std::size_t count) { return row >= 0 && static_cast<std::size_t>(row) < count; }

// Whether an id starts with a prefix (vehicle ids by family: "M1600...").
inline bool StartsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

// The recommended-value prompt: its message, choice 1 (keep the value typed)
// and choice 2 (adopt the recommended value), the recommended value, the
// choice preselected and the help topic (0: none).
struct TRecommendedPrompt {
  std::string Message;
  std::string KeepChoice;
  std::string AdoptChoice;
  double Recommended = 0.0;
  int Preselected = 2;
  int HelpTopic = 0;
  bool operator==(const TRecommendedPrompt&) const = default;
};

// An input of a design that lies outside the editor's range.
struct TRangeWarning {
  std::string Field;  // the key of the design record, e.g. "SoilDensity"
  double Value = 0.0;
  TRange Range;
  std::string Offered;  // for an input chosen from a list: what the list offers
  // "SoilDensity (60) lies outside the range of the design editor: Must be
  // in the range 0 to 50." or, for a list, "BeddingFactor (9.9) is not
  // among the values the design editor offers: 2.0, 1.7."
  std::string Text() const;
};

// Every input of a design, among those the editor shows for it, that lies
// outside the editor's range (fixed or depending on the other inputs) or is
// not among the entries of its list (joint type, installation condition,
// bedding factor; the density and Km of a tabled soil), and the bulking
// factors against the project settings' range. The analysis still runs on
// such a design; the command-line tool warns and leaves it for review.
std::vector<TRangeWarning> EditorRangeWarnings(const TDesign& design);

// The results of the recommended-value prompt: 0 cancelled (the value on
// entry returns), 1 keep the value typed, 2 adopt the recommended value.
namespace RecommendedResult {
inline constexpr int Cancelled = 0;
inline constexpr int KeepTyped = 1;
inline constexpr int AdoptRecommended = 2;
}  // namespace RecommendedResult

// Asked when the design dialog is closed by Escape (or its window's close
// button) after its copy of the design changed.
inline constexpr const char* DiscardDesignChangesQuestion =
    "The design has been changed. Do you want to discard the changes?";

// The value a field returns to when its prompt is cancelled follows the
// field's value only while that lies in the field's range: a value the field
// refused is never returned to.
template <typename T>
void FollowEntryValue(T& entry, T value, const TRange& range) {
  if (range.Contains(static_cast<double>(value))) entry = value;
}

// The value a prompt's result leaves in its field.
inline double RecommendedResultValue(int result, double typed, double recommended, double onEntry) {
  switch (result) {
    case RecommendedResult::KeepTyped:
      return typed;
    case RecommendedResult::AdoptRecommended:
      return recommended;
    default:
      return onEntry;
  }
}

// The seam through which a page asks the user a recommended-value prompt;
// returns the result (0, 1 or 2).
using TAskRecommendedValue = std::function<int(const TRecommendedPrompt&)>;

// A prompt message from its parts, each following the one before after one space.
inline std::string JoinPromptParts(std::initializer_list<std::string> parts) {
  std::string message;
  for (const std::string& part : parts) {
    message += message.empty() ? part : " " + part;
  }
  return message;
}

// What a page shows of one numeric input: whether it is shown and enabled,
// its label (empty where the page's label never changes), its range and value.
struct TFieldState {
  bool Visible = true;
  bool Enabled = true;
  std::string Label;
  TRange Range;
  double Value = 0.0;

  bool Valid() const { return Range.Contains(Value); }
  // Whether the page may be left as far as this field goes: a hidden or
  // disabled field is never in the way.
  bool Accepted() const { return !Visible || !Enabled || Valid(); }
  bool operator==(const TFieldState&) const = default;
};

// The zones whose compaction lets a value below the recommended one (barrel
// spacing, trench width) be used, by support type: none for U, the bed and
// haunch zones for H1 and H2, the bed, haunch and side zones for HS1 to HS3.
enum class TCompactionZones { None, BedAndHaunch, BedHaunchAndSide };
inline TCompactionZones CompactionZonesFor(int supportType) {
  if (supportType == SupportCode::H1 || supportType == SupportCode::H2) {
    return TCompactionZones::BedAndHaunch;
  }
  if (supportType >= SupportCode::HS1 && supportType <= SupportCode::HS3) {
    return TCompactionZones::BedHaunchAndSide;
  }
  return TCompactionZones::None;
}

}  // namespace tovrane
