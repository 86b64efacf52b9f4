#include "LoadDialog.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpacerItem>
#include <QVBoxLayout>

#include "AppStyle.h"
#include "DesignPage.h"
#include "Help.h"
#include "PageWidgets.h"

namespace tovrane::editor {

// --- The shared frame ------------------------------------------------------------

TLoadDialog::TLoadDialog(QWidget* parent, const char* name, const QString& caption, int helpTopic) : QDialog(parent) {
  setObjectName(QString::fromLatin1(name));
  setWindowTitle(caption);
  setFont(app::DialogFont());
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);
  setProperty("helpTopic", helpTopic);
  app::InstallContextHelp(this, helpTopic);
}

void TLoadDialog::Finish(QVBoxLayout* body) {
  FOk = MakeButton(this, "bbOk", QStringLiteral("OK"));
  FOk->setDefault(true);
  QPushButton* cancel = MakeButton(this, "bbCancel", QStringLiteral("Cancel"));
  QPushButton* help = MakeButton(this, "bbHelp", QStringLiteral("&Help"));
  cancel->setFocusPolicy(Qt::TabFocus);
  help->setFocusPolicy(Qt::TabFocus);
  const int topic = property("helpTopic").toInt();
  connect(FOk, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(help, &QPushButton::clicked, this, [topic] { app::ShowHelpTopic(topic); });
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  for (QPushButton* b : {FOk, cancel, help}) buttons->addWidget(b);
  body->addSpacing(6);
  body->addLayout(buttons);
  // Wide enough for the whole caption ("M1600(AS/NZS3725) Vehicle Properties"),
  // the fields staying beside their labels however wide that makes it.
  for (int i = 0; i < body->count(); ++i) {
    if (auto* grid = qobject_cast<QGridLayout*>(body->itemAt(i)->layout())) grid->setColumnStretch(grid->columnCount(), 1);
  }
  body->addSpacerItem(new QSpacerItem(app::CaptionWidth(windowTitle()), 0, QSizePolicy::Fixed, QSizePolicy::Minimum));
  body->setSizeConstraint(QLayout::SetFixedSize);
}

TDoubleField* TLoadDialog::Field(const std::string& key) const {
  const auto found = FDoubleFields.find(key);
  return found == FDoubleFields.end() ? nullptr : found->second.get();
}

TDoubleField* TLoadDialog::AddField(const TLoadField& field, const TRange& range, QLineEdit*& edit, QLabel*& label) {
  QString name = QString::fromLatin1(field.Key);
  name.remove(QLatin1Char(' '));
  edit = MakeEdit(this, qPrintable(QStringLiteral("med") + name), 9);
  label = MakeLabel(this, QString::fromUtf8(field.Caption), edit, qPrintable(QStringLiteral("lbl") + name));
  auto* f = new TDoubleField(edit, range.Minimum, range.Maximum, range.Decimals);
  FDoubleFields[field.Key].reset(f);
  return f;
}

void TLoadDialog::ShowValue(const std::string& key, double value) {
  TLatch latch(FLatched);
  if (TDoubleField* f = Field(key)) f->SetValue(value);
}

void TLoadDialog::accept() {
  if (!BeforeOk()) return;
  // An edit still being typed (Enter pressed in it) is finished first.
  for (auto& [key, field] : FDoubleFields) field->Leave();
  // A pending edit is finished (its leaving logic runs) before the checks.
  if (FOk != nullptr) FOk->setFocus();
  if (const auto key = OkCheck()) {
    // The range shows at once, as on a page that cannot be left.
    if (TDoubleField* f = Field(*key)) {
      f->Control()->setFocus();
      f->ShowRangeTip();
    }
    return;
  }
  QDialog::accept();
}

}  // namespace tovrane::editor
