// The base of the six load property dialogs (a standard vehicle's passing
// lane, the railway load, the flexible pavement, the point load, the uniform
// surcharge and the internal pressure of a gravity or pumped pipeline), each
// in its own file with the Edit... command that opens it. Each dialog edits
// its own copy of one load; OK checks the enabled fields in order and stays
// open on the first invalid one. Their rules are the core's
// (rules/LoadDialogRules.h).
//
// The Edit... commands open a dialog on a copy of the load and assign it
// back on OK; the design dialog's in-service page and the project settings
// dialog both open the dialogs through them.
#pragma once

#include <QDialog>
#include <optional>
#include <string>

#include "EditField.h"
#include "rules/LoadDialogRules.h"
#include "model/LoadInputs.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace tovrane::editor {

// Help topics of the load property dialogs.
namespace LoadHelpTopic {
inline constexpr int Passing = 1470;
inline constexpr int Railway = 1471;
inline constexpr int Pavement = 1472;
inline constexpr int PointLoad = 1473;
inline constexpr int Surcharge = 1474;
inline constexpr int Pressure = 1475;
}  // namespace LoadHelpTopic

// What the six dialogs share: the dialog font, the field dictionary, the
// latch, and OK, Cancel and Help below the dialog's own controls.
class TLoadDialog : public QDialog {
  Q_OBJECT

 public:
  TDoubleField* Field(const std::string& key) const;

 public slots:
  void accept() override;

 protected:
  TLoadDialog(QWidget* parent, const char* name, const QString& caption, int helpTopic);
  // Adds the buttons under the given body; called last by each dialog.
  void Finish(QVBoxLayout* body);
  TDoubleField* AddField(const TLoadField& field, const TRange& range, QLineEdit*& edit, QLabel*& label);
  void ShowValue(const std::string& key, double value);
  // The key of the first enabled field out of its range; none when the dialog may close.
  virtual std::optional<std::string> OkCheck() const = 0;
  // Runs before the check (the pressure dialog's leaving logic); false keeps the dialog open.
  virtual bool BeforeOk() { return true; }

  TDoubleFieldDictionary FDoubleFields;
  bool FLatched = false;
  QPushButton* FOk = nullptr;
};

}  // namespace tovrane::editor
