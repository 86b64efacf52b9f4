// The project file: a JSON document with the signature "PPR302" ("PPR303"
// when it keeps schedules), validated
// in full before anything is loaded, and written through a temporary file.

#include <algorithm>
#include <cstdio>
#include <new>
#include <set>

#include "json/JsonSchema.h"
#include "json/JsonText.h"
#include "model/LegacyProject.h"
#include "model/Project.h"
#include "model/StoredLimits.h"
#include "util/Encoding.h"
#include "util/Format.h"
#include "util/UserMessages.h"

namespace tovrane {

namespace {

// A binary project file starts with its signature as a string of six
// characters behind a length byte of 6.
constexpr unsigned char BinarySignatureLength = 6;

const TJsonSchema& DocumentSchema() {
  static const TJsonSchema schema = TJsonSchema::Parse(TProject::DocumentSchemaText());
  return schema;
}

// The most values (keys included) a design, or the rest of a project file,
// may hold: a design has about a thousand.
constexpr std::size_t MaxJsonValues = 100000;

const TJsonSchema& DesignSchema() {
  static const TJsonSchema schema = TJsonSchema::Parse(TDesign::SchemaText());
  return schema;
}

// Opens a regular file for reading, with the retries of the file helpers.
TFilePtr OpenRegularFile(const std::filesystem::path& fileName, const TRetryWait& wait) {
  TFilePtr file;
  RetryFileOperation(
      [&] {
        file = OpenRegularFileForReading(fileName);
        return file != nullptr;
      },
      wait);
  return file;
}

}  // namespace

// Builds the details, settings and designs of a document before any of
// them reaches the project, so a document that cannot be loaded changes
// nothing. The designs are checked and loaded one by one as the file is
// read, so that the text of thousands of designs is never held at once.
class TProjectFileReader {
 public:
  // The document's designs begin (again when the key is given twice: the
  // last array holds).
  void Start() {
    FDesigns.clear();
    FSchemaFailure.clear();
    FLoadFailure.clear();
  }

  // One element of the document's designs, read.
  void Design(std::size_t index, const TJson& element) {
    if (!FSchemaFailure.empty()) {
      return;
    }
    if (index >= MaxProjectDesigns) {
      FSchemaFailure = "Designs: more than the " + std::to_string(MaxProjectDesigns) + " designs a project may hold";
      FDesigns = {};
      return;
    }
    const std::string place = "Designs[" + std::to_string(index) + "]";
    // The paths of the keys are made only to name what a refused design
    // holds: made for every key of every design they cost more than the
    // check itself.
    if (!DesignSchema().Validate(element)) {
      DesignSchema().Validate(element, place, FSchemaFailure);
      return;
    }
    if (!FLoadFailure.empty()) {
      return;
    }
    try {
      if (!element.is_object()) {
        throw EJsonMissing("not an object");
      }
      FDesigns.emplace_back().LoadFromJson(element);
    } catch (const EJsonMissing& e) {
      FLoadFailure = place + ": " + e.what();
    }
  }

  // The record the design at index is read into straight (null beyond the
  // designs a project may hold: that file is read again as trees).
  TDesign* NewDesign(std::size_t index) {
    return index < MaxProjectDesigns ? &FDesigns.emplace_back() : nullptr;
  }

  // The rest of the document, its designs taken out: checked against the
  // project format and loaded with the designs read. A part that is not
  // there or cannot be loaded names its place ("Designs[2]: missing Data").
  int Finish(const TJson& root, TProject& project, std::string& failure) {
    std::string reason;
    if (!FSchemaFailure.empty() || !DocumentSchema().Validate(root, reason)) {
      // The designs come first in the document's key order.
      failure = FSchemaFailure.empty() ? reason : FSchemaFailure;
      return ProjectResult::NotProjectFile;
    }
    std::string signature;
    JsonGet(root, "Signature", signature);
    int sig = 0;
    if (!TProject::FindSignature(signature, sig) || sig < SignatureCode::Ppr302) {
      if (signature.size() > 60) {
        signature = signature.substr(0, 60) + "...";  // a hostile file's text is not repeated in full
      }
      failure = "Signature: \"" + signature + "\" is not the signature of a project file";
      return ProjectResult::NotProjectFile;
    }
    TProjectDetails details;
    TProjectSettings settings;
    try {
      JsonGet(root, "Details", details);
      try {
        JsonGet(root, "Settings", settings);
      } catch (const EJsonMissing& e) {
        throw EJsonMissing(std::string("Settings: ") + e.what());
      }
      JsonRequired(root, "Designs", TJson::value_t::array);
    } catch (const EJsonMissing& e) {
      // Valid in structure but without a part every project has.
      failure = e.what();
      return ProjectResult::NotProjectFile;
    }
    if (!FLoadFailure.empty()) {
      failure = FLoadFailure;
      return ProjectResult::NotProjectFile;
    }
    // A kept schedule that cannot be read is left out with the reason; the
    // designs are the project and open whatever became of it.
    std::vector<TStoredSchedule> schedules;
    if (const auto it = root.find("Schedules"); it != root.end()) {
      for (const TJson& entry : *it) {
        try {
          TStoredSchedule schedule = StoredScheduleFromJson(entry);
          if (schedules.size() >= MaxStoredSchedules) {
            project.NoteLoadRepair({"", StrFormat("more than %zu schedules: the rest are left out", MaxStoredSchedules),
                                    true, false});
            break;
          }
          if (std::any_of(schedules.begin(), schedules.end(),
                          [&](const TStoredSchedule& s) { return s.Name == schedule.Name; })) {
            project.NoteLoadRepair({"", "a second schedule named \"" + schedule.Name + "\" is left out", true, false});
            continue;
          }
          schedules.push_back(std::move(schedule));
        } catch (const EStoredSchedule& e) {
          project.NoteLoadRepair({"", std::string("a schedule is left out: ") + e.what(), true, false});
        }
      }
    }
    project.ReplaceContents(std::move(details), std::move(settings), std::move(FDesigns), std::move(schedules));
    return ProjectResult::Ok;
  }

 private:
  std::vector<TDesign> FDesigns;
  std::string FSchemaFailure;  // the first design not in the format
  std::string FLoadFailure;    // the first design that could not be loaded
};

void TProject::ReplaceContents(TProjectDetails details, TProjectSettings settings, std::vector<TDesign> designs,
                               std::vector<TStoredSchedule> schedules) {
  // Longer texts and lists than the program enters or writes are cut, so
  // that no window, sheet or command spends its time on them; the user hears
  // which (the first few).
  std::vector<std::string> cuts;
  if (std::string reason = CutToStoredLimits(details); !reason.empty()) {
    cuts.push_back("the project details: " + reason);
    NoteLoadRepair({"", std::move(reason), false, true});
  }
  for (TDesign& design : designs) {
    if (std::string reason = CutToStoredLimits(design); !reason.empty()) {
      cuts.push_back("design \"" + design.Data().Name() + "\": " + reason);
      NoteLoadRepair({design.Data().Name(), std::move(reason)});
    }
  }
  // Design names are unique (a hand-edited file, or names cut alike, may
  // repeat one): a later design of a name already taken gets the first free
  // "name (2)", "name (3)", ...
  std::set<std::string, std::less<>> taken;
  for (const TDesign& design : designs) taken.insert(design.Data().Name());
  std::set<std::string, std::less<>> seen;
  for (TDesign& design : designs) {
    const std::string name = design.Data().Name();
    if (seen.insert(name).second) continue;
    const std::string candidate = FirstFreeDesignName(name, taken);
    seen.insert(candidate);
    design.Data().SetName(candidate);
    cuts.push_back("design \"" + candidate + "\": renamed from \"" + name + "\", a name another design has");
    NoteLoadRepair({candidate, "renamed from \"" + name + "\", a name another design has"});
  }
  if (!cuts.empty()) {
    constexpr std::size_t Shown = 5;
    std::string text = "The project was changed on opening:";
    for (std::size_t i = 0; i < std::min(cuts.size(), Shown); ++i) {
      text += "\r\r" + cuts[i];
    }
    if (cuts.size() > Shown) {
      text += "\r\r(and " + std::to_string(cuts.size() - Shown) + " more)";
    }
    ShowUserMessage(TMessageKind::Warning, text + "\r\rPlease check the designs named.");
  }
  FDetails = std::move(details);
  FSettings = std::move(settings);
  FDesigns = std::move(designs);  // in file order, not re-sorted
  FSchedules = std::move(schedules);
}

bool TProject::FindSignature(std::string_view signature, int& sig) {
  for (std::size_t i = 0; i < Signatures.size(); ++i) {
    if (signature == Signatures[i]) {
      sig = static_cast<int>(i) + 1;
      return true;
    }
  }
  return false;
}

const std::string& TProject::DocumentSchemaText() {
  static const std::string text = MapSchemaText(
      "Signature: {type: str}, Details: " + TProjectDetails::SchemaText() +
      ", Settings: " + TProjectSettings::SchemaText() + ", Designs: " + SeqSchemaText(TDesign::SchemaText()) +
      ", Schedules: " + SeqSchemaText("{type: any}"));
  return text;
}

namespace {

// The members of a project document but its designs. A project without
// schedules is written as before (PPR302), so that earlier versions open it.
TJson DocumentWithoutDesigns(const TProjectDetails& details, const TProjectSettings& settings,
                             const std::vector<TStoredSchedule>& schedules) {
  TJson root = TJson::object();
  root["Signature"] = Signatures[(schedules.empty() ? SignatureCode::Ppr302 : SignatureCode::Ppr303) - 1];
  root["Details"] = details.SaveToJson();
  root["Settings"] = settings.SaveToJson();
  if (!schedules.empty()) {
    TJson kept = TJson::array();
    for (const TStoredSchedule& s : schedules) kept.push_back(StoredScheduleJson(s));
    root["Schedules"] = std::move(kept);
  }
  return root;
}

}  // namespace

TJson TProject::SaveToJson() const {
  TJson root = DocumentWithoutDesigns(FDetails, FSettings, FSchedules);
  JsonPut(root, "Designs", FDesigns);
  return root;
}

int TProject::Save(const std::filesystem::path& fileName, const TRetryWait& wait, const TFileOps& ops) {
  // Written a design at a time: the text of a project of thousands of
  // designs is never held whole.
  FSaveFailure.clear();
  return WriteFileSafelyInPieces(
      fileName,
      [&](const TPieceSink& put) {
        FDetails.SetModifiedOn(TodayStamp());
        WriteJsonTextInPieces(
            DocumentWithoutDesigns(FDetails, FSettings, FSchedules), "Designs", FDesigns.size(),
            [&](std::size_t i, std::string& out, int indent) {
              AppendRecordJson(out, &FDesigns[i], TDesign::JsonTable(), indent);
            },
            put);
      },
      wait, ops, {}, &FSaveFailure);
}

TProjectOpening TProject::OpenAndRepair(const std::filesystem::path& fileName, const TRetryWait& wait) {
  TProjectOpening opening;
  opening.Result = Open(fileName, wait);
  if (opening.Result == ProjectResult::Ok) {
    opening.Repairs = FLoadRepairs;
    RepairPressureLoads(&opening.Repairs);
  }
  return opening;
}

int TProject::Open(const std::filesystem::path& fileName, const TRetryWait& wait) {
  FLoadRepairs.clear();
  FOpenFailure.clear();
  std::error_code ec;
  if (!std::filesystem::exists(fileName, ec)) {
    return ProjectResult::NotFound;
  }
  try {
    TFilePtr file = OpenRegularFile(fileName, wait);
    if (!file) {
      return ProjectResult::CannotOpen;
    }
    if (std::fgetc(file.get()) == BinarySignatureLength) {
      // One of the older binary formats (JSON text never starts with the byte 6).
      std::rewind(file.get());
      std::string content;
      if (!ReadRest(file.get(), content)) {
        Close();
        return ProjectResult::ReadError;
      }
      int sig = 0;
      if (content.size() < 1u + BinarySignatureLength ||
          !FindSignature(content.substr(1, BinarySignatureLength), sig) || sig > SignatureCode::Krd220) {
        return ProjectResult::NotProjectFile;
      }
      return ReadLegacyProject(content, sig, *this);
    }
    std::rewind(file.get());
    TProjectFileReader reader;
    int firstByte = -1;
    bool overBudget = false;
    // The designs of a file as the program writes it are read straight into
    // the project's records; any other (a hand-edited or damaged file, one
    // of an older version) is read again as trees, checked and loaded key by
    // key, which names what is wrong.
    bool deviated = false;
    TJsonArrayReader direct;
    direct.Start = [&] { reader.Start(); };
    direct.Table = &TDesign::JsonTable();
    direct.NewRecord = [&](std::size_t index) { return reader.NewDesign(index); };
    std::optional<TJson> root =
        ParseJsonFileIntoRecords(file.get(), "Designs", direct, MaxJsonValues, firstByte, overBudget, deviated);
    if (deviated && std::ferror(file.get()) == 0) {
      std::rewind(file.get());
      reader = TProjectFileReader();
      root = ParseJsonFile(file.get(), "Designs",
                           {[&] { reader.Start(); }, [&](std::size_t index, const TJson& element) { reader.Design(index, element); }},
                           MaxJsonValues, firstByte, overBudget);
    }
    if (std::ferror(file.get()) != 0) {
      Close();
      return ProjectResult::ReadError;
    }
    if (overBudget) {
      FOpenFailure = "more than the " + std::to_string(MaxJsonValues) +
                     " values any design, or the rest of a project, holds: a damaged file";
      return ProjectResult::NotProjectFile;
    }
    if (!root) {
      // A text that starts like a JSON document says why it was not read.
      if (firstByte == '{' || firstByte == '[') {
        FOpenFailure = "the text is not well-formed JSON, or a number in it lies outside the range of a double";
      }
      return ProjectResult::NotProjectFile;
    }
    return reader.Finish(*root, *this, FOpenFailure);
  } catch (const std::bad_alloc&) {
    Close();
    return ProjectResult::OutOfMemory;
  }
}

}  // namespace tovrane
