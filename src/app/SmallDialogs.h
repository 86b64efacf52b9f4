// The small modal windows of the application: the recommended-value prompt,
// the design name dialog, the preferences, the export options, the About
// box, the scope and liability statement and the start-up title picture.
// Each is a fixed-size dialog centred on its owner; each opens through the
// modal seam.
#pragma once

#include <QDialog>
#include <QString>

#include <array>

class QLabel;
class QLineEdit;
class QPushButton;
class QCheckBox;
class QComboBox;
class QProgressBar;
class QRadioButton;
class QTimer;

namespace tovrane {
class TProject;
}

namespace tovrane::app {

// A message and two choices: keep the entered value or take the recommended
// one. With no default choice it is a plain notice with OK only.
class TfrmRecValue final : public QDialog {
  Q_OBJECT

 public:
  explicit TfrmRecValue(QWidget* parent = nullptr);

  void SetMessage(const QString& text);
  QString Message() const;
  void SetChoice1(const QString& text);
  void SetChoice2(const QString& text);
  // 0 (a notice: no choices, no Cancel), 1 or 2.
  void SetDefaultChoice(int choice);
  // 0 hides "Help...".
  void SetHelpId(int topic);
  // 1 when the first choice is checked, else 2.
  int Choice() const;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  QLabel* FMessage;
  QRadioButton* FChoice1;
  QRadioButton* FChoice2;
  QPushButton* FOk;
  QPushButton* FCancel;
  QPushButton* FHelp;
  int FHelpId = 0;
};

// Asks the recommended-value prompt; returns 1 or 2 for the choice taken on
// OK, 0 on Cancel.
int GetRecommendedValueChoice(QWidget* parent, int helpTopic, const QString& message, const QString& choice1,
                              const QString& choice2, int defaultChoice);

// The name of a new, renamed or copied design; OK is refused while a design
// of that name exists in the project (the unchanged name of a design being
// renamed included) or while the name is blank.
class TDesignNameForm final : public QDialog {
  Q_OBJECT

 public:
  enum TMode { dnNew = 1, dnRename = 2, dnCopy = 3 };
  TDesignNameForm(const TProject& project, QWidget* parent = nullptr);

  int Mode() const { return FMode; }
  void SetMode(int mode);
  const QString& NewName() const { return FNewName; }
  void SetNewName(const QString& name);

 public slots:
  void accept() override;

 private:
  const TProject& FProject;
  int FMode = dnNew;
  QString FNewName;
  QLineEdit* FName;
  QLabel* FNote;
  QPushButton* FOk;
};

// The default folders of project files and exports.
class TfrmPreferences final : public QDialog {
  Q_OBJECT

 public:
  explicit TfrmPreferences(QWidget* parent = nullptr);

 public slots:
  void accept() override;

 private:
  bool CheckFolder(QLineEdit* edit);
  QLineEdit* FProjectFolder;
  QLineEdit* FExportFolder;
};

// The export of a checked design: the diagram as an image or drawing, or
// the installation specification.
class TfrmExportOpt final : public QDialog {
  Q_OBJECT

 public:
  explicit TfrmExportOpt(const QString& designName, QWidget* parent = nullptr);

 public slots:
  void accept() override;

 private:
  QRadioButton* FPng;
  QRadioButton* FDxf;
  QRadioButton* FRtf;
};

// The installation specifications: a support type (U to HS3) to print or
// export. Without support selection the type is fixed; with it none is
// chosen at first, and Print or Export asks for one.
class TfrmInstSpecs final : public QDialog {
  Q_OBJECT

 public:
  TfrmInstSpecs(int supportType, bool allowSupportSelection, QWidget* parent = nullptr);
  int SupportType() const { return FSupportType; }
  bool PrintSpec() const { return FPrintSpec; }
  bool ExportSpec() const { return FExportSpec; }

 private:
  void Choose(bool print);
  void UpdateNote();
  QComboBox* FList;
  QLabel* FNote;
  int FSupportType = 0;
  bool FPrintSpec = false;
  bool FExportSpec = false;
};

// The sheets of a design to print: five check boxes preset from the
// settings; the installation specification needs a pipe that is not jacked,
// the graphs a considered construction vehicle.
class TfrmPrintOpt final : public QDialog {
  Q_OBJECT

 public:
  TfrmPrintOpt(const QString& designName, int jointType, bool hasConstructionLoads, QWidget* parent = nullptr);

 public slots:
  void accept() override;

 private:
  std::array<QCheckBox*, 5> FSheets{};
};

// "Printing page 2 of 4 of" / job name / "to PRINTER", shown without blocking
// while a document prints; Cancel stops before the next page.
class TfrmPrint final : public QDialog {
  Q_OBJECT

 public:
  TfrmPrint(const QString& jobName, const QString& printerName, QWidget* parent = nullptr);
  bool PrintCancelled() const { return FCancelled; }
  void UpdateStatus(int printPage, int totalPages);
  // Escape or closing the window cancels, as the button does.
  void reject() override;
  // "Tovrane - JOB", the title of the print job.
  QString JobTitle() const;

 private:
  QString FJobName;
  QLabel* FStatus;
  bool FCancelled = false;
};

// "Saving page 2 of 4" with a progress bar, while a PDF file is written.
class TfrmPdfSave final : public QDialog {
  Q_OBJECT

 public:
  explicit TfrmPdfSave(QWidget* parent = nullptr);
  bool PDFCancelled() const { return FCancelled; }
  void UpdateStatus(int savePage, int totalPages);
  void reject() override;

 private:
  QLabel* FStatus;
  QProgressBar* FProgress;
  bool FCancelled = false;
};

class TfrmAbout final : public QDialog {
  Q_OBJECT

 public:
  explicit TfrmAbout(QWidget* parent = nullptr);
};

// The software scope and liability statement: Accept (Yes) or Reject (No,
// also Escape) at start-up, only OK from the Help menu.
class TfrmLiability final : public QDialog {
  Q_OBJECT

 public:
  enum TMode { lmAcceptReject, lmInformation };
  explicit TfrmLiability(TMode mode, QWidget* parent = nullptr);

 public slots:
  void reject() override;

 private:
  TMode FMode;
};

// The title picture shown at start-up: borderless, on top, centred on the
// monitor of the main window; it closes on a click, a key, losing the focus
// or after five seconds.
class TfrmTitle final : public QDialog {
  Q_OBJECT

 public:
  static constexpr int DisplayMilliseconds = 5000;
  explicit TfrmTitle(QWidget* parent = nullptr);

 protected:
  void showEvent(QShowEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  QTimer* FTimer;
  bool FWasActive = false;
};

}  // namespace tovrane::app
