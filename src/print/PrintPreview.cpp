/*
 * Prints and previews a document described by TQxPreviewEvents. Both paths build a page table on
 * the sheet layout device derived from the printer's paper. They draw a page with DrawDocumentPage
 * and replay it with ReplayPage into a rectangle placed by PlacedPage. PrintDocument sends the
 * pages to a QPrinter, turning the painter for sheets whose orientation differs from the paper's.
 * The preview dialog keeps one printer, rebuilds the page table after printer setup, and shows one
 * page as a bitmap sized by PreviewLayout. Page and fit changes go through PostShowPage, which
 * merges repeated requests into one ShowPage on the next event loop turn.
 */
#include "PrintPreview.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPageLayout>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

#include "AppStyle.h"
#include "Help.h"
#include "MessageBox.h"
#include "ModalSeam.h"

namespace tovrane::print {

namespace {

// The resolution the printer's paper is measured at unless it offers others only.
constexpr int SheetResolution = 600;
// Room of the paper's frame and shadow around the page in the bitmap.
constexpr int FrameRoom = 13;
// Room added beyond the scaled paper on the side that does not fill the view when the whole page
// is fitted.
constexpr int FitRoom = 7;

int Round(double v) { return static_cast<int>(std::lround(v)); }

}  // namespace

// Uses 600 when the printer lists no resolutions or lists 600; otherwise it uses the highest
// listed. For example, {300, 1200} gives 1200.
int SheetResolutionOf(const QPrinter& printer) {
  const QList<int> offered = printer.supportedResolutions();
  if (offered.isEmpty() || offered.contains(SheetResolution)) return SheetResolution;
  return *std::max_element(offered.begin(), offered.end());
}

QPageLayout::Orientation PageOrientationOf(TPrinterOrientation orientation) {
  return orientation == TPrinterOrientation::poLandscape ? QPageLayout::Landscape : QPageLayout::Portrait;
}

// Gives the paper and its printable area in pixels at ppi. For example, A4 at 600 ppi is about
// 4961 × 7016 pixels.
TPageDevice PageDeviceOf(const QPrinter& printer, int ppi) {
  TPageDevice d;
  const int resolution = ppi;
  d.PpiX = d.PpiY = resolution;
  const QPageLayout layout = printer.pageLayout();
  const QRect full = layout.fullRectPixels(resolution);
  d.PageWidth = full.width();
  d.PageHeight = full.height();
  // The printer's unprintable border: the page inside its minimum margins.
  QPageLayout printable = layout;
  // With StandardMode and the minimum margins, paintRectPixels gives the part of the paper the
  // printer can reach. Its offset from the full rectangle is the unprintable border.
  printable.setMode(QPageLayout::StandardMode);
  printable.setMargins(layout.minimumMargins());
  const QRect area = printable.paintRectPixels(resolution);
  d.PrintableLeft = area.left() - full.left();
  d.PrintableTop = area.top() - full.top();
  d.PrintableWidth = area.width();
  d.PrintableHeight = area.height();
  d.ColourType = printer.colorMode() == QPrinter::GrayScale ? 1 : 6;
  d.Orientation = layout.orientation() == QPageLayout::Landscape ? TPrinterOrientation::poLandscape
                                                                 : TPrinterOrientation::poPortrait;
  return d;
}

bool PrintDocument(QPrinter& printer, const TQxPreviewEvents& events, const TQxMargins& margins) {
  QCoreApplication::processEvents();
  // Page coordinates from the paper's corner. The sheets are laid out on the
  // layout device, placed on the printer's paper and replayed at the replay
  // resolution.
  printer.setFullPage(true);
  const int resolution = SheetResolutionOf(printer);
  printer.setResolution(ReplayResolution());
  const TPageDevice device = PageDeviceOf(printer, resolution);
  const TPageDevice layout = SheetLayoutDevice(device);
  const TQxPageTable table = BuildPageTable(events, layout, margins);
  // An empty document counts as success. No job is started and PrintStart is never called.
  if (table.TotalPages == 0) return true;
  if (events.PrintStart) printer.setDocName(QString::fromStdString(events.PrintStart(printer.printerName().toStdString())));
  TQxEndEvent end(events.PrintEnd);
  QPainter painter;
  bool cancelled = false;
  try {
  for (int page = 1; page <= table.TotalPages; ++page) {
    QCoreApplication::processEvents();
    if (events.PrintCancelQuery && events.PrintCancelQuery()) {
      cancelled = true;
      break;
    }
    // The painter begins on the first page, which starts the job, and later pages call newPage. A
    // cancel before the first page therefore opens no job, and a failed begin returns false.
    if (!painter.isActive()) {
      if (!painter.begin(&printer)) return false;
    } else {
      printer.newPage();
    }
    if (events.PrintNewPage) events.PrintNewPage(page, table.TotalPages);
    std::unique_ptr<TQxSheetDrawer> drawer = DrawDocumentPage(events, table, page, layout, margins);
    // A page without a drawer is left blank, because its printer page has already been begun.
    if (!drawer) continue;
    const TPageDevice sheet = device.Turned(drawer->Orientation);
    // Converts sheet pixels to printer pixels. For example, printer resolution 1200 with a 600 ppi
    // sheet gives k = 2.
    const double k = static_cast<double>(printer.resolution()) / sheet.PpiX;
    painter.save();
    // A sheet whose orientation differs from the paper's is drawn turned a quarter. The
    // translation brings the rotated origin back onto the paper.
    if (drawer->Orientation != device.Orientation) {
      if (drawer->Orientation == TPrinterOrientation::poLandscape) {
        painter.translate(0, device.PageHeight * k);  // x' = y, y' = page height - x
        painter.rotate(-90);
      } else {
        painter.translate(device.PageWidth * k, 0);  // x' = page width - y, y' = x
        painter.rotate(90);
      }
    }
    const QRectF placed = PlacedPage(drawer->SheetDevice(), sheet, margins);
    // The placed rectangle is measured in sheet pixels and scaled by k into the printer's pixels.
    ReplayPage(painter, *drawer, QRectF(placed.topLeft() * k, placed.size() * k));
    painter.restore();
  }
  } catch (...) {
    // An error stops the job: what was sent is withdrawn, not printed half.
    if (painter.isActive()) printer.abort();
    if (painter.isActive()) painter.end();
    throw;
  }
  // A cancelled job is aborted rather than ended, yet the function still returns true.
  if (cancelled && painter.isActive()) printer.abort();
  if (painter.isActive()) painter.end();
  return true;
}

// Works out the bitmap, paper, shadow and printable image rectangles for one sheet in the given
// view. It also works out how much of the view is left after scroll bars.
TPreviewLayout PreviewLayout(TViewFit fit, const TPageDevice& sheet, QSize view, double screenPpi, int scrollBar) {
  TPreviewLayout l;
  // Clamping to 1 keeps an empty page from dividing by zero.
  const double W = std::max(1, sheet.PageWidth);
  const double H = std::max(1, sheet.PageHeight);
  int vw = view.width();
  int vh = view.height();
  int bw = 0, bh = 0;
  switch (fit) {
    case TViewFit::vfActual: {
      // Actual size scales by screen ppi over sheet ppi. For example, 96 / 600 = 0.16 turns a 4961
      // pixel width into 794 + 13 = 807.
      const double s = screenPpi / std::max(1, sheet.PpiX);
      bw = Round(W * s) + FrameRoom;
      bh = Round(H * s) + FrameRoom;
      // Scroll bars the bitmap makes necessary take their room from the view.
      bool horizontal = bw > vw, vertical = bh > vh;
      // One scroll bar narrows the view, which can make the other necessary. For example, a bitmap
      // taller than the view but only just narrower than it gets both bars.
      if (vertical && !horizontal) horizontal = bw > vw - scrollBar;
      if (horizontal && !vertical) vertical = bh > vh - scrollBar;
      if (vertical) vw -= scrollBar;
      if (horizontal) vh -= scrollBar;
      break;
    }
    case TViewFit::vfPage: {
      const double kx = (vw - FrameRoom) / W;
      const double ky = (vh - FrameRoom) / H;
      // The smaller scale is used so the whole page fits. For example, a 800 × 600 view with a
      // 4961 × 7016 sheet gives ky = 587 / 7016, so bw = 415 + 7 = 422 and bh = 600.
      if (kx >= ky) {
        bw = Round(W * ky) + FitRoom;
        bh = vh;
      } else {
        bw = vw;
        bh = Round(H * kx) + FitRoom;
      }
      break;
    }
    case TViewFit::vfWidth: {
      bw = vw;
      bh = Round(H * (vw - FrameRoom) / W) + FrameRoom;
      // A bitmap taller than the view needs a vertical scroll bar, which takes its width from the
      // view, so the scale is worked out again.
      if (bh > vh) {
        vw -= scrollBar;
        bw = vw;
        bh = Round(H * (vw - FrameRoom) / W) + FrameRoom;
      }
      break;
    }
  }
  // Keeps the paper at least one pixel wide and high.
  bw = std::max(bw, FrameRoom + 1);
  bh = std::max(bh, FrameRoom + 1);
  l.View = QSize(vw, vh);
  l.Bitmap = QRect(0, 0, bw, bh);
  // The paper is inset 5 pixels at top and left and 8 at right and bottom, leaving room for the
  // frame and the shadow that is offset 3 pixels.
  l.Paper = QRect(5, 5, bw - FrameRoom, bh - FrameRoom);
  l.Shadow = l.Paper.translated(3, 3);
  // Bitmap pixels per sheet pixel. For example, a paper width of 409 gives k = 410 / 4961, which
  // places the printable area on the paper.
  const double k = (l.Paper.width() + 1) / W;
  l.Image = QRect(l.Paper.left() + Round(sheet.PrintableLeft * k), l.Paper.top() + Round(sheet.PrintableTop * k),
                  Round(sheet.PrintableWidth * k), Round(sheet.PrintableHeight * k));
  return l;
}

// --- The window ---------------------------------------------------------------------

TQxPrintPreviewForm::TQxPrintPreviewForm(const TQxPreviewSettings& settings, TQxPreviewEvents events, QWidget* parent)
    : QDialog(parent), FSettings(settings), FEvents(std::move(events)),
      FPrinter(std::make_unique<QPrinter>(QPrinter::HighResolution)) {
  setObjectName(QStringLiteral("frmPrintPreview"));
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);
  setWindowFlag(Qt::WindowMaximizeButtonHint, true);
  setProperty("helpTopic", app::HelpTopic::Printing);
  app::InstallContextHelp(this, app::HelpTopic::Printing);
  // The preview's printer replays at the same resolution PrintDocument sets.
  FPrinter->setResolution(ReplayResolution());

  tbPreview = new QToolBar(this);
  tbPreview->setObjectName(QStringLiteral("tbPreview"));
  tbPreview->setToolButtonStyle(Qt::ToolButtonTextOnly);
  const auto action = [this](const char* name, const QString& text, const QString& hint) {
    auto* a = new QAction(text, this);
    a->setObjectName(QString::fromLatin1(name));
    a->setToolTip(hint);
    a->setStatusTip(hint);
    return a;
  };
  actPrint = action("actPrint", QStringLiteral("&Print"), QStringLiteral("Print"));
  actPrinterSetup = action("actPrinterSetup", QStringLiteral("Printer setup"), QStringLiteral("Printer setup"));
  actPdf = action("actPdf", QStringLiteral("P&DF"), QStringLiteral("Save as PDF"));
  actActualSize = action("actActualSize", QStringLiteral("Actual size"), QStringLiteral("Actual size"));
  actFitPage = action("actFitPage", QStringLiteral("Fit page"), QStringLiteral("Fit page"));
  actFitWidth = action("actFitWidth", QStringLiteral("Fit width"), QStringLiteral("Fit width"));
  actFirst = action("actFirst", QStringLiteral("First"), QStringLiteral("First page (Ctrl+Home)"));
  actPrevious = action("actPrevious", QStringLiteral("Previous"), QStringLiteral("Previous page (Ctrl+Left)"));
  actNext = action("actNext", QStringLiteral("Next"), QStringLiteral("Next page (Ctrl+Right)"));
  actLast = action("actLast", QStringLiteral("Last"), QStringLiteral("Last page (Ctrl+End)"));
  actClose = action("actClose", QStringLiteral("&Close"), QStringLiteral("Close"));
  // The toolbar shows no mnemonics, so the underlined letters are shortcuts.
  actPrint->setShortcut(QKeySequence(Qt::ALT | Qt::Key_P));
  actPdf->setShortcut(QKeySequence(Qt::ALT | Qt::Key_D));
  actClose->setShortcut(QKeySequence(Qt::ALT | Qt::Key_C));
  actActualSize->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_A));
  actFitPage->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
  actFitWidth->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_W));
  // The group makes the three zoom actions exclusive, so exactly one stays checked.
  auto* zoom = new QActionGroup(this);
  for (QAction* a : {actActualSize, actFitPage, actFitWidth}) {
    a->setCheckable(true);
    zoom->addAction(a);
  }
  lblPage = new QLabel(this);
  lblPage->setObjectName(QStringLiteral("lblPage"));
  // Wide enough for page numbers of up to three digits.
  lblPage->setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("Page 000 of 000")) + 12);
  lblPage->setAlignment(Qt::AlignCenter);
  tbPreview->addAction(actPrint);
  tbPreview->addAction(actPrinterSetup);
  tbPreview->addSeparator();
  tbPreview->addAction(actPdf);
  // The separator is kept so it can be hidden together with the PDF action.
  QAction* pdfSeparator = tbPreview->addSeparator();
  tbPreview->addAction(actActualSize);
  tbPreview->addAction(actFitPage);
  tbPreview->addAction(actFitWidth);
  tbPreview->addSeparator();
  tbPreview->addAction(actFirst);
  tbPreview->addAction(actPrevious);
  tbPreview->addWidget(lblPage);
  tbPreview->addAction(actNext);
  tbPreview->addAction(actLast);
  tbPreview->addSeparator();
  tbPreview->addAction(actClose);
  actPdf->setVisible(FSettings.EnablePdf);
  pdfSeparator->setVisible(FSettings.EnablePdf);

  sbPage = new QScrollArea(this);
  sbPage->setObjectName(QStringLiteral("sbPage"));
  sbPage->setBackgroundRole(QPalette::Dark);
  sbPage->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  // The label keeps the bitmap's size, so larger pages show scroll bars instead of being squeezed.
  sbPage->setWidgetResizable(false);
  imgPage = new QLabel;
  imgPage->setObjectName(QStringLiteral("imgPage"));
  sbPage->setWidget(imgPage);
  // The viewport gets the wheel events, which are caught in eventFilter.
  sbPage->viewport()->installEventFilter(this);
  // The scroll area has the focus and takes the arrow keys itself: the
  // preview's keys are caught before it.
  sbPage->installEventFilter(this);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(tbPreview);
  layout->addWidget(sbPage, 1);

  connect(actPrint, &QAction::triggered, this, [this] { PrintClick(); });
  connect(actPrinterSetup, &QAction::triggered, this, [this] { PrinterSetupClick(); });
  connect(actPdf, &QAction::triggered, this, [this] { PdfClick(); });
  connect(actActualSize, &QAction::triggered, this, [this] { SetViewFit(TViewFit::vfActual); });
  connect(actFitPage, &QAction::triggered, this, [this] { SetViewFit(TViewFit::vfPage); });
  connect(actFitWidth, &QAction::triggered, this, [this] { SetViewFit(TViewFit::vfWidth); });
  connect(actFirst, &QAction::triggered, this, [this] { FirstPage(); });
  connect(actPrevious, &QAction::triggered, this, [this] { PreviousPage(); });
  connect(actNext, &QAction::triggered, this, [this] { NextPage(); });
  connect(actLast, &QAction::triggered, this, [this] { LastPage(); });
  connect(actClose, &QAction::triggered, this, &QDialog::reject);
}

TQxPrintPreviewForm::~TQxPrintPreviewForm() = default;

void TQxPrintPreviewForm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Shows that come from the window system skip the set-up, so restoring the window keeps the
  // current page.
  if (event->spontaneous()) return;
  setWindowTitle(FSettings.PrintTitle);
  (FSettings.ViewFit == TViewFit::vfPage    ? actFitPage
   : FSettings.ViewFit == TViewFit::vfWidth ? actFitWidth
                                            : actActualSize)
      ->setChecked(true);
  // The preview fills the available area of its screen.
  if (QScreen* s = screen()) setGeometry(s->availableGeometry());
  FPrinter->setPageOrientation(PageOrientationOf(FSettings.Orientation));
  BuildPages();
  FImageResized = true;
  PostShowPage();
}

void TQxPrintPreviewForm::BuildPages() {
  FTable = BuildPageTable(FEvents, SheetLayoutDevice(PageDeviceOf(*FPrinter, SheetResolutionOf(*FPrinter))),
                          FSettings.Margins);
  // Page 1 when there are pages, otherwise 0.
  FCurrentPage = FTable.TotalPages > 0 ? 1 : 0;
  FCurrentSheet = FTable.SheetOfPage(FCurrentPage);
}

void TQxPrintPreviewForm::PostShowPage() {
  // Requests made before the timer fires, such as a fit change followed by a page change, give one
  // ShowPage.
  if (FShowPending) return;
  FShowPending = true;
  QTimer::singleShot(0, this, [this] { ShowPage(); });
}

void TQxPrintPreviewForm::ShowPage() {
  FShowPending = false;
  // With no pages all four navigation actions are off, since 0 > 1 and 0 < 0 are both false, and
  // the label reads "Page 0 of 0".
  actFirst->setEnabled(FCurrentPage > 1);
  actPrevious->setEnabled(FCurrentPage > 1);
  actNext->setEnabled(FCurrentPage < FTable.TotalPages);
  actLast->setEnabled(FCurrentPage < FTable.TotalPages);
  lblPage->setText(QStringLiteral("Page %1 of %2").arg(FCurrentPage).arg(FTable.TotalPages));
  FCurrentSheet = FTable.SheetOfPage(FCurrentPage);
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const TPageDevice device = PageDeviceOf(*FPrinter, SheetResolutionOf(*FPrinter));
  const qreal ratio = devicePixelRatioF();
  // The paper in the sheet's orientation; a page without a sheet in the printer's.
  const auto layOut = [this](const TPageDevice& sheet) {
    // The layout is worked out again only after a resize request or before the first bitmap
    // exists.
    if (FImageResized || FBitmap.isNull()) {
      const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
      const QSize view = sbPage->maximumViewportSize();
      FLayout = PreviewLayout(FSettings.ViewFit, sheet, view, logicalDpiX(), bar);
      FImageResized = false;
    }
  };
  const TPageDevice layout = SheetLayoutDevice(device);
  // Where the laid-out page lies on the paper of the bitmap.
  QRectF target;
  std::unique_ptr<TQxSheetDrawer> drawer =
      DrawDocumentPage(FEvents, FTable, FCurrentPage, layout, FSettings.Margins, false, [&](TQxSheetDrawer& page) {
        const TPageDevice sheet = device.Turned(page.Orientation);
        const TPageDevice laid = layout.Turned(page.Orientation);
        layOut(sheet);
        // Bitmap pixels per pixel of the turned sheet, the same scale PreviewLayout uses for the
        // printable image.
        const double k = (FLayout.Paper.width() + 1.0) / std::max(1, sheet.PageWidth);
        const QRectF placed = PlacedPage(laid, sheet, FSettings.Margins);
        // At whole pixels of the bitmap, as the paper is.
        target = QRectF(FLayout.Paper.left() + std::round(placed.left() * k),
                        FLayout.Paper.top() + std::round(placed.top() * k), placed.width() * k, placed.height() * k);
        // The page's pictures drawn for the screen, at the resolution the page
        // is shown at (a picture drawn for paper and scaled down lost strokes
        // of its labels).
        if (laid.PrintableWidth > 0) {
          // For example, a 409 pixel target at ratio 2 for a 600 ppi sheet 4800 pixels wide gives
          // 409 × 2 × 600 / 4800 = 102.25.
          page.PicturePpi = target.width() * ratio * laid.PpiX / laid.PrintableWidth;
        }
      });
  // Without a drawer the bitmap is laid out for the printer's paper in its own orientation and
  // shows a blank sheet.
  if (!drawer) layOut(device);
  // The image is made in device pixels, and setting the pixel ratio makes it show at its logical
  // size.
  FBitmap = QImage(FLayout.Bitmap.size() * ratio, QImage::Format_RGB32);
  FBitmap.setDevicePixelRatio(ratio);
  // Pixels per inch over 0.0254 metres; at 600 ppi this is 23622.
  const int dotsPerMetre = static_cast<int>(std::lround(ReplayResolution() / 0.0254));
  FBitmap.setDotsPerMeterX(dotsPerMetre);
  FBitmap.setDotsPerMeterY(dotsPerMetre);
  FBitmap.fill(palette().color(QPalette::Dark));
  {
    QPainter painter(&FBitmap);
    painter.fillRect(FLayout.Shadow, Qt::black);
    painter.fillRect(FLayout.Paper, Qt::white);
    painter.setPen(Qt::black);
    // The -1 adjustment keeps the one-pixel frame inside the paper rectangle.
    painter.drawRect(FLayout.Paper.adjusted(0, 0, -1, -1));
    if (drawer) {
      painter.setRenderHint(QPainter::Antialiasing);
      painter.setRenderHint(QPainter::TextAntialiasing);
      painter.setRenderHint(QPainter::SmoothPixmapTransform);
      // What the printer can print of it.
      painter.setClipRect(FLayout.Image);
      ReplayPage(painter, *drawer, target);
    }
  }
  imgPage->setPixmap(QPixmap::fromImage(FBitmap));
  imgPage->resize(FLayout.Bitmap.size());
  // Each page shown starts at its top.
  sbPage->verticalScrollBar()->setValue(0);
  QApplication::restoreOverrideCursor();
}

void TQxPrintPreviewForm::SetViewFit(TViewFit fit) {
  FSettings.ViewFit = fit;
  (fit == TViewFit::vfPage ? actFitPage : fit == TViewFit::vfWidth ? actFitWidth : actActualSize)->setChecked(true);
  FImageResized = true;
  PostShowPage();
}

void TQxPrintPreviewForm::GoTo(int page) {
  // Repeating the current page or going out of range does nothing, so Previous on page 1 calls
  // GoTo(0) and is ignored.
  if (page == FCurrentPage || page < 1 || page > FTable.TotalPages) return;
  FCurrentPage = page;
  FImageResized = true;
  PostShowPage();
}

void TQxPrintPreviewForm::FirstPage() { GoTo(1); }
void TQxPrintPreviewForm::PreviousPage() { GoTo(FCurrentPage - 1); }
void TQxPrintPreviewForm::NextPage() { GoTo(FCurrentPage + 1); }
void TQxPrintPreviewForm::LastPage() { GoTo(FTable.TotalPages); }

void TQxPrintPreviewForm::PrintClick() {
  if (FTable.TotalPages == 0) return;
  // False means only that the printer could not be started. An exception thrown while printing
  // leaves this function.
  if (!PrintDocument(*FPrinter, FEvents, FSettings.Margins)) {
    app::ErrorBox(QStringLiteral("The printer could not be started. Nothing was printed."), this);
  }
}

void TQxPrintPreviewForm::PrinterSetupClick() {
  QPrintDialog dialog(FPrinter.get(), this);
  dialog.setObjectName(QStringLiteral("dlgPrinterSetup"));
  dialog.setOption(QAbstractPrintDialog::PrintToFile, false);
  app::ExecModal(dialog);
  // With LockOrientation, the orientation from the settings is put back whatever the dialog chose.
  if (FSettings.LockOrientation) {
    FPrinter->setPageOrientation(PageOrientationOf(FSettings.Orientation));
  }
  FImageResized = true;
  // The paper may have changed, so the page table is rebuilt and the preview returns to page 1.
  BuildPages();
  PostShowPage();
}

void TQxPrintPreviewForm::PdfClick() {
  if (FTable.TotalPages == 0) return;
  std::string error;
  if (!SaveDocumentAsPdf(FEvents, PageDeviceOf(*FPrinter, SheetResolutionOf(*FPrinter)), FSettings.Margins, error,
                         FSettings.PrintTitle.toStdString())) {
    app::ErrorBox(QString::fromStdString(error), this);
  }
}

bool TQxPrintPreviewForm::HandleKey(const QKeyEvent& event) {
  // Returns true for the keys it handles, so callers stop the event there. Ctrl with Left, Right,
  // Home or End changes page, and the other keys scroll.
  const bool ctrl = event.modifiers() & Qt::ControlModifier;
  QScrollBar* v = sbPage->verticalScrollBar();
  QScrollBar* h = sbPage->horizontalScrollBar();
  switch (event.key()) {
    case Qt::Key_Left: ctrl ? PreviousPage() : h->triggerAction(QAbstractSlider::SliderSingleStepSub); return true;
    case Qt::Key_Right: ctrl ? NextPage() : h->triggerAction(QAbstractSlider::SliderSingleStepAdd); return true;
    case Qt::Key_Up: v->triggerAction(QAbstractSlider::SliderSingleStepSub); return true;
    case Qt::Key_Down: v->triggerAction(QAbstractSlider::SliderSingleStepAdd); return true;
    case Qt::Key_PageUp: v->triggerAction(QAbstractSlider::SliderPageStepSub); return true;
    case Qt::Key_PageDown: v->triggerAction(QAbstractSlider::SliderPageStepAdd); return true;
    case Qt::Key_Home: ctrl ? FirstPage() : v->triggerAction(QAbstractSlider::SliderToMinimum); return true;
    case Qt::Key_End: ctrl ? LastPage() : v->triggerAction(QAbstractSlider::SliderToMaximum); return true;
    default: return false;
  }
}

void TQxPrintPreviewForm::keyPressEvent(QKeyEvent* event) {
  if (!HandleKey(*event)) QDialog::keyPressEvent(event);
}

bool TQxPrintPreviewForm::eventFilter(QObject* watched, QEvent* event) {
  // The scroll area receives the keys before the dialog does, so they are handled here first.
  if (watched == sbPage && event->type() == QEvent::KeyPress && HandleKey(*static_cast<QKeyEvent*>(event))) return true;
  // The wheel scrolls one line.
  if (watched == sbPage->viewport() && event->type() == QEvent::Wheel) {
    const auto* wheel = static_cast<QWheelEvent*>(event);
    // Each wheel event moves one step whatever its size: a positive y scrolls up.
    sbPage->verticalScrollBar()->triggerAction(wheel->angleDelta().y() > 0 ? QAbstractSlider::SliderSingleStepSub
                                                                            : QAbstractSlider::SliderSingleStepAdd);
    return true;
  }
  return QDialog::eventFilter(watched, event);
}

void TQxPrintPreview::Execute(QWidget* owner) {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  // The wait cursor covers only building the form, not the time it is shown.
  TQxPrintPreviewForm form(Settings, Events, owner);
  QApplication::restoreOverrideCursor();
  app::ExecModal(form);
  // The last fit is kept in Settings, so the next Execute opens with it.
  Settings.ViewFit = form.ViewFit();
}

}  // namespace tovrane::print
