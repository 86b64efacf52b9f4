// The installation specification templates and their export.
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "cli/CliRun.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <sstream>

#include "export/InstallationSpec.h"
#include "export/RtfOut.h"
#include "util/UserMessages.h"

namespace tovrane {
namespace {

using test::ReadFile;
using test::WriteFile;

namespace fs = std::filesystem;


// Braces balance outside escapes, and the document is one RTF group.
bool RtfGroupsBalance(const std::string& rtf) {
  // Tracks group depth in one pass. A backslash skips the character after it, so the escapes "\{"
  // and "\}" are never counted as braces; for a control word only its first letter is skipped,
  // which is harmless because letters are never braces.
  int depth = 0;
  for (std::size_t i = 0; i < rtf.size(); ++i) {
    if (rtf[i] == '\\') {
      ++i;  // an escaped character or the first letter of a control word
    } else if (rtf[i] == '{') {
      ++depth;
    } else if (rtf[i] == '}') {
      if (--depth < 0) return false;
      // Closing the outermost group with more than two characters still to come counts as text
      // after the document; up to two trailing characters, such as a line ending, are allowed. For
      // "{\rtf1 x}" followed by a newline, the last brace is at 8 and the size is 10, so 8 + 2 <
      // 10 is false and it passes.
      if (depth == 0 && i + 2 < rtf.size()) return false;  // text after the document
    }
  }
  // An unclosed group leaves depth above zero and fails. An empty string passes here, so the start
  // "{\rtf1" is checked separately by the caller.
  return depth == 0;
}

// Support types 1 to 6 are U, H1, H2, HS1, HS2 and HS3 in that order, as the titles in the
// mentions show; the same numbers pick the template files in the export tests below.
TEST(InstallationSpecification, TemplatesAreTheSpecificationText) {
  struct {
    int support;
    std::size_t pages;
    std::vector<std::string> mentions;
  } const cases[] = {
      {1, 2, {"Type U Support", "Excavation and Bedding", "Select Fill", "Refilling", "75 mm", "150 mm", "200 mm",
              "two stages"}},
      {2, 3, {"Type H1 Support", "Density Index of 50", "0.9 times", "0.1 times", "three stages", "Sieve Size",
              "Minimum bed zone", "Sheeted Trenches", "Important Notes:", "Do not compact directly over the pipe."}},
      {3, 3, {"Type H2 Support", "Density Index of 60", "0.7 times", "0.3 times", "19 mm"}},
      {4, 3, {"Type HS1 Support", "Relative Density (RD) of 85", "0.5 times", "four stages", "wide trench"}},
      {5, 3, {"Type HS2 Support", "Relative Density (RD) of 90", "Density Index of 60"}},
      {6, 3, {"Type HS3 Support", "Relative Density (RD) of 95", "Density Index of 70", "100-30"}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(InstallationSpecification(c.support).size(), c.pages) << c.support;
    const std::string name = InstallationSpecificationTemplate(c.support);
    const std::string delivered = ReadFile(fs::path(TOVRANE_SOURCE_DIR) / "resources" / name);
    // The delivered template is exactly what the specification text gives.
    EXPECT_EQ(delivered, InstallationSpecificationRtf(c.support)) << name << " is out of date: run make-rtf-templates";
    // rfind from position 0 can only match at the very start, so this is a starts-with check.
    EXPECT_EQ(delivered.rfind("{\\rtf1", 0), 0u) << name;
    EXPECT_TRUE(RtfGroupsBalance(delivered)) << name;
    for (const auto& m : c.mentions) {
      EXPECT_NE(delivered.find(m), std::string::npos) << name << ": " << m;
    }
    // The full sentence must be found where the first "This specification" stands, so a shortened
    // or altered first occurrence fails even if the full sentence appears later.
    EXPECT_EQ(delivered.find("This specification is prepared to ensure the pipe installation conforms with the "
                             "requirements of AS/NZS 3725:2007 Design for installation of buried concrete pipes."),
              delivered.find("This specification"))
        << name;
  }
  // Just past either end of 1 to 6: support 7 has no pages and support 0 has no template name.
  EXPECT_TRUE(InstallationSpecification(7).empty());
  EXPECT_EQ(InstallationSpecificationTemplate(0), "");
  // U has no table; HS3 has all three.
  int uTables = 0, hs3Tables = 0;
  // Counts blocks of kind Table over every page of the U and HS3 specifications.
  for (const auto& page : InstallationSpecification(1)) {
    for (const auto& b : page.Blocks) uTables += b.Kind == TSpecBlock::TKind::Table ? 1 : 0;
  }
  for (const auto& page : InstallationSpecification(6)) {
    for (const auto& b : page.Blocks) hs3Tables += b.Kind == TSpecBlock::TKind::Table ? 1 : 0;
  }
  EXPECT_EQ(uTables, 0);
  EXPECT_EQ(hs3Tables, 3);
}

class RtfExportTest : public test::TFolderTest {};

TEST_F(RtfExportTest, CopiesTheTemplateByteForByte) {
  const fs::path out = FFolder / "spec.rtf";
  // Support 3 is H2; the second export, support 6 (HS3), goes to the same path and must replace
  // the whole file, not append to it.
  ASSERT_TRUE(TRtfExporter::ExportToRtf(3, out, TOVRANE_BIN_DIR));
  EXPECT_EQ(ReadFile(out), ReadFile(fs::path(TOVRANE_BIN_DIR) / "IS-H2.rtf"));
  ASSERT_TRUE(TRtfExporter::ExportToRtf(6, out, TOVRANE_BIN_DIR));  // replaces the first
  EXPECT_EQ(ReadFile(out), ReadFile(fs::path(TOVRANE_BIN_DIR) / "IS-HS3.rtf"));
}

TEST_F(RtfExportTest, FailuresLeaveNoFile) {
  test::TMessageRecorder messages;
  TUserMessagesScope scope(&messages);
  // Support 2 is H1, so the missing template reported is IS-H1.rtf inside the given folder.
  EXPECT_FALSE(TRtfExporter::ExportToRtf(2, FFolder / "a.rtf", FFolder / "no templates here"));
  EXPECT_FALSE(TRtfExporter::ExportToRtf(9, FFolder / "b.rtf", TOVRANE_BIN_DIR));
  // A folder in the way of the target cannot be replaced.
  fs::create_directories(FFolder / "c.rtf" / "inside");
  EXPECT_FALSE(TRtfExporter::ExportToRtf(2, FFolder / "c.rtf", TOVRANE_BIN_DIR));
  // Exactly one message per failed export, in call order.
  ASSERT_EQ(messages.Texts.size(), 3u);
  const std::string failed = "An error occurred trying to export to an RTF file. No file was created.\r\r";
  EXPECT_EQ(messages.Texts[0],
            failed + "The template " + (FFolder / "no templates here" / "IS-H1.rtf").string() + " cannot be read: it does not exist.");
  EXPECT_EQ(messages.Texts[1], failed + "There is no installation specification for support type 9.");
  EXPECT_EQ(messages.Texts[2], failed + (FFolder / "c.rtf").string() + ": a folder stands there.");
  std::vector<fs::path> left;
  for (const auto& entry : fs::directory_iterator(FFolder)) {
    left.push_back(entry.path().filename());
  }
  // Only the folder that blocked the third export remains; a failed export leaves neither a target
  // file nor a temporary file.
  EXPECT_EQ(left, std::vector<fs::path>{"c.rtf"});  // no target and no temporary file
}

TEST_F(RtfExportTest, ATemplateThatIsNoRtfDocumentIsRefusedAndTheTargetKept) {
  // An empty template, one of other text, a folder or a named pipe in place
  // of IS-H1.rtf: nothing is exported, the previous file stays, and the
  // message names the template and what is wrong with it.
  const fs::path templates = FFolder / "templates";
  const fs::path templ = templates / "IS-H1.rtf";
  const fs::path target = FFolder / "spec.rtf";
  const std::string failed = std::string(RtfExportFailed) + "\r\rThe template " + templ.string();
  const struct {
    const char* name;
    std::function<void()> make;
    std::string message;
  } cases[] = {
      {"empty", [&] { WriteFile(templ, ""); }, failed + " is empty."},
      {"other text", [&] { WriteFile(templ, "<html>{\\rtf1}</html>"); },
       failed + " is not an RTF document (it does not start with {\\rtf)."},
      {"folder", [&] { fs::create_directory(templ); }, failed + " cannot be read: it is a folder, not a file."},
  };
  for (const auto& c : cases) {
    // Each case starts from an empty templates folder, so a folder made by one case cannot affect
    // the next.
    fs::remove_all(templates);
    fs::create_directories(templates);
    c.make();
    WriteFile(target, "previous");
    // A fresh recorder for each case, so each comparison sees only that case's message.
    test::TMessageRecorder messages;
    TUserMessagesScope scope(&messages);
    EXPECT_FALSE(TRtfExporter::ExportToRtf(SupportCode::H1, target, templates)) << c.name;
    EXPECT_EQ(ReadFile(target), "previous") << c.name;
    EXPECT_EQ(messages.Texts, std::vector<std::string>{c.message}) << c.name;
  }
  // A named pipe is refused without waiting for a writer.
  fs::remove_all(templates);
  fs::create_directories(templates);
  // Creates a named pipe at the template's path for the duration of the test.
  test::TPipeWatch pipe(templ);
  test::TMessageRecorder messages;
  TUserMessagesScope scope(&messages);
  EXPECT_FALSE(TRtfExporter::ExportToRtf(SupportCode::H1, target, templates));
  EXPECT_FALSE(pipe.Waited());
  EXPECT_EQ(ReadFile(target), "previous");
  EXPECT_EQ(messages.Texts, std::vector<std::string>{failed + " cannot be read: it is not a regular file (a named pipe "
                                                              "or a device is not read)."});
  // A template that starts as every RTF document does is copied as it is.
  fs::remove(templ);
  // A minimal template is enough: only its start is checked, not its structure.
  WriteFile(templ, "{\\rtf1 short}");
  EXPECT_TRUE(TRtfExporter::ExportToRtf(SupportCode::H1, target, templates));
  EXPECT_EQ(ReadFile(target), "{\\rtf1 short}");
}

TEST_F(RtfExportTest, AWordProcessorReadsEverySpecification) {
  // LibreOffice converts each delivered template and an exported copy to PDF;
  // poppler reads back the headings and every row of the tables.
  std::vector<std::pair<int, fs::path>> files;
  // Copies all six templates into the test folder, so each PDF is written beside its source and
  // under the same base name.
  for (int support = 1; support <= 6; ++support) {
    const fs::path file = FFolder / InstallationSpecificationTemplate(support);
    fs::copy_file(fs::path(TOVRANE_BIN_DIR) / InstallationSpecificationTemplate(support), file);
    files.emplace_back(support, file);
  }
  ASSERT_TRUE(TRtfExporter::ExportToRtf(5, FFolder / "exported.rtf", TOVRANE_BIN_DIR));
  files.emplace_back(5, FFolder / "exported.rtf");
  // A single soffice run converts every file. The user installation points into the test folder,
  // so the run gets its own office profile. Names are single-quoted for the shell.
  std::string command = "cd '" + FFolder.string() + "' && soffice --headless -env:UserInstallation=file://" +
                        (FFolder / "office").string() + " --convert-to pdf --outdir '" + FFolder.string() + "'";
  for (const auto& [support, file] : files) command += " '" + file.filename().string() + "'";
  // Output on stderr is merged into run.out, so a failed conversion shows it in the assertion
  // message.
  const TRun run = RunCommand(command + " 2>&1");
  ASSERT_EQ(run.status, 0) << run.out;
  const auto stripped = [](std::string text) {
    // Removes each two-byte occurrence of this sequence from the expected text before it is
    // searched for.
    for (std::size_t at; (at = text.find("\xC2\xB6")) != std::string::npos;) text.erase(at, 2);
    return text;
  };
  for (const auto& [support, file] : files) {
    fs::path pdf = file;
    pdf.replace_extension(".pdf");
    ASSERT_TRUE(fs::exists(pdf)) << pdf << "\n" << run.out;
    // The -layout option keeps a table row's cells on one printed line, which the row regex below
    // relies on.
    const std::string text = RunCommand("pdftotext -layout '" + pdf.string() + "' -").out;
    // Every heading and title of the specification, in its order.
    std::size_t at = 0;
    for (const TSpecPage& page : InstallationSpecification(support)) {
      for (const TSpecBlock& block : page.Blocks) {
        if (block.Kind == TSpecBlock::TKind::Title || block.Kind == TSpecBlock::TKind::Heading) {
          const std::size_t found = text.find(stripped(block.Text), at);
          EXPECT_NE(found, std::string::npos) << file.filename() << ": " << stripped(block.Text);
          if (found != std::string::npos) at = found;
        } else if (block.Kind == TSpecBlock::TKind::Table) {
          // Each row's cells on one line.
          for (const auto& row : SpecificationTable(block.Table).Rows) {
            const std::string last = row.back();
            std::string first = row.front();
            first = first.substr(first.find_first_not_of("\xE2\x89\xA4 "));  // the sign of "<= 1500mm" aside
            // The first cell has every regex metacharacter escaped ($& reinserts the matched
            // character after a backslash; "0.9" becomes "0\.9"). It is followed by one or more
            // spaces and the last cell, which ends at a word boundary, so cells in between are not
            // allowed.
            const std::regex line(std::regex_replace(first, std::regex(R"([.^$|()\[\]{}*+?\\])"), R"(\$&)") +
                                  " +" + last + "\\b");
            EXPECT_TRUE(std::regex_search(text, line)) << file.filename() << ": " << first << " | " << last;
          }
        }
      }
    }
  }
}

}  // namespace
}  // namespace tovrane
