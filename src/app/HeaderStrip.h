// The painted header strip of the main window and the design dialog: 47
// pixels high, white fading into the program's blue.
#pragma once

#include <QWidget>

namespace tovrane::app {

class THeaderStrip final : public QWidget {
  Q_OBJECT

 public:
  explicit THeaderStrip(QWidget* parent = nullptr);

 protected:
  void paintEvent(QPaintEvent* event) override;
};

}  // namespace tovrane::app
