// The installation drawing of a design as an ASCII DXF file: a template
// ("Export.dat" beside the program) is copied and the drawing's LINE, CIRCLE
// and associative HATCH entities are written into its ENTITIES section.
// Drawing units are millimetres.
#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "model/Design.h"
#include "util/FileUtils.h"

namespace tovrane {

inline constexpr const char* DxfTemplateFileName = "Export.dat";
inline constexpr const char* DxfNotCreated =
    "An error occurred while generating the DXF file. The DXF file could not be created.";
inline constexpr const char* DxfPartial =
    "An error occurred while generating the DXF file. The DXF file only contains a partial drawing.";

// One hatch boundary vertex; b is the bulge of the edge that starts here.
struct TDxfPoint {
  double x = 0.0, y = 0.0, b = 0.0;
};

// A hatch pattern definition item: a group code and its value.
struct TDxfPatternItem {
  int code;
  double value;
};

// The smallest rectangle round what has been drawn.
struct TDxfExtents {
  double minX = 0.0, minY = 0.0, maxX = 0.0, maxY = 0.0;
  bool empty = true;
  void Add(double x, double y);
};

// One closed boundary path of a hatch: its vertices, the handles of the
// entities that form it, and a seed point inside it.
struct TDxfPath {
  std::vector<TDxfPoint> vertices;
  std::vector<int> objects;
  TDxfPoint seed;
};

// One group of a DXF file: its code and its value as it stands.
struct TDxfPair {
  int code = 0;
  std::string value;
};

// A template that is no DXF template; the text says why.
class EDxfTemplate : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Splits a template's text into its groups up to and including the start of
// its ENTITIES section, and those from there to its EOF. EDxfTemplate when it
// cannot be.
void SplitDxfTemplate(const std::string& text, std::vector<TDxfPair>& head, std::vector<TDxfPair>& tail);
// The header's drawing extents and the active viewport set to the drawing,
// so that a CAD program opens showing the whole of it.
void FitDxfView(std::vector<TDxfPair>& head, const TDxfExtents& e);

class TDxfExporter {
 public:
  TDxfExporter();

  // Writes the drawing of the design to the file (replaced if it exists).
  // Errors are reported through the user messages; true when a file was written.
  bool ExportToDxf(const TDesign& aDesign, const std::filesystem::path& dxfOutName,
                   const TFileOps& ops = TFileOps::Real());

  // The template; by default "Export.dat" in the program's folder.
  void SetTemplatePath(const std::filesystem::path& path) { FTemplatePath = path; }

  // Number formats of the file.
  static std::string FormatHandle(int n);
  static std::string FormatInt6(int n);
  static std::string FormatInt9(int n);
  static std::string FormatReal(double x);

  // Hatch pattern scales of a nominal diameter (mm).
  struct TScales {
    double Cp, Ns, Bz, Hz, Sz, Oz, Bf;
  };
  static TScales HatchScales(int nominalDiameter);

  // --- Writer operations (public for the drawing code and the tests) ---------
  void WritePair(int groupCode, const std::string& value);
  int WriteLine(const std::string& layer, double x1, double y1, double x2, double y2);
  int WriteCircle(const std::string& layer, double cx, double cy, double r);
  void WriteHatch(const std::string& pattern, const std::vector<TDxfPatternItem>& items, double scale,
                  double angle, const std::vector<TDxfPath>& paths);
  void WriteRingHatch(const std::string& pattern, const std::vector<TDxfPatternItem>& items, double scale,
                      double angle, const TDxfPath& outer, const TDxfPath& inner);
  // A TEXT on the layer, its insertion point at its left foot; height and
  // rotation (degrees anticlockwise) in drawing units. Characters beyond ASCII
  // are written as \U+XXXX.
  int WriteText(const std::string& layer, double x, double y, double height, double rotation, const std::string& text);
  // Starts the entities of a new output (for tests of the writer alone), the
  // first of them with that handle.
  void StartEntities(int firstHandle = FirstEntityHandle) {
    FOut.clear();
    FEntityHandle = firstHandle;
    FExtents = {};
  }
  int NextHandle() const noexcept { return FEntityHandle; }
  void TakeOutput(std::string& out) { out = std::move(FOut); FOut.clear(); }
  const std::string& Output() const noexcept { return FOut; }
  // The extents of the lines, circles and hatch boundaries written since the start.
  const TDxfExtents& Extents() const noexcept { return FExtents; }
  void MarkPartial() { FError = true; }

  static constexpr int FirstEntityHandle = 0x100;

 private:
  void WriteEntityStart(const char* type, const std::string& layer, const char* subclass);
  void WriteReal(int groupCode, double v) { WritePair(groupCode, FormatReal(v)); }
  void WriteInt(int groupCode, int v);
  void WritePatternAndSeeds(const std::vector<TDxfPatternItem>& items, double scale, double angle,
                            const std::vector<TDxfPoint>& seeds);
  void DrawDesign(const TDesign& design);

  std::filesystem::path FTemplatePath;
  std::string FOut;
  TDxfExtents FExtents;
  int FEntityHandle = FirstEntityHandle;
  bool FError = false;
};

}  // namespace tovrane
