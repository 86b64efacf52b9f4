/*
 * Holds the fixed text of the start-up statement in function-local static arrays of string views
 * over literals. The arrays are built once on first call and live for the rest of the program, so
 * callers may keep the returned references and views.
 */
#include "util/Statements.h"

namespace tovrane {

const std::array<std::string_view, 6>& ScopeLines() {
  // Every line but the fourth and the last ends in a space, and the fourth ends in "pre-", so the
  // lines joined end to end read as one paragraph.
  static const std::array<std::string_view, 6> Lines{
      "This software applies to circular precast pipes manufactured from unreinforced ",
      "concrete or concrete reinforced with circumferential steel reinforcement, that ",
      "are intended for the conveyance of non-pressurised and pressurised water ",
      "supply, stormwater, waste water or sewage. It does not apply to pre-cast pre-",
      "stressed concrete pipes, fibre-reinforced concrete pipes, steel cylindrical pipes ",
      "or cylindrical access chamber components.",
  };
  return Lines;
}

const std::array<TLiabilityClause, 5>& LiabilityClauses() {
  // Each text is written as adjacent string literals, which the language joins into one literal,
  // so every view covers its whole clause.
  static const std::array<TLiabilityClause, 5> Clauses{{
      {"Use by competent persons",
       "This software is a design aid for professional engineers competent in the design of buried "
       "concrete pipelines. Its results do not replace the judgement of the engineer, who remains "
       "responsible for the design, for the data entered and for checking the results."},
      {"Standards and requirements",
       "The calculations follow AS/NZS 3725:2007 as implemented in this software. The user is "
       "responsible for confirming that the standard, its amendments, the requirements of the asset "
       "owner and the project specification apply to the work, and for meeting any further requirements."},
      {"Inputs and results",
       "Results depend entirely on the data entered: pipe sizes, installation dimensions, soil "
       "properties, bedding support and loads. Every input shall be checked, and the results verified "
       "independently, before they are used for design, construction or certification."},
      {"Pipe and vehicle data",
       "Pipe dimensions, load classes, test loads and vehicle data delivered with the software are "
       "typical values. The user shall confirm them with the manufacturer of the pipes to be supplied "
       "and with the operator of each vehicle considered."},
      {"Limitation of liability",
       "To the extent permitted by law, QORA and its members accept no liability for any loss, damage, "
       "injury or cost arising from the use of this software or its results, including printed sheets "
       "and exported documents, or from changes made to them outside the control of this software."},
  }};
  return Clauses;
}

}  // namespace tovrane
