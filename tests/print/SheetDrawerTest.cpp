// The print machinery with a test sheet of one and of two pages: the page
// table, margins against the unprintable border, the monochrome path, turned
// pages, the PDF read back by poppler, and the preview window.
#include <gtest/gtest.h>

#include <QAction>
#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPrinter>
#include <QTest>

#include <filesystem>
#include <cmath>
#include <map>
#include <regex>

#include "DesignSheets.h"
#include "PrintPreview.h"
#include "TestSheet.h"
#include "TestSupport.h"
#include "cli/CliRun.h"
#include "model/Project.h"
#include "vlib/VLibManager.h"

namespace tovrane::test {
namespace {

namespace fs = std::filesystem;
using print::TQxPrintPreviewForm;

// A 600 ppi A4 printer with a 5 mm unprintable border (118 pixels).
TPageDevice Printer(int colourType = 6) {
  TPageDevice d = TPageDevice::A4(600);
  d.PrintableLeft = d.PrintableTop = 118;
  d.PrintableWidth = d.PageWidth - 2 * 118;
  d.PrintableHeight = d.PageHeight - 2 * 118;
  d.ColourType = colourType;
  return d;
}

// Sheets of the given page counts; 0 is an inactive sheet, -1 one without a drawer.
TQxPreviewEvents Document(std::vector<int> pages, TPrinterOrientation orientation = TPrinterOrientation::poPortrait) {
  TQxPreviewEvents events;
  events.NumberOfSheets = [pages] { return static_cast<int>(pages.size()); };
  events.SheetIsActive = [pages](int sheet) { return pages.at(static_cast<std::size_t>(sheet - 1)) != 0; };
  events.SheetDrawer = [pages, orientation](int sheet, const TPageDevice& device) -> std::unique_ptr<TQxSheetDrawer> {
    const int n = pages.at(static_cast<std::size_t>(sheet - 1));
    if (n < 0) return nullptr;
    return std::make_unique<TTestSheet>(device, n, orientation);
  };
  return events;
}

// The recorded page painted on a white image of the printable area at a
// given resolution.
QImage Render(TQxSheetDrawer& drawer, double ppi) {
  const TPageDevice& d = drawer.SheetDevice();
  const double k = ppi / d.PpiX;
  QImage image(static_cast<int>(d.PrintableWidth * k), static_cast<int>(d.PrintableHeight * k), QImage::Format_RGB32);
  image.fill(Qt::white);
  const int dotsPerMetre = static_cast<int>(std::lround(ReplayResolution() / 0.0254));
  image.setDotsPerMeterX(dotsPerMetre);
  image.setDotsPerMeterY(dotsPerMetre);
  QPainter painter(&image);
  ReplayPage(painter, drawer, QRectF(0, 0, image.width(), image.height()));
  return image;
}

int CountPixels(const QImage& image, QRgb colour) {
  int n = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) n += image.pixel(x, y) == colour;
  }
  return n;
}

TEST(SheetDrawer, ThePageTableNumbersThePagesOfTheActiveSheets) {
  // Sheets of 1, 2 and 1 pages, an inactive one and one without a drawer.
  const TQxPageTable table = BuildPageTable(Document({1, 2, 0, -1, 1}), Printer(), {});
  EXPECT_EQ(table.TotalPages, 4);
  EXPECT_EQ(table.Sheets[1], (TQxSheetData{1, 1}));
  EXPECT_EQ(table.Sheets[2], (TQxSheetData{2, 2}));
  EXPECT_EQ(table.Sheets[3], (TQxSheetData{0, 0}));
  EXPECT_EQ(table.Sheets[4], (TQxSheetData{0, 0}));
  EXPECT_EQ(table.Sheets[5], (TQxSheetData{4, 1}));
  const int sheetOf[] = {0, 1, 2, 2, 5, 0};
  for (int page = 0; page <= 5; ++page) EXPECT_EQ(table.SheetOfPage(page), sheetOf[page]) << page;
  // Page 3 is page 2 of sheet 2.
  auto drawer = DrawDocumentPage(Document({1, 2, 0, -1, 1}), table, 3, Printer(), {});
  ASSERT_NE(drawer, nullptr);
  EXPECT_EQ(BuildPageTable({}, Printer(), {}).TotalPages, 0);
}

TEST(SheetDrawer, MarginsAreWidenedToTheUnprintableBorderOnly) {
  // 5 mm border = 118 px at 600 ppi. Requested margins in mm, and the
  // effective ones (from the printable edge): max(border, requested) - border;
  // 20 mm = ceil(472.44) = 473 px, 10 mm = 237 px, 2 mm = 48 px.
  const struct {
    int left, top, right, bottom;
    int effLeft, effTop, effRight, effBottom;
  } cases[] = {
      {20, 10, 10, 10, 473 - 118, 237 - 118, 237 - 118, 237 - 118},
      {2, 2, 2, 2, 0, 0, 0, 0},
      {0, 10, 2, 20, 0, 237 - 118, 0, 473 - 118},
  };
  for (const auto& c : cases) {
    TTestSheet sheet(Printer(), 1);
    sheet.MarginLeft = c.left;
    sheet.MarginTop = c.top;
    sheet.MarginRight = c.right;
    sheet.MarginBottom = c.bottom;
    ASSERT_EQ(sheet.TotalPages(), 1);
    EXPECT_EQ(sheet.LeftMargin(), c.effLeft);
    EXPECT_EQ(sheet.TopMargin(), c.effTop);
    EXPECT_EQ(sheet.RightMargin(), c.effRight);
    EXPECT_EQ(sheet.BottomMargin(), c.effBottom);
    EXPECT_EQ(sheet.PrintingWidth(), 4961 - std::max(118, c.effLeft + 118) - std::max(118, c.effRight + 118));
  }
}

TEST(SheetDrawer, AMonochromeDeviceTakesTheMonochromePath) {
  const QRgb yellow = qRgb(255, 255, 0);
  TTestSheet colour(Printer(6), 1);
  colour.Draw(1);
  EXPECT_GT(CountPixels(Render(colour, 100), yellow), 100);
  TTestSheet mono(Printer(1), 1);
  mono.Draw(1);
  EXPECT_EQ(mono.ColourType(), 1);
  EXPECT_EQ(mono.BitmapPixelFormat(), QImage::Format_Mono);
  EXPECT_EQ(CountPixels(Render(mono, 100), yellow), 0);
  // Colour classes of devices.
  EXPECT_EQ(ColourTypeOf(true, 1, 2), 1);
  EXPECT_EQ(ColourTypeOf(true, 1, 256), 6);
  EXPECT_EQ(ColourTypeOf(false, 32, 0), 6);
  EXPECT_EQ(ColourTypeOf(false, 16, 0), 5);
  EXPECT_EQ(ColourTypeOf(false, 8, 0), 4);
  EXPECT_EQ(ColourTypeOf(false, 4, 0), 3);
  EXPECT_EQ(ColourTypeOf(false, 1, 16), 2);
  EXPECT_EQ(ColourTypeOf(false, 1, 2), 1);
}

TEST(SheetDrawer, ALandscapeSheetTurnsTheDevicesBorders) {
  // A portrait device with different strips: left 100, top 200, right 300, bottom 400.
  TPageDevice d = TPageDevice::A4(600);
  d.PrintableLeft = 100;
  d.PrintableTop = 200;
  d.PrintableWidth = d.PageWidth - 400;
  d.PrintableHeight = d.PageHeight - 600;
  const TPageDevice land = d.Turned(TPrinterOrientation::poLandscape);
  EXPECT_EQ(land.PageWidth, d.PageHeight);
  EXPECT_EQ(land.PrintableWidth, d.PrintableHeight);
  // Turned anticlockwise: the sheet's left strip is the device's bottom, its top the device's left.
  EXPECT_EQ(land.PrintableLeft, 400);
  EXPECT_EQ(land.PrintableTop, 100);
  EXPECT_EQ(land.RightStrip(), 200);
  EXPECT_EQ(land.BottomStrip(), 300);
  // And back again.
  EXPECT_EQ(land.Turned(TPrinterOrientation::poPortrait).PrintableLeft, 100);
  EXPECT_EQ(land.Turned(TPrinterOrientation::poPortrait).PrintableTop, 200);
}

class PrintOutput : public TFolderTest {};

// The words pdftotext finds on each page, with their boxes.
struct TWord {
  int page;
  double xMin, yMin, xMax, yMax;
  std::string text;
};
std::vector<TWord> Words(const fs::path& pdf) {
  const TRun run = RunCommand("pdftotext -bbox '" + pdf.string() + "' -");
  std::vector<TWord> words;
  int page = 0;
  const std::regex pageStart("<page width");
  const std::regex word(R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re");
  std::istringstream in(run.out);
  for (std::string line; std::getline(in, line);) {
    if (std::regex_search(line, pageStart)) ++page;
    std::smatch m;
    if (std::regex_search(line, m, word)) {
      words.push_back({page, std::stod(m[1]), std::stod(m[2]), std::stod(m[3]), std::stod(m[4]), m[5]});
    }
  }
  return words;
}

TEST_F(PrintOutput, ThePdfReadsBackWithItsPagesTextsAndFonts) {
  const fs::path pdf = FFolder / "two pages.pdf";
  TQxPreviewEvents events = Document({2});
  int started = 0, ended = 0;
  std::vector<int> newPages;
  events.PdfFileNameQuery = [&] { return pdf.string(); };
  events.PdfStart = [&] { ++started; };
  events.PdfEnd = [&] { ++ended; };
  events.PdfNewPage = [&](int page, int total) { newPages.push_back(page * 10 + total); };
  std::string error;
  ASSERT_TRUE(SaveDocumentAsPdf(events, TPageDevice::A4(600), {}, error, "Test")) << error;
  EXPECT_EQ(started, 1);
  EXPECT_EQ(ended, 1);
  EXPECT_EQ(newPages, (std::vector<int>{12, 22}));

  const TRun info = RunCommand("pdfinfo '" + pdf.string() + "'");
  ASSERT_EQ(info.status, 0) << info.Both();
  EXPECT_TRUE(std::regex_search(info.out, std::regex("Pages: +2\n"))) << info.out;
  EXPECT_NE(info.out.find("595 x 842 pts (A4)"), std::string::npos) << info.out;

  // Every text on its page, inside the paper (595 x 842 points), the corners where they belong.
  const std::vector<TWord> words = Words(pdf);
  ASSERT_FALSE(words.empty());
  std::map<std::string, TWord> first;
  for (const TWord& w : words) {
    EXPECT_GE(w.xMin, 0.0) << w.text;
    EXPECT_LE(w.xMax, 595.3) << w.text;
    EXPECT_GE(w.yMin, 0.0) << w.text;
    EXPECT_LE(w.yMax, 841.9) << w.text;
    if (!first.count(w.text)) first[w.text] = w;
  }
  for (const char* corner : {"TopLeftCorner", "TopRightCorner", "BottomLeftCorner", "BottomRightCorner", "HighlightedRow"}) {
    ASSERT_TRUE(first.count(corner)) << corner;
  }
  // Margins 20 mm left (56.7 pt), 10 mm right: the corner texts sit 3 mm (8.5 pt) inside.
  EXPECT_NEAR(first["TopLeftCorner"].xMin, 56.7 + 8.5, 2.0);
  EXPECT_NEAR(first["TopRightCorner"].xMax, 595.3 - 28.3 - 8.5, 2.0);
  EXPECT_GT(first["BottomLeftCorner"].yMin, 760.0);
  const TRun text = RunCommand("pdftotext '" + pdf.string() + "' -");
  EXPECT_NE(text.out.find("Tovrane test sheet, page 1 of 2"), std::string::npos);
  EXPECT_NE(text.out.find("Tovrane test sheet, page 2 of 2"), std::string::npos);

  const TPdfFonts fonts = PdfFonts(pdf.string());
  EXPECT_GT(fonts.listed, 0);
  EXPECT_TRUE(fonts.notEmbedded.empty()) << fonts.notEmbedded.front();
}

TEST_F(PrintOutput, ThePdfPageLooksAsThePreviewShowsIt) {
  // The preview at actual size and its PDF, of the same printer's paper.
  const fs::path pdf = FFolder / "one page.pdf";
  TQxPreviewEvents events = Document({1});
  events.PdfFileNameQuery = [&] { return pdf.string(); };
  print::TQxPreviewSettings settings;
  settings.EnablePdf = true;
  TQxPrintPreviewForm form(settings, events);
  form.resize(1000, 1300);
  form.show();
  form.ShowPage();
  form.PdfClick();
  ASSERT_TRUE(fs::exists(pdf));
  const int dpi = form.logicalDpiX();
  const TRun ppm = RunCommand("pdftoppm -r " + std::to_string(dpi) + " -png -singlefile '" + pdf.string() + "' '" +
                              (FFolder / "page").string() + "'");
  ASSERT_EQ(ppm.status, 0) << ppm.Both();
  const QImage fromPdf(QString::fromStdString((FFolder / "page.png").string()));
  ASSERT_FALSE(fromPdf.isNull());
  // The paper of the preview's bitmap (5 pixels in from its corner).
  const QImage shown = form.PageImage().convertToFormat(QImage::Format_RGB32);
  const QRect paper(5, 5, shown.width() - 13, shown.height() - 13);
  ASSERT_LE(std::abs(fromPdf.width() - paper.width()), 2) << fromPdf.width() << " " << paper.width();
  ASSERT_LE(std::abs(fromPdf.height() - paper.height()), 2);
  // Dark pixels of either picture with no dark pixel within one pixel in the other.
  const auto darkAt = [](const QImage& image, int x, int y) { return qGray(image.pixel(x, y)) < 128; };
  const QImage preview = shown.copy(paper);
  const auto nearDark = [&](const QImage& image, int x, int y) {
    for (int dy = -1; dy <= 1; ++dy) {
      for (int dx = -1; dx <= 1; ++dx) {
        if (darkAt(image, x + dx, y + dy)) return true;
      }
    }
    return false;
  };
  int differing = 0, dark = 0;
  const int w = std::min(fromPdf.width(), preview.width()) - 2, h = std::min(fromPdf.height(), preview.height()) - 2;
  for (int y = 2; y < h; ++y) {
    for (int x = 2; x < w; ++x) {
      const bool a = darkAt(fromPdf, x, y), b = darkAt(preview, x, y);
      dark += a;
      differing += (a && !nearDark(preview, x, y)) || (b && !nearDark(fromPdf, x, y));
    }
  }
  EXPECT_GT(dark, 1000);
  // (A misplaced or rescaled page differs in most of its dark pixels.)
  EXPECT_LT(differing, dark / 10) << differing << " of " << dark;
}

TEST_F(PrintOutput, ALandscapeSheetMakesALandscapePdfPage) {
  const fs::path pdf = FFolder / "landscape.pdf";
  TQxPreviewEvents events = Document({1, 1}, TPrinterOrientation::poLandscape);
  events.PdfFileNameQuery = [&] { return pdf.string(); };
  std::string error;
  ASSERT_TRUE(SaveDocumentAsPdf(events, TPageDevice::A4(600), {}, error)) << error;
  const TRun info = RunCommand("pdfinfo -f 1 -l 2 '" + pdf.string() + "'");
  EXPECT_TRUE(std::regex_search(info.out, std::regex("Page +1 size: +842 x 595 pts"))) << info.out;
  for (const TWord& w : Words(pdf)) {
    EXPECT_LE(w.xMax, 842.0) << w.text;
    EXPECT_LE(w.yMax, 595.3) << w.text;
  }
}

TEST_F(PrintOutput, AnEmptyPdfNameWritesNothingAndRaisesNoEvent) {
  TQxPreviewEvents events = Document({2});
  int raised = 0;
  events.PdfFileNameQuery = [] { return std::string(); };
  events.PdfStart = [&] { ++raised; };
  events.PdfEnd = [&] { ++raised; };
  std::string error;
  EXPECT_TRUE(SaveDocumentAsPdf(events, TPageDevice::A4(600), {}, error));
  EXPECT_EQ(raised, 0);
  EXPECT_TRUE(fs::is_empty(FFolder));
}

TEST_F(PrintOutput, AFailedOrCancelledSaveLeavesWhatWasThere) {
  std::string error;
  // A folder in the file's place is never replaced.
  const fs::path folder = FFolder / "taken.pdf";
  fs::create_directories(folder / "inside");
  TQxPreviewEvents events = Document({2});
  int ended = 0;
  events.PdfEnd = [&] { ++ended; };
  events.PdfFileNameQuery = [&] { return folder.string(); };
  EXPECT_FALSE(SaveDocumentAsPdf(events, TPageDevice::A4(600), {}, error));
  EXPECT_NE(error.find("could not be written"), std::string::npos) << error;
  EXPECT_TRUE(fs::is_directory(folder / "inside"));
  EXPECT_EQ(ended, 1);
  // Cancelled before the first page: the old file stays, nothing else is written.
  const fs::path kept = FFolder / "kept.pdf";
  WriteFile(kept, "old contents");
  events.PdfFileNameQuery = [&] { return kept.string(); };
  events.PdfCancelQuery = [] { return true; };
  error.clear();
  EXPECT_TRUE(SaveDocumentAsPdf(events, TPageDevice::A4(600), {}, error)) << error;
  EXPECT_EQ(ReadFile(kept), "old contents");
  EXPECT_EQ(std::distance(fs::directory_iterator(FFolder), fs::directory_iterator()), 2);
  // Cancelled after the first page: the file holds that page.
  int asked = 0;
  events.PdfCancelQuery = [&] { return ++asked > 1; };
  EXPECT_TRUE(SaveDocumentAsPdf(events, TPageDevice::A4(600), {}, error)) << error;
  EXPECT_TRUE(std::regex_search(RunCommand("pdfinfo '" + kept.string() + "'").out, std::regex("Pages: +1\n")));
}

TEST_F(PrintOutput, APortraitSheetIsTurnedTheOtherWayOnALandscapePrinter) {
  // x' = page width - y, y' = x: the bar along the sheet's top runs down the paper's right side.
  const fs::path pdf = FFolder / "turned.pdf";
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(QString::fromStdString(pdf.string()));
  printer.setPageSize(QPageSize(QPageSize::A4));
  printer.setPageOrientation(QPageLayout::Landscape);
  const TPageDevice device = print::PageDeviceOf(printer);
  EXPECT_GT(device.PageWidth, device.PageHeight);
  EXPECT_EQ(device.Orientation, TPrinterOrientation::poLandscape);
  ASSERT_TRUE(print::PrintDocument(printer, Document({1}), {}));
  ASSERT_EQ(RunCommand("pdftoppm -r 20 -png -singlefile '" + pdf.string() + "' '" + (FFolder / "p").string() + "'").status, 0);
  const QImage page(QString::fromStdString((FFolder / "p.png").string()));
  ASSERT_FALSE(page.isNull());
  EXPECT_GT(page.width(), page.height());
  int best = 0;
  for (int x = page.width() * 3 / 4; x < page.width(); ++x) {
    int n = 0;
    for (int y = 0; y < page.height(); ++y) n += qGray(page.pixel(x, y)) < 100;
    best = std::max(best, n);
  }
  EXPECT_GT(best, page.height() * 3 / 4);
}

TEST(PrintDevice, AGreyscalePrinterIsMonochrome) {
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setPageSize(QPageSize(QPageSize::A4));
  EXPECT_EQ(print::PageDeviceOf(printer).ColourType, 6);
  printer.setColorMode(QPrinter::GrayScale);
  const TPageDevice grey = print::PageDeviceOf(printer);
  EXPECT_EQ(grey.ColourType, 1);
  // A4 at 600 ppi: 595 points (Qt's page size) = 4958 pixels.
  EXPECT_EQ(grey.PageWidth, 4958);
  EXPECT_EQ(grey.PpiX, 600);
}

TEST_F(PrintOutput, ALandscapeSheetIsTurnedOnAPortraitPrinter) {
  // The printer writes a PDF file: its page stays portrait and the bar along
  // the sheet's top edge runs down the paper's left side.
  const fs::path pdf = FFolder / "printed.pdf";
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(QString::fromStdString(pdf.string()));
  printer.setResolution(600);
  printer.setPageSize(QPageSize(QPageSize::A4));
  printer.setPageOrientation(QPageLayout::Portrait);
  int started = 0, ended = 0;
  TQxPreviewEvents events = Document({1}, TPrinterOrientation::poLandscape);
  events.PrintStart = [&](const std::string&) {
    ++started;
    return std::string("Tovrane - test");
  };
  events.PrintEnd = [&] { ++ended; };
  ASSERT_TRUE(print::PrintDocument(printer, events, {}));
  EXPECT_EQ(started, 1);
  EXPECT_EQ(ended, 1);
  const TRun info = RunCommand("pdfinfo '" + pdf.string() + "'");
  EXPECT_NE(info.out.find("595 x 842 pts"), std::string::npos) << info.out;
  ASSERT_EQ(RunCommand("pdftoppm -r 20 -png -singlefile '" + pdf.string() + "' '" + (FFolder / "p").string() + "'").status, 0);
  const QImage page(QString::fromStdString((FFolder / "p.png").string()));
  ASSERT_FALSE(page.isNull());
  // Dark pixels in a column near the left edge over most of the height; none in a row across the top.
  const auto darkInColumn = [&](int x) {
    int n = 0;
    for (int y = 0; y < page.height(); ++y) n += qGray(page.pixel(x, y)) < 100;
    return n;
  };
  int best = 0;
  for (int x = 0; x < page.width() / 4; ++x) best = std::max(best, darkInColumn(x));
  EXPECT_GT(best, page.height() * 3 / 4);
  const auto darkInRow = [&](int y) {
    int n = 0;
    for (int x = 0; x < page.width(); ++x) n += qGray(page.pixel(x, y)) < 100;
    return n;
  };
  int bestRow = 0;
  for (int y = 0; y < page.height() / 8; ++y) bestRow = std::max(bestRow, darkInRow(y));
  EXPECT_LT(bestRow, page.width() * 3 / 4);
}

TEST(SheetPlacement, TheLaidOutPageIsReducedOrMovedOnlyAsThePaperNeeds) {
  // A 10 x 15 inch page at 600 ppi, sheet margins 20, 10, 10, 10 mm: 473, 237, 237 and 237 pixels,
  // at 300 ppi 236.5 left, 118.5 elsewhere; the usable area 2645 x 4263.
  TPageDevice page;
  page.PageWidth = page.PrintableWidth = 6000;
  page.PageHeight = page.PrintableHeight = 9000;
  const auto paper = [](int width, int height, int left, int top, int printableWidth, int printableHeight) {
    TPageDevice d;
    d.PpiX = d.PpiY = 300;
    d.PageWidth = width;
    d.PageHeight = height;
    d.PrintableLeft = left;
    d.PrintableTop = top;
    d.PrintableWidth = printableWidth;
    d.PrintableHeight = printableHeight;
    return d;
  };
  // k = 2600 / 2645 = 0.982987: x = 300 - 236.5 k = 67.53, y centred = 4500 (1 - k) / 2 = 38.28.
  const double k = 2600.0 / 2645.0;
  const struct {
    const char* what;
    TPageDevice paper;
    QRectF placed;
  } cases[] = {
      {"the same paper", paper(3000, 4500, 0, 0, 3000, 4500), {0, 0, 3000, 4500}},
      {"wider paper: centred", paper(3300, 4500, 0, 0, 3300, 4500), {150, 0, 3000, 4500}},
      {"narrower paper: reduced", paper(2700, 4500, 0, 0, 2700, 4500), {0, 225, 2700, 4050}},
      {"strips within the margins", paper(3000, 4500, 100, 100, 2800, 4300), {0, 0, 3000, 4500}},
      {"a left strip past the margin: moved", paper(3000, 4500, 300, 0, 2700, 4500), {63.5, 0, 3000, 4500}},
      {"no room to move: reduced and moved", paper(3000, 4500, 300, 0, 2600, 4500),
       {300 - 236.5 * k, 4500 * (1 - k) / 2, 3000 * k, 4500 * k}},
  };
  for (const auto& c : cases) {
    const QRectF placed = PlacedPage(page, c.paper, {});
    EXPECT_NEAR(placed.left(), c.placed.left(), 0.01) << c.what;
    EXPECT_NEAR(placed.top(), c.placed.top(), 0.01) << c.what;
    EXPECT_NEAR(placed.width(), c.placed.width(), 0.01) << c.what;
    EXPECT_NEAR(placed.height(), c.placed.height(), 0.01) << c.what;
  }
}

// The sheets of a long design (every sheet, a construction vehicle's graph
// included) saved from the window and written by the command line.
class WindowAndCommandLine : public TFolderTest {
 protected:
  void SetUp() override {
    TFolderTest::SetUp();
    TVLibManager::GetInstance().LoadSystemLibrary();
    ASSERT_EQ(FProject.Open(TOVRANE_TEST_DATA_DIR "/cli/data/EndToEnd.analysed.ppr"), ProjectResult::Ok);
    const int index = FProject.FindDesign("E4 other and construction");
    ASSERT_GE(index, 0);
    FDesign = &FProject.Design(static_cast<std::size_t>(index));
    FEvents.NumberOfSheets = [] { return 5; };
    FEvents.SheetIsActive = [](int) { return true; };
    FEvents.SheetDrawer = [this](int sheet, const TPageDevice& device) {
      return DesignSheetDrawer(sheet, device, *FDesign, {FProject.Details(), "EndToEnd.ppr"});
    };
  }
  fs::path CommandLinePdf() {
    const fs::path pdf = FFolder / "command line.pdf";
    EXPECT_EQ(WriteDesignSheetsPdf(*FDesign, {FProject.Details(), "EndToEnd.ppr"}, {1, 2, 3, 4, 5}, pdf.string()), "");
    return pdf;
  }
  // The preview's PDF for the printer it opens with.
  fs::path PreviewPdf() {
    const fs::path pdf = FFolder / "preview.pdf";
    TQxPreviewEvents events = FEvents;
    events.PdfFileNameQuery = [pdf] { return pdf.string(); };
    print::TQxPreviewSettings settings;
    settings.EnablePdf = true;
    TQxPrintPreviewForm form(settings, events);
    form.resize(1000, 1300);
    form.show();
    form.ShowPage();
    form.PdfClick();
    return pdf;
  }
  static std::vector<std::string> PageTexts(const fs::path& pdf) {
    std::vector<std::string> pages;
    std::stringstream text(RunCommand("pdftotext '" + pdf.string() + "' -").out);
    for (std::string page; std::getline(text, page, '\f');) pages.push_back(page);
    return pages;
  }
  TProject FProject;
  const TDesign* FDesign = nullptr;
  TQxPreviewEvents FEvents;
};

TEST_F(WindowAndCommandLine, EveryPrinterGivesTheCommandLinesPagesAndTexts) {
  // The printer the preview opens with here offers 72 ppi only; printers of
  // 300 and 1200 ppi with 4 mm unprintable strips (within the sheets' margins).
  // Laid out at each printer's resolution the lines of the notes and the
  // calculations broke at other words.
  const std::vector<std::string> expected = PageTexts(CommandLinePdf());
  ASSERT_GE(expected.size(), 7u);
  std::vector<std::pair<std::string, fs::path>> pdfs = {{"the preview's printer", PreviewPdf()}};
  for (const int ppi : {300, 1200}) {
    TPageDevice printer = TPageDevice::A4(ppi);
    printer.PrintableLeft = printer.PrintableTop = static_cast<int>(std::lround(4.0 / 25.4 * ppi));
    printer.PrintableWidth = printer.PageWidth - 2 * printer.PrintableLeft;
    printer.PrintableHeight = printer.PageHeight - 2 * printer.PrintableTop;
    const fs::path pdf = FFolder / ("printer " + std::to_string(ppi) + ".pdf");
    TQxPreviewEvents events = FEvents;
    events.PdfFileNameQuery = [pdf] { return pdf.string(); };
    std::string error;
    ASSERT_TRUE(SaveDocumentAsPdf(events, printer, {}, error)) << error;
    pdfs.emplace_back(std::to_string(ppi) + " ppi", pdf);
  }
  for (const auto& [what, pdf] : pdfs) {
    const std::vector<std::string> pages = PageTexts(pdf);
    ASSERT_EQ(pages.size(), expected.size()) << what;
    for (std::size_t page = 0; page < pages.size(); ++page) EXPECT_EQ(pages[page], expected[page]) << what << ", page " << page + 1;
  }
}

TEST_F(WindowAndCommandLine, NoTextBreaksTheRulesOfTheQuantitiesTable) {
  // The quantities table of the installation sheet (page 2) as the preview
  // saves it, at 600 dpi: its frame and a rule above each of its four rows
  // (bed, haunch, overlay, backfill) run the width of the table, six rules,
  // each as thick all along as where no text stands by it. The opaque box
  // behind a row's texts once covered half the rule above the row.
  const fs::path pdf = PreviewPdf();
  double top = 0.0, bottom = 0.0;
  for (const TWord& w : Words(pdf)) {
    if (w.page != 2) continue;
    // Just above the heading "Quantities(m³/m)" in the table's first line, and the next table's heading.
    if (w.text.rfind("Quantities(", 0) == 0) top = w.yMin - 6.0;
    if (w.text == "Material") bottom = w.yMin;
  }
  ASSERT_GT(top, 0.0);
  ASSERT_GT(bottom, top);
  const double dpi = 600.0;
  const int y0 = static_cast<int>(top * dpi / 72.0), y1 = static_cast<int>(bottom * dpi / 72.0);
  ASSERT_EQ(RunCommand("pdftoppm -r 600 -gray -f 2 -l 2 -x 0 -y " + std::to_string(y0) + " -W 4961 -H " +
                       std::to_string(y1 - y0) + " -png -singlefile '" + pdf.string() + "' '" +
                       (FFolder / "installation").string() + "'").status, 0);
  const QImage image(QString::fromStdString((FFolder / "installation.png").string()));
  ASSERT_FALSE(image.isNull());
  const auto dark = [&](int x, int y) { return y >= 0 && y < image.height() && qGray(image.pixel(x, y)) < 160; };
  // The table spans the usable width, 210 - 20 - 10 mm from 20 mm.
  const int left = static_cast<int>(20.0 / 25.4 * dpi), right = static_cast<int>(200.0 / 25.4 * dpi);
  // Rules: rows dark over most of that width.
  std::vector<std::pair<int, int>> rules;
  for (int y = 0; y < image.height(); ++y) {
    int n = 0;
    for (int x = left; x < right; ++x) n += dark(x, y);
    if (n < (right - left) * 9 / 10) continue;
    if (!rules.empty() && rules.back().second == y - 1) {
      rules.back().second = y;
    } else {
      rules.emplace_back(y, y);
    }
  }
  EXPECT_EQ(rules.size(), 6u);
  for (const auto& [first, last] : rules) {
    // The rule's thickness in each column (a vertical rule crossing it adds to it).
    std::map<int, int> columns;
    for (int x = left + 20; x < right - 20; ++x) {
      int n = 0;
      for (int y = first - 12; y <= last + 12; ++y) n += dark(x, y);
      ++columns[n];
    }
    const int usual = std::max_element(columns.begin(), columns.end(), [](auto a, auto b) { return a.second < b.second; })->first;
    EXPECT_GE(columns.begin()->first, usual) << "the rule at " << first << " is thinner in " << columns.begin()->second
                                             << " columns";
  }
}

TEST(PrintPreview, PagesThroughADocumentAndZooms) {
  std::vector<int> pages = {1, 2};
  TQxPreviewEvents events;
  events.NumberOfSheets = [] { return 2; };
  events.SheetIsActive = [&pages](int sheet) { return pages[static_cast<std::size_t>(sheet - 1)] > 0; };
  events.SheetDrawer = [&pages](int sheet, const TPageDevice& device) -> std::unique_ptr<TQxSheetDrawer> {
    return std::make_unique<TTestSheet>(device, pages[static_cast<std::size_t>(sheet - 1)]);
  };
  print::TQxPreviewSettings settings;
  settings.PrintTitle = QStringLiteral("Tovrane - Culvert A");
  settings.ViewFit = TViewFit::vfPage;
  TQxPrintPreviewForm form(settings, events);
  form.resize(900, 700);
  form.show();
  form.ShowPage();
  EXPECT_EQ(form.windowTitle(), "Tovrane - Culvert A");
  EXPECT_EQ(form.TotalPages(), 3);
  auto* page = form.findChild<QLabel*>("lblPage");
  EXPECT_EQ(page->text(), "Page 1 of 3");
  EXPECT_FALSE(form.findChild<QAction*>("actPrevious")->isEnabled());
  EXPECT_FALSE(form.findChild<QAction*>("actPdf")->isVisible());
  EXPECT_TRUE(form.findChild<QAction*>("actFitPage")->isChecked());
  // The keys reach the page's scroll area, which has the focus.
  auto* scroll = form.findChild<QWidget*>("sbPage");
  QTest::keyClick(scroll, Qt::Key_End, Qt::ControlModifier);
  form.ShowPage();
  EXPECT_EQ(page->text(), "Page 3 of 3");
  EXPECT_EQ(form.CurrentSheet(), 2);
  EXPECT_FALSE(form.findChild<QAction*>("actNext")->isEnabled());
  QTest::keyClick(scroll, Qt::Key_Left, Qt::ControlModifier);
  form.ShowPage();
  EXPECT_EQ(form.CurrentPage(), 2);
  // The page is on the paper: white paper, black shadow, the page's frame.
  const QImage shown = form.PageImage();
  EXPECT_GT(CountPixels(shown, qRgb(255, 255, 255)), 1000);
  // Fit width is wider than fit page on a landscape-shaped view.
  const int pageWidth = shown.width();
  form.findChild<QAction*>("actFitWidth")->trigger();
  form.ShowPage();
  EXPECT_EQ(form.ViewFit(), TViewFit::vfWidth);
  EXPECT_GT(form.PageImage().width(), pageWidth);
  // A sheet turned inactive disappears when the pages are counted again.
  pages[1] = 0;
  form.BuildPages();
  EXPECT_EQ(form.TotalPages(), 1);
  EXPECT_EQ(form.CurrentPage(), 1);
}

// How well a text, set in the diagram's label font (Arial) of that many
// pixels, matches a region of an image: the best correlation of their grey
// levels over every place of the text in the region, to a third of a pixel.
double TextMatch(const QImage& image, const QRect& region, const QString& text, int pixels) {
  const QImage part = image.copy(region).convertToFormat(QImage::Format_RGB32);
  QFont font(QStringLiteral("Arial"));
  font.setPixelSize(pixels);
  const QFontMetricsF metrics(font);
  double best = -1.0;
  for (const double dx : {0.0, 1.0 / 3.0, 2.0 / 3.0}) {
    for (const double dy : {0.0, 1.0 / 3.0, 2.0 / 3.0}) {
      QImage set(static_cast<int>(metrics.horizontalAdvance(text)) + 2, static_cast<int>(metrics.height()) + 2,
                 QImage::Format_RGB32);
      set.fill(Qt::white);
      {
        QPainter painter(&set);
        painter.setFont(font);
        painter.setPen(Qt::black);
        painter.drawText(QPointF(1.0 + dx, 1.0 + dy + metrics.ascent()), text);
      }
      for (int oy = 0; oy + set.height() <= part.height(); ++oy) {
        for (int ox = 0; ox + set.width() <= part.width(); ++ox) {
          double n = 0, sa = 0, sb = 0, sab = 0, saa = 0, sbb = 0;
          for (int y = 0; y < set.height(); ++y) {
            const auto* a = reinterpret_cast<const QRgb*>(part.constScanLine(oy + y)) + ox;
            const auto* b = reinterpret_cast<const QRgb*>(set.constScanLine(y));
            for (int x = 0; x < set.width(); ++x) {
              const double ga = qGray(a[x]), gb = qGray(b[x]);
              n += 1;
              sa += ga;
              sb += gb;
              sab += ga * gb;
              saa += ga * ga;
              sbb += gb * gb;
            }
          }
          const double va = saa - sa * sa / n, vb = sbb - sb * sb / n;
          if (va > 0.0 && vb > 0.0) best = std::max(best, (sab - sa * sb / n) / std::sqrt(va * vb));
        }
      }
    }
  }
  return best;
}

TEST(PrintPreview, TheDiagramsLabelsReadAtEveryZoom) {
  // The summary sheet of the sample's embankment outlet, whose installation
  // diagram is a picture on the page. At actual size and at fit page the
  // regions of its labels on one line read as their texts set in 8-point
  // Arial at the resolution the page is shown at (correlations of 0.84 to
  // 0.97). A picture drawn for paper and reduced point by point broke the
  // letters apart, differently at each zoom ("embankm ent surface ol
  // underside cf sleeper": 0.43 to 0.80).
  TProject project;
  ASSERT_EQ(project.Open(TOVRANE_TEST_DATA_DIR "/cli/data/Sample.analysed.ppr"), ProjectResult::Ok);
  const TDesign& design = project.Design(1);
  ASSERT_EQ(design.Data().Name(), "Embankment outlet");
  const TSheetProject sheetProject{project.Details(), "Sample.ppr"};
  TQxPreviewEvents events;
  events.NumberOfSheets = [] { return 1; };
  events.SheetIsActive = [](int) { return true; };
  events.SheetDrawer = [&](int, const TPageDevice& device) {
    return DesignSheetDrawer(SummarySheet, device, design, sheetProject);
  };
  print::TQxPreviewSettings settings;
  TQxPrintPreviewForm form(settings, events);
  form.resize(1000, 1300);
  form.show();
  // Where the diagram's labels lie on the laid-out page, and where that page lies on the printer's paper.
  const TPageDevice device = print::PageDeviceOf(form.Printer(), print::SheetResolutionOf(form.Printer()));
  std::unique_ptr<TQxSheetDrawer> drawer = DesignSheetDrawer(SummarySheet, SheetLayoutDevice(device), design, sheetProject);
  drawer->Draw(1);
  const auto* sheet = dynamic_cast<const TTovraneDrawer*>(drawer.get());
  ASSERT_NE(sheet, nullptr);
  const TPageDevice& laid = drawer->SheetDevice();
  const TPageDevice paper = device.Turned(drawer->Orientation);
  const QRectF placed = PlacedPage(laid, paper, {});
  std::vector<TTovraneDrawer::TPlacedText> labels;
  for (const auto& text : sheet->DiagramTexts()) {
    if (text.Text.size() >= 6 && !text.Text.contains('\n')) labels.push_back(text);
  }
  ASSERT_EQ(labels.size(), 2u);  // the surface and "N.T.S."
  std::map<TViewFit, double> shownPpi;
  for (const TViewFit fit : {TViewFit::vfActual, TViewFit::vfPage}) {
    form.SetViewFit(fit);
    form.ShowPage();
    const QImage shown = form.PageImage().convertToFormat(QImage::Format_RGB32);
    const print::TPreviewLayout& layout = form.Layout();
    const double k = (layout.Paper.width() + 1.0) / paper.PageWidth;
    const QPointF origin(layout.Paper.left() + std::round(placed.left() * k), layout.Paper.top() + std::round(placed.top() * k));
    const double kx = placed.width() * k / laid.PrintableWidth;
    const double ky = placed.height() * k / laid.PrintableHeight;
    shownPpi[fit] = kx * laid.PpiX;
    const int pixels = static_cast<int>(std::lround(8.0 * shownPpi[fit] / 72.0));
    for (const auto& label : labels) {
      // The label's region and as much again round it.
      const double m = label.Box.height();
      const QRectF box = label.Box.adjusted(-m, -m, m, m).translated(drawer->LeftMargin(), drawer->TopMargin());
      const QRect region = QRectF(origin.x() + box.left() * kx, origin.y() + box.top() * ky,
                                  box.width() * kx, box.height() * ky)
                               .toAlignedRect();
      EXPECT_GT(TextMatch(shown, region, label.Text, pixels), 0.82)
          << label.Text.toStdString() << " at " << shownPpi[fit] << " ppi";
    }
  }
  EXPECT_LT(shownPpi[TViewFit::vfPage], 0.8 * shownPpi[TViewFit::vfActual]);  // two zooms
}

TEST(PrintPreview, LayoutOfTheZoomModes) {
  // A4 at 600 ppi without border: 4961 x 7016 pixels.
  const TPageDevice a4 = TPageDevice::A4(600);
  // Actual size at 96 ppi: round(4961 x 0.16) + 13 = 807 by round(7016 x 0.16) + 13 = 1136;
  // the page is taller than the 1000-pixel view, so a vertical bar of 16 takes its room.
  const print::TPreviewLayout actual = print::PreviewLayout(TViewFit::vfActual, a4, QSize(900, 1000), 96, 16);
  EXPECT_EQ(actual.Bitmap.size(), QSize(807, 1136));
  EXPECT_EQ(actual.View, QSize(884, 1000));
  EXPECT_EQ(actual.Paper, QRect(5, 5, 794, 1123));
  EXPECT_EQ(actual.Shadow, QRect(8, 8, 794, 1123));
  // Fit page: kx = 887 / 4961 = 0.1788, ky = 987 / 7016 = 0.1407; the height fits:
  // round(4961 x 0.14068) + 7 = 705 by 1000.
  const print::TPreviewLayout page = print::PreviewLayout(TViewFit::vfPage, a4, QSize(900, 1000), 96, 16);
  EXPECT_EQ(page.Bitmap.size(), QSize(705, 1000));
  // Fit width: 900 by round(7016 x 887 / 4961) + 13 = 1267, taller than the view:
  // 884 by round(7016 x 871 / 4961) + 13 = 1245.
  const print::TPreviewLayout width = print::PreviewLayout(TViewFit::vfWidth, a4, QSize(900, 1000), 96, 16);
  EXPECT_EQ(width.Bitmap.size(), QSize(884, 1245));
  // The image is the printable area on the paper: a 118-pixel border at k = 871 / 4961.
  TPageDevice bordered = a4;
  bordered.PrintableLeft = bordered.PrintableTop = 118;
  bordered.PrintableWidth = a4.PageWidth - 236;
  bordered.PrintableHeight = a4.PageHeight - 236;
  const print::TPreviewLayout image = print::PreviewLayout(TViewFit::vfWidth, bordered, QSize(900, 1000), 96, 16);
  EXPECT_EQ(image.Image.topLeft(), QPoint(5 + 21, 5 + 21));  // k = (871 + 1) / 4961; round(118 x k) = 21
}

}  // namespace
}  // namespace tovrane::test
