/*
 * Converts standard strings to QString and fills a combo box with coded choices, selecting the
 * entry whose data equals the given code.
 */
#include "LoadDialogSupport.h"

#include <QComboBox>

namespace tovrane::editor::loaddialog {

QString Q(const std::string& text) { return QString::fromStdString(text); }

void FillChoices(QComboBox& list, const std::vector<TChoice>& choices, int code) {
  list.clear();
  for (const TChoice& choice : choices) list.addItem(Q(choice.Name), choice.Code);
  // findData answers -1 when no choice carries the code, which leaves the list with nothing
  // selected.
  list.setCurrentIndex(list.findData(code));
}

}  // namespace tovrane::editor::loaddialog
