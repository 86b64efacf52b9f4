// The look shared by every window: the dialog font (Tahoma 8, shown in a
// metric-compatible free font on Linux) and the help topics of the windows
// built here.
#pragma once

#include <QFont>
#include <QCursor>
#include <QGuiApplication>

namespace tovrane::app {

// Maps the fonts the windows are designed in to the free fonts installed
// with the program; run once after the application object exists.
void InstallFontSubstitutions();

// Readies the application object: font substitutions, the program's names
// and icon, the message box as the receiver of the core's messages, and "." as the decimal separator of the C library and of Qt
// whatever the user's locale (creating the application applied the user's
// locale to the C library).
void PrepareApplication();

// The font of the dialogs and the message box.
QFont DialogFont();

// The width a window needs for the window system to show its whole caption:
// the caption in the title bar's (bold) font, beside the window's icon and
// its buttons.
int CaptionWidth(const QString& caption);

// The busy cursor for the lifetime of the guard: work that keeps the window
// waiting (a save retried while another program holds the file) shows it.
class TBusyCursor {
 public:
  TBusyCursor() { QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor)); }
  ~TBusyCursor() { QGuiApplication::restoreOverrideCursor(); }
  TBusyCursor(const TBusyCursor&) = delete;
  TBusyCursor& operator=(const TBusyCursor&) = delete;
};

// Help topics of the main window and the small dialogs.
namespace HelpTopic {
inline constexpr int Contents = 1000;
inline constexpr int Preferences = 1010;
inline constexpr int DesignName = 1020;
inline constexpr int ExportOptions = 1030;
inline constexpr int ScopeAndLiability = 1040;
inline constexpr int About = 1045;
inline constexpr int Printing = 1050;
inline constexpr int MainWindow = 1060;
inline constexpr int MenusAndToolbar = 1070;
inline constexpr int ProjectDetails = 1080;
inline constexpr int Messages = 1090;
inline constexpr int SettingsFile = 1095;
inline constexpr int InstallationSpecifications = 1590;
inline constexpr int PipeSchedule = 1595;  // the schedule window and the kept schedules
}  // namespace HelpTopic

}  // namespace tovrane::app
