// Renders every installation condition x support type x diagram type into one
// PNG, so anyone can see what the diagrams look like:
//   build/bin/make-contact-sheet docs/diagrams-contact-sheet.png
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <clocale>
#include <iostream>

#include "Diagram.h"
#include "calc/Analysis.h"
#include "model/Project.h"

using namespace tovrane;

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "Usage: make-contact-sheet OUTPUT.png\n";
    return 2;
  }
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  std::setlocale(LC_NUMERIC, "C");
  constexpr int CellW = 300;
  constexpr int CellH = 240;
  const TDiagramType types[] = {dtInstallation, dtQuantities, dtExport};
  // Rows: conditions 1-6 and the two-barrel embankment; columns: support types x diagram types.
  QImage sheet(CellW * 18, CellH * 7, QImage::Format_RGB32);
  sheet.fill(Qt::lightGray);
  QPainter painter(&sheet);
  for (int row = 0; row < 7; ++row) {
    for (int support = 1; support <= 6; ++support) {
      for (int t = 0; t < 3; ++t) {
        TProject project;
        project.New();
        project.Settings().Data().SetInstallationCondition(row == 6 ? 4 : row + 1);
        project.Settings().Data().SetSupportType(support);
        project.AddDesign("D");
        TDesign design = project.Design(0);
        design.Data().SetMultipleBarrels(row == 6);
        design.Data().SetBarrelSpacing(229.0);
        AnalyseDesign(design);
        const QImage picture =
            TDiagramDrawer::GetInstance().Render(omScreen, types[t], design, CellW - 2, CellH - 2, 48.0);
        const int column = (support - 1) * 3 + t;
        painter.drawImage(QPoint(column * CellW + 1, row * CellH + 1), picture);
      }
    }
  }
  painter.end();
  return sheet.save(argv[1]) ? 0 : 1;
}
