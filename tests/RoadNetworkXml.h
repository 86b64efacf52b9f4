// A small metric LandXML network beside a road, written by the tests that
// zone pipes by an alignment: DN 600 pipes between round manholes, and the
// road "Main Rd".
#pragma once

#include <string>
#include <vector>

namespace tovrane::test {

// A pipe of DN 600 between two round manholes of 1.2 m named after it (name +
// "a", name + "b"), from (easting, northing) e0, n0 to e1, n1; rims at 102 m,
// inverts `start` and `end`; `extra` inside the Pipe element.
struct TPipeXml {
  std::string Structs, Pipe;
};
TPipeXml PipeBetween(const std::string& name, double e0, double n0, double e1, double n1, double start = 99.0,
                     double end = 98.9, const std::string& extra = "", double startRim = 102.0) {
  const auto structure = [&](const std::string& s, double e, double n, double rim, double invert, const char* flow) {
    return "<Struct name=\"" + s + "\" elevRim=\"" + std::to_string(rim) + "\"><Center>" + std::to_string(n) + " " +
           std::to_string(e) + "</Center><CircStruct diameter=\"1200\"/><Invert elev=\"" + std::to_string(invert) +
           "\" flowDir=\"" + flow + "\" refPipe=\"" + name + "\"/></Struct>";
  };
  return {structure(name + "a", e0, n0, startRim, start, "out") + structure(name + "b", e1, n1, 102.0, end, "in"),
          "<Pipe name=\"" + name + "\" refStart=\"" + name + "a\" refEnd=\"" + name + "b\" material=\"" +
              (name == "Plastic" ? "PVC" : "RCP") + "\"><CircPipe diameter=\"600\"/>" + extra + "</Pipe>"};
}

// A metric file of one network "N" of the pipes given, with the road "Main Rd": north
// along easting 0 from northing 0 to 100, then a quarter circle of 50 m
// radius clockwise about (50, 100) to (50, 150).
const char* const MainRoad =
    "<Alignment name=\"Main Rd\"><CoordGeom><Line><Start>0 0</Start><End>100 0</End></Line>"
    "<Curve rot=\"cw\"><Start>100 0</Start><Center>100 50</Center><End>150 50</End></Curve></CoordGeom>"
    "</Alignment>";

std::string RoadFile(const std::vector<TPipeXml>& pipes, const std::string& surface = "",
                     const std::string& alignments = MainRoad) {
  std::string structs, pipeList;
  for (const TPipeXml& pipe : pipes) {
    structs += pipe.Structs;
    pipeList += pipe.Pipe;
  }
  const std::string networks =
      "<PipeNetwork name=\"N\"><Structs>" + structs + "</Structs><Pipes>" + pipeList + "</Pipes></PipeNetwork>";
  return "<?xml version=\"1.0\"?><LandXML><Units><Metric linearUnit=\"meter\" diameterUnit=\"millimeter\"/></Units>" +
         surface + "<Alignments>" + alignments + "</Alignments><PipeNetworks>" + networks + "</PipeNetworks></LandXML>";
}

}  // namespace tovrane::test
