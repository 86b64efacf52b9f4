/*
 * Remembers and re-applies a window's placement, keeping the size and the monitor-relative
 * position as plain integers. Once enabled, an event filter on the owner records its normal bounds
 * on every move or resize, so the restore bounds stay known while the window is maximised. Save
 * turns those bounds into a monitor index plus offsets from that monitor's origin. Restore sizes,
 * moves and fits the window onto the chosen screen before it applies the maximised state. ReadFrom
 * and WriteTo copy the fields to and from TIniSettingsFormInfo, which stores them in the settings
 * file.
 */
#include "FormInfo.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include "IniSettings.h"
#include "util/ScreenPlacement.h"

namespace tovrane::app {

namespace {

QRect NormalBounds(const QWidget& window) { return QRect(window.pos(), window.size()); }

bool InNormalState(const QWidget& window) {
  return (window.windowState() & (Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen)) == 0;
}

}  // namespace

void KeepOnScreen(QWidget& window, const QScreen& screen) {
  // The frame around the client area (known once a shown window is framed).
  const QRect frame = window.frameGeometry();
  // The frame's extra size over the client area, e.g. a frame of 820x630 around a 800x600 client
  // gives 20x30.
  const QSize margins = frame.size() - window.size();
  const QRect available = screen.availableGeometry();
  const TScreenRect fitted =
      FitIntoArea({frame.left(), frame.top(), frame.width(), frame.height()},
                  {available.left(), available.top(), available.width(), available.height()});
  // Turns the fitted frame size back into a client size by removing the margins, because resize
  // works on the client area.
  const QSize size(fitted.Width - margins.width(), fitted.Height - margins.height());
  // On a screen smaller than the window was designed for (or at a larger
  // display scale) the window may be smaller than its designed minimum.
  window.setMinimumSize(window.minimumSize().boundedTo(size));
  if (size != window.size()) window.resize(size);
  // The fitted left and top are a frame position, which is what move takes for a top-level window.
  if (QPoint(fitted.Left, fitted.Top) != frame.topLeft()) window.move(fitted.Left, fitted.Top);
}

TQxFormInfo::TQxFormInfo(QWidget* owner) : QObject(owner), FOwner(owner) {}

void TQxFormInfo::SetEnabled(bool enabled) {
  if (enabled == FEnabled) return;
  FEnabled = enabled;
  if (enabled) {
    // A window enabled while maximised or minimised keeps its earlier restore bounds rather than
    // taking the enlarged ones.
    if (InNormalState(*FOwner)) FRestoreBounds = NormalBounds(*FOwner);
    FOwner->installEventFilter(this);
  } else {
    FOwner->removeEventFilter(this);
  }
}

bool TQxFormInfo::eventFilter(QObject* watched, QEvent* event) {
  // Moves and resizes while maximised, minimised or full screen are ignored, so the last normal
  // bounds survive until the window is restored.
  if (watched == FOwner && (event->type() == QEvent::Move || event->type() == QEvent::Resize) &&
      InNormalState(*FOwner)) {
    FRestoreBounds = NormalBounds(*FOwner);
  }
  // The event is only observed, never consumed.
  return QObject::eventFilter(watched, event);
}

void TQxFormInfo::Save() {
  // A minimised window counts here too, since its current bounds are not the ones it restores to.
  const bool maximised = FOwner->isMaximized() || FOwner->isMinimized();
  QRect bounds = NormalBounds(*FOwner);
  if (maximised) {
    const QRect normal = FOwner->normalGeometry();
    // normalGeometry is the client area, so it is shifted by the frame offset to match
    // NormalBounds: with pos (100,100) and client at (108,131) the offset is (8,31), and a normal
    // client at (208,231) becomes (200,200).
    bounds = FRestoreBounds.isValid() ? FRestoreBounds
             : normal.isValid()       ? QRect(normal.topLeft() - (FOwner->geometry().topLeft() - FOwner->pos()),
                                              normal.size())
                                      : bounds;
  }
  if (SaveSize) {
    Width = bounds.width();
    Height = bounds.height();
  }
  if (SavePosition) {
    const QList<QScreen*> screens = QGuiApplication::screens();
    QScreen* screen = FOwner->screen();
    // indexOf gives -1 when the window has no screen or it is not listed, and Restore then falls
    // back to the first screen.
    Monitor = static_cast<int>(screens.indexOf(screen));
    const QPoint origin = screen != nullptr ? screen->geometry().topLeft() : QPoint();
    // Stored relative to the screen's origin: on a screen at (1920,0) a window at x 2020 is saved
    // as Left 100.
    Left = bounds.left() - origin.x();
    Top = bounds.top() - origin.y();
  }
  // A minimised window is stored as not maximised.
  if (SaveState) Maximised = FOwner->isMaximized();
}

void TQxFormInfo::Restore() {
  const QList<QScreen*> screens = QGuiApplication::screens();
  const QScreen* screen =
      screens.isEmpty() ? nullptr : (Monitor >= 0 && Monitor < screens.size()) ? screens[Monitor] : screens.first();
  // The default Width and Height of -1 mean no size was stored, so the current size is kept.
  if (SaveSize && Width >= 0 && Height >= 0) {
    // Never larger than the monitor it goes on (a damaged file may say anything).
    QSize size(Width, Height);
    if (screen != nullptr) size = size.boundedTo(screen->availableGeometry().size());
    FOwner->resize(size);
  }
  if (SavePosition) {
    if (screen != nullptr) {
      const QRect monitor = screen->geometry();
      const QSize frame = FOwner->frameGeometry().size();
      int left = Left;
      int top = Top;
      // An offset outside the monitor is replaced by the centre, e.g. a monitor 1920 wide and a
      // frame 820 wide give left 550.
      if (left < 0 || left > monitor.width() - 1) left = (monitor.width() - frame.width()) / 2;
      if (top < 0 || top > monitor.height() - 1) top = (monitor.height() - frame.height()) / 2;
      FOwner->move(monitor.topLeft() + QPoint(left, top));
    }
  }
  // Runs after the move, so a position that is valid but lets the window run off the work area is
  // still corrected.
  if (screen != nullptr) KeepOnScreen(*FOwner, *screen);
  // Taken before maximising, so a Save while maximised gets these placed bounds rather than the
  // maximised ones.
  FRestoreBounds = NormalBounds(*FOwner);
  if (SaveState) {
    if (Maximised) {
      // OR-ing the flag keeps any other state flags the window has.
      FOwner->setWindowState(FOwner->windowState() | Qt::WindowMaximized);
    } else {
      FOwner->setWindowState(FOwner->windowState() & ~(Qt::WindowMaximized | Qt::WindowMinimized));
    }
  }
}

// Only the placement values are copied; the Save flags and the restore bounds are left as they
// are.
void TQxFormInfo::ReadFrom(const TIniSettingsFormInfo& info) {
  Monitor = info.Monitor;
  Left = info.Left;
  Top = info.Top;
  Width = info.Width;
  Height = info.Height;
  Maximised = info.Maximised;
}

void TQxFormInfo::WriteTo(TIniSettingsFormInfo& info) const {
  info.Monitor = Monitor;
  info.Left = Left;
  info.Top = Top;
  info.Width = Width;
  info.Height = Height;
  info.Maximised = Maximised;
}

}  // namespace tovrane::app
