// tovrane-cli report: the summary sheet of every design of the sample project,
// read back with poppler and compared with what 'tovrane-cli analyse' prints.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <regex>
#include <sstream>

#include <nlohmann/json.hpp>

#include "CliRun.h"
#include "ConstructionProject.h"
#include "SixConditionsProject.h"
#include "TestSupport.h"

namespace tovrane::test {
namespace {

namespace fs = std::filesystem;

// The sample project with its designs already analysed, shared by the tests below and only read by
// them; tests that change it write a changed copy into their own folder.
const std::string Sample = TOVRANE_TEST_DATA_DIR "/cli/data/Sample.analysed.ppr";

// What analyse prints of each design: its summary lines and load-case rows.
struct TPrinted {
  std::string controlling, testLoad;
  std::vector<std::pair<std::string, std::vector<std::string>>> cases;  // description, numbers
};

// Parses the text analyse prints. A "Design: " line starts a design. The two summary lines are
// kept after their fixed prefixes. A line starting "  case " is the header of the load-case table,
// and rows are then read until the first line that does not match. A design's entry is created by
// the first summary line or row that belongs to it.
std::map<std::string, TPrinted> Analysed(const std::string& file) {
  const TRun run = RunCli("analyse '" + file + "'");
  std::map<std::string, TPrinted> designs;
  std::istringstream in(run.out);
  std::string name;
  bool inCases = false;
  // A row is two spaces, a description that may hold spaces (matched lazily, so trailing blanks go
  // to the separator), five decimal numbers and a whole number. For example, "  Earth  1.500  12.3
  // 0.0  0.0  18.4  2" gives "Earth" and the six values in order.
  const std::regex row(R"(^  (\S.*?)\s+([\d.]+)\s+([\d.]+)\s+([\d.]+)\s+([\d.]+)\s+([\d.]+)\s+(\d+)$)");
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("Design: ", 0) == 0) {
      // 8 is the length of "Design: ".
      name = line.substr(8);
      inCases = false;
    } else if (line.rfind("  Controlling loads: ", 0) == 0) {
      // 21 is the length of both "  Controlling loads: " and "  Minimum test load: ", so only the
      // value is kept.
      designs[name].controlling = line.substr(21);
    } else if (line.rfind("  Minimum test load: ", 0) == 0) {
      designs[name].testLoad = line.substr(21);
    } else if (line.rfind("  case ", 0) == 0) {
      inCases = true;
    } else if (inCases) {
      std::smatch m;
      if (std::regex_match(line, m, row)) {
        designs[name].cases.push_back({m[1], {m[2], m[3], m[4], m[5], m[6], m[7]}});
      } else {
        // The first line after the rows that is not a row ends the table, so later indented lines
        // are not taken as cases.
        inCases = false;
      }
    }
  }
  return designs;
}

// Collects the numbers that stand as words of their own. The match takes the space before a number
// and only looks ahead at the one after it, so neighbours separated by a single space are both
// found. For example, "  1.500 12.3 x (4.0) 2" gives "1.500", "12.3" and "2", but not the
// bracketed "4.0".
std::vector<std::string> Numbers(const std::string& text) {
  std::vector<std::string> numbers;
  const std::regex number(R"((?:^|\s)(\d+(?:\.\d+)?)(?=\s|$))");
  for (auto it = std::sregex_iterator(text.begin(), text.end(), number); it != std::sregex_iterator(); ++it) {
    numbers.push_back((*it)[1]);
  }
  return numbers;
}

// Each test writes its files under FFolder, which the fixture provides.
class CliReport : public TFolderTest {};

// The pages of a PDF file as texts.
std::vector<std::string> PdfPages(const fs::path& pdf) {
  std::vector<std::string> pages;
  // The -layout option keeps the columns of a page aligned, pdftotext ends pages with a form feed,
  // and "-" sends the text to standard output.
  std::stringstream text(RunCommand("pdftotext -layout '" + pdf.string() + "' -").out);
  for (std::string page; std::getline(text, page, '\f');) {
    // An empty piece between or after form feeds is not counted as a page.
    if (!page.empty()) pages.push_back(page);
  }
  return pages;
}

TEST_F(CliReport, EverySheetOfEveryDesignInEveryCondition) {
  const fs::path six = FFolder / "six.ppr";
  ASSERT_TRUE(WriteSixConditionsProject(six));
  int files = 0;
  // Both projects are also read as JSON, so each design's stored inputs can be compared with what
  // its sheets print.
  for (const std::string& project : {Sample, six.string()}) {
    const auto record = nlohmann::json::parse(ReadFile(project));
    for (const auto& design : record["Designs"]) {
      const auto& d = design["Data"];
      const std::string name = d["Name"];
      // Installation condition 6 is treated here as jacking: such a design has no installation
      // quantities and no specification sheet.
      const bool jacked = d["InstallationCondition"] == 6;
      // A running number names each PDF, so designs of the two projects never share a file even
      // when their names repeat.
      const fs::path pdf = FFolder / ("all" + std::to_string(++files) + ".pdf");
      const TRun run = RunCli("report '" + project + "' --design '" + name + "' --pdf '" + pdf.string() + "'");
      ASSERT_EQ(run.status, 0) << name << ": " << run.Both();
      // Each sheet's pages in order, each page with its heading and "Page n of m".
      std::vector<std::pair<std::string, int>> sheets = {{"Pipe Load Summary Sheet", 0},
                                                         {"Pipe Installation and Quantities Sheet", 0},
                                                         {"Detailed Load Report", 0},
                                                         {"Installation Specification", 0}};
      // Each page is matched to its sheet by the heading on its "Page n of m" line. That sheet's
      // counter must equal n, so the pages of a sheet start at 1 and come in order.
      for (const std::string& page : PdfPages(pdf)) {
        std::smatch m;
        // The heading and "Page n of m" must share a line after a newline; a page without such a
        // line fails the test.
        ASSERT_TRUE(std::regex_search(page, m, std::regex("\\n *(\\S.*\\S) +Page (\\d+) of (\\d+)"))) << page;
        const auto sheet = std::find_if(sheets.begin(), sheets.end(), [&](const auto& s) { return s.first == m[1].str(); });
        ASSERT_NE(sheet, sheets.end()) << m[1];
        EXPECT_EQ(std::stoi(m[2]), ++sheet->second) << name << ": " << sheet->first;
        // Formats a stored number with the given decimals, as the sheet prints it. For example, a
        // HeightOfFill of 2 with 3 decimals gives "2.000".
        const auto fixed = [&](const char* key, int decimals) {
          char text[64];
          std::snprintf(text, sizeof text, "%.*f", decimals, d[key].get<double>());
          return std::string(text);
        };
        if (sheet->first == "Pipe Installation and Quantities Sheet" && m[2] == "1") {
          // The parentheses of the label are escaped so that the regex matches them as text.
          EXPECT_TRUE(std::regex_search(page, std::regex("Height Of Fill, H \\(m\\): +" + fixed("HeightOfFill", 3))))
              << name;
          EXPECT_TRUE(std::regex_search(page, std::regex("Excavation Volume \\(solid\\) \\(m³/m\\): +" +
                                                         fixed("ExcavationVolume", 1))))
              << name << page;
          // The first installation page lacks "Installation Quantities" exactly when the design is
          // jacked.
          EXPECT_EQ(page.find("Installation Quantities") == std::string::npos, jacked) << name;
        }
        if (sheet->first == "Detailed Load Report" && m[2] == "1") {
          EXPECT_NE(page.find("In Service Load Cases/Combinations Considered"), std::string::npos) << name;
          EXPECT_NE(page.find("earth"), std::string::npos) << name;
        }
        if (sheet->first == "Installation Specification" && m[2] == "1") {
          const char* supports[] = {"U", "H1", "H2", "HS1", "HS2", "HS3"};
          const int support = d["SupportType"];
          // SupportType counts from 1 in the order of the array, so a type of 3 expects the
          // heading for H2.
          EXPECT_NE(page.find(std::string("Installation Specification for Type ") + supports[support - 1] + " Support"),
                    std::string::npos)
              << name;
        }
      }
      // There is exactly one summary page, while the installation sheet and the load report may
      // run over several pages.
      EXPECT_EQ(sheets[0].second, 1) << name;
      EXPECT_GE(sheets[1].second, 1) << name;
      EXPECT_GE(sheets[2].second, 1) << name;
      // The specification has 2 pages for support type 1 and 3 for any other type; a jacked design
      // has none.
      EXPECT_EQ(sheets[3].second, jacked ? 0 : (d["SupportType"] == 1 ? 2 : 3)) << name;
    }
  }
}

TEST_F(CliReport, EverySampleDesignPrintsAsItIsAnalysed) {
  // The names are the map's keys, so designs are visited in alphabetical order and the PDF numbers
  // follow that order.
  const std::map<std::string, TPrinted> designs = Analysed(Sample);
  // Four designs prove that every design of the sample printed a table of cases.
  ASSERT_EQ(designs.size(), 4u);
  int index = 0;
  for (const auto& [name, printed] : designs) {
    const fs::path pdf = FFolder / ("design" + std::to_string(++index) + ".pdf");
    const TRun run = RunCli("report '" + Sample + "' --design '" + name + "' --pdf '" + pdf.string() + "'");
    ASSERT_EQ(run.status, 0) << name << ": " << run.Both();
    const std::string text = RunCommand("pdftotext -layout '" + pdf.string() + "' -").out;
    EXPECT_NE(text.find("Pipe Load Summary Sheet"), std::string::npos) << name;
    EXPECT_NE(text.find("Controlling Loads: " + printed.controlling), std::string::npos) << name << "\n" << text;
    EXPECT_NE(text.find("Minimum Test Load: " + printed.testLoad), std::string::npos) << name;
    ASSERT_FALSE(printed.cases.empty()) << name;
    for (const auto& [description, values] : printed.cases) {
      // The sheet's row: the description, then fill, Wg, (Wq), (Ww), Tc and class in that order.
      std::smatch line;
      // The description has its regex metacharacters escaped, so a bracket or dot in a case name
      // matches itself; the group takes the rest of that line of the sheet.
      const std::regex rowOf("\\n " + std::regex_replace(description, std::regex(R"([.^$|()\[\]{}*+?\\])"), R"(\$&)") +
                             "( [^\\n]*)");
      ASSERT_TRUE(std::regex_search(text, line, rowOf)) << name << ": no row " << description;
      const std::vector<std::string> shown = Numbers(line[1]);
      // A row needs at least fill, Wg, Tc and class.
      ASSERT_GE(shown.size(), 4u) << line[1];
      EXPECT_EQ(shown.front(), values[0]) << description;                      // fill
      EXPECT_EQ(shown[1], values[1]) << description;                           // Wg
      // Tc and class end the row whatever columns come before them, so they are read from the
      // back.
      EXPECT_EQ(shown[shown.size() - 2], values[4]) << description;            // Tc
      EXPECT_EQ(shown.back(), values[5]) << description;                       // class
      // Wq when the case has a live load (no design of the sample weighs internal water).
      if (shown.size() == 5) {
        EXPECT_EQ(shown[2], values[2]) << description;
      } else {
        EXPECT_EQ(values[2], "0.0") << description << ": a live load the sheet leaves out";
      }
    }
    // Every font embedded.
    const TPdfFonts fonts = PdfFonts(pdf.string());
    // pdffonts must list at least one font, so an empty listing cannot pass the check that all are
    // embedded.
    EXPECT_GT(fonts.listed, 0);
    EXPECT_TRUE(fonts.notEmbedded.empty()) << fonts.notEmbedded.front();
  }
}

TEST_F(CliReport, AnOverstressedDesignIsSaidToBeSoOnTheTerminalAndOnEverySheet) {
  // The embankment outlet under 30 m of fill, analysed by the tool: even class 10 falls short.
  auto record = nlohmann::json::parse(ReadFile(Sample));
  // The test stops if the second design of the sample is not the embankment outlet.
  auto& data = record["Designs"][1]["Data"];
  ASSERT_EQ(data["Name"], "Embankment outlet");
  // Both the height of fill and the fill depth are raised to 30 m.
  data["HeightOfFill"] = 30.0;
  data["FillDepth"] = 30.0;
  const fs::path project = FFolder / "deep.ppr";
  WriteFile(project, record.dump());
  // The analysis is saved back into the same file, so the report reads results for the deep fill
  // and not the sample's.
  ASSERT_EQ(RunCli("analyse '" + project.string() + "' --save '" + project.string() + "'").status, 0);
  const std::string required =
      "Required pipe load class > 10 - reduce loads or consult your local QORA member company.";
  const fs::path pdf = FFolder / "deep.pdf";
  const TRun run = RunCli("report '" + project.string() + "' --design 'Embankment outlet' --pdf '" + pdf.string() + "'");
  ASSERT_EQ(run.status, 0) << run.Both();  // the sheets are written, and say why no class is adopted
  EXPECT_NE(run.Both().find(required), std::string::npos) << run.Both();
  // The summary sheet, the installation sheet and the load report all carry the line.
  std::map<std::string, int> sheetsWithIt;
  for (const std::string& page : PdfPages(pdf)) {
    std::string flat;
    // Each run of spaces and newlines is turned into one space and leading blanks are dropped, so
    // a message the layout wrapped over lines still matches as one string.
    for (const char c : page) {
      const bool space = c == ' ' || c == '\n';
      if (!(space && (flat.empty() || flat.back() == ' '))) flat += space ? ' ' : c;
    }
    for (const char* sheet : {"Pipe Load Summary Sheet", "Pipe Installation and Quantities Sheet", "Detailed Load Report"}) {
      // A page counts for a sheet only when it carries both that sheet's heading and the message.
      if (flat.find(sheet) != std::string::npos && flat.find(required) != std::string::npos) ++sheetsWithIt[sheet];
    }
  }
  // Three keys mean each of the three sheets had at least one page carrying the message.
  EXPECT_EQ(sheetsWithIt.size(), 3u);
  // A design a class carries: nothing said.
  const TRun fine = RunCli("report '" + project.string() + "' --design 'Culvert under road' --pdf '" + pdf.string() + "'");
  ASSERT_EQ(fine.status, 0) << fine.Both();
  EXPECT_EQ(fine.Both().find("Required pipe load class"), std::string::npos) << fine.Both();
}

TEST_F(CliReport, UncheckedDesignsAndUnknownSheetsAreRefused) {
  // A new project's design is not checked.
  const fs::path project = FFolder / "new.ppr";
  ASSERT_EQ(RunCli("new '" + project.string() + "' --designs 1").status, 0);
  const fs::path pdf = FFolder / "out.pdf";
  // A design that is not checked is refused with exit 1, and no PDF is created.
  TRun run = RunCli("report '" + project.string() + "' --design Design01 --pdf '" + pdf.string() + "'");
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("is not checked"), std::string::npos) << run.err;
  EXPECT_FALSE(fs::exists(pdf));
  // An unknown sheet name is a usage error, exit 2.
  run = RunCli("report '" + Sample + "' --design 'Sewer main' --pdf '" + pdf.string() + "' --sheets drawings");
  EXPECT_EQ(run.status, 2);
  EXPECT_NE(run.err.find("unknown sheet \"drawings\""), std::string::npos) << run.err;
  // Sheets the design does not have, asked for by name: refused, the file left alone.
  WriteFile(pdf, "old");
  run = RunCli("report '" + Sample + "' --design 'Sewer main' --pdf '" + pdf.string() + "' --sheets graphs");
  EXPECT_EQ(run.status, 1) << run.Both();
  EXPECT_NE(run.err.find("no construction load graphs"), std::string::npos) << run.err;
  run = RunCli("report '" + Sample + "' --design 'Jacked crossing' --pdf '" + pdf.string() + "' --sheets specification");
  EXPECT_EQ(run.status, 1) << run.Both();
  EXPECT_NE(run.err.find("no installation specification"), std::string::npos) << run.err;
  EXPECT_EQ(ReadFile(pdf), "old");
  fs::remove(pdf);
  // An empty PDF path is a usage error.
  run = RunCli("report '" + Sample + "' --design 'Sewer main' --pdf ''");
  EXPECT_EQ(run.status, 2) << run.Both();
  // A design marked checked whose results no analysis gave (a damaged file).
  auto record = nlohmann::json::parse(ReadFile(Sample));
  // A negative load class stands for results no analysis gave, while the design's status still
  // says checked.
  record["Designs"][0]["Data"]["StPipeLoadClass"] = -3;
  const fs::path damaged = FFolder / "damaged.ppr";
  WriteFile(damaged, record.dump());
  run = RunCli("report '" + damaged.string() + "' --design '" + record["Designs"][0]["Data"]["Name"].get<std::string>() +
               "' --pdf '" + pdf.string() + "'");
  EXPECT_EQ(run.status, 1) << run.Both();
  EXPECT_NE(run.err.find("cannot be printed"), std::string::npos) << run.err;
  EXPECT_FALSE(fs::exists(pdf));
}

TEST_F(CliReport, AJackedPipeHasNoInstallationSpecificationToExportOrPrint) {
  // The jacked crossing keeps a support type (H2) from before it was jacked; no bedding
  // specification of it is written, for the same reason report gives, and no file is touched.
  const auto reasonOf = [](const std::string& err) {
    // Keeps the reason from its start to the end of its line, or returns an empty string if it is
    // absent, so the messages of report and export compare whatever precedes them.
    const std::size_t at = err.find("has no installation specification");
    return at == std::string::npos ? std::string() : err.substr(at, err.find('\n', at) - at);
  };
  const fs::path pdf = FFolder / "spec.pdf";
  const TRun report =
      RunCli("report '" + Sample + "' --design 'Jacked crossing' --pdf '" + pdf.string() + "' --sheets specification");
  ASSERT_EQ(report.status, 1) << report.Both();
  const std::string reason = reasonOf(report.err);
  ASSERT_NE(reason, "") << report.err;
  EXPECT_NE(reason.find("jacked"), std::string::npos) << reason;  // says why, in the engineer's words
  const fs::path rtf = FFolder / "spec.rtf";
  TRun run = RunCli("export '" + Sample + "' --design 'Jacked crossing' --rtf '" + rtf.string() + "'");
  EXPECT_EQ(run.status, 1) << run.Both();
  // Export must give the reason word for word, print nothing on standard output and create no RTF
  // file.
  EXPECT_EQ(reasonOf(run.err), reason) << run.err;
  EXPECT_EQ(run.out, "");
  EXPECT_FALSE(fs::exists(rtf));
  // A file already there must survive the refused export unchanged.
  WriteFile(rtf, "an earlier specification");
  run = RunCli("export '" + Sample + "' --design 'Jacked crossing' --rtf '" + rtf.string() + "'");
  EXPECT_EQ(run.status, 1) << run.Both();
  EXPECT_EQ(ReadFile(rtf), "an earlier specification");
  // The design's drawing and diagram are still exported; a support given by name is written.
  EXPECT_EQ(RunCli("export '" + Sample + "' --design 'Jacked crossing' --png '" + (FFolder / "d.png").string() + "'").status, 0);
  // With a support type named and no project, export writes RTF; the check is that the file begins
  // with the RTF header.
  EXPECT_EQ(RunCli("export --support H2 --rtf '" + rtf.string() + "'").status, 0);
  EXPECT_EQ(ReadFile(rtf).rfind("{\\rtf1", 0), 0u);
}

TEST_F(CliReport, TheConstructionLoadGraphsAsPagesAndImages) {
  const fs::path project = FFolder / "construction.ppr";
  ASSERT_TRUE(WriteConstructionProject(project));
  const fs::path pdf = FFolder / "graphs.pdf";
  TRun run = RunCli("report '" + project.string() + "' --design 'Culvert under road' --sheets summary,graphs --pdf '" +
                    pdf.string() + "'");
  ASSERT_EQ(run.status, 0) << run.Both();
  // The summary and a landscape page per vehicle.
  const std::string info = RunCommand("pdfinfo -f 1 -l 4 '" + pdf.string() + "'").out;
  EXPECT_TRUE(std::regex_search(info, std::regex("Pages: +4\n"))) << info;
  // 842 x 595 points is A4 with the width first, so the graph page is landscape.
  EXPECT_TRUE(std::regex_search(info, std::regex("Page +2 size: +842 x 595"))) << info;
  const std::string text = RunCommand("pdftotext -layout '" + pdf.string() + "' -").out;
  for (const char* id : {"DOZER18T", "ROLLER11T", "EXC22T"}) {
    EXPECT_NE(text.find(std::string(id) + " on a 1200mm dia. rubber ring joint Class"), std::string::npos) << id;
  }
  for (const char* label : {"Construction Load Graph", "Fill depth (m)", "Load (kN/m)", "Earth load", "Proof load",
                            "Design fill height", "(1.500 m)", "Disallowed fill heights"}) {
    EXPECT_NE(text.find(label), std::string::npos) << label;
  }
  // The legend stands clear of the footer's rule: its last words end above the footer by more
  // than the rule's gap (a line spacing, about 2 pt).
  const std::string boxes = RunCommand("pdftotext -bbox -f 2 -l 2 '" + pdf.string() + "' -").out;
  // Finds one edge of a word's box in the output of pdftotext -bbox, or -1 if the word is absent.
  // The word is a regex, so the footer can be found by its version pattern. y grows down the page,
  // so a larger value lies lower.
  const auto yOf = [&](const std::string& word, const char* edge) {
    const std::regex re("<word [^>]*" + std::string(edge) + "=\"([0-9.]+)\"[^>]*>" + word + "</word>");
    std::smatch m;
    return std::regex_search(boxes, m, re) ? std::stod(m[1]) : -1.0;
  };
  // The lower of the two words that can end the legend; a missing word gives -1 and never wins.
  const double legendBottom = std::max(yOf("heights", "yMax"), yOf("range", "yMax"));
  const double footerTop = yOf("v[0-9]+\\.[0-9]+\\.[0-9]+", "yMin");  // "Tovrane vX.Y.Z"
  ASSERT_GT(legendBottom, 0) << boxes.substr(0, 400);
  // A clearance of 3 points is more than the gap of about 2 points between the footer and its
  // rule.
  EXPECT_LT(legendBottom + 3.0, footerTop);
  // One vehicle as an image.
  const fs::path png = FFolder / "dozer.png";
  run = RunCli("graph '" + project.string() + "' --design 'Culvert under road' --vehicle DOZER18T --png '" +
               png.string() + "' --width 600 --height 400");
  ASSERT_EQ(run.status, 0) << run.Both();
  // A PNG file starts with one byte and then the letters "PNG", so bytes 1 to 3 identify it.
  EXPECT_EQ(ReadFile(png).substr(1, 3), "PNG");
  // Refused: a vehicle the design lacks or does not consider, a design not checked, an image too small.
  auto record = nlohmann::json::parse(ReadFile(project));
  // The second vehicle of the first design is switched off; the table below expects ROLLER11T to
  // be refused as not considered.
  record["Designs"][0]["ConstructionVehicles"][1]["Consider"] = false;
  const fs::path leftOut = FFolder / "left-out.ppr";
  WriteFile(leftOut, record.dump());
  record = nlohmann::json::parse(ReadFile(project));
  // A status of 3, which the graph command must refuse as not checked.
  record["Designs"][0]["Data"]["Status"] = 3;
  const fs::path review = FFolder / "review.ppr";
  WriteFile(review, record.dump());
  const struct {
    fs::path file;
    std::string options;
    int status;
    const char* message;
  } refused[] = {
      {project, "--vehicle NOSUCH", 1, "no construction vehicle \"NOSUCH\""},
      {leftOut, "--vehicle ROLLER11T", 1, "is not considered"},
      {review, "--vehicle DOZER18T", 1, "is not checked"},
      {project, "--vehicle DOZER18T --width 50 --height 40", 2, "too small for the graph"},
      {project, "--vehicle DOZER18T --ppi 2400", 2, "too small for the graph"},
  };
  // The image of the successful run is removed, so each refusal can be checked to write none.
  fs::remove(png);
  for (const auto& c : refused) {
    run = RunCli("graph '" + c.file.string() + "' --design 'Culvert under road' " + c.options + " --png '" + png.string() + "'");
    // Bad vehicles and designs exit with 1, and sizes too small for the graph exit with 2 as usage
    // errors.
    EXPECT_EQ(run.status, c.status) << c.options << run.Both();
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    EXPECT_FALSE(fs::exists(png)) << c.options;
  }
}

}  // namespace
}  // namespace tovrane::test
