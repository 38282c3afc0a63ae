// The "Please, wait..." plate in the middle of the main window, shown while the end of a
// game does its slow steps: the plate picture "AdvBar3" (350 by 80) with the text in red.
#pragma once

#include <QImage>
#include <QWidget>

#include "table/fonts.h"

namespace vantorn::app {

class WaitPlate : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kWidth = 350, kHeight = 80;
  WaitPlate(const QImage& plate, QWidget* parent);
  // ShowWaitPlate(on): centred on the parent and painted at once; off hides it.
  void ShowWaitPlate(bool on, const QString& text, const table::FontRole& decor,
                     int serifPercentage);

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  QImage FPlate;
  QString FText;
  QFont FFont;
};

}  // namespace vantorn::app
