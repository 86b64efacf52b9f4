// tovrane-cli vlib: list, show and check vehicle libraries.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>

#include "CliArgs.h"
#include "DrawUDV.h"
#include "ImageFile.h"
#include "Commands.h"
#include "model/DesignTypes.h"
#include "util/Format.h"
#include "util/UserMessages.h"
#include "vlib/VLibEditing.h"
#include "vlib/VLibManager.h"

namespace tovrane::cli {

namespace {

// Printed unchanged on --help. The editor ranges listed under check are the ones
// VehicleFigureProblems reports, and the 600 x 300 default matches the defaults in Show.
const char* const VlibHelp =
    R"(Usage: tovrane-cli vlib list [--user FILE]
       tovrane-cli vlib show ID [--user FILE] [--png OUT.png [--width PX] [--height PX]]
       tovrane-cli vlib check FILE

The vehicle library: the built-in vehicles, the system library System.vlb
delivered with the program and, with --user, a user library file.

  list    one line per vehicle: id, category, description and where it is
          kept (internal, system or user)
  show    the vehicle's impact rule, UDL, and its axles and wheels: axle
          spacing from the previous axle (mm) and load (kN); wheel width B
          across and length A along the direction of travel, and the centre
          spacing G of a symmetric pair (mm; 0 is one wheel on the centre line);
          with --png also the wheel layout in plan, to scale, travelling to
          the right, as an image (default 600 x 300 pixels)
  check   reads a library file of any format (VLB300, VLB210, VLB200) as the
          user library and reports what the program would say about it: load
          errors, ids renamed because they clash with built-in or system ids,
          vehicles whose wheel contact areas overlap, and figures outside the
          ranges the library editor accepts (wheel length A and width B 1 to
          9999 mm, spacing G 0 to 99999 mm, axle spacing 0 to 30000 mm, axle
          load 0 to 99999.9 kN, UDL 0 to 99999.999 kN/m over 0 to 30 m); load
          errors and figures out of range fail the check (exit status 1)
)";

// Collects the messages the library would show to the user, for the report.
class TCollectedMessages final : public IUserMessages {
 public:
  // Every message is kept as text, whatever its kind. Only errors are counted, and Check uses that
  // count to decide the exit status, so warnings alone do not fail a check.
  void Show(TMessageKind kind, const std::string& text) override {
    Texts.push_back(text);
    Errors += kind == TMessageKind::Error ? 1 : 0;
  }
  std::vector<std::string> Texts;
  int Errors = 0;
};

// The switch covers the three storage types. The empty string is returned only for a value outside
// them.
const char* StorageName(TVLibStorageType t) {
  switch (t) {
    case TVLibStorageType::stInternal:
      return "internal";
    case TVLibStorageType::stSystem:
      return "system";
    case TVLibStorageType::stUser:
      return "user";
  }
  return "";
}

// Loads the system library and, when given, an existing user library;
// false (with the reason on standard error) when a library fails.
bool LoadLibraries(const TCliArgs& args, TVLibManager& manager) {
  // The scope sends the library's messages to this reporter while the libraries load. Success is
  // then judged by its error count alone.
  TCliMessages messages("vlib");
  TUserMessagesScope scope(&messages);
  manager.LoadSystemLibrary();
  if (const auto user = args.Value("user")) {
    // Checked before loading, so a missing user library gets its own message and exit 1 instead of
    // whatever the loader would report.
    if (!std::filesystem::exists(*user)) {
      std::cerr << "tovrane-cli vlib: " << *user << ": the file does not exist\n";
      return false;
    }
    manager.LoadUserLibrary(*user);
  }
  return messages.Errors == 0;
}

int List(const TCliArgs& args) {
  // The manager is a single shared instance, and its libraries are loaded into it here.
  TVLibManager& manager = TVLibManager::GetInstance();
  if (!LoadLibraries(args, manager)) {
    return ExitFailed;
  }
  const TVLibManager& libraries = manager;
  // Vehicles are printed in a fixed order (internal, then system, then user), one tab-separated
  // line each.
  for (const TVLibList* list : {&libraries.InternalList(), &libraries.SystemList(), &libraries.UserList()}) {
    for (const auto& v : list->Vehicles()) {
      std::cout << v.Id() << "\t" << v.Category() << "\t" << v.Description() << "\t"
                << StorageName(v.StorageType()) << "\n";
    }
  }
  return ExitOk;
}

int Show(const TCliArgs& args) {
  // The positional words include "show" itself, so two of them means exactly one vehicle id.
  if (args.Positional().size() != 2) {
    throw EUsageError("vlib show needs one vehicle id");
  }
  TVLibManager& manager = TVLibManager::GetInstance();
  if (!LoadLibraries(args, manager)) {
    return ExitFailed;
  }
  // The image's size is checked before anything is printed.
  const int width = args.OptionalInt("width", 600);
  const int height = args.OptionalInt("height", 300);
  if (args.Has("png")) RequireImageSize(width, height);
  const std::string& id = args.Positional()[1];
  // Null here means no loaded library holds the id.
  const TVLibVehicle* v = manager.GetVehicleDetails(id);
  if (v == nullptr) {
    std::cerr << "tovrane-cli vlib: vehicle " << id << " not found\n";
    return ExitFailed;
  }
  std::cout << "Id:          " << v->Id() << "\n"
            << "Description: " << v->Description() << "\n"
            << "Category:    " << v->Category() << "\n"
            << "Library:     " << StorageName(v->StorageType()) << "\n"
            << "Impact:      " << VehicleImpactText(*v) << "\n"
            << "UDL:         "
            << (v->HasUdl() ? StrFormat("%g kN/m over %g m", v->UdlLoad(), v->UdlWidth()) : std::string("none"))
            << "\n"
            << StrFormat("Axles:       %zu, wheels %d\n\n", v->NumAxles(), v->WheelsOnVehicle())
            << "axle  spacing mm  load kN  wheel   B mm    A mm    G mm\n";
  for (std::size_t a = 0; a < v->NumAxles(); ++a) {
    const TVLibAxle& axle = v->Axle(a);
    // Axles are numbered from 1. The first wheel's columns continue this line, so an axle with no
    // wheels must end the line itself.
    std::cout << StrFormat("%4zu  %10g  %7g", a + 1, axle.Spacing(), axle.Loading());
    if (axle.NumWheels() == 0) {
      std::cout << "\n";
    }
    for (std::size_t w = 0; w < axle.NumWheels(); ++w) {
      const TVLibWheel& wheel = axle.Wheel(w);
      if (w > 0) {
        // Later wheels of the same axle go on their own lines, indented with spaces in place of
        // the axle columns.
        std::cout << std::string(23, ' ');
      }
      std::cout << StrFormat("  %5zu  %6g  %6g  %6g\n", w + 1, wheel.Width(), wheel.Length(), wheel.Spacing());
    }
  }
  if (const auto png = args.Value("png")) {
    EnsureGuiApplication();
    // SaveImageAsPng fills failure with the reason when it returns false.
    if (std::string failure; !SaveImageAsPng(TUdvDiagram::Render(v, width, height), *png, TFileOps::Real(), &failure)) {
      std::cerr << "tovrane-cli vlib: the image could not be written to " << *png << ": " << failure << "\n";
      return ExitFailed;
    }
  }
  return ExitOk;
}

// Reads at most the first seven bytes. When all seven arrive and the first is 6, the next six
// characters are returned as the format name (for example VLB300). A shorter or unreadable file,
// or any other first byte, is reported as JSON.
std::string FileFormat(const std::string& fileName) {
  std::ifstream in(fileName, std::ios::binary);
  char head[7] = {};
  in.read(head, sizeof head);
  if (in.gcount() == 7 && head[0] == 6) {
    return std::string(head + 1, 6);
  }
  return "JSON";
}

// The file is loaded twice. First it is loaded alone, as a user list, to get its own vehicles and
// categories before any renaming. Then it goes through the manager after the system library, to
// collect the messages and renames the application would produce.
int Check(const TCliArgs& args) {
  if (args.Positional().size() != 2) {
    throw EUsageError("vlib check needs one library file");
  }
  const std::string file = args.Positional()[1];
  if (!std::filesystem::exists(file)) {
    std::cerr << "tovrane-cli vlib: " << file << ": the file does not exist\n";
    return ExitFailed;
  }
  TVLibList original(TVLibStorageType::stUser);
  original.SetFileName(file);
  try {
    original.Load();
  } catch (const EVLibException& e) {
    // A load error is part of the report, so it goes to standard output, and the check fails
    // before the manager loads anything.
    std::cout << file << ": " << OneLine(e.what()) << "\n";
    return ExitFailed;
  }

  TVLibManager& manager = TVLibManager::GetInstance();
  // Messages are collected instead of printed at once, so they follow the summary line in the
  // report.
  TCollectedMessages messages;
  {
    TUserMessagesScope scope(&messages);
    manager.LoadSystemLibrary();
    manager.LoadUserLibrary(file);
  }
  // The counts come from the standalone load, so vehicles the manager renames are still counted
  // here.
  std::cout << file << ": " << FileFormat(file) << " library with " << original.VehicleCount() << " vehicles and "
            << original.CategoryCount() << " categories\n";
  for (const auto& text : messages.Texts) {
    std::cout << OneLine(text) << "\n";
  }
  // Each pair is an id as written in the file and the id the manager gave it on loading.
  for (const auto& [from, to] : manager.UserVehicleRenames()) {
    std::cout << "vehicle " << from << " is renamed to " << to << ": the id is built in or in the system library\n";
  }
  // Counts figures out of range and vehicles awaiting review. Overlapping wheels are reported but
  // not counted, so on their own they do not fail the check.
  int outside = 0;
  for (const auto& v : original.Vehicles()) {
    if (TVLibManager::CheckForVehicleWheelOverlap(&v)) {
      std::cout << "vehicle " << v.Id() << ": wheel contact areas overlap or touch\n";
    }
    // Figures the editor would refuse (a wheel 1e308 mm wide, or -5, or 0)
    // are errors of the file: no analysis can trust them.
    for (const std::string& problem : VehicleFigureProblems(v)) {
      std::cout << "vehicle " << v.Id() << ": " << problem << "\n";
      ++outside;
    }
    // Figures that were not numbers, set to 0: no analysis uses the vehicle
    // until it is reviewed in the library editor.
    if (original.AwaitsReview(v.Id())) {
      std::cout << "vehicle " << v.Id() << ": awaits review (figures that were not numbers were set to 0); no "
                   "analysis uses it until it is corrected in the vehicle library\n";
      ++outside;
    }
  }
  // A category of the file that the manager's user list does not hold after loading is reported as
  // dropped.
  for (const auto& c : original.Categories()) {
    if (manager.UserList().FindCategory(c.Name()) < 0) {
      std::cout << "category " << c.Name() << " is dropped: the name is built in or in the system library\n";
    }
  }
  // Passes only when the manager reported no error messages and no vehicle had a counted problem.
  return messages.Errors == 0 && outside == 0 ? ExitOk : ExitFailed;
}

}  // namespace

// Dispatches on the first positional word. All usage errors, including those thrown inside Show
// and Check, end here with exit status 2.
int RunVlib(const TArgs& words) {
  try {
    const TCliArgs args(words, {"user", "png", "width", "height"}, {"help"});
    if (args.Flag("help")) {
      std::cout << VlibHelp;
      return ExitOk;
    }
    if (args.Positional().empty()) {
      throw EUsageError("expected list, show or check");
    }
    const std::string& action = args.Positional().front();
    // "list" takes no further words. With extra words it falls through to the unknown-action
    // error.
    if (action == "list" && args.Positional().size() == 1) {
      return List(args);
    }
    if (action == "show") {
      return Show(args);
    }
    if (action == "check") {
      return Check(args);
    }
    throw EUsageError("unknown vlib action \"" + action + "\"");
  } catch (const EUsageError& e) {
    std::cerr << "tovrane-cli vlib: " << e.what() << "\nTry 'tovrane-cli vlib --help'.\n";
    return ExitUsage;
  }
}

}  // namespace tovrane::cli
