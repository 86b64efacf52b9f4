// Vehicle libraries in the older binary forms (VLB210 and VLB200), laid out
// byte by byte from their documented records, for the tests of the reader and
// the fuzzing seeds.
#pragma once

#include <limits>
#include <string>

#include "TestSupport.h"

namespace tovrane::test::legacy {

// VLB210: two vehicles, each with its axles and their wheels in line.
// SCRAPER (impact rule 4, factor 1.4, a UDL of 3.5 kPa over 2.5 m, a
// Windows-1252 description) has two axles, the second with two wheel
// records; ROLLER has one axle without wheels.
inline std::string Vlb210Library() {
  TPackedWriter w;
  w.Str("VLB210", 6).Str("20050301T101500", 15).I32(2);
  w.Str("SCRAPER", 20).Str("Scraper 631 \xE9l\xE9vateur \x80", 255).I32(4).F64(1.4).U8(1).F64(3.5).F64(2.5).I32(2);
  w.F64(0.0).F64(300.0).I32(1).F64(600.0).F64(400.0).F64(0.0);
  w.F64(7500.0).F64(450.0).I32(2).F64(700.0).F64(500.0).F64(2800.0).F64(300.0).F64(200.0).F64(0.0);
  w.Str("ROLLER", 20).Str("", 255).I32(1).F64(1.0).U8(0).F64(0.0).F64(0.0).I32(1);
  w.F64(0.0).F64(100.0).I32(0);
  return w.Bytes();
}

// VLB200: a 35-byte header with the counts of vehicle, axle and wheel
// records, then the records in three tables matched by vehicle id and axle
// number (in any order). TRUCK (impact rule 1) has axles of 60 and 90 kN, the
// second with two wheels in file order; CRANE (rule 4, factor 1.1) one axle.
inline std::string Vlb200Library() {
  TPackedWriter w;
  w.Str("VLB200", 6).Str("19990101T000000", 15).I32(2).I32(3).I32(4);
  auto vehicle = [&](const char* id, const char* description, int impact, double factor) {
    // 0 id, 21 standard flag, 22 selected flag, 23 description, 279 impact, 283 factor, 291 axle count
    w.Str(id, 20).U8(1).U8(0).Str(description, 255).I32(impact).F64(factor).I32(99);
  };
  vehicle("TRUCK", "Tipper", 1, 1.0);
  vehicle("CRANE", "Mobile crane", 4, 1.1);
  auto axle = [&](const char* id, int number, double spacing, double loading) {
    w.Str(id, 20).I32(number).F64(spacing).F64(loading).I32(7);  // 45 bytes
  };
  axle("CRANE", 1, 0.0, 200.0);
  axle("TRUCK", 1, 0.0, 60.0);
  axle("TRUCK", 2, 4000.0, 90.0);
  auto wheel = [&](const char* id, int axleNumber, double width, double length, double spacing) {
    w.Str(id, 20).I32(axleNumber).I32(1).F64(width).F64(length).F64(spacing);  // 53 bytes
  };
  wheel("TRUCK", 2, 500.0, 200.0, 1800.0);
  wheel("TRUCK", 1, 300.0, 200.0, 2000.0);
  wheel("CRANE", 1, 600.0, 300.0, 2400.0);
  wheel("TRUCK", 2, 250.0, 200.0, 0.0);
  return w.Bytes();
}

// VLB210 with figures that are not numbers: DOZER (impact rule 4) has an
// infinite impact factor and one axle of 300 kN on two wheels, the second a
// NaN wide with a spacing of minus infinity.
inline std::string Vlb210LibraryWithNaN() {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  TPackedWriter w;
  w.Str("VLB210", 6).Str("20050301T101500", 15).I32(1);
  w.Str("DOZER", 20).Str("", 255).I32(4).F64(inf).U8(0).F64(0.0).F64(0.0).I32(1);
  w.F64(0.0).F64(300.0).I32(2).F64(600.0).F64(400.0).F64(0.0).F64(nan).F64(400.0).F64(-inf);
  return w.Bytes();
}

}  // namespace tovrane::test::legacy
