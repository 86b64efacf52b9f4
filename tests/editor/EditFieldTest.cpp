// The numeric fields: what the mask lets through, the range check with its
// colours and tip, the limits changed under a value, and the rewrite on exit.
#include <gtest/gtest.h>

#include <QFocusEvent>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QTest>
#include <QLabel>

#include "EditField.h"

namespace tovrane::test {
namespace {

using editor::TDoubleField;
using editor::TEditField;
using editor::TIntegerField;

void Enter(QLineEdit& edit) {
  QFocusEvent in(QEvent::FocusIn);
  QCoreApplication::sendEvent(&edit, &in);
}

void Leave(QLineEdit& edit) {
  QFocusEvent out(QEvent::FocusOut);
  QCoreApplication::sendEvent(&edit, &out);
}

TEST(EditFieldTest, TheMaskLetsThroughOnlyWhatTheRangeCanHold) {
  struct TCase {
    double Minimum, Maximum;
    int Decimals;
    bool Integer;
    const char* Typed;
    const char* Kept;
  };
  const TCase cases[] = {
      {0.5, 30, 3, false, "12.3456", "12.345"},  // a fourth decimal is refused
      {0.5, 30, 3, false, "123", "12"},          // two integer digits
      {0.5, 30, 3, false, "-1", "1"},            // no minus without a negative limit
      {-5, 10, 1, false, "-2.55", "-2.5"},
      {100, 6000, 0, true, "123456", "12345"},   // \d{1,5}
      {2, 100, 0, true, "1.5", "15"},            // no point in an integer (refused with a word)
      {0.5, 30, 3, false, "1,5", "1.5"},         // a decimal comma is taken as the point
      {0.5, 30, 3, false, "12,345", "12.345"},
      {0.5, 30, 3, false, "ab7", "7"},
  };
  for (const TCase& c : cases) {
    QLineEdit edit;
    std::unique_ptr<TEditField> field;
    if (c.Integer) {
      field = std::make_unique<TIntegerField>(&edit, int(c.Minimum), int(c.Maximum));
    } else {
      field = std::make_unique<TDoubleField>(&edit, c.Minimum, c.Maximum, c.Decimals);
    }
    edit.clear();
    QTest::keyClicks(&edit, c.Typed);
    EXPECT_EQ(edit.text().toStdString(), c.Kept) << c.Typed;
    field.release();  // owned by the edit
  }
  // Pasted text that does not fit is refused as a whole.
  QLineEdit edit;
  new TDoubleField(&edit, 0.5, 30, 3);
  edit.setText("");
  edit.insert("2.5 m");
  EXPECT_EQ(edit.text(), "");
}

TEST(EditFieldTest, ADecimalCommaKeepsTheMagnitudeOrIsRefusedInSight) {
  // A height of fill of 1,5 typed with the decimal comma: 1.5 m.
  QWidget window;
  QLineEdit fill(&window);
  QLineEdit spacing(&window);
  auto* height = new TDoubleField(&fill, 0.5, 30, 3);
  new TDoubleField(&spacing, 0, 3000, 0);
  window.show();
  QTest::keyClicks(&fill, "1,5");
  EXPECT_EQ(fill.text(), "1.5");
  EXPECT_EQ(height->Value(), 1.5);
  EXPECT_TRUE(height->Valid());

  // A field of whole millimetres refuses the separator and says why at once.
  spacing.setFocus();
  QTest::keyClicks(&spacing, "226,");
  EXPECT_EQ(spacing.text(), "226");
  auto* tip = spacing.findChild<QLabel*>("lblRangeTip");
  ASSERT_NE(tip, nullptr);
  EXPECT_TRUE(tip->isVisible());
  EXPECT_EQ(tip->text(), "Must be a whole number in the range 0 to 3000.");
  // Typing on does not make 2265 of 226,5; mending the entry lets it go on.
  QTest::keyClicks(&spacing, "5");
  EXPECT_EQ(spacing.text(), "226");
  EXPECT_TRUE(tip->isVisible());
  QTest::keyClick(&spacing, Qt::Key_Backspace);
  QTest::keyClicks(&spacing, "7");
  EXPECT_EQ(spacing.text(), "227");

  // A second separator in a field with decimals is refused in sight, and so is what follows it.
  fill.setFocus();
  fill.selectAll();
  QTest::keyClicks(&fill, "3,4,5");
  EXPECT_EQ(fill.text(), "3.4");
  auto* fillTip = fill.findChild<QLabel*>("lblRangeTip");
  ASSERT_NE(fillTip, nullptr);
  EXPECT_TRUE(fillTip->isVisible());
  EXPECT_EQ(fillTip->text(), "Must be in the range 0.500 to 30.000.");
}

TEST(EditFieldTest, OutOfRangeTurnsRedWithTheRangeAsTip) {
  QLineEdit edit;
  auto* field = new TDoubleField(&edit, 0.5, 30, 3);
  int changes = 0;
  field->SetOnChanged([&](QLineEdit*) { ++changes; });
  const QColor base = QLineEdit().palette().color(QPalette::Base);

  QTest::keyClicks(&edit, "35");
  EXPECT_FALSE(field->Valid());
  EXPECT_EQ(field->Value(), 35.0);  // the value stays, only the field knows it is out of range
  EXPECT_EQ(edit.text(), "35");
  EXPECT_EQ(edit.palette().color(QPalette::Base), TEditField::ErrorColour());
  EXPECT_EQ(edit.palette().color(QPalette::Text), TEditField::ErrorTextColour());
  EXPECT_EQ(edit.toolTip(), "Must be in the range 0.500 to 30.000.");
  EXPECT_EQ(changes, 2);  // every change of the text

  edit.clear();
  QTest::keyClicks(&edit, "3");
  EXPECT_TRUE(field->Valid());
  EXPECT_EQ(edit.palette().color(QPalette::Base), base);
  EXPECT_EQ(edit.toolTip(), "");

  // A lower maximum marks the value at once, without typing.
  field->SetMaximum(2.5);
  EXPECT_FALSE(field->Valid());
  EXPECT_EQ(edit.toolTip(), "Must be in the range 0.500 to 2.500.");

  // An empty edit reads as 0 and is judged as 0.
  edit.clear();
  EXPECT_EQ(field->Value(), 0.0);
  EXPECT_FALSE(field->Valid());
  field->SetMinimum(0.0);
  EXPECT_TRUE(field->Valid());

  QLineEdit count;
  auto* barrels = new TIntegerField(&count, 2, 100);
  barrels->SetValue(101);
  EXPECT_FALSE(barrels->Valid());
  EXPECT_EQ(count.toolTip(), "Must be in the range 2 to 100.");
}

TEST(EditFieldTest, LeavingRewritesTheTextWithoutAChange) {
  QLineEdit edit;
  auto* field = new TDoubleField(&edit, 0.5, 30, 3);
  int changes = 0;
  int exits = 0;
  field->SetOnChanged([&](QLineEdit*) { ++changes; });
  field->SetOnExit([&](QLineEdit*) { ++exits; });
  Leave(edit);  // never entered: nothing to leave
  EXPECT_EQ(exits, 0);
  Enter(edit);
  QTest::keyClicks(&edit, "2.5");
  const int typed = changes;
  Leave(edit);
  EXPECT_EQ(edit.text(), "2.500");
  EXPECT_EQ(changes, typed);
  EXPECT_EQ(exits, 1);

  // A value set in code is judged by what the field shows (three decimals).
  field->SetValue(30.0004);
  EXPECT_EQ(edit.text(), "30.000");
  EXPECT_TRUE(field->Valid());
  EXPECT_EQ(changes, typed);
}

}  // namespace
}  // namespace tovrane::test
