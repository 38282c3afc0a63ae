// Message boxes in the program's language: a question answered "Yes" or "No", and a
// message with OK. Qt's own boxes would label their buttons in English.
#pragma once

#include <QMessageBox>
#include <QString>

#include <memory>

#include "words/text.h"

namespace vantorn::app {

// The question box, not yet shown: the answers carry the language's "Yes" and "No",
// "No" is the default (Escape and the close box answer it).
std::unique_ptr<QMessageBox> makeQuestion(QWidget* parent, const QString& text,
                                          words::Language language);

// Asks modally; true only for "Yes".
bool AskYesNo(QWidget* parent, const QString& text, words::Language language);

// A message with one OK button (warning or information icon).
void ShowMessage(QWidget* parent, const QString& text, QMessageBox::Icon icon);

}  // namespace vantorn::app
