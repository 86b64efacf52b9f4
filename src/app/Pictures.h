// The pictures built into the program (logo, title picture, icons), from
// the program's resources.
#pragma once

#include <QIcon>
#include <QPixmap>
#include <QString>

namespace tovrane::app {

// A picture of the resources (":/pictures/<name>"), registering them first.
QIcon PictureIcon(const QString& name);

// The logo as shown on screen (header strip, About box).
QPixmap LogoPixmap();
// The start-up title picture.
QPixmap TitlePixmap();
// The application icon in all its sizes.
QIcon ApplicationIcon();

}  // namespace tovrane::app
