/*
 * Holds the shared sheet selection and export choice, each created on first use.
 */
#include "SharedChoices.h"

namespace tovrane::app {

TSheetSelection& SheetSelection() {
  static TSheetSelection selection;
  return selection;
}

int& ExportChoice() {
  static int choice = 1;
  return choice;
}

}  // namespace tovrane::app
