/*
 * Builds the Statistics dialog: a ten-row grid of values read through the online session, plus the
 * like button. The constructor lays out the rows, keeps the value labels in `values`, installs a
 * default `askNick` prompt and ends with readStats, so the window opens either filled or showing
 * the no-connection text. readStats keeps the record in stat_ and its success in statOk_.
 * LikeClick uses both to raise the shown like count locally after a successful send. The settings
 * object is shared: likeSent gates the button and worldName supplies the nick.
 */
#include "app/statistics_window.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QVBoxLayout>

#include "app/ui_text.h"
#include "controls/cards_button.h"
#include "online/account_rules.h"
#include "online/service_client.h"

namespace vantorn::app {

using words::Entry;

namespace {

// Row captions in display order. Index i must match v[i] in statisticsValues, so reordering one
// without the other mislabels the values.
constexpr Entry kRowLabels[10] = {
    Entry::NumberOfStarts,    Entry::NumberOfUniqueStarts, Entry::Likes,      Entry::LastLike,
    Entry::GamesPlayedWithPc, Entry::CyclesPlayedWithPc,   Entry::PeopleWins, Entry::PeopleLosses,
    Entry::GamesPlayedNet,    Entry::GamesPlayedOnline};

}  // namespace

// Maps the record to the rows: the first three counters as numbers, Stat4 decoded from CP1251
// text, and the six StatX counters into rows 4 to 9 (StatX[0] goes to row 4, StatX[5] to row 9).
std::array<QString, 10> statisticsValues(const online::TQexStat& s) {
  std::array<QString, 10> v;
  v[0] = QString::number(s.Stat1);
  v[1] = QString::number(s.Stat2);
  v[2] = QString::number(s.Stat3);
  v[3] = fromCp1251(s.Stat4);
  for (int i = 0; i < 6; ++i) v[4 + i] = QString::number(s.StatX[i]);
  return v;
}

TFStat::TFStat(const OnlineContext& context, QWidget* parent) : QDialog(parent), context_(context) {
  setObjectName(QStringLiteral("TFStat"));
  const words::Language l = context.language;
  setWindowTitle(wordText(Entry::Statistics, l));
  setStyleSheet(windowStyleSheet(context.style.fullGraphics));
  const WindowTones tones = windowTones(context.style.fullGraphics);
  auto* v = new QVBoxLayout(this);
  auto* grid = new QGridLayout;
  grid->setVerticalSpacing(6);
  grid->setHorizontalSpacing(24);
  for (int row = 0; row < 10; ++row) {
    auto* label = new QLabel(wordText(kRowLabels[row], l));
    label->setStyleSheet(QStringLiteral("color: %1; font-size: 15px;").arg(tones.text.name()));
    auto* value = new QLabel;
    value->setObjectName(QStringLiteral("StatValue%1").arg(row));
    value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    value->setStyleSheet(
        QStringLiteral("color: %1; font-size: 16px; font-weight: bold;").arg(tones.value.name()));
    value->setTextFormat(Qt::PlainText);
    grid->addWidget(label, row, 0);
    grid->addWidget(value, row, 1);
    // Kept so readStats and LikeClick can refill the value column without searching the layout.
    values[static_cast<std::size_t>(row)] = value;
  }
  v->addLayout(grid);
  auto* note = new QLabel(wordText(Entry::StatisticSinceVersion, l));
  note->setStyleSheet(
      QStringLiteral("color: %1; font-size: 12px; font-style: italic;").arg(tones.heading.name()));
  v->addWidget(note);
  v->addStretch(1);
  auto* buttons = new QHBoxLayout;
  ButtonLike = new controls::TQexCardsButton(wordText(Entry::ILikeThisGame, l));
  ButtonLike->setObjectName(QStringLiteral("ButtonLike"));
  ButtonLike->setMinimumSize(200, 34);
  auto* close = new controls::TQexCardsButton(QStringLiteral("OK"));
  close->setMinimumSize(110, 34);
  buttons->addWidget(ButtonLike);
  buttons->addStretch(1);
  buttons->addWidget(close);
  v->addLayout(buttons);
  connect(ButtonLike, &QPushButton::clicked, this, [this] { LikeClick(); });
  connect(close, &QPushButton::clicked, this, &QDialog::accept);
  // A like already recorded in settings leaves the button disabled from the start, so it is not
  // counted twice across runs.
  ButtonLike->setEnabled(!context_.settings->likeSent);
  // The default prompt, which can be replaced. Cancel yields nullopt, and LikeClick takes that as
  // giving up.
  askNick = [this]() -> std::optional<QString> {
    bool ok = false;
    const QString nick = QInputDialog::getText(this, wordText(Entry::Nick, context_.language),
                                               wordText(Entry::Nick, context_.language),
                                               QLineEdit::Normal, QString(), &ok);
    if (!ok) return std::nullopt;
    return nick;
  };
  DressWindow(this, {QStringLiteral("Stat"), windowTitle()}, withLanguage(context.style, l));
  setMinimumSize(460, 440);
  // Runs last, once the value labels exist; its result is not needed because a failure is shown in
  // the first row.
  readStats();
}

bool TFStat::readStats() {
  const std::string url = context_.url(online::ServiceRole::Statistics);
  const auto r = context_.session->wait<online::Reply<online::TQexStat>>(
      [&](online::ServiceClient& c) { return c.ReadStats(url, online::kGameNumber); }, this);
  statOk_ = r.ok;
  // On failure every row is cleared and only row 0 carries the no-connection text, so no stale
  // numbers remain. statOk_ false keeps LikeClick from incrementing a count that was never read.
  if (!r.ok) {
    for (QLabel* v : values) v->clear();
    values[0]->setText(wordText(Entry::NoConnect, context_.language));
    return false;
  }
  stat_ = r.value;
  const auto shown = statisticsValues(stat_);
  for (std::size_t i = 0; i < shown.size(); ++i) values[i]->setText(shown[i]);
  return true;
}

bool TFStat::LikeClick() {
  files::Settings& s = *context_.settings;
  if (s.likeSent) return false;
  // The literal placeholder nick is not sent. The user is asked again and again until a nick gets
  // any result other than Invalid from validatePassport, or until Cancel, which abandons the like
  // without sending.
  if (s.worldName == "Incognito") {
    for (;;) {
      const std::optional<QString> nick = askNick ? askNick() : std::nullopt;
      if (!nick) return false;
      const std::string bytes = toCp1251(*nick);
      if (online::validatePassport(bytes, false) != online::Validity::Invalid) {
        // Stored in settings as CP1251 bytes; it is written back through saveSettings only after a
        // successful send.
        s.worldName = bytes;
        break;
      }
    }
  }
  const std::string url = context_.url(online::ServiceRole::Statistics);
  const std::string nick = s.worldName;
  const bool ok = context_.session->wait<bool>(
      [&](online::ServiceClient& c) { return c.SendStats34(url, 1, nick, online::kGameNumber); },
      this);
  if (!ok) return false;
  ButtonLike->setEnabled(false);
  // The like count is raised locally (41 shown becomes 42) only when stat_ holds a real record;
  // otherwise row 2 keeps what readStats left.
  if (statOk_) {
    ++stat_.Stat3;
    values[2]->setText(QString::number(stat_.Stat3));
  }
  values[3]->setText(fromCp1251(nick));
  // Set only after the send succeeded, so a failed send leaves the button usable for another try.
  s.likeSent = true;
  if (context_.saveSettings) context_.saveSettings();
  return true;
}

}  // namespace vantorn::app
