// The account window TFAcc1 with its six tabs (the account form, the results, the rating
// top ten, Qexs, the own contact card and the president's), and the contact-card editor
// TFAcc2 with the photo. Both work on the main window's AccountSession and never touch the
// network themselves: every request goes through the session, which keeps them painting.
#pragma once

#include <QDialog>
#include <QImage>

#include "app/account_session.h"
#include "app/window_style.h"
#include "words/text.h"

class QCheckBox;
class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QTableWidget;
class QUrl;

namespace vantorn::platform {
class Resources;
}

namespace vantorn::app {

class TFAcc1 : public QDialog {
  Q_OBJECT
 public:
  TFAcc1(AccountSession& session, words::Language language, const platform::Resources& res,
         QWidget* parent = nullptr, const WindowStyle& style = {});

  QTabWidget* pages() const { return PageControl1; }
  // Redraws every tab from the session.
  void refresh();
  // The messages shown (an unattended or test run reads them here instead of a box).
  QString lastMessage() const { return lastMessage_; }
  // Messages go to lastMessage() only, never to a box (tests).
  void setQuiet(bool quiet) { quiet_ = quiet; }
  // Asked before a transfer; the default asks the user.
  std::function<bool(const QString&)> confirm;
  // Opens a page (the refill page, an address of the president's card); unset, the
  // browser opens it unless the window is quiet.
  std::function<void(const QUrl&)> openUrl;

  // The buttons' actions (also driven by the tests).
  void ButtonCreateClick();
  void ButtonLoginClick();
  void ButtonSaveClick();
  void ButtonDeleteClick();
  void ButtonTransferClick();
  void ButtonRefillClick();

 protected:
  void showEvent(QShowEvent*) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QWidget* accountTab();
  QWidget* resultsTab();
  QWidget* topTab();
  QWidget* qexsTab();
  QWidget* cardTab(bool president);
  void validateForm();
  void message(const QString& text);
  online::TQexUser formUser() const;
  QImage png(const QString& name) const;
  void open(const QUrl& url);
  void fillCard(QGridLayout* grid, QLabel* picture, const online::TInfo14& info,
                const QImage& photo, bool president);

  AccountSession& session_;
  words::Language language_;
  const platform::Resources& res_;
  WindowStyle style_;
  bool opened_ = false;
  bool quiet_ = false;
  QString lastMessage_;

  QTabWidget* PageControl1 = nullptr;
  QLabel* ImageStar = nullptr;
  QString starShown_;
  QByteArray starData_;
  class QMovie* starMovie_ = nullptr;
  QLabel* ImageLamp = nullptr;
  // "My account"
  QLineEdit* EditNick = nullptr;
  QLineEdit* EditPw = nullptr;
  QLineEdit* EditCity = nullptr;
  QLineEdit* EditEMail = nullptr;
  QLabel* LampNick = nullptr;
  QLabel* LampPw = nullptr;
  QLabel* LampCity = nullptr;
  QLabel* LampEMail = nullptr;
  QComboBox* ComboContinent = nullptr;
  QComboBox* ComboCountry = nullptr;
  QComboBox* ComboSex = nullptr;
  QLabel* LabelDate = nullptr;
  QLabel* LabelCountryName = nullptr;
  QLabel* LabelClub = nullptr;
  QCheckBox* CheckHide = nullptr;
  QCheckBox* CheckRating = nullptr;
  QPushButton* ButtonCreate = nullptr;
  QPushButton* ButtonLogin = nullptr;
  QPushButton* ButtonSave = nullptr;
  QPushButton* ButtonDelete = nullptr;
  // "My results"
  QLabel* LabelNoConnect = nullptr;
  std::array<QLabel*, 9> Results{};
  // "Top 10 best rated players"
  QTableWidget* GridTop = nullptr;
  // Qexs
  QLabel* LabelBalance = nullptr;
  QSpinBox* SpinAmount = nullptr;
  QLineEdit* EditReceiver = nullptr;
  // "About me" and "President"
  QGridLayout* GridMe = nullptr;
  QGridLayout* GridPresident = nullptr;
  QLabel* PhotoMe = nullptr;
  QLabel* PhotoPresident = nullptr;
};

// The contact-card editor: fourteen fields, the photo (a 200 by 250 JPEG) and its upload.
class TFAcc2 : public QDialog {
  Q_OBJECT
 public:
  TFAcc2(AccountSession& session, words::Language language, const platform::Resources& res,
         QWidget* parent = nullptr, const WindowStyle& style = {});

  // Takes a picture file for the photo; false (with the message) unless it is a JPEG of
  // exactly 200 by 250 pixels.
  bool choosePhoto(const QString& file);
  void ButtonUpdateClick();
  void ButtonPhotoClick();
  QString lastMessage() const { return lastMessage_; }
  void setQuiet(bool quiet) { quiet_ = quiet; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void message(const QString& text);

  AccountSession& session_;
  words::Language language_;
  const platform::Resources& res_;
  bool quiet_ = false;
  QString lastMessage_;
  std::array<QLineEdit*, 14> Edits{};
  QLabel* ImagePhoto = nullptr;
  QPushButton* ButtonUpdate = nullptr;
  QPushButton* ButtonPhoto = nullptr;
  std::string photoBytes_;
};

// True when bytes are a JPEG picture of exactly 200 by 250 pixels.
bool validPhoto(const std::string& bytes);

}  // namespace vantorn::app
