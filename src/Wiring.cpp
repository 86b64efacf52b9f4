/*
 * Hands the controller singleton each window it opens but does not build itself: the design and
 * settings editors, the fill-height table, the vehicle library, the pipe and kept schedule
 * windows, and a print preview made here. It must run before those commands are used, because each
 * one returns when its callback is unset.
 */
#include "Wiring.h"

#include "Control.h"
#include "Design.h"
#include "FillTableDialog.h"
#include "PrintPreview.h"
#include "ProjectSettings.h"
#include "ScheduleWindow.h"
#include "VLibLibraryForm.h"

namespace tovrane {

void ConnectApplicationWindows() {
  app::TController& controller = app::TController::GetInstance();
  controller.SetDesignEditor(editor::EditDesign);
  controller.SetSettingsEditor(editor::EditProjectSettings);
  controller.SetFillHeightTable(editor::ShowFillHeightTable);
  // When the preview returns, the view fit the user left it at is handed back, and PrintDesign
  // keeps it in the settings.
  controller.SetPrintPreview([](QWidget* owner, const QString& title, TViewFit fit, const TQxPreviewEvents& events) {
    print::TQxPrintPreview preview;
    preview.Settings.EnablePdf = true;
    preview.Settings.PrintTitle = title;
    preview.Settings.ViewFit = fit;
    preview.Events = events;
    preview.Execute(owner);
    return preview.Settings.ViewFit;
  });
  controller.SetVehicleLibrary(editor::ToolsVehicles);
  controller.SetPipeSchedule(editor::ShowPipeSchedule);
  controller.SetKeptSchedule(editor::ShowKeptSchedule);
}

}  // namespace tovrane
