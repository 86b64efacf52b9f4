/*
 * Builds the pieces the vehicle library dialogs share: the dialog's name, title, font and context
 * help, the row of dialog buttons, range-checked numeric fields kept by key in a dictionary, and
 * read-only tables that select whole rows. AddField and FieldsValid work on the same dictionary,
 * so a field added under a key is later checked under that key, in the order the caller lists. A
 * table is set up by MakeGrid and filled by SetRow. FitGridColumns is then called on the filled
 * table, because it measures the rows it finds.
 */
#include "VLibFormSupport.h"

#include <algorithm>

#include <QDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QScrollBar>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

#include "AppStyle.h"
#include "Help.h"
#include "PageWidgets.h"
#include "vlib/VLibManager.h"

namespace tovrane::editor::vlibform {

QString Q(const std::string& text) { return QString::fromStdString(text); }

// Every dialog goes through the one instance, so a change made in one dialog is seen by the
// others.
TVLibManager& Manager() { return TVLibManager::GetInstance(); }

void PrepareDialog(QDialog& dialog, const char* name, const QString& caption, int helpTopic) {
  dialog.setObjectName(QString::fromLatin1(name));
  dialog.setWindowTitle(caption);
  dialog.setFont(app::DialogFont());
  // The title bar's "?" button is turned off; help comes from the Help button and the context help
  // installed below.
  dialog.setWindowFlag(Qt::WindowContextHelpButtonHint, false);
  // The topic is also kept as a dynamic property, so it can be read back from the dialog object
  // itself.
  dialog.setProperty("helpTopic", helpTopic);
  app::InstallContextHelp(&dialog, helpTopic);
}

QHBoxLayout* DialogButtons(QDialog& dialog, bool allowEditing, int helpTopic) {
  auto* row = new QHBoxLayout;
  row->addStretch(1);
  if (allowEditing) {
    QPushButton* ok = MakeButton(&dialog, "bbOk", QStringLiteral("OK"));
    // OK is the default button, so Enter accepts the dialog.
    ok->setDefault(true);
    QPushButton* cancel = MakeButton(&dialog, "bbCancel", QStringLiteral("Cancel"));
    // With TabFocus, clicking Cancel does not take the focus away from the edit that has it.
    cancel->setFocusPolicy(Qt::TabFocus);
    QObject::connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
    QObject::connect(cancel, &QPushButton::clicked, &dialog, &QDialog::reject);
    row->addWidget(ok);
    row->addWidget(cancel);
  } else {
    QPushButton* close = MakeButton(&dialog, "bbClose", QStringLiteral("&Close"));
    close->setDefault(true);
    // Close maps to reject, the same path as Esc and the title bar's close.
    QObject::connect(close, &QPushButton::clicked, &dialog, &QDialog::reject);
    row->addWidget(close);
  }
  QPushButton* help = MakeButton(&dialog, "bbHelp", QStringLiteral("&Help"));
  help->setFocusPolicy(Qt::TabFocus);
  // The topic is captured by value because the button outlives this call.
  QObject::connect(help, &QPushButton::clicked, &dialog, [helpTopic] { app::ShowHelpTopic(helpTopic); });
  row->addWidget(help);
  return row;
}

TDoubleField* AddField(QDialog& dialog, TDoubleFieldDictionary& fields, const char* key, const char* editName,
                       const QString& caption, const TRange& range, double value, QGridLayout& grid, int row) {
  QLineEdit* edit = MakeEdit(&dialog, editName, 10);
  grid.addWidget(MakeLabel(&dialog, caption, edit), row, 0);
  grid.addWidget(edit, row, 1, Qt::AlignLeft);
  auto* field = new TDoubleField(edit, range.Minimum, range.Maximum, range.Decimals);
  field->SetValue(value);
  // The dictionary keeps the field under its key; adding a second field under the same key keeps
  // only the newer one.
  fields[key].reset(field);
  return field;
}

// The first field in `order` that is out of range is the one that gets the focus, so `order`
// should follow the layout.
bool FieldsValid(const TDoubleFieldDictionary& fields, std::initializer_list<const char*> order) {
  for (const char* key : order) {
    const auto found = fields.find(key);
    // A field the dialog hides or disables is not asked for.
    if (found == fields.end() || !found->second->Control()->isEnabled() || found->second->Control()->isHidden()) continue;
    // Leave runs on each field before Valid is read, so the check sees the field as it would be
    // after the focus left it.
    found->second->Leave();
    if (!found->second->Valid()) {
      found->second->Control()->setFocus();
      found->second->ShowRangeTip();
      return false;
    }
  }
  return true;
}

QTableWidget* MakeGrid(QWidget* parent, const char* name, const QStringList& headers) {
  auto* grid = new QTableWidget(0, static_cast<int>(headers.size()), parent);
  grid->setObjectName(QString::fromLatin1(name));
  grid->setHorizontalHeaderLabels(headers);
  grid->verticalHeader()->hide();
  grid->setSelectionBehavior(QAbstractItemView::SelectRows);
  grid->setSelectionMode(QAbstractItemView::SingleSelection);
  grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid->horizontalHeader()->setStretchLastSection(true);
  // Row height is the font height plus 6 pixels, for example 22 pixels for a 16-pixel font.
  grid->verticalHeader()->setDefaultSectionSize(QFontMetrics(grid->font()).height() + 6);
  grid->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
  // With no horizontal scroll bar, the table must be made wide enough itself; FitGridColumns does
  // that.
  grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  return grid;
}

void FitGridColumns(QTableWidget& grid, int stretchColumn, int stretchMinimum) {
  QHeaderView* header = grid.horizontalHeader();
  // Counting starts from both frame edges plus the vertical scroll bar's width, so the bar never
  // covers the last column.
  int width = 2 * grid.frameWidth() + grid.verticalScrollBar()->sizeHint().width();
  for (int c = 0; c < grid.columnCount(); ++c) {
    int content = header->sectionSizeHint(c);
    for (int row = 0; row < grid.rowCount(); ++row) {
      if (const QTableWidgetItem* item = grid.item(row, c)) {
        QFont font = grid.font();
        font.setBold(item->font().bold());
        // Bold rows are measured in bold, with 12 pixels of padding; a heading hint of 60 and an
        // entry measuring 80 give a column of 92.
        content = std::max(content, QFontMetrics(font).horizontalAdvance(item->text()) + 12);
      }
    }
    if (c == stretchColumn) {
      header->setSectionResizeMode(c, QHeaderView::Stretch);
      width += stretchMinimum >= 0 ? stretchMinimum : content;
    } else {
      header->setSectionResizeMode(c, QHeaderView::Interactive);
      header->resizeSection(c, content);
      width += content;
    }
  }
  // The stretch column is chosen explicitly above, so the last column no longer stretches by
  // default.
  header->setStretchLastSection(false);
  // A larger minimum width set earlier is kept, such as the 640 pixels the library window gives
  // its table.
  grid.setMinimumWidth(std::max(grid.minimumWidth(), width));
}

// The row must already exist (setRowCount first). Each text replaces the cell's item, and columns
// past the texts are left untouched.
void SetRow(QTableWidget& grid, int row, const QStringList& texts, bool bold) {
  for (int c = 0; c < texts.size(); ++c) {
    auto* item = new QTableWidgetItem(texts[c]);
    if (bold) {
      QFont font = item->font();
      font.setBold(true);
      item->setFont(font);
    }
    grid.setItem(row, c, item);
  }
}

}  // namespace tovrane::editor::vlibform
