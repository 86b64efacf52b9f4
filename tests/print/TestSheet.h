// A sheet for testing the print machinery: a frame round the usable area, a
// heading with the page number, a text in each corner, a bar along the top
// edge (to see which way a page was turned) and a highlighted row, filled
// yellow on a colour device and set in bold italic on a monochrome one.
#pragma once

#include <QColor>

#include "SheetDrawer.h"

namespace tovrane::test {

class TTestSheet final : public TQxSheetDrawer {
 public:
  TTestSheet(const TPageDevice& device, int pages, TPrinterOrientation orientation = TPrinterOrientation::poPortrait)
      : TQxSheetDrawer(device), FPages(pages) {
    Orientation = orientation;
  }
  int NumberOfPages() override { return FPages; }

  static QString Heading(int page, int pages) { return QStringLiteral("Tovrane test sheet, page %1 of %2").arg(page).arg(pages); }

 protected:
  void DrawPage(int page) override {
    const int w = PrintingWidth();
    const int h = PrintingHeight();
    FrameRect(0, 0, w - 1, h - 1);
    Canvas().fillRect(0, 0, w, MmToPixels(4), Qt::black);
    SetFont(QStringLiteral("Arial"), 14);
    SetBold(true);
    TextCentred(w / 2, MmToPixels(8), Heading(page, FPages));
    SetFont(QStringLiteral("Arial"), 10);
    TextAt(MmToPixels(3), MmToPixels(20), QStringLiteral("TopLeftCorner"));
    TextRight(w - MmToPixels(3), MmToPixels(20), QStringLiteral("TopRightCorner"));
    TextAt(MmToPixels(3), h - MmToPixels(10), QStringLiteral("BottomLeftCorner"));
    TextRight(w - MmToPixels(3), h - MmToPixels(10), QStringLiteral("BottomRightCorner"));
    const int row = MmToPixels(40);
    if (ColourType() == 1) {
      SetBold(true);
      SetItalic(true);
    } else {
      Canvas().fillRect(MmToPixels(3), row, w - MmToPixels(6), LineHeight(), QColor(255, 255, 0));
      SetTransparentText(true);
    }
    TextAt(MmToPixels(5), row, QStringLiteral("HighlightedRow"));
  }

 private:
  int FPages;
};

}  // namespace tovrane::test
