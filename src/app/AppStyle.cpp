#include "AppStyle.h"

#include <QStringList>

namespace tovrane::app {

void InstallFontSubstitutions() {
  const QStringList forTahoma{QStringLiteral("DejaVu Sans"), QStringLiteral("Liberation Sans")};
  const QStringList forArial{QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")};
  QFont::insertSubstitutions(QStringLiteral("Tahoma"), forTahoma);
  QFont::insertSubstitutions(QStringLiteral("Arial"), forArial);
}

QFont DialogFont() {
  QFont font(QStringLiteral("Tahoma"));
  font.setPointSize(8);
  return font;
}

}  // namespace tovrane::app
