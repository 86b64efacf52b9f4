// The program's one message box: warnings, errors, information and
// questions, each with its caption, icon and sound, a row of buttons and a
// result naming the button. It is shown through the modal seam.
#pragma once

#include <QDialog>
#include <QString>
#include <vector>

#include "util/MessageRules.h"

class QPushButton;

namespace tovrane::app {

class TMessageForm final : public QDialog {
  Q_OBJECT

 public:
  TMessageForm(const QString& text, TMessageBoxKind kind, TMessageButtons buttons, TMessageButton defaultButton,
               int helpTopic, QWidget* parent = nullptr);

  const QString& Text() const { return FText; }
  TMessageBoxKind Kind() const { return FKind; }
  // The default button's result (what Enter answers).
  int DefaultResult() const;
  // What Escape answers.
  int EscapeResult() const { return MessageEscapeResult(FButtons); }

 public slots:
  void reject() override;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void BuildLayout(TMessageButton defaultButton);

  QString FText;
  TMessageBoxKind FKind;
  TMessageButtons FButtons;
  int FHelpTopic;
  TMessageButton FDefaultButton = mbOK;
  QPushButton* FDefault = nullptr;
};

// Shows the message box and returns the result of the button pressed
// (ModalResult). A help topic of 0 opens the topic on messages.
int MessageDlg(const QString& text, TMessageBoxKind kind, TMessageButtons buttons,
               TMessageButton defaultButton = mbNone, int helpTopic = 0, QWidget* parent = nullptr);

// The error box (OK), the information box (OK) and the question (Yes, No).
void ErrorBox(const QString& text, QWidget* parent = nullptr);
void InformationBox(const QString& text, QWidget* parent = nullptr);
int Question(const QString& text, QWidget* parent = nullptr);

// Shows the messages of the core (warnings after a file was repaired,
// library load errors) in the message box.
class TMessageBoxUserMessages final : public IUserMessages {
 public:
  void Show(TMessageKind kind, const std::string& text) override;
};

}  // namespace tovrane::app
