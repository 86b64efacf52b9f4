// tovrane-cli: the design calculations of Tovrane without a window.
#include <cstdio>
#include <cstring>
#include <exception>
#include <iostream>
#include <new>
#include <string>
#include <vector>

#include "CliArgs.h"
#include "Commands.h"
#include "Version.h"

namespace {

using tovrane::cli::TArgs;

// One row of the command table: the name that argv[1] must equal, the line shown in the usage
// listing, and the function that gets the arguments after the command name.
struct TSubcommand {
  const char* Name;
  const char* Summary;
  int (*Run)(const TArgs&);
};

// The listing follows this order. main runs the first row whose name equals the command, so a
// second row with the same name would never run.
const TSubcommand Subcommands[] = {
    {"earth", "earth load on a pipe by Marston's theory", tovrane::cli::RunEarth},
    {"new", "write a new project file", tovrane::cli::RunNew},
    {"info", "show the details and designs of a project file", tovrane::cli::RunInfo},
    {"vlib", "list, show and check vehicle libraries", tovrane::cli::RunVlib},
    {"footprint", "wheel groups of a vehicle spread to a depth", tovrane::cli::RunFootprint},
    {"analyse", "analyse the designs of a project", tovrane::cli::RunAnalyse},
    {"convert", "save a project file of any format in the current format", tovrane::cli::RunConvert},
    {"export", "write the DXF drawing, RTF specification or PNG diagram of a design", tovrane::cli::RunExport},
    {"diagram", "render the installation diagram of a design as a PNG image", tovrane::cli::RunDiagram},
    {"report", "write the printed sheets of a design as a PDF file", tovrane::cli::RunReport},
    {"graph", "draw the construction-load graph of a vehicle as a PNG image", tovrane::cli::RunGraph},
    {"table", "the pipe load class of a design over a range of fills, by support type", tovrane::cli::RunTable},
    {"schedule", "the pipe load class of every pipe of a drainage network (LandXML or CSV)", tovrane::cli::RunSchedule},
    {"longsection", "the long section of a run of pipes of a kept schedule (PDF or DXF)", tovrane::cli::RunLongSection},
};

void PrintUsage(std::ostream& out) {
  out << "Usage: tovrane-cli COMMAND [OPTIONS]\n\n"
      << tovrane::version::ProductName << " " << tovrane::version::VersionString
      << ": design of buried concrete pipelines to AS/NZS 3725:2007.\n\nCommands:\n";
  for (const auto& c : Subcommands) {
    // Each name is padded to 13 characters so that every summary starts in column 15. For example,
    // "earth" (5 characters) gets 8 spaces. The longest name here, "longsection" (11), still gets
    // 2.
    out << "  " << c.Name << std::string(13 - std::strlen(c.Name), ' ') << c.Summary << "\n";
  }
  out << "\nRun 'tovrane-cli COMMAND --help' for the options of a command.\n";
}

// A command's results on standard output are its work: a full disk or a
// closed pipe that lost any of them fails the command, whatever it returned.
int FinishedWithOutput(const std::string& command, int status) {
  // Flushing cout first moves its buffer into the C stream, and fflush then pushes stdout to the
  // descriptor. ferror also reports an error set by any earlier write, even when this last flush
  // succeeded.
  std::cout.flush();
  if (!std::cout || std::fflush(stdout) != 0 || std::ferror(stdout) != 0) {
    std::cerr << "tovrane-cli " << command << ": could not write to standard output\n";
    return tovrane::cli::ExitFailed;
  }
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    // With no command, nothing was asked for, so the usage text goes to standard error with the
    // usage status.
    PrintUsage(std::cerr);
    return tovrane::cli::ExitUsage;
  }
  const std::string command = argv[1];
  if (command == "--help" || command == "-h" || command == "help") {
    // Help that was asked for is the command's output, so it goes to standard output and its write
    // is checked.
    PrintUsage(std::cout);
    return FinishedWithOutput(command, tovrane::cli::ExitOk);
  }
  if (command == "--version") {
    std::cout << tovrane::version::ProductName << " " << tovrane::version::VersionString << "\n";
    return FinishedWithOutput(command, tovrane::cli::ExitOk);
  }
  for (const auto& c : Subcommands) {
    if (command == c.Name) {
      // Whatever a command meets (a file too large for the memory, an error
      // nobody foresaw) ends it with its reason and exit status 1, never an abort.
      try {
        // TArgs takes argv[2] up to argv[argc - 1], which is empty when only the command was
        // given. A status of success from Run still becomes ExitFailed if the output could not be
        // written.
        return FinishedWithOutput(command, c.Run(TArgs(argv + 2, argv + argc)));
      } catch (const std::bad_alloc&) {
        std::cerr << "tovrane-cli " << command << ": there was not enough memory to finish\n";
      } catch (const std::exception& e) {
        std::cerr << "tovrane-cli " << command << ": the command failed: " << e.what() << "\n";
      } catch (...) {
        std::cerr << "tovrane-cli " << command << ": the command failed\n";
      }
      // Reached only after one of the catches above. Standard output is not checked on this path.
      return tovrane::cli::ExitFailed;
    }
  }
  // An unknown command is a usage error, so the listing follows the message.
  std::cerr << "tovrane-cli: unknown command \"" << command << "\"\n";
  PrintUsage(std::cerr);
  return tovrane::cli::ExitUsage;
}
