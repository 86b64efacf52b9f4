// Prints every kind of printed sheet to PDF, renders the pages with pdftoppm
// and lays them out in one PNG, so anyone can see what the sheets look like:
//   build/bin/make-sheets-contact docs/sheets-contact-sheet.png
// The designs: the sample's road culvert with three construction vehicles,
// its jacked crossing, and a type U specification.
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>
#include <clocale>
#include <iostream>
#include <string>
#include <vector>

#include "ConstructionProject.h"
#include "DesignSheets.h"
#include "model/Project.h"

using namespace tovrane;

namespace {

// One entry of the contact sheet: the caption drawn above its pages, the design found by name in
// the project, the sheet kind handed to WriteDesignSheetsPdf, and a support type that, when above
// 0, replaces the design's own before printing.
struct TSheetPages {
  std::string Caption;
  std::string Design;
  int Sheet;
  int SupportType;  // 0: the design's
};

}  // namespace

// Builds the construction project in a temporary folder, prints each entry to its own PDF, turns
// its pages into PNG files with pdftoppm, lays the groups out in rows and saves one picture; a
// wrong argument count ends with 2, any other failure with 1.
int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "Usage: make-sheets-contact OUTPUT.png\n";
    return 2;
  }
  // Set even when a platform is already given, so QGuiApplication starts without a display.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  // QGuiApplication takes the locale from the environment; numeric formatting is put back to "C"
  // so numbers in the C library's formatting and parsing keep a decimal point.
  std::setlocale(LC_NUMERIC, "C");
  // Removed with the project, PDFs and page images when main returns.
  QTemporaryDir folder;
  const QString file = folder.filePath(QStringLiteral("construction.ppr"));
  TProject project;
  if (!test::WriteConstructionProject(file.toStdString()) || project.Open(file.toStdString()) != ProjectResult::Ok) {
    std::cerr << "make-sheets-contact: the project could not be made\n";
    return 1;
  }
  const std::vector<TSheetPages> sheets = {
      {"Pipe Load Summary Sheet", "Culvert under road", SummarySheet, 0},
      {"Pipe Installation and Quantities Sheet", "Culvert under road", InstallationSheet, 0},
      {"... of a jacked pipe", "Jacked crossing", InstallationSheet, 0},
      {"Detailed Load Report", "Culvert under road", LoadReportSheet, 0},
      {"Installation Specification (HS2)", "Culvert under road", SpecificationSheet, 0},
      {"Installation Specification (U)", "Culvert under road", SpecificationSheet, 1},
      {"Construction Load Graphs", "Culvert under road", GraphsSheet, 0},
  };
  constexpr int Ppi = 40;
  constexpr int Gap = 16;
  constexpr int Caption = 24;
  // Each sheet's pages side by side under its caption; sheets flow from left
  // to right in rows about four portrait pages wide.
  struct TGroup {
    QString Caption;
    std::vector<QImage> Pages;
    QPoint At;
    int Width = 0;
    int Height = 0;
  };
  std::vector<TGroup> groups;
  for (std::size_t i = 0; i < sheets.size(); ++i) {
    // A copy, so the support type set below does not reach the project: the type U entry prints
    // support 1, and the entries after it see the design's stored support again.
    TDesign design = project.Design(static_cast<std::size_t>(project.FindDesign(sheets[i].Design)));
    if (sheets[i].SupportType > 0) design.Data().SetSupportType(sheets[i].SupportType);
    const QString pdf = folder.filePath(QStringLiteral("sheet%1.pdf").arg(i));
    const std::string error =
        WriteDesignSheetsPdf(design, {project.Details(), "construction.ppr"}, {sheets[i].Sheet}, pdf.toStdString());
    if (!error.empty()) {
      std::cerr << "make-sheets-contact: " << sheets[i].Caption << ": " << error << "\n";
      return 1;
    }
    const QString prefix = folder.filePath(QStringLiteral("page%1").arg(i));
    if (QProcess::execute(QStringLiteral("pdftoppm"),
                          {QStringLiteral("-png"), QStringLiteral("-r"), QString::number(Ppi), pdf, prefix}) != 0) {
      std::cerr << "make-sheets-contact: pdftoppm failed\n";
      return 1;
    }
    TGroup group;
    group.Caption = QString::fromStdString(sheets[i].Caption);
    // The pattern takes only this entry's pages, not those of other entries in the same folder.
    const QStringList names = QDir(folder.path()).entryList({QStringLiteral("page%1-*.png").arg(i)}, QDir::Files, QDir::Name);
    for (const QString& name : names) {
      group.Pages.emplace_back(folder.filePath(name));
      // Each page adds a trailing gap to the width; the height is the tallest page plus the
      // 24-pixel caption band.
      group.Width += group.Pages.back().width() + Gap;
      group.Height = std::max(group.Height, Caption + group.Pages.back().height());
    }
    groups.push_back(std::move(group));
  }
  // 40 * 210 / 25 = 336 pixels for a 210 mm page, plus the 16-pixel gap, four times: 1408 pixels.
  const int rowWidth = 4 * (Ppi * 210 / 25 + Gap);  // four A4 portrait pages
  int width = 0, height = 0;
  QPoint at(Gap, Gap);
  int rowHeight = 0;
  for (TGroup& group : groups) {
    // A group starts a new row only when it is not first in its row, so a group wider than 1408
    // pixels still gets a row of its own.
    if (at.x() > Gap && at.x() + group.Width > rowWidth) {
      at = QPoint(Gap, at.y() + rowHeight + Gap);
      rowHeight = 0;
    }
    group.At = at;
    at.rx() += group.Width + Gap;
    rowHeight = std::max(rowHeight, group.Height);
    width = std::max(width, at.x());
    // Recomputed for each group, so after the loop it is the bottom of the last row plus a margin.
    height = at.y() + rowHeight + Gap;
  }
  QImage sheet(width, height, QImage::Format_RGB32);
  sheet.fill(QColor(236, 236, 236));
  QPainter painter(&sheet);
  QFont font(QStringLiteral("Arial"));
  font.setPixelSize(16);
  font.setBold(true);
  painter.setFont(font);
  for (const TGroup& group : groups) {
    painter.setPen(Qt::black);
    // Baseline 17 pixels down keeps the 16-pixel text inside the caption band.
    painter.drawText(group.At + QPoint(0, 17), group.Caption);
    QPoint page = group.At + QPoint(0, Caption);
    for (const QImage& image : group.Pages) {
      painter.drawImage(page, image);
      painter.setPen(QColor(160, 160, 160));
      // One pixel smaller so the outline's right and bottom edges fall on the page's last column
      // and row.
      painter.drawRect(QRect(page, image.size() - QSize(1, 1)));
      page.rx() += image.width() + Gap;
    }
  }
  painter.end();
  if (!sheet.save(QString::fromLocal8Bit(argv[1]))) {
    std::cerr << "make-sheets-contact: " << argv[1] << ": could not be written\n";
    return 1;
  }
  std::cout << "wrote " << argv[1] << "\n";
  return 0;
}
