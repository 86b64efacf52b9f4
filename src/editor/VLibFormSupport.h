// What the vehicle library dialogs share: their help topics, the dialog frame
// and its buttons, the numeric fields and the grids.
#pragma once

#include <QString>
#include <QStringList>
#include <initializer_list>
#include <string>

#include "EditField.h"

class QDialog;
class QGridLayout;
class QHBoxLayout;
class QTableWidget;
class QWidget;

namespace tovrane {
class TVLibManager;
}

namespace tovrane::editor {

// Help topics of the library dialogs.
namespace LibraryHelpTopic {
inline constexpr int Library = 1600;
inline constexpr int Vehicle = 1610;
inline constexpr int Axle = 1620;
inline constexpr int Wheel = 1630;
inline constexpr int Categories = 1640;
inline constexpr int Manager = 1650;
}  // namespace LibraryHelpTopic

namespace vlibform {

QString Q(const std::string& text);

TVLibManager& Manager();

void PrepareDialog(QDialog& dialog, const char* name, const QString& caption, int helpTopic);

// OK and Cancel (or only Close without editing rights) and Help, right-aligned.
QHBoxLayout* DialogButtons(QDialog& dialog, bool allowEditing, int helpTopic);

TDoubleField* AddField(QDialog& dialog, TDoubleFieldDictionary& fields, const char* key, const char* editName,
                       const QString& caption, const TRange& range, double value, QGridLayout& grid, int row);

// Whether every shown, enabled field lies within its range (the first that
// does not gets the focus and shows its range).
bool FieldsValid(const TDoubleFieldDictionary& fields, std::initializer_list<const char*> order);

QTableWidget* MakeGrid(QWidget* parent, const char* name, const QStringList& headers);
// Sizes every column to its widest entry or heading, the stretch column
// taking what is left, and makes the grid at least wide enough for all of
// them (the stretch column counted at stretchMinimum, or its contents when
// that is negative): no column is cut short.
void FitGridColumns(QTableWidget& grid, int stretchColumn, int stretchMinimum = -1);

void SetRow(QTableWidget& grid, int row, const QStringList& texts, bool bold = false);

}  // namespace vlibform

}  // namespace tovrane::editor
