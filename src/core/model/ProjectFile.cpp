// The project file: a JSON document with the signature "PPR302", validated
// in full before anything is loaded, and written through a temporary file.
#include <sys/stat.h>

#include <cstdio>
#include <new>

#include "json/JsonSchema.h"
#include "json/JsonText.h"
#include "model/LegacyProject.h"
#include "model/Project.h"

namespace tovrane {

namespace {

// A binary project file starts with its signature as a string of six
// characters behind a length byte of 6.
constexpr unsigned char BinarySignatureLength = 6;

const TJsonSchema& DocumentSchema() {
  static const TJsonSchema schema = TJsonSchema::Parse(TProject::DocumentSchemaText());
  return schema;
}

enum class TReadOutcome { Ok, CannotOpen, ReadError };

// Reads the whole of a regular file, with the retries of the file helpers.
TReadOutcome ReadWholeFile(const std::filesystem::path& fileName, const TRetryWait& wait, std::string& content) {
  TFilePtr file;
  const bool opened = RetryFileOperation(
      [&] {
        file.reset(std::fopen(fileName.c_str(), "rb"));
        if (!file) {
          return false;
        }
        struct stat info {};
        if (fstat(fileno(file.get()), &info) != 0 || !S_ISREG(info.st_mode)) {
          file.reset();
          return false;
        }
        return true;
      },
      wait);
  if (!opened) {
    return TReadOutcome::CannotOpen;
  }
  content.clear();
  char buffer[1 << 16];
  std::size_t n = 0;
  while ((n = std::fread(buffer, 1, sizeof buffer, file.get())) > 0) {
    content.append(buffer, n);
  }
  return std::ferror(file.get()) != 0 ? TReadOutcome::ReadError : TReadOutcome::Ok;
}

}  // namespace

// Builds the details, settings and designs of a document before any of
// them reaches the project, so a document that cannot be loaded changes nothing.
class TProjectFileReader {
 public:
  // A part that cannot be loaded names its place ("Designs[2]: missing Data").
  static void Load(const TJson& root, TProject& project) {
    TProjectDetails details;
    TProjectSettings settings;
    std::vector<TDesign> designs;
    JsonGet(root, "Details", details);
    try {
      JsonGet(root, "Settings", settings);
    } catch (const EJsonMissing& e) {
      throw EJsonMissing(std::string("Settings: ") + e.what());
    }
    const TJson& elements = JsonRequired(root, "Designs", TJson::value_t::array);
    designs.reserve(elements.size());
    for (std::size_t i = 0; i < elements.size(); ++i) {
      try {
        if (!elements[i].is_object()) {
          throw EJsonMissing("not an object");
        }
        designs.emplace_back().LoadFromJson(elements[i]);
      } catch (const EJsonMissing& e) {
        throw EJsonMissing("Designs[" + std::to_string(i) + "]: " + e.what());
      }
    }
    project.ReplaceContents(std::move(details), std::move(settings), std::move(designs));
  }
};

void TProject::ReplaceContents(TProjectDetails details, TProjectSettings settings, std::vector<TDesign> designs) {
  FDetails = std::move(details);
  FSettings = std::move(settings);
  FDesigns = std::move(designs);  // in file order, not re-sorted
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
      ", Settings: " + TProjectSettings::SchemaText() + ", Designs: " + SeqSchemaText(TDesign::SchemaText()));
  return text;
}

TJson TProject::SaveToJson() const {
  TJson root = TJson::object();
  root["Signature"] = Signatures[SignatureCode::Ppr302 - 1];
  root["Details"] = FDetails.SaveToJson();
  root["Settings"] = FSettings.SaveToJson();
  JsonPut(root, "Designs", FDesigns);
  return root;
}

int TProject::Save(const std::filesystem::path& fileName, const TRetryWait& wait, const TFileOps& ops) {
  return WriteFileSafely(
      fileName,
      [&] {
        FDetails.SetModifiedOn(TodayStamp());
        return WriteJsonText(SaveToJson());
      },
      wait, ops);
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
    std::string content;
    switch (ReadWholeFile(fileName, wait, content)) {
      case TReadOutcome::CannotOpen:
        return ProjectResult::CannotOpen;
      case TReadOutcome::ReadError:
        Close();
        return ProjectResult::ReadError;
      case TReadOutcome::Ok:
        break;
    }

    if (std::optional<TJson> root = ParseJsonText(content)) {
      // JSON text is never one of the binary formats (those start with the byte 6).
      std::string reason;
      if (!DocumentSchema().Validate(*root, reason)) {
        FOpenFailure = reason;
        return ProjectResult::NotProjectFile;
      }
      std::string signature;
      JsonGet(*root, "Signature", signature);
      int sig = 0;
      if (!FindSignature(signature, sig) || sig < SignatureCode::Ppr302) {
        FOpenFailure = "Signature: \"" + signature + "\" is not the signature of a project file";
        return ProjectResult::NotProjectFile;
      }
      try {
        TProjectFileReader::Load(*root, *this);
      } catch (const EJsonMissing& e) {
        // Valid in structure but without a part every project has.
        FOpenFailure = e.what();
        return ProjectResult::NotProjectFile;
      }
      return ProjectResult::Ok;
    }

    // Not JSON: perhaps one of the older binary formats. (A text that starts
    // like a JSON document says why it was not read.)
    if (const auto first = content.find_first_not_of(" \t\r\n"); first != std::string::npos &&
                                                                    (content[first] == '{' || content[first] == '[')) {
      FOpenFailure = "the text is not well-formed JSON, or a number in it lies outside the range of a double";
    }
    std::string signature;
    if (content.size() >= 1u + BinarySignatureLength &&
        static_cast<unsigned char>(content[0]) == BinarySignatureLength) {
      signature = content.substr(1, BinarySignatureLength);
    }
    int sig = 0;
    if (!FindSignature(signature, sig) || sig > SignatureCode::Krd220) {
      return ProjectResult::NotProjectFile;
    }
    return ReadLegacyProject(content, sig, *this);
  } catch (const std::bad_alloc&) {
    Close();
    return ProjectResult::OutOfMemory;
  }
}

}  // namespace tovrane
