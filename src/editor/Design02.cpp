/*
 * Builds and drives page 2 of the design dialog, the earth loads page: installation and soil,
 * trench and fill dimensions, the support and bedding factor, and a diagram of the installation.
 * The constructor lays out four group boxes, registers the numeric edits as typed fields and
 * connects each control to a handler. A handler passes the design's data and the new value to an
 * InstallationPage rule and gives the returned state to Show, which refills every control and
 * redraws the diagram. Most handlers come from two macros. The width, fill-depth and
 * bedding-factor handlers are written out because they also keep an original value that the rules'
 * prompts use.
 */
#include "Design02.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "Control.h"
#include "Design.h"
#include "DiagramView.h"
#include "PageControls.h"
#include "PageWidgets.h"
#include "Pictures.h"

namespace tovrane::editor {

namespace F = InstallationPageField;

TDesignPage02::TDesignPage02(TfrmDesign& dialog, TDesign& design) : TDesignPage(dialog, design) {
  QWidget* page = FWidget;
  page->setObjectName(QStringLiteral("tsEarthLoads"));

  // Installation and soil.
  auto* installation = new QGroupBox(QStringLiteral(" Installation and soil "), page);
  installation->setObjectName(QStringLiteral("gbInstallation"));
  TSoilControls soil;
  // MakeSoilControls builds the soil controls into the box and returns them through the struct.
  // They are copied into members so Show can hand them back to ShowSoilControls as one group.
  MakeSoilControls(installation, soil);
  cobInstallation = soil.Installation;
  cobSoilType = soil.SoilType;
  lblSoilDensity = soil.DensityLabel;
  medSoilDensity = soil.Density;
  lblSoilKu = soil.KuLabel;
  medSoilKu = soil.Ku;
  lblSoilPrompt = soil.Prompt;
  cobFoundationType = soil.Foundation;
  medSoilCohesion = soil.Cohesion;
  lblSoilComment = soil.Comment;

  // Dimensions and fill.
  auto* dimensions = new QGroupBox(QStringLiteral(" Dimensions and fill "), page);
  dimensions->setObjectName(QStringLiteral("gbDimensions"));
  medTrenchWidth = MakeEdit(dimensions, "medTrenchWidth", 7);
  medAlternateWidth = MakeEdit(dimensions, "medAlternateWidth", 7);
  medDimensionInput = MakeEdit(dimensions, "medDimensionInput", 7);
  medProjectionRatio = MakeEdit(dimensions, "medProjectionRatio", 7);
  cobFillAs = MakeList(dimensions, "cobFillAs");
  medFillDepth = MakeEdit(dimensions, "medFillDepth", 7);
  lblTrenchWidth = MakeLabel(dimensions, QStringLiteral("Trench &width, B (m):"), medTrenchWidth, "lblTrenchWidth");
  lblAlternateWidth = MakeLabel(dimensions, QStringLiteral("Wid&th, B' (m):"), medAlternateWidth, "lblAlternateWidth");
  lblDimensionInput = MakeLabel(dimensions, QString(), medDimensionInput, "lblDimensionInput");
  lblProjectionRatio = MakeLabel(dimensions, QString(), medProjectionRatio, "lblProjectionRatio");
  lblFillDepth = MakeLabel(dimensions, QStringLiteral("Height &of fill, H (m):"), medFillDepth, "lblFillDepth");
  auto* dimensionGrid = new QGridLayout(dimensions);
  int row = 0;
  // Trench width, alternate width, dimension input and projection ratio fill rows 0 to 3 in that
  // order. This leaves row at 4 for the fill-as list, with the fill depth on row 5.
  for (const auto& [label, edit] : {std::pair<QLabel*, QWidget*>{lblTrenchWidth, medTrenchWidth},
                                    {lblAlternateWidth, medAlternateWidth},
                                    {lblDimensionInput, medDimensionInput},
                                    {lblProjectionRatio, medProjectionRatio}}) {
    dimensionGrid->addWidget(label, row, 0);
    dimensionGrid->addWidget(edit, row, 1, Qt::AlignLeft);
    ++row;
  }
  dimensionGrid->addWidget(MakeLabel(dimensions, QStringLiteral("&Fill given as:"), cobFillAs), row, 0);
  dimensionGrid->addWidget(cobFillAs, row, 1, Qt::AlignLeft);
  dimensionGrid->addWidget(lblFillDepth, row + 1, 0);
  dimensionGrid->addWidget(medFillDepth, row + 1, 1, Qt::AlignLeft);
  dimensionGrid->setColumnStretch(2, 1);
  // Row 6 takes the spare height, and column 2 the spare width, so the rows stay packed at the top
  // left.
  dimensionGrid->setRowStretch(row + 2, 1);

  // Support.
  auto* support = new QGroupBox(QStringLiteral(" Support "), page);
  support->setObjectName(QStringLiteral("gbSupport"));
  cobSupportType = MakeList(support, "cobSupportType");
  cobBeddingFactor = MakeList(support, "cobBeddingFactor");
  // The page filters this list's events so BeddingFactorEnter can run when the list gains focus.
  // QComboBox offers no focus signal of its own.
  cobBeddingFactor->installEventFilter(this);
  lblSupportType = MakeLabel(support, QStringLiteral("S&upport type:"), cobSupportType, "lblSupportType");
  lblBeddingFactor = MakeLabel(support, QStringLiteral("Beddin&g factor:"), cobBeddingFactor, "lblBeddingFactor");
  lblSupportComment = MakeNote(support, "lblSupportComment");
  lblCompactionNote = MakeNote(support, "lblCompactionNote");
  bbMoreInfo = MakeButton(support, "bbMoreInfo", QStringLiteral("More Info..."));
  lnkClsm = MakeHelpLink(support, "lnkClsm", QStringLiteral("More on CLSM."), DesignHelpTopic::Support);
  // The specification of the support chosen, fixed.
  connect(bbMoreInfo, &QPushButton::clicked, page,
          [this, page] { app::TController::GetInstance().InstSpecs(FDesign.Data().SupportType(), false, page); });
  auto* supportGrid = new QGridLayout(support);
  supportGrid->addWidget(lblSupportType, 0, 0);
  supportGrid->addWidget(cobSupportType, 0, 1, Qt::AlignLeft);
  supportGrid->addWidget(lblBeddingFactor, 0, 2, Qt::AlignRight);
  supportGrid->addWidget(cobBeddingFactor, 0, 3, Qt::AlignLeft);
  supportGrid->addWidget(lblSupportComment, 1, 0, 1, 5);
  supportGrid->addWidget(lblCompactionNote, 2, 0, 1, 5);
  auto* links = new QHBoxLayout;
  links->addWidget(lnkClsm);
  links->addStretch(1);
  links->addWidget(bbMoreInfo);
  supportGrid->addLayout(links, 3, 0, 1, 5);
  supportGrid->setColumnStretch(4, 1);

  // The diagram.
  FDiagram = new TDiagramView(FDesign, dtInstallation);
  QGroupBox* diagramBox = MakeDiagramBox(page, FDiagram);

  // Installation and support stack in the left column, which takes the spare width. On the right,
  // the dimensions box stretches above the diagram.
  auto* left = new QVBoxLayout;
  left->addWidget(installation);
  left->addWidget(support);
  auto* right = new QVBoxLayout;
  right->addWidget(dimensions, 1);
  right->addWidget(diagramBox);
  auto* layout = new QHBoxLayout(page);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addLayout(left, 1);
  layout->addLayout(right);

  // This is per-control context help. The dimension input's topic is set in Show instead, because
  // it depends on the state.
  SetHelpTopic({cobInstallation}, DesignHelpTopic::Installation);
  SetHelpTopic({cobFoundationType}, DesignHelpTopic::Foundation);
  SetHelpTopic({medTrenchWidth, medAlternateWidth}, DesignHelpTopic::Widths);
  SetHelpTopic({cobFillAs, medFillDepth}, DesignHelpTopic::Fill);
  SetHelpTopic({medProjectionRatio}, DesignHelpTopic::ProjectionRatio);
  SetHelpTopic({cobSupportType, cobBeddingFactor}, DesignHelpTopic::Support);

  // Fields: their ranges come from the rules when the page starts.
  const auto addDouble = [this](const char* key, QLineEdit* edit, const TRange& range) {
    auto* field = new TDoubleField(edit, range.Minimum, range.Maximum, range.Decimals);
    FDoubleFields[key].reset(field);
    return field;
  };
  addDouble(F::SoilDensity, medSoilDensity, SoilDensityRange())->SetOnChanged([this](QLineEdit*) { SoilDensityChange(); });
  addDouble(F::SoilKu, medSoilKu, SoilKuRange())->SetOnChanged([this](QLineEdit*) { SoilKuChange(); });
  addDouble(F::SoilCohesion, medSoilCohesion, SoilCohesionRange())->SetOnChanged([this](QLineEdit*) { SoilCohesionChange(); });
  // The widths, fill depth, dimension input and projection ratio share this range of three
  // decimals. For a width in metres, that is a resolution of one millimetre.
  const TRange metres{0, 0, 3};
  TDoubleField* trench = addDouble(F::TrenchWidth, medTrenchWidth, metres);
  trench->SetOnChanged([this](QLineEdit*) { TrenchWidthChange(); });
  // Trench width, alternate width and fill depth also react on focus entry and exit, because their
  // rules can prompt for a recommended value when the field is left.
  trench->SetOnEnter([this](QLineEdit*) { TrenchWidthEnter(); });
  trench->SetOnExit([this](QLineEdit*) { TrenchWidthExit(); });
  TDoubleField* alternate = addDouble(F::AlternateWidth, medAlternateWidth, metres);
  alternate->SetOnChanged([this](QLineEdit*) { AlternateWidthChange(); });
  alternate->SetOnEnter([this](QLineEdit*) { AlternateWidthEnter(); });
  alternate->SetOnExit([this](QLineEdit*) { AlternateWidthExit(); });
  TDoubleField* fill = addDouble(F::FillDepth, medFillDepth, metres);
  fill->SetOnChanged([this](QLineEdit*) { FillDepthChange(); });
  fill->SetOnEnter([this](QLineEdit*) { FillDepthEnter(); });
  fill->SetOnExit([this](QLineEdit*) { FillDepthExit(); });
  addDouble(F::DimensionInput, medDimensionInput, metres)->SetOnChanged([this](QLineEdit*) { DimensionInputChange(); });
  addDouble(F::ProjectionRatio, medProjectionRatio, metres)->SetOnChanged([this](QLineEdit*) { ProjectionRatioChange(); });

  // currentIndexChanged also fires while Show refills a list. The FLatched check in each handler
  // turns those calls away.
  connect(cobInstallation, &QComboBox::currentIndexChanged, this, [this] { InstallationChange(); });
  connect(cobSoilType, &QComboBox::currentIndexChanged, this, [this] { SoilTypeChange(); });
  connect(cobFoundationType, &QComboBox::currentIndexChanged, this, [this] { FoundationTypeChange(); });
  connect(cobFillAs, &QComboBox::currentIndexChanged, this, [this] { FillAsChange(); });
  connect(cobSupportType, &QComboBox::currentIndexChanged, this, [this] { SupportTypeChange(); });
  connect(cobBeddingFactor, &QComboBox::currentIndexChanged, this, [this] { BeddingFactorChange(); });
}

bool TDesignPage02::eventFilter(QObject* watched, QEvent* event) {
  // Only focus entry on the bedding list is acted on. Every event, this one included, still goes
  // to the base filter, and its result is returned.
  if (watched == cobBeddingFactor && event->type() == QEvent::FocusIn) BeddingFactorEnter();
  return TDesignPage::eventFilter(watched, event);
}

void TDesignPage02::Show(const TInstallationPageState& s) {
  // The latch lives for the whole of Show, and every handler that calls a rule returns while
  // FLatched is set. Filling the controls below therefore does not feed their values back into the
  // rules.
  TLatch latch(FLatched);
  // ShowSoilControls gets the soil fields and FStarting, which is true only while Start shows the
  // opening state.
  ShowSoilControls({cobInstallation, cobSoilType, lblSoilDensity, medSoilDensity, lblSoilKu, medSoilKu, lblSoilPrompt,
                    cobFoundationType, medSoilCohesion, lblSoilComment},
                   s, *DoubleField(F::SoilDensity), *DoubleField(F::SoilKu), *DoubleField(F::SoilCohesion), FStarting);

  ShowField(*DoubleField(F::TrenchWidth), s.TrenchWidth, lblTrenchWidth);
  ShowField(*DoubleField(F::AlternateWidth), s.AlternateWidth, lblAlternateWidth);
  ShowField(*DoubleField(F::DimensionInput), s.DimensionInput, lblDimensionInput);
  ShowField(*DoubleField(F::ProjectionRatio), s.ProjectionRatio, lblProjectionRatio);
  // The dimension input's help topic follows the state, so it is stored on the widget on each Show
  // instead of once through SetHelpTopic.
  medDimensionInput->setProperty("helpTopic", s.DimensionHelpTopic);
  ShowChoices(*cobFillAs, s.FillAsChoices, s.FillAs);
  ShowField(*DoubleField(F::FillDepth), s.FillDepth, lblFillDepth);

  // The support label and list are hidden or shown together, on one flag.
  for (QWidget* w : std::initializer_list<QWidget*>{lblSupportType, cobSupportType}) w->setVisible(s.SupportVisible);
  ShowChoices(*cobSupportType, s.Supports, s.SupportType);
  // The bedding list is rebuilt from the state's entries on each Show, and each item carries its
  // factor as data. While the list is cleared, no item is current, which BeddingFactorChange turns
  // away.
  cobBeddingFactor->clear();
  for (const TBeddingFactorEntry& entry : s.BeddingFactors) cobBeddingFactor->addItem(QString::fromStdString(entry.Name), entry.Factor);
  cobBeddingFactor->setCurrentIndex(s.BeddingFactorIndex);
  lblSupportComment->setText(QString::fromStdString(s.SupportComment));
  lblCompactionNote->setVisible(s.CompactionNoteVisible);
  lblCompactionNote->setText(QString::fromStdString(s.CompactionNote));
  bbMoreInfo->setVisible(s.MoreInfoVisible);
  lnkClsm->setVisible(s.ClsmLinkVisible);

  // The diagram is redrawn from the state's DiagramDrawable flag on every Show.
  FDiagram->Redraw(s.DiagramDrawable);
  // Every redisplay also resets the dialog's help topic to the one the rules chose.
  FDialog.SetHelpTopic(s.HelpTopic);
}

void TDesignPage02::Start() {
  FStarting = true;
  // The same FStarted that goes to InstallationPageStart here goes to InstallationPageFinish in
  // Finish.
  Show(InstallationPageStart(FDesign.Data(), FStarted));
  // What a cancelled prompt returns to until a valid value is entered.
  FOrigTrenchWidth = FDesign.Data().TrenchWidth();
  FOrigAlternateWidth = FDesign.Data().AlternateWidth();
  FOrigFillDepth = FDesign.Data().FillDepth();
  FStarting = false;
  // Unlike the other originals, the bedding factor is taken after FStarting is cleared.
  // BeddingFactorEnter renews it each time the list gains focus.
  FOrigBeddingFactor = FDesign.Data().BeddingFactor();
}

// The page passes only when FocusField, given the rules' verdict, returns false. A true result
// keeps the dialog on this page.
bool TDesignPage02::Verify() { return !FocusField(InstallationPageVerify(FDesign.Data())); }

void TDesignPage02::Finish() { InstallationPageFinish(FDesign.Data(), FStarted); }

// Each list handler returns while latched and otherwise sends the selected item's code to its
// rule. Adding one needs a declaration in the header and one line below.
#define TOVRANE_LIST_CHANGE(Handler, list, Rule)                  \
  void TDesignPage02::Handler() {                                 \
    if (FLatched) return;                                         \
    Show(Rule(FDesign.Data(), SelectedCode(*list)));              \
  }
// Installation, soil type, foundation, fill-as and support type use this form. The bedding list
// does not, because its value is the factor held as item data, and its rule also takes the
// original and the prompt.
TOVRANE_LIST_CHANGE(InstallationChange, cobInstallation, InstallationPageConditionChanged)
TOVRANE_LIST_CHANGE(SoilTypeChange, cobSoilType, InstallationPageSoilTypeChanged)
TOVRANE_LIST_CHANGE(FoundationTypeChange, cobFoundationType, InstallationPageFoundationTypeChanged)
TOVRANE_LIST_CHANGE(FillAsChange, cobFillAs, InstallationPageFillAsChanged)
TOVRANE_LIST_CHANGE(SupportTypeChange, cobSupportType, InstallationPageSupportTypeChanged)
#undef TOVRANE_LIST_CHANGE

#define TOVRANE_FIELD_CHANGE(Handler, key, Rule)                  \
  void TDesignPage02::Handler() {                                 \
    if (FLatched) return;                                         \
    Show(Rule(FDesign.Data(), DoubleField(key)->Value()));        \
  }
TOVRANE_FIELD_CHANGE(SoilDensityChange, F::SoilDensity, InstallationPageSoilDensityChanged)
TOVRANE_FIELD_CHANGE(SoilKuChange, F::SoilKu, InstallationPageSoilKuChanged)
TOVRANE_FIELD_CHANGE(SoilCohesionChange, F::SoilCohesion, InstallationPageSoilCohesionChanged)
TOVRANE_FIELD_CHANGE(TrenchWidthChange, F::TrenchWidth, InstallationPageTrenchWidthChanged)
TOVRANE_FIELD_CHANGE(AlternateWidthChange, F::AlternateWidth, InstallationPageAlternateWidthChanged)
TOVRANE_FIELD_CHANGE(FillDepthChange, F::FillDepth, InstallationPageFillDepthChanged)
TOVRANE_FIELD_CHANGE(DimensionInputChange, F::DimensionInput, InstallationPageDimensionInputChanged)
TOVRANE_FIELD_CHANGE(ProjectionRatioChange, F::ProjectionRatio, InstallationPageProjectionRatioChanged)
#undef TOVRANE_FIELD_CHANGE

void TDesignPage02::TrenchWidthEnter() { InstallationPageTrenchWidthEnter(FDesign.Data(), FOrigTrenchWidth); }
// Focus entry only hands the rules the remembered original. These handlers run even while latched
// and redisplay nothing. The field macro above, by contrast, sends each field's value on every
// edit.
void TDesignPage02::AlternateWidthEnter() { InstallationPageAlternateWidthEnter(FDesign.Data(), FOrigAlternateWidth); }
void TDesignPage02::FillDepthEnter() { InstallationPageFillDepthEnter(FDesign.Data(), FOrigFillDepth); }
// Recording the factor on focus lets BeddingFactorChange hand the rules the factor the list had
// before the user picked another.
void TDesignPage02::BeddingFactorEnter() { FOrigBeddingFactor = FDesign.Data().BeddingFactor(); }

void TDesignPage02::TrenchWidthExit() {
  if (FLatched) return;
  // On leaving the field, the rules may prompt through AskRecommendedValue, using
  // FOrigTrenchWidth, and the returned state is shown.
  Show(InstallationPageTrenchWidthExit(FDesign.Data(), FOrigTrenchWidth, AskRecommendedValue));
}

void TDesignPage02::AlternateWidthExit() {
  if (FLatched) return;
  Show(InstallationPageAlternateWidthExit(FDesign.Data(), FOrigAlternateWidth, AskRecommendedValue));
}

void TDesignPage02::FillDepthExit() {
  if (FLatched) return;
  // The fill depth follows the same exit pattern, with FOrigFillDepth as its original.
  Show(InstallationPageFillDepthExit(FDesign.Data(), FOrigFillDepth, AskRecommendedValue));
}

void TDesignPage02::BeddingFactorChange() {
  // A negative index means no item is current, as happens while the list is cleared. Otherwise the
  // item's data is the factor itself: an entry added with factor 1.5 sends 1.5.
  if (FLatched || cobBeddingFactor->currentIndex() < 0) return;
  Show(InstallationPageBeddingFactorChanged(FDesign.Data(), cobBeddingFactor->currentData().toDouble(),
                                            FOrigBeddingFactor, AskRecommendedValue));
}

}  // namespace tovrane::editor
