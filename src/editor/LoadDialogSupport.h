// What the load property dialogs share beside their base: the choice lists and
// the run of a dialog on a copy of its load for the Edit... commands.
#pragma once

#include <QDialog>
#include <QString>
#include <string>
#include <vector>

#include "ModalSeam.h"
#include "rules/DesignRules.h"
#include "util/MessageRules.h"

class QComboBox;

namespace tovrane::editor::loaddialog {

QString Q(const std::string& text);

void FillChoices(QComboBox& list, const std::vector<TChoice>& choices, int code);

// Runs the dialog and, on OK, assigns what `get` takes from it to the load;
// answers the dialog's result.
template <typename TForm, typename TLoad, typename TGet>
int Edit(TForm& form, TLoad& load, TGet get) {
  if (app::ExecModal(form) != QDialog::Accepted) return ModalResult::Cancel;
  load = get(form);
  return ModalResult::Ok;
}

}  // namespace tovrane::editor::loaddialog
