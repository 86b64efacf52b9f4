// A network as a CSV table, and the choice of reader for a network file.
#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <vector>

#include <sys/stat.h>

#include "network/NetworkFile.h"
#include "util/Encoding.h"
#include "util/FileUtils.h"
#include "util/Format.h"
#include "util/Sha256.h"

namespace tovrane {

namespace {

// Reads a network from a CSV table, and picks the reader for a network file by its extension.
// ReadNetworkFile reads the whole file once, hashing it and noting its time and size, then passes
// the bytes to ReadNetworkCsvText for ".csv" or to ReadLandXmlText otherwise. The CSV text is
// first made UTF-8 by TableTextAsUtf8. Every pipe goes into one unnamed network in the table's
// units, and the first bad row throws an ENetworkFile naming its row, its column and that column's
// entry in ColumnNames, which is indexed by column 0 to 5.
const char* const ColumnNames[] = {"pipe name", "inside diameter (mm)", "length (m)", "cover at the start (m)",
                                   "cover at the end (m)", "material"};

}  // namespace

// The input and output sizes together are what is limited; the message gives both in whole MB
// (shifted by 20, so under 1 MB reads as 0).
void CheckConversion(std::uint64_t from, std::uint64_t to, const char* encoding) {
  if (from + to > MostConversionBytes) {
    throw ENetworkFile(StrFormat("the file is %llu MB of %s, %llu MB as UTF-8: more than the program converts "
                                 "(save it as UTF-8)",
                                 static_cast<unsigned long long>(from >> 20), encoding,
                                 static_cast<unsigned long long>(to >> 20)));
  }
}

// The view returned points either into bytes or into converted, so converted must outlive it.
std::string_view TableTextAsUtf8(std::string_view bytes, std::string& converted, bool& fromWindows1252) {
  // UTF-8 (with or without its byte order mark), UTF-16 with its mark, or
  // else the single-byte code page spreadsheets write.
  fromWindows1252 = false;
  // FE FF is big-endian, so bytes[0] == '\xFE' selects that order; the two mark bytes are dropped
  // before converting.
  if (bytes.size() >= 2 && (bytes.substr(0, 2) == "\xFF\xFE" || bytes.substr(0, 2) == "\xFE\xFF")) {
    CheckConversion(bytes.size(), Utf8SizeOfUtf16(bytes.substr(2), bytes[0] == '\xFE'), "UTF-16");
    converted = Utf16ToUtf8(bytes.substr(2), bytes[0] == '\xFE');
    bytes = converted;
  } else if (bytes.size() >= 3 && bytes.substr(0, 3) == "\xEF\xBB\xBF") {
    bytes.remove_prefix(3);
  }
  // Checked after any UTF-16 conversion, so this catches NULs in the text itself, not in UTF-16
  // code units.
  if (bytes.find('\0') != std::string_view::npos) {
    throw ENetworkFile("the file holds NUL bytes: not a text table (save it as CSV, UTF-8)");
  }
  // Text that is invalid UTF-8 anywhere is converted from Windows-1252 as a whole, and flagged so
  // the file carries a note.
  if (!IsValidUtf8(bytes)) {
    CheckConversion(bytes.size(), Utf8SizeOfWindows1252(bytes), "Windows-1252");
    converted = Windows1252ToUtf8(bytes);
    bytes = converted;
    fromWindows1252 = true;
  }
  return bytes;
}

TNetworkFile ReadNetworkCsvText(std::string_view bytes) {
  std::string converted;
  bool fromWindows1252 = false;
  bytes = TableTextAsUtf8(bytes, converted, fromWindows1252);
  const std::string encodingNote = fromWindows1252 ? "The table is not valid UTF-8: it was read as Windows-1252." : "";
  // Line by line as the text is read, blank lines passed over: nothing is
  // kept of a line but the pipe it gives.
  std::string_view text = bytes;
  std::size_t lineNumber = 0;
  // Yields each line without its "\n" and one trailing "\r", counting from 1; a last line without
  // "\n" is still returned, and a final "\n" gives no extra empty line.
  const auto nextLine = [&](std::string_view& line) {
    if (text.empty()) return false;
    const std::size_t end = text.find('\n');
    line = text.substr(0, end);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    ++lineNumber;
    return true;
  };
  // A row of empty spreadsheet cells (only separators and spaces) counts as blank and is skipped.
  const auto blank = [](std::string_view line) { return line.find_first_not_of(" \t;,") == std::string_view::npos; };
  std::string_view header;
  bool found = false;
  while (!found && nextLine(header)) found = !blank(header);
  if (!found) throw ENetworkFile("the table is empty: a header row and a row per pipe were expected");
  const std::size_t headerRow = lineNumber;
  // Semicolons where the header has them and no commas (a decimal comma is then taken).
  const char separator = header.find(';') != std::string_view::npos && header.find(',') == std::string_view::npos ? ';' : ',';
  if (CsvFields(header, separator).size() < 5) {
    throw ENetworkFile(StrFormat("row %zu: the header names fewer than the five columns: pipe name, inside diameter (mm), "
                                 "length (m), cover at the start (m), cover at the end (m)", headerRow));
  }
  TNetworkFile file;
  file.Source.Units = {TNetworkUnits::ESystem::Table, 1.0, true, 0.001, true, false};
  file.Networks.push_back("");
  if (!encodingNote.empty()) file.Notes.push_back(encodingNote);
  std::string_view line;
  while (nextLine(line)) {
    if (blank(line)) continue;
    // lineNumber is the file's line (blank lines included), so messages printing row + 1 name that
    // line.
    const std::size_t row = lineNumber - 1;  // (counted from 0, as the rows below are named from 1)
    // Checked before the row is added: MaxNetworkItems pipes are accepted and one more throws.
    if (file.Pipes.size() >= MaxNetworkItems) {
      throw ENetworkFile(StrFormat("the table holds more than %zu pipes", MaxNetworkItems));
    }
    const std::vector<std::string> fields = CsvFields(line, separator);
    const auto fail = [&](std::size_t column, const std::string& why) {
      throw ENetworkFile(StrFormat("row %zu, column %zu (%s): %s", row + 1, column + 1, ColumnNames[column], why.c_str()));
    };
    // With 3 fields the first missing column is reported: index 3, printed as column 4, "cover at
    // the start (m)".
    if (fields.size() < 5) fail(fields.size(), "missing");
    const auto number = [&](std::size_t column) {
      std::string value = fields[column];
      if (separator == ';') std::replace(value.begin(), value.end(), ',', '.');
      double v = 0.0;
      const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), v);
      // The whole field must parse: "600mm" leaves characters over and is refused, and "inf" or
      // "nan", which from_chars accepts, fail the finiteness test.
      if (value.empty() || error != std::errc() || end != value.data() + value.size() || !std::isfinite(v)) {
        fail(column, "\"" + fields[column] + "\" is not a number");
      }
      return v;
    };
    TNetworkPipe pipe;
    pipe.Name = OneLineName(fields[0]);
    if (pipe.Name.empty()) fail(0, "empty");
    const double diameter = number(1);
    // 50 to 5000 mm inclusive, stored in metres: 600 becomes 0.6.
    if (diameter < 50.0 || diameter > 5000.0) fail(1, StrFormat("%g mm is not a pipe's (50 to 5000 mm)", diameter));
    pipe.InsideDiameter = diameter / 1000.0;
    pipe.GivenLength = number(2);
    if (pipe.GivenLength <= 0.0 || pipe.GivenLength > 10000.0) fail(2, StrFormat("%g m is not a pipe's length", pipe.GivenLength));
    pipe.GivenStartCover = number(3);
    pipe.GivenEndCover = number(4);
    for (std::size_t column : {3, 4}) {
      const double cover = column == 3 ? pipe.GivenStartCover : pipe.GivenEndCover;
      // Covers from -10 to 100 m are accepted, so a negative cover passes here.
      if (cover < -10.0 || cover > 100.0) fail(column, StrFormat("%g m is not a cover", cover));
    }
    // The material column is optional, and any columns after it are ignored.
    if (fields.size() > 5) pipe.Material = OneLineName(fields[5]);
    pipe.Shape = "CircPipe";
    file.Pipes.push_back(std::move(pipe));
  }
  if (file.Pipes.empty()) throw ENetworkFile("the table holds no pipes below its header");
  return file;
}

TNetworkFile ReadNetworkFile(const std::filesystem::path& path, TJobProgress* progress) {
  const std::string tooLarge = StrFormat("the file is larger than the %llu MB a network file may be",
                                         static_cast<unsigned long long>(MaxNetworkFileBytes >> 20));
  std::error_code error;
  const auto size = std::filesystem::file_size(path, error);
  // This early refusal works only when the size could be read; the read loop enforces the limit
  // either way.
  if (!error && size > MaxNetworkFileBytes) throw ENetworkFile(tooLarge);
  const TFilePtr file = OpenRegularFileForReading(path);
  if (!file) throw ENetworkFile("the file cannot be opened (it does not exist, is not a regular file or may not be read)");
  static constexpr const char* Reading = "Reading the file";
  ReportProgress(progress, Reading, 0.0);
  // The time and size of the file opened (not of whatever the name may point
  // at by the time it is read).
  TNetworkSource source;
  source.FileName = path.filename().string();
  // fstat on the open handle, so the time is that of the bytes actually read.
  struct stat status {};
  if (fstat(fileno(file.get()), &status) == 0) {
    source.HasModified = true;
    source.Modified = static_cast<std::int64_t>(status.st_mtime);
  }
  TSha256 digest;
  std::string text;
  if (!error) text.reserve(static_cast<std::size_t>(size));
  std::vector<char> buffer(1 << 20);
  std::size_t n = 0;
  while ((n = std::fread(buffer.data(), 1, buffer.size(), file.get())) > 0) {
    text.append(buffer.data(), n);
    digest.Add(std::string_view(buffer.data(), n));
    // (A file that grows while it is read is refused at the limit, not read on.)
    if (text.size() > MaxNetworkFileBytes) throw ENetworkFile(tooLarge);
    // The fraction is capped at 1 for a file that grew; -1 when the size is unknown or zero.
    ReportProgress(progress, Reading, !error && size > 0 ? std::min(1.0, static_cast<double>(text.size()) / size) : -1.0);
  }
  if (std::ferror(file.get()) != 0) throw ENetworkFile("the file could not be read");
  std::string extension = path.extension().string();
  std::transform(extension.begin(), extension.end(), extension.begin(), [](unsigned char c) { return std::tolower(c); });
  source.Bytes = text.size();
  source.Sha256 = digest.HexDigest();
  // The extension is compared in lower case, so ".CSV" is also read as a table.
  TNetworkFile network = extension == ".csv" ? ReadNetworkCsvText(text) : ReadLandXmlText(std::move(text), progress);
  source.Units = network.Source.Units;
  // The reader's Source is replaced by the file's, keeping only the units the reader decided.
  network.Source = std::move(source);
  return network;
}

}  // namespace tovrane
