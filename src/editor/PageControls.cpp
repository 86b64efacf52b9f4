/*
 * Builds the controls of the installation pages: the soil grid, the installation diagram box and
 * the orientation box, and shows an orientation code in its radios and picture. The installation
 * condition list is a combo box whose closed box and whose entries are both painted by
 * DrawConditionLines, as two lines beside a picture. TConditionDelegate draws the entries and
 * TConditionList draws the closed box. Both clear the text and icon from the style option before
 * the style paints, so the style draws only the frame, background and selection, and the lines are
 * then drawn over it. Both size themselves with TwoLinesHeight, so the box and its entries fit two
 * text lines or the icon, whichever is taller.
 */
#include "PageControls.h"

#include "DiagramView.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPainter>
#include <QRadioButton>
#include <QStyledItemDelegate>
#include <QStylePainter>
#include <QVBoxLayout>
#include <algorithm>

#include "rules/InstallationPageRules.h"

namespace tovrane::editor {

namespace {

// Draws an installation condition beside its picture in two lines, split at
// its comma, in the box of the list or of one of its entries.
void DrawConditionLines(QPainter& painter, const QRect& box, const QIcon& icon, const QSize& iconSize,
                        const QString& name, const QPalette::ColorRole role, const QPalette& palette) {
  // The picture sits 2 px in from the left and is centred vertically; e.g. a 40 px box with a 32
  // px icon puts it 4 px below the top.
  const QRect picture(box.left() + 2, box.top() + (box.height() - iconSize.height()) / 2, iconSize.width(),
                      iconSize.height());
  icon.paint(&painter, picture);
  // The text starts 6 px after the picture's right edge and keeps 2 px off the box's right side.
  const QRect text = box.adjusted(iconSize.width() + 8, 0, -2, 0);
  QStringList lines;
  // The lines are joined with newlines so drawText lays them out as one block, centred vertically
  // as a whole.
  for (const std::string& line : InstallationListLines(name.toStdString())) lines << QString::fromStdString(line);
  // The pen is restored so the colour change does not leak into the caller's painter.
  painter.save();
  painter.setPen(palette.color(role));
  painter.drawText(text, Qt::AlignLeft | Qt::AlignVCenter, lines.join(QLatin1Char('\n')));
  painter.restore();
}

int TwoLinesHeight(const QFontMetrics& metrics, const QSize& iconSize) {
  // E.g. a 32 px icon with 15 px line spacing gives max(32, 30) + 4 = 36.
  return std::max(iconSize.height(), 2 * metrics.lineSpacing()) + 4;
}

class TConditionDelegate final : public QStyledItemDelegate {
 public:
  TConditionDelegate(QComboBox* list) : QStyledItemDelegate(list), FList(list) {}

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    // Text and icon are taken from a copy and then cleared, so CE_ItemViewItem paints only the
    // background, selection and focus, not the usual one-line label.
    QStyleOptionViewItem plain(option);
    initStyleOption(&plain, index);
    const QString name = plain.text;
    const QIcon icon = plain.icon;
    plain.text.clear();
    plain.icon = QIcon();
    const QWidget* widget = option.widget;
    (widget != nullptr ? widget->style() : QApplication::style())->drawControl(QStyle::CE_ItemViewItem, &plain, painter, widget);
    // Selected entries use the highlighted text colour so the lines stay readable on the selection
    // background.
    const bool selected = (option.state & QStyle::State_Selected) != 0;
    DrawConditionLines(*painter, option.rect, icon, FList->iconSize(), name,
                       selected ? QPalette::HighlightedText : QPalette::Text, option.palette);
  }

  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    const QSize size = QStyledItemDelegate::sizeHint(option, index);
    // Only the height changes; the style's width is kept.
    return {size.width(), TwoLinesHeight(option.fontMetrics, FList->iconSize())};
  }

 private:
  QComboBox* FList;
};

// The installation condition list: each condition beside its picture, in two
// lines, in the list's box as in its entries.
class TConditionList final : public QComboBox {
 public:
  // The delegate is parented to the list, so it is deleted with it.
  explicit TConditionList(QWidget* parent) : QComboBox(parent) { setItemDelegate(new TConditionDelegate(this)); }

  // Both hints are raised so that layouts give the closed box room for two lines.
  QSize sizeHint() const override { return TwoLines(QComboBox::sizeHint()); }
  QSize minimumSizeHint() const override { return TwoLines(QComboBox::minimumSizeHint()); }

 protected:
  // Same split as the delegate: the style draws the frame and arrow with no label, then the lines
  // go into the edit field's rectangle.
  void paintEvent(QPaintEvent*) override {
    QStylePainter painter(this);
    QStyleOptionComboBox option;
    initStyleOption(&option);
    const QString name = option.currentText;
    const QIcon icon = option.currentIcon;
    option.currentText.clear();
    option.currentIcon = QIcon();
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    painter.drawControl(QStyle::CE_ComboBoxLabel, option);
    const QRect field = style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
    DrawConditionLines(painter, field, icon, iconSize(), name, QPalette::ButtonText, option.palette);
  }

 private:
  QSize TwoLines(QSize size) const {
    // The extra 4 px leave room for the box's frame; e.g. 36 from TwoLinesHeight gives at least
    // 40.
    size.setHeight(std::max(size.height(), TwoLinesHeight(fontMetrics(), iconSize()) + 4));
    return size;
  }
};

}  // namespace

QGridLayout* MakeSoilControls(QWidget* box, TSoilControls& c) {
  c.Installation = new TConditionList(box);
  c.Installation->setObjectName(QStringLiteral("cobInstallation"));
  // The delegate and paintEvent both read this size for the picture and the row height.
  c.Installation->setIconSize(QSize(48, 32));
  // The longer of a condition's two lines, beside its picture.
  c.Installation->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  c.Installation->setMinimumContentsLength(34);
  c.SoilType = MakeList(box, "cobSoilType");
  c.Density = MakeEdit(box, "medSoilDensity", 6);
  c.Ku = MakeEdit(box, "medSoilKu", 6);
  c.Foundation = MakeList(box, "cobFoundationType");
  c.Cohesion = MakeEdit(box, "medSoilCohesion", 6);
  c.DensityLabel = MakeLabel(box, QStringLiteral("Densit&y (kN/m³):"), c.Density, "lblSoilDensity");
  c.KuLabel = MakeLabel(box, QStringLiteral("K&m:"), c.Ku, "lblSoilKu");
  c.Prompt = MakeLabel(box, QString(), nullptr, "lblSoilPrompt");
  c.Comment = MakeNote(box, "lblSoilComment");
  auto* grid = new QGridLayout(box);
  grid->addWidget(MakeLabel(box, QStringLiteral("&Installation condition:"), c.Installation), 0, 0);
  grid->addWidget(c.Installation, 0, 1, 1, 3);
  grid->addWidget(MakeLabel(box, QStringLiteral("&Soil type:"), c.SoilType), 1, 0);
  grid->addWidget(c.SoilType, 1, 1, 1, 3, Qt::AlignLeft);
  grid->addWidget(c.DensityLabel, 2, 0);
  grid->addWidget(c.Density, 2, 1, Qt::AlignLeft);
  grid->addWidget(c.KuLabel, 2, 2, Qt::AlignRight);
  grid->addWidget(c.Ku, 2, 3, Qt::AlignLeft);
  // Foundation list and cohesion edit share row 3, packed to the left by the stretch.
  grid->addWidget(c.Prompt, 3, 0);
  auto* prompt = new QHBoxLayout;
  prompt->addWidget(c.Foundation);
  prompt->addWidget(c.Cohesion);
  prompt->addStretch(1);
  grid->addLayout(prompt, 3, 1, 1, 3);
  grid->addWidget(c.Comment, 4, 0, 1, 4);
  // Only the last column stretches, so extra width goes to the right of the fields.
  grid->setColumnStretch(3, 1);
  return grid;
}

QGroupBox* MakeDiagramBox(QWidget* page, TDiagramView* view) {
  auto* box = new QGroupBox(QStringLiteral(" Installation diagram "), page);
  box->setObjectName(QStringLiteral("gbDiagram"));
  // The view is reparented into the box at a fixed 300 x 250.
  view->setParent(box);
  view->setObjectName(QStringLiteral("imgDiagram"));
  view->setFixedSize(300, 250);
  auto* layout = new QVBoxLayout(box);
  layout->addWidget(view);
  layout->addStretch(1);
  return box;
}

QGroupBox* MakeOrientationBox(QWidget* page, TOrientationControls& c) {
  auto* box = new QGroupBox(QStringLiteral(" Orientation of pipeline to traffic "), page);
  box->setObjectName(QStringLiteral("gbOrientation"));
  c.Perpendicular = MakeRadio(box, "rbPerpendicular", QStringLiteral("P&erpendicular"));
  c.Longitudinal = MakeRadio(box, "rbLongitudinal", QStringLiteral("&Longitudinal"));
  c.BothOrSkew = MakeRadio(box, "rbBothOrSkew", QStringLiteral("Both or s&kew"));
  c.Picture = MakePicture(box, "imgOrientation");
  c.Picture->setFixedSize(154, 104);
  auto* radios = new QVBoxLayout;
  for (QRadioButton* r : {c.Perpendicular, c.Longitudinal, c.BothOrSkew}) radios->addWidget(r);
  radios->addStretch(1);
  auto* layout = new QHBoxLayout(box);
  // The radios take the spare width, and the picture keeps its fixed size at the top.
  layout->addLayout(radios, 1);
  layout->addWidget(c.Picture, 0, Qt::AlignTop);
  return box;
}

// Codes: 1 perpendicular, 2 longitudinal, 3 both or skew; e.g. 2 calls setChecked(true) only on
// Longitudinal.
void ShowOrientation(const TOrientationControls& c, int orientation, const std::string& picture) {
  c.Perpendicular->setChecked(orientation == 1);
  c.Longitudinal->setChecked(orientation == 2);
  c.BothOrSkew->setChecked(orientation == 3);
  ShowPicture(*c.Picture, QString::fromStdString(picture));
}

}  // namespace tovrane::editor
