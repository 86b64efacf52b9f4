// Writers of the older binary project files (KRD200, KRD210, KRD220) from
// their documented byte layout, for the tests of the reader and of convert.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "TestSupport.h"

namespace tovrane::test::legacy {

using TWriter = TPackedWriter;

// Builds the bytes of the older project files field by field, in their documented layout.
// ProjectFile drives a TProjectFileWriter in the order the file needs: signature, details,
// settings, the settings' vehicle lists, the design count and each design. TRailway, TPressure,
// TVehicle, TLists and TStoredDesign hold the values a test may vary, and every other field is
// written as a fixed figure. After each fixed-size record, W.Expect is given the record's start
// and its documented size, and the offsets in the trailing comments count from that start.
// Signature 1 writes shorter live-load and load-case records than the later signatures.
struct TRailway {
  bool consider = false;
  std::string id = "300LA";
  int sleeperType = 2;
  double sleeperLength = 2.44;
  bool dualTracks = false;
  double trackSpacing = 3.0;
};

struct TPressure {
  bool consider = false;
  int pipelineType = 1;
  int dynamic = 1;
  double pw = 90.0, pt = 216.0;
};

struct TVehicle {
  std::string id;
  bool consider = true;
  bool passing = false;
  double laneWidth = 0.0;
  int impact = 1;
  double impactFactor = 1.0;
  std::vector<std::pair<double, double>> ranges{};
  // INT32_MIN is the sentinel. While numFillRanges keeps it, Lists writes ranges.size(). Any other
  // value, including a negative one or one above five, is written as it stands, so a test can
  // store a count that disagrees with the pairs written.
  static constexpr int RangeCount = INT32_MIN;
  int numFillRanges = RangeCount;  // stored count; by default the number of ranges
};

struct TLists {
  std::vector<TVehicle> standard, other, construction;
};

struct TStoredDesign {
  std::string name = "D1";
  int status = 2;
  int supportType = 3;
  int stSupportType = 3;
  int standard = 1;
  double barrelSpacing = 0.229;  // m
  double soilDensity = 20.0;     // kN/m3
  TRailway railway;
  TPressure pressure;
  std::string controlling = "earth";
  TLists lists;
  std::vector<int> liveTypes;  // stored types of the live-load records
  std::vector<int> caseTypes;  // and of the load-case records
};

class TProjectFileWriter {
 public:
  explicit TProjectFileWriter(int signature) : FSignature(signature) {
    // The signature indexes this table, so 1, 2 and 3 write KRD200, KRD210 and KRD220. The same
    // number later chooses the record layouts in Design.
    static const char* names[] = {"", "KRD200", "KRD210", "KRD220"};
    W.Str(names[signature], 6);
  }

  void Details() {
    const std::size_t start = W.Size();
    // Each Str(s, n) fills n + 1 bytes, as the offsets show: the 15-character job number takes 0
    // to 15, so the next field starts at 16. The notes start at 287, so they end the record at 287
    // + 256 = 543.
    W.Str("J-17", 15)                      // 0 job number
        .Str("20050301T000000", 15)        // 16 modified on
        .Str("Designer", 50)               // 32
        .Str("Company", 50)                // 83
        .Str("Client", 50)                 // 134
        .Str("Old project", 50)            // 185
        .Str("Descripci\xF3n", 50)         // 236 (Windows-1252 o acute)
        .Str("Notes", 255);                // 287
    W.Expect(start, 543);
  }

  void Railway(const TRailway& r) {
    const std::size_t start = W.Size();
    // The sizes add to 299: flag 1, id 21, description 256, sleeper type 4, length 8, dual flag 1
    // and spacing 8.
    W.Bool(r.consider).Str(r.id, 20).Str("stored description", 255).I32(r.sleeperType).F64(r.sleeperLength)
        .Bool(r.dualTracks).F64(r.trackSpacing);
    W.Expect(start, 299);
  }
  void Surcharge() { W.Bool(true).I32(1).F64(12.5); }                                   // 13 bytes
  void PointLoad() { W.Bool(false).I32(2).F64(300).F64(400).F64(25.0).F64(1.3); }       // 37 bytes
  void Pressure(const TPressure& p) { W.Bool(p.consider).I32(p.pipelineType).I32(p.dynamic).F64(p.pw).F64(p.pt); }

  void Settings(int supportType, int standard, const TRailway& railway) {
    const std::size_t start = W.Size();
    // Each I32 takes 4 bytes, each F64 8 and each Bool 1, so the block ends at 452 + 6 × 8 = 500.
    W.I32(2).I32(1).I32(2).I32(4).I32(2)  // application, joint, orientation, condition, soil
        .F64(18.0).F64(0.15).F64(0.0)       // 20 density, 28 Ku, 36 cohesion
        .I32(1).F64(1.0).I32(1)             // 44 foundation, 48 settlement ratio, 56 fill as
        .I32(supportType).I32(standard)     // 60, 64
        .Bool(false);                       // 68 SM1600
    Railway(railway);                       // 69
    Surcharge();                            // 368
    PointLoad();                            // 381
    W.Bool(true);                           // 418 weight of internal water
    Pressure(TPressure{false, 2, 1, 100.0, 250.0});  // 419
    W.I32(2).I32(1);                        // 444, 448 distributions
    for (double b : {1.1, 1.2, 1.3, 1.4, 1.5, 1.6}) W.F64(b);  // 452
    W.Expect(start, 500);
  }

  void Lists(const TLists& l) {
    // Each of the three lists is a count followed by that many records. The record size is fixed
    // per list: 288, 290 and 374 bytes.
    W.I32(static_cast<std::int32_t>(l.standard.size()));
    for (const auto& v : l.standard) {
      const std::size_t start = W.Size();
      W.Bool(v.consider).Str(v.id, 20).Str("old description", 255).Bool(true).Bool(v.passing).F64(v.laneWidth);
      W.Expect(start, 288);
    }
    W.I32(static_cast<std::int32_t>(l.other.size()));
    for (const auto& v : l.other) {
      const std::size_t start = W.Size();
      W.Bool(v.consider).Str(v.id, 20).Str("other " + v.id, 255).I32(v.impact).F64(v.impactFactor);
      W.Expect(start, 290);
    }
    W.I32(static_cast<std::int32_t>(l.construction.size()));
    for (const auto& v : l.construction) {
      const std::size_t start = W.Size();
      W.Bool(v.consider).Str(v.id, 20).Str("plant " + v.id, 255).I32(v.impact).F64(v.impactFactor);
      // A count left at the sentinel stores the number of ranges actually given.
      W.I32(v.numFillRanges != TVehicle::RangeCount ? v.numFillRanges : static_cast<std::int32_t>(v.ranges.size()));  // 290
      // Five pairs are always written. Missing pairs are written as zeros and pairs past the fifth
      // are dropped, so the record stays 374 bytes whatever the stored count says.
      for (std::size_t i = 0; i < 5; ++i) {                                                          // 294
        W.F64(i < v.ranges.size() ? v.ranges[i].first : 0.0).F64(i < v.ranges.size() ? v.ranges[i].second : 0.0);
      }
      W.Expect(start, 374);
    }
  }

  void Design(const TStoredDesign& d) {
    const std::size_t start = W.Size();
    W.Str(d.name, 20).I32(d.status)                              // 0, 21
        .I32(1).I32(3).I32(1200).I32(1372).I32(73).I32(1550)      // 25 application .. 45 socket
        .Bool(false).I32(2).F64(d.barrelSpacing).F64(51.0)        // 49 barrels, 50, 54 spacing (m), 62
        .I32(3).I32(1).I32(1).F64(d.soilDensity).F64(0.11).F64(0.0)  // 70 orientation .. 98 cohesion
        .I32(1).F64(1.0).F64(1.829).F64(1.829).I32(1)             // 106 .. 134 fill as
        .F64(2.0).F64(2.0).F64(0.96).F64(0.7).F64(4.0)            // 138 fill .. 170 slope
        .I32(d.supportType).F64(2.0).I32(d.standard).Bool(false);  // 178, 182, 190, 194
    Railway(d.railway);                                          // 195
    Surcharge();                                                 // 494
    PointLoad();                                                 // 507
    W.Bool(false);                                               // 544
    Pressure(d.pressure);                                        // 545
    W.I32(1).I32(1).F64(8.85).F64(20.58).Bool(true).I32(3)       // 570 .. 595 worst case
        .Str(d.controlling, 100).Str("Tc = 66.0 kN/m", 100)      // 599, 700
        .I32(2).F64(69.0).I32(-1).I32(4)                         // 801 class .. 817 reserve
        .Bool(false).I32(2).Bool(false).I32(d.stSupportType)     // 821 .. 827
        .F64(2.0).F64(6.4).F64(0.0);                             // 831, 839, 847
    for (double b : {1.2, 1.2, 1.2, 1.5, 1.5, 1.0}) W.F64(b);    // 855
    W.Expect(start, 903);
    // The vehicle lists follow the 903-byte fixed part, so everything after this point moves with
    // their size.
    Lists(d.lists);
    W.I32(1);  // earth loads
    // Nine figures, 1.5, 3.0 up to 13.5, follow the earth-load count.
    for (int i = 1; i <= 9; ++i) W.F64(i * 1.5);
    W.I32(static_cast<std::int32_t>(d.liveTypes.size()));
    for (int t : d.liveTypes) {
      const std::size_t start2 = W.Size();
      W.I32(t);
      // KRD200 live-load records are 116 bytes. The later signatures add two flags and more wheel
      // and UDL figures, for 190 bytes.
      if (FSignature == 1) {
        for (int i = 0; i < 4; ++i) W.F64(1.0 + i);  // 4 L1, L2, A, Al
        W.F64(1.25);                                 // 36 impact
        for (int i = 0; i < 4; ++i) W.F64(10.0 + i);  // 44 Q, S, Le, Wq
        for (int i = 0; i < 5; ++i) W.F64(20.0 + i);  // 76 lane loading
        W.Expect(start2, 116);
      } else {
        W.Bool(true).Bool(false).F64(1.25);                // 4, 5, 6
        for (int i = 0; i < 16; ++i) W.F64(1.0 + i);        // 14 wheel, 78 UDL
        for (int i = 0; i < 5; ++i) W.F64(20.0 + i);        // 142 lane
        W.F64(33.3);                                        // 182 total
        W.Expect(start2, 190);
      }
    }
    W.I32(static_cast<std::int32_t>(d.caseTypes.size()));
    for (int t : d.caseTypes) {
      const std::size_t start2 = W.Size();
      W.I32(t);
      // Only signatures other than 1 have this flag, which makes their load-case records 49 bytes
      // instead of 48.
      if (FSignature != 1) W.Bool(true);
      W.F64(2.0).F64(32.4).F64(5.3).F64(0.0).F64(37.7).I32(1);
      W.Expect(start2, FSignature == 1 ? 48u : 49u);
    }
    // Six zones of four figures each, 192 bytes in all, end the design. For example, zone 2 writes
    // 2, 1.2, 1.0 and 1.5.
    for (int zone = 1; zone <= 6; ++zone) W.F64(zone).F64(1.2).F64(0.5 * zone).F64(0.75 * zone);
  }

  TWriter W;

 private:
  int FSignature;
};

// A whole file: details, settings (support 3, standard 1), no settings vehicles, the designs.
inline std::string ProjectFile(int signature, const std::vector<TStoredDesign>& designs, int settingsStandard = 1,
                        const TLists& settingsLists = {}) {
  TProjectFileWriter f(signature);
  f.Details();
  // The settings block always gets support type 3 and a default TRailway, whatever the designs
  // hold.
  f.Settings(3, settingsStandard, TRailway{});
  // With the default empty lists this writes three zero counts, 12 bytes.
  f.Lists(settingsLists);
  f.W.I32(static_cast<std::int32_t>(designs.size()));
  for (const auto& d : designs) f.Design(d);
  return f.W.Bytes();
}

}  // namespace tovrane::test::legacy
