/*
 * Makes blank white images that record a print resolution, and writes images as PNG. The image is
 * encoded into memory first and the bytes are then handed to WriteFileSafely, whose failure text
 * is passed back to the caller.
 */
#include "ImageFile.h"

#include <algorithm>
#include <cmath>

#include <QBuffer>
#include <QByteArray>
#include <string>

#include "util/FileUtils.h"

namespace tovrane {

QImage WhiteImage(int width, int height, double ppi) {
  // A zero or negative size still gives a 1 x 1 image.
  QImage image(std::max(1, width), std::max(1, height), QImage::Format_RGB32);
  image.fill(Qt::white);
  // Qt stores resolution per metre. For example, 96 ppi / 0.0254 = 3779.5, which rounds to 3780
  // dots per metre.
  const int dpm = static_cast<int>(std::lround(ppi / 0.0254));
  image.setDotsPerMeterX(dpm);
  image.setDotsPerMeterY(dpm);
  return image;
}

bool SaveImageAsPng(const QImage& image, const std::filesystem::path& fileName, const TFileOps& ops,
                    std::string* failure) {
  std::string reason;
  // Stores the reason only when the caller asked for one, and always yields false so that each
  // failure path is a single return.
  const auto fail = [&](std::string why) {
    if (failure != nullptr) *failure = std::move(why);
    return false;
  };
  if (image.isNull()) {
    return fail("there was no image to write (not enough memory to draw it)");
  }
  // Encoded in memory first: a failed encoding never touches the file.
  QByteArray bytes;
  QBuffer buffer(&bytes);
  if (!buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, "PNG")) {
    return fail("the image could not be encoded as PNG");
  }
  if (WriteFileSafely(
          fileName, [&] { return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size())); },
          SleepMilliseconds, ops, {}, &reason) != SafeWriteResult::Ok) {
    return fail(reason);
  }
  return true;
}

}  // namespace tovrane
