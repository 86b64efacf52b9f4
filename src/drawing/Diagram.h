// The installation diagram: a schematic cross-section of a pipe in its
// installation (not to scale) with its zones, hatches and dimension marks,
// rendered off-screen with anti-aliasing.
#pragma once

#include <QImage>
#include <QLineF>
#include <QPainter>
#include <QPolygonF>
#include <QRect>
#include <QString>
#include <vector>

#include "model/Design.h"
#include "model/LoadInputs.h"

namespace tovrane {

enum TOutputMedia { omScreen = 0, omPaper = 1 };
enum TDiagramType { dtEmpty = 0, dtSettings = 1, dtInstallation = 2, dtQuantities = 3, dtExport = 4 };

// What a picture drew, in the image's pixels (y down): every line with its
// width and kind, and the box of every text (the white area the text is set
// on; four corners, turned with the text). Filled on request, so the layout
// of a picture can be checked without reading its pixels.
struct TDiagramLayout {
  enum TLineKind {
    lkOutline,  // walls, ground and zone lines, the pipe, the break line, symbols
    lkMark,     // dimension and extension lines, arrowheads, leaders
    lkHatch,    // the lines of a hatch pattern
  };
  struct TLine {
    QPointF p1, p2;
    double width;  // device pixels; 0 for the edges of a filled arrowhead
    TLineKind kind;
  };
  struct TLabel {
    QString text;
    QPolygonF box;
  };
  // A dimension mark: its label and its line as drawn (the arrowheads lie
  // along it, the line carried on beyond the ends where they sit outside).
  struct TMark {
    QString text;
    QLineF line;
  };
  std::vector<TLine> Lines;
  std::vector<TLabel> Labels;
  std::vector<TMark> Marks;
};

class TDiagramDrawer {
 public:
  static TDiagramDrawer& GetInstance();

  // The picture of a design, or of the project settings, as an image of the
  // given size at ppi device pixels per inch.
  // With a layout, also records what was drawn.
  QImage Render(TOutputMedia media, TDiagramType type, const TDesign& design, int width, int height, double ppi,
                TDiagramLayout* layout = nullptr);
  QImage Render(TOutputMedia media, TDiagramType type, const TProjectSettings& settings, int width, int height,
                double ppi, TDiagramLayout* layout = nullptr);

  // The same, copied into dest on a canvas; ppi 0 takes the canvas device's.
  void InstallationDiagram(TOutputMedia media, TDiagramType type, const TDesign& design, QPainter& canvas,
                           const QRect& dest, double ppi);
  void InstallationDiagram(TOutputMedia media, TDiagramType type, const TProjectSettings& settings,
                           QPainter& canvas, const QRect& dest, double ppi);
  void Clear(TOutputMedia media, QPainter& canvas, const QRect& dest);

  // Pixel height of a font of the given points at ppi (rounded half away from zero).
  static int FontPixels(double points, double ppi);

  // The diagram data of a design and of the project settings.
  static TDiagramData DiagramDataOf(const TDesign& design);
  static TDiagramData DiagramDataOf(const TProjectSettings& settings);
  // The picture of diagram data as it stands (for one the caller has amended).
  QImage RenderData(TOutputMedia media, TDiagramType type, const TDiagramData& data, int width, int height,
                    double ppi, TDiagramLayout* layout = nullptr);
};

// The PNG image of a design's installation diagram: 2000 x 1600 pixels, true
// colour, the export picture at 300 ppi. Empty path on success, else a reason.
bool ExportDiagramToPng(const TDesign& design, const std::string& fileName, std::string& error);

}  // namespace tovrane
