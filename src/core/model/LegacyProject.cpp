// Project files of the earlier binary formats "KRD200", "KRD210" and
// "KRD220": packed little-endian records, converted into the current model.
// Designs whose stored inputs needed a conversion are marked for review.
#include "model/LegacyProject.h"

#include <cmath>
#include <limits>
#include <new>
#include <string>
#include <vector>

#include "model/InstallationGeometry.h"
#include "util/Rounding.h"
#include "model/Project.h"
#include "util/ByteReader.h"
#include "util/Format.h"
#include "util/UserMessages.h"

namespace tovrane {

namespace {

// The signature bytes are skipped, not checked; the format comes from the caller's signature
// number instead.
constexpr std::size_t SignatureBytes = 7;
// 543 = 16 + 16 + 5 × 51 + 256: the eight details strings of 15, 15, five times 50 and 255
// characters, each taking one byte more than its length.
constexpr std::size_t DetailsBytes = 543;
constexpr std::size_t SettingsBytes = 500;
constexpr std::size_t DesignBytes = 903;
// 288 = 1 + 21 + 256 + 1 + 1 + 8: consider, id, description, two passing flags and the lane width.
constexpr std::size_t StandardVehicleBytes = 288;
// 290 = 1 + 21 + 256 + 4 + 8; a construction vehicle's 374 adds a range count of 4 bytes and five
// ranges of 16.
constexpr std::size_t OtherVehicleBytes = 290;
constexpr std::size_t ConstructionVehicleBytes = 374;
// 299 = 1 + 21 + 256 + 4 + 8 + 1 + 8, read field by field in ReadRailway.
constexpr std::size_t RailwayBytes = 299;
// 13 = 1 + 4 + 8, and the point load's 37 = 1 + 4 + 4 × 8.
constexpr std::size_t SurchargeBytes = 13;
constexpr std::size_t PointLoadBytes = 37;
constexpr std::size_t PressureBytes = 25;
// 72 bytes are nine doubles; a quantity's 32 bytes are four.
constexpr std::size_t EarthLoadBytes = 72;
constexpr std::size_t QuantityBytes = 32;
// Matches the five ranges the construction vehicle record has room for.
constexpr int MaxStoredFillRanges = 5;

// The record sizes that changed after the first format; every other record has one size in all
// three formats.
struct TFormat {
  int Signature;
  // 116 = 4 + 9 × 8 + 5 × 8 in the first format; 190 = 4 + 2 + 8 + 2 × 64 + 40 + 8 once the flags,
  // UDL data and total were added.
  std::size_t LiveLoadBytes() const { return Signature == SignatureCode::Krd200 ? 116 : 190; }
  // 48 = 4 + 5 × 8 + 4; later formats add one passing byte.
  std::size_t LoadCaseBytes() const { return Signature == SignatureCode::Krd200 ? 48 : 49; }
};

// Reads `count` records of `size` bytes; a count the rest of the file cannot
// hold fails before anything is read.
template <typename F>
void ForEachRecord(TByteReader& r, std::int32_t count, std::size_t size, F read) {
  // A zero or negative count reads nothing and checks nothing.
  if (count <= 0) {
    return;
  }
  r.RequireRecords(count, size);
  for (std::int32_t i = 0; i < count; ++i) {
    // Each callback reads from its own reader over exactly size bytes, so fields it leaves unread,
    // or an early return, do not shift the next record.
    TByteReader record(r.Bytes(size));
    read(record);
  }
}

// Stored standard codes of the last binary format: 1, 2, 5 Australian; 3, 4, 7 New Zealand.
int ConvertStandard(int stored) {
  // Any other stored value, including 1, 2, 5 or an unknown code, maps to Australian.
  switch (stored) {
    case 3:
    case 4:
    case 7:
      return StandardCode::NewZealand;
    default:
      return StandardCode::Australian;
  }
}

// The stored railway load; true when it needed a conversion.
bool ReadRailway(TByteReader r, const TProject& project, int standard, TRailwayVehicle& target) {
  const bool consider = r.Bool8();
  const std::string stored = r.ShortString(20);
  r.ShortString(255);  // description: the built-in one is taken
  const int sleeperType = r.I32();
  const double sleeperLength = r.F64();
  const bool dualTracks = r.Bool8();
  const double trackSpacing = r.F64();
  // The id is converted for the standard passed in, so callers pass the standard after
  // ConvertStandard.
  const std::string id = TProject::ConvertVehicleId(stored, standard);
  const int position = project.RailwayVehicleIndex(id);
  // On a match the built-in vehicle is copied and only the stored options are laid over it;
  // without a match target keeps what it held.
  if (position >= 1) {
    target = project.RailwayVehicle(position);
    target.SetConsider(consider);
    target.SetSleeperType(sleeperType);
    target.SetSleeperLength(sleeperLength);
    target.SetDualTracks(dualTracks);
    target.SetTrackSpacing(trackSpacing);
  }
  // True when the id was renamed or no built-in railway vehicle has it, e.g. an id missing from
  // the library returns true with target untouched.
  return id != stored || position < 1;
}

TUniformSurchargeLoad ReadSurcharge(TByteReader r) {
  TUniformSurchargeLoad s;
  s.SetConsider(r.Bool8());
  s.SetApplyAs(r.I32());
  s.SetSurchargePressure(r.F64());
  return s;
}

TPointLoad ReadPointLoad(TByteReader r) {
  TPointLoad p;
  p.SetConsider(r.Bool8());
  p.SetTreatAs(r.I32());
  p.SetDimensionA(r.F64());
  p.SetDimensionB(r.F64());
  p.SetLoadOnContactArea(r.F64());
  p.SetImpactFactor(r.F64());
  return p;
}

// One stored pressure record becomes the gravity or the pumped load, always
// considered; the other load takes the defaults of a new project.
void ReadPressure(TByteReader r, TInternalPressureLoad& gravity, TInternalPressureLoad& pumped) {
  r.Bool8();  // the stored consider byte: the stored load always applied
  // The stored pipeline type picks which of the two loads gets the stored values; any code other
  // than gravity counts as pumped.
  const bool isGravity = r.I32() == PipelineTypeCode::Gravity;
  TInternalPressureLoad stored;
  stored.SetConsider(true);
  stored.SetDynamicEffects(r.I32());
  stored.SetWorkingPressure(r.F64());
  stored.SetTestPressure(r.F64());
  // The load not stored gets excluded dynamic effects, a working pressure of 90.0 and the minimum
  // test pressure the geometry gives for its own pipeline type.
  TInternalPressureLoad other;
  other.SetDynamicEffects(DynamicEffectsCode::Excluded);
  other.SetWorkingPressure(90.0);
  other.SetTestPressure(InstallationGeometry().MinimumTestPressure(
      TPipelineType{isGravity ? PipelineTypeCode::Pumped : PipelineTypeCode::Gravity},
      TDynamicEffects{DynamicEffectsCode::Excluded}, 90.0));
  // E.g. a stored gravity record fills gravity and leaves pumped with those defaults.
  gravity = isGravity ? stored : other;
  pumped = isGravity ? other : stored;
}

// The three vehicle lists; true when any vehicle id needed a conversion.
bool ReadVehicleLists(TByteReader& r, const TProject& project, int standard, TDesignBase& target) {
  bool converted = false;
  // The built-in vehicles of the standard are set up first; stored records then only update or add
  // to them.
  project.InitialiseStandardVehicles(standard, target);
  // Each list's count is read just before its records, in the order standard, other, construction.
  ForEachRecord(r, r.I32(), StandardVehicleBytes, [&](TByteReader rec) {
    const bool consider = rec.Bool8();
    const std::string stored = rec.ShortString(20);
    rec.ShortString(255);
    const bool allowPassing = rec.Bool8();
    const bool passing = rec.Bool8();
    const double laneWidth = rec.F64();
    const std::string id = TProject::ConvertVehicleId(stored, standard);
    converted = converted || id != stored;
    auto& list = target.GetStandardVehicleList();
    // A stored vehicle already in the list is updated in place; a missing one is added from the
    // library, and an id the library lacks is skipped.
    auto it = std::find_if(list.begin(), list.end(), [&](const TStandardVehicle& v) { return v.Id() == id; });
    if (it == list.end()) {
      const TStandardVehicle* builtIn = project.FindStandardVehicle(id);
      if (builtIn == nullptr) {
        return;  // not a standard vehicle of this program
      }
      project.AddStandardVehicle(*builtIn, target);
      // Takes the last element, so this expects the vehicle just added to sit at the end of the
      // list.
      it = list.end() - 1;
    }
    it->SetConsider(consider);
    it->SetAllowPassing(allowPassing);
    it->SetPassing(passing);
    it->SetLaneWidth(laneWidth);
  });
  // Other and construction vehicles begin with the same five fields, so one generic lambda reads
  // both.
  auto readLibraryVehicle = [&](TByteReader& rec, auto& v) {
    v.SetConsider(rec.Bool8());
    const std::string stored = rec.ShortString(20);
    const std::string id = TProject::ConvertVehicleId(stored, standard);
    converted = converted || id != stored;
    v.SetId(id);
    v.SetDescription(rec.ShortString(255));
    v.SetImpact(rec.I32());
    v.SetImpactFactor(rec.F64());
  };
  ForEachRecord(r, r.I32(), OtherVehicleBytes, [&](TByteReader rec) {
    TOtherVehicle v;
    readLibraryVehicle(rec, v);
    target.AddOtherVehicle(v);
  });
  ForEachRecord(r, r.I32(), ConstructionVehicleBytes, [&](TByteReader rec) {
    TConstructionVehicle v;
    readLibraryVehicle(rec, v);
    // The record has room for five ranges; a larger stored count reads those five.
    const int ranges = std::min(rec.I32(), MaxStoredFillRanges);
    for (int i = 0; i < ranges; ++i) {
      const double lower = rec.F64();
      const double upper = rec.F64();
      v.AddFillRange(lower, upper);
    }
    target.AddConstructionVehicle(v);
  });
  return converted;
}

// Stored load-case types were renumbered when vehicles were added.
int MapLoadCaseType(int stored) {
  // Indexed by stored types 0 to 15; entries 0 to 2 are never used, as those types return
  // unchanged.
  static constexpr int Early[] = {0, 0, 0, 3, 4, 6, 7, 9, 10, 11, 12, 13, 14, 16, 18, 19};
  if (stored <= 2) {
    return stored;
  }
  // E.g. stored 5 becomes 6 and stored 15 becomes 19.
  if (stored <= 15) {
    return Early[stored];
  }
  // Types 24 and 25 swap places.
  if (stored == 24) {
    return 25;
  }
  if (stored == 25) {
    return 24;
  }
  // Every other type from 16 up moves by 4, e.g. 16 becomes 20 and 26 becomes 30; types 0 and
  // below come back unchanged.
  return stored + 4;
}

// Eight doubles, 64 bytes; later formats store one such block for wheel data and one for UDL data.
void ReadLiveLoadData(TByteReader& r, TLiveLoadData& d) {
  d.SetL1(r.F64());
  d.SetL2(r.F64());
  d.SetA(r.F64());
  d.SetAl(r.F64());
  d.SetQ(r.F64());
  d.SetS(r.F64());
  d.SetLe(r.F64());
  d.SetWq(r.F64());
}

void ReadLaneLoading(TByteReader& r, TNzLaneLoading& n) {
  n.SetAlWq(r.F64());
  n.SetLlp(r.F64());
  n.SetLlw(r.F64());
  n.SetLlq(r.F64());
  n.SetLlWq(r.F64());
}

// The fixed design record is followed in the stream by its vehicle lists, earth loads, live loads,
// load cases and quantities, each list led by its count.
TDesign ReadDesign(TByteReader& r, const TProject& project, const TFormat& format) {
  TDesign design;
  TDesignData& d = design.Data();
  bool review = false;
  {
    TByteReader rec(r.Bytes(DesignBytes));
    d.SetName(rec.ShortString(20));
    const int storedStatus = rec.I32();
    d.SetPipeApplication(rec.I32());
    d.SetJointType(rec.I32());
    d.SetNominalDiameter(rec.I32());
    d.SetOutsideDiameter(rec.I32());
    d.SetWallThickness(rec.I32());
    d.SetSocketDiameter(rec.I32());
    d.SetMultipleBarrels(rec.Bool8());
    d.SetNumberOfBarrels(rec.I32());
    // E.g. a stored 0.6 becomes 600.
    d.SetBarrelSpacing(RoundToStep(rec.F64() * 1000.0, 1.0));  // stored in metres
    d.SetSocketSpacing(rec.F64());
    d.SetPipelineOrientation(rec.I32());
    d.SetInstallationCondition(rec.I32());
    d.SetSoilType(rec.I32());
    d.SetSoilDensity(rec.F64());
    d.SetSoilKu(rec.F64());
    d.SetSoilCohesion(rec.F64());
    d.SetFoundationType(rec.I32());
    d.SetSettlementRatio(rec.F64());
    d.SetTrenchWidth(rec.F64());
    d.SetAlternateWidth(rec.F64());
    d.SetFillAs(rec.I32());
    d.SetFillDepth(rec.F64());
    d.SetHeightOfFill(rec.F64());
    d.SetProjectionHeight(rec.F64());
    d.SetProjectionRatio(rec.F64());
    d.SetSlopeOfWall(rec.F64());
    int support = rec.I32();
    bool supportConverted = false;
    // Support codes above HS3 move down by one, so a stored HS3 + 2 becomes HS3 + 1; HS3 and below
    // stay.
    if (support > SupportCode::HS3) {
      --support;
      supportConverted = true;
    }
    d.SetSupportType(support);
    d.SetBeddingFactor(rec.F64());
    const int standard = rec.I32();
    // Only the last format renumbers the standard; the earlier two keep the stored code.
    d.SetStandard(format.Signature == SignatureCode::Krd220 ? ConvertStandard(standard) : standard);
    d.SetApplySM1600(rec.Bool8());
    // Uses d.Standard() as just set, so the vehicle id conversion sees the converted code.
    review = ReadRailway(TByteReader(rec.Bytes(RailwayBytes)), project, d.Standard(), d.RailwayLoad()) || review;
    d.SetUniformSurchargeLoad(ReadSurcharge(TByteReader(rec.Bytes(SurchargeBytes))));
    d.SetPointLoad(ReadPointLoad(TByteReader(rec.Bytes(PointLoadBytes))));
    d.SetWeightOfInternalWater(rec.Bool8());
    ReadPressure(TByteReader(rec.Bytes(PressureBytes)), d.GravityPipelinePressureLoad(),
                 d.PumpedPipelinePressureLoad());
    d.SetInServiceDistribution(rec.I32());
    d.SetConstructionDistribution(rec.I32());
    d.SetInternalWater(rec.F64());
    d.SetUniformSurcharge(rec.F64());
    d.SetTrenchControlling(rec.Bool8());
    d.SetWorstLoadCase(rec.I32());
    std::string controlling = rec.ShortString(100);
    // Searching again from the same position suffices because "300LA" does not contain the
    // searched text; e.g. "300-A-12, M250" becomes "300LA, M250".
    for (std::size_t at = controlling.find("300-A-12"); at != std::string::npos;
         at = controlling.find("300-A-12", at)) {
      controlling.replace(at, 8, "300LA");
    }
    d.SetControllingLoads(controlling);
    d.SetMinimumTestLoad(rec.ShortString(100));
    d.SetPipeLoadClass(rec.I32());
    d.SetTestCrackLoad(rec.F64());
    d.SetOverStress(rec.I32());
    d.SetReserveCapacity(rec.I32());
    d.SetAdjustPipeLoadClass(rec.Bool8());
    d.SetStPipeLoadClass(rec.I32());
    d.SetAdjustSupportType(rec.Bool8());
    const int stSupport = rec.I32();
    // Shifted with the support type; a stored value at the bottom of the
    // integers stays as it is (the shift would overflow).
    d.SetStSupportType(supportConverted && stSupport > std::numeric_limits<int>::min() ? stSupport - 1 : stSupport);
    d.SetStBeddingFactor(rec.F64());
    d.SetExcavationVolume(rec.F64());
    d.SetGroutVolume(rec.F64());
    // One factor per quantity zone, zones numbered from 1.
    for (int zone = 1; zone <= NumQuantityZones; ++zone) {
      d.SetBulkingFactor(zone, rec.F64());
    }
    // A design stored as status 1 opens as new, anything else as checked,
    // except that a converted support type counts as a stored status 2.
    d.SetStatus(storedStatus == 1 && !supportConverted ? DesignStatus::New : DesignStatus::Checked);
  }

  // Read from the outer reader, right after the fixed design record.
  review = ReadVehicleLists(r, project, d.Standard(), design) || review;
  ForEachRecord(r, r.I32(), EarthLoadBytes, [&](TByteReader rec) {
    TEarthLoad e;
    e.SetWg(rec.F64());
    e.SetWgTrench(rec.F64());
    e.SetWgEmbank(rec.F64());
    e.SetCt(rec.F64());
    e.SetCde(rec.F64());
    e.SetCc(rec.F64());
    e.SetHe(rec.F64());
    e.SetCdn(rec.F64());
    e.SetCn(rec.F64());
    design.AddEarthLoad(e);
  });
  // The record size follows the format, 116 or 190 bytes.
  ForEachRecord(r, r.I32(), format.LiveLoadBytes(), [&](TByteReader rec) {
    const int stored = rec.I32();
    const int type = MapLoadCaseType(stored);
    // A renumbered type marks the design for review even when the record is then dropped.
    review = review || type != stored;
    // Types 0 and below are dropped; ForEachRecord still moves past their bytes.
    if (type < 1) {
      return;
    }
    TLiveLoad l;
    l.SetLcType(type);
    // The first format puts the impact factor amid the wheel fields and has no flags or UDL data;
    // its total Wq is taken from the wheel Wq.
    if (format.Signature == SignatureCode::Krd200) {
      TLiveLoadData& w = l.WheelData();
      w.SetL1(rec.F64());
      w.SetL2(rec.F64());
      w.SetA(rec.F64());
      w.SetAl(rec.F64());
      l.SetImpact(rec.F64());
      w.SetQ(rec.F64());
      w.SetS(rec.F64());
      w.SetLe(rec.F64());
      w.SetWq(rec.F64());
      ReadLaneLoading(rec, l.NzLaneLoading());
      l.SetTotalWq(w.Wq());
    } else {
      l.SetUdl(rec.Bool8());
      l.SetPassing(rec.Bool8());
      l.SetImpact(rec.F64());
      ReadLiveLoadData(rec, l.WheelData());
      ReadLiveLoadData(rec, l.UdlData());
      ReadLaneLoading(rec, l.NzLaneLoading());
      l.SetTotalWq(rec.F64());
    }
    design.AddLiveLoad(l);
  });
  ForEachRecord(r, r.I32(), format.LoadCaseBytes(), [&](TByteReader rec) {
    const int stored = rec.I32();
    const int type = MapLoadCaseType(stored);
    review = review || type != stored;
    if (type < 1) {
      return;
    }
    TLoadCase lc;
    lc.SetLcType(type);
    // Only later formats store the passing byte, which makes their record 49 bytes instead of 48.
    if (format.Signature != SignatureCode::Krd200) {
      lc.SetPassing(rec.Bool8());
    }
    lc.SetFillHeight(rec.F64());
    lc.SetWg(rec.F64());
    lc.SetWq(rec.F64());
    lc.SetWw(rec.F64());
    lc.SetTc(rec.F64());
    lc.SetTovrane(rec.I32());
    design.AddLoadCase(lc);
  });
  // One 32-byte record per zone, checked for the whole set before any is read.
  r.RequireRecords(NumQuantityZones, QuantityBytes);
  for (int zone = 1; zone <= NumQuantityZones; ++zone) {
    TQuantities& q = design.Quantities(zone);
    q.SetDepth(r.F64());
    q.SetBulkingFactor(r.F64());
    q.SetSolid(r.F64());
    q.SetLoose(r.F64());
  }
  // Review overrides the New or Checked status set from the record.
  if (review) {
    d.SetStatus(DesignStatus::Review);
  }
  return design;
}

// The settings record uses the same encodings as a design: shifted support codes and, in the last
// format, renumbered standards.
void ReadSettings(TByteReader r, const TProject& project, const TFormat& format, TProjectSettingsData& s) {
  s.SetPipeApplication(r.I32());
  s.SetJointType(r.I32());
  s.SetPipelineOrientation(r.I32());
  s.SetInstallationCondition(r.I32());
  s.SetSoilType(r.I32());
  s.SetSoilDensity(r.F64());
  s.SetSoilKu(r.F64());
  s.SetSoilCohesion(r.F64());
  s.SetFoundationType(r.I32());
  s.SetSettlementRatio(r.F64());
  s.SetFillAs(r.I32());
  const int support = r.I32();
  // The same shift as in ReadDesign: codes above HS3 move down by one.
  s.SetSupportType(support > SupportCode::HS3 ? support - 1 : support);
  const int standard = r.I32();
  s.SetStandard(format.Signature == SignatureCode::Krd220 ? ConvertStandard(standard) : standard);
  s.SetApplySM1600(r.Bool8());
  // The conversion flag is ignored here; the settings have no status to mark.
  ReadRailway(TByteReader(r.Bytes(RailwayBytes)), project, s.Standard(), s.RailwayLoad());
  s.SetUniformSurchargeLoad(ReadSurcharge(TByteReader(r.Bytes(SurchargeBytes))));
  s.SetPointLoad(ReadPointLoad(TByteReader(r.Bytes(PointLoadBytes))));
  s.SetWeightOfInternalWater(r.Bool8());
  ReadPressure(TByteReader(r.Bytes(PressureBytes)), s.GravityPipelinePressureLoad(), s.PumpedPipelinePressureLoad());
  s.SetInServiceDistribution(r.I32());
  s.SetConstructionDistribution(r.I32());
  for (int zone = 1; zone <= NumQuantityZones; ++zone) {
    s.SetBulkingFactor(zone, r.F64());
  }
}

// Replaces every number of a node that is not finite by 0 (a binary file can
// hold a NaN or an infinity, which no calculation or file may take); adds the
// key path of each value replaced to fields.
void ReplaceNonFinite(TJson& node, const std::string& path, std::vector<std::string>& fields) {
  if (node.is_object()) {
    for (auto& [key, value] : node.items()) {
      // Keys join with dots and array items add an index, giving paths such as "a.b[2]"; the
      // top-level path is empty, so a first key stands alone.
      ReplaceNonFinite(value, path.empty() ? key : path + "." + key, fields);
    }
  } else if (node.is_array()) {
    for (std::size_t i = 0; i < node.size(); ++i) {
      ReplaceNonFinite(node[i], path + "[" + std::to_string(i) + "]", fields);
    }
  } else if (node.is_number_float() && !std::isfinite(node.get<double>())) {
    node = 0.0;
    fields.push_back(path);
  }
}

// The same for a record; the fields replaced, joined for a message.
template <typename TRecord>
std::string ReplaceNonFiniteNumbers(TRecord& record) {
  // Works on a JSON copy; the record is reloaded from it only when something was replaced.
  TJson json = record.SaveToJson();
  std::vector<std::string> fields;
  ReplaceNonFinite(json, {}, fields);
  if (fields.empty()) {
    return {};
  }
  record.LoadFromJson(json);
  std::string joined;
  for (const std::string& f : fields) {
    // E.g. fields "a" and "b" give "a, b".
    joined += (joined.empty() ? "" : ", ") + f;
  }
  return joined;
}

// Stores 0 in place of every number that is not finite, marks such a design
// for review and says which fields were replaced.
void RepairNonFiniteNumbers(TProjectSettings& settings, std::vector<TDesign>& designs, TProject& project) {
  // A settings repair is noted with an empty design name.
  if (const std::string fields = ReplaceNonFiniteNumbers(settings); !fields.empty()) {
    const std::string reason = NonFiniteRepair + fields;
    project.NoteLoadRepair({"", reason});
    ShowUserMessage(TMessageKind::Warning, "The project settings: " + reason + ". Please review the project settings.");
  }
  for (TDesign& design : designs) {
    if (const std::string fields = ReplaceNonFiniteNumbers(design); !fields.empty()) {
      // A repaired design is marked for review, overriding the status it was read with.
      design.Data().SetStatus(DesignStatus::Review);
      const std::string reason = NonFiniteRepair + fields;
      project.NoteLoadRepair({design.Data().Name(), reason});
      ShowUserMessage(TMessageKind::Warning,
                      "The design \"" + design.Data().Name() + "\": " + reason + ". Please review the design.");
    }
  }
}

}  // namespace

int ReadLegacyProject(const std::string& content, int signatureNumber, TProject& project) {
  // Closing first means a failure leaves the project closed rather than holding an earlier
  // project.
  project.Close();
  try {
    const TFormat format{signatureNumber};
    TByteReader r(content);
    r.Skip(SignatureBytes);

    TProjectDetails details;
    {
      TByteReader rec(r.Bytes(DetailsBytes));
      details.SetJobNumber(rec.ShortString(15));
      details.SetModifiedOn(rec.ShortString(15));
      details.SetDesigner(rec.ShortString(50));
      details.SetCompany(rec.ShortString(50));
      details.SetClient(rec.ShortString(50));
      details.SetProject(rec.ShortString(50));
      details.SetDescription(rec.ShortString(50));
      details.SetNotes(rec.ShortString(255));
    }
    TProjectSettings settings;
    ReadSettings(TByteReader(r.Bytes(SettingsBytes)), project, format, settings.Data());
    // The vehicle conversion flag of the settings is dropped, as for their railway load.
    ReadVehicleLists(r, project, settings.Data().Standard(), settings);

    std::vector<TDesign> designs;
    const std::int32_t count = r.I32();
    // A count above MaxProjectDesigns is treated like a truncated file and ends in a read error.
    if (count > 0 && static_cast<std::size_t>(count) > MaxProjectDesigns) {
      // More than any project holds: a damaged file.
      throw EEndOfData();
    }
    if (count > 0) {
      // Each design takes at least DesignBytes, so this checks a lower bound; the lists after each
      // record are checked as they are read.
      r.RequireRecords(count, DesignBytes);
    }
    // A negative count reads no design; it is reported below instead of failing.
    for (std::int32_t i = 0; i < count; ++i) {
      designs.push_back(ReadDesign(r, project, format));
    }
    // A damaged file may still be opened for what it holds, but the user
    // hears that it was damaged: a design count below 0, or bytes after the
    // last design that no format has.
    std::vector<std::string> damage;
    if (count < 0) {
      damage.push_back(StrFormat("the number of designs is stored as %d, so no design was read", count));
    }
    if (!r.AtEnd()) {
      // E.g. 3 bytes left give "3 bytes after the last design were not read".
      damage.push_back(r.Remaining() == 1 ? std::string("1 byte after the last design was not read")
                                          : StrFormat("%zu bytes after the last design were not read", r.Remaining()));
    }
    for (const std::string& reason : damage) {
      project.NoteLoadRepair({"", reason, true});
      ShowUserMessage(TMessageKind::Warning,
                      "The project file may be damaged: " + reason + ". Please check the designs it holds.");
    }
    // Non-finite values are repaired before the contents reach the project.
    RepairNonFiniteNumbers(settings, designs, project);
    // Contents are replaced only once the whole file has been read without error.
    project.ReplaceContents(std::move(details), std::move(settings), std::move(designs));
    return ProjectResult::Ok;
  } catch (const EEndOfData&) {
    project.Close();
    return ProjectResult::ReadError;
  } catch (const std::bad_alloc&) {
    project.Close();
    return ProjectResult::OutOfMemory;
  }
}

}  // namespace tovrane
