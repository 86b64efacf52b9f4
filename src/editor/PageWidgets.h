// Small builders shared by the pages of the design dialog: labels with their
// buddies, edits, lists, pictures and help links, each named for the tests.
#pragma once

#include <QString>

#include <functional>

#include "EditField.h"
#include "rules/DesignRules.h"
#include <string>
#include <vector>

class QComboBox;
class QGroupBox;
class QTableWidget;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QWidget;

namespace tovrane::editor {

QLabel* MakeLabel(QWidget* parent, const QString& text, QWidget* buddy = nullptr, const char* name = nullptr);
QLineEdit* MakeEdit(QWidget* parent, const char* name, int widthInCharacters = 10);
QComboBox* MakeList(QWidget* parent, const char* name);
QRadioButton* MakeRadio(QWidget* parent, const char* name, const QString& text);
QPushButton* MakeButton(QWidget* parent, const char* name, const QString& text);
// A picture of the resources, shown at its natural size.
QLabel* MakePicture(QWidget* parent, const char* name);
void ShowPicture(QLabel& label, const QString& resource);
// A word-wrapped note.
QLabel* MakeNote(QWidget* parent, const char* name);
// A link that opens a help topic.
QLabel* MakeHelpLink(QWidget* parent, const char* name, const QString& text, int topic);
// A load list: a check-box column (the load's Consider flag), the
// description and, with three columns, the fill ranges.
QTableWidget* MakeLoadList(QWidget* parent, const char* name, int columns = 2);
// The height of a load list that shows that many rows whole.
int RowsHeight(const QTableWidget& list, int rows);
// Fills a load list with rows (check box, description, fill ranges) and
// focuses a row.
struct TLoadListRow {
  bool Consider;
  std::string Description;
  std::string FillRanges;
};
void ShowLoadRows(QTableWidget& list, const std::vector<TLoadListRow>& rows, int focused);
// Fills a list with the choices (codes as item data) when they changed and
// selects the code (or nothing when it is not offered).
void ShowChoices(QComboBox& list, const std::vector<TChoice>& choices, int code);
int SelectedCode(const QComboBox& list);
// Shows what a field shows: visible and enabled (with its label), its label
// text when the rules give one, its range, and its value when that differs
// from what the field holds (so the text being typed stays as it is) or
// when the controls are being filled afresh.
void ShowFieldControls(QLineEdit& edit, const TFieldState& state, QLabel* label);
void ShowField(TDoubleField& field, const TFieldState& state, QLabel* label, bool afresh);
// A titled box holding a load list with its buttons in a column beside it.
QGroupBox* MakeListBox(QWidget* parent, const QString& title, QTableWidget* list,
                       std::initializer_list<QPushButton*> buttons);
// The space bar (no modifier) on a row of a load list, or a mouse press on
// its check-box cell, toggles whether that row's load is considered.
void WatchLoadListToggles(QTableWidget& list, std::function<void(int row)> toggle);
// Attaches a help topic to widgets (F1 in the dialog opens it).
void SetHelpTopic(std::initializer_list<QWidget*> widgets, int topic);

}  // namespace tovrane::editor
