/*
 * Builds the dialog that enters a finished series score into the desktop world list. The
 * constructor lays out the passport labels, the score and the place, fills them through
 * showPassport, and dresses the window only once every child exists, since DressWindow puts its
 * dressing under the other children and sets the layout's top margin. PassportClick opens the
 * passport through the context's callback, reloads the labels and applies the stricter Latin-nick
 * rule to Send. Send submits the entry through the session's worker; on success it shows the place
 * and sets sent_, which keeps Send disabled after any later passport edit.
 */
#include "app/world_entry_window.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "app/country_pictures.h"
#include "app/ui_text.h"
#include "controls/cards_button.h"
#include "online/account_rules.h"
#include "online/countries.h"
#include "online/service_client.h"

namespace vantorn::app {

using online::Validity;
using words::Entry;

// The nick is checked with the second argument false and the city with true; the city only has to
// avoid Invalid. On opening, any nick that is not Invalid may send (a Cyrillic one too); after an
// edit from this window, only a nick judged exactly Latin may.
bool entryMaySend(const files::Settings& s, bool afterPassportEdit) {
  const Validity nick = online::validatePassport(s.worldName, false);
  const Validity city = online::validatePassport(s.city, true);
  const bool cityOk = city != Validity::Invalid;
  if (afterPassportEdit) return nick == Validity::Latin && cityOk;
  return nick != Validity::Invalid && cityOk;
}

TFWorldEntry::TFWorldEntry(const OnlineContext& context, std::int64_t score, QWidget* parent)
    : QDialog(parent), context_(context), score_(score) {
  setObjectName(QStringLiteral("TFWorldEntry"));
  const words::Language l = context.language;
  setWindowTitle(wordText(Entry::WorldTopTen, l));
  setStyleSheet(windowStyleSheet(context.style.fullGraphics));
  const WindowTones tones = windowTones(context.style.fullGraphics);
  auto* v = new QVBoxLayout(this);
  auto* grid = new QGridLayout;
  // Value labels are bold at 17 px in the value tone; the caption labels beside them are normal
  // weight at 15 px in the text tone.
  auto text = [&](const QString& s, bool value) {
    auto* lab = new QLabel(s);
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(value ? 17 : 15);
    f.setBold(value);
    lab->setFont(f);
    lab->setStyleSheet(QStringLiteral("color: %1;").arg((value ? tones.value : tones.text).name()));
    return lab;
  };
  auto* who = new QHBoxLayout;
  Face = new QLabel;
  Flag = new QLabel;
  // Nick, country and city start empty; showPassport fills them at the end of the constructor and
  // again after every passport edit.
  LabelNick = text({}, true);
  LabelNick->setObjectName(QStringLiteral("LabelNick"));
  who->addWidget(Face);
  who->addWidget(Flag);
  who->addWidget(LabelNick, 1);
  grid->addLayout(who, 0, 0, 1, 2);
  grid->addWidget(text(wordText(Entry::Country, l), false), 1, 0);
  LabelCountry = text({}, true);
  grid->addWidget(LabelCountry, 1, 1);
  grid->addWidget(text(wordText(Entry::City, l), false), 2, 0);
  LabelCity = text({}, true);
  LabelCity->setObjectName(QStringLiteral("LabelCity"));
  grid->addWidget(LabelCity, 2, 1);
  grid->addWidget(text(wordText(Entry::YourScore, l), false), 3, 0);
  auto* scoreLabel = text(QString::number(score), true);
  scoreLabel->setObjectName(QStringLiteral("LabelScore"));
  grid->addWidget(scoreLabel, 3, 1);
  grid->addWidget(text(wordText(Entry::YourPlace, l), false), 4, 0);
  // The place reads "-" until a Send succeeds.
  LabelPlace = text(QStringLiteral("-"), true);
  LabelPlace->setObjectName(QStringLiteral("LabelPlace"));
  grid->addWidget(LabelPlace, 4, 1);
  grid->setColumnStretch(1, 1);
  grid->setHorizontalSpacing(18);
  v->addLayout(grid);
  v->addStretch(1);

  auto* buttons = new QHBoxLayout;
  ButtonSend = new controls::TQexCardsButton(wordText(Entry::Send, l));
  ButtonSend->setObjectName(QStringLiteral("ButtonSend"));
  auto* pass = new controls::TQexCardsButton(wordText(Entry::Passport, l));
  pass->setObjectName(QStringLiteral("ButtonPassport"));
  auto* close = new controls::TQexCardsButton(wordText(Entry::Close, l));
  for (QPushButton* b : std::initializer_list<QPushButton*>{ButtonSend, pass, close}) {
    b->setMinimumSize(110, 32);
    buttons->addWidget(b);
  }
  v->addLayout(buttons);
  connect(ButtonSend, &QPushButton::clicked, this, [this] { Send(); });
  connect(pass, &QPushButton::clicked, this, &TFWorldEntry::PassportClick);
  connect(close, &QPushButton::clicked, this, &QDialog::accept);

  showPassport();
  sent_ = false;
  // On opening, the lenient rule decides; sent_ is false here, so only the passport counts.
  ButtonSend->setEnabled(entryMaySend(*context_.settings, false));
  // The caption has packCaption false, so the title is written on the ribbon in every style. The
  // returned DressResult is dropped; a fallback reaches the caller only through the style's
  // onFallback.
  DressWindow(this,
              {QStringLiteral("TopTen"), windowTitle(), QStringLiteral("GCap430"),
               QStringLiteral("GLenta380x120"), false},
              withLanguage(context.style, l));
  setMinimumSize(420, 300);
}

void TFWorldEntry::showPassport() {
  const files::Settings& s = *context_.settings;
  const platform::Resources& res = *context_.resources;
  Face->setPixmap(QPixmap::fromImage(sexFace(res, s.sex)));
  Flag->setPixmap(QPixmap::fromImage(countryFlag(res, s.region)));
  LabelNick->setText(fromCp1251(s.worldName));
  LabelCountry->setText(QString::fromUtf8(online::countryOf(s.region).english.data(),
                                          online::countryOf(s.region).english.size()));
  LabelCity->setText(fromCp1251(s.city));
}

void TFWorldEntry::PassportClick() {
  if (context_.openPassport) context_.openPassport();
  showPassport();
  // Once an entry is sent, Send never comes back on, whatever the passport now holds.
  ButtonSend->setEnabled(!sent_ && entryMaySend(*context_.settings, true));
}

bool TFWorldEntry::Send() {
  const files::Settings& s = *context_.settings;
  online::TopListEntry e;
  e.gid = online::kDesktopListId;
  e.nick = s.worldName;
  e.city = s.city;
  e.country = s.region;
  // The series score is narrowed to 32 bits for the entry.
  e.score = static_cast<std::int32_t>(score_);
  e.R7 = std::string(1, s.sex);
  const std::string url = context_.url(online::ServiceRole::Games);
  // wait runs the submit on the session's service client, with this dialog passed along, and
  // returns its reply; the reply's value is the place given to the entry.
  const auto r = context_.session->wait<online::Reply<std::int64_t>>(
      [&](online::ServiceClient& c) { return c.SubmitTopList(url, e); }, this);
  // On failure, sent_ stays false and Send stays enabled, so the user can try again. The notice
  // appears only when a message callback is set.
  if (!r.ok) {
    if (context_.message) context_.message(wordText(Entry::UnableToWriteResult, context_.language));
    return false;
  }
  place_ = r.value;
  sent_ = true;
  LabelPlace->setText(QString::number(place_));
  ButtonSend->setEnabled(false);
  return true;
}

}  // namespace vantorn::app
