#include "ImageFile.h"

#include <algorithm>
#include <cmath>

#include <QBuffer>
#include <QByteArray>
#include <string>

#include "util/FileUtils.h"

namespace tovrane {

QImage WhiteImage(int width, int height, double ppi) {
  QImage image(std::max(1, width), std::max(1, height), QImage::Format_RGB32);
  image.fill(Qt::white);
  const int dpm = static_cast<int>(std::lround(ppi / 0.0254));
  image.setDotsPerMeterX(dpm);
  image.setDotsPerMeterY(dpm);
  return image;
}

bool SaveImageAsPng(const QImage& image, const std::filesystem::path& fileName, const TFileOps& ops) {
  if (image.isNull()) {
    return false;
  }
  // Encoded in memory first: a failed encoding never touches the file.
  QByteArray bytes;
  QBuffer buffer(&bytes);
  if (!buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, "PNG")) {
    return false;
  }
  return WriteFileSafely(
             fileName, [&] { return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size())); },
             SleepMilliseconds, ops) == SafeWriteResult::Ok;
}

}  // namespace tovrane
