/*
 * Builds two Qt dialogs over one shared AccountSession. TFAcc1 is a tabbed account window with a
 * login and registration form, game results, the rating top ten, the balance and transfers, and
 * the player's own and the president's contact cards. TFAcc2 edits the player's own card and
 * photo. Every TFAcc1 action calls a session method and then refresh(), which redraws every tab
 * from the session's fields. validateForm() re-lights the field lamps on each keystroke, and
 * network work runs through session_.wait with a lambda that receives a ServiceClient. The tab
 * builders must run before refresh(), because refresh() dereferences the widget pointers they set.
 */
#include "app/account_window.h"

#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDesktopServices>
#include <QFile>
#include <QFileDialog>
#include <QGridLayout>
#include <QHeaderView>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMouseEvent>
#include <QMovie>
#include <QPainter>
#include <QShowEvent>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>
#include <QValidator>

#include "app/country_pictures.h"
#include "app/passport_window.h"
#include "app/ui_text.h"
#include "controls/cards_button.h"
#include "online/countries.h"
#include "platform/resources.h"

namespace vantorn::app {

using online::AccountField;
using online::AccountState;
using online::Validity;
using words::Entry;

namespace {

// Refuses a typed character the field does not take (a blank anywhere, Cyrillic where the
// field is Latin only); pasted text is checked the same way.
class AccountValidator : public QValidator {
 public:
  // Remembers which account field's character rules apply, so one class serves the nick, password,
  // city and e-mail edits.
  AccountValidator(AccountField field, QObject* parent) : QValidator(parent), field_(field) {}
  // Converts the whole text to the single-byte encoding and checks each byte. It never answers
  // Intermediate, so one refused byte rejects the whole edit or paste and the field keeps its old
  // text. The cursor position is ignored.
  State validate(QString& input, int&) const override {
    for (char c : toCp1251(input))
      if (!online::mayTypeIntoAccount(c, field_)) return Invalid;
    return Acceptable;
  }

 private:
  AccountField field_;
};

// Makes a window button whose object name lets styles and lookups find it, with a common minimum
// size of 150 by 30.
controls::TQexCardsButton* button(const QString& text, const char* name) {
  auto* b = new controls::TQexCardsButton(text);
  b->setObjectName(QString::fromLatin1(name));
  b->setMinimumSize(150, 30);
  // Many of this window's buttons wait for a state of the account: a silver caption tells
  // the player which ones cannot be pressed yet.
  b->setGrayDis(true);
  return b;
}

// Makes a field caption label in the window's caption colour, used to the left of every form and
// card row.
QLabel* caption(const QString& text) {
  auto* l = new QLabel(text);
  l->setStyleSheet(QStringLiteral("color: #f0e0b0;"));
  return l;
}

// Converts with an explicit length, so the view does not need a terminating null.
QString u8(std::string_view s) {
  return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

// The contact card's rows in the order shown: the Words entry and the field.
struct CardRow {
  // The Words entry whose text captions this row on both cards and in the TFAcc2 editor.
  Entry label;
  // Pointer to the TInfo14 string member the row shows or edits, read and written as info.*field.
  std::string online::TInfo14::*field;
};
// Row positions matter: copiedRow, openedRow and kCardLengths all index by position in this table.
// For example, row 4 is the e-mail (copied) and row 5 the web site (opened). Reordering rows means
// updating those three together.
constexpr CardRow kCardRows[] = {
    {Entry::YourName, &online::TInfo14::Name1},
    {Entry::YourLastName, &online::TInfo14::Name2},
    {Entry::BriefInformation, &online::TInfo14::About},
    {Entry::YourPhone, &online::TInfo14::Telephone},
    {Entry::YourEmail, &online::TInfo14::EMailO},
    {Entry::YourWebSite, &online::TInfo14::WebSite},
    {Entry::YourSkype, &online::TInfo14::Skype},
    {Entry::YourOk, &online::TInfo14::OK},
    {Entry::YourVk, &online::TInfo14::VK},
    {Entry::YourTelegram, &online::TInfo14::Telegram},
    {Entry::YourFacebook, &online::TInfo14::FaceBook},
    {Entry::YourTwitter, &online::TInfo14::Twitter},
    {Entry::YourInstagram, &online::TInfo14::Instagramm},
    {Entry::YourYouTube, &online::TInfo14::YouTube},
};
// Rows whose value is copied to the clipboard on the president's card; the others that
// hold an address open in the browser (the names are not clicked).
bool copiedRow(std::size_t row) { return row == 2 || row == 3 || row == 4 || row == 6 || row == 9; }
// Rows 0 and 1, the names, fall in neither set, so they are never made clickable. row >= 10 covers
// Facebook, Twitter, Instagram and YouTube.
bool openedRow(std::size_t row) { return row == 5 || row == 7 || row == 8 || row >= 10; }

// The tabs' pages stand on the window colour, framed in gold.
const QString kPageStyle = QStringLiteral(
    "QWidget#AccPage { background: #1f3d2e; }"
    "QTabWidget::pane { border: 1px solid #c0a060; background: #1f3d2e; }"
    // A hidden password shows one "#" a character, as in the welcome dialog.
    "QLineEdit { lineedit-password-character: 35; }");

// The object name matches the AccPage selector in kPageStyle. WA_StyledBackground makes a plain
// QWidget actually paint that stylesheet background.
QWidget* newPage() {
  auto* page = new QWidget;
  page->setObjectName(QStringLiteral("AccPage"));
  page->setAttribute(Qt::WA_StyledBackground, true);
  return page;
}

// The edit lengths of the card's fields, in kCardRows order.
constexpr int kCardLengths[14] = {20, 20, 50, 20, 50, 50, 50, 50, 50, 50, 60, 50, 50, 50};

}  // namespace

// Accepts a photo only if it passes looksLikeJpeg and Qt's JPEG reader reports exactly 200×250. A
// 400×500 JPEG is refused, not scaled. Empty bytes can never pass, because the reader then gives
// an invalid size.
bool validPhoto(const std::string& bytes) {
  if (!online::looksLikeJpeg(bytes)) return false;
  // The byte array and buffer are locals that outlive the reader using them within this call.
  QByteArray data(bytes.data(), static_cast<qsizetype>(bytes.size()));
  QBuffer buffer(&data);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer, "JPEG");
  // size() reads only the header. canRead() confirms that the JPEG handler accepts the data.
  const QSize size = reader.size();
  return reader.canRead() && size == QSize(200, 250);
}

// --- TFAcc1 -------------------------------------------------------------------------------

TFAcc1::TFAcc1(AccountSession& session, words::Language language, const platform::Resources& res,
               QWidget* parent, const WindowStyle& style)
    : QDialog(parent), session_(session), language_(language), res_(res), style_(style) {
  // The constructor builds all six tabs, fills the form defaults, then calls refresh() once so
  // every widget reflects the session before the window is shown.
  setObjectName(QStringLiteral("TFAcc1"));
  setWindowTitle(wordText(Entry::ClubOrvelGames, language));
  // kPageStyle comes last, so its page, pane and password-character rules are added after the
  // shared window and indicator rules.
  setStyleSheet(windowStyleSheet(false) + indicatorStyleSheet() + kPageStyle);
  auto* v = new QVBoxLayout(this);
  auto* top = new QHBoxLayout;
  auto* heading = new QLabel(wordText(Entry::YourAccountInformation, language));
  heading->setStyleSheet(QStringLiteral("color: #ffd860; font-size: 18px; font-weight: bold;"));
  top->addWidget(heading, 1);
  // The lamp and the animated star in the header row stay empty here; refresh() fills them from
  // the account state.
  ImageLamp = new QLabel;
  ImageLamp->setObjectName(QStringLiteral("ImageLamp"));
  ImageStar = new QLabel;
  ImageStar->setObjectName(QStringLiteral("ImageStar"));
  top->addWidget(ImageLamp);
  top->addWidget(ImageStar);
  v->addLayout(top);
  // Tab order is fixed. Each builder also stores the member widget pointers that refresh(),
  // validateForm() and the click handlers use later.
  PageControl1 = new QTabWidget;
  PageControl1->setObjectName(QStringLiteral("PageControl1"));
  PageControl1->addTab(accountTab(), wordText(Entry::MyAccount, language));
  PageControl1->addTab(resultsTab(), wordText(Entry::MyResults, language));
  PageControl1->addTab(topTab(), wordText(Entry::Top10BestRated, language));
  PageControl1->addTab(qexsTab(), wordText(Entry::Qexs, language));
  // cardTab is called twice: false stores PhotoMe and GridMe, true stores PhotoPresident and
  // GridPresident.
  PageControl1->addTab(cardTab(false), wordText(Entry::AboutMe, language));
  PageControl1->addTab(cardTab(true), wordText(Entry::President, language));
  v->addWidget(PageControl1);
  // confirm is a replaceable callback. The default asks a Yes/No question, and ButtonTransferClick
  // refuses to go on when confirm is empty.
  confirm = [this](const QString& q) {
    return QMessageBox::question(this, windowTitle(), q) == QMessageBox::Yes;
  };
  // The form's defaults before a login.
  if (!session_.loggedIn()) {
    // Continent combo index 0 stands for continent number 1 throughout (index + 1). This selects
    // continent 1 and its country at index 1.
    EditCity->clear();
    ComboContinent->setCurrentIndex(0);
    fillCountries(ComboCountry, res_, 1);
    ComboCountry->setCurrentIndex(1);  // 1-001
    ComboSex->setCurrentIndex(0);
    EditEMail->clear();
  }
  // For a logged-in session, this overwrites the defaults above with the stored user.
  refresh();
  DressWindow(this,
              {QStringLiteral("Acc1"), windowTitle(), QStringLiteral("GCap550"),
               QStringLiteral("GLenta590x116")},
              withLanguage(style, language));
  // The initial size is 660 by 600.
  resize(660, 600);
}

// Loads a PNG from the resource pack into a default-constructed image. Callers such as qexsTab
// test isNull() for a missing picture.
QImage TFAcc1::png(const QString& name) const {
  QImage img;
  platform::LoadPackPng(res_, name, QString(), img);
  return img;
}

// opened_ makes the opening read happen on the first show only. Later hide-and-show cycles skip
// it.
void TFAcc1::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  if (opened_) return;
  opened_ = true;
  // What the window reads on opening, once it is on the screen.
  QTimer::singleShot(0, this, [this] {
    session_.readOnOpen(this);
    refresh();
  });
}

QWidget* TFAcc1::accountTab() {
  auto* page = newPage();
  auto* grid = new QGridLayout(page);
  auto lamp = [] {
    auto* l = new QLabel;
    l->setFixedSize(24, 24);
    return l;
  };
  // Each edit gets a maximum length and an AccountValidator parented to the edit, so the validator
  // is deleted with it. Every text change re-runs validateForm.
  auto edit = [&](const char* name, AccountField field, int length) {
    auto* e = new QLineEdit;
    e->setObjectName(QString::fromLatin1(name));
    e->setMaxLength(length);
    e->setValidator(new AccountValidator(field, e));
    connect(e, &QLineEdit::textChanged, this, &TFAcc1::validateForm);
    return e;
  };
  const words::Language l = language_;
  // Maximum lengths: nick 12, password 12, city 15, e-mail 30.
  EditNick = edit("EditNick", AccountField::Nick, 12);
  EditPw = edit("EditPw", AccountField::Password, 12);
  EditCity = edit("EditCity", AccountField::City, 15);
  EditEMail = edit("EditEMail", AccountField::EMail, 30);
  LampNick = lamp();
  LampPw = lamp();
  LampCity = lamp();
  LampEMail = lamp();
  grid->addWidget(caption(wordText(Entry::Nick, l)), 0, 0);
  grid->addWidget(EditNick, 0, 1, 1, 2);
  grid->addWidget(LampNick, 0, 3);
  grid->addWidget(caption(wordText(Entry::EnterYourPassword, l)), 1, 0);
  grid->addWidget(EditPw, 1, 1, 1, 2);
  grid->addWidget(LampPw, 1, 3);
  // Starts checked, to match the Password echo mode set on EditPw just below. Toggling switches
  // between hidden and plain text.
  CheckHide = new QCheckBox(wordText(Entry::HidePassword, l));
  CheckHide->setObjectName(QStringLiteral("CheckHide"));
  CheckHide->setChecked(true);
  connect(CheckHide, &QCheckBox::toggled, this,
          [this](bool on) { EditPw->setEchoMode(on ? QLineEdit::Password : QLineEdit::Normal); });
  EditPw->setEchoMode(QLineEdit::Password);
  grid->addWidget(CheckHide, 2, 1, 1, 2);
  grid->addWidget(caption(wordText(Entry::Country, l)), 3, 0);
  ComboContinent = new QComboBox;
  ComboContinent->setObjectName(QStringLiteral("ComboContinent"));
  ComboCountry = new QComboBox;
  ComboCountry->setObjectName(QStringLiteral("ComboCountry"));
  ComboCountry->setMinimumWidth(200);
  fillContinents(ComboContinent, l);
  // Loads the countries of continent number 1 to match the combo's first entry.
  fillCountries(ComboCountry, res_, 1);
  grid->addWidget(ComboContinent, 3, 1);
  grid->addWidget(ComboCountry, 3, 2);
  // activated fires only on a user choice, not on setCurrentIndex from refresh(). Choosing
  // continent index 2 loads continent 3's countries, selects its first, and shows country(3, 0)'s
  // wire name.
  connect(ComboContinent, &QComboBox::activated, this, [this](int i) {
    fillCountries(ComboCountry, res_, i + 1);
    ComboCountry->setCurrentIndex(0);
    LabelCountryName->setText(u8(online::country(i + 1, 0).wire));
  });
  // The label shows the wire name of the chosen country within the current continent.
  connect(ComboCountry, &QComboBox::activated, this, [this](int i) {
    LabelCountryName->setText(u8(online::country(ComboContinent->currentIndex() + 1, i).wire));
  });
  // Created after the connects, but the lambdas only read this pointer when a user choice happens,
  // by which time it is set.
  LabelCountryName = new QLabel;
  LabelCountryName->setObjectName(QStringLiteral("LabelCountryName"));
  LabelCountryName->setStyleSheet(QStringLiteral("color: white;"));
  grid->addWidget(LabelCountryName, 4, 1, 1, 2);
  grid->addWidget(caption(wordText(Entry::City, l)), 5, 0);
  grid->addWidget(EditCity, 5, 1, 1, 2);
  grid->addWidget(LampCity, 5, 3);
  grid->addWidget(caption(wordText(Entry::Sex, l)), 6, 0);
  ComboSex = new QComboBox;
  ComboSex->setObjectName(QStringLiteral("ComboSex"));
  // Index 0 is male ('M') and index 1 is female ('W'). refresh() and formUser() rely on this
  // order.
  ComboSex->addItem(QIcon(QPixmap::fromImage(sexFace(res_, 'M'))), wordText(Entry::Male, l));
  ComboSex->addItem(QIcon(QPixmap::fromImage(sexFace(res_, 'W'))), wordText(Entry::Female, l));
  grid->addWidget(ComboSex, 6, 1);
  grid->addWidget(caption(QStringLiteral("E-mail")), 7, 0);
  grid->addWidget(EditEMail, 7, 1, 1, 2);
  grid->addWidget(LampEMail, 7, 3);
  LabelDate = new QLabel;
  LabelDate->setObjectName(QStringLiteral("LabelDate"));
  LabelDate->setStyleSheet(QStringLiteral("color: white;"));
  grid->addWidget(caption(wordText(Entry::HistoryDate, l)), 8, 0);
  grid->addWidget(LabelDate, 8, 1);
  CheckRating = new QCheckBox(wordText(Entry::PlayGlobalRating, l));
  CheckRating->setObjectName(QStringLiteral("CheckRating"));
  // clicked fires only on a user click. The refresh() afterwards re-checks the box from the
  // session state, so if the state does not become RatedPlay the box is unchecked again.
  connect(CheckRating, &QCheckBox::clicked, this, [this](bool on) {
    session_.setState(on ? AccountState::RatedPlay : AccountState::LoggedIn);
    refresh();
  });
  grid->addWidget(CheckRating, 9, 1, 1, 2);
  LabelClub = new QLabel;
  LabelClub->setObjectName(QStringLiteral("LabelClub"));
  LabelClub->setStyleSheet(QStringLiteral("color: #ffd860;"));
  grid->addWidget(LabelClub, 10, 1, 1, 2);
  // The account actions sit in a 2×2 grid: create and log in on top, save and delete below. Their
  // enabled state is set in refresh() and validateForm().
  ButtonCreate = button(wordText(Entry::CreateAnAccount, l), "ButtonCreate");
  ButtonLogin = button(wordText(Entry::LoginToAccount, l), "ButtonLogin");
  ButtonSave = button(wordText(Entry::Save, l), "ButtonSave");
  ButtonDelete = button(wordText(Entry::Delete, l), "ButtonDelete");
  connect(ButtonCreate, &QPushButton::clicked, this, &TFAcc1::ButtonCreateClick);
  connect(ButtonLogin, &QPushButton::clicked, this, &TFAcc1::ButtonLoginClick);
  connect(ButtonSave, &QPushButton::clicked, this, &TFAcc1::ButtonSaveClick);
  connect(ButtonDelete, &QPushButton::clicked, this, &TFAcc1::ButtonDeleteClick);
  auto* buttons = new QGridLayout;
  buttons->addWidget(ButtonCreate, 0, 0);
  buttons->addWidget(ButtonLogin, 0, 1);
  buttons->addWidget(ButtonSave, 1, 0);
  buttons->addWidget(ButtonDelete, 1, 1);
  grid->addLayout(buttons, 11, 0, 1, 4);
  // Stretch below the buttons keeps the form at the top of the page.
  grid->setRowStretch(12, 1);
  return page;
}

// The nine captions here are in the same order as the values array in refresh(). Result0 to
// Result8 pair with them by index.
QWidget* TFAcc1::resultsTab() {
  auto* page = newPage();
  auto* v = new QVBoxLayout(page);
  auto* title = new QLabel(wordText(Entry::InformationAboutYourGames, language_));
  title->setStyleSheet(QStringLiteral("color: #ffd860; font-size: 16px; font-weight: bold;"));
  v->addWidget(title);
  auto* grid = new QGridLayout;
  const QString labels[9] = {
      wordText(Entry::CurrentGame, language_),  wordText(Entry::Nick, language_),
      wordText(Entry::OnlineRating, language_), wordText(Entry::YourPlace, language_),
      wordText(Entry::PlayedGames, language_),  wordText(Entry::MyBestScore, language_),
      wordText(Entry::PlayedCycles, language_), wordText(Entry::CurrentDeal, language_),
      wordText(Entry::CurrentScore, language_)};
  for (int i = 0; i < 9; ++i) {
    grid->addWidget(caption(labels[i]), i, 0);
    Results[static_cast<std::size_t>(i)] = new QLabel;
    Results[static_cast<std::size_t>(i)]->setObjectName(QStringLiteral("Result%1").arg(i));
    Results[static_cast<std::size_t>(i)]->setStyleSheet(
        QStringLiteral("color: white; font-weight: bold;"));
    grid->addWidget(Results[static_cast<std::size_t>(i)], i, 1);
  }
  v->addLayout(grid);
  // Shown by refresh() only when logged in and the game read did not succeed.
  LabelNoConnect = new QLabel(wordText(Entry::NoConnect, language_));
  LabelNoConnect->setObjectName(QStringLiteral("LabelNoConnect"));
  LabelNoConnect->setStyleSheet(QStringLiteral("color: #ff6060; font-size: 18px;"));
  v->addWidget(LabelNoConnect);
  auto* refreshButton = button(wordText(Entry::Refresh, language_), "ButtonResults");
  connect(refreshButton, &QPushButton::clicked, this, [this] {
    // Does nothing when logged out, so the results tab cannot request data without an account.
    if (!session_.loggedIn()) return;
    session_.readResults(this);
    refresh();
  });
  v->addWidget(refreshButton, 0, Qt::AlignLeft);
  v->addStretch(1);
  return page;
}

QWidget* TFAcc1::topTab() {
  auto* page = newPage();
  auto* v = new QVBoxLayout(page);
  // Ten rows and six columns: place, flag, face, nick, city, rating. The flag and face columns
  // have no header text.
  GridTop = new QTableWidget(10, 6);
  GridTop->setObjectName(QStringLiteral("GridTop"));
  GridTop->setHorizontalHeaderLabels(
      {QStringLiteral("#"), QString(), QString(), wordText(Entry::Nick, language_),
       wordText(Entry::City, language_), wordText(Entry::OnlineRating, language_)});
  GridTop->verticalHeader()->hide();
  GridTop->setEditTriggers(QAbstractItemView::NoEditTriggers);
  GridTop->setStyleSheet(QStringLiteral("QTableWidget { background: #fdf6e3; color: black; }"));
  // Nick and city share the spare width. Column 0 is 30 px and the flag and face columns are 24
  // px.
  GridTop->horizontalHeader()->setSectionResizeMode(3, QHeaderView::Stretch);
  GridTop->horizontalHeader()->setSectionResizeMode(4, QHeaderView::Stretch);
  for (int c : {0, 1, 2}) GridTop->setColumnWidth(c, c == 0 ? 30 : 24);
  v->addWidget(GridTop);
  auto* refreshButton = button(wordText(Entry::Refresh, language_), "ButtonTop");
  // Unlike the results refresh, this reads the top ten whether or not the player is logged in.
  connect(refreshButton, &QPushButton::clicked, this, [this] {
    session_.readTop10(this);
    refresh();
  });
  v->addWidget(refreshButton, 0, Qt::AlignLeft);
  return page;
}

QWidget* TFAcc1::qexsTab() {
  auto* page = newPage();
  auto* grid = new QGridLayout(page);
  QImage coin = png(QStringLiteral("GQexs128"));
  auto* picture = new QLabel;
  // A missing coin picture leaves the label empty instead of drawing a null image.
  if (!coin.isNull()) picture->setPixmap(QPixmap::fromImage(coin.scaled(64, 64)));
  grid->addWidget(picture, 0, 0, 2, 1);
  LabelBalance = new QLabel;
  LabelBalance->setObjectName(QStringLiteral("LabelBalance"));
  LabelBalance->setStyleSheet(
      QStringLiteral("color: #ffd860; font-size: 22px; font-weight: bold;"));
  grid->addWidget(LabelBalance, 0, 1);
  auto* readButton = button(wordText(Entry::Refresh, language_), "ButtonQexs");
  connect(readButton, &QPushButton::clicked, this, [this] {
    session_.readQexs(this);
    refresh();
  });
  grid->addWidget(readButton, 0, 2);
  auto* refill = button(wordText(Entry::AddQexs, language_), "ButtonRefill");
  connect(refill, &QPushButton::clicked, this, &TFAcc1::ButtonRefillClick);
  grid->addWidget(refill, 1, 1, 1, 2);
  grid->addWidget(caption(wordText(Entry::TransferAmount, language_)), 2, 0, 1, 2);
  SpinAmount = new QSpinBox;
  SpinAmount->setObjectName(QStringLiteral("SpinAmount"));
  // Amounts from 0 to 1,000,000. A zero amount is caught later by checkTransfer as Empty.
  SpinAmount->setRange(0, 1000000);
  grid->addWidget(SpinAmount, 2, 2);
  grid->addWidget(caption(wordText(Entry::TransferRecipient, language_)), 3, 0, 1, 2);
  EditReceiver = new QLineEdit;
  EditReceiver->setObjectName(QStringLiteral("EditReceiver"));
  // The recipient field uses the nick length and nick character rules, like EditNick.
  EditReceiver->setMaxLength(12);
  EditReceiver->setValidator(new AccountValidator(AccountField::Nick, EditReceiver));
  grid->addWidget(EditReceiver, 3, 2);
  auto* transfer = button(wordText(Entry::TransferQexs, language_), "ButtonTransfer");
  connect(transfer, &QPushButton::clicked, this, &TFAcc1::ButtonTransferClick);
  grid->addWidget(transfer, 4, 2);
  grid->setRowStretch(5, 1);
  return page;
}

// The photo box is 200 by 250, the only size validPhoto accepts. The grid is left empty; fillCard
// fills it on each refresh.
QWidget* TFAcc1::cardTab(bool president) {
  auto* page = newPage();
  auto* h = new QHBoxLayout(page);
  auto* grid = new QGridLayout;
  auto* photo = new QLabel;
  photo->setFixedSize(200, 250);
  photo->setAlignment(Qt::AlignCenter);
  photo->setStyleSheet(QStringLiteral("background: #201010; border: 2px solid #c0a060;"));
  auto* left = new QVBoxLayout;
  left->addLayout(grid);
  left->addStretch(1);
  h->addLayout(left, 1);
  auto* right = new QVBoxLayout;
  right->addWidget(photo);
  if (president) {
    PhotoPresident = photo;
    GridPresident = grid;
    photo->setObjectName(QStringLiteral("PhotoPresident"));
    auto* title = new QLabel(wordText(Entry::PresidentOfTheOrder, language_));
    title->setStyleSheet(QStringLiteral("color: #ffd860; font-weight: bold;"));
    right->addWidget(title, 0, Qt::AlignCenter);
  } else {
    PhotoMe = photo;
    GridMe = grid;
    photo->setObjectName(QStringLiteral("PhotoMe"));
    // The own card's button opens the TFAcc2 editor modally. After it closes, the president's card
    // is re-read and both cards are redrawn, picking up an edited card or new photo.
    auto* edit = button(wordText(Entry::Refresh, language_), "ButtonCard");
    connect(edit, &QPushButton::clicked, this, [this] {
      if (!session_.loggedIn()) return;
      TFAcc2(session_, language_, res_, this, style_).exec();
      session_.readPresident(this);
      refresh();
    });
    right->addWidget(edit, 0, Qt::AlignCenter);
  }
  right->addStretch(1);
  h->addLayout(right);
  return page;
}

// Rebuilds a card from scratch on every refresh. The old labels are deleted, so stale rows,
// filters and properties never pile up.
void TFAcc1::fillCard(QGridLayout* grid, QLabel* picture, const online::TInfo14& info,
                      const QImage& photo, bool president) {
  // takeAt(0) is repeated until it returns null. Both the widget and its layout item are deleted.
  while (QLayoutItem* item = grid->takeAt(0)) {
    delete item->widget();
    delete item;
  }
  int row = 0;
  for (std::size_t i = 0; i < std::size(kCardRows); ++i) {
    const QString value = fromCp1251(info.*kCardRows[i].field);
    grid->addWidget(caption(wordText(kCardRows[i].label, language_)), row, 0);
    auto* v = new QLabel(value);
    v->setObjectName(QStringLiteral("Card%1").arg(i));
    v->setStyleSheet(QStringLiteral("color: white;"));
    v->setWordWrap(true);
    // Only non-empty link rows on the president's card become clickable. The row index stored in
    // cardRow lets eventFilter pick copying or opening.
    if (president && !value.isEmpty() && (copiedRow(i) || openedRow(i))) {
      v->setCursor(Qt::PointingHandCursor);
      v->setStyleSheet(QStringLiteral("color: #a0d0ff; text-decoration: underline;"));
      v->installEventFilter(this);
      v->setProperty("cardRow", static_cast<int>(i));
    }
    grid->addWidget(v, row++, 1);
  }
  // The pixmap is cleared first so a previous photo does not stay under the "?" text.
  if (photo.isNull()) {
    picture->setPixmap(QPixmap());
    picture->setText(QStringLiteral("?"));
  } else {
    // Fits the photo inside 200×250 without distortion. A validated photo is exactly that size and
    // is drawn unchanged.
    picture->setPixmap(QPixmap::fromImage(photo.scaled(200, 250, Qt::KeepAspectRatio)));
  }
}

// Redraws every tab from the session. Every handler calls it after changing the session, and it is
// the only place the widgets are synced to state.
void TFAcc1::refresh() {
  const AccountState state = session_.state();
  const bool in = session_.loggedIn();
  const bool running = session_.ratedGameRunning;
  ImageLamp->setPixmap(QPixmap::fromImage(png(AccountSession::lampName(state))));
  // The star is reloaded only when the state's star name changes, so repeated refreshes do not
  // restart the animation.
  if (starShown_ != AccountSession::starName(state)) {
    // The animated star of the state.
    starShown_ = AccountSession::starName(state);
    delete starMovie_;
    starMovie_ = nullptr;
    starData_.clear();
    // The movie reads through a QBuffer over starData_, and the movie is a child of that buffer.
    // An empty load leaves ImageStar without a new movie.
    platform::LoadPackGif(res_, starShown_, QString(), starData_);
    if (!starData_.isEmpty()) {
      auto* buffer = new QBuffer(&starData_, this);
      buffer->open(QIODevice::ReadOnly);
      starMovie_ = new QMovie(buffer, QByteArray(), buffer);
      ImageStar->setMovie(starMovie_);
      starMovie_->start();
    }
  }
  const online::TQexUser& u = session_.user;
  if (in) {
    EditNick->setText(fromCp1251(u.Nick));
    EditPw->setText(fromCp1251(u.Pw));
    // A stored "#" stands for an empty city or e-mail and is shown as an empty field.
    EditCity->setText(u.City == "#" ? QString() : fromCp1251(u.City));
    EditEMail->setText(u.EMail == "#" ? QString() : fromCp1251(u.EMail));
    // The account's Country2 code selects the continent (number - 1 as the index). The country
    // list is reloaded for it, and an index past the list end falls back to 0.
    if (const auto code = online::parseCountryCode(u.Country2)) {
      ComboContinent->setCurrentIndex(code->continent - 1);
      fillCountries(ComboCountry, res_, code->continent);
      ComboCountry->setCurrentIndex(code->index < ComboCountry->count() ? code->index : 0);
    }
    ComboSex->setCurrentIndex(u.Sex == 'W' ? 1 : 0);
  }
  // Shown for the current selection whether logged in or not, so the default continent 1 and index
  // 1 also get a name.
  LabelCountryName->setText(
      u8(online::country(ComboContinent->currentIndex() + 1, ComboCountry->currentIndex()).wire));
  // Logged out, the date shows a fixed placeholder instead of the stored registration date.
  LabelDate->setText(QString::fromStdString(in ? u.DateR : std::string("00.00.0000")));
  // The member count is appended only after a successful read (clubSizeOk). Otherwise just the
  // caption shows.
  LabelClub->setText(wordText(Entry::ClubMembersCount, language_) +
                     (session_.clubSizeOk ? QString::number(session_.clubSize) : QString()));
  ButtonLogin->setText(wordText(in ? Entry::SignOut : Entry::LoginToAccount, language_));
  CheckRating->setChecked(state == AccountState::RatedPlay);
  // Rated play can be switched only when logged in, the session allows it, and no rated game is
  // running.
  CheckRating->setEnabled(in && session_.playRatingEnabled && !running);
  // A running rated game freezes the whole form, login and logout included.
  for (QWidget* w : std::initializer_list<QWidget*>{EditNick, EditPw, EditCity, EditEMail,
                                                    ComboContinent, ComboCountry, ComboSex})
    w->setEnabled(!running);
  ButtonLogin->setEnabled(!running);
  // Saving is offered only while logged in with the profile not yet saved. Deleting is offered
  // only once it is saved.
  ButtonSave->setEnabled(!running && in && !session_.profileSaved);
  ButtonDelete->setEnabled(!running && session_.profileSaved);
  // Runs last, because its create-button rule depends on the login state and field texts set
  // above.
  validateForm();

  // "My results"
  const online::TQexGame& g = session_.game;
  const QString values[9] = {QStringLiteral("Vantorn"),
                             in ? fromCp1251(u.Nick) : QString(),
                             QString::fromStdString(online::ratingText(g.Rating)),
                             QString::number(g.Place),
                             QString::number(g.Kon),
                             QString::number(g.Best),
                             QString::number(g.Sessions),
                             QString::number(g.KonL),
                             QString::number(g.Score)};
  // Logged out, all nine results are blank, including the fixed game name.
  for (std::size_t i = 0; i < 9; ++i) Results[i]->setText(in ? values[i] : QString());
  LabelNoConnect->setVisible(in && !session_.gameOk);

  // The rating top ten: rows without a nick are left empty.
  GridTop->clearContents();
  if (session_.top10Ok)
    for (int r = 0; r < 10; ++r) {
      const online::TQexTop10& t = session_.top10[static_cast<std::size_t>(r)];
      if (t.Nick.empty()) continue;
      GridTop->setItem(r, 0, new QTableWidgetItem(QString::number(r + 1)));
      // The row carries the country code (a wire name from an older club is looked up).
      auto* flag = new QTableWidgetItem;
      // A value that is neither a country code nor a known wire name still gets a flag cell, only
      // without an icon.
      if (online::parseCountryCode(t.Country))
        flag->setIcon(QIcon(QPixmap::fromImage(countryFlag(res_, t.Country))));
      else if (const auto code = online::findWireName(t.Country))
        flag->setIcon(QIcon(QPixmap::fromImage(
            countryFlag(res_, online::countryCode(code->continent, code->index)))));
      GridTop->setItem(r, 1, flag);
      auto* face = new QTableWidgetItem;
      face->setIcon(QIcon(QPixmap::fromImage(sexFace(res_, t.Sex))));
      GridTop->setItem(r, 2, face);
      GridTop->setItem(r, 3, new QTableWidgetItem(fromCp1251(t.Nick)));
      GridTop->setItem(r, 4, new QTableWidgetItem(fromCp1251(t.City)));
      GridTop->setItem(r, 5,
                       new QTableWidgetItem(QString::fromStdString(online::ratingText(t.Rating))));
    }

  // The balance shows u.R04, or 0 when logged out.
  LabelBalance->setText(QString::number(in ? u.R04 : 0) + QStringLiteral(" ") +
                        wordText(Entry::Qexs, language_));
  // Logged out, the own card is drawn from an empty TInfo14 and no photo, which gives empty values
  // and the "?" placeholder.
  fillCard(GridMe, PhotoMe, in ? u.Info : online::TInfo14{}, in ? session_.ownPicture : QImage(),
           false);
  // The president's card is always drawn from the session, logged in or not.
  fillCard(GridPresident, PhotoPresident, session_.presidentInfo, session_.presidentPicture, true);
}

void TFAcc1::validateForm() {
  // Skips the work while EditNick is unset, since this slot can be reached before every form
  // widget exists.
  if (!EditNick) return;
  const Validity nick = online::validateAccount(toCp1251(EditNick->text()), AccountField::Nick);
  const Validity pw = online::validateAccount(toCp1251(EditPw->text()), AccountField::Password);
  const Validity city = online::validateAccount(toCp1251(EditCity->text()), AccountField::City);
  const Validity mail = online::validateAccount(toCp1251(EditEMail->text()), AccountField::EMail);
  // Each field's lamp picture follows its Validity through validityLamp, refreshed on every
  // keystroke.
  for (auto [lamp, v] : {std::pair{LampNick, nick}, std::pair{LampPw, pw},
                         std::pair{LampCity, city}, std::pair{LampEMail, mail}})
    lamp->setPixmap(QPixmap::fromImage(png(validityLamp(v))));
  // Empty nick, password or city pass the rule but can never make an account.
  const bool filled =
      !EditNick->text().isEmpty() && !EditPw->text().isEmpty() && !EditCity->text().isEmpty();
  // Nick and city only need to be not Invalid, but the password and e-mail must be exactly Latin.
  // A password of any other non-Invalid validity keeps the create button disabled.
  ButtonCreate->setEnabled(!session_.loggedIn() && !session_.ratedGameRunning && filled &&
                           nick != Validity::Invalid && city != Validity::Invalid &&
                           pw == Validity::Latin && mail == Validity::Latin);
}

// Collects the form into a new TQexUser for registration. Combo index 0 becomes continent 1, and
// an empty country combo (index -1) is clamped to 0.
online::TQexUser TFAcc1::formUser() const {
  online::TQexUser u;
  u.Nick = toCp1251(EditNick->text());
  u.Pw = toCp1251(EditPw->text());
  u.City = toCp1251(EditCity->text());
  const int continent = ComboContinent->currentIndex() + 1;
  const int index = std::max(0, ComboCountry->currentIndex());
  // Country2 holds the code and Country1 the wire name of the same continent and index, so both
  // always describe one country.
  u.Country2 = online::countryCode(continent, index);
  u.Country1 = std::string(online::country(continent, index).wire);
  // Index 1 is 'W'; anything else, including no selection, is 'M'.
  u.Sex = ComboSex->currentIndex() == 1 ? 'W' : 'M';
  u.EMail = toCp1251(EditEMail->text());
  return u;
}

// Only fillCard sets cardRow, and only on QLabels, which the cast below relies on. The release is
// consumed, so the label does nothing else with it.
bool TFAcc1::eventFilter(QObject* watched, QEvent* event) {
  // A click on a row of the president's card copies it or opens it in the browser.
  if (event->type() == QEvent::MouseButtonRelease && watched->property("cardRow").isValid()) {
    const auto row = static_cast<std::size_t>(watched->property("cardRow").toInt());
    const QString value = static_cast<QLabel*>(watched)->text();
    if (copiedRow(row)) {
      QApplication::clipboard()->setText(value);
      message(wordText(Entry::CopiedToClipboard, language_));
    } else if (openedRow(row)) {
      // fromUserInput turns a value typed without a scheme into a web address before opening it.
      open(QUrl::fromUserInput(value));
    }
    return true;
  }
  return QDialog::eventFilter(watched, event);
}

// An installed openUrl hook takes precedence. Without one, quiet_ suppresses the desktop browser
// entirely.
void TFAcc1::open(const QUrl& url) {
  if (openUrl)
    openUrl(url);
  else if (!quiet_)
    QDesktopServices::openUrl(url);
}

// lastMessage_ is always recorded, even when quiet_ suppresses the box, so the last message can be
// read back without a popup.
void TFAcc1::message(const QString& text) {
  lastMessage_ = text;
  if (!quiet_) QMessageBox::information(this, windowTitle(), text);
}

// registerAccount's outcome maps to one of three messages. Any outcome other than Created or
// NickExists reads as a general failure.
void TFAcc1::ButtonCreateClick() {
  if (session_.loggedIn()) return;
  const online::RegisterOutcome r = session_.registerAccount(formUser(), this);
  message(wordText(r == online::RegisterOutcome::Created      ? Entry::AccountCreated
                   : r == online::RegisterOutcome::NickExists ? Entry::NickTaken
                                                              : Entry::CouldNotCreateAccount,
                   language_));
  refresh();
}

// The same button logs out when logged in and logs in otherwise. Its caption is swapped in
// refresh(). A successful login shows no message.
void TFAcc1::ButtonLoginClick() {
  if (session_.loggedIn()) {
    session_.logout();
  } else if (!session_.login(toCp1251(EditNick->text()), toCp1251(EditPw->text()), this)) {
    message(wordText(Entry::LoginFailed, language_));
  }
  refresh();
}

void TFAcc1::ButtonSaveClick() {
  session_.saveProfile();
  refresh();
}

void TFAcc1::ButtonDeleteClick() {
  session_.deleteProfile();
  refresh();
}

void TFAcc1::ButtonRefillClick() {
  if (!session_.loggedIn()) return;
  // The clipboard gets the nick, a "#", and the Refill word, as text for the payment comment
  // described by the message below.
  QApplication::clipboard()->setText(fromCp1251(session_.user.Nick) + QStringLiteral("#") +
                                     wordText(Entry::Refill, language_));
  message(wordText(Entry::Refill, language_) + QStringLiteral("\n") +
          wordText(Entry::RefillCredited, language_) + QStringLiteral("\n") +
          wordText(Entry::PaymentCommentHint, language_));
  // The club's refill page for a payment of 100, kept enciphered with the other addresses.
  const std::string page = session_.addresses().address(online::ServiceRole::Refill);
  // With no refill address configured, only the clipboard text and the message remain.
  if (!page.empty()) open(QUrl(QString::fromStdString(page)));
}

void TFAcc1::ButtonTransferClick() {
  const int64_t amount = SpinAmount->value();
  const std::string receiver = toCp1251(EditReceiver->text());
  // The local check against the known balance runs first. NotEnough and Empty end the transfer
  // with a message before any question or network call.
  switch (online::checkTransfer(amount, session_.user.R04)) {
    case online::TransferCheck::NotEnough:
      message(wordText(Entry::NotEnoughQexs, language_));
      return;
    case online::TransferCheck::Empty: message(wordText(Entry::EmptyTransfer, language_)); return;
    case online::TransferCheck::Ok: break;
  }
  const QString question = wordText(Entry::ReallyTransfer, language_) + QStringLiteral(" \"") +
                           EditReceiver->text() + QStringLiteral("\" ") + QString::number(amount) +
                           QStringLiteral(" ") + wordText(Entry::Qexs, language_) +
                           QStringLiteral("?");
  // An empty confirm callback or a No answer cancels the transfer without a message.
  if (!confirm || !confirm(question)) return;
  // The lambda captures by reference, so the URL, nick, amount and receiver are read from these
  // locals.
  const std::string url = session_.accountUrl();
  const std::string nick = session_.user.Nick;
  const online::TransferResult r = session_.wait<online::TransferResult>(
      [&](online::ServiceClient& c) {
        return online::transferQexs(c, url, nick, amount, receiver);
      },
      this);
  // The balance is updated whenever the reply carries one, whatever the outcome, and narrowed to
  // 32 bits.
  if (r.balance) session_.user.R04 = static_cast<int32_t>(*r.balance);
  switch (r.outcome) {
    case online::TransferOutcome::Done:
      message(wordText(Entry::TransferSuccessful, language_));
      break;
    case online::TransferOutcome::NotEnough:
      message(wordText(Entry::NotEnoughQexs, language_));
      break;
    case online::TransferOutcome::NoSuchMember:
      message(wordText(Entry::NoSuchClubMember, language_));
      break;
    case online::TransferOutcome::NoConnect:
      message(wordText(Entry::NoConnectExclaim, language_));
      break;
  }
  // Shows the new balance on the Qexs tab.
  refresh();
}

// --- TFAcc2 -------------------------------------------------------------------------------

TFAcc2::TFAcc2(AccountSession& session, words::Language language, const platform::Resources& res,
               QWidget* parent, const WindowStyle& style)
    : QDialog(parent), session_(session), language_(language), res_(res) {
  setObjectName(QStringLiteral("TFAcc2"));
  setWindowTitle(wordText(Entry::AboutMe, language));
  setStyleSheet(windowStyleSheet(false));
  auto* h = new QHBoxLayout(this);
  auto* grid = new QGridLayout;
  // One row per Edits element. Row i uses kCardRows[i] for its caption and member and
  // kCardLengths[i] for its maximum length, so row 10 (Facebook) allows 60 characters.
  for (std::size_t i = 0; i < Edits.size(); ++i) {
    grid->addWidget(caption(wordText(kCardRows[i].label, language)), static_cast<int>(i), 0);
    // Pre-filled from the session's current card, decoded from the single-byte encoding.
    Edits[i] = new QLineEdit(fromCp1251(session.user.Info.*kCardRows[i].field));
    Edits[i]->setObjectName(QStringLiteral("EditInfo%1").arg(i));
    Edits[i]->setMaxLength(kCardLengths[i]);
    Edits[i]->setMinimumWidth(260);
    // textEdited fires only on user typing, not on the setText calls in ButtonUpdateClick, so only
    // real edits re-enable the Update button.
    connect(Edits[i], &QLineEdit::textEdited, this, [this] { ButtonUpdate->setEnabled(true); });
    grid->addWidget(Edits[i], static_cast<int>(i), 1);
  }
  auto* note = new QLabel(wordText(Entry::InfoVisibleToMembers, language));
  note->setStyleSheet(QStringLiteral("color: #ffd860;"));
  // The note goes on row 14, just under the fourteen card rows.
  grid->addWidget(note, 14, 0, 1, 2);
  ButtonUpdate = button(wordText(Entry::UpdateInfo, language), "ButtonUpdate");
  connect(ButtonUpdate, &QPushButton::clicked, this, &TFAcc2::ButtonUpdateClick);
  grid->addWidget(ButtonUpdate, 15, 1);
  h->addLayout(grid);
  auto* right = new QVBoxLayout;
  // The photo stands inside the frame "GAcFrame"; a click chooses a new one.
  ImagePhoto = new QLabel;
  ImagePhoto->setObjectName(QStringLiteral("ImagePhoto"));
  ImagePhoto->setFixedSize(220, 270);
  ImagePhoto->setAlignment(Qt::AlignCenter);
  ImagePhoto->setCursor(Qt::PointingHandCursor);
  ImagePhoto->installEventFilter(this);
  QImage frame;
  platform::LoadPackPng(res_, QStringLiteral("GAcFrame"), QString(), frame);
  // Without the frame image, a blank 220×270 image is made and filled with a solid colour instead.
  QImage shown = frame.isNull() ? QImage(220, 270, QImage::Format_ARGB32) : frame.scaled(220, 270);
  if (frame.isNull()) shown.fill(QColor(60, 30, 20));
  if (!session.ownPicture.isNull()) {
    QPainter p(&shown);
    // The 200×250 photo is drawn at (10,10) inside the 220×270 frame, leaving a 10-pixel border on
    // every side.
    p.drawImage(QRect(10, 10, 200, 250), session.ownPicture);
  }
  ImagePhoto->setPixmap(QPixmap::fromImage(shown));
  right->addWidget(ImagePhoto);
  ButtonPhoto = button(wordText(Entry::RefreshPhoto, language), "ButtonPhoto");
  // Upload stays disabled until choosePhoto accepts a file.
  ButtonPhoto->setEnabled(false);
  connect(ButtonPhoto, &QPushButton::clicked, this, &TFAcc2::ButtonPhotoClick);
  right->addWidget(ButtonPhoto, 0, Qt::AlignCenter);
  right->addStretch(1);
  h->addLayout(right);
  DressWindow(this, {QStringLiteral("Acc2"), windowTitle()}, withLanguage(style, language));
}

void TFAcc2::message(const QString& text) {
  lastMessage_ = text;
  if (!quiet_) QMessageBox::information(this, windowTitle(), text);
}

bool TFAcc2::eventFilter(QObject* watched, QEvent* event) {
  // A click on the photo asks for a JPEG file. A cancelled dialog returns an empty name and
  // changes nothing.
  if (watched == ImagePhoto && event->type() == QEvent::MouseButtonRelease) {
    const QString file = QFileDialog::getOpenFileName(this, windowTitle(), QString(),
                                                      QStringLiteral("JPEG (*.jpg *.jpeg)"));
    if (!file.isEmpty()) choosePhoto(file);
    return true;
  }
  return QDialog::eventFilter(watched, event);
}

// Returns whether the file was taken. Only then do photoBytes_, the shown picture and the upload
// button change.
bool TFAcc2::choosePhoto(const QString& file) {
  QFile f(file);
  std::string bytes;
  // Files that cannot be opened or exceed 4 MiB (4,194,304 bytes) leave bytes empty, which
  // validPhoto refuses.
  if (f.open(QIODevice::ReadOnly) && f.size() <= 4 * 1024 * 1024) bytes = f.readAll().toStdString();
  if (!validPhoto(bytes)) {
    message(wordText(Entry::PhotoFormat, language_));
    return false;
  }
  // Kept for ButtonPhotoClick, which uploads exactly these bytes.
  photoBytes_ = bytes;
  QImage shown = ImagePhoto->pixmap().toImage();
  QPainter p(&shown);
  // Drawn over the current pixmap in the same (10,10) 200×250 rectangle as in the constructor,
  // covering any earlier photo.
  p.drawImage(QRect(10, 10, 200, 250),
              QImage::fromData(reinterpret_cast<const uchar*>(bytes.data()),
                               static_cast<int>(bytes.size()), "JPEG"));
  p.end();
  ImagePhoto->setPixmap(QPixmap::fromImage(shown));
  ButtonPhoto->setEnabled(true);
  return true;
}

void TFAcc2::ButtonUpdateClick() {
  online::TInfo14 info;
  for (std::size_t i = 0; i < Edits.size(); ++i) {
    // "$" and "~" separate the club's answers: they become blanks.
    std::string value = toCp1251(Edits[i]->text());
    for (char& c : value)
      if (c == '$' || c == '~') c = ' ';
    // Written through the row's member pointer, so the new TInfo14 follows kCardRows order.
    info.*kCardRows[i].field = value;
  }
  const std::string url = session_.accountUrl();
  const std::string nick = session_.user.Nick;
  struct Saved {
    bool ok = false;
    online::TInfo14 card;
  };
  // Saves the card and reads it back only when the save succeeded, so r.card is only used after a
  // successful save.
  const Saved r = session_.wait<Saved>(
      [&](online::ServiceClient& c) {
        Saved s;
        s.ok = c.SaveInfo(url, nick, info);
        if (s.ok) s.card = c.ReadInfo(url, nick);
        return s;
      },
      this);
  // On failure nothing changes: the edits keep the typed text and Update stays enabled for another
  // try.
  if (!r.ok) return;
  ButtonUpdate->setEnabled(false);
  // The session's card becomes the club's copy, which TFAcc1 shows after this dialog closes.
  session_.user.Info = r.card;
  // The fields show the card as the club now keeps it (the blanks that replaced "$" and "~").
  for (std::size_t i = 0; i < Edits.size(); ++i)
    Edits[i]->setText(fromCp1251(r.card.*kCardRows[i].field));
}

void TFAcc2::ButtonPhotoClick() {
  // The target, nick, addresses and photo bytes are copied into locals before the call, and the
  // lambda reads only these.
  const online::FtpTarget target = session_.addresses().pictureUpload();
  const std::string nick = session_.user.Nick;
  const online::ServiceAddresses addresses = session_.addresses();
  const std::string bytes = photoBytes_;
  struct Uploaded {
    bool ok = false;
    std::optional<std::string> picture;
  };
  const Uploaded r = session_.wait<Uploaded>(
      [&](online::ServiceClient& c) {
        Uploaded u;
        u.ok = c.UploadPicture(target, nick, bytes);
        // The picture is fetched back only after a successful upload.
        if (u.ok) u.picture = c.FetchPicture(addresses, nick);
        return u;
      },
      this);
  // On failure the upload button stays enabled so the same photo can be sent again.
  if (!r.ok) {
    message(wordText(Entry::PhotoUploadFailed, language_));
    return;
  }
  // The session's own picture becomes the decoded fetched copy, which TFAcc1's card shows after
  // its refresh.
  session_.ownPicture = decodeJpeg(r.picture);
  // Disabled until another photo is chosen, so the same bytes are not uploaded twice in a row.
  ButtonPhoto->setEnabled(false);
}

}  // namespace vantorn::app
