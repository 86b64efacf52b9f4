// The installation diagram of a design on screen: rendered again whenever
// the page asks (after every accepted change), shown until the next one.
#pragma once

#include <QImage>
#include <QWidget>

#include "Diagram.h"

namespace tovrane::editor {

class TDiagramView final : public QWidget {
  Q_OBJECT

 public:
  TDiagramView(const TDesign& design, TDiagramType type, QWidget* parent = nullptr);
  // The project settings' picture (diagram type settings).
  explicit TDiagramView(const TProjectSettings& settings, QWidget* parent = nullptr);

  // Renders the design's diagram at the view's size (or a blank picture
  // when the dimensions are not valid yet).
  void Redraw(bool drawable);
  // Whether the design's results are those of its inputs; when not (an
  // analysis failed), the picture names no class and says so.
  void SetResultsCurrent(bool current) { FResultsCurrent = current; }
  const QImage& Picture() const { return FPicture; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  const TDesign* FDesign = nullptr;
  const TProjectSettings* FSettings = nullptr;
  TDiagramType FType;
  bool FDrawable = false;
  bool FResultsCurrent = true;
  QImage FPicture;
};

}  // namespace tovrane::editor
