/*
 * Draws sheets as pages and puts the pages on paper or in a PDF. A drawer records one page at a
 * time as a QPicture, in the pixels of its device turned to the sheet's orientation, with drawing
 * coordinates starting at the top-left of the area inside the margins. A page table numbers the
 * pages of the active sheets one after another. Each page is then drawn by a fresh drawer and
 * replayed, scaled, onto the paper's rectangle. PreparePage must run before any measuring or
 * drawing, which is why TotalPages and Draw open a page and close it around their work.
 */
#include "SheetDrawer.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "util/FileUtils.h"

namespace tovrane {

namespace {

constexpr double MmPerInch = 25.4;

// The sheets' text: Arial where it is installed, its metric twin otherwise.
const QString SheetFontFamily = QStringLiteral("Arial");

// Rounds up so that a margin is never narrower than asked: 10 mm at 600 ppi is 236.2 pixels,
// giving 237.
int CeilPixels(double mm, int ppi) { return static_cast<int>(std::ceil(mm / MmPerInch * ppi)); }

}  // namespace

// The same orientation gives an unchanged copy; otherwise every width and height swaps with its
// height or width, and the printable origin is taken from the strip that ends up on the sheet's
// left or top.
TPageDevice TPageDevice::Turned(TPrinterOrientation sheet) const {
  if (sheet == Orientation) return *this;
  TPageDevice t = *this;
  t.Orientation = sheet;
  t.PpiX = PpiY;
  t.PpiY = PpiX;
  t.PageWidth = PageHeight;
  t.PageHeight = PageWidth;
  t.PrintableWidth = PrintableHeight;
  t.PrintableHeight = PrintableWidth;
  if (sheet == TPrinterOrientation::poLandscape) {
    // Turned anticlockwise: the sheet's left is the device's bottom, its top the device's left.
    t.PrintableLeft = BottomStrip();
    t.PrintableTop = PrintableLeft;
  } else {
    // Turned clockwise: the sheet's left is the device's top, its top the device's right.
    t.PrintableLeft = PrintableTop;
    t.PrintableTop = RightStrip();
  }
  return t;
}

// The page in whole pixels: 210 by 297 mm at 600 ppi gives 4961 by 7016. The printable area is the
// whole page, and colour type 6 is what ColourTypeOf gives a 24-bit device.
TPageDevice TPageDevice::A4(int ppi, TPrinterOrientation orientation) {
  TPageDevice d;
  d.PpiX = d.PpiY = ppi;
  const QSizeF mm = QPageSize(QPageSize::A4).size(QPageSize::Millimeter);
  d.PageWidth = static_cast<int>(std::lround(mm.width() / MmPerInch * ppi));
  d.PageHeight = static_cast<int>(std::lround(mm.height() / MmPerInch * ppi));
  d.PrintableWidth = d.PageWidth;
  d.PrintableHeight = d.PageHeight;
  d.ColourType = 6;
  if (orientation == TPrinterOrientation::poLandscape) {
    std::swap(d.PageWidth, d.PageHeight);
    std::swap(d.PrintableWidth, d.PrintableHeight);
  }
  d.Orientation = orientation;
  return d;
}

// Levels from 1 to 6 by depth: 16 bits gives 5, and 2 bits gives 2 with more than two colours,
// otherwise 1. PostScript is only ever 1 or 6.
int ColourTypeOf(bool postScript, int bitsPerPixel, int colours) {
  if (postScript) return colours > 2 ? 6 : 1;
  if (bitsPerPixel >= 24) return 6;
  if (bitsPerPixel >= 16) return 5;
  if (bitsPerPixel >= 8) return 4;
  if (bitsPerPixel >= 4) return 3;
  return colours > 2 ? 2 : 1;
}

// --- The sheet drawer -------------------------------------------------------------

TQxSheetDrawer::TQxSheetDrawer(const TPageDevice& device) : FDevice(device), FSheet(device) {}

TQxSheetDrawer::~TQxSheetDrawer() = default;

// Types 2 and 6, and any other value, fall to RGB888; type 5 uses an indexed image inside a PDF.
QImage::Format TQxSheetDrawer::BitmapPixelFormat() const {
  switch (ColourType()) {
    case 1: return QImage::Format_Mono;
    case 3:
    case 4: return QImage::Format_Indexed8;
    case 5: return DoingPdf ? QImage::Format_Indexed8 : QImage::Format_RGB16;
    default: return QImage::Format_RGB888;
  }
}

// Each margin in pixels is the larger of the one asked and the device's unprintable strip on that
// side, measured from the printable edge. Example: printable left at 100 pixels and an asked
// margin of 237 give FLeftMargin 137 and a printing width of the page width less 237 less the
// right side's larger value.
void TQxSheetDrawer::PreparePage() {
  FSheet = FDevice.Turned(Orientation);
  const TPageDevice& d = FSheet;
  const int left = CeilPixels(MarginLeft, d.PpiX);
  const int right = CeilPixels(MarginRight, d.PpiX);
  const int top = CeilPixels(MarginTop, d.PpiY);
  const int bottom = CeilPixels(MarginBottom, d.PpiY);
  const int x0 = d.PrintableLeft, y0 = d.PrintableTop, r0 = d.RightStrip(), b0 = d.BottomStrip();
  FLeftMargin = std::max(x0, left) - x0;
  FTopMargin = std::max(y0, top) - y0;
  FRightMargin = std::max(r0, right) - r0;
  FBottomMargin = std::max(b0, bottom) - b0;
  FPrintingWidth = d.PageWidth - std::max(x0, left) - std::max(r0, right);
  FPrintingHeight = d.PageHeight - std::max(y0, top) - std::max(b0, bottom);

  // A fresh picture for each page. Its bounding rectangle is the printable area, which is what
  // ReplayPage scales onto the target.
  FPicture = QPicture();
  FPicture.setBoundingRect(QRect(0, 0, d.PrintableWidth, d.PrintableHeight));
  FCanvas = std::make_unique<QPainter>(&FPicture);
  FCanvas->setRenderHint(QPainter::Antialiasing, false);
  // Pictures scaled smoothly wherever the page is replayed: the page keeps
  // this hint and sets it on the painter that replays it.
  FCanvas->setRenderHint(QPainter::SmoothPixmapTransform, true);
  // Makes drawing coordinate (0, 0) the top-left of the printing area.
  FCanvas->translate(FLeftMargin, FTopMargin);
  SetFont(SheetFontFamily, 10);
  FCanvas->setPen(QPen(Qt::black, 1, Qt::SolidLine));
  FCanvas->setBrush(Qt::white);
  FCanvas->setBackground(Qt::white);
  // Text is opaque until SetTransparentText turns it off; TextAt reads this flag.
  FCanvas->setBackgroundMode(Qt::OpaqueMode);
  FOpaqueText = true;
}

// Ends the painter so that the picture is complete; when no canvas is open, it does nothing.
void TQxSheetDrawer::ClosePage() {
  if (FCanvas) FCanvas->end();
  FCanvas.reset();
}

// NumberOfPages may measure text, so it needs an open canvas. Outside Draw, a page is opened only
// for the count and then closed. Inside Draw, for example when printing "page x of y", the canvas
// being drawn on is reused rather than replaced.
int TQxSheetDrawer::TotalPages() {
  if (FDrawing) return NumberOfPages();
  PreparePage();
  const int pages = NumberOfPages();
  ClosePage();
  return pages;
}

// The catch ends the painter and clears FDrawing before rethrowing, so a failed page leaves no
// open canvas behind.
void TQxSheetDrawer::Draw(int page) {
  FDrawing = true;
  PreparePage();
  try {
    DrawPage(page);
  } catch (...) {
    ClosePage();
    FDrawing = false;
    throw;
  }
  ClosePage();
  FDrawing = false;
}

// There is one slot for the saved font, so a second SaveFont before RestoreFont overwrites the
// first.
void TQxSheetDrawer::SaveFont() { FSavedFont = FCanvas->font(); }
void TQxSheetDrawer::RestoreFont() { FCanvas->setFont(FSavedFont); }

// The pixel size follows the sheet's vertical resolution, not the painter's: 10 points at 600 ppi
// is 83.3 pixels, giving 83, and the size is never below 1.
void TQxSheetDrawer::SetFont(const QString& family, double points) {
  QFont font(family);
  font.setHintingPreference(QFont::PreferNoHinting);
  font.setPixelSize(std::max(1, static_cast<int>(std::lround(points * FSheet.PpiY / 72.0))));
  FCanvas->setFont(font);
}

// Measured on a sample that has both capitals and descenders. LineSpacing is 15% of this height in
// whole pixels: a height of 60 gives spacing 9 and LineHeight 69.
int TQxSheetDrawer::TextHeight() { return FCanvas->fontMetrics().boundingRect(QStringLiteral("AaBbYyZz")).height(); }
int TQxSheetDrawer::LineSpacing() { return TextHeight() * 15 / 100; }
int TQxSheetDrawer::LineHeight() { return TextHeight() + LineSpacing(); }
int TQxSheetDrawer::SpaceWidth() { return TextWidth(QStringLiteral(" ")); }
int TQxSheetDrawer::TextWidth(const QString& text) { return FCanvas->fontMetrics().horizontalAdvance(text); }

void TQxSheetDrawer::SetBold(bool on) {
  QFont f = FCanvas->font();
  f.setBold(on);
  FCanvas->setFont(f);
}

void TQxSheetDrawer::SetItalic(bool on) {
  QFont f = FCanvas->font();
  f.setItalic(on);
  FCanvas->setFont(f);
}

void TQxSheetDrawer::SetUnderline(bool on) {
  QFont f = FCanvas->font();
  f.setUnderline(on);
  FCanvas->setFont(f);
}

// Also drops the brush and background, so shapes drawn afterwards are not filled either.
void TQxSheetDrawer::SetTransparentText(bool on) {
  FOpaqueText = !on;
  FCanvas->setBrush(on ? QBrush(Qt::NoBrush) : QBrush(Qt::white));
  FCanvas->setBackgroundMode(on ? Qt::TransparentMode : Qt::OpaqueMode);
}

// Uses the mean of the two resolutions and rounds up.
int TQxSheetDrawer::MmToPixels(double mm) const {
  return static_cast<int>(std::ceil(mm / MmPerInch * (FSheet.PpiX + FSheet.PpiY) / 2.0));
}

void TQxSheetDrawer::HorzLine(int y, int x1, int x2) { FCanvas->drawLine(x1, y, x2, y); }
void TQxSheetDrawer::VertLine(int x, int y1, int y2) { FCanvas->drawLine(x, y1, x, y2); }

void TQxSheetDrawer::FrameRect(int left, int top, int right, int bottom) {
  HorzLine(top, left, right);
  HorzLine(bottom, left, right);
  VertLine(left, top, bottom);
  VertLine(right, top, bottom);
}

// Here y is the top of the text and the baseline lies an ascent below it. Opaque text first clears
// its advance times the font's height to the background colour.
void TQxSheetDrawer::TextAt(int x, int y, const QString& text) {
  const QFontMetrics m = FCanvas->fontMetrics();
  if (FOpaqueText) {
    FCanvas->fillRect(QRect(x, y, m.horizontalAdvance(text), m.height()), FCanvas->background());
  }
  FCanvas->drawText(x, y + m.ascent(), text);
}

void TQxSheetDrawer::TextCentred(int x, int y, const QString& text) { TextAt(x - TextWidth(text) / 2, y, text); }

void TQxSheetDrawer::TextRight(int x, int y, const QString& text) { TextAt(x - TextWidth(text), y, text); }

// The painter state is saved and restored, so the clip ends with this text.
void TQxSheetDrawer::TextClipped(int x1, int x2, int y, const QString& text) {
  // Cut to what fits, so that the page's text is what it shows.
  const QString shown = text.left(FittingLength(text, x2 - x1));
  FCanvas->save();
  FCanvas->setClipRect(QRect(x1, y, std::max(0, x2 - x1), FCanvas->fontMetrics().height()), Qt::IntersectClip);
  TextAt(x1, y, shown);
  FCanvas->restore();
}

// Binary search for the longest prefix that still fits with the suffix. The invariant is that a
// prefix of length fits fits and one of length fails does not. Example: a 10-character text that
// does not fit tries 5, then 2 or 7, and so on. If not even one character fits, the result is 0.
int TQxSheetDrawer::FittingLength(const QString& text, int width, const QString& suffix) {
  if (TextWidth(text + suffix) <= width) return static_cast<int>(text.size());
  int fits = 0;
  int fails = static_cast<int>(text.size());
  while (fails - fits > 1) {
    const int n = fits + (fails - fits) / 2;
    (TextWidth(text.left(n) + suffix) <= width ? fits : fails) = n;
  }
  return fits;
}

// A text wider than its box starts at x1 and is clipped on the right.
void TQxSheetDrawer::TextCentredIn(int x1, int x2, int y, const QString& text) {
  const int width = TextWidth(text);
  const int left = width > x2 - x1 ? x1 : x1 + (x2 - x1 - width) / 2;
  FCanvas->save();
  FCanvas->setClipRect(QRect(x1, y, std::max(0, x2 - x1), FCanvas->fontMetrics().height()), Qt::IntersectClip);
  TextAt(left, y, text);
  FCanvas->restore();
}

// --- Documents --------------------------------------------------------------------

int TQxPageTable::SheetOfPage(int page) const {
  // Entry 0 is unused and sheets count from 1; 0 is returned when no sheet holds the page.
  for (std::size_t sheet = 1; sheet < Sheets.size(); ++sheet) {
    const TQxSheetData& s = Sheets[sheet];
    if (s.NumberOfPages > 0 && page >= s.StartsOnPage && page < s.StartsOnPage + s.NumberOfPages) {
      return static_cast<int>(sheet);
    }
  }
  return 0;
}

// The margins are set before any measuring, since the printing area, and so the page count,
// depends on them.
std::unique_ptr<TQxSheetDrawer> SheetDrawerFor(const TQxPreviewEvents& events, int sheet, const TPageDevice& device,
                                               const TQxMargins& margins) {
  if (!events.SheetDrawer) return nullptr;
  std::unique_ptr<TQxSheetDrawer> drawer = events.SheetDrawer(sheet, device);
  if (drawer) {
    drawer->MarginLeft = margins.Left;
    drawer->MarginTop = margins.Top;
    drawer->MarginRight = margins.Right;
    drawer->MarginBottom = margins.Bottom;
  }
  return drawer;
}

// Pages are numbered from 1 over the active sheets in order. Example: sheet 1 with 2 pages, sheet
// 2 inactive and sheet 3 with 3 pages give starts 1 and 3 and a total of 5. Each drawer here is
// made only to count and is then dropped.
TQxPageTable BuildPageTable(const TQxPreviewEvents& events, const TPageDevice& device, const TQxMargins& margins) {
  TQxPageTable table;
  const int sheets = events.NumberOfSheets ? std::max(0, events.NumberOfSheets()) : 0;
  table.Sheets.assign(static_cast<std::size_t>(sheets) + 1, TQxSheetData{});
  for (int sheet = 1; sheet <= sheets; ++sheet) {
    if (!events.SheetIsActive || !events.SheetIsActive(sheet)) continue;
    std::unique_ptr<TQxSheetDrawer> drawer = SheetDrawerFor(events, sheet, device, margins);
    if (!drawer) continue;
    const int pages = std::max(0, drawer->TotalPages());
    if (pages == 0) continue;
    table.Sheets[static_cast<std::size_t>(sheet)] = {table.TotalPages + 1, pages};
    table.TotalPages += pages;
  }
  return table;
}

// Each page gets a fresh drawer, and the document page becomes a page of its sheet: page 4 in a
// sheet starting on page 3 is page 2. The drawer is returned because it holds the recorded
// picture.
std::unique_ptr<TQxSheetDrawer> DrawDocumentPage(const TQxPreviewEvents& events, const TQxPageTable& table, int page,
                                                 const TPageDevice& device, const TQxMargins& margins, bool doingPdf,
                                                 const std::function<void(TQxSheetDrawer&)>& beforeDrawing) {
  const int sheet = table.SheetOfPage(page);
  if (sheet == 0) return nullptr;
  std::unique_ptr<TQxSheetDrawer> drawer = SheetDrawerFor(events, sheet, device, margins);
  if (!drawer) return nullptr;
  drawer->DoingPdf = doingPdf;
  if (beforeDrawing) beforeDrawing(*drawer);
  drawer->Draw(page - table.Sheets[static_cast<std::size_t>(sheet)].StartsOnPage + 1);
  return drawer;
}

// Sheets are always laid out on A4 portrait at 600 ppi, whatever the paper, so the paper only
// lends its colour type and does not move page breaks.
TPageDevice SheetLayoutDevice(const TPageDevice& paper) {
  TPageDevice d = TPageDevice::A4(600);
  d.ColourType = paper.ColourType;
  return d;
}

QRectF PlacedPage(const TPageDevice& page, const TPageDevice& paper, const TQxMargins& margins) {
  // The page and its usable area in the paper's pixels at full size.
  const double sx = static_cast<double>(paper.PpiX) / std::max(1, page.PpiX);
  const double sy = static_cast<double>(paper.PpiY) / std::max(1, page.PpiY);
  const double w = page.PageWidth * sx, h = page.PageHeight * sy;
  // A page or paper with no size gives an empty rectangle.
  if (w <= 0.0 || h <= 0.0 || paper.PageWidth <= 0 || paper.PageHeight <= 0) return {};
  const double left = std::max(page.PrintableLeft, CeilPixels(margins.Left, page.PpiX)) * sx;
  const double top = std::max(page.PrintableTop, CeilPixels(margins.Top, page.PpiY)) * sy;
  const double right = std::max(page.RightStrip(), CeilPixels(margins.Right, page.PpiX)) * sx;
  const double bottom = std::max(page.BottomStrip(), CeilPixels(margins.Bottom, page.PpiY)) * sy;
  const double uw = std::max(1.0, w - left - right), uh = std::max(1.0, h - top - bottom);
  // A paper short of the page by a millimetre at most (A4 in whole points is
  // 0.1 mm narrower) takes it at full size: the sliver lies in the margins.
  const bool fits = w - paper.PageWidth <= paper.PpiX / MmPerInch && h - paper.PageHeight <= paper.PpiY / MmPerInch;
  // The scale is never above 1. It shrinks the page to the paper unless the paper is short by no
  // more than a millimetre (23.6 pixels at 600 ppi), then shrinks further if the usable area would
  // exceed the printable area.
  double k = fits ? 1.0 : std::min({1.0, paper.PageWidth / w, paper.PageHeight / h});
  if (paper.PrintableWidth > 0 && paper.PrintableHeight > 0) {
    k = std::min({k, paper.PrintableWidth / uw, paper.PrintableHeight / uh});
  }
  // Centred on the paper, then moved as little as brings the usable area
  // within the printable area (the reduction above leaves room for it).
  double x = (paper.PageWidth - k * w) / 2.0;
  double y = (paper.PageHeight - k * h) / 2.0;
  if (paper.PrintableWidth > 0 && paper.PrintableHeight > 0) {
    // The lower bound puts the usable area's left edge on the printable left edge; the upper bound
    // puts its right edge on the printable right edge.
    x = std::clamp(x, paper.PrintableLeft - k * left, paper.PrintableLeft + paper.PrintableWidth - k * (left + uw));
    y = std::clamp(y, paper.PrintableTop - k * top, paper.PrintableTop + paper.PrintableHeight - k * (top + uh));
  }
  return QRectF(x, y, k * w, k * h);
}

int ReplayResolution() {
  // Worked out once, on first use.
  static const int resolution = QPicture().logicalDpiY();
  return resolution;
}

// Picture coordinates are the printable area's pixels, so this scale maps it exactly onto the
// target. Save and restore keep the transform from carrying over to the next page.
void ReplayPage(QPainter& painter, const TQxSheetDrawer& drawer, const QRectF& target) {
  const TPageDevice& d = drawer.SheetDevice();
  if (d.PrintableWidth <= 0 || d.PrintableHeight <= 0) return;
  painter.save();
  painter.translate(target.topLeft());
  painter.scale(target.width() / d.PrintableWidth, target.height() / d.PrintableHeight);
  painter.drawPicture(0, 0, drawer.Picture());
  painter.restore();
}

// Returns true without writing when no file name is given, when there are no pages, or when the
// user cancels before the first page; it returns false with a message only on failure.
bool SaveDocumentAsPdf(const TQxPreviewEvents& events, const TPageDevice& paper, const TQxMargins& margins,
                       std::string& error, const std::string& title, const TFileOps& ops) {
  const std::string fileName = events.PdfFileNameQuery ? events.PdfFileNameQuery() : std::string();
  if (fileName.empty()) return true;
  QCoreApplication::processEvents();
  const TPageDevice layout = SheetLayoutDevice(paper);
  const TQxPageTable table = BuildPageTable(events, layout, margins);
  if (table.TotalPages == 0) return true;
  if (events.PdfStart) events.PdfStart();
  TQxEndEvent end(events.PdfEnd);
  // The document is made in memory and written to the file in one safe step.
  QBuffer buffer;
  buffer.open(QIODevice::WriteOnly);
  int written = 0;
  {
    QPdfWriter writer(&buffer);
    writer.setResolution(ReplayResolution());
    writer.setCreator(QStringLiteral("Tovrane"));
    writer.setTitle(QString::fromStdString(title));
    QPainter painter;
    for (int page = 1; page <= table.TotalPages; ++page) {
      QCoreApplication::processEvents();
      if (events.PdfCancelQuery && events.PdfCancelQuery()) break;
      if (events.PdfNewPage) events.PdfNewPage(page, table.TotalPages);
      std::unique_ptr<TQxSheetDrawer> drawer = DrawDocumentPage(events, table, page, layout, margins, true);
      if (!drawer) continue;
      // The paper is turned to each sheet's orientation, so a landscape sheet gets a landscape PDF
      // page. The layout is set before that page is begun.
      const TPageDevice d = paper.Turned(drawer->Orientation);
      // The paper of the device, along the sheet's axes.
      writer.setPageLayout(QPageLayout(QPageSize(QSizeF(d.PageWidth * MmPerInch / d.PpiX, d.PageHeight * MmPerInch / d.PpiY),
                                                 QPageSize::Millimeter),
                                       QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
      // The first page begins the painter; each later page starts a new PDF page.
      if (!painter.isActive() ? !painter.begin(&writer) : !writer.newPage()) {
        error = "The PDF document could not be made.";
        return false;
      }
      // Placed on the paper, scaled explicitly from the paper's pixels to the writer's.
      const double k = static_cast<double>(writer.resolution()) / d.PpiX;
      const QRectF placed = PlacedPage(drawer->SheetDevice(), d, margins);
      ReplayPage(painter, *drawer, QRectF(placed.topLeft() * k, placed.size() * k));
      ++written;
    }
    if (painter.isActive() && !painter.end()) {
      error = "The PDF document could not be made.";
      return false;
    }
  }
  // When no page was written, any existing file is left untouched.
  if (written == 0) return true;  // cancelled before the first page
  const QByteArray bytes = buffer.data();
  const int result = WriteFileSafelyInPieces(
      std::filesystem::path(fileName),
      [&bytes](const TPieceSink& put) { put(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size()))); },
      SleepMilliseconds, ops);
  if (result != SafeWriteResult::Ok) {
    error = "The PDF file could not be written. Check that the folder exists, that you may write to it and that "
            "the disk is not full.";
    return false;
  }
  return true;
}

}  // namespace tovrane
