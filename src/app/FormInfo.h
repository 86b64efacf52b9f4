// Keeps a window's placement across runs: the monitor it was on, its
// position relative to that monitor, its size and whether it was maximised,
// with the normal (restore) bounds of a maximised window.
#pragma once

#include <QObject>
#include <QRect>

class QScreen;
class QWidget;

namespace tovrane::app {

struct TIniSettingsFormInfo;

// Moves the window into the work area of the screen, then shrinks it where
// it cannot fit (below its designed minimum size if need be).
void KeepOnScreen(QWidget& window, const QScreen& screen);

class TQxFormInfo final : public QObject {
  Q_OBJECT

 public:
  explicit TQxFormInfo(QWidget* owner);

  // While enabled the keeper follows the window's normal bounds, so that a
  // maximised or minimised window still knows where it will be restored to.
  bool Enabled() const { return FEnabled; }
  void SetEnabled(bool enabled);

  bool SavePosition = true;
  bool SaveSize = true;
  bool SaveState = true;

  int Monitor = -1;
  int Left = 0;
  int Top = 0;
  int Width = -1;
  int Height = -1;
  bool Maximised = false;

  // Records the window's placement into the fields above.
  void Save();
  // Places the window from the fields above: its size (at most the
  // monitor's work area); the monitor (monitor
  // 0 when the number is not valid), a left or top outside the monitor
  // replaced by the centred position, the window placed relative to the
  // monitor's origin and kept inside the monitor's work area (moved, then
  // shrunk); then maximised or normal.
  void Restore();

  void ReadFrom(const TIniSettingsFormInfo& info);
  void WriteTo(TIniSettingsFormInfo& info) const;

  QRect RestoreBounds() const { return FRestoreBounds; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QWidget* FOwner;
  bool FEnabled = false;
  QRect FRestoreBounds;  // position of the frame and size of the client area
};

}  // namespace tovrane::app
