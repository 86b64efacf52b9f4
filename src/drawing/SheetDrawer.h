// The machinery of printed sheets: the facts of the device a sheet is drawn
// for (resolution, page, unprintable border, colour), the sheet drawer that
// measures the page and records one page at a time as a picture in device
// pixels, the page table of a document of several sheets, and the replay of a
// recorded page onto any other device (screen, printer, PDF) scaled from the
// recording resolution to the target's.
#pragma once

#include <QFont>
#include <QPainter>
#include <QPicture>
#include <QRectF>
#include <QString>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "util/FileUtils.h"

namespace tovrane {

enum class TPrinterOrientation : int { poPortrait = 0, poLandscape = 1 };

// The facts a sheet reads from its device, in the device's own orientation.
// Printers fill it from QPrinter, the PDF writer from QPdfWriter, tests fake it.
struct TPageDevice {
  int PpiX = 600;
  int PpiY = 600;
  int PageWidth = 0;   // physical page, device pixels
  int PageHeight = 0;
  int PrintableLeft = 0;  // offsets of the printable area from the page's corner
  int PrintableTop = 0;
  int PrintableWidth = 0;
  int PrintableHeight = 0;
  int ColourType = 6;  // 1 monochrome .. 6 true colour
  TPrinterOrientation Orientation = TPrinterOrientation::poPortrait;

  int RightStrip() const { return PageWidth - PrintableLeft - PrintableWidth; }
  int BottomStrip() const { return PageHeight - PrintableTop - PrintableHeight; }
  // The same facts along the axes of a sheet of the given orientation: a
  // landscape sheet on a portrait device is turned a quarter anticlockwise
  // (its left strip is the device's bottom strip), a portrait sheet on a
  // landscape device a quarter clockwise.
  TPageDevice Turned(TPrinterOrientation sheet) const;
  // An A4 page at the given resolution without unprintable border (the PDF writer).
  static TPageDevice A4(int ppi, TPrinterOrientation orientation = TPrinterOrientation::poPortrait);
};

// The colour class of a device: a PostScript printer 6 with more than two
// colours, else 1; any other by bits per pixel: 24 and more 6, 16 and more 5,
// 8 and more 4, 4 and more 3, otherwise 2 with more than two colours, else 1.
int ColourTypeOf(bool postScript, int bitsPerPixel, int colours);

// The base of every printed sheet. One instance draws one sheet; Draw(n)
// records page n into Picture(). Coordinates of the drawing operations are
// device pixels from the top-left corner of the usable area (inside the
// margins), y downwards.
class TQxSheetDrawer {
 public:
  explicit TQxSheetDrawer(const TPageDevice& device);
  virtual ~TQxSheetDrawer();
  TQxSheetDrawer(const TQxSheetDrawer&) = delete;
  TQxSheetDrawer& operator=(const TQxSheetDrawer&) = delete;

  virtual int NumberOfPages() { return 1; }

  int TotalPages();
  void Draw(int page);

  const QPicture& Picture() const { return FPicture; }
  const TPageDevice& Device() const { return FDevice; }
  // The device's facts along the sheet's axes (valid after TotalPages or Draw).
  const TPageDevice& SheetDevice() const { return FSheet; }

  bool AbortDrawing = false;
  bool DoingPdf = false;
  // The resolution the pictures on the page (the installation diagram) are
  // rendered at, in pixels per inch; 0 for paper (PaperPicturePpi). A page
  // shown on a screen draws them at the resolution it is shown at, so that
  // they land pixel for pixel and their labels read at every zoom.
  double PicturePpi = 0.0;
  static constexpr double PaperPicturePpi = 200.0;  // sharp on paper, quick to show
  TPrinterOrientation Orientation = TPrinterOrientation::poPortrait;
  // Requested margins in millimetres.
  int MarginLeft = 20;
  int MarginTop = 10;
  int MarginRight = 10;
  int MarginBottom = 10;

  int ColourType() const { return FSheet.ColourType; }
  int HorzPPI() const { return FSheet.PpiX; }
  int VertPPI() const { return FSheet.PpiY; }
  QImage::Format BitmapPixelFormat() const;

  // Effective margins (device pixels from the printable area's edges) and
  // the usable area inside them.
  int LeftMargin() const { return FLeftMargin; }
  int TopMargin() const { return FTopMargin; }
  int RightMargin() const { return FRightMargin; }
  int BottomMargin() const { return FBottomMargin; }
  int PrintingWidth() const { return FPrintingWidth; }
  int PrintingHeight() const { return FPrintingHeight; }

 protected:
  virtual void DrawPage(int page) = 0;

  // The canvas of the page being drawn (only inside DrawPage).
  QPainter& Canvas() { return *FCanvas; }

  void SaveFont();
  void RestoreFont();
  // A font of the given points, measured at the vertical resolution, its
  // outlines unhinted: widths as a PDF file or a printer sets them, whatever
  // hinting the desktop asks of the screen.
  void SetFont(const QString& family, double points);
  int TextHeight();
  int LineSpacing();
  int LineHeight();
  int SpaceWidth();
  int TextWidth(const QString& text);
  void SetBold(bool on);
  void SetItalic(bool on);
  void SetUnderline(bool on);
  void SetTransparentText(bool on);
  int MmToPixels(double mm) const;
  void HorzLine(int y, int x1, int x2);
  void VertLine(int x, int y1, int y2);
  void FrameRect(int left, int top, int right, int bottom);
  void TextAt(int x, int y, const QString& text);
  void TextCentred(int x, int y, const QString& text);
  void TextRight(int x, int y, const QString& text);
  void TextClipped(int x1, int x2, int y, const QString& text);
  // How many of the text's first characters, followed by the suffix, fit in
  // the width (a binary search: long texts cost little).
  int FittingLength(const QString& text, int width, const QString& suffix = {});
  void TextCentredIn(int x1, int x2, int y, const QString& text);

  int FXo = 0;
  int FYo = 0;
  double FScale = 1.0;

 private:
  void PreparePage();
  void ClosePage();

  TPageDevice FDevice;
  TPageDevice FSheet;
  QPicture FPicture;
  std::unique_ptr<QPainter> FCanvas;
  QFont FSavedFont;
  bool FOpaqueText = true;
  bool FDrawing = false;
  int FLeftMargin = 0, FTopMargin = 0, FRightMargin = 0, FBottomMargin = 0;
  int FPrintingWidth = 0, FPrintingHeight = 0;
};

// --- Documents of several sheets ------------------------------------------------

// What the owner of a preview answers: how many sheets, which are active,
// the drawer of a sheet (1-based) for a device, and the progress of printing
// and saving.
struct TQxPreviewEvents {
  std::function<int()> NumberOfSheets;
  std::function<bool(int sheet)> SheetIsActive;
  std::function<std::unique_ptr<TQxSheetDrawer>(int sheet, const TPageDevice& device)> SheetDrawer;
  // Printing starts on the named printer; gives the title of the print job.
  std::function<std::string(const std::string& printerName)> PrintStart;
  std::function<void()> PrintEnd;
  std::function<void(int page, int total)> PrintNewPage;
  std::function<bool()> PrintCancelQuery;
  std::function<void()> PdfStart;
  std::function<void()> PdfEnd;
  std::function<void(int page, int total)> PdfNewPage;
  std::function<bool()> PdfCancelQuery;
  std::function<std::string()> PdfFileNameQuery;
};

// Raises an end event (PrintEnd, PdfEnd) however the work it closes is left,
// an escaping error included.
class TQxEndEvent {
 public:
  explicit TQxEndEvent(const std::function<void()>& end) : FEnd(end) {}
  ~TQxEndEvent() {
    if (FEnd) FEnd();
  }
  TQxEndEvent(const TQxEndEvent&) = delete;
  TQxEndEvent& operator=(const TQxEndEvent&) = delete;

 private:
  const std::function<void()>& FEnd;
};

struct TQxMargins {
  int Left = 20, Top = 10, Right = 10, Bottom = 10;  // millimetres
};

struct TQxSheetData {
  int StartsOnPage = 0;  // 0 for an inactive sheet or one without a drawer
  int NumberOfPages = 0;
  bool operator==(const TQxSheetData&) const = default;
};

// The page table: sheets 1..N (index 0 unused) and the pages they take.
struct TQxPageTable {
  std::vector<TQxSheetData> Sheets{1};
  int TotalPages = 0;
  // The sheet whose page range holds the page (0 for none).
  int SheetOfPage(int page) const;
};

// A drawer of the sheet with the margins applied (null without one).
std::unique_ptr<TQxSheetDrawer> SheetDrawerFor(const TQxPreviewEvents& events, int sheet, const TPageDevice& device,
                                               const TQxMargins& margins);
TQxPageTable BuildPageTable(const TQxPreviewEvents& events, const TPageDevice& device, const TQxMargins& margins);

// Draws page `page` (1-based) of the document and gives its drawer (null
// when the page has no sheet); `beforeDrawing`, if given, sees the drawer
// first.
std::unique_ptr<TQxSheetDrawer> DrawDocumentPage(const TQxPreviewEvents& events, const TQxPageTable& table, int page,
                                                 const TPageDevice& device, const TQxMargins& margins,
                                                 bool doingPdf = false,
                                                 const std::function<void(TQxSheetDrawer&)>& beforeDrawing = {});

// The page every sheet is laid out on, whatever it is shown, printed or saved
// on: A4 at 600 ppi without unprintable border, in the colour class of the
// paper's device. Text is measured at this one resolution only, so that the
// preview, the printer and both PDF files break lines and pages alike.
TPageDevice SheetLayoutDevice(const TPageDevice& paper);

// Where a page laid out on `page` (the layout device along the sheet's axes)
// lies on the paper of a device (along the same axes), in the paper's device
// pixels from its corner. The page is reduced to the paper if it is larger
// by more than a millimetre (never enlarged) and centred on it. Where the printer's unprintable strips
// reach into the sheet's margins, the page is moved, and reduced further if
// need be, until its usable area (inside the margins) lies within the
// printable area: nothing drawn on a sheet is lost to the border.
QRectF PlacedPage(const TPageDevice& page, const TPageDevice& paper, const TQxMargins& margins);

// The resolution of the devices recorded pages are replayed on: a picture
// places its texts for the resolution it was recorded with, so the screen
// image, the PDF writer and the printer are set to it, and the page is
// scaled explicitly from the drawer's resolution (600 ppi) to theirs.
int ReplayResolution();

// Replays a recorded page so that its printable area fills `target` (device
// units of the painter, whose device has the replay resolution).
void ReplayPage(QPainter& painter, const TQxSheetDrawer& drawer, const QRectF& target);

// Writes the document as a PDF file, one page per recorded page, the sheets
// laid out on the layout device and placed on the paper of `paper` (the
// printer the preview shows, or a plain A4 page) in each sheet's
// orientation, fonts embedded. Asks the
// file name first; an empty name does nothing. The file is written safely:
// false with a reason when it could not be, the previous file then as it was.
// A cancelled document is ended with the pages so far (none: nothing written).
bool SaveDocumentAsPdf(const TQxPreviewEvents& events, const TPageDevice& paper, const TQxMargins& margins,
                       std::string& error, const std::string& title = {}, const TFileOps& ops = TFileOps::Real());

}  // namespace tovrane
