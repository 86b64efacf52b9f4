// Renders every installation condition x support type x diagram type into one
// PNG, so anyone can see what the diagrams look like:
//   build/bin/make-contact-sheet docs/diagrams-contact-sheet.png
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <clocale>
#include <iostream>
#include <string>
#include <vector>

#include "Diagram.h"
#include "calc/Analysis.h"
#include "model/Project.h"

using namespace tovrane;

int main(int argc, char** argv) {
  if (argc != 2 && argc != 3) {
    std::cerr << "Usage: make-contact-sheet OUTPUT.png [installation|quantities|export]\n";
    return 2;
  }
  // An empty string means no filter was given, and all three diagram types are drawn.
  const std::string only = argc == 3 ? argv[2] : "";
  // The offscreen platform is set before QGuiApplication is constructed, because the platform
  // plugin is chosen then; with it no display is needed.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  // Qt's application setup on Unix adopts the environment's locale, so the numeric locale is reset
  // afterwards to keep a '.' decimal point for number formatting.
  std::setlocale(LC_NUMERIC, "C");
  constexpr int CellW = 300;
  constexpr int CellH = 240;
  std::vector<TDiagramType> types = {dtInstallation, dtQuantities, dtExport};
  if (!only.empty()) {
    // Any name other than "installation" or "export" falls back to the quantities diagram.
    types = {only == "installation" ? dtInstallation : only == "export" ? dtExport : dtQuantities};
  }
  const int perSupport = static_cast<int>(types.size());
  // Rows: conditions 1-6 and the two-barrel embankment; columns: support types x diagram types.
  QImage sheet(CellW * 6 * perSupport, CellH * 7, QImage::Format_RGB32);
  sheet.fill(Qt::lightGray);
  QPainter painter(&sheet);
  for (int row = 0; row < 7; ++row) {
    for (int support = 1; support <= 6; ++support) {
      for (int t = 0; t < perSupport; ++t) {
        TProject project;
        project.New();
        // Row 6 reuses installation condition 4 and switches on multiple barrels two lines below.
        project.Settings().Data().SetInstallationCondition(row == 6 ? 4 : row + 1);
        project.Settings().Data().SetSupportType(support);
        project.AddDesign("D");
        TDesign design = project.Design(0);
        design.Data().SetMultipleBarrels(row == 6);
        design.Data().SetBarrelSpacing(229.0);
        AnalyseDesign(design);
        const QImage picture =
            TDiagramDrawer::GetInstance().Render(omScreen, types[t], design, CellW - 2, CellH - 2, 48.0);
        // Support types form column groups. For example, support 3 with three types and t = 1
        // gives column (3 − 1) × 3 + 1 = 7.
        const int column = (support - 1) * perSupport + t;
        painter.drawImage(QPoint(column * CellW + 1, row * CellH + 1), picture);
      }
    }
  }
  painter.end();
  // Exit code 0 means the PNG was written and 1 means saving failed. Usage errors returned 2
  // earlier.
  return sheet.save(argv[1]) ? 0 : 1;
}
