// Image files written the way every file of the program is written: through
// a temporary file in the target's folder, renamed over the target at the end.
#pragma once

#include <QImage>
#include <filesystem>
#include <string>

#include "util/FileUtils.h"

namespace tovrane {

// A white image of that size (at least 1 x 1) that records its resolution.
QImage WhiteImage(int width, int height, double ppi);

// Writes the image as a PNG file; false when it could not be encoded or
// written, with any previous file at the path left as it was; with failure
// given, why not in words for the user (what the system said), the file
// itself left for the caller to name.
bool SaveImageAsPng(const QImage& image, const std::filesystem::path& fileName,
                    const TFileOps& ops = TFileOps::Real(), std::string* failure = nullptr);

}  // namespace tovrane
