/*
 * Builds the passport dialog on a reference to files::Settings: nick and city line edits filtered
 * by PassportValidator, continent and country combos, a sex combo and an OK button. The combos
 * write the region and sex into the settings as soon as the user picks an item. validate() runs on
 * every text change and once at construction. It stores a nick or city only when
 * online::validatePassport does not call it Invalid, redraws both lamps and enables OK. done()
 * keeps the window open while either state is Invalid, so accept, reject and the close box all
 * wait for valid text.
 */
#include "app/passport_window.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QValidator>

#include "app/country_pictures.h"
#include "app/ui_text.h"
#include "controls/cards_button.h"
#include "online/countries.h"
#include "platform/resources.h"

namespace vantorn::app {

using words::Entry;

namespace {

// Refuses a typed character that alone would be invalid; backspace always works.
class PassportValidator : public QValidator {
 public:
  using QValidator::QValidator;
  // Each Windows-1251 byte of the whole text is checked on its own. One refused byte makes the
  // text Invalid, and QLineEdit then drops the edit. Intermediate is never returned, so an edit is
  // either kept whole or refused. The cursor position is not used.
  State validate(QString& input, int&) const override {
    for (char c : toCp1251(input))
      if (!online::mayTypeIntoPassport(c)) return Invalid;
    return Acceptable;
  }
};

}  // namespace

// Latin gives the green lamp and Cyrillic the yellow one. Every other result, Invalid included,
// falls to the red lamp.
QString validityLamp(online::Validity v) {
  switch (v) {
    case online::Validity::Latin: return QStringLiteral("LampG24");
    case online::Validity::Cyrillic: return QStringLiteral("LampY24");
    default: return QStringLiteral("LampR24");
  }
}

TFPassport::TFPassport(files::Settings& settings, words::Language language,
                       const platform::Resources& res, QWidget* parent, const WindowStyle& style)
    : QDialog(parent), settings_(settings), res_(res) {
  setObjectName(QStringLiteral("TFPassport"));
  setWindowTitle(wordText(Entry::Passport, language));
  setStyleSheet(windowStyleSheet(style.fullGraphics));
  auto* v = new QVBoxLayout(this);
  auto* grid = new QGridLayout;
  auto label = [&](Entry e, int row) {
    auto* l = new QLabel(wordText(e, language));
    l->setStyleSheet(QStringLiteral("color: %1;").arg(windowTones(style.fullGraphics).text.name()));
    grid->addWidget(l, row, 0);
  };
  auto lamp = [] {
    auto* l = new QLabel;
    l->setFixedSize(24, 24);
    return l;
  };
  label(Entry::Nick, 0);
  EditNick = new QLineEdit(fromCp1251(settings.worldName));
  EditNick->setObjectName(QStringLiteral("EditNick"));
  EditNick->setMaxLength(12);
  EditNick->setValidator(new PassportValidator(EditNick));
  grid->addWidget(EditNick, 0, 1, 1, 2);
  LampNick = lamp();
  grid->addWidget(LampNick, 0, 3);

  label(Entry::Country, 1);
  ComboContinent = new QComboBox;
  ComboContinent->setObjectName(QStringLiteral("ComboContinent"));
  ComboCountry = new QComboBox;
  ComboCountry->setObjectName(QStringLiteral("ComboCountry"));
  ComboCountry->setMinimumWidth(200);
  grid->addWidget(ComboContinent, 1, 1);
  grid->addWidget(ComboCountry, 1, 2);
  fillContinents(ComboContinent, language);
  // A region string that cannot be parsed falls back to a fixed default code instead of leaving
  // the combos unset.
  const online::CountryCode code =
      online::parseCountryCode(settings.region).value_or(online::CountryCode{1, 1});
  // Continents are numbered from 1 in the code but the combo rows count from 0, so continent 1
  // selects row 0.
  ComboContinent->setCurrentIndex(code.continent - 1);
  fillCountries(ComboCountry, res, code.continent);
  // An index past the refilled list selects row 0 instead. For example, index 7 on a continent
  // with 5 entries shows entry 0.
  ComboCountry->setCurrentIndex(code.index < ComboCountry->count() ? code.index : 0);

  label(Entry::City, 2);
  EditCity = new QLineEdit(fromCp1251(settings.city));
  EditCity->setObjectName(QStringLiteral("EditCity"));
  EditCity->setMaxLength(15);
  EditCity->setValidator(new PassportValidator(EditCity));
  grid->addWidget(EditCity, 2, 1, 1, 2);
  LampCity = lamp();
  grid->addWidget(LampCity, 2, 3);

  label(Entry::Sex, 3);
  ComboSex = new QComboBox;
  ComboSex->setObjectName(QStringLiteral("ComboSex"));
  ComboSex->addItem(QIcon(QPixmap::fromImage(sexFace(res, 'M'))), wordText(Entry::Male, language));
  ComboSex->addItem(QIcon(QPixmap::fromImage(sexFace(res, 'W'))),
                    wordText(Entry::Female, language));
  // Any stored sex other than 'W' selects the first item, and the combo writes 'M' back for that
  // item.
  ComboSex->setCurrentIndex(settings.sex == 'W' ? 1 : 0);
  grid->addWidget(ComboSex, 3, 1);
  v->addLayout(grid);

  ButtonOk = new controls::TQexCardsButton(QStringLiteral("Ok"));
  ButtonOk->setObjectName(QStringLiteral("ButtonOk"));
  ButtonOk->setMinimumSize(120, 32);
  v->addWidget(ButtonOk, 0, Qt::AlignCenter);
  // OK only calls accept(). The check against invalid fields still happens in done().
  connect(ButtonOk, &QPushButton::clicked, this, &QDialog::accept);

  connect(EditNick, &QLineEdit::textChanged, this, &TFPassport::validate);
  connect(EditCity, &QLineEdit::textChanged, this, &TFPassport::validate);
  // activated fires only on a user's choice, not on the setCurrentIndex calls above, so opening
  // the window does not rewrite the region.
  connect(ComboContinent, &QComboBox::activated, this, [this](int i) {
    // A new continent starts at its entry 0 ("Unknown") until a country is chosen.
    settings_.region = online::countryCode(i + 1, 0);
    fillCountries(ComboCountry, res_, i + 1);
    ComboCountry->setCurrentIndex(0);
  });
  connect(ComboCountry, &QComboBox::activated, this, [this](int i) {
    // The stored region pairs the continent row + 1 with the country row i as it stands, so row 0
    // keeps the entry-0 meaning.
    settings_.region = online::countryCode(ComboContinent->currentIndex() + 1, i);
  });
  connect(ComboSex, &QComboBox::activated, this,
          [this](int i) { settings_.sex = i == 1 ? 'W' : 'M'; });
  // This first call sets the lamps and OK's state before the window shows. It also writes the
  // loaded nick and city back when they are valid.
  validate();
  DressWindow(this, {QStringLiteral("Passport"), windowTitle()}, withLanguage(style, language));
}

void TFPassport::validate() {
  const std::string nick = toCp1251(EditNick->text()), city = toCp1251(EditCity->text());
  nickState_ = online::validatePassport(nick, false);
  cityState_ = online::validatePassport(city, true);
  // An Invalid text leaves the last valid value in the settings, so the settings can differ from
  // what the field shows.
  if (nickState_ != online::Validity::Invalid) settings_.worldName = nick;
  if (cityState_ != online::Validity::Invalid) settings_.city = city;
  for (auto [lamp, state] : {std::pair{LampNick, nickState_}, std::pair{LampCity, cityState_}}) {
    QImage img;
    // The lamp picture is loaded again from the resources on every change of either field.
    platform::LoadPackPng(res_, validityLamp(state), QString(), img);
    lamp->setPixmap(QPixmap::fromImage(img));
  }
  ButtonOk->setEnabled(nickState_ != online::Validity::Invalid &&
                       cityState_ != online::Validity::Invalid);
}

void TFPassport::done(int result) {
  // Closing with an invalid value is refused; the focus goes to the first invalid field.
  if (nickState_ == online::Validity::Invalid) {
    EditNick->setFocus();
    return;
  }
  if (cityState_ == online::Validity::Invalid) {
    EditCity->setFocus();
    return;
  }
  // The result reaches QDialog only when neither field is Invalid. Accepted and rejected results
  // are passed on alike.
  QDialog::done(result);
}

}  // namespace vantorn::app
