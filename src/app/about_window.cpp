#include "app/about_window.h"

#include <QLabel>
#include <QVBoxLayout>

#include "app/ui_text.h"
#include "controls/cards_button.h"

namespace vantorn::app {

using words::Entry;

TFormAbout::TFormAbout(words::Language language, QWidget* parent, const WindowStyle& style)
    : QDialog(parent) {
  setWindowTitle(wordText(Entry::About, language));
  setMinimumWidth(360);
  const WindowTones tones = windowTones(style.fullGraphics);
  auto* v = new QVBoxLayout(this);
  const std::string_view t = words::title(language);
  auto* title = new QLabel(QString::fromUtf8(t.data(), static_cast<qsizetype>(t.size())));
  QFont f(QString::fromStdString(style.serif.family));
  f.setBold(true);
  f.setPixelSize(28);
  title->setFont(f);
  title->setAlignment(Qt::AlignCenter);
  title->setStyleSheet(QStringLiteral("color: %1;").arg(tones.heading.name()));
  v->addWidget(title);
  // The credits of the pictures, sounds and fonts are listed in the program's credits file.
  auto* text = new QLabel(
      QStringLiteral("A card game for two: five cards each, match the suit or the rank,\n"
                     "first out of cards wins the deal.\n\n"
                     "Pictures, sounds and music are made by the game's own generators;\n"
                     "free fonts, card decks and emoji are listed in the credits."));
  text->setAlignment(Qt::AlignCenter);
  text->setStyleSheet(QStringLiteral("color: %1;").arg(tones.text.name()));
  v->addWidget(text);
  auto* ok = new controls::TQexCardsButton(QStringLiteral("OK"));
  ok->setMinimumSize(110, 30);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  v->addWidget(ok, 0, Qt::AlignCenter);
  FDress =
      DressWindow(this, {QStringLiteral("About"), windowTitle()}, withLanguage(style, language));
}

}  // namespace vantorn::app
