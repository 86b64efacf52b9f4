/*
 * Builds and runs the program's main window: menus, a toolbar, the project-details fields and a
 * tabbed list of designs and schedules, most of them wired to methods of the shared controller
 * singleton that does the work. The constructor must build the actions before the menus and
 * toolbar that add them, and the central widgets before ConnectControls connects them. It then
 * restores the window placement from the settings, and the destructor writes it back unless the
 * start was refused. Startup runs on the first show as a chain of queued calls: screen check,
 * title, liability statement, vehicle libraries, first project. Each step is queued so it starts
 * only after the previous dialog or event has returned. Closing goes through the controller's
 * FileClose, which can refuse, while EndApplication skips that check by setting FEnding.
 */
#include "Main.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMimeData>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolBar>
#include <QVBoxLayout>
#include <filesystem>

#include "AppSettings.h"
#include "AppStyle.h"
#include "Control.h"
#include "FormInfo.h"
#include "rules/ScreenRules.h"
#include "HeaderStrip.h"
#include "Help.h"
#include "MessageBox.h"
#include "ModalSeam.h"
#include "Pictures.h"
#include "SmallDialogs.h"
#include "vlib/VLibManager.h"

namespace tovrane::app {

namespace {

// The status column keeps the colour of a new design or one to review in the
// selected row too (marked by a frame in the selection colour), so the
// status of the focused design is never hidden.
class TStatusDelegate final : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  // Only a selected cell that has a background colour is handled here. It is painted as if
  // unselected, so the background-role colour shows instead of the highlight, and then a 2-pixel
  // frame is drawn in the highlight colour. Every other cell takes the default path.
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    const QVariant background = index.data(Qt::BackgroundRole);
    if (!background.isValid() || !(option.state & QStyle::State_Selected)) {
      QStyledItemDelegate::paint(painter, option, index);
      return;
    }
    QStyleOptionViewItem plain(option);
    // The flag is cleared on a copy, because the untouched option still supplies the palette and
    // rect for the frame below.
    plain.state &= ~QStyle::State_Selected;
    QStyledItemDelegate::paint(painter, plain, index);
    // Saving and restoring the painter keeps the pen change from leaking into the next cells
    // painted with the same painter.
    painter->save();
    painter->setPen(QPen(option.palette.color(QPalette::Highlight), 2));
    // The rect is inset by one pixel so the 2-pixel pen, centred on the path, stays inside the
    // cell.
    painter->drawRect(QRectF(option.rect).adjusted(1, 1, -1, -1));
    painter->restore();
  }
};

// Builds one icon from three pictures, so Qt can pick the nearest size for the 32-pixel toolbar
// and other scales. For example, "save" loads toolbar/save-16.png, toolbar/save-32.png and
// toolbar/save-64.png.
QIcon ToolbarIcon(const QString& name) {
  QIcon icon;
  for (int size : {16, 32, 64}) {
    icon.addPixmap(PictureIcon(QStringLiteral("toolbar/%1-%2.png").arg(name).arg(size)).pixmap(size, size));
  }
  return icon;
}

// The parent owns the new action, and the object name lets it be found by name. An empty key
// sequence leaves the action with no shortcut.
QAction* MakeAction(QWidget* parent, const char* name, const QString& text, const QKeySequence& shortcut = {}) {
  auto* action = new QAction(text, parent);
  action->setObjectName(QString::fromLatin1(name));
  if (!shortcut.isEmpty()) action->setShortcut(shortcut);
  return action;
}

// The parent owns the button, and an empty tip leaves it without a tooltip.
QPushButton* MakeButton(QWidget* parent, const char* name, const QString& text, const QString& tip = {}) {
  auto* button = new QPushButton(text, parent);
  button->setObjectName(QString::fromLatin1(name));
  if (!tip.isEmpty()) button->setToolTip(tip);
  return button;
}

// The line edit refuses typed or pasted text beyond maxLength characters.
QLineEdit* MakeEdit(QWidget* parent, const char* name, int maxLength) {
  auto* edit = new QLineEdit(parent);
  edit->setObjectName(QString::fromLatin1(name));
  edit->setMaxLength(maxLength);
  return edit;
}

}  // namespace

// FController is a reference to the controller singleton, and SetMainForm registers this form with
// it. The form-info helper must exist before the placement below is copied into it.
TMainForm::TMainForm(TStartOptions options, QWidget* parent)
    : QMainWindow(parent), FOptions(std::move(options)), FController(TController::GetInstance()) {
  setObjectName(QStringLiteral("frmMain"));
  setFont(DialogFont());
  setAcceptDrops(true);
  FController.SetMainForm(this);
  FFormInfo = new TQxFormInfo(this);

  // The order is required. BuildMenus and BuildToolbar add or read the actions made here
  // (BuildToolbar reads actToolsInstallations), and ConnectControls connects widgets that only
  // exist once BuildCentre has run.
  BuildActions();
  BuildMenus();
  BuildToolbar();
  setCentralWidget(BuildCentre());
  ConnectControls();
  // The minimum and the starting size are the same, so the window can grow but never shrink below
  // its designed layout.
  setMinimumSize(884, 662);
  resize(884, 662);

  // Settings, placement and folders.
  TAppSettings& settings = TAppSettings::GetInstance();
  settings.Load();
  const TIniSettingsFormInfo& placement = settings.MainFormInfo();
  // A negative saved width or height means no size was stored, and the helper then keeps its own
  // size.
  if (placement.Width >= 0 && placement.Height >= 0) {
    FFormInfo->Width = placement.Width;
    FFormInfo->Height = placement.Height;
  }
  const QList<QScreen*> screens = QGuiApplication::screens();
  // A saved monitor is used only if that index still exists among the current screens. Otherwise
  // the window is centred on the first screen. For example, on a 1920x1080 screen an 884x662
  // window gets Left (1920-884)/2 = 518 and Top (1080-662)/2 = 209. std::max stops a window larger
  // than the screen from getting a negative offset.
  if (placement.Monitor >= 0 && placement.Monitor < screens.size()) {
    FFormInfo->Monitor = placement.Monitor;
    FFormInfo->Left = placement.Left;
    FFormInfo->Top = placement.Top;
  } else if (!screens.isEmpty()) {
    const QRect monitor = screens.first()->geometry();
    // If no saved size was applied, the helper's width is negative and the window's current size
    // is centred instead.
    const QSize size = FFormInfo->Width >= 0 ? QSize(FFormInfo->Width, FFormInfo->Height) : this->size();
    FFormInfo->Monitor = 0;
    FFormInfo->Left = std::max(0, (monitor.width() - size.width()) / 2);
    FFormInfo->Top = std::max(0, (monitor.height() - size.height()) / 2);
  }
  // The maximised state is copied whichever placement branch ran, and Restore then applies
  // everything gathered above to the window.
  FFormInfo->Maximised = placement.Maximised;
  FFormInfo->Restore();
  FFormInfo->SetEnabled(true);

  FController.SetProjectPath(settings.FilingPrefs().ProjectFileLocation);
  FController.SetExportPath(settings.FilingPrefs().ExportFileLocation);
  const std::string documents = TAppSettings::DefaultDocumentPath();
  // The default documents folder is created only when one of the two filing locations points at
  // it. mkpath creates any missing parents and also succeeds when the folder already exists.
  if (!documents.empty() && (SameFilePath(settings.FilingPrefs().ProjectFileLocation, documents) ||
                             SameFilePath(settings.FilingPrefs().ExportFileLocation, documents))) {
    QDir().mkpath(QString::fromStdString(documents));
  }
  // This must follow SetProjectPath, because ReopenEntries shortens names relative to the project
  // path.
  RebuildReopenMenu();
  // From here on, resizes of the design grid reach the controller's column-width update;
  // eventFilter skips that update while FLatched is set.
  FLatched = false;
}

TMainForm::~TMainForm() {
  // The help window belongs to the program's run: it closes with the main window.
  if (THelpWindow* help = HelpWindow()) help->close();
  // A refused start keeps the placement and settings of the last real run.
  if (FRefusedStart) {
    // The form is unregistered only if it is still the one the controller holds, so a form
    // registered later is not cleared.
    if (FController.MainForm() == this) FController.SetMainForm(nullptr);
    return;
  }
  // Save captures the current geometry before WriteTo copies it into the settings. The settings
  // reach storage only when the start options ask for it.
  FFormInfo->Save();
  TAppSettings& settings = TAppSettings::GetInstance();
  FFormInfo->WriteTo(settings.MainFormInfo());
  if (FOptions.SaveSettings) settings.Save();
  if (FController.MainForm() == this) FController.SetMainForm(nullptr);
}

// The standard key sequences map to each platform's usual shortcuts, and the others are fixed key
// strings.
void TMainForm::BuildActions() {
  actFileNew = MakeAction(this, "actFileNew", QStringLiteral("&New..."), QKeySequence::New);
  actFileOpen = MakeAction(this, "actFileOpen", QStringLiteral("&Open..."), QKeySequence::Open);
  actFileSave = MakeAction(this, "actFileSave", QStringLiteral("&Save"), QKeySequence::Save);
  actFileSaveAs = MakeAction(this, "actFileSaveAs", QStringLiteral("Save &As..."), QKeySequence(QStringLiteral("Ctrl+Shift+S")));
  actFileClose = MakeAction(this, "actFileClose", QStringLiteral("&Close"), QKeySequence(QStringLiteral("Ctrl+W")));
  actFileExit = MakeAction(this, "actFileExit", QStringLiteral("E&xit"), QKeySequence(QStringLiteral("Ctrl+Q")));
  actToolsVehicles = MakeAction(this, "actToolsVehicles", QStringLiteral("&Vehicle Library..."));
  actToolsInstallations = MakeAction(this, "actToolsInstallations", QStringLiteral("&Installation Specifications..."));
  actToolsSchedule = MakeAction(this, "actToolsSchedule", QStringLiteral("Pipe Network &Schedule..."));
  actToolsPreferences = MakeAction(this, "actToolsPreferences", QStringLiteral("&Preferences..."));
  actHelpContents = MakeAction(this, "actHelpContents", QStringLiteral("&Contents..."));
  actHelpScope = MakeAction(this, "actHelpScope", QStringLiteral("&Scope and Liability..."));
  actHelpEmail = MakeAction(this, "actHelpEmail", QStringLiteral("E&mail QORA"));
  actHelpHomePage = MakeAction(this, "actHelpHomePage", QStringLiteral("QORA &Home Page"));
  actHelpSupportPage = MakeAction(this, "actHelpSupportPage", QStringLiteral("Tovrane S&upport Page"));
  actHelpAbout = MakeAction(this, "actHelpAbout", QStringLiteral("&About Tovrane..."));
  // The vehicle library and the installation specifications come with their own windows.
  actToolsVehicles->setEnabled(false);
}

// mnuReopen is kept as a member so RebuildReopenMenu can clear and refill it whenever the
// recent-file list changes.
void TMainForm::BuildMenus() {
  QMenu* file = menuBar()->addMenu(QStringLiteral("&File"));
  file->setObjectName(QStringLiteral("mnuFile"));
  file->addAction(actFileNew);
  file->addAction(actFileOpen);
  mnuReopen = file->addMenu(QStringLiteral("&Reopen"));
  mnuReopen->setObjectName(QStringLiteral("mnuReopen"));
  file->addSeparator();
  file->addAction(actFileSave);
  file->addAction(actFileSaveAs);
  file->addAction(actFileClose);
  file->addSeparator();
  file->addAction(actFileExit);
  QMenu* tools = menuBar()->addMenu(QStringLiteral("&Tools"));
  tools->setObjectName(QStringLiteral("mnuTools"));
  tools->addAction(actToolsVehicles);
  tools->addAction(actToolsInstallations);
  tools->addAction(actToolsSchedule);
  tools->addSeparator();
  tools->addAction(actToolsPreferences);
  QMenu* help = menuBar()->addMenu(QStringLiteral("&Help"));
  help->setObjectName(QStringLiteral("mnuHelp"));
  help->addAction(actHelpContents);
  help->addSeparator();
  help->addAction(actHelpScope);
  help->addSeparator();
  help->addAction(actHelpEmail);
  help->addAction(actHelpHomePage);
  help->addAction(actHelpSupportPage);
  help->addSeparator();
  help->addAction(actHelpAbout);
}

// The toolbar's actions are separate from the menu actions, so ConnectControls connects each one
// on its own and their enabled states are set by hand. tbSpecs follows actToolsInstallations
// through a connection made in ConnectControls, and showEvent sets both vehicle actions from
// HasVehicleLibrary.
void TMainForm::BuildToolbar() {
  tbMain = addToolBar(QStringLiteral("Main"));
  tbMain->setObjectName(QStringLiteral("tbMain"));
  tbMain->setMovable(false);
  tbMain->setIconSize(QSize(32, 32));
  tbMain->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
  // Buttons appear in the order the add calls run. Each gets its three-size icon and tooltip, and
  // is returned so it can be kept as a member.
  const auto add = [this](const char* name, const QString& text, const QString& icon, const QString& tip) {
    QAction* action = MakeAction(this, name, text);
    action->setIcon(ToolbarIcon(icon));
    action->setToolTip(tip);
    tbMain->addAction(action);
    return action;
  };
  tbNew = add("tbNew", QStringLiteral("New"), QStringLiteral("new"), QStringLiteral("New"));
  tbOpen = add("tbOpen", QStringLiteral("Open"), QStringLiteral("open"), QStringLiteral("Open"));
  tbSave = add("tbSave", QStringLiteral("Save"), QStringLiteral("save"), QStringLiteral("Save"));
  tbMain->addSeparator();
  tbVehicles = add("tbVehicles", QStringLiteral("Vehicles"), QStringLiteral("vehicles"), QStringLiteral("Vehicle library"));
  tbSpecs = add("tbSpecs", QStringLiteral("Specs."), QStringLiteral("specs"), QStringLiteral("Installation specifications"));
  tbSchedule = add("tbSchedule", QStringLiteral("Schedule"), QStringLiteral("schedule"),
                   QStringLiteral("Pipe class schedule of a drainage network"));
  tbMain->addSeparator();
  tbPreferences = add("tbPreferences", QStringLiteral("Preferences"), QStringLiteral("preferences"), QStringLiteral("Preferences"));
  tbMain->addSeparator();
  tbHelp = add("tbHelp", QStringLiteral("Help"), QStringLiteral("help"), QStringLiteral("Help"));
  tbMain->addSeparator();
  tbExit = add("tbExit", QStringLiteral("Exit"), QStringLiteral("exit"), QStringLiteral("Exit"));
  // Enabled as their menu entries are.
  tbVehicles->setEnabled(false);
  // This copies the menu action's state only at build time; the enabledChanged connection in
  // ConnectControls keeps the two in step after that.
  tbSpecs->setEnabled(actToolsInstallations->isEnabled());
  // With a project open (and a network schedule window to show).
  actToolsSchedule->setEnabled(false);
  tbSchedule->setEnabled(false);
}

// Every widget is created with a parent, so the returned central widget owns the whole tree and
// setCentralWidget hands it to the window.
QWidget* TMainForm::BuildCentre() {
  auto* centre = new QWidget(this);
  centre->setObjectName(QStringLiteral("pnlCentre"));

  pnlHeader = new THeaderStrip(centre);
  auto* logo = new QLabel(pnlHeader);
  logo->setObjectName(QStringLiteral("imgLogo"));
  logo->setPixmap(LogoPixmap());
  lblHomePage = new QLabel(pnlHeader);
  lblHomePage->setObjectName(QStringLiteral("lblHomePage"));
  lblHomePage->setTextFormat(Qt::RichText);
  // openExternalLinks is never set, so clicking only emits linkActivated. ConnectControls then
  // sends that click to the controller's HelpHomePage and ignores the href.
  lblHomePage->setText(QStringLiteral("<a href=\"%1\" style=\"color:#0000ff\">%2</a>")
                           .arg(QString::fromLatin1(MakerHomePage), QStringLiteral("qora.example")));
  lblHomePage->setCursor(Qt::PointingHandCursor);
  lblHomePage->setAlignment(Qt::AlignCenter);
  auto* header = new QGridLayout(pnlHeader);
  header->setContentsMargins(8, 0, 8, 0);
  // The logo and the link share cell 0,0: the logo is held to the left, and the link is centred
  // across the whole strip.
  header->addWidget(logo, 0, 0, Qt::AlignLeft | Qt::AlignVCenter);
  header->addWidget(lblHomePage, 0, 0, Qt::AlignCenter);

  // Project details.
  gbProjectDetails = new QGroupBox(QStringLiteral(" Project Details "), centre);
  gbProjectDetails->setObjectName(QStringLiteral("gbProjectDetails"));
  edJobNumber = MakeEdit(gbProjectDetails, "edJobNumber", 30);
  // The minimum width is 24 average characters of the form's font, which keeps the 30-character
  // job number readable next to lblModifiedOn.
  edJobNumber->setMinimumWidth(QFontMetrics(font()).averageCharWidth() * 24);
  lblModifiedOn = new QLabel(gbProjectDetails);
  lblModifiedOn->setObjectName(QStringLiteral("lblModifiedOn"));
  lblModifiedOn->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  edDesigner = MakeEdit(gbProjectDetails, "edDesigner", 100);
  edCompany = MakeEdit(gbProjectDetails, "edCompany", 100);
  edClient = MakeEdit(gbProjectDetails, "edClient", 100);
  edProject = MakeEdit(gbProjectDetails, "edProject", 100);
  edDescription = MakeEdit(gbProjectDetails, "edDescription", 100);
  meNotes = new QPlainTextEdit(gbProjectDetails);
  meNotes->setObjectName(QStringLiteral("meNotes"));
  // Notes never wrap and both scrollbars are always shown, so long lines scroll sideways instead
  // of reflowing.
  meNotes->setLineWrapMode(QPlainTextEdit::NoWrap);
  meNotes->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  meNotes->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  // Tab moves focus to the next field instead of inserting a tab character into the notes.
  meNotes->setTabChangesFocus(true);
  bbProjectSettings = MakeButton(gbProjectDetails, "bbProjectSettings", QStringLiteral("Project &settings..."));

  auto* details = new QGridLayout(gbProjectDetails);
  // Setting the buddy makes the & mnemonic in each label's text move focus to its field.
  const auto label = [&](const QString& text, QWidget* buddy) {
    auto* l = new QLabel(text, gbProjectDetails);
    l->setBuddy(buddy);
    return l;
  };
  auto* jobRow = new QHBoxLayout;
  jobRow->addWidget(edJobNumber);
  jobRow->addStretch(1);
  jobRow->addWidget(lblModifiedOn);
  details->addWidget(label(QStringLiteral("&Job number:"), edJobNumber), 0, 0);
  details->addLayout(jobRow, 0, 1);
  // These five fields fill rows 1 to 5 under the job-number row. The notes label sits at row 0,
  // the notes span rows 1 to 4 and the settings button takes row 5 of column 2, so the two columns
  // line up.
  const std::pair<const char*, QLineEdit*> rows[] = {{"&Designer:", edDesigner},   {"&Company:", edCompany},
                                                     {"C&lient:", edClient},       {"&Project:", edProject},
                                                     {"D&escription:", edDescription}};
  int row = 1;
  for (const auto& [text, edit] : rows) {
    details->addWidget(label(QString::fromLatin1(text), edit), row, 0);
    details->addWidget(edit, row, 1);
    ++row;
  }
  details->addWidget(label(QStringLiteral("&Notes:"), meNotes), 0, 2);
  details->addWidget(meNotes, 1, 2, 4, 1);
  details->addWidget(bbProjectSettings, 5, 2, Qt::AlignRight);
  // The fields and the notes share the extra width in a 3:2 ratio.
  details->setColumnStretch(1, 3);
  details->setColumnStretch(2, 2);
  details->setHorizontalSpacing(8);

  // Designs.
  gbDesigns = new QGroupBox(QStringLiteral(" Designs and Schedules "), centre);
  gbDesigns->setObjectName(QStringLiteral("gbDesigns"));
  grdDesigns = new QTableWidget(gbDesigns);
  grdDesigns->setObjectName(QStringLiteral("grdDesigns"));
  grdDesigns->setColumnCount(3);
  grdDesigns->setHorizontalHeaderLabels({QStringLiteral("Name"), QStringLiteral("Summary"), QStringLiteral("Status")});
  grdDesigns->verticalHeader()->hide();
  grdDesigns->horizontalHeader()->setHighlightSections(false);
  // Fixed sections mean the user cannot drag the column widths. Instead the controller sets them
  // whenever the grid resizes, through the event filter installed below.
  grdDesigns->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  grdDesigns->setSelectionBehavior(QAbstractItemView::SelectRows);
  grdDesigns->setSelectionMode(QAbstractItemView::SingleSelection);
  grdDesigns->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grdDesigns->setWordWrap(true);
  grdDesigns->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  grdDesigns->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  grdDesigns->setAlternatingRowColors(true);
  // The light-blue alternate-row colour is set on a copied palette that the schedules grid reuses
  // later.
  QPalette palette = grdDesigns->palette();
  palette.setColor(QPalette::AlternateBase, QColor(231, 231, 255));
  grdDesigns->setPalette(palette);
  grdDesigns->installEventFilter(this);
  // The delegate applies only to column 2, the Status column, and is owned by the grid.
  grdDesigns->setItemDelegateForColumn(2, new TStatusDelegate(grdDesigns));
  bbModify = MakeButton(gbDesigns, "bbModify", QStringLiteral("&Modify..."), QStringLiteral("Modify the selected design."));
  bbAdd = MakeButton(gbDesigns, "bbAdd", QStringLiteral("&Add..."), QStringLiteral("Add a new design."));
  bbRemove = MakeButton(gbDesigns, "bbRemove", QStringLiteral("Remo&ve"), QStringLiteral("Remove the selected design."));
  bbRename = MakeButton(gbDesigns, "bbRename", QStringLiteral("&Rename..."), QStringLiteral("Rename the selected design."));
  bbCopy = MakeButton(gbDesigns, "bbCopy", QStringLiteral("C&opy"), QStringLiteral("Duplicate selected design."));
  bbPrint = MakeButton(gbDesigns, "bbPrint", QStringLiteral("Pr&int"));
  bbExport = MakeButton(gbDesigns, "bbExport", QStringLiteral("E&xport"));
  // The design list's menu: the commands of the selected design.
  actDesignFillTable = MakeAction(this, "actDesignFillTable", QStringLiteral("Fill-Height &Table..."));
  grdDesigns->setContextMenuPolicy(Qt::ActionsContextMenu);
  // Each tuple pairs a button with a context-menu action that clicks it, so the menu entry runs
  // the same handler as the button. FListActions keeps the pairs so SyncDesignListMenu can copy
  // each button's enabled state to its action. The menu order becomes Modify, Fill-Height Table,
  // Print, Export.
  for (const auto& [button, name, text] :
       {std::tuple{bbModify, "actDesignModify", QStringLiteral("&Modify...")},
        std::tuple{bbPrint, "actDesignPrint", QStringLiteral("&Print...")},
        std::tuple{bbExport, "actDesignExport", QStringLiteral("E&xport...")}}) {
    QAction* action = MakeAction(this, name, text);
    connect(action, &QAction::triggered, button, &QPushButton::click);
    FListActions.emplace_back(action, button);
    grdDesigns->addAction(action);
    if (button == bbModify) grdDesigns->addAction(actDesignFillTable);
  }
  auto* buttons = new QVBoxLayout;
  for (QPushButton* b : {bbModify, bbAdd, bbRemove, bbRename, bbCopy, bbPrint, bbExport}) {
    b->setMinimumWidth(90);
    buttons->addWidget(b);
  }
  buttons->addStretch(1);
  // The designs and the schedules the project keeps, a tab each.
  tabLists = new QTabWidget(gbDesigns);
  tabLists->setObjectName(QStringLiteral("tabLists"));
  auto* designsPage = new QWidget(tabLists);
  // The grid was created under the group box and is moved onto the designs page here, before it is
  // laid out there.
  grdDesigns->setParent(designsPage);
  auto* designs = new QHBoxLayout(designsPage);
  designs->addWidget(grdDesigns, 1);
  designs->addLayout(buttons);
  tabLists->addTab(designsPage, QStringLiteral("Desi&gns"));

  auto* schedulesPage = new QWidget(tabLists);
  grdSchedules = new QTableWidget(schedulesPage);
  grdSchedules->setObjectName(QStringLiteral("grdSchedules"));
  grdSchedules->setColumnCount(4);
  grdSchedules->setHorizontalHeaderLabels(
      {QStringLiteral("Name"), QStringLiteral("State"), QStringLiteral("Network file"), QStringLiteral("Template")});
  grdSchedules->verticalHeader()->hide();
  grdSchedules->horizontalHeader()->setHighlightSections(false);
  // The last column (Template) takes whatever width is left.
  grdSchedules->horizontalHeader()->setStretchLastSection(true);
  grdSchedules->setSelectionBehavior(QAbstractItemView::SelectRows);
  grdSchedules->setSelectionMode(QAbstractItemView::SingleSelection);
  grdSchedules->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grdSchedules->setWordWrap(false);
  grdSchedules->setAlternatingRowColors(true);
  grdSchedules->setPalette(palette);
  bbOpenSchedule = MakeButton(schedulesPage, "bbOpenSchedule", QStringLiteral("&Open..."),
                              QStringLiteral("Open the selected schedule: made again from its network file."));
  bbRemoveSchedule = MakeButton(schedulesPage, "bbRemoveSchedule", QStringLiteral("Remo&ve"),
                                QStringLiteral("Remove the selected schedule from the project (its network file stays)."));
  auto* scheduleButtons = new QVBoxLayout;
  for (QPushButton* b : {bbOpenSchedule, bbRemoveSchedule}) {
    b->setMinimumWidth(90);
    scheduleButtons->addWidget(b);
  }
  scheduleButtons->addStretch(1);
  auto* schedules = new QHBoxLayout(schedulesPage);
  schedules->addWidget(grdSchedules, 1);
  schedules->addLayout(scheduleButtons);
  tabLists->addTab(schedulesPage, QStringLiteral("Sched&ules"));
  auto* lists = new QVBoxLayout(gbDesigns);
  lists->setContentsMargins(4, 4, 4, 4);
  lists->addWidget(tabLists);

  auto* body = new QVBoxLayout;
  body->setContentsMargins(8, 8, 8, 8);
  body->addWidget(gbProjectDetails);
  body->addWidget(gbDesigns, 1);
  auto* layout = new QVBoxLayout(centre);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(pnlHeader);
  layout->addLayout(body, 1);
  return centre;
}

// The lambdas capture a pointer to the controller singleton. Passing this as the context object
// drops each connection when the form is destroyed.
void TMainForm::ConnectControls() {
  TController* c = &FController;
  connect(actFileNew, &QAction::triggered, this, [c] { c->FileNew(); });
  connect(tbNew, &QAction::triggered, this, [c] { c->FileNew(); });
  connect(actFileOpen, &QAction::triggered, this, [c] { c->FileOpen(); });
  connect(tbOpen, &QAction::triggered, this, [c] { c->FileOpen(); });
  connect(actFileSave, &QAction::triggered, this, [c] { c->FileSave(); });
  connect(tbSave, &QAction::triggered, this, [c] { c->FileSave(); });
  connect(actFileSaveAs, &QAction::triggered, this, [c] { c->FileSaveAs(); });
  connect(actFileClose, &QAction::triggered, this, [c] { c->FileClose(); });
  // Exit goes through close, so closeEvent's FileClose check can still keep the window open.
  connect(actFileExit, &QAction::triggered, this, &QWidget::close);
  connect(tbExit, &QAction::triggered, this, &QWidget::close);
  // The vehicle library runs after the menu event that asked for it.
  const auto vehicles = [this, c] { QMetaObject::invokeMethod(this, [c] { c->ToolsVehicles(); }, Qt::QueuedConnection); };
  // The queued invoke posts the call, so the triggered handler returns and the menu closes before
  // the vehicle library runs.
  connect(actToolsVehicles, &QAction::triggered, this, vehicles);
  // So do the installation specifications, from the menu or the toolbar.
  const auto installations = [this, c] {
    QMetaObject::invokeMethod(this, [c] { c->ToolsInstallations(); }, Qt::QueuedConnection);
  };
  connect(actToolsInstallations, &QAction::triggered, this, installations);
  connect(tbSpecs, &QAction::triggered, this, installations);
  // Keeps the toolbar button's enabled state matching the menu entry from now on.
  connect(actToolsInstallations, &QAction::enabledChanged, tbSpecs, &QAction::setEnabled);
  connect(tbVehicles, &QAction::triggered, this, vehicles);
  // The schedule window too, after the menu has closed.
  const auto schedule = [this, c] { QMetaObject::invokeMethod(this, [c] { c->ToolsSchedule(); }, Qt::QueuedConnection); };
  connect(actToolsSchedule, &QAction::triggered, this, schedule);
  connect(tbSchedule, &QAction::triggered, this, schedule);
  connect(actToolsPreferences, &QAction::triggered, this, [c] { c->ToolsPreferences(); });
  connect(tbPreferences, &QAction::triggered, this, [c] { c->ToolsPreferences(); });
  connect(actHelpContents, &QAction::triggered, this, [c] { c->HelpContents(); });
  connect(tbHelp, &QAction::triggered, this, [c] { c->HelpContents(); });
  connect(actHelpScope, &QAction::triggered, this, [c] { c->HelpScope(); });
  connect(actHelpEmail, &QAction::triggered, this, [c] { c->HelpEmail(); });
  connect(actHelpHomePage, &QAction::triggered, this, [c] { c->HelpHomePage(); });
  connect(actHelpSupportPage, &QAction::triggered, this, [c] { c->HelpSupportPage(); });
  connect(actHelpAbout, &QAction::triggered, this, [c] { c->HelpAbout(); });
  // Whatever the link's href holds, activating it always calls HelpHomePage.
  connect(lblHomePage, &QLabel::linkActivated, this, [c] { c->HelpHomePage(); });

  // QLineEdit emits textChanged for text set by code as well as for typing, so filling these
  // fields from a loaded project also calls these handlers.
  connect(edJobNumber, &QLineEdit::textChanged, this, [c] { c->JobNumberChange(); });
  connect(edDesigner, &QLineEdit::textChanged, this, [c] { c->DesignerChange(); });
  connect(edCompany, &QLineEdit::textChanged, this, [c] { c->CompanyChange(); });
  connect(edClient, &QLineEdit::textChanged, this, [c] { c->ClientChange(); });
  connect(edProject, &QLineEdit::textChanged, this, [c] { c->ProjectChange(); });
  connect(edDescription, &QLineEdit::textChanged, this, [c] { c->DescriptionChange(); });
  connect(meNotes, &QPlainTextEdit::textChanged, this, [c] { c->NotesChange(); });

  // Double-clicking any cell of a design row acts like the Modify button.
  connect(grdDesigns, &QTableWidget::cellDoubleClicked, this, [c] { c->ModifyClick(); });
  // A kept schedule opens after the event that asked for it.
  const auto openSchedule = [this, c] {
    QMetaObject::invokeMethod(this, [c] { c->OpenScheduleClick(); }, Qt::QueuedConnection);
  };
  connect(grdSchedules, &QTableWidget::cellDoubleClicked, this, openSchedule);
  connect(bbOpenSchedule, &QPushButton::clicked, this, openSchedule);
  connect(bbRemoveSchedule, &QPushButton::clicked, this, [c] { c->RemoveScheduleClick(); });
  connect(grdSchedules, &QTableWidget::itemSelectionChanged, this, [c] { c->UpdateScheduleButtons(); });
  // The state of each schedule looked at again whenever the list is shown.
  connect(tabLists, &QTabWidget::currentChanged, this, [c](int tab) {
    if (tab == 1) c->LoadScheduleList();
  });
  connect(bbModify, &QPushButton::clicked, this, [c] { c->ModifyClick(); });
  connect(bbProjectSettings, &QPushButton::clicked, this, [c] { c->SettingsClick(); });
  connect(bbAdd, &QPushButton::clicked, this, [c] { c->AddClick(); });
  connect(bbRemove, &QPushButton::clicked, this, [c] { c->RemoveClick(); });
  connect(bbRename, &QPushButton::clicked, this, [c] { c->RenameClick(); });
  connect(bbCopy, &QPushButton::clicked, this, [c] { c->CopyClick(); });
  connect(bbExport, &QPushButton::clicked, this, [c] { c->ExportClick(); });
  connect(bbPrint, &QPushButton::clicked, this, [c] { c->PrintClick(); });
  // Queued like the other window-opening commands, so the context menu closes first.
  connect(actDesignFillTable, &QAction::triggered, this, [this, c] {
    QMetaObject::invokeMethod(this, [c] { c->FillHeightTableClick(); }, Qt::QueuedConnection);
  });

  InstallContextHelp(this, HelpTopic::Contents);
}

void TMainForm::AttachHelpTopics() {
  // Each widget carries its help topic as the dynamic property helpTopic. Schedule widgets get
  // PipeSchedule, the menu bar and toolbar get MenusAndToolbar, the project fields get
  // ProjectDetails, and the rest get MainWindow.
  const auto attach = [](QObject* o, int topic) { o->setProperty("helpTopic", topic); };
  attach(this, HelpTopic::MainWindow);
  attach(gbDesigns, HelpTopic::MainWindow);
  for (QWidget* w : std::initializer_list<QWidget*>{grdDesigns, bbModify, bbAdd, bbRemove, bbRename, bbCopy, bbPrint, bbExport}) {
    attach(w, HelpTopic::MainWindow);
  }
  for (QWidget* w : std::initializer_list<QWidget*>{grdSchedules, bbOpenSchedule, bbRemoveSchedule}) {
    attach(w, HelpTopic::PipeSchedule);
  }
  attach(menuBar(), HelpTopic::MenusAndToolbar);
  attach(tbMain, HelpTopic::MenusAndToolbar);
  for (QWidget* w : std::initializer_list<QWidget*>{edJobNumber, edDesigner, edCompany, edClient, edProject,
                                                    edDescription, meNotes, bbProjectSettings}) {
    attach(w, HelpTopic::ProjectDetails);
  }
}

void TMainForm::changeEvent(QEvent* event) {
  QMainWindow::changeEvent(event);
  // Coming back to the window while the schedules tab is shown reloads the schedule states. This
  // is skipped once the application is ending.
  if (event->type() == QEvent::ActivationChange && isActiveWindow() && tabLists->currentIndex() == 1 && !FEnding) {
    FController.LoadScheduleList();
  }
}

// Stores the name in the recent-file list and then rebuilds the menu, so the menu always mirrors
// the settings list.
void TMainForm::UpdateMRUFiles(const QString& fileName) {
  TAppSettings::GetInstance().MruFiles().Store(fileName.toStdString());
  RebuildReopenMenu();
}

// A file whose folder equals the current project path is shown by its name alone, and any other
// file by its full path. For example, with project path /data/Projects/ the file
// /data/Projects/a.tov shows as a.tov. A slash is appended to the file's folder before the
// comparison, and an empty project path shortens nothing.
QStringList TMainForm::ReopenEntries() const {
  QStringList entries;
  const std::string& folder = FController.ProjectPath();
  for (const std::string& file : TAppSettings::GetInstance().MruFiles().Items()) {
    const QFileInfo info(QString::fromStdString(file));
    const bool inProjectFolder =
        !folder.empty() && SameFilePath(info.absolutePath().toStdString() + "/", folder);
    entries << (inProjectFolder ? info.fileName() : QString::fromStdString(file));
  }
  return entries;
}

// Each & in a name is doubled so it shows literally instead of becoming a mnemonic, and the &1, &2
// prefixes give number keys. Each entry captures its index, not its name, so ReopenFile reads the
// list again at click time. An empty list leaves the submenu disabled.
void TMainForm::RebuildReopenMenu() {
  mnuReopen->clear();
  const QStringList entries = ReopenEntries();
  for (int i = 0; i < entries.size(); ++i) {
    QString text = entries[i];
    text.replace(QLatin1Char('&'), QStringLiteral("&&"));
    QAction* action = mnuReopen->addAction(QStringLiteral("&%1 %2").arg(i + 1).arg(text));
    action->setObjectName(QStringLiteral("actReopen%1").arg(i));
    connect(action, &QAction::triggered, this, [this, i] { ReopenFile(i); });
  }
  mnuReopen->setEnabled(!entries.isEmpty());
}

// The index is checked against the list's current count, so an entry for a position that no longer
// exists does nothing.
void TMainForm::ReopenFile(int index) {
  const auto& files = TAppSettings::GetInstance().MruFiles();
  if (index < 0 || index >= files.Count()) return;
  // The path is held by value, so later changes to the list cannot affect it while FileOpen runs.
  const std::string file = files[index];
  std::error_code error;
  // The error_code overload does not throw. A missing file, a directory or an unreadable path all
  // give false, and then the error box shows and nothing is opened.
  if (!std::filesystem::is_regular_file(file, error)) {
    ErrorBox(QStringLiteral("An error occurred while trying to open an existing project. No project was opened."), this);
    return;
  }
  FController.FileOpen(file);
}

// Startup work runs only on the first show; later shows, such as after a restore, pass straight
// through.
void TMainForm::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  if (FShownOnce) return;
  FShownOnce = true;
  const QScreen* monitor = screen();
  if (monitor != nullptr && !ScreenIsLargeEnough(monitor->geometry().width(), monitor->geometry().height())) {
    // The window the program will not run in goes; its message stands on
    // its own, centred on the screen.
    FRefusedStart = true;
    // The window is hidden first so the message stands alone. FRefusedStart then stops the
    // destructor from saving this run's placement.
    hide();
    InformationBox(QString::fromStdString(ScreenTooSmallMessage(monitor->geometry().width(),
                                                                monitor->geometry().height(),
                                                                monitor->devicePixelRatio())));
    EndApplication();
    return;
  }
  // Once the window system has framed the window, the frame too must lie
  // within the screen's work area.
  QMetaObject::invokeMethod(this, [this] {
    if (QScreen* s = screen(); s != nullptr && !isMaximized() && !isFullScreen()) KeepOnScreen(*this, *s);
  }, Qt::QueuedConnection);
  // Both vehicle-library entries are enabled only when the controller reports a library.
  actToolsVehicles->setEnabled(FController.HasVehicleLibrary());
  tbVehicles->setEnabled(FController.HasVehicleLibrary());
  FController.Init();
  FController.FileClose();
  AttachHelpTopics();
  // SkipIntro bypasses the title and the liability statement and goes straight to loading the
  // vehicle libraries.
  if (FOptions.SkipIntro) {
    QMetaObject::invokeMethod(this, &TMainForm::LoadVehicleLibraries, Qt::QueuedConnection);
  } else {
    QMetaObject::invokeMethod(this, &TMainForm::ShowTitle, Qt::QueuedConnection);
  }
}

// The next step is queued only after the modal title dialog has closed.
void TMainForm::ShowTitle() {
  TfrmTitle title(this);
  ExecModal(title);
  QMetaObject::invokeMethod(this, &TMainForm::ShowStatement, Qt::QueuedConnection);
}

// Any answer other than Yes ends the application, and the libraries are never loaded.
void TMainForm::ShowStatement() {
  TfrmLiability statement(TfrmLiability::lmAcceptReject, this);
  if (ExecModal(statement) != ModalResult::Yes) {
    EndApplication();
    return;
  }
  QMetaObject::invokeMethod(this, &TMainForm::LoadVehicleLibraries, Qt::QueuedConnection);
}

// The system library loads before the user library, whose path comes from the preferences. The
// first project is queued only after both have loaded.
void TMainForm::LoadVehicleLibraries() {
  TVLibManager& library = TVLibManager::GetInstance();
  library.LoadSystemLibrary();
  library.LoadUserLibrary(TAppSettings::GetInstance().VehicleLibraryPrefs().UserVehicleLibrary);
  QMetaObject::invokeMethod(this, &TMainForm::OpenFirstProject, Qt::QueuedConnection);
}

// A result of 0 from FileOpen counts as success. With no project file given, or a failed open, a
// new project is started instead. startupFinished is emitted only after FStarted is set.
void TMainForm::OpenFirstProject() {
  FFirstProjectOpened =
      !FOptions.ProjectFile.isEmpty() && FController.FileOpen(FOptions.ProjectFile.toStdString()) == 0;
  if (!FFirstProjectOpened) FController.FileNew();
  FStarted = true;
  emit startupFinished();
}

// FEnding is set before close, so closeEvent accepts without asking the controller and changeEvent
// stops reloading schedules.
void TMainForm::EndApplication() {
  FEnding = true;
  emit applicationEnding();
  close();
  // Queued: the event loop may not be running yet (the screen check runs
  // before it starts), and then an exit now would be lost.
  QMetaObject::invokeMethod(QCoreApplication::instance(), [] { QCoreApplication::exit(0); }, Qt::QueuedConnection);
}

// The window closes only if the application is ending or FileClose returns 0. Any other result
// ignores the event and the window stays open. The help window closes together with the main
// window.
void TMainForm::closeEvent(QCloseEvent* event) {
  if (FEnding || FController.FileClose() == 0) {
    event->accept();
    if (THelpWindow* help = HelpWindow()) help->close();
  } else {
    event->ignore();
  }
}

void TMainForm::resizeEvent(QResizeEvent* event) { QMainWindow::resizeEvent(event); }

// A resize of the design grid recomputes its column widths unless FLatched is set. The event is
// always passed on and never consumed.
bool TMainForm::eventFilter(QObject* watched, QEvent* event) {
  if (watched == grdDesigns && event->type() == QEvent::Resize && !FLatched) FController.UpdateDesignGridColumnWidths();
  return QMainWindow::eventFilter(watched, event);
}

// Only the first URL is checked. A drag is accepted when that URL is a local file; otherwise the
// drop is refused.
void TMainForm::dragEnterEvent(QDragEnterEvent* event) {
  const QList<QUrl> urls = event->mimeData()->urls();
  if (!urls.isEmpty() && urls.first().isLocalFile()) event->acceptProposedAction();
}

void TMainForm::dropEvent(QDropEvent* event) {
  const QList<QUrl> urls = event->mimeData()->urls();
  // Any further dropped files are ignored; only the first one is opened.
  if (urls.isEmpty() || !urls.first().isLocalFile()) return;
  event->acceptProposedAction();
  const std::string file = urls.first().toLocalFile().toStdString();
  // Opened after the drop has finished, so the file manager is not kept waiting on the dialogs.
  QMetaObject::invokeMethod(this, [this, file] { FController.FileOpen(file); }, Qt::QueuedConnection);
}

// Each paired context-menu action takes its button's current enabled state. Nothing here links
// them automatically, so this must be called after the buttons change. actDesignFillTable is not
// in the list and keeps its own state.
void TMainForm::SyncDesignListMenu() {
  for (const auto& [action, button] : FListActions) action->setEnabled(button->isEnabled());
}

}  // namespace tovrane::app
