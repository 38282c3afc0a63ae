/*
 * Builds the plate hidden; ShowWaitPlate stores the text and font, centres the plate on its parent
 * and paints it at once, and paintEvent draws the picture, or a pale fill without one, under the
 * red text.
 */
#include "app/wait_plate.h"

#include <QPainter>

#include <cmath>

namespace vantorn::app {

WaitPlate::WaitPlate(const QImage& plate, QWidget* parent) : QWidget(parent), FPlate(plate) {
  setObjectName(QStringLiteral("WaitPlate"));
  setFixedSize(kWidth, kHeight);
  hide();
}

void WaitPlate::ShowWaitPlate(bool on, const QString& text, const table::FontRole& decor,
                              int serifPercentage) {
  if (!on) {
    hide();
    return;
  }
  FText = text;
  FFont = QFont(QString::fromStdString(decor.family));
  // The decor font at the serif role's size for 32.
  FFont.setPixelSize(std::max(8, table::FontSize(32, serifPercentage)));
  // Centring example: a parent of 800 by 600 puts the plate at (225, 260).
  if (QWidget* p = parentWidget())
    move(static_cast<int>(std::lround(p->width() / 2.0 - kWidth / 2.0)),
         static_cast<int>(std::lround(p->height() / 2.0 - kHeight / 2.0)));
  show();
  raise();
  repaint();
}

void WaitPlate::paintEvent(QPaintEvent*) {
  QPainter p(this);
  if (!FPlate.isNull())
    p.drawImage(rect(), FPlate);
  else
    p.fillRect(rect(), QColor(245, 225, 160));
  p.setFont(FFont);
  p.setPen(Qt::red);
  // The text starts 22 pixels below the plate's top edge.
  p.drawText(QRect(0, 22, kWidth, kHeight - 22), Qt::AlignHCenter | Qt::AlignTop, FText);
}

}  // namespace vantorn::app
