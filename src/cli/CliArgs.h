// Option parsing shared by the subcommands of tovrane-cli.
#pragma once

#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "util/UserMessages.h"

namespace tovrane::cli {

// Exit statuses of every subcommand.
inline constexpr int ExitOk = 0;
inline constexpr int ExitFailed = 1;
inline constexpr int ExitUsage = 2;

// A usage error: its message names the option at fault.
class EUsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// "--name value", "--name=value" and flags ("--help"); other words are positional.
class TCliArgs {
 public:
  // valueOptions: the option names (without "--") that take a value; any
  // other "--name" is a flag unless it is unknown, which is a usage error.
  TCliArgs(const std::vector<std::string>& args, const std::vector<std::string>& valueOptions,
           const std::vector<std::string>& flags);

  bool Has(const std::string& name) const;
  bool Flag(const std::string& name) const;
  const std::vector<std::string>& Positional() const { return FPositional; }

  // The option as a number; a missing or non-numeric value is a usage error.
  double RequiredDouble(const std::string& name) const;
  double OptionalDouble(const std::string& name, double fallback) const;
  int RequiredInt(const std::string& name) const;
  int OptionalInt(const std::string& name, int fallback) const;
  std::optional<std::string> Value(const std::string& name) const;

 private:
  std::map<std::string, std::string> FValues;
  std::vector<std::string> FFlags;
  std::vector<std::string> FPositional;
};

// The sentences of a message box ("\r\r" between them) on one line, joined by ": ".
std::string OneLine(std::string text);

// The core's messages for the user, one line each on standard error:
// "tovrane-cli COMMAND: [Context: ]text". Counts the errors; warnings may be
// dropped where the command reports their substance itself.
class TCliMessages final : public IUserMessages {
 public:
  explicit TCliMessages(std::string command, bool dropWarnings = false)
      : FCommand(std::move(command)), FDropWarnings(dropWarnings) {}
  void Show(TMessageKind kind, const std::string& text) override;

  std::string Context;  // for example the design being analysed; empty for none
  int Errors = 0;

 private:
  std::string FCommand;
  bool FDropWarnings;
};

// Loads the delivered vehicle library and, when given, a user library; the
// messages of loading go to standard error. False when either failed.
bool LoadVehicleLibraries(const char* command, const std::optional<std::string>& userLibrary);

// Locale-independent JSON number: the shortest text that reads back as the
// same double ("null" for a value that is not finite).
std::string FormatNumber(double v);

}  // namespace tovrane::cli
