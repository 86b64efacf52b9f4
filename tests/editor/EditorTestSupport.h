// Helpers of the editor's window tests: finding controls by object name,
// typing into an edit as the engineer does, and the accelerators of a window.
#pragma once

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QDialog>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <map>

namespace tovrane::test {

template <typename T = QWidget>
T* W(QWidget& parent, const char* name) {
  T* w = parent.findChild<T*>(QString::fromLatin1(name));
  EXPECT_NE(w, nullptr) << name;
  return w;
}

// Chooses the entry of a list by its text, as the engineer does.
inline void Select(QWidget& parent, const char* list, const QString& text) {
  auto* combo = W<QComboBox>(parent, list);
  const int index = combo->findText(text);
  ASSERT_GE(index, 0) << list << ": " << text.toStdString();
  combo->setCurrentIndex(index);
}

// The texts of a list's entries.
inline QStringList Items(QWidget& parent, const char* list) {
  QStringList items;
  auto* combo = W<QComboBox>(parent, list);
  for (int i = 0; i < combo->count(); ++i) items << combo->itemText(i);
  return items;
}

// Enters an edit and types without leaving it.
inline QLineEdit* TypeOnly(QWidget& parent, const char* edit, const QString& text) {
  auto* line = W<QLineEdit>(parent, edit);
  QFocusEvent in(QEvent::FocusIn);
  QCoreApplication::sendEvent(line, &in);
  line->selectAll();
  QTest::keyClicks(line, text);
  return line;
}

// Enters an edit, replaces its text and leaves it.
inline void Type(QWidget& parent, const char* edit, const QString& text) {
  QLineEdit* line = TypeOnly(parent, edit, text);
  QFocusEvent out(QEvent::FocusOut);
  QCoreApplication::sendEvent(line, &out);
}

// Every Alt letter among the window's shown labels (of a control) and buttons is used once.
inline void ExpectUniqueAccelerators(QWidget& window, const std::string& where) {
  std::map<QChar, QString> used;
  const auto letterOf = [](const QString& text) {
    const int at = text.indexOf(QLatin1Char('&'));
    return at >= 0 && at + 1 < text.size() ? text[at + 1].toLower() : QChar();
  };
  QList<QPair<QWidget*, QString>> texts;
  for (QLabel* l : window.findChildren<QLabel*>()) texts.append({l, l->buddy() != nullptr ? l->text() : QString()});
  for (QAbstractButton* b : window.findChildren<QAbstractButton*>()) texts.append({b, b->text()});
  for (const auto& [widget, text] : texts) {
    if (!widget->isVisibleTo(&window)) continue;
    const QChar letter = letterOf(text);
    if (letter.isNull()) continue;
    EXPECT_FALSE(used.count(letter)) << where << ": Alt+" << QString(letter).toStdString() << " on \""
                                     << used[letter].toStdString() << "\" and \"" << text.toStdString() << "\"";
    used[letter] = text;
  }
}

// Picks a vehicle by its id in the vehicle library's chooser and selects it;
// the chooser's result, for a modal script.
inline int PickLibraryVehicle(QDialog& library, const QString& id) {
  auto* grid = W<QTableWidget>(library, "grdVehicles");
  for (int row = 0; row < grid->rowCount(); ++row) {
    if (grid->item(row, 0)->text() == id) {
      grid->setCurrentCell(row, 0);
      QTest::mouseClick(W<QPushButton>(library, "bbSelect"), Qt::LeftButton);
      return library.result();
    }
  }
  ADD_FAILURE() << "no vehicle " << id.toStdString() << " in the library";
  return static_cast<int>(QDialog::Rejected);
}

}  // namespace tovrane::test
