// Per-user settings kept in an INI-style text file: our own reader and
// writer (section and key names with spaces, Booleans as 1 and 0, UTF-8 with
// a byte-order mark), the base of a settings object that can be reset,
// loaded and saved, and the groups of values that several settings share (a
// window placement, a history list, the zoom of the print preview).
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "ViewFit.h"

#include <cstdint>

namespace tovrane::app {

// The sections and keys of one INI file, in the order they were read or
// written. Section and key names are found without regard to letter case.
class TIniFile {
 public:
  // Reads INI text: a leading UTF-8 byte-order mark is skipped, lines that
  // are neither "[section]" nor "key=value" inside a section are ignored
  // (comments, damaged lines), the first of repeated keys counts, and spaces
  // around names and values are dropped.
  static TIniFile Parse(std::string_view text);

  bool HasKey(std::string_view section, std::string_view key) const;
  std::optional<std::string> Value(std::string_view section, std::string_view key) const;

  // Sets a key, adding the section and the key at the end when they are new.
  void Write(std::string_view section, std::string_view key, std::string value);
  void WriteInteger(std::string_view section, std::string_view key, int value);
  void WriteBool(std::string_view section, std::string_view key, bool value);

  // The text to save: the byte-order mark, then each section as "[name]" with
  // its "key=value" lines, sections separated by an empty line.
  std::string Text() const;

 private:
  // Names are looked up by their lower-case form, so that a long file reads
  // in time proportional to its length.
  struct TSection {
    std::string Name;
    std::vector<std::pair<std::string, std::string>> Keys;
    std::unordered_map<std::string, std::size_t> Index;
  };
  const TSection* FindSection(std::string_view name) const;
  TSection& AddSection(std::string_view name);
  std::vector<TSection> FSections;
  std::unordered_map<std::string, std::size_t> FSectionIndex;
};

// Reading one value; a missing or unreadable value gives the default.
// Integers are whole decimal numbers within the range of int; Booleans are
// integers (0 false, anything else true).
std::optional<int> ReadInteger(const TIniFile& ini, std::string_view section, std::string_view key);
int ReadInteger(const TIniFile& ini, std::string_view section, std::string_view key, int fallback);
bool ReadBool(const TIniFile& ini, std::string_view section, std::string_view key, bool fallback);
std::string ReadString(const TIniFile& ini, std::string_view section, std::string_view key,
                       const std::string& fallback);

// A settings file. The derived class supplies what the values are reset
// to, how they are read and how they are written.
class TIniSettings {
 public:
  // A settings file longer than this is not read (its values stay at their
  // reset values): a settings file is a few hundred bytes.
  static constexpr std::uintmax_t MaxFileSize = 1024 * 1024;

  virtual ~TIniSettings() = default;

  const std::filesystem::path& SettingsFile() const { return FSettingsFile; }
  void SetSettingsFile(std::filesystem::path file) { FSettingsFile = std::move(file); }

  void Reset();
  // Resets, then reads the file when it exists. An unreadable file leaves
  // the reset values and never stops the program.
  void Load();
  // Writes the whole file anew (creating its folder when missing); true when
  // it was written. Nothing is written without a file name or when the
  // folder cannot be created.
  bool Save() const;

 protected:
  virtual void ResetValues() = 0;
  virtual void ReadValues(const TIniFile& ini) = 0;
  virtual void WriteValues(TIniFile& ini) const = 0;

 private:
  std::filesystem::path FSettingsFile;
};

// A window's placement: the monitor it was on, its position relative to that
// monitor, its size and whether it was maximised.
struct TIniSettingsFormInfo {
  int Monitor = -1;
  int Left = 0;
  int Top = 0;
  int Width = -1;
  int Height = -1;
  bool Maximised = false;

  void Reset() { *this = TIniSettingsFormInfo{}; }
  // Monitor, Left and Top are read only when all three are present and
  // readable, Width and Height only when both are.
  void Read(const TIniFile& ini, std::string_view section);
  void Write(TIniFile& ini, std::string_view section) const;
};

// A list of file paths, unsorted. Two entries name the same file when their
// texts are equal or their canonical paths are (file names on Linux differ by
// letter case, so case is never ignored).
class TIniSettingsStringList {
 public:
  const std::vector<std::string>& Items() const { return FList; }
  int Count() const { return static_cast<int>(FList.size()); }
  const std::string& operator[](int i) const { return FList[static_cast<std::size_t>(i)]; }
  void Clear() { FList.clear(); }
  void Append(std::string value) { FList.push_back(std::move(value)); }
  int IndexOf(std::string_view value) const;

 protected:
  std::vector<std::string> FList;
};

bool SameFilePath(std::string_view a, std::string_view b);

// The recent-files list: newest first, at most MaxSize entries.
class TIniSettingsHistoryList : public TIniSettingsStringList {
 public:
  static constexpr int DefaultMaxSize = 9;

  int MaxSize() const { return FMaxSize; }
  // Deletes entries from the end until the list fits.
  void SetMaxSize(int size);
  // Puts a value at the top: an empty value is ignored, a value already in
  // the list moves to the top, a new one is inserted there and the oldest
  // entries beyond MaxSize are dropped.
  void Store(const std::string& value);

  // The section is read only when its "Count" is present and readable; the
  // list is then cleared and "Item0" .. "Item<n-1>" are read (n = Count, or
  // MaxSize when Count is negative or larger), non-empty values appended.
  void Read(const TIniFile& ini, std::string_view section);
  void Write(TIniFile& ini, std::string_view section) const;

 private:
  int FMaxSize = DefaultMaxSize;
};

// The zoom of the print preview; any stored number but 0, 1 and 2 reads as
// actual size.
struct TIniSettingsPrintPreview {
  TViewFit ViewFit = TViewFit::vfActual;

  void Reset() { ViewFit = TViewFit::vfActual; }
  void Read(const TIniFile& ini, std::string_view section);
  void Write(TIniFile& ini, std::string_view section) const;
};

}  // namespace tovrane::app
