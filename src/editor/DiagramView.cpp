/*
 * Renders either a design's diagram or the project settings' picture into an image at the widget's
 * physical pixel size, and paints that image. The view is a settings view whenever FSettings is
 * set. Redraw stores the drawable flag so that resizeEvent can render again with the same choice.
 * Until a first picture exists, paintEvent fills the widget with white.
 */
#include "DiagramView.h"

#include <QPainter>

namespace tovrane::editor {

TDiagramView::TDiagramView(const TDesign& design, TDiagramType type, QWidget* parent)
    : QWidget(parent), FDesign(&design), FType(type) {
  setAttribute(Qt::WA_OpaquePaintEvent);
}

TDiagramView::TDiagramView(const TProjectSettings& settings, QWidget* parent)
    : QWidget(parent), FSettings(&settings), FType(dtSettings) {
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void TDiagramView::Redraw(bool drawable) {
  FDrawable = drawable;
  const qreal ratio = devicePixelRatioF();
  const QSize pixels = size() * ratio;
  // A widget with no area renders nothing and keeps its previous picture.
  if (pixels.isEmpty()) return;
  const TDiagramType type = drawable ? FType : dtEmpty;
  TDiagramDrawer& drawer = TDiagramDrawer::GetInstance();
  if (FSettings != nullptr) {
    // The resolution follows the pixel ratio: at a ratio of 2 the picture is drawn at 192 dpi on
    // twice the pixels.
    FPicture = drawer.Render(omScreen, type, *FSettings, pixels.width(), pixels.height(), 96.0 * ratio);
  } else {
    TDiagramData data = TDiagramDrawer::DiagramDataOf(*FDesign);
    // A design whose results are not current is drawn marked as such.
    data.SetNotCurrent(!FResultsCurrent);
    FPicture = drawer.RenderData(omScreen, type, data, pixels.width(), pixels.height(), 96.0 * ratio);
  }
  FPicture.setDevicePixelRatio(ratio);
  update();
}

void TDiagramView::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // Renders again with the last drawable flag, because the picture has a fixed pixel size.
  Redraw(FDrawable);
}

void TDiagramView::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  if (FPicture.isNull()) {
    painter.fillRect(rect(), Qt::white);
    return;
  }
  painter.drawImage(QPoint(0, 0), FPicture);
}

}  // namespace tovrane::editor
