#include "AppStyle.h"

#include <QApplication>
#include <QFontMetrics>
#include <QLocale>
#include <QStringList>
#include <clocale>

#include "MessageBox.h"
#include "Pictures.h"
#include "Version.h"

namespace tovrane::app {

void InstallFontSubstitutions() {
  const QStringList forTahoma{QStringLiteral("DejaVu Sans"), QStringLiteral("Liberation Sans")};
  const QStringList forArial{QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")};
  QFont::insertSubstitutions(QStringLiteral("Tahoma"), forTahoma);
  QFont::insertSubstitutions(QStringLiteral("Arial"), forArial);
}

void PrepareApplication() {
  InstallFontSubstitutions();
  std::setlocale(LC_NUMERIC, "C");
  QLocale::setDefault(QLocale::c());
  QApplication::setApplicationName(QString::fromUtf8(version::ProductName));
  QApplication::setOrganizationName(QString::fromUtf8(version::CompanyName));
  // The desktop entry it is installed with, for the desktop to match its windows.
  QGuiApplication::setDesktopFileName(QStringLiteral("com.qora.tovrane"));
  QApplication::setApplicationVersion(QString::fromUtf8(version::VersionString));
  QApplication::setWindowIcon(ApplicationIcon());
  // The core's messages (a repaired file, a library that could not be read)
  // reach the engineer in the message box.
  static TMessageBoxUserMessages messages;
  SetUserMessages(&messages);
}

QFont DialogFont() {
  QFont font(QStringLiteral("Tahoma"));
  font.setPointSize(8);
  return font;
}

}  // namespace tovrane::app

namespace tovrane::app {

int CaptionWidth(const QString& caption) {
  // Title bars commonly use the desktop's font in bold, a little larger than
  // a dialog's; the icon and the close button take about 140 pixels more.
  QFont font = QApplication::font();
  font.setBold(true);
  font.setPointSizeF(font.pointSizeF() * 1.2);
  return QFontMetrics(font).horizontalAdvance(caption) + 140;
}

}  // namespace tovrane::app
