// The print preview and printing: the preview window shows the pages of a
// document of several sheets (asked of its owner through TQxPreviewEvents),
// zooms and pages through them, prints them through the system's printers
// (CUPS) with landscape sheets turned on portrait printers, and saves them
// as PDF. The sheets themselves are drawn by the drawing layer's sheet
// drawers (SheetDrawer.h).
#pragma once

#include <QDialog>
#include <QImage>
#include <QRect>

#include "SheetDrawer.h"
#include "ViewFit.h"

class QAction;
class QLabel;
class QPrinter;
class QScrollArea;
class QToolBar;

namespace tovrane::print {

// The facts of a printer for sheets drawn at the given resolution: page and
// printable area in its current orientation; a printer in greyscale mode
// counts as colour type 1, otherwise 6.
TPageDevice PageDeviceOf(const QPrinter& printer, int ppi = 600);
// The resolution a printer's paper is measured at: 600 ppi unless the
// printer offers other resolutions only (then its highest). The sheets are
// laid out on the layout device whatever it is, and placed on that paper.
int SheetResolutionOf(const QPrinter& printer);

// Prints every page of the document on the printer (a job of its own),
// turning a sheet whose orientation differs from the printer's. Raises the
// print events; a cancelled job is aborted. False when the printer could not
// be started.
bool PrintDocument(QPrinter& printer, const TQxPreviewEvents& events, const TQxMargins& margins);

// Where the preview places the paper: the bitmap the page is painted into,
// the paper on it, its shadow, and the printable area (the image).
struct TPreviewLayout {
  QRect Bitmap;
  QRect Paper;
  QRect Shadow;
  QRect Image;
  QSize View;  // the view left beside the scroll bars the bitmap needs
};
// The layout of a page (device facts in the sheet's axes) for a zoom mode,
// a view of the given size, the screen's resolution and the thickness of a
// scroll bar.
TPreviewLayout PreviewLayout(TViewFit fit, const TPageDevice& sheet, QSize view, double screenPpi, int scrollBar);

// The settings the preview window is opened with.
struct TQxPreviewSettings {
  bool EnablePdf = false;
  TPrinterOrientation Orientation = TPrinterOrientation::poPortrait;
  bool LockOrientation = false;
  TQxMargins Margins;
  QString PrintTitle;
  TViewFit ViewFit = TViewFit::vfActual;
};

class TQxPrintPreviewForm final : public QDialog {
  Q_OBJECT

 public:
  TQxPrintPreviewForm(const TQxPreviewSettings& settings, TQxPreviewEvents events, QWidget* parent = nullptr);
  ~TQxPrintPreviewForm() override;

  TViewFit ViewFit() const { return FSettings.ViewFit; }
  void SetViewFit(TViewFit fit);
  int CurrentPage() const { return FCurrentPage; }
  int CurrentSheet() const { return FCurrentSheet; }
  int TotalPages() const { return FTable.TotalPages; }
  const TQxPageTable& PageTable() const { return FTable; }
  // The page as last shown (the bitmap with paper, shadow and page) and
  // where it lies in it.
  const QImage& PageImage() const { return FBitmap; }
  const TPreviewLayout& Layout() const { return FLayout; }
  QPrinter& Printer() { return *FPrinter; }

  void FirstPage();
  void PreviousPage();
  void NextPage();
  void LastPage();
  void PrintClick();
  void PrinterSetupClick();
  void PdfClick();
  // Rebuilds the page table (after a change of printer).
  void BuildPages();
  // Draws the current page now (normally posted after a change).
  void ShowPage();

 protected:
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void GoTo(int page);
  bool HandleKey(const QKeyEvent& event);
  void PostShowPage();

  TQxPreviewSettings FSettings;
  TQxPreviewEvents FEvents;
  std::unique_ptr<QPrinter> FPrinter;
  TQxPageTable FTable;
  int FCurrentPage = 0;
  int FCurrentSheet = 0;
  bool FImageResized = true;
  bool FShowPending = false;
  TPreviewLayout FLayout;
  QImage FBitmap;

  QToolBar* tbPreview;
  QAction* actPrint;
  QAction* actPrinterSetup;
  QAction* actPdf;
  QAction* actActualSize;
  QAction* actFitPage;
  QAction* actFitWidth;
  QAction* actFirst;
  QAction* actPrevious;
  QAction* actNext;
  QAction* actLast;
  QAction* actClose;
  QLabel* lblPage;
  QScrollArea* sbPage;
  QLabel* imgPage;
};

// The component the owner places and configures: Execute opens the window
// modally with the settings and events and takes back the zoom mode.
class TQxPrintPreview {
 public:
  TQxPreviewSettings Settings;
  TQxPreviewEvents Events;
  void Execute(QWidget* owner);
};

}  // namespace tovrane::print
