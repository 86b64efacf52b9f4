// tovrane-cli longsection: a kept schedule's run drawn as PDF sheets (read
// back with pdftotext) and as DXF (audited and read back with ezdxf); a
// schedule for review, a run that cannot be drawn and usage errors.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <sstream>

#include "CliRun.h"
#include "TestSupport.h"

namespace tovrane::test {
namespace {

namespace fs = std::filesystem;

const std::string Sample = TOVRANE_TEST_DATA_DIR "/cli/data/Sample.analysed.ppr";
const std::string Trunk = TOVRANE_TEST_DATA_DIR "/cli/data/trunk.xml";

// The trunk line kept as the schedule "Trunk" of a copy of the sample project.
class CliLongSection : public TFolderTest {
 protected:
  void SetUp() override {
    TFolderTest::SetUp();
    FProject = (FFolder / "p.ppr").string();
    FNetwork = (FFolder / "trunk.xml").string();
    fs::copy_file(Sample, FProject);
    fs::copy_file(Trunk, FNetwork);
    const TRun run = RunCli("schedule '" + FNetwork + "' --project '" + FProject +
                            "' --design 'Culvert under road' --save Trunk");
    ASSERT_EQ(run.status, 0) << run.Both();
  }
  TRun LongSection(const std::string& options) {
    return RunCli("longsection --project '" + FProject + "' --name Trunk " + options);
  }
  std::string FProject, FNetwork;
};

std::vector<std::string> PdfPages(const std::string& pdf) {
  std::stringstream text(RunCommand("pdftotext '" + pdf + "' -").out);
  std::vector<std::string> pages;
  for (std::string page; std::getline(text, page, '\f');) {
    if (!page.empty()) pages.push_back(page);
  }
  return pages;
}

bool HasWord(const std::string& text, const std::string& word) {
  return std::regex_search(text, std::regex("(^|\\s)" + std::regex_replace(word, std::regex("[.%()]"), "\\$&") + "(\\s|$)"));
}

TEST_F(CliLongSection, SheetsRunOnWithMatchingChainage) {
  const std::string pdf = (FFolder / "trunk.pdf").string();
  const TRun run = LongSection("--from MH1 --pdf '" + pdf + "'");
  ASSERT_EQ(run.status, 0) << run.Both();
  EXPECT_EQ(run.out, "Network Trunk: long section MH1 to MH5: 4 pipes, 250.00 m\n");
  EXPECT_NE(RunCommand("pdfinfo '" + pdf + "'").out.find("842 x 595 pts (A4)"), std::string::npos);
  // 250 m at 1:500 on a sheet of about 235 mm (117.5 m): three sheets, each
  // beginning where the one before ends.
  const std::vector<std::string> pages = PdfPages(pdf);
  ASSERT_EQ(pages.size(), 3u);
  std::string chainage = "0.00";
  std::string all;
  for (std::size_t p = 0; p < pages.size(); ++p) {
    all += pages[p];
    EXPECT_NE(pages[p].find("Page " + std::to_string(p + 1) + " of 3"), std::string::npos);
    std::smatch range;
    ASSERT_TRUE(std::regex_search(pages[p], range, std::regex("Chainage (\\S+) to (\\S+) m from \"MH1\""))) << pages[p];
    EXPECT_EQ(range[1].str(), chainage) << "sheet " << p + 1;
    chainage = range[2].str();
    EXPECT_NE(pages[p].find("Scales 1:500 horizontal"), std::string::npos);
  }
  EXPECT_EQ(chainage, "250.00");
  // Page 1: MH1 and MH2 with their chainages; P1's label (its class as the
  // schedule gives it, 0.3 m over 60 m is 0.50 %); the cover at MH1:
  // 101.0 (ground) - 99.0 - 0.600 - 0.060 = 1.34 m; invert out of MH2 98.650.
  for (const char* word : {"MH1", "MH2", "0.00", "60.00", "99.000", "101.600", "98.650", "1.34"}) {
    EXPECT_TRUE(HasWord(pages[0], word)) << word << "\n" << pages[0];
  }
  EXPECT_NE(pages[0].find("P1 DN 600 class 2"), std::string::npos) << pages[0];
  EXPECT_NE(pages[0].find("0.50 % 60.00 m"), std::string::npos) << pages[0];
  EXPECT_NE(pages[0].find("Client And Project Details"), std::string::npos);
  // Every structure named; MH4 at 152.50 m, 2.5 m past MH3, is too close to
  // carry its figures at 1:500 and P3 too short to label: both said.
  for (const char* word : {"MH3", "MH4", "MH5", "150.00", "250.00"}) EXPECT_TRUE(HasWord(all, word)) << word;
  EXPECT_NE(all.find("too short to label in full at 1:500 (see the schedule): P3"), std::string::npos) << all;
  EXPECT_NE(all.find("figures left out for want of room at 1:500 at MH4"), std::string::npos) << all;
  // P2 (60 to 150 m) runs over the edge of sheet 1: its class is written in
  // its part on sheet 2 too, and never outside the frame (30 mm, 85 pt, from
  // the sheet's left edge) where it would be clipped from sight.
  const std::string boxes = RunCommand("pdftotext -f 2 -l 2 -bbox '" + pdf + "' -").out;
  const std::regex classWord("<word xMin=\"([0-9.]+)\"[^>]*>2</word>");
  int shown = 0;
  for (auto it = std::sregex_iterator(boxes.begin(), boxes.end(), classWord); it != std::sregex_iterator(); ++it) {
    const double x = std::stod((*it)[1].str());
    EXPECT_GT(x, 85.0) << boxes;
    shown += x > 85.0 ? 1 : 0;
  }
  EXPECT_GE(shown, 1) << boxes;

  // Scales given: 1:1000 puts the run on one sheet (235 m a sheet).
  const TRun one = LongSection("--from MH1 --to MH3 --scale 1000:100 --pdf '" + pdf + "'");
  ASSERT_EQ(one.status, 0) << one.Both();
  const std::vector<std::string> single = PdfPages(pdf);
  ASSERT_EQ(single.size(), 1u);
  EXPECT_NE(single[0].find("Scales 1:1000 horizontal, 1:100 vertical"), std::string::npos);
  EXPECT_NE(single[0].find("long section MH1 to MH3: 2 pipes, 150.00 m"), std::string::npos);
}

TEST_F(CliLongSection, DrawingPassesAnAuditAndReadsBack) {
  const std::string dxf = (FFolder / "trunk.dxf").string();
  const TRun run = LongSection("--from MH1 --dxf '" + dxf + "'");
  ASSERT_EQ(run.status, 0) << run.Both();
  // ezdxf: the audit's errors, the entities on each layer, the lowest PIPE
  // line at chainage 0 (MH1's invert), the names on TEXT and the text of the
  // exaggeration.
  const std::string script =
      "import ezdxf, sys\n"
      "doc = ezdxf.readfile(sys.argv[1])\n"
      "print('errors', len(doc.audit().errors))\n"
      "msp = doc.modelspace()\n"
      "for layer in ['GROUND', 'PIPE', 'STRUCTURES', 'TEXT']:\n"
      "    print(layer, layer in doc.layers, len(msp.query('*[layer==\"%s\"]' % layer)))\n"
      "ys = [l.dxf.start.y for l in msp.query('LINE[layer==\"PIPE\"]') if abs(l.dxf.start.x) < 1e-9]\n"
      "print('invert', min(ys))\n"
      "texts = [t.dxf.text for t in msp.query('TEXT')]\n"
      "print('names', all(n in texts for n in ['MH1', 'MH2', 'MH3', 'MH4', 'MH5']))\n"
      "print('exaggeration', any('exaggerated 10 times' in t and 'y = 97.000 + (level - 97.000) x 10' in t for t in texts))\n";
  WriteFile(FFolder / "read.py", script);
  const TRun read = RunCommand("/usr/bin/python3 '" + (FFolder / "read.py").string() + "' '" + dxf + "'");
  ASSERT_EQ(read.status, 0) << read.Both();
  std::istringstream out(read.out);
  std::string word;
  int errors = -1;
  out >> word >> errors;
  EXPECT_EQ(errors, 0) << read.out;
  for (int i = 0; i < 4; ++i) {
    std::string layer, present;
    int entities = 0;
    out >> layer >> present >> entities;
    EXPECT_EQ(present, "True") << layer;
    EXPECT_GT(entities, 0) << layer;
  }
  // The datum is the whole metre below the lowest level (MH5's invert 97.6):
  // 97; MH1's invert 99.0 is drawn at 97 + (99.0 - 97) x 10 = 117.
  double invert = 0.0;
  out >> word >> invert;
  EXPECT_NEAR(invert, 117.0, 1e-9) << read.out;
  EXPECT_NE(read.out.find("names True"), std::string::npos) << read.out;
  EXPECT_NE(read.out.find("exaggeration True"), std::string::npos) << read.out;
}

TEST_F(CliLongSection, RefusalsAndUsage) {
  const std::string pdf = (FFolder / "out.pdf").string();
  struct TCase {
    std::string Options;
    int Status;
    std::string Message;
  };
  const std::vector<TCase> cases = {
      {"--from MH9 --pdf '" + pdf + "'", 1, "no pipe of the schedule meets a structure named \"MH9\""},
      {"--from MH3 --to MH1 --pdf '" + pdf + "'", 1, "\"MH1\" is not downstream of \"MH3\""},
      {"--from MH5 --pdf '" + pdf + "'", 1, "no pipe leaves \"MH5\": it is an outlet"},
      {"--from MH1", 2, "choose one of --pdf OUT.pdf and --dxf OUT.dxf"},
      {"--from MH1 --pdf a.pdf --dxf a.dxf", 2, "choose one of --pdf OUT.pdf and --dxf OUT.dxf"},
      {"--pdf '" + pdf + "'", 2, "--from is needed"},
      {"--from MH1 --pdf '" + pdf + "' --scale 500", 2, "--scale \"500\" is not a horizontal and a vertical scale"},
      {"--from MH1 --pdf '" + pdf + "' --scale 0:50", 2, "--scale \"0:50\" is not"},
      {"--from MH1 --pdf ''", 2, "--pdf needs a file name"},
  };
  for (const TCase& c : cases) {
    const TRun run = LongSection(c.Options);
    EXPECT_EQ(run.status, c.Status) << c.Options << "\n" << run.Both();
    EXPECT_NE(run.err.find(c.Message), std::string::npos) << c.Options << "\n" << run.err;
    EXPECT_FALSE(fs::exists(pdf)) << c.Options;
  }
  TRun run = RunCli("longsection --project '" + FProject + "' --name Other --from MH1 --pdf '" + pdf + "'");
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("no schedule named \"Other\""), std::string::npos) << run.err;
  run = RunCli("longsection --help");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out.rfind("Usage: tovrane-cli longsection --project FILE.ppr --name NAME --from STRUCTURE", 0), 0u);
  EXPECT_NE(RunCli("--help").out.find("\n  longsection  the long section of a run of pipes"), std::string::npos);

  // The network file changed since the schedule was kept: for review, nothing written.
  WriteFile(FNetwork, ReadFile(FNetwork) + "\n");
  run = LongSection("--from MH1 --pdf '" + pdf + "'");
  EXPECT_EQ(run.status, 1) << run.Both();
  EXPECT_NE(run.err.find("The schedule \"Trunk\" is for review: its network file"), std::string::npos) << run.err;
  EXPECT_FALSE(fs::exists(pdf));
}

}  // namespace
}  // namespace tovrane::test
