/*
 * Writes tables to an .xlsx workbook in two stages. WriteWorkbook has libxlsxwriter build the
 * workbook in a temporary file, reads its bytes back and hands them to the program's safe write
 * for the target; the temporary file is removed on every return. Sheet names are passed through
 * SheetName so the workbook accepts them, cell texts through CellText, and column widths come from
 * CharacterCount capped by ColumnWidth.
 */
#include "export/Spreadsheet.h"

#include <xlsxwriter.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <unistd.h>

#include "util/Encoding.h"
#include "util/Format.h"

namespace tovrane {

namespace {

// The most a cell of a workbook holds, and the widest a column is made.
constexpr std::size_t MostCellCharacters = 32767;
constexpr double WidestColumn = 60.0;

// A sheet name a workbook takes: no []:*?/\, not empty, at most 31 characters, unique.
std::string SheetName(const std::string& wanted, std::vector<std::string>& taken) {
  std::string name;
  // Each forbidden character becomes '_', e.g. "HS1/HS2" gives "HS1_HS2".
  for (const char c : wanted) name += std::string_view("[]:*?/\\").find(c) == std::string_view::npos ? c : '_';
  if (name.empty()) name = "Sheet";
  // Cut to 28 so that a suffix such as " 2" still keeps the name within 31.
  CutUtf8(name, 28);
  std::string unique = name;
  // A duplicate gets " 2", " 3", ... in turn, e.g. two sheets "Pipes" become "Pipes" and "Pipes
  // 2".
  for (int n = 2; std::find(taken.begin(), taken.end(), unique) != taken.end(); ++n) {
    unique = name + StrFormat(" %d", n);
  }
  taken.push_back(unique);
  return unique;
}

// Text a cell of a workbook can hold: valid UTF-8 and not too long.
std::string CellText(const std::string& text) {
  std::string valid = ValidUtf8(text);
  if (valid.size() > MostCellCharacters) CutUtf8(valid, MostCellCharacters);
  return valid;
}

// The width of a column in characters of the default font, from its widest text.
double ColumnWidth(std::size_t characters) {
  // Two characters of margin, at least 6 and at most WidestColumn: 10 characters give 12, 2 give
  // 6, 100 give 60.
  return std::min(WidestColumn, std::max(6.0, static_cast<double>(characters) + 2.0));
}

// Counts the bytes that are not UTF-8 continuation bytes, that is the characters rather than the
// bytes.
std::size_t CharacterCount(const std::string& text) {
  return static_cast<std::size_t>(
      std::count_if(text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

struct TWorkbookCloser {
  void operator()(lxw_workbook* workbook) const {
    if (workbook != nullptr) workbook_close(workbook);
  }
};

}  // namespace

std::string WriteWorkbook(const std::vector<TTableSheet>& sheets, const std::filesystem::path& file,
                          const std::string& title, const TFileOps& ops) {
  // libxlsxwriter writes a file of its own: made in the temporary folder,
  // then put in place safely with the rest of the program's files.
  std::error_code error;
  // The process id and the address of the sheets make the name differ between processes writing at
  // once.
  const std::filesystem::path made =
      std::filesystem::temp_directory_path(error) /
      StrFormat("tovrane-workbook-%ld-%p.xlsx", static_cast<long>(::getpid()), static_cast<const void*>(&sheets));
  if (error) return "no temporary folder to make the workbook in";
  // Whatever becomes of the workbook, its temporary file goes.
  struct TRemoved {
    std::filesystem::path File;
    ~TRemoved() {
      std::error_code ignored;
      std::filesystem::remove(File, ignored);
    }
  } removed{made};
  {
    // Declared after `removed`, so on an early return the workbook is closed before its temporary
    // file is deleted.
    std::unique_ptr<lxw_workbook, TWorkbookCloser> workbook(workbook_new(made.c_str()));
    if (!workbook) return "the workbook could not be made";
    lxw_doc_properties properties{};
    // The library's fields are not const; the texts outlive the call.
    std::string titleText = CellText(title);
    std::string author = "Tovrane";
    properties.title = titleText.data();
    properties.author = author.data();
    workbook_set_properties(workbook.get(), &properties);
    lxw_format* heading = workbook_add_format(workbook.get());
    format_set_bold(heading);
    format_set_text_wrap(heading);
    format_set_align(heading, LXW_ALIGN_VERTICAL_TOP);
    std::map<int, lxw_format*> figures;  // by decimals
    // One number format per count of decimals, made on first use and shared by every cell after,
    // e.g. 2 gives "0.00".
    const auto figureFormat = [&](int decimals) {
      auto& format = figures[decimals];
      if (format == nullptr) {
        format = workbook_add_format(workbook.get());
        const std::string pattern = decimals == 0 ? "0" : "0." + std::string(static_cast<std::size_t>(decimals), '0');
        format_set_num_format(format, pattern.c_str());
      }
      return format;
    };
    std::vector<std::string> names;
    for (const TTableSheet& sheet : sheets) {
      const std::string name = SheetName(sheet.Name, names);
      lxw_worksheet* ws = workbook_add_worksheet(workbook.get(), name.c_str());
      if (ws == nullptr) return "the sheet \"" + name + "\" could not be added";
      // One more row than the table for the heading row.
      if (sheet.Rows.size() + 1 > LXW_ROW_MAX) return "more rows than a worksheet holds";
      std::vector<std::size_t> widths(sheet.Headings.size(), 0);
      for (std::size_t c = 0; c < sheet.Headings.size(); ++c) {
        const std::string text = CellText(sheet.Headings[c]);
        worksheet_write_string(ws, 0, static_cast<lxw_col_t>(c), text.c_str(), heading);
        widths[c] = std::min<std::size_t>(CharacterCount(text), 24);  // headings wrap
      }
      for (std::size_t r = 0; r < sheet.Rows.size(); ++r) {
        const std::vector<TTableCell>& row = sheet.Rows[r];
        // A row longer than the headings widens the table, its extra columns starting at width 0.
        if (row.size() > widths.size()) widths.resize(row.size(), 0);
        for (std::size_t c = 0; c < row.size(); ++c) {
          const TTableCell& cell = row[c];
          const auto rowIndex = static_cast<lxw_row_t>(r + 1);
          const auto colIndex = static_cast<lxw_col_t>(c);
          if (cell.IsNumber()) {
            // Decimals are capped at 10 places.
            worksheet_write_number(ws, rowIndex, colIndex, cell.Number, figureFormat(std::min(cell.Decimals, 10)));
          } else if (!cell.Text.empty()) {
            const std::string text = CellText(cell.Text);
            worksheet_write_string(ws, rowIndex, colIndex, text.c_str(), nullptr);
          }
          // The width is taken from the text before it is cut to a cell's length.
          widths[c] = std::max(widths[c], CharacterCount(cell.Text));
        }
      }
      worksheet_freeze_panes(ws, 1, 0);
      for (std::size_t c = 0; c < widths.size(); ++c) {
        worksheet_set_column(ws, static_cast<lxw_col_t>(c), static_cast<lxw_col_t>(c), ColumnWidth(widths[c]), nullptr);
      }
    }
    // Released first so the closer does not close it a second time; closing is what writes the
    // file.
    const lxw_error closed = workbook_close(workbook.release());
    if (closed != LXW_NO_ERROR) return std::string("the workbook could not be written: ") + lxw_strerror(closed);
  }
  std::string bytes, reason;
  // The bytes are read back so the target is written by the same safe write as the program's other
  // files.
  const bool read = ReadRegularFile(made, bytes, reason);
  if (!read) return "the workbook could not be read back: " + reason;
  std::string failure;
  if (WriteFileSafely(file, [&] { return bytes; }, SleepMilliseconds, ops, {}, &failure) != SafeWriteResult::Ok) {
    return "the workbook could not be written: " + failure;
  }
  return {};
}

}  // namespace tovrane
