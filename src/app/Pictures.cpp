#include "Pictures.h"

#include <QImageReader>

// The pictures live in the library's resources, which a static library must
// register itself.
static void InitPictureResources() { Q_INIT_RESOURCE(pictures); }

namespace tovrane::app {

namespace {

void RegisterPictures() {
  static const bool registered = (InitPictureResources(), true);
  (void)registered;
}

// The picture at its natural size, with its @2x form on high-density screens.
QPixmap NaturalPixmap(const QString& name) {
  RegisterPictures();
  const QString path = QStringLiteral(":/pictures/") + name;
  const QSize size = QImageReader(path).size();
  return QIcon(path).pixmap(size.isValid() ? size : QSize(32, 32));
}

}  // namespace

QIcon PictureIcon(const QString& name) {
  RegisterPictures();
  return QIcon(QStringLiteral(":/pictures/") + name);
}

QPixmap LogoPixmap() { return NaturalPixmap(QStringLiteral("logo.png")); }

QPixmap TitlePixmap() { return NaturalPixmap(QStringLiteral("title.png")); }

QIcon ApplicationIcon() {
  RegisterPictures();
  QIcon icon;
  for (int size : {16, 32, 48, 64, 128, 256}) icon.addFile(QStringLiteral(":/pictures/app/tovrane-%1.png").arg(size));
  return icon;
}

}  // namespace tovrane::app
