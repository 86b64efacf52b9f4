/*
 * Shows the construction load graph of one vehicle of a design, beside a legend of its lines and
 * fill ranges. TGraphView renders the graph into an image whenever Redraw is called and again on
 * each resize, always at the last x-axis range it was given. The dialog starts from the range
 * GraphMaxFill gives for the design's height of fill. After that, the range combo and SetMaxFill
 * keep FMaxFill, the combo and the view in step. Printing passes the same vehicle and range to the
 * controller.
 */
#include "GraphDialog.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include "AppStyle.h"
#include "ConstructionGraph.h"
#include "Control.h"
#include "Help.h"
#include "ModalSeam.h"
#include "PageWidgets.h"
#include "calc/ConstructionGraph.h"
#include "util/Format.h"

namespace tovrane::editor {

// The graph, drawn again at the view's size.
class TGraphView final : public QWidget {
 public:
  TGraphView(const TDesign& design, std::size_t vehicle, QWidget* parent)
      : QWidget(parent), FDesign(design), FVehicle(vehicle) {
    setAttribute(Qt::WA_OpaquePaintEvent);
  }
  // Stores the range so that a later resize can draw again at the same range.
  void Redraw(double maxFill) {
    FMaxFill = maxFill;
    const qreal ratio = devicePixelRatioF();
    FPicture = ConstructionLoadGraphImage(FDesign, FVehicle, FMaxFill, static_cast<int>(width() * ratio),
                                          static_cast<int>(height() * ratio), 96.0 * ratio);
    FPicture.setDevicePixelRatio(ratio);
    update();
  }
  const QImage& Picture() const { return FPicture; }

 protected:
  void resizeEvent(QResizeEvent* event) override {
    QWidget::resizeEvent(event);
    // FMaxFill stays 0 until the first Redraw, so resizes before then render nothing.
    if (FMaxFill > 0) Redraw(FMaxFill);
  }
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    // Clears to white first: the opaque-paint attribute stops Qt from erasing the background, and
    // the picture may be missing or smaller than the widget.
    painter.fillRect(rect(), Qt::white);
    if (!FPicture.isNull()) painter.drawImage(QPoint(0, 0), FPicture);
  }

 private:
  const TDesign& FDesign;
  std::size_t FVehicle;
  double FMaxFill = 0.0;
  QImage FPicture;
};

namespace {

// Makes a 28 by 12 pixel legend swatch. A line swatch is a 3 pixel band across the middle (rows 5
// to 7); an area swatch fills the whole pixmap.
QLabel* Swatch(QWidget* parent, TGraphColour colour, bool line) {
  auto* swatch = new QLabel(parent);
  QPixmap pixmap(28, 12);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  if (line) {
    painter.fillRect(QRect(0, 5, 28, 3), GetGraphColour(colour));
  } else {
    painter.fillRect(QRect(0, 0, 28, 12), GetGraphColour(colour));
  }
  painter.end();
  swatch->setPixmap(pixmap);
  return swatch;
}

}  // namespace

TfrmGraph::TfrmGraph(const TDesign& design, std::size_t vehicle, QWidget* parent)
    : QDialog(parent), FDesign(design), FVehicle(vehicle), FMaxFill(GraphMaxFill(design.Data().HeightOfFill())) {
  setObjectName(QStringLiteral("frmGraph"));
  setWindowTitle(QStringLiteral("Construction Load Graph"));
  setFont(app::DialogFont());
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);
  setProperty("helpTopic", GraphHelpTopic);

  const TConstructionVehicle& v = design.ConstructionVehicle(vehicle);
  auto* heading = new QLabel(QString::fromStdString(ConstructionGraphTitle(design, v)), this);
  heading->setObjectName(QStringLiteral("lblHeading"));
  QFont bold = heading->font();
  bold.setBold(true);
  heading->setFont(bold);
  heading->setWordWrap(true);
  FView = new TGraphView(design, vehicle, this);
  FView->setObjectName(QStringLiteral("imgGraph"));
  FView->setMinimumSize(640, 360);

  // The legend.
  auto* legend = new QGridLayout;
  int row = 0;
  for (const auto& [colour, name] : GraphLineLegend()) {
    QString text = QString::fromLatin1(name);
    // The fill-height entry also shows the design's current height of fill to three decimals.
    if (colour == gcFillHeight) text += QStringLiteral("\n(%1 m)").arg(design.Data().HeightOfFill(), 0, 'f', 3);
    legend->addWidget(Swatch(this, colour, true), row, 0, Qt::AlignTop);
    legend->addWidget(new QLabel(text, this), row++, 1);
  }
  legend->addWidget(Swatch(this, gcBadFillRange, false), row, 0, Qt::AlignTop);
  legend->addWidget(new QLabel(QStringLiteral("Disallowed fill heights"), this), row++, 1);
  // Allowed ranges are listed only when the vehicle has any, one "lower - upper" line each to
  // three decimals.
  if (v.NumFillRanges() > 0) {
    QStringList ranges;
    for (std::size_t r = 0; r < v.NumFillRanges(); ++r) {
      ranges << QString::fromStdString(StrFormat("%.3f - %.3f", v.FillRange(r).Lower(), v.FillRange(r).Upper()));
    }
    auto* allowed = new QLabel(
        QString::fromStdString(AllowableRangesLabel(v.NumFillRanges())) + QLatin1Char('\n') + ranges.join(QLatin1Char('\n')),
        this);
    allowed->setObjectName(QStringLiteral("lblFillRanges"));
    legend->addWidget(Swatch(this, gcGoodFillRange, false), row, 0, Qt::AlignTop);
    legend->addWidget(allowed, row++, 1);
  }
  // Stretching the row after the last entry keeps the legend packed at the top.
  legend->setRowStretch(row, 1);

  cobMaxFill = MakeList(this, "cobMaxFill");
  for (double range : GraphFillRanges()) cobMaxFill->addItem(QString::number(range), range);
  // When the first range is not one of GraphFillRanges, findData gives -1 and the combo shows no
  // item. No handler is connected yet, so this selection triggers nothing.
  cobMaxFill->setCurrentIndex(cobMaxFill->findData(FMaxFill));
  auto* range = new QHBoxLayout;
  range->addWidget(MakeLabel(this, QStringLiteral("Set x-axis &range (m):"), cobMaxFill));
  range->addWidget(cobMaxFill);
  range->addStretch(1);

  auto* print = MakeButton(this, "bbPrint", QStringLiteral("&Print"));
  print->setEnabled(app::TController::GetInstance().CanPrint());
  auto* close = MakeButton(this, "bbClose", QStringLiteral("&Close"));
  close->setDefault(true);
  auto* help = MakeButton(this, "bbHelp", QStringLiteral("&Help"));
  connect(print, &QPushButton::clicked, this, [this] { PrintClick(); });
  connect(close, &QPushButton::clicked, this, &QDialog::accept);
  connect(help, &QPushButton::clicked, this, [] { app::ShowHelpTopic(GraphHelpTopic); });
  // Each choice passes the item's range, stored as the item's data, to SetMaxFill.
  connect(cobMaxFill, &QComboBox::currentIndexChanged, this, [this] { SetMaxFill(cobMaxFill->currentData().toDouble()); });
  app::InstallContextHelp(this, GraphHelpTopic);

  auto* body = new QHBoxLayout;
  body->addWidget(FView, 1);
  body->addLayout(legend);
  auto* buttons = new QHBoxLayout;
  buttons->addLayout(range);
  buttons->addStretch(1);
  for (QPushButton* b : {print, close, help}) buttons->addWidget(b);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(heading);
  layout->addLayout(body, 1);
  layout->addLayout(buttons);
  resize(980, 560);
  // The first drawing, at the size the view has at this point; a resize when the dialog is shown
  // draws it again.
  FView->Redraw(FMaxFill);
}

void TfrmGraph::SetMaxFill(double maxFill) {
  FMaxFill = maxFill;
  // Moves the combo only when the range is in its list and not already selected. A call that came
  // from the combo already matches, so it raises no second change.
  const int index = cobMaxFill->findData(maxFill);
  if (index >= 0 && index != cobMaxFill->currentIndex()) cobMaxFill->setCurrentIndex(index);
  FView->Redraw(FMaxFill);
}

const QImage& TfrmGraph::Picture() const { return FView->Picture(); }

// Prints the graph at the range currently shown.
void TfrmGraph::PrintClick() { app::TController::GetInstance().PrintGraph(this, FDesign, FVehicle, FMaxFill); }

void ShowConstructionGraph(QWidget* owner, const TDesign& design, std::size_t vehicle) {
  // A vehicle index past the design's vehicles opens nothing.
  if (vehicle >= design.NumConstructionVehicles()) return;
  TfrmGraph dialog(design, vehicle, owner);
  app::ExecModal(dialog);
}

}  // namespace tovrane::editor
