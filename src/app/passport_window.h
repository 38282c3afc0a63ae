// The passport window: the nick, country, city and sex under which a player without an
// account appears on the world lists and in the chat. It changes the settings' passport in
// place; a valid nick or city is kept at once, and the window closes only with both valid.
#pragma once

#include <QDialog>

#include "app/window_style.h"
#include "files/settings.h"
#include "online/account_rules.h"
#include "words/text.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace vantorn::platform {
class Resources;
}

namespace vantorn::app {

class TFPassport : public QDialog {
  Q_OBJECT
 public:
  TFPassport(files::Settings& settings, words::Language language, const platform::Resources& res,
             QWidget* parent = nullptr, const WindowStyle& style = {});

  online::Validity nickValidity() const { return nickState_; }
  online::Validity cityValidity() const { return cityState_; }

  void done(int result) override;

 private:
  void validate();

  files::Settings& settings_;
  const platform::Resources& res_;
  online::Validity nickState_ = online::Validity::Latin;
  online::Validity cityState_ = online::Validity::Latin;
  QLineEdit* EditNick = nullptr;
  QLineEdit* EditCity = nullptr;
  QLabel* LampNick = nullptr;
  QLabel* LampCity = nullptr;
  QComboBox* ComboContinent = nullptr;
  QComboBox* ComboCountry = nullptr;
  QComboBox* ComboSex = nullptr;
  QPushButton* ButtonOk = nullptr;
};

// The lamp picture of a validation result: red 1, yellow 2, green 3.
QString validityLamp(online::Validity v);

}  // namespace vantorn::app
