// The small modal windows of a local game: the suit choice TFormMast and the welcome
// dialog TFormPassword.
#pragma once

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

#include <functional>

#include "app/window_style.h"
#include "core/card.h"
#include "words/text.h"

namespace vantorn::app {

// "Choice suit": four suit buttons; the dialog closes only through one of them.
class TFormMast : public QDialog {
  Q_OBJECT
 public:
  TFormMast(words::Language language, QWidget* parent = nullptr, const WindowStyle& style = {});
  core::Suit chosen() const { return FSuit; }
  const DressResult& dressResult() const { return FDress; }

 protected:
  void reject() override {}  // Escape and the close box do nothing
  void closeEvent(QCloseEvent* e) override;

 private:
  core::Suit FSuit = core::kNoSuit;
  bool FMayClose = false;
  DressResult FDress;
};

// "Welcome!": the name and password of a new player (with the check field), or the
// password of a registered one.
class TFormPassword : public QDialog {
  Q_OBJECT
 public:
  // `registeredName` empty: a new player. With `network` the dialog also asks whether
  // this program creates the game or enters it, and the server's address and port.
  TFormPassword(words::Language language, const QString& registeredName,
                const QString& expectedPassword, QWidget* parent = nullptr, bool network = false,
                const QString& address = {}, const QString& port = {},
                const WindowStyle& style = {});
  const DressResult& dressResult() const { return FDress; }
  QString name() const { return FName->text().trimmed(); }
  QString password() const { return FPassword->text(); }
  bool client() const;
  QString address() const;
  QString port() const;
  // A new player's name field offers the name typed last instead of "Mr.X" when it fits
  // the name limit of the mode.
  void offerLastName(const QString& lastName);
  // The name field's content at the last press of OK (set even when OK fails later).
  const QString& lastTypedName() const { return FLastTyped; }
  // Network play: called when the fields passed their checks; it opens the connection
  // and the waiting window, and the dialog closes only when it returns true (it stays
  // open behind the waiting window and after its Cancel).
  std::function<bool()> onConnect;
  // The address boxes filled by "To receive the IP-addresses": the local interfaces,
  // then the echo page's answer (when `echoUrl` is set) and the loop address.
  void receiveAddresses(const QString& echoUrl = {});
  QString echoUrl;  // the IP-echo page asked by "To receive the IP-addresses"
  // "?": the help on setting up a router for a network game.
  std::function<void()> routerHelp;
  // Two passwords are the same when they match after both are padded with spaces to five.
  static bool samePassword(const QString& typed, const QString& stored);

 private:
  void accept() override;
  void roleChanged();

  words::Language FLanguage;
  bool FNew;
  bool FNetwork;
  QString FExpected;
  QString FLastTyped;
  QLineEdit* FName;
  QLineEdit* FPassword;
  QLineEdit* FAgain = nullptr;
  QLabel* FMessage;
  QRadioButton* FServer = nullptr;
  QRadioButton* FClient = nullptr;
  QLineEdit* FAddressEdit = nullptr;  // Edit4, the server address
  QLineEdit* FPortEdit = nullptr;     // Edit5, the port
  QLabel* FAddressLabel = nullptr;
  QList<QLineEdit*> FAddresses;  // EditIP1..EditIP6
  std::string FLastAddress, FLastPort;
  DressResult FDress;
};

// "Please, wait...": the progress of the connection. The server's OK is enabled when the
// other player has introduced himself; Cancel gives up.
class TFormWait : public QDialog {
  Q_OBJECT
 public:
  TFormWait(words::Language language, bool server, QWidget* parent = nullptr,
            const WindowStyle& style = {});
  const DressResult& dressResult() const { return FDress; }
  void peerConnected();  // the server's second line and its OK
  void noGames();        // the client found no game at the address
 protected:
  void closeEvent(QCloseEvent* e) override;

 private:
  words::Language FLanguage;
  QLabel* Label1;
  QLabel* Label2;
  QPushButton* FOk;
  DressResult FDress;
};

}  // namespace vantorn::app
