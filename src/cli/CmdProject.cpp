// tovrane-cli new / info: make a project file, show what one holds.
#include <iostream>

#include "CliArgs.h"
#include "Commands.h"
#include "network/StoredSchedules.h"
#include "rules/CheckedDesigns.h"
#include "sheets/SummarySheet.h"
#include "model/Project.h"
#include "util/UserMessages.h"

namespace tovrane::cli {

namespace {

// The settings listed here are those project.New() gives; the designs are those AddNewDesigns
// adds.
const char* const NewHelp =
    R"(Usage: tovrane-cli new FILE.ppr [--designs N]

Writes a new project with the default project settings (drainage, rubber ring
joint, trench with vertical walls, wet clay, H2 support, Australian road
vehicles) and N new designs (default 0) named Design01, Design02, ...
An existing FILE is replaced.
)";

// The status words described here come from DesignListStatus, and the schedule states from
// StoredScheduleReviewReason, in RunInfo below.
const char* const InfoHelp =
    R"(Usage: tovrane-cli info FILE.ppr [--user-library FILE.vlb]

Prints the project details and one line per design: its name, its status
("new", "review", "overstressed" for a checked design that no pipe load class
carries, or nothing when checked) and its description; then each pipe class
schedule kept in the project ("schedule NAME", "current" or "review", its
network file), the reason of one for review on standard error. A checked
design whose results may no longer hold (an input outside the design editor's
ranges, a vehicle missing from the delivered library and the user library
given) is shown for review, with the reason on standard error.
)";

}  // namespace

namespace {

// Turns a ProjectResult code from opening into words; any code not listed keeps its number in the
// text so that it is not lost.
std::string OpenErrorText(int result) {
  switch (result) {
    case ProjectResult::NotFound:
      return "the file does not exist";
    case ProjectResult::CannotOpen:
      return "the file could not be opened";
    case ProjectResult::OutOfMemory:
      return "there was not enough memory to read the file";
    case ProjectResult::ReadError:
      return "the file could not be read to its end";
    case ProjectResult::NotProjectFile:
      return "the file is not a project file";
    default:
      return "the file could not be opened (error " + std::to_string(result) + ")";
  }
}

}  // namespace

// Shared by the commands that read a project: it loads the vehicle libraries, opens the file into
// the TProject singleton and reviews it, then reports every repair and review on standard error.
// It returns false only when the libraries or the file could not be opened; repairs and reviews
// still return true.
bool OpenProject(const char* command, const std::string& file, const std::optional<std::string>& userLibrary) {
  // Whether a checked design's vehicles exist is judged against the libraries.
  if (!LoadVehicleLibraries(command, userLibrary)) return false;
  // The repairs are named one by one below, so their general warnings are not repeated.
  TCliMessages messages(command, /*dropWarnings=*/true);
  // The file name is given to the messages so that what they say during opening can name the file.
  messages.Context = file;
  // The scope routes user messages to these CLI messages while OpenAndReview runs and ends when
  // the function returns.
  TUserMessagesScope scope(&messages);
  const TProjectOpening opening = OpenAndReview(TProject::GetInstance(), file);
  if (opening.Result != ProjectResult::Ok) {
    const std::string& reason = TProject::GetInstance().OpenFailureReason();
    // The extra reason is added in brackets only for a file that is not a project file and only
    // when one was recorded.
    std::cerr << "tovrane-cli " << command << ": " << file << ": " << OpenErrorText(opening.Result)
              << (opening.Result == ProjectResult::NotProjectFile && !reason.empty() ? " (" + reason + ")" : "")
              << "\n";
    return false;
  }
  // Each repair is reported once, under the first kind it matches: damage to the file, then
  // changed project details, then a design or, when Design is empty, the project settings.
  for (const TDesignRepair& repair : opening.Repairs) {
    if (repair.File) {
      std::cerr << "tovrane-cli " << command << ": " << file << ": the file may be damaged: " << repair.Reason << "\n";
      continue;
    }
    if (repair.Details) {
      std::cerr << "tovrane-cli " << command << ": " << file << ": the project details changed on opening: "
                << repair.Reason << "\n";
      continue;
    }
    std::cerr << "tovrane-cli " << command << ": " << file << ": "
              << (repair.Design.empty() ? std::string("the project settings") : "design \"" + repair.Design + "\"")
              << " repaired on opening: " << repair.Reason << "\n";
  }
  // Reviews are reported after all the repairs; they always name a design.
  for (const TDesignRepair& review : opening.Reviews) {
    std::cerr << "tovrane-cli " << command << ": " << file << ": design \"" << review.Design
              << "\" marked for review on opening: " << review.Reason << "\n";
  }
  return true;
}

// FindDesign gives a negative index for a name the project lacks; the failure is reported here,
// and callers only test index < 0 and return ExitFailed.
int FindDesignOrReport(const char* command, const std::string& file, const std::string& name) {
  const int index = TProject::GetInstance().FindDesign(name);
  if (index < 0) {
    std::cerr << "tovrane-cli " << command << ": " << file << ": no design named \"" << name << "\"\n";
  }
  return index;
}

// Words for a failed Project::Save, used by new, convert and schedule. For example, WriteError
// with the reason R gives "the file could not be written (R); any file there was left as it was";
// an unknown code keeps its number.
std::string SaveErrorText(int result, const std::string& reason) {
  std::string text;
  switch (result) {
    case ProjectResult::CannotOpen:
      text = "the temporary file could not be created in the target folder";
      break;
    case ProjectResult::WriteError:
      text = "the file could not be written";
      break;
    case ProjectResult::CannotDelete:
      text = "the existing file could not be replaced";
      break;
    default:
      text = "the file could not be saved (error " + std::to_string(result) + ")";
      break;
  }
  // The reason repeats the words of the code where it can say more.
  return (reason.empty() ? text : text + " (" + reason + ")") + "; any file there was left as it was";
}

int RunNew(const TArgs& words) {
  try {
    const TCliArgs args(words, {"designs"}, {"help"});
    if (args.Flag("help")) {
      std::cout << NewHelp;
      return ExitOk;
    }
    if (args.Positional().size() != 1) {
      throw EUsageError("expected one project file name");
    }
    // --designs defaults to 0 when absent and must be 0 to 10000.
    const int designs = args.OptionalInt("designs", 0);
    if (designs < 0 || designs > 10000) {
      throw EUsageError("option --designs must be 0 to 10000");
    }
    TProject& project = TProject::GetInstance();
    // New resets the project singleton to the default settings; any non-Ok result from it or from
    // AddNewDesigns is reported as a lack of memory.
    if (project.New() != ProjectResult::Ok) {
      std::cerr << "tovrane-cli new: out of memory\n";
      return ExitFailed;
    }
    if (project.AddNewDesigns(designs) != ProjectResult::Ok) {
      std::cerr << "tovrane-cli new: out of memory\n";
      return ExitFailed;
    }
    const std::string file = args.Positional().front();
    // The file is written only after the project is fully built, so a failure above leaves any
    // existing file untouched.
    const int result = project.Save(file);
    if (result != ProjectResult::Ok) {
      std::cerr << "tovrane-cli new: " << file << ": " << SaveErrorText(result, project.SaveFailureReason()) << "\n";
      return ExitFailed;
    }
    return ExitOk;
  } catch (const EUsageError& e) {
    std::cerr << "tovrane-cli new: " << e.what() << "\nTry 'tovrane-cli new --help'.\n";
    return ExitUsage;
  }
}

int RunConvert(const TArgs& words) {
  try {
    const TCliArgs args(words, {"user-library"}, {"help"});
    if (args.Flag("help")) {
      std::cout << "Usage: tovrane-cli convert OLD NEW.ppr [--user-library FILE.vlb]\n\n"
                   "Opens a project file of any format (the JSON project file or one of the older\n"
                   "binary formats KRD200, KRD210, KRD220) and saves it as NEW.ppr in the current\n"
                   "format. Designs that needed a conversion or a repair on opening are marked for\n"
                   "review (the repairs are named on standard error), and so are checked designs\n"
                   "whose results may no longer hold (judged with the delivered vehicle library\n"
                   "and the user library given). Prints how many designs were converted and how\n"
                   "many are marked for review. The pipe class schedules the project keeps find\n"
                   "their network files from NEW.ppr's folder as they did from OLD's.\n";
      return ExitOk;
    }
    if (args.Positional().size() != 2) {
      throw EUsageError("expected the old and the new project file names");
    }
    const std::string from = args.Positional()[0];
    const std::string to = args.Positional()[1];
    // Opening marks for review the designs that needed conversion or repair, so the count below is
    // taken after it.
    if (!OpenProject("convert", from, args.Value("user-library"))) {
      return ExitFailed;
    }
    TProject& project = TProject::GetInstance();
    int review = 0;
    // Counts the designs whose status is Review once opening has finished, including those marked
    // on opening.
    for (std::size_t i = 0; i < project.NumDesigns(); ++i) {
      review += project.Design(i).Data().Status() == DesignStatus::Review ? 1 : 0;
    }
    // Must come before Save: the kept schedules' network file paths are rewritten from the old
    // project's folder to the new one's so that they still find their files from NEW.ppr.
    RebaseStoredSchedules(project, from, to);
    const int saved = project.Save(to);
    if (saved != ProjectResult::Ok) {
      std::cerr << "tovrane-cli convert: " << to << ": " << SaveErrorText(saved, project.SaveFailureReason()) << "\n";
      return ExitFailed;
    }
    // Both counts go to standard output; the repairs were already named on standard error by
    // OpenProject.
    std::cout << project.NumDesigns() << " designs converted, " << review << " marked for review\n";
    return ExitOk;
  } catch (const EUsageError& e) {
    std::cerr << "tovrane-cli convert: " << e.what() << "\nTry 'tovrane-cli convert --help'.\n";
    return ExitUsage;
  }
}

int RunInfo(const TArgs& words) {
  try {
    const TCliArgs args(words, {"user-library"}, {"help"});
    if (args.Flag("help")) {
      std::cout << InfoHelp;
      return ExitOk;
    }
    if (args.Positional().size() != 1) {
      throw EUsageError("expected one project file name");
    }
    const std::string file = args.Positional().front();
    if (!OpenProject("info", file, args.Value("user-library"))) {
      return ExitFailed;
    }
    const TProject& project = TProject::GetInstance();
    const TProjectDetails& d = project.Details();
    // The details come first as labelled lines, followed by the count of designs.
    std::cout << "Project:     " << d.Project() << "\n"
              << "Job number:  " << d.JobNumber() << "\n"
              << "Client:      " << d.Client() << "\n"
              << "Designer:    " << d.Designer() << "\n"
              << "Company:     " << d.Company() << "\n"
              << "Description: " << d.Description() << "\n"
              << "Modified on: " << d.ModifiedOn() << "\n"
              << "Designs:     " << project.NumDesigns() << "\n";
    // One tab-separated line per design in project order: name, list status and description.
    for (std::size_t i = 0; i < project.NumDesigns(); ++i) {
      const TDesignData& data = project.Design(i).Data();
      std::cout << data.Name() << "\t" << DesignListStatus(data) << "\t"
                << project.GetDesignDescription(static_cast<int>(i)) << "\n";
    }
    // The kept schedules: current, or for review with the reason on standard error.
    if (!project.Schedules().empty()) std::cout << "Schedules:   " << project.Schedules().size() << "\n";
    // The reason is judged against this project file, and an empty reason means the schedule is
    // current.
    for (const TStoredSchedule& schedule : project.Schedules()) {
      const std::string reason = StoredScheduleReviewReason(project, schedule, file);
      std::cout << "schedule " << schedule.Name << "\t" << (reason.empty() ? "current" : "review") << "\t"
                << schedule.NetworkFile << "\n";
      // A schedule for review is still listed with exit 0; only its reason goes to standard error.
      if (!reason.empty()) std::cerr << "tovrane-cli info: " << reason << "\n";
    }
    return ExitOk;
  } catch (const EUsageError& e) {
    std::cerr << "tovrane-cli info: " << e.what() << "\nTry 'tovrane-cli info --help'.\n";
    return ExitUsage;
  }
}

// Two checks in order: the design must have the Checked status, and CheckDesignForOutput must find
// no reason against output. done completes both messages, as in "only checked designs are <done>"
// and "cannot be <done>".
bool PrintableOrReport(const char* command, std::size_t index, const char* done) {
  TProject& project = TProject::GetInstance();
  const TDesign& design = project.Design(index);
  const std::string& name = design.Data().Name();
  if (design.Data().Status() != DesignStatus::Checked) {
    std::cerr << "tovrane-cli " << command << ": design \"" << name << "\" is not checked; only checked designs are "
              << done << " (analyse it first)\n";
    return false;
  }
  // The reason is scoped to this if; a non-empty one refuses the design even though it is checked.
  if (const std::string reason = CheckDesignForOutput(project, design); !reason.empty()) {
    std::cerr << "tovrane-cli " << command << ": design \"" << name << "\" cannot be " << done << ": " << reason
              << "\n";
    return false;
  }
  return true;
}

}  // namespace tovrane::cli
