// Renders the program's pictures from their SVG sources into PNG files and
// writes the Qt resource file that lists them:
//   QT_QPA_PLATFORM=offscreen build/bin/make-pictures resources/pictures/src resources/pictures
//
// Resource names. The resource file puts every picture under the prefix
// "/pictures"; its path below that prefix is its path below the output folder.
// The SVG source has the same path below the source folder, with ".svg" for
// ".png" and without the size suffix or "@2x". Names in capitals are the names
// the program asks for by name; "@2x" is the same picture at twice the size
// for 200 % screens.
//
//   :/pictures/QORA24.png, QORA16.png, QORA08.png,   720 x 240  printed-sheet logo: one render
//              QORAGS.png, QORABW.png                           on white reduced to 24-bit,
//                                                               16-bit (RGB565), 8-bit indexed
//                                                               (256 colours), grey, and black
//                                                               on white            (logo.svg)
//   :/pictures/logo.png (+ @2x)                      120 x 40   header strip, About box
//   :/pictures/title.png (+ @2x)                     480 x 300  start-up title picture
//   :/pictures/Page1.png ... Page5.png (+ @2x)       360 x 40   design dialog page headings
//   :/pictures/JTFJ.png, JTJPJ.png, JTRRJ.png        180 x 120  joint of the chosen joint type
//   :/pictures/BSFJ.png, BSJPJ.png, BSRRJ.png,       180 x 120  barrels: D, Ic, socket
//              BMRRJ.png (+ @2x)
//   :/pictures/POPERP.png, POLONG.png, POSKEW.png    150 x 100  pipeline orientation to traffic
//   :/pictures/wheel-dimensions.png (+ @2x)          200 x 140  wheel length A, width B, spacing G
//   :/pictures/list/joint-<code>.png (+ @2x)          48 x 32   joint type list, codes 1..3
//   :/pictures/list/installation-<code>.png (+ @2x)   48 x 32   installation list, codes 1..6
//   :/pictures/toolbar/<name>-<size>.png             16, 32, 64 new, open, save, vehicles, specs,
//                                                               schedule, preferences, help, exit
//   :/pictures/app/tovrane-<size>.png                16, 32, 48, 64, 128, 256  application icon
//
// A square icon may have a hand-tuned version for one size beside its source:
// "toolbar/vehicles-16.svg" replaces "toolbar/vehicles.svg" for the 16-pixel
// render only, so that its lines fall on whole pixels.
//
// Every source must render without a warning from the SVG renderer and in
// the proportions of its target; otherwise nothing is written for it and the
// program ends with 1. PNG files in the output folder that no source makes
// any more are reported, not removed.
#include <QByteArray>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QList>
#include <QMap>
#include <QPainter>
#include <QSaveFile>
#include <QString>
#include <QStringList>
#include <QSvgRenderer>
#include <QtGlobal>

#include <algorithm>
#include <array>
#include <cmath>
#include <iostream>
#include <vector>

namespace {

enum class Background { Transparent, White };

struct Render {
  QString source;  // below the source folder, without ".svg"
  QString target;  // below the output folder, without ".png"
  int width;
  int height;
  Background background;
};

// Pictures of one fixed size, written at 1x and at 2x ("@2x").
struct FixedPicture {
  const char* name;
  int width;
  int height;
  Background background;
};

constexpr FixedPicture FixedPictures[] = {
    {"logo", 120, 40, Background::Transparent},
    {"title", 480, 300, Background::White},
    {"Page1", 360, 40, Background::Transparent},
    {"Page2", 360, 40, Background::Transparent},
    {"Page3", 360, 40, Background::Transparent},
    {"Page4", 360, 40, Background::Transparent},
    {"Page5", 360, 40, Background::Transparent},
    {"JTFJ", 180, 120, Background::Transparent},
    {"JTJPJ", 180, 120, Background::Transparent},
    {"JTRRJ", 180, 120, Background::Transparent},
    {"BSFJ", 180, 120, Background::Transparent},
    {"BSJPJ", 180, 120, Background::Transparent},
    {"BSRRJ", 180, 120, Background::Transparent},
    {"BMRRJ", 180, 120, Background::Transparent},
    {"POPERP", 150, 100, Background::Transparent},
    {"POLONG", 150, 100, Background::Transparent},
    {"POSKEW", 150, 100, Background::Transparent},
    {"wheel-dimensions", 200, 140, Background::Transparent},
    {"list/joint-1", 48, 32, Background::Transparent},
    {"list/joint-2", 48, 32, Background::Transparent},
    {"list/joint-3", 48, 32, Background::Transparent},
    {"list/installation-1", 48, 32, Background::Transparent},
    {"list/installation-2", 48, 32, Background::Transparent},
    {"list/installation-3", 48, 32, Background::Transparent},
    {"list/installation-4", 48, 32, Background::Transparent},
    {"list/installation-5", 48, 32, Background::Transparent},
    {"list/installation-6", 48, 32, Background::Transparent},
};

constexpr std::array<const char*, 9> ToolbarIcons = {"new",      "open",        "save", "vehicles", "specs",
                                                     "schedule", "preferences", "help", "exit"};
constexpr std::array<int, 3> ToolbarSizes = {16, 32, 64};
constexpr std::array<int, 6> ApplicationIconSizes = {16, 32, 48, 64, 128, 256};

// The printed-sheet logo: one render, reduced to the colour depths a printer may ask for.
constexpr int PrintLogoWidth = 720;
constexpr int PrintLogoHeight = 240;

std::vector<Render> AllRenders() {
  std::vector<Render> renders;
  auto addFixed = [&](const QString& name, int w, int h, Background bg) {
    renders.push_back({name, name, w, h, bg});
    renders.push_back({name, name + "@2x", 2 * w, 2 * h, bg});
  };
  for (const FixedPicture& p : FixedPictures) {
    addFixed(p.name, p.width, p.height, p.background);
  }
  for (const char* icon : ToolbarIcons) {
    for (int size : ToolbarSizes) {
      const QString base = QStringLiteral("toolbar/") + icon;
      renders.push_back({base, QStringLiteral("%1-%2").arg(base).arg(size), size, size, Background::Transparent});
    }
  }
  for (int size : ApplicationIconSizes) {
    renders.push_back({"app/tovrane", QStringLiteral("app/tovrane-%1").arg(size), size, size,
                       Background::Transparent});
  }
  return renders;
}

// Warnings of the SVG renderer (unknown elements, bad attributes) are faults
// of a source: they are counted, and a source that caused one is refused.
int svgWarnings = 0;
QtMessageHandler defaultHandler = nullptr;

void CountSvgWarnings(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (type != QtDebugMsg && type != QtInfoMsg && context.category != nullptr &&
      QByteArray(context.category).startsWith("qt.svg")) {
    ++svgWarnings;
  }
  if (defaultHandler != nullptr) {
    defaultHandler(type, context, message);
  }
}

QString SourceFile(const QDir& sources, const QString& source, int size) {
  // A hand-tuned small version of an icon is preferred for its own size.
  const QString tuned = sources.filePath(QStringLiteral("%1-%2.svg").arg(source).arg(size));
  if (size > 0 && QFileInfo::exists(tuned)) {
    return tuned;
  }
  return sources.filePath(source + ".svg");
}

bool RenderSvg(const QString& file, int width, int height, Background background, QImage& image) {
  const int before = svgWarnings;
  QSvgRenderer renderer(file);
  if (!renderer.isValid() || svgWarnings != before) {
    std::cerr << "make-pictures: " << file.toStdString() << " is not a valid picture\n";
    return false;
  }
  const QRectF box = renderer.viewBoxF();
  const double sourceRatio = box.width() / box.height();
  const double targetRatio = static_cast<double>(width) / height;
  if (std::abs(sourceRatio / targetRatio - 1.0) > 0.01) {
    std::cerr << "make-pictures: " << file.toStdString() << " is " << box.width() << " x " << box.height()
              << ", not in the proportion of " << width << " x " << height << "\n";
    return false;
  }
  image = QImage(width, height, QImage::Format_ARGB32_Premultiplied);
  image.fill(background == Background::White ? Qt::white : Qt::transparent);
  QPainter painter(&image);
  painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
  renderer.render(&painter, QRectF(0, 0, width, height));
  painter.end();
  if (svgWarnings != before) {
    std::cerr << "make-pictures: " << file.toStdString() << " drew with warnings\n";
    return false;
  }
  image = image.convertToFormat(background == Background::White ? QImage::Format_RGB32 : QImage::Format_ARGB32);
  return true;
}

bool Save(const QImage& image, const QDir& output, const QString& target, QStringList& written) {
  const QString relative = target + ".png";
  const QString file = output.filePath(relative);
  if (!QDir().mkpath(QFileInfo(file).absolutePath()) || !image.save(file, "PNG")) {
    std::cerr << "make-pictures: cannot write " << file.toStdString() << "\n";
    return false;
  }
  written.append(relative);
  return true;
}

// A palette of at most 256 colours by median cut: the colour box holding the
// most pixels over the widest channel is split at its median until there are
// enough boxes; each box gives the mean of its pixels. Flat areas of the logo
// keep their exact colour, and the anti-aliased edges share the rest.
QList<QRgb> MedianCutPalette(const QImage& image, int colours) {
  struct Entry {
    std::array<int, 3> c;
    long long count;
  };
  QMap<QRgb, long long> histogram;
  for (int y = 0; y < image.height(); ++y) {
    const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    for (int x = 0; x < image.width(); ++x) {
      ++histogram[line[x] | 0xff000000u];
    }
  }
  std::vector<Entry> entries;
  for (auto it = histogram.cbegin(); it != histogram.cend(); ++it) {
    entries.push_back({{qRed(it.key()), qGreen(it.key()), qBlue(it.key())}, it.value()});
  }
  QList<QRgb> palette;
  if (static_cast<int>(entries.size()) <= colours) {
    for (const Entry& e : entries) {
      palette.append(qRgb(e.c[0], e.c[1], e.c[2]));
    }
    return palette;
  }
  struct Box {
    size_t begin, end;  // range in entries
  };
  auto population = [&](const Box& b) {
    long long n = 0;
    for (size_t i = b.begin; i < b.end; ++i) n += entries[i].count;
    return n;
  };
  auto widest = [&](const Box& b, int& channel) {
    int best = -1;
    for (int ch = 0; ch < 3; ++ch) {
      int lo = 255, hi = 0;
      for (size_t i = b.begin; i < b.end; ++i) {
        lo = std::min(lo, entries[i].c[ch]);
        hi = std::max(hi, entries[i].c[ch]);
      }
      if (hi - lo > best) {
        best = hi - lo;
        channel = ch;
      }
    }
    return best;
  };
  std::vector<Box> boxes = {{0, entries.size()}};
  while (static_cast<int>(boxes.size()) < colours) {
    // The box to split: the most pixels among the boxes that still span a range.
    int pick = -1;
    long long pickPopulation = -1;
    for (size_t i = 0; i < boxes.size(); ++i) {
      int channel = 0;
      if (boxes[i].end - boxes[i].begin < 2 || widest(boxes[i], channel) == 0) continue;
      const long long n = population(boxes[i]) * widest(boxes[i], channel);
      if (n > pickPopulation) {
        pickPopulation = n;
        pick = static_cast<int>(i);
      }
    }
    if (pick < 0) break;
    Box box = boxes[pick];
    int channel = 0;
    widest(box, channel);
    std::sort(entries.begin() + static_cast<std::ptrdiff_t>(box.begin),
              entries.begin() + static_cast<std::ptrdiff_t>(box.end),
              [channel](const Entry& a, const Entry& b) { return a.c[channel] < b.c[channel]; });
    const long long half = population(box) / 2;
    long long running = 0;
    size_t cut = box.begin;
    while (cut < box.end - 1 && running + entries[cut].count <= half) {
      running += entries[cut].count;
      ++cut;
    }
    cut = std::clamp(cut, box.begin + 1, box.end - 1);
    boxes[pick] = {box.begin, cut};
    boxes.push_back({cut, box.end});
  }
  for (const Box& b : boxes) {
    double sum[3] = {0, 0, 0};
    long long n = 0;
    for (size_t i = b.begin; i < b.end; ++i) {
      for (int ch = 0; ch < 3; ++ch) sum[ch] += static_cast<double>(entries[i].c[ch]) * entries[i].count;
      n += entries[i].count;
    }
    palette.append(qRgb(static_cast<int>(std::lround(sum[0] / n)), static_cast<int>(std::lround(sum[1] / n)),
                        static_cast<int>(std::lround(sum[2] / n))));
  }
  return palette;
}

// Black on white: every pixel darker than near-white is ink. The logo is
// drawn so that each of its colours reads as ink, so nothing of it is lost.
QImage BlackOnWhite(const QImage& rgb) {
  const QImage grey = rgb.convertToFormat(QImage::Format_Grayscale8);
  QImage mono(rgb.size(), QImage::Format_Mono);
  mono.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0)});
  for (int y = 0; y < grey.height(); ++y) {
    const uchar* line = grey.constScanLine(y);
    for (int x = 0; x < grey.width(); ++x) {
      mono.setPixel(x, y, line[x] < 200 ? 1 : 0);
    }
  }
  return mono;
}

bool WritePrintLogos(const QDir& sources, const QDir& output, QStringList& written) {
  QImage logo;
  if (!RenderSvg(sources.filePath("logo.svg"), PrintLogoWidth, PrintLogoHeight, Background::White, logo)) {
    return false;
  }
  const QImage rgb = logo.convertToFormat(QImage::Format_RGB32);
  return Save(rgb.convertToFormat(QImage::Format_RGB888), output, "QORA24", written) &&
         Save(rgb.convertToFormat(QImage::Format_RGB16), output, "QORA16", written) &&
         Save(rgb.convertToFormat(QImage::Format_Indexed8, MedianCutPalette(rgb, 256), Qt::ThresholdDither),
              output, "QORA08", written) &&
         Save(rgb.convertToFormat(QImage::Format_Grayscale8), output, "QORAGS", written) &&
         Save(BlackOnWhite(rgb), output, "QORABW", written);
}

bool WriteQrc(const QDir& output, const QString& name, const QStringList& files) {
  QByteArray text = "<!DOCTYPE RCC>\n<RCC version=\"1.0\">\n  <qresource prefix=\"/pictures\">\n";
  for (const QString& file : files) {
    text += "    <file>" + file.toUtf8() + "</file>\n";
  }
  text += "  </qresource>\n</RCC>\n";
  QSaveFile qrc(output.filePath(name));
  if (!qrc.open(QIODevice::WriteOnly) || qrc.write(text) != text.size() || !qrc.commit()) {
    std::cerr << "make-pictures: cannot write " << qrc.fileName().toStdString() << "\n";
    return false;
  }
  return true;
}

// The window pictures go with the application, the logos of the printed
// sheets with the drawings (the command-line tool prints without windows).
bool WriteResourceFile(const QDir& output, QStringList written) {
  written.sort();
  QStringList logos;
  QStringList pictures;
  for (const QString& file : written) (file.startsWith(QStringLiteral("QORA")) ? logos : pictures) << file;
  return WriteQrc(output, QStringLiteral("pictures.qrc"), pictures) && WriteQrc(output, QStringLiteral("logos.qrc"), logos);
}

// PNG files in the output folder that no source produced any more.
void ReportStrayPictures(const QDir& output, const QStringList& written) {
  const QStringList subfolders = {".", "list", "toolbar", "app"};
  for (const QString& sub : subfolders) {
    const QDir dir(output.filePath(sub));
    for (const QString& name : dir.entryList({"*.png"}, QDir::Files)) {
      const QString relative = sub == "." ? name : sub + "/" + name;
      if (!written.contains(relative)) {
        std::cerr << "make-pictures: " << relative.toStdString() << " is not made by any source any more\n";
      }
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "Usage: make-pictures SOURCE-FOLDER OUTPUT-FOLDER\n";
    return 2;
  }
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
  }
  QGuiApplication app(argc, argv);
  defaultHandler = qInstallMessageHandler(CountSvgWarnings);

  const QDir sources(QString::fromLocal8Bit(argv[1]));
  const QDir output(QString::fromLocal8Bit(argv[2]));
  if (!sources.exists()) {
    std::cerr << "make-pictures: no source folder " << argv[1] << "\n";
    return 1;
  }

  bool ok = true;
  QStringList written;
  for (const Render& r : AllRenders()) {
    // Square icons may have a tuned source for their size; other pictures never do.
    const int size = r.width == r.height && !r.target.endsWith("@2x") ? r.width : 0;
    QImage image;
    if (!RenderSvg(SourceFile(sources, r.source, size), r.width, r.height, r.background, image) ||
        !Save(image, output, r.target, written)) {
      ok = false;
    }
  }
  ok = WritePrintLogos(sources, output, written) && ok;
  if (!ok) {
    return 1;
  }
  ReportStrayPictures(output, written);
  return WriteResourceFile(output, written) ? 0 : 1;
}
