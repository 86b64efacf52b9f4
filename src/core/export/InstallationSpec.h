// The installation specification of each support type: the one text from
// which the printed specification sheet and the RTF templates are made, so
// that the two can never disagree.
#pragma once

#include <string>
#include <vector>

namespace tovrane {

struct TSpecBlock {
  enum class TKind { Title, Heading, Paragraph, Bullet, Table };
  TKind Kind = TKind::Paragraph;
  // Text; a pair of "\xC2\xB6" (pilcrow) marks encloses bold words. UTF-8.
  std::string Text;
  int Table = 0;  // 1 bed zone thickness, 2 bed zone grading, 3 side zone grading
};

struct TSpecPage {
  std::vector<TSpecBlock> Blocks;
};

struct TSpecTable {
  std::vector<std::string> Headings;        // one per column; "\n" breaks a heading
  std::vector<std::vector<std::string>> Rows;
};

// The pages of the specification of support type 1-6 (U, H1, H2, HS1, HS2,
// HS3); none for any other code.
std::vector<TSpecPage> InstallationSpecification(int supportType);
const TSpecTable& SpecificationTable(int table);

// The RTF document of a support type's specification (the delivered template).
std::string InstallationSpecificationRtf(int supportType);

// The note of the installation specifications dialog for support type 1-3
// (U, H1, H2): those supports may not suit fibre reinforced cement pipes;
// empty for the others.
std::string SpecificationSuitabilityNote(int supportType);

// Template file names "IS-U.rtf" ... "IS-HS3.rtf"; empty for other codes.
std::string InstallationSpecificationTemplate(int supportType);

}  // namespace tovrane
