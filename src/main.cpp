// tovrane: the desktop application. An optional project file to open after
// the start-up windows; --screenshot FILE shows the main window on the
// project without the title picture and the statement, saves a picture of
// it and ends (documentation and headless checks).
#include <QApplication>
#include <QCommandLineParser>
#include <QTimer>
#include <cstdio>
#include <optional>

#include "AppStyle.h"
#include "Main.h"
#include "MessageBox.h"
#include "ModalSeam.h"
#include "Version.h"
#include "Wiring.h"

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  tovrane::app::PrepareApplication();

  QCommandLineParser parser;
  parser.setApplicationDescription(QStringLiteral("Design of buried concrete pipelines to AS/NZS 3725:2007."));
  parser.addHelpOption();
  parser.addVersionOption();
  parser.addPositionalArgument(QStringLiteral("project"), QStringLiteral("A project file (.ppr) to open."),
                               QStringLiteral("[project]"));
  const QCommandLineOption screenshot(
      QStringLiteral("screenshot"),
      QStringLiteral("Show the main window on the project without the start-up windows, save a picture of it "
                     "to FILE (PNG) and end."),
      QStringLiteral("FILE"));
  parser.addOption(screenshot);
  parser.process(application);
  if (parser.positionalArguments().size() > 1) {
    std::fprintf(stderr, "tovrane: only the first project file is opened\n");
  }

  tovrane::app::TStartOptions options;
  if (!parser.positionalArguments().isEmpty()) options.ProjectFile = parser.positionalArguments().first();
  const QString picture = parser.value(screenshot);
  options.SkipIntro = !picture.isEmpty();
  options.SaveSettings = picture.isEmpty();

  // Nobody is there to answer a dialog while the picture is made: each one
  // is reported on standard error and cancelled.
  std::optional<tovrane::app::TModalAnswererScope> headless;
  if (options.SkipIntro) {
    headless.emplace([](QDialog& dialog) {
      QString text = dialog.windowTitle();
      if (auto* box = qobject_cast<tovrane::app::TMessageForm*>(&dialog)) text += QStringLiteral(": ") + box->Text();
      std::fprintf(stderr, "tovrane: %s\n", qPrintable(text.simplified()));
      return static_cast<int>(QDialog::Rejected);
    });
  }

  tovrane::ConnectApplicationWindows();
  tovrane::app::TMainForm window(options);
  int pictureResult = 1;  // until the picture is written
  if (!picture.isEmpty()) {
    QObject::connect(&window, &tovrane::app::TMainForm::startupFinished, &window, [&] {
      // Let the window lay itself out and paint before it is grabbed.
      QTimer::singleShot(200, &window, [&] {
        pictureResult = window.grab().save(picture, "PNG") ? 0 : 1;
        if (pictureResult != 0) {
          std::fprintf(stderr, "tovrane: the picture could not be written to %s\n", qPrintable(picture));
        } else if (!options.ProjectFile.isEmpty() && !window.FirstProjectOpened()) {
          // The picture shows a new project instead of the one asked for.
          pictureResult = 1;
        }
        QCoreApplication::exit(pictureResult);
      });
    });
  }
  window.show();
  const int result = application.exec();
  return picture.isEmpty() ? result : pictureResult;
}
