/*
 * Shows the club chat in a dialog. TFChat reads a ten-row top list from the games service, and
 * ChatBoard paints it as bands, asking band() for each band's record and isNew() whether to draw
 * the new mark. Send reads the list again to number the message one above the current top score,
 * submits it, then locks the input line and hides the send button until Timer1 fires. Each click
 * on a check box rewrites the chat state file. readBoard runs once at construction and again after
 * each successful send, and all service calls go through context_.session->wait with the dialog as
 * parent.
 */
#include "app/chat_window.h"

#include <QCheckBox>
#include <QDateTime>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/country_pictures.h"
#include "app/online_checks.h"
#include "app/ui_text.h"
#include "controls/cards_button.h"
#include "online/account_rules.h"
#include "platform/resources.h"

namespace vantorn::app {

using words::Entry;

// Ten bands of 50 pixels: the header (number, flag, face, city, time stamp, version, nick)
// and the message. What other players wrote is drawn cut to the band, never wrapped, so a
// long word cannot push the board out of shape.
class ChatBoard : public QWidget {
 public:
  // Each band is kBand pixels high. The minimum height holds all ten, and each band's fill stops 2
  // pixels short, which leaves a thin gap between neighbours.
  static constexpr int kBand = 50;
  // The board owns no data except the scaled mark; everything else is read through the TFChat that
  // creates it as its own child.
  ChatBoard(TFChat& chat, QWidget* parent) : QWidget(parent), chat_(chat) {
    setMinimumSize(620, 10 * kBand);
    QImage mark;
    platform::LoadPackPng(*chat.context_.resources, QStringLiteral("GNew"), QString(), mark);
    // If the GNew picture is missing, the mark stays null: no mark is drawn and the right margin
    // stays at 4 pixels.
    newMark_ = mark.isNull() ? mark : mark.scaledToHeight(16, Qt::SmoothTransformation);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    const int w = width();
    // While the last read has failed, the whole board is one red centred text and no bands are
    // painted.
    if (!chat_.boardOk_) {
      QFont f(QStringLiteral("DejaVu Sans"));
      f.setPixelSize(20);
      f.setBold(true);
      p.setFont(f);
      p.setPen(QColor(200, 0, 0));
      p.drawText(rect(), Qt::AlignCenter, wordText(Entry::NoConnect, chat_.context_.language));
      return;
    }
    QFont head(QStringLiteral("DejaVu Sans"));
    head.setPixelSize(12);
    QFont body(QStringLiteral("DejaVu Sans"));
    body.setPixelSize(15);
    body.setBold(true);
    // Bands are numbered 1..10 to match band(), and band b starts at y = (b - 1) * kBand, so band
    // 3 starts at 100. Odd bands get a light tint and even bands a dark one.
    for (int b = 1; b <= 10; ++b) {
      const int top = (b - 1) * kBand;
      p.fillRect(QRect(0, top, w, kBand - 2),
                 b % 2 ? QColor(255, 255, 255, 40) : QColor(0, 0, 0, 30));
      const online::TQexRecord* r = chat_.band(b);
      // An empty band keeps its tint but shows no text.
      if (!r) continue;
      const bool fresh = chat_.isNew(*r);
      int x = 4;
      // The mark is drawn twice, once beside the header row and once beside the message row.
      if (fresh && !newMark_.isNull()) {
        p.drawImage(w - newMark_.width() - 4, top + 3, newMark_);
        p.drawImage(w - newMark_.width() - 4, top + 26, newMark_);
      }
      // The text stops before the mark: on a 620-wide board with a 16-wide mark, right is 620 - 26
      // = 594; without the mark it is 616.
      const int right = w - (fresh ? newMark_.width() + 10 : 4);
      p.setFont(head);
      p.setPen(QColor(255, 230, 140));
      // The row's Score is shown as its number, for example "1234.".
      const QString number = QString::number(r->Score) + QLatin1Char('.');
      p.drawText(QRect(x, top + 2, 50, 20), Qt::AlignLeft | Qt::AlignVCenter, number);
      // The columns advance 52 for the number, 18 for the flag and 20 for the face, so the header
      // text starts at x = 94.
      x += 52;
      const QImage flag = countryFlag(*chat_.context_.resources, r->Country);
      if (!flag.isNull()) p.drawImage(x, top + 6, flag);
      x += 18;
      // An empty R07 counts as 'M'. sexFace gives the man's face only for 'M'.
      const QImage face = sexFace(*chat_.context_.resources, r->R07.empty() ? 'M' : r->R07[0]);
      if (!face.isNull()) p.drawImage(x, top + 4, face.scaled(16, 16));
      x += 20;
      // All fields are stored as Cp1251 bytes and converted for display; the order is city, shown
      // R09, R08, then the nick.
      const QString header = fromCp1251(r->City) + QStringLiteral(" : ") +
                             fromCp1251(online::chatShown(r->R09)) + QLatin1Char(' ') +
                             fromCp1251(r->R08) + QStringLiteral(" : ") + fromCp1251(r->Nick);
      p.drawText(QRect(x, top + 2, right - x, 20), Qt::AlignLeft | Qt::AlignVCenter,
                 QFontMetrics(head).elidedText(header, Qt::ElideRight, right - x));
      // A long line gets a smaller font before anything is cut.
      const QString text = fromCp1251(online::chatShown(r->R10));
      QFont line = body;
      // The font shrinks one pixel per step, from 15 down to at most 10. Text that still does not
      // fit at 10 pixels is elided below.
      while (line.pixelSize() > 10 && QFontMetrics(line).horizontalAdvance(text) > right - 12)
        line.setPixelSize(line.pixelSize() - 1);
      p.setFont(line);
      p.setPen(Qt::white);
      // The message starts at x = 8 but is elided to right - 12, the same width the shrink loop
      // measured against.
      p.drawText(QRect(8, top + 22, right - 8, 24), Qt::AlignLeft | Qt::AlignVCenter,
                 QFontMetrics(line).elidedText(text, Qt::ElideRight, right - 12));
    }
  }

 private:
  TFChat& chat_;
  QImage newMark_;
};

// lastSeen_ is fixed for the window's life and decides every isNew mark. The last two calls need
// EditMessage and Board, so they must stay after the widgets are built.
TFChat::TFChat(const OnlineContext& context, std::filesystem::path stateFile, std::int64_t lastSeen,
               QWidget* parent)
    : QDialog(parent), context_(context), stateFile_(std::move(stateFile)), lastSeen_(lastSeen) {
  setObjectName(QStringLiteral("TFChat"));
  const words::Language l = context.language;
  setWindowTitle(wordText(Entry::GamesChat, l));
  setStyleSheet(windowStyleSheet(context.style.fullGraphics) + indicatorStyleSheet());
  const WindowTones tones = windowTones(context.style.fullGraphics);
  // The state is loaded before the check boxes are created, because their initial checks come from
  // it.
  state_ = loadChatState(stateFile_);
  // now is public so that it can be replaced; by default it returns the system's local time and
  // date in the two formats the stamp needs.
  now = [] {
    const QDateTime t = QDateTime::currentDateTime();
    return std::make_pair(t.toString(QStringLiteral("hh:mm:ss")).toStdString(),
                          t.toString(QStringLiteral("dd.MM.yyyy")).toStdString());
  };
  auto* v = new QVBoxLayout(this);
  auto* options = new QHBoxLayout;
  CheckBottom = new QCheckBox(wordText(Entry::LastMessageAtBottom, l));
  CheckBottom->setObjectName(QStringLiteral("CheckBottom"));
  CheckOpen = new QCheckBox(wordText(Entry::OpenOnNewMessage, l));
  CheckOpen->setObjectName(QStringLiteral("CheckOpen"));
  // Both boxes take their text colour from the window tones, since the window style sheet alone
  // does not colour them.
  for (QCheckBox* c : {CheckBottom, CheckOpen}) {
    c->setStyleSheet(c->styleSheet() +
                     QStringLiteral("QCheckBox { color: %1; }").arg(tones.text.name()));
    options->addWidget(c);
  }
  options->addStretch(1);
  v->addLayout(options);
  CheckBottom->setChecked(state_.lastAtBottom);
  CheckOpen->setChecked(state_.openOnNew);

  // The board must exist before readBoard calls Board->update() at the end of the constructor.
  Board = new ChatBoard(*this, this);
  Board->setObjectName(QStringLiteral("ChatBoard"));
  v->addWidget(Board, 1);

  auto* input = new QHBoxLayout;
  EditMessage = new QLineEdit;
  EditMessage->setObjectName(QStringLiteral("EditMessage"));
  EditMessage->setMaxLength(online::kChatMaxLength);
  ButtonSend = new QPushButton(wordText(Entry::Send, l));
  ButtonSend->setObjectName(QStringLiteral("ButtonSend"));
  input->addWidget(EditMessage, 1);
  input->addWidget(ButtonSend);
  v->addLayout(input);

  auto* buttons = new QHBoxLayout;
  auto* pass = new controls::TQexCardsButton(wordText(Entry::Passport, l));
  auto* close = new controls::TQexCardsButton(wordText(Entry::Close, l));
  for (QPushButton* b : std::initializer_list<QPushButton*>{pass, close}) {
    b->setMinimumSize(120, 32);
    buttons->addWidget(b);
  }
  v->addLayout(buttons);

  // Pressing Enter in the line and clicking the button both run the same Send, so its guards cover
  // both paths.
  connect(EditMessage, &QLineEdit::returnPressed, this, [this] { Send(); });
  connect(ButtonSend, &QPushButton::clicked, this, [this] { Send(); });
  connect(pass, &QPushButton::clicked, this, &TFChat::PassportClick);
  connect(close, &QPushButton::clicked, this, &QDialog::accept);
  // The bottom option is saved at once and the board is redrawn in the other order. The box stays
  // locked until Timer1 fires, so the same pause limits how often it can be flipped.
  connect(CheckBottom, &QCheckBox::clicked, this, [this](bool on) {
    state_.lastAtBottom = on;
    saveChatState(stateFile_, state_);
    Board->update();
    CheckBottom->setEnabled(false);
    Timer1.start();
  });
  // This option is only saved; nothing in this dialog reads it back.
  connect(CheckOpen, &QCheckBox::clicked, this, [this](bool on) {
    state_.openOnNew = on;
    saveChatState(stateFile_, state_);
  });
  // The timer is single-shot and is started both by a send and by the bottom box. Starting it
  // while it is running restarts the interval.
  Timer1.setInterval(online::kChatSendPauseMs);
  Timer1.setSingleShot(true);
  connect(&Timer1, &QTimer::timeout, this, &TFChat::Timer1Timer);

  DressWindow(this, {QStringLiteral("Chat"), windowTitle()}, withLanguage(context.style, l));
  setMinimumSize(660, 700);
  // This runs before readBoard so that the input line's enabled state is already correct when the
  // board first shows.
  validatePassport();
  readBoard();
}

// The passport counts as valid unless the world name or the city is Invalid; any other Validity
// passes.
bool TFChat::passportValid() const {
  const files::Settings& s = *context_.settings;
  return online::validatePassport(s.worldName, false) != online::Validity::Invalid &&
         online::validatePassport(s.city, true) != online::Validity::Invalid;
}

// Send also refuses a disabled line, so this switch blocks sending by both Enter and the button.
void TFChat::validatePassport() { EditMessage->setEnabled(passportValid()); }

// The passport is checked again after the callback returns, so an edit made there can unlock the
// input line.
void TFChat::PassportClick() {
  if (context_.openPassport) context_.openPassport();
  validatePassport();
}

// Returns nullptr outside 1..10 or while the board is unread. Otherwise the band maps through
// chatBand to a row 1..10, and that row is indexed from 0 in board_. A row that rowShown rejects
// also gives nullptr and draws as an empty band.
const online::TQexRecord* TFChat::band(int number) const {
  if (!boardOk_ || number < 1 || number > 10) return nullptr;
  // Band b shows row b, or row 11 - b with the newest at the bottom.
  const int row = online::chatBand(number, state_.lastAtBottom);
  const online::TQexRecord& r = board_[static_cast<std::size_t>(row - 1)];
  return online::rowShown(r) ? &r : nullptr;
}

// On failure, board_ keeps its old rows but boardOk_ turns false, so band() returns nothing.
// newest_ only rises: it takes the larger of itself and the first row's Score, and only when that
// row is shown.
bool TFChat::readBoard() {
  const std::string url = context_.url(online::ServiceRole::Games);
  const auto r = context_.session->wait<online::Reply<online::TopList>>(
      [&](online::ServiceClient& c) { return c.ReadTopList(url, online::kChatListId); }, this);
  boardOk_ = r.ok;
  if (r.ok) {
    board_ = r.value;
    if (online::rowShown(board_[0])) newest_ = std::max<std::int64_t>(newest_, board_[0].Score);
  }
  // The board is redrawn in both cases, so a failed read replaces the bands with the no-connect
  // text.
  Board->update();
  return r.ok;
}

bool TFChat::Send() {
  const QString typed = EditMessage->text();
  // An empty line, or a line disabled by an invalid passport or by the pause after a send, returns
  // false without any network call.
  if (typed.isEmpty() || !EditMessage->isEnabled()) return false;
  const files::Settings& s = *context_.settings;
  // The time stamp comes from now, so a replaced clock also changes the stamp that is sent.
  const auto [time, date] = now();
  online::TopListEntry e;
  e.gid = online::kChatListId;
  e.nick = s.worldName;
  e.city = s.city;
  e.country = s.region;
  e.R7 = std::string(1, s.sex);
  e.R9 = online::chatStamp(time, date, "Vantorn");
  e.R10 = online::chatWire(toCp1251(typed));
  const std::string url = context_.url(online::ServiceRole::Games);
  // The number is one more than the highest on the board; without the board, no message.
  const auto sent = context_.session->wait<online::Reply<std::int64_t>>(
      [&](online::ServiceClient& c) {
        online::Reply<std::int64_t> out;
        const auto board = c.ReadTopList(url, online::kChatListId);
        if (!board.ok) return out;
        // With a top score of 1234, the new message is numbered 1235.
        e.score = board.value[0].Score + 1;
        out = c.SubmitTopList(url, e);
        // The reply's value is overwritten with the number actually used, whatever SubmitTopList
        // put in it.
        out.value = e.score;
        return out;
      },
      this);
  // On failure the typed text stays in the line, so the player can send it again.
  if (!sent.ok) {
    if (context_.message) context_.message(wordText(Entry::UnableToSendMessage, context_.language));
    return false;
  }
  EditMessage->clear();
  // The line stays disabled and the button hidden until Timer1Timer runs.
  EditMessage->setEnabled(false);
  ButtonSend->hide();
  newest_ = sent.value;
  // The stored lastSeen becomes this message's number. lastSeen_ is not changed, so the marks in
  // this window still follow the value given at construction.
  state_.lastSeen = sent.value;
  saveChatState(stateFile_, state_);
  Timer1.start();
  readBoard();
  return true;
}

// The line is enabled again only if the passport is still valid. The bottom box is re-enabled
// whether or not it was locked.
void TFChat::Timer1Timer() {
  validatePassport();
  ButtonSend->show();
  CheckBottom->setEnabled(true);
}

}  // namespace vantorn::app
