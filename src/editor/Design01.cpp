/*
 * Builds and drives page 1 of the design dialog, where the pipe, its barrels and the pipeline's
 * orientation are set. The constructor lays out three group boxes, wraps the numeric edits in
 * typed fields and connects each control to a handler. A handler passes the design's data and the
 * new value to a PipePage rule and gives the returned TPipePageState to Show, which refills every
 * control at once. Start, Verify and Finish are the page's TDesignPage overrides, run on entering
 * the page, on checking its inputs and on finishing it; FStarted links Start to Finish.
 */
#include "Design01.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

#include "Design.h"
#include "PageControls.h"
#include "PageWidgets.h"
#include "Pictures.h"

namespace tovrane::editor {

TDesignPage01::TDesignPage01(TfrmDesign& dialog, TDesign& design) : TDesignPage(dialog, design) {
  QWidget* page = FWidget;
  page->setObjectName(QStringLiteral("tsPipe"));

  // The pipe.
  auto* pipe = new QGroupBox(QStringLiteral(" Pipe "), page);
  pipe->setObjectName(QStringLiteral("gbPipe"));
  cobPipeApplication = MakeList(pipe, "cobPipeApplication");
  lblApplicationAsterisk = MakeLabel(pipe, QStringLiteral("*"), nullptr, "lblApplicationAsterisk");
  cobJointType = MakeList(pipe, "cobJointType");
  // Each joint-type item gets a 48 by 32 icon, set in Show from that item's code.
  cobJointType->setIconSize(QSize(48, 32));
  cobNominalDiameter = MakeList(pipe, "cobNominalDiameter");
  lblDiameterAsterisk = MakeLabel(pipe, QStringLiteral("*"), nullptr, "lblDiameterAsterisk");
  medOutsideDiameter = MakeEdit(pipe, "medOutsideDiameter", 8);
  lblSocketDiameter = MakeLabel(pipe, QString(), nullptr, "lblSocketDiameter");
  lblPressureNote = MakeNote(pipe, "lblPressureNote");
  lblDiameterNote = MakeNote(pipe, "lblDiameterNote");
  imgPipe = MakePicture(pipe, "imgPipe");
  // The picture has a fixed 184 by 124 size, like the barrels picture, so showing a different
  // picture in Show does not move the controls around it.
  imgPipe->setFixedSize(184, 124);
  auto* pipeGrid = new QGridLayout;
  pipeGrid->addWidget(MakeLabel(pipe, QStringLiteral("Pipe &application:"), cobPipeApplication), 0, 0);
  pipeGrid->addWidget(cobPipeApplication, 0, 1);
  pipeGrid->addWidget(lblApplicationAsterisk, 0, 2);
  pipeGrid->addWidget(MakeLabel(pipe, QStringLiteral("&Joint type:"), cobJointType), 1, 0);
  pipeGrid->addWidget(cobJointType, 1, 1);
  pipeGrid->addWidget(MakeLabel(pipe, QStringLiteral("Nominal &diameter, DN (mm):"), cobNominalDiameter), 2, 0);
  pipeGrid->addWidget(cobNominalDiameter, 2, 1, Qt::AlignLeft);
  pipeGrid->addWidget(lblDiameterAsterisk, 2, 2);
  pipeGrid->addWidget(MakeLabel(pipe, QStringLiteral("Actual e&xternal diameter, D (mm):"), medOutsideDiameter), 3, 0);
  pipeGrid->addWidget(medOutsideDiameter, 3, 1, Qt::AlignLeft);
  // The socket diameter text spans the list and asterisk columns. Column 3 takes all the spare
  // width, which keeps the controls packed to the left.
  pipeGrid->addWidget(lblSocketDiameter, 4, 1, 1, 2);
  pipeGrid->setColumnStretch(3, 1);
  auto* pipeText = new QVBoxLayout;
  pipeText->addLayout(pipeGrid);
  pipeText->addWidget(lblPressureNote);
  pipeText->addWidget(lblDiameterNote);
  pipeText->addStretch(1);
  auto* pipeLayout = new QHBoxLayout(pipe);
  pipeLayout->addLayout(pipeText, 1);
  pipeLayout->addWidget(imgPipe, 0, Qt::AlignTop);

  // The barrels.
  auto* barrels = new QGroupBox(QStringLiteral(" Barrels "), page);
  barrels->setObjectName(QStringLiteral("gbBarrels"));
  rbSingleBarrel = MakeRadio(barrels, "rbSingleBarrel", QStringLiteral("&Single barrel"));
  rbMultipleBarrels = MakeRadio(barrels, "rbMultipleBarrels", QStringLiteral("&Multiple barrels"));
  medNumberOfBarrels = MakeEdit(barrels, "medNumberOfBarrels", 5);
  medBarrelSpacing = MakeEdit(barrels, "medBarrelSpacing", 6);
  lblNumberOfBarrels = MakeLabel(barrels, QStringLiteral("Number of ba&rrels:"), medNumberOfBarrels, "lblNumberOfBarrels");
  lblBarrelSpacing = MakeLabel(barrels, QStringLiteral("Barrel s&pacing, Ic (mm):"), medBarrelSpacing, "lblBarrelSpacing");
  lblSocketSpacing = MakeLabel(barrels, QString(), nullptr, "lblSocketSpacing");
  // The link opens the same help topic that the barrel controls use for context help.
  lnkMultiCell = MakeHelpLink(barrels, "lnkMultiCell",
                              QStringLiteral("See help for information on multi-cell pipe installation condition."),
                              DesignHelpTopic::Barrels);
  imgBarrels = MakePicture(barrels, "imgBarrels");
  imgBarrels->setFixedSize(184, 124);
  auto* barrelGrid = new QGridLayout;
  barrelGrid->addWidget(rbSingleBarrel, 0, 0, 1, 2);
  barrelGrid->addWidget(rbMultipleBarrels, 1, 0, 1, 2);
  barrelGrid->addWidget(lblNumberOfBarrels, 2, 0);
  barrelGrid->addWidget(medNumberOfBarrels, 2, 1, Qt::AlignLeft);
  barrelGrid->addWidget(lblBarrelSpacing, 3, 0);
  barrelGrid->addWidget(medBarrelSpacing, 3, 1, Qt::AlignLeft);
  barrelGrid->addWidget(lblSocketSpacing, 4, 0, 1, 3);
  // Word wrap lets the long link text fit inside the three columns it spans.
  lnkMultiCell->setWordWrap(true);
  barrelGrid->addWidget(lnkMultiCell, 5, 0, 1, 3);
  barrelGrid->setColumnStretch(2, 1);
  // Row 6 takes the spare height, so the barrel rows stay at the top of the box.
  barrelGrid->setRowStretch(6, 1);
  auto* barrelLayout = new QHBoxLayout(barrels);
  barrelLayout->addLayout(barrelGrid, 1);
  barrelLayout->addWidget(imgBarrels, 0, Qt::AlignTop);

  // The orientation.
  TOrientationControls orientationControls;
  // MakeOrientationBox builds the box and returns its radio buttons and picture through the
  // struct. They are copied into members so Show and the handlers can reach them.
  QGroupBox* orientation = MakeOrientationBox(page, orientationControls);
  rbPerpendicular = orientationControls.Perpendicular;
  rbLongitudinal = orientationControls.Longitudinal;
  rbBothOrSkew = orientationControls.BothOrSkew;
  imgOrientation = orientationControls.Picture;

  auto* lower = new QHBoxLayout;
  // Barrels and orientation share the lower row in a 3 to 2 width ratio.
  lower->addWidget(barrels, 3);
  lower->addWidget(orientation, 2);
  auto* layout = new QVBoxLayout(page);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(pipe);
  layout->addLayout(lower);
  layout->addStretch(1);

  // This is per-control context help. The dialog's own help topic is set from the rules at the end
  // of every Show.
  SetHelpTopic({cobPipeApplication, cobJointType, cobNominalDiameter, medOutsideDiameter}, DesignHelpTopic::Pipe);
  SetHelpTopic({rbSingleBarrel, rbMultipleBarrels, medNumberOfBarrels, medBarrelSpacing}, DesignHelpTopic::Barrels);
  SetHelpTopic({rbPerpendicular, rbLongitudinal, rbBothOrSkew}, DesignHelpTopic::Orientation);

  // Fields and handlers.
  const TRange outside = OutsideDiameterRange();
  const TRange barrelsRange = NumberOfBarrelsRange();
  auto* outsideField = new TIntegerField(medOutsideDiameter, int(outside.Minimum), int(outside.Maximum));
  // FIntegerFields and FDoubleFields own the fields under PipePageField keys. IntegerField and
  // DoubleField look them up by the same keys in Show and the handlers.
  FIntegerFields[PipePageField::OutsideDiameter].reset(outsideField);
  auto* countField = new TIntegerField(medNumberOfBarrels, int(barrelsRange.Minimum), int(barrelsRange.Maximum));
  FIntegerFields[PipePageField::NumberOfBarrels].reset(countField);
  auto* spacingField = new TDoubleField(medBarrelSpacing, 0, 3000, 0);
  FDoubleFields[PipePageField::BarrelSpacing].reset(spacingField);
  // The diameter and spacing fields react on each edit, on focus entry and on focus exit. The
  // barrel count reacts only on edits.
  outsideField->SetOnChanged([this](QLineEdit*) { OutsideDiameterChange(); });
  outsideField->SetOnEnter([this](QLineEdit*) { OutsideDiameterEnter(); });
  outsideField->SetOnExit([this](QLineEdit*) { OutsideDiameterExit(); });
  countField->SetOnChanged([this](QLineEdit*) { NumberOfBarrelsChange(); });
  spacingField->SetOnChanged([this](QLineEdit*) { BarrelSpacingChange(); });
  spacingField->SetOnEnter([this](QLineEdit*) { BarrelSpacingEnter(); });
  spacingField->SetOnExit([this](QLineEdit*) { BarrelSpacingExit(); });

  // currentIndexChanged also fires when Show refills a list. The FLatched check in each handler
  // turns those calls away.
  connect(cobPipeApplication, &QComboBox::currentIndexChanged, this, [this] { PipeApplicationChange(); });
  connect(cobJointType, &QComboBox::currentIndexChanged, this, [this] { JointTypeChange(); });
  connect(cobNominalDiameter, &QComboBox::currentIndexChanged, this, [this] { NominalDiameterChange(); });
  connect(rbSingleBarrel, &QRadioButton::clicked, this, [this] { SingleBarrelClick(); });
  connect(rbMultipleBarrels, &QRadioButton::clicked, this, [this] { MultipleBarrelsClick(); });
  // The orientation codes are 1 for perpendicular, 2 for longitudinal and 3 for both or skew.
  // OrientationClick passes them to the rule unchanged.
  connect(rbPerpendicular, &QRadioButton::clicked, this, [this] { OrientationClick(1); });
  connect(rbLongitudinal, &QRadioButton::clicked, this, [this] { OrientationClick(2); });
  connect(rbBothOrSkew, &QRadioButton::clicked, this, [this] { OrientationClick(3); });
}

void TDesignPage01::Show(const TPipePageState& s) {
  // The latch lives for the whole of Show, and every handler that calls a rule returns while
  // FLatched is set. Setting the controls below therefore does not feed their values back into the
  // rules.
  TLatch latch(FLatched);
  ShowChoices(*cobPipeApplication, s.Applications, s.Application);
  // The asterisk and the pressure note always appear or hide together, on the one
  // PressureNoteVisible flag.
  lblApplicationAsterisk->setVisible(s.PressureNoteVisible);
  lblPressureNote->setVisible(s.PressureNoteVisible);
  lblPressureNote->setText(QString::fromStdString(s.PressureNote));

  ShowChoices(*cobJointType, s.JointTypes, s.JointType);
  // The icons are set after ShowChoices has filled the list. Each icon is named from its item's
  // code, so an item with code 2 shows list/joint-2.png.
  for (int i = 0; i < cobJointType->count(); ++i) {
    cobJointType->setItemIcon(i, app::PictureIcon(QStringLiteral("list/joint-%1.png").arg(cobJointType->itemData(i).toInt())));
  }
  ShowPicture(*imgPipe, QString::fromStdString(s.PipePicture));

  ShowChoices(*cobNominalDiameter, s.NominalDiameters, s.NominalDiameter);
  lblDiameterAsterisk->setVisible(s.DiameterAsteriskVisible);
  // The diameter note has no flag of its own: it shows only when its text is not empty.
  lblDiameterNote->setVisible(!s.DiameterNote.empty());
  lblDiameterNote->setText(QString::fromStdString(s.DiameterNote));

  ShowField(*IntegerField(PipePageField::OutsideDiameter), s.OutsideDiameter);
  lblSocketDiameter->setVisible(s.SocketDiameterVisible);
  lblSocketDiameter->setText(QString::fromStdString(s.SocketDiameterText));

  rbSingleBarrel->setChecked(!s.MultipleBarrels);
  rbMultipleBarrels->setChecked(s.MultipleBarrels);
  // The rules can disable the multiple option while the single option stays available.
  rbMultipleBarrels->setEnabled(s.MultipleBarrelsEnabled);
  ShowField(*IntegerField(PipePageField::NumberOfBarrels), s.NumberOfBarrels, lblNumberOfBarrels);
  ShowField(*DoubleField(PipePageField::BarrelSpacing), s.BarrelSpacing, lblBarrelSpacing);
  // One flag enables the barrel count row, the spacing row and the socket spacing text together.
  for (QWidget* w : {static_cast<QWidget*>(lblNumberOfBarrels), static_cast<QWidget*>(medNumberOfBarrels),
                     static_cast<QWidget*>(lblBarrelSpacing), static_cast<QWidget*>(medBarrelSpacing),
                     static_cast<QWidget*>(lblSocketSpacing)}) {
    w->setEnabled(s.BarrelControlsEnabled);
  }
  lnkMultiCell->setVisible(s.MultiCellLinkVisible);
  lblSocketSpacing->setVisible(s.SocketSpacingVisible);
  lblSocketSpacing->setText(QString::fromStdString(s.SocketSpacingText));
  ShowPicture(*imgBarrels, QString::fromStdString(s.BarrelsPicture));

  ShowOrientation({rbPerpendicular, rbLongitudinal, rbBothOrSkew, imgOrientation}, s.Orientation, s.OrientationPicture);
  // Every redisplay also resets the dialog's help topic to the one the rules chose for the current
  // state.
  FDialog.SetHelpTopic(s.HelpTopic);
}

void TDesignPage01::Start() {
  // FStarting is true only while the opening state is shown.
  FStarting = true;
  // The same FStarted that goes to PipePageStart here goes to PipePageFinish in Finish.
  Show(PipePageStart(FDesign.Data(), FStarted));
  // What a cancelled prompt returns to until a valid value is entered.
  FOrigOutsideDiameter = FDesign.Data().OutsideDiameter();
  FOrigBarrelSpacing = FDesign.Data().BarrelSpacing();
  FStarting = false;
}

// The page passes only when FocusField, given the rules' verdict, returns false. A true result
// keeps the dialog on this page.
bool TDesignPage01::Verify() { return !FocusField(PipePageVerify(FDesign.Data())); }

void TDesignPage01::Finish() {
  // The dialog's flag goes to PipePageFinish through a local, and the local is written back
  // afterwards, so the flag ends up as the rules leave it.
  bool check = FDialog.TestPressureNeedsChecking();
  PipePageFinish(FDesign.Data(), FStarted, check);
  FDialog.SetTestPressureNeedsChecking(check);
}

void TDesignPage01::PipeApplicationChange() {
  if (FLatched) return;
  Show(PipePageApplicationChanged(FDesign.Data(), SelectedCode(*cobPipeApplication)));
}

void TDesignPage01::JointTypeChange() {
  if (FLatched) return;
  Show(PipePageJointTypeChanged(FDesign.Data(), SelectedCode(*cobJointType)));
}

void TDesignPage01::NominalDiameterChange() {
  if (FLatched) return;
  Show(PipePageNominalDiameterChanged(FDesign.Data(), SelectedCode(*cobNominalDiameter)));
}

void TDesignPage01::OutsideDiameterChange() {
  if (FLatched) return;
  // The value goes to the rule on every edit, not only when the field is left.
  Show(PipePageOutsideDiameterChanged(FDesign.Data(), IntegerField(PipePageField::OutsideDiameter)->Value()));
}

// There is no latch check and no redisplay here: on focus entry the rules only receive the
// remembered original diameter.
void TDesignPage01::OutsideDiameterEnter() { PipePageOutsideDiameterEnter(FDesign.Data(), FOrigOutsideDiameter); }

void TDesignPage01::OutsideDiameterExit() {
  if (FLatched) return;
  // On leaving the field, the rules may prompt through AskRecommendedValue, using
  // FOrigOutsideDiameter. The returned state is shown in every case.
  Show(PipePageOutsideDiameterExit(FDesign.Data(), FOrigOutsideDiameter, AskRecommendedValue));
}

void TDesignPage01::SingleBarrelClick() {
  if (FLatched) return;
  // Single and multiple barrels go through one rule, with false for single and true for multiple.
  Show(PipePageMultipleBarrelsChanged(FDesign.Data(), false));
}

void TDesignPage01::MultipleBarrelsClick() {
  if (FLatched) return;
  Show(PipePageMultipleBarrelsChanged(FDesign.Data(), true));
}

void TDesignPage01::NumberOfBarrelsChange() {
  if (FLatched) return;
  Show(PipePageNumberOfBarrelsChanged(FDesign.Data(), IntegerField(PipePageField::NumberOfBarrels)->Value()));
}

void TDesignPage01::BarrelSpacingChange() {
  if (FLatched) return;
  Show(PipePageBarrelSpacingChanged(FDesign.Data(), DoubleField(PipePageField::BarrelSpacing)->Value()));
}

// Like the diameter's entry handler, this hands the rules the remembered spacing without a latch
// check or a redisplay.
void TDesignPage01::BarrelSpacingEnter() { PipePageBarrelSpacingEnter(FDesign.Data(), FOrigBarrelSpacing); }

void TDesignPage01::BarrelSpacingExit() {
  if (FLatched) return;
  // On leaving the field, the rules may prompt through AskRecommendedValue, using
  // FOrigBarrelSpacing, and the returned state is shown.
  Show(PipePageBarrelSpacingExit(FDesign.Data(), FOrigBarrelSpacing, AskRecommendedValue));
}

void TDesignPage01::OrientationClick(int orientation) {
  if (FLatched) return;
  Show(PipePageOrientationChanged(FDesign.Data(), orientation));
}

}  // namespace tovrane::editor
