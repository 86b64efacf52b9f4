/*
 * Builds the small Qt widgets the load dialogs and pages share, and copies the states the rules
 * return into them. Each Make function creates a widget owned by the given parent, sets its object
 * name and common defaults, and returns it for the caller to lay out. The Show functions touch a
 * widget only where its contents differ from the new state: a list is rebuilt only when its
 * choices change, a picture is reloaded only when its resource changes, and a field value is
 * written only when it differs or the controls are filled afresh. A load list is set up by
 * MakeLoadList, filled by ShowLoadRows and made toggleable by WatchLoadListToggles, whose filter
 * lives as long as the list.
 */
#include "PageWidgets.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QHeaderView>
#include <QRadioButton>
#include <QTableWidget>

#include "Help.h"
#include "Pictures.h"

namespace tovrane::editor {

QLabel* MakeLabel(QWidget* parent, const QString& text, QWidget* buddy, const char* name) {
  auto* label = new QLabel(text, parent);
  if (name != nullptr) label->setObjectName(QString::fromLatin1(name));
  if (buddy != nullptr) label->setBuddy(buddy);
  return label;
}

QLineEdit* MakeEdit(QWidget* parent, const char* name, int widthInCharacters) {
  auto* edit = new QLineEdit(parent);
  edit->setObjectName(QString::fromLatin1(name));
  // The width follows the edit's font, plus 12 pixels. For example, an average character width of
  // 7 and the default of 10 characters gives 7 × 10 + 12 = 82 pixels.
  edit->setFixedWidth(QFontMetrics(edit->font()).averageCharWidth() * widthInCharacters + 12);
  return edit;
}

QComboBox* MakeList(QWidget* parent, const char* name) {
  auto* list = new QComboBox(parent);
  list->setObjectName(QString::fromLatin1(name));
  list->setSizeAdjustPolicy(QComboBox::AdjustToContents);
  return list;
}

QRadioButton* MakeRadio(QWidget* parent, const char* name, const QString& text) {
  auto* radio = new QRadioButton(text, parent);
  radio->setObjectName(QString::fromLatin1(name));
  return radio;
}

QPushButton* MakeButton(QWidget* parent, const char* name, const QString& text) {
  auto* button = new QPushButton(text, parent);
  button->setObjectName(QString::fromLatin1(name));
  // With auto-default off, the button does not become the dialog's default button when it has
  // focus, so Enter still goes to the dialog's own default button.
  button->setAutoDefault(false);
  return button;
}

QLabel* MakePicture(QWidget* parent, const char* name) {
  auto* label = new QLabel(parent);
  label->setObjectName(QString::fromLatin1(name));
  label->setAlignment(Qt::AlignCenter);
  return label;
}

void ShowPicture(QLabel& label, const QString& resource) {
  // The "picture" property remembers the last resource shown, so showing the same one again does
  // nothing. On a new label the property is unset, which matches an empty resource, so that first
  // call returns at once and the label stays without a pixmap.
  if (label.property("picture").toString() == resource) return;
  label.setProperty("picture", resource);
  const QIcon icon = app::PictureIcon(resource + QStringLiteral(".png"));
  const QList<QSize> sizes = icon.availableSizes();
  // The pixmap uses the icon's first available size, which is its natural size. An empty resource,
  // or an icon with no sizes, clears the label.
  label.setPixmap(resource.isEmpty() || sizes.isEmpty() ? QPixmap() : icon.pixmap(sizes.first()));
}

QLabel* MakeNote(QWidget* parent, const char* name) {
  auto* label = new QLabel(parent);
  label->setObjectName(QString::fromLatin1(name));
  label->setWordWrap(true);
  // Plain text keeps the note's text from being read as HTML.
  label->setTextFormat(Qt::PlainText);
  return label;
}

QLabel* MakeHelpLink(QWidget* parent, const char* name, const QString& text, int topic) {
  // The visible text is HTML-escaped so that it shows literally inside the anchor.
  auto* label = new QLabel(QStringLiteral("<a href=\"help:%1\">%2</a>").arg(topic).arg(text.toHtmlEscaped()), parent);
  label->setObjectName(QString::fromLatin1(name));
  label->setTextFormat(Qt::RichText);
  // The handler ignores the activated href and opens the captured topic. Because the label is the
  // connection's context, the connection ends when the label is destroyed.
  QObject::connect(label, &QLabel::linkActivated, label, [topic] { app::ShowHelpTopic(topic); });
  return label;
}

// Rows are selected whole, one at a time, and cells are never edited in place. Column 0 (check
// box) and column 2 (fill ranges) fit their contents, while the description column takes the
// remaining width.
QTableWidget* MakeLoadList(QWidget* parent, const char* name, int columns) {
  auto* list = new QTableWidget(0, columns, parent);
  list->setObjectName(QString::fromLatin1(name));
  list->horizontalHeader()->hide();
  list->verticalHeader()->hide();
  list->setSelectionBehavior(QAbstractItemView::SelectRows);
  list->setSelectionMode(QAbstractItemView::SingleSelection);
  list->setEditTriggers(QAbstractItemView::NoEditTriggers);
  list->setShowGrid(false);
  list->setAlternatingRowColors(true);
  QPalette palette = list->palette();
  palette.setColor(QPalette::AlternateBase, QColor(231, 231, 255));
  list->setPalette(palette);
  list->horizontalHeader()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
  list->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
  if (columns > 2) list->horizontalHeader()->setSectionResizeMode(2, QHeaderView::ResizeToContents);
  // Each row is the font height plus 6 pixels. RowsHeight relies on this default size.
  list->verticalHeader()->setDefaultSectionSize(QFontMetrics(list->font()).height() + 6);
  return list;
}

int RowsHeight(const QTableWidget& list, int rows) {
  // The frame counts twice, top and bottom. For example, 5 rows of 20 pixels with a 1-pixel frame
  // give 5 × 20 + 2 = 102.
  return rows * list.verticalHeader()->defaultSectionSize() + 2 * list.frameWidth();
}

// Every cell is replaced with a new item, and the row count grows or shrinks to match the rows.
void ShowLoadRows(QTableWidget& list, const std::vector<TLoadListRow>& rows, int focused) {
  list.setRowCount(static_cast<int>(rows.size()));
  for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
    const TLoadListRow& row = rows[static_cast<std::size_t>(r)];
    auto* check = new QTableWidgetItem();
    // The check item is not user-checkable, so Qt never flips it on its own. Only the toggles set
    // up by WatchLoadListToggles change a row's Consider flag.
    check->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    check->setCheckState(row.Consider ? Qt::Checked : Qt::Unchecked);
    list.setItem(r, 0, check);
    auto* text = new QTableWidgetItem(QString::fromStdString(row.Description));
    text->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    text->setToolTip(text->text());  // the whole description where the column cuts it
    list.setItem(r, 1, text);
    if (list.columnCount() > 2) {
      auto* ranges = new QTableWidgetItem(QString::fromStdString(row.FillRanges));
      ranges->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
      list.setItem(r, 2, ranges);
    }
  }
  // A focus outside 0 to count − 1 falls back to row 0. For example, −1 or 7 with 3 rows selects
  // row 0. The description column becomes current, and an empty list gets no current cell.
  if (!rows.empty()) list.setCurrentCell(focused >= 0 && focused < static_cast<int>(rows.size()) ? focused : 0, 1);
}

void ShowChoices(QComboBox& list, const std::vector<TChoice>& choices, int code) {
  // The list counts as unchanged only if the count and every item's code and name match the
  // choices, in order.
  bool same = list.count() == static_cast<int>(choices.size());
  for (int i = 0; same && i < list.count(); ++i) {
    same = list.itemData(i).toInt() == choices[static_cast<std::size_t>(i)].Code &&
           list.itemText(i).toStdString() == choices[static_cast<std::size_t>(i)].Name;
  }
  // Keeping matching items avoids clearing the list, since clearing would reset and signal its
  // current index.
  if (!same) {
    list.clear();
    for (const TChoice& choice : choices) list.addItem(QString::fromStdString(choice.Name), choice.Code);
  }
  // findData answers −1 for a code that is not offered, which leaves nothing selected.
  list.setCurrentIndex(list.findData(code));
}

// With nothing selected, the current data is invalid and the result is 0.
int SelectedCode(const QComboBox& list) { return list.currentData().toInt(); }

void ShowFieldControls(QLineEdit& edit, const TFieldState& state, QLabel* label) {
  edit.setVisible(state.Visible);
  edit.setEnabled(state.Enabled);
  if (label != nullptr) {
    label->setVisible(state.Visible);
    label->setEnabled(state.Enabled);
    // An empty label in the state keeps the label's current text.
    if (!state.Label.empty()) label->setText(QString::fromStdString(state.Label));
  }
}

void ShowField(TDoubleField& field, const TFieldState& state, QLabel* label, bool afresh) {
  ShowFieldControls(*field.Control(), state, label);
  // The range is replaced only when it changed.
  if (field.Range() != state.Range) field.SetRange(state.Range);
  // The text being typed ("1." for 1) stays while it means the value shown.
  if (afresh || field.Value() != state.Value) field.SetValue(state.Value);
}

// The list and buttons are moved into the box. The list takes the stretch, and the buttons sit
// stacked at the top of their column, with the stretch below them.
QGroupBox* MakeListBox(QWidget* parent, const QString& title, QTableWidget* list,
                       std::initializer_list<QPushButton*> buttons) {
  auto* box = new QGroupBox(title, parent);
  auto* layout = new QHBoxLayout(box);
  list->setParent(box);
  layout->addWidget(list, 1);
  auto* column = new QVBoxLayout;
  for (QPushButton* b : buttons) {
    b->setParent(box);
    column->addWidget(b);
  }
  column->addStretch(1);
  layout->addLayout(column);
  return box;
}

namespace {

// Parented to the list, the filter is deleted along with it. It watches the list itself for keys
// and the viewport for mouse presses, because an item view receives mouse presses on its viewport.
class TLoadListToggles final : public QObject {
 public:
  TLoadListToggles(QTableWidget& list, std::function<void(int)> toggle)
      : QObject(&list), FList(list), FViewport(list.viewport()), FToggle(std::move(toggle)) {
    list.installEventFilter(this);
    FViewport->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::KeyPress && watched == &FList) {
      const auto* key = static_cast<QKeyEvent*>(event);
      if (key->key() == Qt::Key_Space && key->modifiers() == Qt::NoModifier) {
        if (FList.currentRow() >= 0) FToggle(FList.currentRow());
        // Space is consumed even when there is no current row, so the view's own Space handling
        // never runs.
        return true;
      }
    }
    // The event's type first: the list's own calls are not made while it is being destroyed.
    if (event->type() == QEvent::MouseButtonPress && watched == FViewport) {
      const QModelIndex index = FList.indexAt(static_cast<QMouseEvent*>(event)->position().toPoint());
      // A press on column 0 makes that row current, toggles it and is consumed. Presses on other
      // columns or outside any cell reach the view as usual.
      if (index.isValid() && index.column() == 0) {
        FList.setCurrentCell(index.row(), 0);
        FToggle(index.row());
        return true;
      }
    }
    // Every other event goes through unchanged.
    return QObject::eventFilter(watched, event);
  }

 private:
  QTableWidget& FList;
  QObject* FViewport;
  std::function<void(int)> FToggle;
};

}  // namespace

// The caller keeps no handle to the filter: the list owns it through its QObject parent.
void WatchLoadListToggles(QTableWidget& list, std::function<void(int row)> toggle) {
  new TLoadListToggles(list, std::move(toggle));
}

void SetHelpTopic(std::initializer_list<QWidget*> widgets, int topic) {
  for (QWidget* w : widgets) w->setProperty("helpTopic", topic);
}

}  // namespace tovrane::editor
