// Prints the two-page test sheet on a printer queue through the preview's
// printing, as the print button does:
//   print_test_sheet QUEUE
#include <QGuiApplication>
#include <QPrinter>
#include <QPrinterInfo>
#include <cstdio>

#include "PrintPreview.h"
#include "TestSheet.h"

// Exits with 2 on wrong usage, with 1 when the queue is unknown or printing cannot start, and with
// 0 otherwise.
int main(int argc, char** argv) {
  QGuiApplication application(argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: print_test_sheet QUEUE\n");
    return 2;
  }
  const QString queue = QString::fromLocal8Bit(argv[1]);
  // With TOVRANE_PRINT_TO_FILE set, output goes to that PDF file instead, so the queue does not
  // have to exist.
  if (!qEnvironmentVariableIsSet("TOVRANE_PRINT_TO_FILE") && QPrinterInfo::printerInfo(queue).isNull()) {
    std::fprintf(stderr, "print_test_sheet: no printer \"%s\"\n", argv[1]);
    return 1;
  }
  QPrinter printer(QPrinter::HighResolution);
  printer.setPrinterName(queue);
  if (qEnvironmentVariableIsSet("TOVRANE_PRINT_TO_FILE")) {
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(qEnvironmentVariable("TOVRANE_PRINT_TO_FILE"));
  }
  printer.setPageSize(QPageSize(QPageSize::A4));
  tovrane::TQxPreviewEvents events;
  // One sheet, always active, drawn as a two-page test sheet.
  events.NumberOfSheets = [] { return 1; };
  events.SheetIsActive = [](int) { return true; };
  events.SheetDrawer = [](int, const tovrane::TPageDevice& device) -> std::unique_ptr<tovrane::TQxSheetDrawer> {
    return std::make_unique<tovrane::test::TTestSheet>(device, 2);
  };
  // Reports the printer's name on stdout and returns the job's title.
  events.PrintStart = [](const std::string& name) {
    std::printf("printing on %s\n", name.c_str());
    return std::string("Tovrane - test sheet");
  };
  if (!tovrane::print::PrintDocument(printer, events, {})) {
    std::fprintf(stderr, "print_test_sheet: the printer could not be started\n");
    return 1;
  }
  return 0;
}
