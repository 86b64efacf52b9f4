// No window test may wait on a modal event loop: a dialog that no script
// answers fails the running test and is cancelled at once.
#include <gtest/gtest.h>

#include <QDialog>

#include "ModalSeam.h"

namespace {

const tovrane::app::TModalAnswererScope NoBlockingDialogs([](QDialog& dialog) {
  ADD_FAILURE() << "a dialog no test answers: " << dialog.objectName().toStdString() << " \""
                << dialog.windowTitle().toStdString() << "\"";
  return static_cast<int>(QDialog::Rejected);
});

}  // namespace
