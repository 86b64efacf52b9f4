/*
 * Writes a long section as an ASCII DXF by merging a template with drawn entities.
 * WriteLongSectionDxf reads the template and splits it into the groups before and after the
 * entities. It takes the first free handle from $HANDSEED, adds six layer records to the LAYER
 * table from that handle on, and has TLongSectionDxfDrawing write lines and texts with the handles
 * that follow. The seed is then moved past the last handle used, the view fitted to the drawing,
 * and head, entities and tail joined and written through the safe write. Every drawn y passes
 * through Y, which exaggerates levels about a whole-metre datum.
 */
#include "export/LongSectionDxf.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "export/DxfOut.h"
#include "model/DesignTypes.h"
#include "util/Format.h"
#include "util/ProgramFolder.h"

namespace tovrane {

namespace {

// Scales that are zero or negative fall back to these, both here and in LongSectionExaggeration,
// so the drawing and its explanatory text agree.
constexpr int DefaultHorizontal = 500;
constexpr int DefaultVertical = 50;
constexpr double LevelMargin = 0.3;  // m above the obverts where a structure has no rim or ground

// The layers added to the template's table, with their colours (AutoCAD colour index).
struct TLayerColour {
  const char* Name;
  int Colour;
};
// The same six names, in the same order, as LongSectionDxfLayers in the header; the size of this
// array is also what the LAYER table's record count is raised by.
constexpr TLayerColour LayerColours[] = {{"GROUND", 34}, {"PIPE", 7}, {"STRUCTURES", 5},
                                         {"TEXT", 7},    {"BANDS", 3}, {"GRID", 8}};

// The value of the first group of that code after the header variable named.
std::string* HeaderValue(std::vector<TDxfPair>& head, const char* variable, int code) {
  for (std::size_t i = 0; i < head.size(); ++i) {
    // Group code 9 names a header variable; its value groups follow until the next 9 or 0 group.
    if (head[i].code != 9 || head[i].value != variable) continue;
    for (std::size_t j = i + 1; j < head.size() && head[j].code != 9 && head[j].code != 0; ++j) {
      if (head[j].code == code) return &head[j].value;
    }
  }
  // Null when the variable is absent or has no group of that code; callers treat that as a
  // template they cannot use.
  return nullptr;
}

// The layers added to the template's LAYER table (the count of its records
// raised), handles from `handle` on.
void AddLayers(std::vector<TDxfPair>& head, int& handle) {
  for (std::size_t i = 0; i + 1 < head.size(); ++i) {
    // Only a "0 TABLE" group directly followed by "2 LAYER" opens the layer table.
    if (head[i].code != 0 || head[i].value != "TABLE" || head[i + 1].code != 2 || head[i + 1].value != "LAYER") continue;
    std::string owner = "0";
    std::size_t count = 0;
    std::size_t end = i + 2;
    // Runs past the table's own groups and all of its LAYER records to the first 0 group of
    // another kind, which in a whole table is ENDTAB.
    for (; end < head.size() && !(head[end].code == 0 && head[end].value != "LAYER"); ++end) {
      // Only a handle seen before the count group is taken, so the table's own handle becomes the
      // owner (330) of each new record, not the handle of an existing layer; "0" stays when there
      // is none.
      if (head[end].code == 5 && owner == "0" && count == 0) owner = head[end].value;
      // The index of the table's count group; left 0 when there is none, which is safe as a
      // sentinel because the scan starts at i + 2.
      if (head[end].code == 70 && count == 0) count = end;
    }
    if (end >= head.size() || head[end].value != "ENDTAB") throw EDxfTemplate("its LAYER table does not end");
    std::vector<TDxfPair> records;
    for (const TLayerColour& layer : LayerColours) {
      // Each record takes the next handle, so `handle` leaves this function six past where it came
      // in, ready for the entities.
      records.insert(records.end(), {{0, "LAYER"},
                                     {5, TDxfExporter::FormatHandle(handle++)},
                                     {330, owner},
                                     {100, "AcDbSymbolTableRecord"},
                                     {100, "AcDbLayerTableRecord"},
                                     {2, layer.Name},
                                     {70, TDxfExporter::FormatInt6(0)},
                                     {62, TDxfExporter::FormatInt6(layer.Colour)},
                                     {6, "Continuous"},
                                     {370, TDxfExporter::FormatInt6(-3)}});
    }
    // With no count group the records are still added, only no count is raised.
    if (count != 0) {
      const int held = std::atoi(head[count].value.c_str());
      head[count].value = TDxfExporter::FormatInt6(held + static_cast<int>(std::size(LayerColours)));
    }
    // The new records go just before ENDTAB, after the existing ones; the indices held are stale
    // after this insert, which is why the function returns at once.
    head.insert(head.begin() + static_cast<std::ptrdiff_t>(end), records.begin(), records.end());
    return;
  }
  throw EDxfTemplate("it has no LAYER table");
}

// The drawing of the section into the writer.
class TLongSectionDxfDrawing {
 public:
  TLongSectionDxfDrawing(TDxfExporter& w, const TLongSection& section, const TLongSectionScales& scales)
      : W(w), S(section) {
    // The scales as used for the drawing and its caption; an unset scale becomes 1:500 or 1:50.
    FHorizontal = scales.Horizontal > 0 ? scales.Horizontal : DefaultHorizontal;
    FVertical = scales.Vertical > 0 ? scales.Vertical : DefaultVertical;
    FExaggeration = LongSectionExaggeration(scales);
    FExaggerationText = LongSectionExaggerationText({FHorizontal, FVertical});
    // The datum is the whole metre at or below the lowest level, e.g. 12.7 gives 12, and stays
    // unexaggerated.
    FDatum = std::floor(section.LowestLevel);
    // At 1:500 a sheet millimetre is 0.5 m, so the 2.5 mm text height is 1.25 m of model space.
    FMm = FHorizontal / 1000.0;  // a millimetre of the sheet at the horizontal scale, in m
    FText = 2.5 * FMm;
  }

  // The band is drawn after the structures, and the titles last, above the highest drawn level.
  void Draw() {
    DrawGrid();
    DrawPipesAndGround();
    DrawStructures();
    DrawBand();
    const double top = Y(S.HighestLevel) + 25.0 * FMm;
    W.WriteText("TEXT", 0.0, top + 2.0 * FText, 1.4 * FText, 0.0, LongSectionTitle(S));
    W.WriteText("TEXT", 0.0, top, FText, 0.0,
                StrFormat("Chainage along x in m; levels up y exaggerated %s times (1:%d horizontal, 1:%d vertical): "
                          "y = %s + (level - %s) x %s",
                          FExaggerationText.c_str(), FHorizontal, FVertical, FileFigureText(FDatum, 3).c_str(),
                          FileFigureText(FDatum, 3).c_str(), FExaggerationText.c_str()));
  }

 private:
  // E.g. datum 12, exaggeration 10, level 13.5: 12 + 1.5 × 10 = 27; the datum maps to itself, so
  // the band below it is drawn unexaggerated.
  double Y(double level) const { return FDatum + (level - FDatum) * FExaggeration; }

  // Level lines at each whole metre (or ten) from the datum, their levels at the left.
  void DrawGrid() {
    const double range = S.HighestLevel - FDatum;
    // Up to 200 m of range a line each metre; above it a multiple of 10 m, e.g. a range of 450 m
    // gives ceil(2.25) × 10 = 30 m.
    const double step = range > 200.0 ? std::ceil(range / 200.0) * 10.0 : 1.0;
    // The loop runs one step past the highest level, so a line lies above the top of the drawing.
    for (double level = FDatum; level <= S.HighestLevel + step; level += step) {
      W.WriteLine("GRID", 0.0, Y(level), S.Length(), Y(level));
      W.WriteText("TEXT", -12.0 * FMm, Y(level) - FText / 2.0, FText, 0.0, FileFigureText(level, 2));
    }
  }

  void DrawPipesAndGround() {
    for (const TLongSectionPipe& p : S.Pipes) {
      // Invert and obvert are each a straight line between the pipe's ends; the ground is a
      // polyline of (chainage, level) points, drawn only when there are at least two.
      W.WriteLine("PIPE", p.StartChainage, Y(p.StartInvert), p.EndChainage, Y(p.EndInvert));
      W.WriteLine("PIPE", p.StartChainage, Y(p.StartObvert), p.EndChainage, Y(p.EndObvert));
      for (std::size_t i = 0; i + 1 < p.Ground.size(); ++i) {
        W.WriteLine("GROUND", p.Ground[i].first, Y(p.Ground[i].second), p.Ground[i + 1].first, Y(p.Ground[i + 1].second));
      }
    }
  }

  // Each structure a box from its lowest invert to its rim (else the ground, else above the obverts), its name above.
  void DrawStructures() {
    // Half the width of a structure's box: the box is 2 sheet millimetres wide whatever the scale.
    const double half = 1.0 * FMm;
    for (std::size_t i = 0; i < S.Structures.size(); ++i) {
      const TLongSectionStructure& s = S.Structures[i];
      // Structure i lies between pipe i - 1 and pipe i; the pointer is null where there is no such
      // pipe.
      const TLongSectionPipe* before = i > 0 ? &S.Pipes[i - 1] : nullptr;
      const TLongSectionPipe* after = i < S.Pipes.size() ? &S.Pipes[i] : nullptr;
      double low = INFINITY, high = s.Rim;
      for (const double level : {s.InvertIn, s.InvertOut}) {
        if (std::isfinite(level)) low = std::min(low, level);
      }
      // Without a rim, the last ground point of the pipe before is used, else the first of the
      // pipe after.
      if (!std::isfinite(high) && before != nullptr && !before->Ground.empty()) high = before->Ground.back().second;
      if (!std::isfinite(high) && after != nullptr && !after->Ground.empty()) high = after->Ground.front().second;
      // Failing both, the box reaches LevelMargin above the higher obvert of the neighbouring
      // pipes.
      if (!std::isfinite(high)) {
        high = -INFINITY;
        for (const TLongSectionPipe* p : {before, after}) {
          if (p != nullptr) high = std::max(high, std::max(p->StartObvert, p->EndObvert) + LevelMargin);
        }
      }
      const double x = s.Chainage;
      W.WriteLine("STRUCTURES", x - half, Y(low), x + half, Y(low));
      W.WriteLine("STRUCTURES", x + half, Y(low), x + half, Y(high));
      W.WriteLine("STRUCTURES", x + half, Y(high), x - half, Y(high));
      W.WriteLine("STRUCTURES", x - half, Y(high), x - half, Y(low));
      // The name is rotated 90 degrees and starts 2 mm above the top of the box.
      W.WriteText("TEXT", x + FText / 2.0, Y(high) + 2.0 * FMm, FText, 90.0, s.Name);
    }
  }

  // Below the datum: the class strip, the pipes' labels, then a row each of
  // chainage, ground level, invert level and cover, their figures upwards.
  void DrawBand() {
    // At 1:500 with datum 12: class strip top 9.5, pipe label top 7, chainage row top 3, then row
    // tops -5, -13, -21 and the band's bottom at -29.
    const double gap = 5.0 * FMm;
    const double strip = 5.0 * FMm;
    const double labels = 8.0 * FMm;
    const double row = 16.0 * FMm;
    const double classTop = FDatum - gap;
    const double labelTop = classTop - strip;
    const double chainageTop = labelTop - labels;
    const double rows[] = {chainageTop, chainageTop - row, chainageTop - 2 * row, chainageTop - 3 * row,
                           chainageTop - 4 * row};
    // The band starts 30 mm left of chainage 0 to leave room for the row titles.
    const double left = -30.0 * FMm, right = S.Length();
    for (const double y : {classTop, labelTop, rows[0], rows[1], rows[2], rows[3], rows[4]}) {
      W.WriteLine("GRID", left, y, right, y);
    }
    W.WriteLine("GRID", left, classTop, left, rows[4]);
    W.WriteLine("GRID", right, classTop, right, rows[4]);
    const std::pair<double, const char*> titles[] = {{classTop, "Class needed"}, {labelTop, "Pipe"},
                                                     {rows[0], "Chainage (m)"}, {rows[1], "Ground level (m)"},
                                                     {rows[2], "Invert level (m)"}, {rows[3], "Cover (m)"}};
    for (const auto& [top, title] : titles) W.WriteText("TEXT", left + FMm, top - 1.5 * FText, FText, 0.0, title);
    for (const TLongSectionPipe& p : S.Pipes) {
      for (const TLongSectionBand& b : p.Bands) {
        W.WriteLine("BANDS", b.From, classTop, b.From, labelTop);
        W.WriteLine("BANDS", b.To, classTop, b.To, labelTop);
        // Not allowed is tested before Exceeds, so a stretch below least cover never shows a
        // class.
        const std::string text = b.NotAllowed ? std::string("below least cover")
                                 : b.Exceeds  ? "class " + ClassBeyondText(b.PipeLoadClass)
                                              : StrFormat("class %d", PipeClassOfCode(b.PipeLoadClass));
        W.WriteText("BANDS", b.From + FMm, labelTop + (strip - 0.8 * FText) / 2.0, 0.8 * FText, 0.0, text);
      }
      // A pipe without bands shows its own class text at its start instead.
      if (p.Bands.empty()) {
        W.WriteText("BANDS", p.StartChainage + FMm, labelTop + (strip - 0.8 * FText) / 2.0, 0.8 * FText, 0.0,
                    p.ClassText);
      }
      W.WriteText("TEXT", p.StartChainage + FMm, chainageTop + (labels - FText) / 2.0, 0.8 * FText, 0.0,
                  LongSectionPipeLabel(p));
    }
    for (std::size_t i = 0; i < S.Structures.size(); ++i) {
      const TLongSectionStructure& s = S.Structures[i];
      const TLongSectionPipe* before = i > 0 ? &S.Pipes[i - 1] : nullptr;
      const TLongSectionPipe* after = i < S.Pipes.size() ? &S.Pipes[i] : nullptr;
      // Unlike the box, the band prefers the pipes' ground to the rim, and the first ground point
      // of the pipe after wins over the last of the pipe before; the rim shows only when neither
      // has ground.
      double ground = s.Rim;
      if (before != nullptr && !before->Ground.empty()) ground = before->Ground.back().second;
      if (after != nullptr && !after->Ground.empty()) ground = after->Ground.front().second;
      // Empty figures are dropped and two equal ones shown once; the rest are centred on the
      // chainage 1.4 text heights apart, e.g. two figures at -0.7 and +0.7 text heights, each
      // shifted half a text height to the right.
      const auto column = [&](double rowTop, std::vector<std::string> texts) {
        std::erase_if(texts, [](const std::string& t) { return t.empty(); });
        if (texts.size() == 2 && texts[0] == texts[1]) texts.pop_back();
        for (std::size_t j = 0; j < texts.size(); ++j) {
          const double x = s.Chainage + (static_cast<double>(j) - (texts.size() - 1) / 2.0) * 1.4 * FText + FText / 2.0;
          W.WriteText("TEXT", x, rowTop - row + FMm, FText, 90.0, texts[j]);
        }
      };
      column(rows[0], {LongSectionChainage(s.Chainage)});
      column(rows[1], {LongSectionLevel(ground)});
      column(rows[2], {LongSectionLevel(s.InvertIn), LongSectionLevel(s.InvertOut)});
      column(rows[3], {before != nullptr ? LongSectionChainage(before->EndCover) : std::string(),
                       after != nullptr ? LongSectionChainage(after->StartCover) : std::string()});
      // A vertical line at each structure from the datum to the band's bottom.
      W.WriteLine("GRID", s.Chainage, FDatum, s.Chainage, rows[4]);
    }
  }

  TDxfExporter& W;
  const TLongSection& S;
  // All overwritten in the constructor; the initial values agree with the defaults of 1:500 and
  // 1:50.
  int FHorizontal = DefaultHorizontal;
  int FVertical = DefaultVertical;
  std::string FExaggerationText;
  double FExaggeration = 10.0;
  double FDatum = 0.0;
  double FMm = 0.5;
  double FText = 1.25;
};

}  // namespace

// E.g. no scales given: 500 / 50 = 10.
double LongSectionExaggeration(const TLongSectionScales& scales) {
  const int h = scales.Horizontal > 0 ? scales.Horizontal : DefaultHorizontal;
  const int v = scales.Vertical > 0 ? scales.Vertical : DefaultVertical;
  return static_cast<double>(h) / v;
}

std::string WriteLongSectionDxf(const TLongSection& section, const TLongSectionScales& scales,
                                const std::filesystem::path& file, const std::filesystem::path& templ,
                                const TFileOps& ops) {
  // Checked before the template is read, so an empty section never touches the file.
  if (section.Pipes.empty()) return "the long section holds no pipe";
  std::string text, reason;
  if (!ReadRegularFile(templ, text, reason)) return "the template " + templ.string() + " cannot be read: " + reason;
  std::string out;
  try {
    std::vector<TDxfPair> head, tail;
    SplitDxfTemplate(text, head, tail);
    // New handles from the template's seed on: its layers, then the entities.
    std::string* seed = HeaderValue(head, "$HANDSEED", 5);
    if (seed == nullptr) throw EDxfTemplate("it gives no $HANDSEED");
    char* rest = nullptr;
    const long first = std::strtol(seed->c_str(), &rest, 16);
    // Rejects a seed that is not hex, zero or negative, or over half the int range, so the handles
    // added to it stay within an int.
    if (rest == seed->c_str() || first <= 0 || first > 0x7FFFFFFF / 2) throw EDxfTemplate("its $HANDSEED is not a handle");
    // New handles never start below the exporter's first entity handle, even if the template's
    // seed is lower.
    int handle = std::max(static_cast<int>(first), TDxfExporter::FirstEntityHandle);
    // Layers take their handles first; the entities continue from where they leave off, and the
    // seed is set past the last one used.
    AddLayers(head, handle);
    TDxfExporter writer;
    writer.StartEntities(handle);
    TLongSectionDxfDrawing(writer, section, scales).Draw();
    *seed = TDxfExporter::FormatHandle(writer.NextHandle());
    FitDxfView(head, writer.Extents());
    std::string entities;
    writer.TakeOutput(entities);
    // A second exporter only formats the template's pairs; the output is head, then the drawn
    // entities, then tail.
    TDxfExporter pairs;
    pairs.StartEntities();
    for (const TDxfPair& p : head) pairs.WritePair(p.code, p.value);
    pairs.TakeOutput(out);
    out += entities;
    for (const TDxfPair& p : tail) pairs.WritePair(p.code, p.value);
    std::string end;
    pairs.TakeOutput(end);
    out += end;
  } catch (const EDxfTemplate& e) {
    return "the template " + templ.string() + " is not a DXF template: " + e.what();
  }
  std::string failure;
  // The whole text is built before anything is written, so any failure above leaves the target
  // untouched.
  if (WriteFileSafely(file, [&] { return out; }, SleepMilliseconds, ops, {}, &failure) != SafeWriteResult::Ok) {
    return "the drawing could not be written: " + failure;
  }
  return {};
}

std::string WriteLongSectionDxf(const TLongSection& section, const TLongSectionScales& scales,
                                const std::filesystem::path& file) {
  // The template is looked for in the program's data folder under DxfTemplateFileName.
  return WriteLongSectionDxf(section, scales, file, DataFolder() / DxfTemplateFileName);
}

}  // namespace tovrane
