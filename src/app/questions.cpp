/*
 * Builds question boxes answered Yes or No, and message boxes with OK, all titled "Vantorn",
 * relabelling the Yes and No buttons with the language's words.
 */
#include "app/questions.h"

#include <QPushButton>

#include "app/ui_text.h"

namespace vantorn::app {

std::unique_ptr<QMessageBox> makeQuestion(QWidget* parent, const QString& text,
                                          words::Language language) {
  auto box = std::make_unique<QMessageBox>(QMessageBox::Question, QStringLiteral("Vantorn"), text,
                                           QMessageBox::Yes | QMessageBox::No, parent);
  // button() finds both buttons because the Yes | No flags above created them.
  box->button(QMessageBox::Yes)->setText(wordText(words::Entry::YesButton, language));
  box->button(QMessageBox::No)->setText(wordText(words::Entry::NoButton, language));
  box->setDefaultButton(QMessageBox::No);
  box->setEscapeButton(QMessageBox::No);
  return box;
}

bool AskYesNo(QWidget* parent, const QString& text, words::Language language) {
  const auto box = makeQuestion(parent, text, language);
  // The box is destroyed when `box` leaves scope after exec(). Any answer other than Yes, Escape
  // included, gives false.
  return box->exec() == QMessageBox::Yes;
}

void ShowMessage(QWidget* parent, const QString& text, QMessageBox::Icon icon) {
  // Only the Yes and No labels are translated; this OK button keeps Qt's own text.
  QMessageBox box(icon, QStringLiteral("Vantorn"), text, QMessageBox::Ok, parent);
  box.exec();
}

}  // namespace vantorn::app
