/*
 * Builds three dialogs: TFormMast for choosing a suit, TFormPassword for a player's name and
 * password, with server or client, address and port fields in network mode, and TFormWait, whose
 * OK stays off until peerConnected. TFormMast closes only through a suit button. TFormPassword
 * checks its fields in accept(), may call onConnect, and stays open on any failure. Each
 * constructor ends with DressWindow and keeps its result in FDress.
 */
#include "app/dialogs.h"

#include <QCloseEvent>
#include <QFont>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "app/animated_icon.h"
#include "app/ui_text.h"
#include "controls/cards_button.h"
#include "files/player_file.h"
#include "net/direct_address.h"
#include "table/card_pictures.h"

#include <QNetworkAccessManager>
#include <QNetworkInterface>
#include <QNetworkReply>
#include <QRadioButton>
#include <QSpinBox>
#include <QUrl>

namespace vantorn::app {

using words::Entry;

// Builds four suit buttons in the order of core::kSuitsInOrder, named BitBtn1 to BitBtn4. A click
// records the suit and closes the dialog as accepted.
TFormMast::TFormMast(words::Language language, QWidget* parent, const WindowStyle& style)
    : QDialog(parent) {
  setWindowTitle(wordText(Entry::ChoiceSuit, language));
  setModal(true);
  setMinimumWidth(320);
  auto* v = new QVBoxLayout(this);
  auto* label = new QLabel(wordText(Entry::SelectSuit, language));
  QFont f = label->font();
  f.setBold(true);
  f.setPointSize(14);
  label->setFont(f);
  label->setAlignment(Qt::AlignCenter);
  v->addWidget(label);
  auto* row = new QHBoxLayout;
  for (int i = 0; i < 4; ++i) {
    const core::Suit suit = core::kSuitsInOrder[static_cast<std::size_t>(i)];
    auto* b = new controls::TQexCardsButton(table::suitSign(suit));
    b->setObjectName(QStringLiteral("BitBtn%1").arg(i + 1));
    b->setFixedSize(64, 64);
    QFont bf = b->font();
    bf.setPixelSize(38);
    b->setFont(bf);
    // Hearts and diamonds on red, clubs and spades on blue.
    if (i >= 2) b->setScheme(QColor(30, 60, 170), Qt::white);
    connect(b, &QPushButton::clicked, this, [this, suit] {
      FSuit = suit;
      // FMayClose is set before done() so that the close guard lets the dialog go once a suit has
      // been chosen.
      FMayClose = true;
      done(QDialog::Accepted);
    });
    row->addWidget(b);
  }
  v->addLayout(row);
  v->addStretch(1);
  FDress =
      DressWindow(this, {QStringLiteral("Mast"), windowTitle()}, withLanguage(style, language));
}

// Until a suit is chosen, window close requests are ignored, so the dialog cannot be dismissed
// without a choice.
void TFormMast::closeEvent(QCloseEvent* e) {
  if (FMayClose)
    e->accept();
  else
    e->ignore();
}

namespace {
// Passwords show one "#" a character.
const QString kPasswordStyle = QStringLiteral("QLineEdit { lineedit-password-character: 35; }");
// A network name allows at most 9 characters; a local name allows the player record's width,
// files::kNameWidth.
constexpr int kNetworkNameLimit = 9;
constexpr int kAddressBoxes = 6;
constexpr int kLocalHeight = 295, kNetworkHeight = 455;
}  // namespace

TFormPassword::TFormPassword(words::Language language, const QString& registeredName,
                             const QString& expectedPassword, QWidget* parent, bool network,
                             const QString& address, const QString& port, const WindowStyle& style)
    : QDialog(parent),
      FLanguage(language),
      FNew(registeredName.isEmpty()),
      FNetwork(network),
      FExpected(expectedPassword),
      FLastAddress(address.isEmpty() ? std::string("127.0.0.1") : address.toStdString()),
      FLastPort(port.isEmpty() ? std::string("25666") : port.toStdString()) {
  setWindowTitle(wordText(Entry::Welcome, language));
  setMinimumWidth(420);
  auto* grid = new QGridLayout(this);
  int row = 0;
  FName = new QLineEdit;
  FName->setObjectName(QStringLiteral("Edit1"));
  FName->setMaxLength(network ? kNetworkNameLimit : static_cast<int>(files::kNameWidth));
  // A new player starts with the default name; a registered name is cut to the record width.
  FName->setText(FNew ? wordText(Entry::DefaultPlayerName, language)
                      : registeredName.left(static_cast<int>(files::kNameWidth)));
  auto* nameLabel = new QLabel(wordText(Entry::EnterYourName, language));
  grid->addWidget(nameLabel, row, 0);
  grid->addWidget(FName, row++, 1);
  FPassword = new QLineEdit;
  FPassword->setObjectName(QStringLiteral("Edit2"));
  FPassword->setEchoMode(QLineEdit::Password);
  FPassword->setStyleSheet(kPasswordStyle);
  FPassword->setMaxLength(static_cast<int>(files::kPasswordLength));
  grid->addWidget(new QLabel(wordText(Entry::EnterYourPassword, language)), row, 0);
  grid->addWidget(FPassword, row++, 1);
  // A registered player types only his password: the name and the check field are off.
  FAgain = new QLineEdit;
  FAgain->setObjectName(QStringLiteral("Edit3"));
  FAgain->setEchoMode(QLineEdit::Password);
  FAgain->setStyleSheet(kPasswordStyle);
  FAgain->setMaxLength(static_cast<int>(files::kPasswordLength));
  auto* againLabel = new QLabel(wordText(Entry::AndOnceAgainForCheck, language));
  grid->addWidget(againLabel, row, 0);
  grid->addWidget(FAgain, row++, 1);
  // The labels are switched too, so a registered player sees both rows greyed out.
  for (QWidget* w : std::initializer_list<QWidget*>{FName, nameLabel, FAgain, againLabel})
    w->setEnabled(FNew);
  // The network widgets are created only here. In local mode FAddressEdit, FPortEdit, FServer and
  // FClient stay null, and client(), address(), port() and accept() all test for that.
  if (network) {
    grid->addWidget(new QLabel(wordText(Entry::ServerClient, language)), row++, 0, 1, 2);
    FServer = new QRadioButton(wordText(Entry::ServerCreatesGame, language));
    FClient = new QRadioButton(wordText(Entry::ClientEntersGame, language));
    FServer->setObjectName(QStringLiteral("RadioServer"));
    FClient->setObjectName(QStringLiteral("RadioClient"));
    // The server role is checked first, and the call to roleChanged below then sets the address
    // field to match.
    FServer->setChecked(true);
    grid->addWidget(FServer, row++, 0, 1, 2);
    grid->addWidget(FClient, row++, 0, 1, 2);
    FAddressEdit = new QLineEdit;
    FAddressEdit->setObjectName(QStringLiteral("Edit4"));
    FAddressEdit->setMaxLength(20);
    FPortEdit = new QLineEdit(QString::fromStdString(FLastPort));
    FPortEdit->setObjectName(QStringLiteral("Edit5"));
    FPortEdit->setMaxLength(5);
    FAddressLabel = new QLabel(wordText(Entry::EnterServerIp, language));
    grid->addWidget(FAddressLabel, row, 0);
    grid->addWidget(FAddressEdit, row++, 1);
    grid->addWidget(new QLabel(wordText(Entry::EnterServerPort, language)), row, 0);
    grid->addWidget(FPortEdit, row++, 1);
    // One game a session: shown, not editable.
    auto* gamesLabel = new QLabel(wordText(Entry::NumberGames, language));
    auto* games = new QSpinBox;
    games->setObjectName(QStringLiteral("SpinEdit1"));
    games->setRange(1, 30);
    games->setValue(1);
    gamesLabel->setEnabled(false);
    games->setEnabled(false);
    grid->addWidget(gamesLabel, row, 0);
    grid->addWidget(games, row++, 1, Qt::AlignLeft);
    // This computer's addresses, for telling the other player.
    auto* receive = new controls::TQexCardsButton(wordText(Entry::ReceiveIpAddresses, language));
    receive->setObjectName(QStringLiteral("Button3"));
    receive->setMinimumSize(260, 30);
    // echoUrl is read when the button is clicked, so a value set after construction is still used.
    connect(receive, &QPushButton::clicked, this, [this] { receiveAddresses(echoUrl); });
    grid->addWidget(receive, row++, 0, 1, 2, Qt::AlignCenter);
    auto* boxes = new QGridLayout;
    for (int i = 0; i < kAddressBoxes; ++i) {
      auto* box = new QLineEdit;
      box->setObjectName(QStringLiteral("EditIP%1").arg(i + 1));
      box->setReadOnly(true);
      box->hide();
      // Six read-only boxes in two rows of three, hidden until receiveAddresses fills them.
      boxes->addWidget(box, i / 3, i % 3);
      FAddresses << box;
    }
    grid->addLayout(boxes, row++, 0, 1, 2);
    // The filters run on every change: a letter puts the last accepted content back.
    connect(FAddressEdit, &QLineEdit::textEdited, this, [this](const QString& text) {
      const net::AddressFilter f =
          net::filterAddressField(text.toStdString(), FLastAddress, client());
      FLastAddress = f.lastAddress;
      if (QString::fromStdString(f.field) != text)
        FAddressEdit->setText(QString::fromStdString(f.field));
      FMessage->clear();
    });
    connect(FPortEdit, &QLineEdit::textEdited, this, [this](const QString& text) {
      const net::PortFilter f = net::filterPortField(text.toStdString(), FLastPort);
      FLastPort = f.lastPort;
      if (QString::fromStdString(f.field) != text)
        FPortEdit->setText(QString::fromStdString(f.field));
    });
    // toggled fires both when the server button is checked and when it is unchecked, so clicking
    // the client button also runs roleChanged.
    connect(FServer, &QRadioButton::toggled, this, &TFormPassword::roleChanged);
    roleChanged();
  }
  FMessage = new QLabel;
  FMessage->setObjectName(QStringLiteral("Label4"));
  FMessage->setStyleSheet(style.fullGraphics
                              ? QStringLiteral("color: #c00000; font-weight: bold;")
                              : QStringLiteral("color: #ff8080; font-weight: bold;"));
  grid->addWidget(FMessage, row++, 0, 1, 2);
  auto* ok = new controls::TQexCardsButton(QStringLiteral("OK"));
  auto* cancel = new controls::TQexCardsButton(wordText(Entry::Cancel, language));
  ok->setObjectName(QStringLiteral("Button1"));
  cancel->setObjectName(QStringLiteral("Button2"));
  ok->setMinimumSize(110, 30);
  cancel->setMinimumSize(110, 30);
  // OK is the default button, so Enter runs this dialog's own checking accept().
  ok->setDefault(true);
  connect(ok, &QPushButton::clicked, this, &TFormPassword::accept);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  auto* buttons = new QHBoxLayout;
  if (auto* icon = makeWindowIcon(style, QStringLiteral("Pass"), this)) buttons->addWidget(icon);
  buttons->addStretch(1);
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  if (network) {
    // "?": how to set up a router for a network game.
    auto* help = new controls::TQexCardsButton(QStringLiteral("?"));
    help->setObjectName(QStringLiteral("Button4"));
    help->setFixedSize(40, 30);
    connect(help, &QPushButton::clicked, this, [this] {
      if (routerHelp) routerHelp();
    });
    buttons->addWidget(help);
  }
  buttons->addStretch(1);
  grid->addLayout(buttons, row, 0, 1, 2);
  (FNew ? FName : FPassword)->setFocus();
  FDress =
      DressWindow(this, {QStringLiteral("Pass"), windowTitle()}, withLanguage(style, language));
  // The network controls make the dialog taller.
  setFixedHeight(network ? kNetworkHeight : kLocalHeight);
}

// The setText below does not emit textEdited, so clearing the field for the server leaves
// FLastAddress as it was for a later switch back to client.
void TFormPassword::roleChanged() {
  // The server listens: no address. The client gets the last server address.
  const bool isClient = client();
  FAddressEdit->setEnabled(isClient);
  FAddressLabel->setEnabled(isClient);
  FAddressEdit->setText(isClient ? QString::fromStdString(FLastAddress) : QString());
}

// The offer is ignored for registered players, for a name that is blank after trimming, and for
// one longer than the name box allows, which is 9 in network mode.
void TFormPassword::offerLastName(const QString& lastName) {
  if (!FNew) return;
  const QString name = lastName.trimmed();
  if (name.isEmpty() || name.size() > FName->maxLength()) return;
  FName->setText(name);
}

void TFormPassword::receiveAddresses(const QString& echoUrl) {
  QStringList found;
  for (const QHostAddress& a : QNetworkInterface::allAddresses())
    if (a.protocol() == QAbstractSocket::IPv4Protocol && !a.isLoopback() && found.size() < 6)
      found << a.toString();
  int next = 0;
  // fill does nothing once all boxes are in use.
  auto fill = [this, &next](const QString& text, const QString& hint) {
    if (next >= FAddresses.size()) return;
    QLineEdit* box = FAddresses[next++];
    box->setText(text);
    box->setToolTip(hint);
    box->show();
  };
  for (const QString& a : found) fill(a, QString());
  if (!echoUrl.isEmpty() && next < FAddresses.size()) {
    // The address the world sees, as the echo page tells it; the box stays empty when the
    // page does not answer.
    QLineEdit* box = FAddresses[next++];
    box->setToolTip(echoUrl);
    box->show();
    // The manager is parented to the dialog, and both it and the reply are deleted after the
    // answer arrives. The answer is trimmed and cut to 40 characters.
    auto* manager = new QNetworkAccessManager(this);
    QNetworkReply* reply = manager->get(QNetworkRequest(QUrl(echoUrl)));
    // The box is captured as a raw pointer; the connection's context is the dialog, which also
    // owns the box.
    connect(reply, &QNetworkReply::finished, this, [box, reply, manager] {
      if (reply->error() == QNetworkReply::NoError)
        box->setText(QString::fromUtf8(reply->readAll()).trimmed().left(40));
      reply->deleteLater();
      manager->deleteLater();
    });
  }
  fill(QStringLiteral("127.0.0.1"), QStringLiteral("Loop"));
}

// Both strings are padded with spaces to kPasswordLength, so trailing spaces do not count: with a
// length of 6, "abc" equals "abc   ". Longer strings are not cut.
bool TFormPassword::samePassword(const QString& typed, const QString& stored) {
  const int n = static_cast<int>(files::kPasswordLength);
  return typed.leftJustified(n, QLatin1Char(' ')) == stored.leftJustified(n, QLatin1Char(' '));
}

// Checks run in this order: the name (new players only), the password, the network fields, then
// onConnect. The first failure shows its text in FMessage, moves focus to the field concerned and
// leaves the dialog open.
void TFormPassword::accept() {
  auto fail = [this](Entry e, QWidget* focus) {
    FMessage->setText(wordText(e, FLanguage));
    FMessage->show();
    focus->setFocus();
  };
  if (FNew) {
    // A name must hold something besides spaces and fit the record.
    if (name().isEmpty() || toCp1251(name()).size() > files::kNameWidth)
      return fail(Entry::IncorrectName, FName);
  }
  // FLastTyped is recorded even when the password check that follows fails.
  FLastTyped = name();
  if (FNew) {
    // A new player's two entries only have to match; a registered player's entry is compared with
    // FExpected through samePassword.
    if (FPassword->text() != FAgain->text()) return fail(Entry::PasswordsDoNotCoincide, FPassword);
  } else if (!samePassword(FPassword->text(), FExpected)) {
    return fail(Entry::IncorrectPassword, FPassword);
  }
  // FAddressEdit exists only in network mode, so a local dialog skips the address and port checks.
  if (FAddressEdit) {
    switch (net::checkNetworkFields(client(), address().toStdString(), port().toStdString())) {
      case net::NetworkCheck::IncorrectAddress:
        return fail(Entry::IncorrectIpAddress, FAddressEdit);
      case net::NetworkCheck::IncorrectPort: return fail(Entry::IncorrectPort, FPortEdit);
      case net::NetworkCheck::Ok: break;
    }
    if (onConnect && !onConnect()) return;  // the waiting window was cancelled
  }
  QDialog::accept();
}

// In local mode FClient is null, so the role is always the server.
bool TFormPassword::client() const { return FClient && FClient->isChecked(); }
QString TFormPassword::address() const {
  return FAddressEdit ? FAddressEdit->text().trimmed() : QString();
}
QString TFormPassword::port() const { return FPortEdit ? FPortEdit->text().trimmed() : QString(); }

// Label1 shows the server or the client waiting text. Label2 stays hidden and OK stays disabled
// until peerConnected is called.
TFormWait::TFormWait(words::Language language, bool server, QWidget* parent,
                     const WindowStyle& style)
    : QDialog(parent), FLanguage(language) {
  setWindowTitle(wordText(Entry::PleaseWait, language));
  setMinimumWidth(350);
  auto* v = new QVBoxLayout(this);
  Label1 = new QLabel(
      wordText(server ? Entry::WaitingForOtherPlayers : Entry::ExpectationOfGame, language));
  Label2 = new QLabel(wordText(Entry::SecondPlayerConnected, language));
  Label1->setObjectName(QStringLiteral("Label1"));
  Label2->setObjectName(QStringLiteral("Label2"));
  Label2->hide();
  v->addWidget(Label1);
  v->addWidget(Label2);
  auto* row = new QHBoxLayout;
  if (auto* icon = makeWindowIcon(style, QStringLiteral("WT"), this)) row->addWidget(icon);
  row->addStretch(1);
  FOk = new controls::TQexCardsButton(QStringLiteral("OK"));
  FOk->setObjectName(QStringLiteral("ButtonOk"));
  auto* cancel = new controls::TQexCardsButton(wordText(Entry::Cancel, language));
  FOk->setMinimumSize(110, 30);
  cancel->setMinimumSize(110, 30);
  FOk->setEnabled(false);
  connect(FOk, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  row->addWidget(FOk);
  row->addWidget(cancel);
  row->addStretch(1);
  v->addLayout(row);
  FDress =
      DressWindow(this, {QStringLiteral("Wait"), windowTitle()}, withLanguage(style, language));
}

void TFormWait::peerConnected() {
  Label2->show();
  FOk->setEnabled(true);
}

// Replaces the waiting text in place; the OK button is left as it was.
void TFormWait::noGames() { Label1->setText(wordText(Entry::NoAccessibleGames, FLanguage)); }

// Closing the window from its frame counts as cancelling: the dialog is rejected and the close
// goes ahead.
void TFormWait::closeEvent(QCloseEvent* e) {
  reject();
  e->accept();
}

}  // namespace vantorn::app
