/*
 * Parses command-line arguments, reports messages on standard error and loads the vehicle
 * libraries for the command-line tool. The TCliArgs constructor sorts each argument into
 * positional text, a value option or a flag, and throws EUsageError for an unknown option or a
 * value option with nothing after it. The typed getters then convert the stored text and throw
 * when it is missing or malformed. TCliMessages counts errors and can drop warnings, and
 * LoadVehicleLibraries installs one as the message sink for as long as it loads.
 */
#include "CliArgs.h"
#include "util/UserMessages.h"
#include "vlib/VLibManager.h"
#include <filesystem>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <iostream>

namespace tovrane::cli {

namespace {

bool Contains(const std::vector<std::string>& list, const std::string& name) {
  return std::find(list.begin(), list.end(), name) != list.end();
}

}  // namespace

// Turns each "\r\r" pair into ": ", so "Bad file\r\rno header" prints as "Bad file: no header";
// the replacement holds no '\r', so the search never matches its own output.
std::string OneLine(std::string text) {
  for (std::size_t at = text.find("\r\r"); at != std::string::npos; at = text.find("\r\r", at)) {
    text.replace(at, 2, ": ");
  }
  return text;
}

// Errors are counted before printing, and warnings are dropped only when FDropWarnings is set;
// each line reads "tovrane-cli COMMAND: CONTEXT: text", with the context part left out when it is
// empty.
void TCliMessages::Show(TMessageKind kind, const std::string& text) {
  if (kind == TMessageKind::Error) {
    ++Errors;
  } else if (kind == TMessageKind::Warning && FDropWarnings) {
    return;
  }
  std::cerr << "tovrane-cli " << FCommand << ": " << (Context.empty() ? "" : Context + ": ") << OneLine(text) << "\n";
}

TCliArgs::TCliArgs(const std::vector<std::string>& args, const std::vector<std::string>& valueOptions,
                   const std::vector<std::string>& flags) {
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Arguments shorter than three characters, such as "-" and "--", are positional like any text
    // without the "--" prefix.
    if (a.size() < 3 || a.compare(0, 2, "--") != 0) {
      FPositional.push_back(a);
      continue;
    }
    std::string name = a.substr(2);
    std::optional<std::string> inlineValue;
    // The name is split at the first '=', so "--name=a=b" gives the value "a=b".
    if (const auto eq = name.find('='); eq != std::string::npos) {
      inlineValue = name.substr(eq + 1);
      name.resize(eq);
    }
    if (Contains(valueOptions, name)) {
      if (inlineValue) {
        FValues[name] = *inlineValue;
      } else if (i + 1 < args.size()) {
        // The next argument is taken as the value even if it starts with "--"; a repeated option
        // keeps its last value.
        FValues[name] = args[++i];
      } else {
        throw EUsageError("option --" + name + " needs a value");
      }
    } else if (Contains(flags, name) && !inlineValue) {
      FFlags.push_back(name);
    } else {
      throw EUsageError("unknown option --" + name);
    }
  }
}

bool TCliArgs::Has(const std::string& name) const { return FValues.count(name) != 0 || Flag(name); }

bool TCliArgs::Flag(const std::string& name) const { return Contains(FFlags, name); }

std::optional<std::string> TCliArgs::Value(const std::string& name) const {
  const auto it = FValues.find(name);
  if (it == FValues.end()) {
    return std::nullopt;
  }
  return it->second;
}

double TCliArgs::RequiredDouble(const std::string& name) const {
  const auto text = Value(name);
  if (!text) {
    throw EUsageError("missing option --" + name);
  }
  double v = 0.0;
  const char* first = text->data();
  const char* last = first + text->size();
  const auto [end, ec] = std::from_chars(first, last, v);
  // The whole text must be consumed, so "2.5m" fails; "inf" and "nan" parse but are refused as not
  // finite.
  if (ec != std::errc() || end != last || !std::isfinite(v)) {
    throw EUsageError("option --" + name + " needs a number, not \"" + *text + "\"");
  }
  return v;
}

double TCliArgs::OptionalDouble(const std::string& name, double fallback) const {
  // A present but malformed value throws rather than falling back.
  return Value(name) ? RequiredDouble(name) : fallback;
}

int TCliArgs::RequiredInt(const std::string& name) const {
  const auto text = Value(name);
  if (!text) {
    throw EUsageError("missing option --" + name);
  }
  int v = 0;
  const char* first = text->data();
  const char* last = first + text->size();
  const auto [end, ec] = std::from_chars(first, last, v);
  if (ec != std::errc() || end != last) {
    throw EUsageError("option --" + name + " needs a whole number, not \"" + *text + "\"");
  }
  return v;
}

int TCliArgs::OptionalInt(const std::string& name, int fallback) const {
  return Value(name) ? RequiredInt(name) : fallback;
}

std::string FormatNumber(double v) {
  if (!std::isfinite(v)) {
    return "null";
  }
  char buffer[64];
  const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, v);
  return ec == std::errc() ? std::string(buffer, end) : std::string("null");
}

}  // namespace tovrane::cli

namespace tovrane::cli {

// The system library is always loaded; a missing user file is reported directly, not through the
// counted sink, and returns false before loading.
bool LoadVehicleLibraries(const char* command, const std::optional<std::string>& userLibrary) {
  TVLibManager& library = TVLibManager::GetInstance();
  TCliMessages errors(command);
  errors.Context = "vehicle library";
  TUserMessagesScope scope(&errors);
  library.LoadSystemLibrary();
  if (userLibrary) {
    if (!std::filesystem::exists(*userLibrary)) {
      std::cerr << "tovrane-cli " << command << ": " << *userLibrary << ": the file does not exist\n";
      return false;
    }
    library.LoadUserLibrary(*userLibrary);
  }
  return errors.Errors == 0;
}

}  // namespace tovrane::cli
