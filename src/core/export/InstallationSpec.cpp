/*
 * Builds the written installation specification for a pipe support type, both as pages of typed
 * blocks and as a complete RTF document. InstallationSpecification sends support type 1 to TypeU
 * and types 2 to 6 to TypeHOrHS, which reads that type's row of Supports. Text blocks carry pairs
 * of bold marker bytes added by Bold. Table blocks carry only a number, which SpecificationTable
 * turns into one of three fixed tables. InstallationSpecificationRtf walks the pages, renders each
 * block through RtfText or RtfTable, and puts a page break between pages.
 */
#include "export/InstallationSpec.h"

#include <array>

#include "util/Format.h"

namespace tovrane {

namespace {

using TKind = TSpecBlock::TKind;

// Values of the specification that differ between support types.
struct TSupportText {
  // Written into titles and paragraphs, and used to build the template file name and the
  // suitability note.
  const char* Name;
  int DensityIndex;        // bed and haunch zones
  double Projection;       // largest projection of the pipe top above natural ground, x OD
  double Haunch;           // haunch zone height, x OD
  int SideRelativeDensity;  // side zone, %; 0 without a side zone
};

// Indexed by support type minus one. Row 0 (U) supplies only its name, because type 1 never
// reaches TypeHOrHS. The HS rows have a nonzero side density, which adds the side zone text and
// table.
constexpr std::array<TSupportText, 6> Supports = {{
    {"U", 0, 0.0, 0.0, 0},
    {"H1", 50, 0.9, 0.1, 0},
    {"H2", 60, 0.7, 0.3, 0},
    {"HS1", 50, 0.5, 0.1, 85},
    {"HS2", 60, 0.5, 0.3, 90},
    {"HS3", 70, 0.5, 0.3, 95},
}};

const char* const Scope =
    "This specification is prepared to ensure the pipe installation conforms with the requirements of AS/NZS "
    "3725:2007 Design for installation of buried concrete pipes.";

// Each block holds a kind, its text and a table number; the number is 0 except for Table blocks.
TSpecBlock Title(const std::string& t) { return {TKind::Title, t, 0}; }
TSpecBlock Heading(const std::string& t) { return {TKind::Heading, t, 0}; }
TSpecBlock Para(const std::string& t) { return {TKind::Paragraph, t, 0}; }
TSpecBlock Bullet(const std::string& t) { return {TKind::Bullet, t, 0}; }
// A table block has empty text; its number is resolved later by SpecificationTable (1 bed
// thickness, 2 bed grading, 3 side grading).
TSpecBlock Table(int n) { return {TKind::Table, {}, n}; }

// RtfText treats each occurrence of the two-byte marker as a bold on/off switch, so markers must
// come in pairs around the bold span.
std::string Bold(const std::string& t) { return "\xC2\xB6" + t + "\xC2\xB6"; }

// Two pages with no tables, because type U specifies no bed zone, haunch or compaction.
std::vector<TSpecPage> TypeU() {
  TSpecPage one;
  one.Blocks = {
      Title(Bold("Installation Specification for Type U Support")),
      Para(Scope),
      Para("Type U support is an uncontrolled installation: the pipe is laid on the trimmed bottom of the "
           "excavation without a specified bed zone or haunch material, and the fill about the pipe is placed "
           "without a specified level of compaction. It is used for minor pipelines which have light or no "
           "traffic load."),
      Heading(Bold("Excavation and Bedding")),
      Para("The excavation shall be taken to the lines and levels shown on the drawings. Its bottom shall be "
           "trimmed to an even surface, free from projecting stones, tree roots and soft spots, so that the pipe "
           "bears along the length of its barrel."),
      Para("Where the foundation is rock or other hard material, it shall be over-excavated by a further 75 mm "
           "and the over-excavation refilled with select fill to the underside of the pipe."),
      Para("Where soft or wet ground is met, the unsuitable material shall be removed and replaced with select "
           "fill or other material approved by the engineer."),
      Heading(Bold("Select Fill")),
      Para("Select fill placed about the pipe shall be free from organic matter and clay lumps and shall have a "
           "particle size not greater than 75 mm."),
  };
  TSpecPage two;
  two.Blocks = {
      Heading(Bold("Refilling")),
      Para("Refilling shall proceed in two stages:"),
      Bullet(Bold("Overlay Zone:") + " select fill shall be placed evenly on both sides of the pipe and over it, "
             "to a level 150 mm above the top of the pipe, without disturbing the line and level of the pipe."),
      Bullet(Bold("Backfill or Embankment fill:") + " ordinary fill shall be placed over the overlay zone in "
             "layers not exceeding 200 mm thickness up to the finished surface. No compaction level is specified "
             "for a type U installation; where the surface carries pavement or traffic the fill shall be "
             "compacted to the requirements of the project specification."),
  };
  return {one, two};
}

// Always three pages; the side flag adds one paragraph to page one, a fourth refilling stage to
// page two, and the side zone material heading with table 3 to page three. For HS2 the haunch
// bullet reads "Density Index of 60" and "0.3 times".
std::vector<TSpecPage> TypeHOrHS(const TSupportText& s) {
  const bool side = s.SideRelativeDensity > 0;
  const std::string type = s.Name;
  TSpecPage one;
  one.Blocks = {
      Title(Bold("Installation Specification for Type " + type + " Support")),
      Para(Scope),
      Para(side ? StrFormat("Type %s support is a controlled installation in which select fill is placed and "
                            "compacted in the bed zone, the haunch zone and the side zone. The side zone, "
                            "together with the natural ground beside it, gives the pipe side support.",
                            s.Name)
                : StrFormat("Type %s support is a controlled installation in which select fill is placed and "
                            "compacted in the bed zone and in the haunch zone.",
                            s.Name)),
      Heading(Bold("Excavation and Bedding")),
      Para("The trench shall be excavated to the lines and levels shown on the drawings, with a width at the top "
           "of the pipe not less than the trench width of the design. The trench bottom shall be trimmed to a "
           "firm, even foundation free from projecting rock, tree roots and soft spots."),
      Para("Where the foundation is rock or other hard material, it shall be over-excavated by a further 75 mm "
           "below the underside of the bed zone and refilled with compacted select fill. Where soft or wet "
           "ground is met, the unsuitable material shall be removed and replaced with compacted select fill or "
           "other material approved by the engineer."),
      Para(StrFormat("In an embankment installation the top of the pipe shall not project above the natural "
                     "ground by more than %.1f times the outside diameter of the pipe.",
                     s.Projection)),
  };
  // The wide trench paragraph applies only where a side zone exists, since it concerns the trench
  // walls supporting that zone.
  if (side) {
    one.Blocks.push_back(
        Para("The natural ground of the trench walls shall be assessed for its ability to support the side zone. "
             "Where it is not at least as firm as the compacted side zone, the trench shall be widened (the wide "
             "trench alternative) so that the side zone extends at least one half of the outside diameter of the "
             "pipe on each side of the pipe, and the side zone shall be compacted over that width."));
  }
  one.Blocks.push_back(Heading(Bold("Select Fill")));
  one.Blocks.push_back(
      Para("The bed and haunch zones shall be constructed of select fill: granular material free from organic "
           "matter and clay lumps, with a particle size not greater than 19 mm."));
  one.Blocks.push_back(Para("Select fill grading requirements are defined as below."));
  // Bed zone grading; it follows the select fill paragraph that introduces it.
  one.Blocks.push_back(Table(2));

  TSpecPage two;
  two.Blocks = {
      Heading(Bold("Bedding")),
      Para("The bed zone shall be placed to the final required thickness as follows:"),
      Table(1),
      Para(StrFormat("The bed zone shall be compacted to a minimum Density Index of %d and shaped so that the "
                     "pipe bears evenly along its barrel. Recesses shall be formed in the bed for sockets and "
                     "couplings so that the barrel of the pipe, not its joints, rests on the bed.",
                     s.DensityIndex)),
      Heading(Bold("Refilling")),
      Para(side ? "Refilling shall proceed in four stages:" : "Refilling shall proceed in three stages:"),
      Bullet(Bold("Haunch Zone:") + StrFormat(" select fill shall be placed evenly on both sides of the pipe in "
                                             "layers not exceeding 150 mm compacted thickness, each layer "
                                             "compacted to a minimum Density Index of %d, up to a height of "
                                             "%.1f times the outside diameter of the pipe above the bed zone.",
                                             s.DensityIndex, s.Haunch)),
  };
  if (side) {
    // The format has "%d %%", so HS3 gives "95 %".
    two.Blocks.push_back(Bullet(
        Bold("Side Zone:") + StrFormat(" side zone material shall be placed evenly on both sides of the pipe in "
                                       "layers not exceeding 150 mm compacted thickness, each layer compacted "
                                       "to a Relative Density (RD) of %d %%, up to a height of 0.5 times the "
                                       "outside diameter of the pipe above the bed zone.",
                                       s.SideRelativeDensity)));
  }
  two.Blocks.push_back(
      Bullet(Bold("Overlay Zone:") + " select fill or ordinary fill free from stones larger than 75 mm shall be "
             "placed in layers not exceeding 150 mm to a level 150 mm above the top of the pipe and compacted "
             "with light equipment."));
  two.Blocks.push_back(
      Bullet(Bold("Backfill or Embankment fill:") + " ordinary fill shall be placed and compacted in layers "
             "to the finished surface, to the requirements of the project specification."));

  TSpecPage three;
  // Table 3 appears only with a side zone, so its heading is added with it.
  if (side) {
    three.Blocks.push_back(Heading(Bold("Side Zone Material")));
    three.Blocks.push_back(Para("Side zone material shall be granular and shall comply with the grading below."));
    three.Blocks.push_back(Table(3));
  }
  three.Blocks.push_back(Heading(Bold("Sheeted Trenches")));
  three.Blocks.push_back(Para("Where the trench is sheeted or shored:"));
  for (const char* item :
       {"No struts, walling or other supports shall be removed until the top of the compacted refilling has "
        "reached the level of these supports.",
        "Wall sheeting shall be withdrawn only where it extends to within 1500 mm of the surface; sheeting that "
        "extends deeper shall be left in place.",
        "Wall sheeting shall be withdrawn only where the water table difference between the inside and the "
        "outside of the trench is less than 500mm.",
        "Wall sheeting shall be withdrawn progressively as the refilling is placed, without disturbing the pipe "
        "and its support."}) {
    three.Blocks.push_back(Bullet(item));
  }
  three.Blocks.push_back(Heading(Bold("Important Notes:")));
  for (const char* item :
       {"Ensure the bed zone is even and well graded to provide uniform support for the pipe.",
        "Do not compact directly over the pipe.",
        "Ensure the pipe is appropriately embedded and covered before allowing any construction equipment or "
        "plant over the top.",
        "Compact as you go and ensure that the appropriate levels of compaction are reached."}) {
    three.Blocks.push_back(Bullet(item));
  }
  return {one, two, three};
}

}  // namespace

// Types outside 1 to 6 give no pages, which the RTF writer renders as a header-only document.
std::vector<TSpecPage> InstallationSpecification(int supportType) {
  if (supportType < 1 || supportType > 6) {
    return {};
  }
  if (supportType == 1) {
    return TypeU();
  }
  // Types 2 to 6 map to Supports rows 1 to 5, for example type 4 to HS1.
  return TypeHOrHS(Supports[static_cast<std::size_t>(supportType - 1)]);
}

// Function-local statics are built on the first call and live to program end, so the returned
// reference stays valid. An unknown number gives an empty table.
const TSpecTable& SpecificationTable(int table) {
  static const TSpecTable bedThickness{{"Pipe Nominal Diameter", "Minimum bed zone\nthickness"},
                                       {{"\xE2\x89\xA4 1500mm", "100mm"}, {"> 1500mm", "150mm"}}};
  static const TSpecTable bedGrading{
      {" Sieve Size (mm)", "% Mass Passing"},
      {{"19.0", "100"}, {"2.36", "100-50"}, {"0.60", "90-20"}, {"0.30", "60-10"}, {"0.15", "25-0"}, {"0.075", "10-0"}}};
  static const TSpecTable sideGrading{
      {" Sieve Size (mm)", "% Mass Passing"},
      {{"75", "100"}, {"9.5", "100-50"}, {"2.36", "100-30"}, {"0.60", "50-15"}, {"0.075", "25-0"}}};
  // Returned for any unknown number, so callers always receive a table to render.
  static const TSpecTable none{};
  switch (table) {
    case 1:
      return bedThickness;
    case 2:
      return bedGrading;
    case 3:
      return sideGrading;
    default:
      return none;
  }
}

std::string SpecificationSuitabilityNote(int supportType) {
  // Only types 1 to 3 (U, H1 and H2) carry this note; all other types give an empty string.
  if (supportType < 1 || supportType > 3) return {};
  return std::string("The bedding support specification has been developed for steel reinforced concrete pipe. ") +
         Supports[static_cast<std::size_t>(supportType - 1)].Name +
         " bedding support type may not be suitable for use with fibre reinforced cement pipes.";
}

// Type 5 gives "IS-HS2.rtf"; out-of-range types give an empty name.
std::string InstallationSpecificationTemplate(int supportType) {
  if (supportType < 1 || supportType > 6) {
    return {};
  }
  return std::string("IS-") + Supports[static_cast<std::size_t>(supportType - 1)].Name + ".rtf";
}

namespace {

// Text of the specification in RTF: escapes, bold marks, non-ASCII as \uN?.
std::string RtfText(const std::string& utf8) {
  std::string out;
  bool bold = false;
  // The index advances inside each branch, by the length of what that branch consumed.
  for (std::size_t i = 0; i < utf8.size();) {
    const auto c = static_cast<unsigned char>(utf8[i]);
    // The marker is recognised only as the full two-byte pair; each occurrence flips bold and
    // emits \b or \b0 with a trailing space that ends the control word.
    if (c == 0xC2 && i + 1 < utf8.size() && static_cast<unsigned char>(utf8[i + 1]) == 0xB6) {
      bold = !bold;
      out += bold ? "\\b " : "\\b0 ";
      i += 2;
      continue;
    }
    // These three characters are RTF syntax and would otherwise open or close groups or start
    // control words.
    if (c == '\\' || c == '{' || c == '}') {
      out += '\\';
      out += static_cast<char>(c);
      ++i;
    } else if (c == '\n') {
      out += "\\line ";
      ++i;
    } else if (c < 0x80) {
      out += static_cast<char>(c);
      ++i;
    } else {
      // Decode one UTF-8 sequence.
      int length = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : 2;
      char32_t cp = c & (length == 2 ? 0x1F : length == 3 ? 0x0F : 0x07);
      // Stops at the end of the text, so a truncated sequence decodes only the bytes present; the
      // index still moves past by the full length and ends the loop.
      for (int k = 1; k < length && i + static_cast<std::size_t>(k) < utf8.size(); ++k) {
        cp = (cp << 6) | (static_cast<unsigned char>(utf8[i + static_cast<std::size_t>(k)]) & 0x3F);
      }
      i += static_cast<std::size_t>(length);
      out += StrFormat("\\u%d?", cp > 0x7FFF ? static_cast<int>(cp) - 0x10000 : static_cast<int>(cp));
    }
  }
  // An unpaired marker would leave bold on past this text, so it is switched off here.
  if (bold) {
    out += "\\b0 ";
  }
  return out;
}

std::string RtfTable(const TSpecTable& table) {
  // Each \cellx gives a cell's right edge from the row's left, so the edges accumulate: 2600, 5200
  // for a two-column table.
  constexpr int Column = 2600;  // twips
  std::string out;
  // Each row repeats its own cell definitions, as RTF requires of every row.
  auto row = [&](const std::vector<std::string>& cells, bool heading) {
    out += "\\trowd\\trgaph108\\trleft0";
    for (std::size_t i = 0; i < cells.size(); ++i) {
      out += StrFormat("\\clbrdrt\\brdrs\\brdrw10\\clbrdrl\\brdrs\\brdrw10\\clbrdrb\\brdrs\\brdrw10"
                       "\\clbrdrr\\brdrs\\brdrw10\\cellx%d",
                       Column * static_cast<int>(i + 1));
    }
    out += "\n";
    for (const auto& cell : cells) {
      out += "\\pard\\intbl\\qc\\fs20 ";
      // The heading row is made bold here; body cells are bold only where their text contains
      // markers.
      out += heading ? "\\b " + RtfText(cell) + "\\b0" : RtfText(cell);
      out += "\\cell\n";
    }
    out += "\\row\n";
  };
  row(table.Headings, true);
  for (const auto& r : table.Rows) {
    row(r, false);
  }
  // Ends table mode and leaves space before the next block; without \pard the next paragraph would
  // stay inside the table.
  out += "\\pard\\sa200\\par\n";
  return out;
}

}  // namespace

std::string InstallationSpecificationRtf(int supportType) {
  const auto pages = InstallationSpecification(supportType);
  // Sets Arial as the default font, the paper size and 1134-twip (20 mm) margins, and a running
  // header with a right-aligned page number.
  std::string out =
      "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang3081\n"
      "{\\fonttbl{\\f0\\fswiss\\fcharset0 Arial;}{\\f1\\froman\\fcharset2 Symbol;}}\n"
      "{\\info{\\title Installation Specification}{\\company QORA}}\n"
      "\\paperw11906\\paperh16838\\margl1134\\margr1134\\margt1134\\margb1134\n"
      "{\\header\\pard\\plain\\f0\\fs20\\tqr\\tx9638 Installation Specification\\tab Page \\chpgn\\par}\n";
  for (std::size_t p = 0; p < pages.size(); ++p) {
    if (p > 0) {
      out += "\\page\n";
    }
    for (const auto& block : pages[p].Blocks) {
      switch (block.Kind) {
        case TKind::Title:
          out += "\\pard\\plain\\f0\\fs28\\sa240 " + RtfText(block.Text) + "\\par\n";
          break;
        case TKind::Heading:
        // Headings are rendered like paragraphs; their emphasis comes only from the bold markers
        // in their text.
        case TKind::Paragraph:
          out += "\\pard\\plain\\f0\\fs20\\sa200 " + RtfText(block.Text) + "\\par\n";
          break;
        case TKind::Bullet:
          // The negative first-line indent hangs the bullet left of the 1020-twip indent, and the
          // tab carries the text to that indent.
          out += "\\pard\\plain\\f0\\fs20\\sa200\\fi-340\\li1020\\tx1020 \\bullet\\tab " + RtfText(block.Text) +
                 "\\par\n";
          break;
        case TKind::Table:
          out += RtfTable(SpecificationTable(block.Table));
          break;
      }
    }
  }
  // Closes the group opened by {\rtf1; without it the document is not well formed.
  out += "}\n";
  return out;
}

}  // namespace tovrane
