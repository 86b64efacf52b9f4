/*
 * Reads and writes INI text as ordered sections of key-value pairs, each section and key also held
 * in a map keyed by its lower-case name for case-blind lookup. Typed readers turn stored strings
 * into integers, Booleans and strings with a fallback. TIniSettings loads a file by resetting,
 * parsing and handing the parsed file to the derived class; it saves by letting the derived class
 * fill a new TIniFile and writing its text in one go. The value groups (window placement, history
 * list, print-preview zoom) each read and write their keys within a named section.
 */
#include "IniSettings.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <fstream>
#include <iterator>
#include <system_error>

#include "util/FileUtils.h"

namespace tovrane::app {

namespace {

constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";

std::string Lower(std::string_view name) {
  std::string lower(name);
  // The cast to unsigned char keeps bytes above 127 valid as arguments to tolower.
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lower;
}

std::string_view Trim(std::string_view s) {
  const auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (!s.empty() && isSpace(s.front())) s.remove_prefix(1);
  while (!s.empty() && isSpace(s.back())) s.remove_suffix(1);
  return s;
}

}  // namespace

TIniFile TIniFile::Parse(std::string_view text) {
  TIniFile ini;
  if (text.substr(0, ByteOrderMark.size()) == ByteOrderMark) text.remove_prefix(ByteOrderMark.size());
  TSection* current = nullptr;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    // A last line with no newline is still read, and the remaining text then becomes empty.
    text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
    // A CRLF line ending leaves a '\r' after splitting on '\n', so it is dropped here.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    const std::string_view trimmed = Trim(line);
    if (trimmed.empty() || trimmed.front() == ';') continue;
    // The name inside the brackets is trimmed too, so "[ Main ]" names section "Main".
    if (trimmed.front() == '[' && trimmed.back() == ']') {
      const std::string_view name = Trim(trimmed.substr(1, trimmed.size() - 2));
      const TSection* found = ini.FindSection(name);
      // A repeated section header continues the existing section rather than starting a second one
      // with the same name.
      current = found != nullptr ? const_cast<TSection*>(found) : &ini.AddSection(name);
      continue;
    }
    const std::size_t equals = line.find('=');
    // Key lines before the first section header are dropped.
    if (current == nullptr || equals == std::string_view::npos) continue;
    const std::string_view key = Trim(line.substr(0, equals));
    if (key.empty()) continue;
    // emplace fails for a key already present in any letter case, so the first stays: "Width=1"
    // then "width=2" keeps 1.
    if (current->Index.emplace(Lower(key), current->Keys.size()).second) {
      current->Keys.emplace_back(std::string(key), std::string(Trim(line.substr(equals + 1))));
    }
  }
  return ini;
}

TIniFile::TSection& TIniFile::AddSection(std::string_view name) {
  // Indexes are positions rather than pointers, so they stay valid when the vector of sections
  // grows.
  FSectionIndex.emplace(Lower(name), FSections.size());
  FSections.push_back({std::string(name), {}, {}});
  return FSections.back();
}

const TIniFile::TSection* TIniFile::FindSection(std::string_view name) const {
  const auto found = FSectionIndex.find(Lower(name));
  return found == FSectionIndex.end() ? nullptr : &FSections[found->second];
}

bool TIniFile::HasKey(std::string_view section, std::string_view key) const { return Value(section, key).has_value(); }

std::optional<std::string> TIniFile::Value(std::string_view section, std::string_view key) const {
  const TSection* s = FindSection(section);
  if (s == nullptr) return std::nullopt;
  const auto found = s->Index.find(Lower(key));
  return found == s->Index.end() ? std::nullopt : std::optional<std::string>(s->Keys[found->second].second);
}

void TIniFile::Write(std::string_view section, std::string_view key, std::string value) {
  // A line break would end the value and start a damaged line.
  value = value.substr(0, value.find_first_of("\r\n"));
  auto* s = const_cast<TSection*>(FindSection(section));
  if (s == nullptr) s = &AddSection(section);
  // One emplace both looks up and reserves the slot; an existing key keeps its first spelling and
  // takes the new value.
  const auto [found, added] = s->Index.emplace(Lower(key), s->Keys.size());
  if (added) {
    s->Keys.emplace_back(std::string(key), std::move(value));
  } else {
    s->Keys[found->second].second = std::move(value);
  }
}

void TIniFile::WriteInteger(std::string_view section, std::string_view key, int value) {
  Write(section, key, std::to_string(value));
}

void TIniFile::WriteBool(std::string_view section, std::string_view key, bool value) {
  Write(section, key, value ? "1" : "0");
}

std::string TIniFile::Text() const {
  std::string text(ByteOrderMark);
  bool first = true;
  for (const TSection& s : FSections) {
    // Adds an empty line before every section after the first.
    if (!first) text += '\n';
    first = false;
    text += '[' + s.Name + "]\n";
    for (const auto& [key, value] : s.Keys) text += key + '=' + value + '\n';
  }
  return text;
}

std::optional<int> ReadInteger(const TIniFile& ini, std::string_view section, std::string_view key) {
  const auto value = ini.Value(section, key);
  if (!value) return std::nullopt;
  std::string_view digits = Trim(*value);
  // from_chars does not accept a leading '+', so it is removed here; "+12" reads as 12.
  if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);
  int number = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
  // Rejects empty text, trailing characters such as "12x" and numbers that overflow int.
  if (digits.empty() || error != std::errc{} || end != digits.data() + digits.size()) return std::nullopt;
  return number;
}

int ReadInteger(const TIniFile& ini, std::string_view section, std::string_view key, int fallback) {
  return ReadInteger(ini, section, key).value_or(fallback);
}

bool ReadBool(const TIniFile& ini, std::string_view section, std::string_view key, bool fallback) {
  const auto number = ReadInteger(ini, section, key);
  // A value that is not an integer, such as "yes", gives the fallback.
  return number ? *number != 0 : fallback;
}

std::string ReadString(const TIniFile& ini, std::string_view section, std::string_view key,
                       const std::string& fallback) {
  return ini.Value(section, key).value_or(fallback);
}

void TIniSettings::Reset() { ResetValues(); }

void TIniSettings::Load() {
  // Resetting first means any early return below leaves the reset values.
  Reset();
  if (FSettingsFile.empty()) return;
  std::error_code error;
  if (!std::filesystem::is_regular_file(FSettingsFile, error)) return;
  const auto size = std::filesystem::file_size(FSettingsFile, error);
  // A size error and an oversized file are both treated as no file.
  if (error || size > MaxFileSize) return;
  // Binary mode passes line endings through unchanged, and the parser handles '\r' itself.
  std::ifstream in(FSettingsFile, std::ios::binary);
  if (!in) return;
  const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  ReadValues(TIniFile::Parse(text));
}

bool TIniSettings::Save() const {
  if (FSettingsFile.empty()) return false;
  std::error_code error;
  const auto folder = FSettingsFile.parent_path();
  if (!folder.empty()) {
    std::filesystem::create_directories(folder, error);
    // create_directories reports no error when the folder already exists, so the second check
    // confirms the folder is a directory.
    if (error || !std::filesystem::is_directory(folder, error)) return false;
  }
  TIniFile ini;
  WriteValues(ini);
  // No waiting retries: nobody else holds a user's settings file, and the
  // program is closing.
  return WriteFileSafely(FSettingsFile, [&] { return ini.Text(); }, [](int) {}) == SafeWriteResult::Ok;
}

void TIniSettingsFormInfo::Read(const TIniFile& ini, std::string_view section) {
  const auto monitor = ReadInteger(ini, section, "Monitor");
  const auto left = ReadInteger(ini, section, "Left");
  const auto top = ReadInteger(ini, section, "Top");
  // Position needs all three keys; if any is missing or unreadable, all three take their defaults.
  if (monitor && left && top) {
    Monitor = *monitor;
    Left = *left;
    Top = *top;
  } else {
    Monitor = -1;
    Left = 0;
    Top = 0;
  }
  const auto width = ReadInteger(ini, section, "Width");
  const auto height = ReadInteger(ini, section, "Height");
  if (width && height) {
    Width = *width;
    Height = *height;
  } else {
    Width = -1;
    Height = -1;
  }
  Maximised = ReadBool(ini, section, "Maximised", false);
}

void TIniSettingsFormInfo::Write(TIniFile& ini, std::string_view section) const {
  ini.WriteInteger(section, "Monitor", Monitor);
  ini.WriteInteger(section, "Left", Left);
  ini.WriteInteger(section, "Top", Top);
  ini.WriteInteger(section, "Width", Width);
  ini.WriteInteger(section, "Height", Height);
  ini.WriteBool(section, "Maximised", Maximised);
}

// Equal texts match without touching the file system; an empty path otherwise matches nothing.
bool SameFilePath(std::string_view a, std::string_view b) {
  if (a == b) return true;
  if (a.empty() || b.empty()) return false;
  std::error_code errorA;
  std::error_code errorB;
  const auto canonicalA = std::filesystem::weakly_canonical(std::filesystem::path(a), errorA);
  const auto canonicalB = std::filesystem::weakly_canonical(std::filesystem::path(b), errorB);
  // weakly_canonical also resolves paths whose tail does not exist; if either path fails to
  // resolve, the two are treated as different.
  return !errorA && !errorB && canonicalA == canonicalB;
}

int TIniSettingsStringList::IndexOf(std::string_view value) const {
  for (std::size_t i = 0; i < FList.size(); ++i) {
    if (SameFilePath(FList[i], value)) return static_cast<int>(i);
  }
  return -1;
}

void TIniSettingsHistoryList::SetMaxSize(int size) {
  // A negative size is treated as 0, which empties the list.
  FMaxSize = std::max(size, 0);
  if (FList.size() > static_cast<std::size_t>(FMaxSize)) FList.resize(static_cast<std::size_t>(FMaxSize));
}

void TIniSettingsHistoryList::Store(const std::string& value) {
  // A value with a line break could not be stored on one INI line, so it is ignored.
  if (value.empty() || value.find_first_of("\r\n") != std::string::npos) return;
  const int index = IndexOf(value);
  if (index >= 0) {
    // The rotate moves the entry to the front and keeps the others in order: storing c in [a, b,
    // c] gives [c, a, b].
    std::rotate(FList.begin(), FList.begin() + index, FList.begin() + index + 1);
    return;
  }
  FList.insert(FList.begin(), value);
  // Only the oldest entry can overflow here, since one value was added at the front.
  if (FList.size() > static_cast<std::size_t>(FMaxSize)) FList.resize(static_cast<std::size_t>(FMaxSize));
}

void TIniSettingsHistoryList::Read(const TIniFile& ini, std::string_view section) {
  const auto count = ReadInteger(ini, section, "Count");
  if (!count) return;
  FList.clear();
  // For example, Count 20 with MaxSize 9 reads Item0 to Item8.
  const int n = (*count < 0 || *count > FMaxSize) ? FMaxSize : *count;
  for (int i = 0; i < n; ++i) {
    std::string item = ReadString(ini, section, "Item" + std::to_string(i), "");
    // Empty or missing items are skipped, so the list stays dense even when numbers are missing.
    if (!item.empty()) FList.push_back(std::move(item));
  }
}

void TIniSettingsHistoryList::Write(TIniFile& ini, std::string_view section) const {
  ini.WriteInteger(section, "Count", Count());
  // Items are numbered from 0 in list order, which is the order Read reads them back in.
  for (int i = 0; i < Count(); ++i) ini.Write(section, "Item" + std::to_string(i), (*this)[i]);
}

void TIniSettingsPrintPreview::Read(const TIniFile& ini, std::string_view section) {
  // A missing or unreadable key reads as 0.
  ViewFit = ViewFitFromInt(ReadInteger(ini, section, "View Fit", 0));
}

void TIniSettingsPrintPreview::Write(TIniFile& ini, std::string_view section) const {
  ini.WriteInteger(section, "View Fit", static_cast<int>(ViewFit));
}

}  // namespace tovrane::app
