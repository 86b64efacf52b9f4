#include "ImageFile.h"

#include <QBuffer>
#include <QByteArray>
#include <string>

#include "util/FileUtils.h"

namespace tovrane {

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
