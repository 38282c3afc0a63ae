/*
 * Reads and paints the pages of world lists. Free functions turn service replies, or a local
 * player file, into ListRow vectors. readPage chooses the source by page number and fills a
 * PageView; showPage stores it in view_ and asks the board to repaint. TopTenBoard holds a
 * reference to that same view_ and paints it in paintEvent. Page buttons, order buttons and
 * PassportClick all go through showPage, so every change reads the data anew. Without the window
 * graphics pack, only pages 3, 4 and 2 get buttons.
 */
#include "app/world_top_ten_window.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/country_pictures.h"
#include "app/ui_text.h"
#include "controls/cards_button.h"
#include "files/player_file.h"
#include "online/account_rules.h"
#include "online/countries.h"
#include "online/rankings.h"
#include "platform/resources.h"

namespace vantorn::app {

using words::Entry;

namespace {

// Indexed by page - 1; the page buttons' tooltips and the page heading both come from here.
constexpr Entry kTitles[7] = {Entry::HeadingAccountRating,    Entry::HeadingAccountScore,
                              Entry::HeadingWindowsScore,     Entry::HeadingAndroidScore,
                              Entry::HeadingOnlineTournament, Entry::HeadingLocalGames,
                              Entry::HeadingNetGames};
// The icons of the page buttons.
const char* const kPageIcons[7] = {"Earth48",  "Account48", "Windows", "Android",
                                   "GQexs128", "Stats",     "Earth48"};

// Shared by topListRows and tourRows. An empty R07 gives 'M'; otherwise its first character is the
// sex. The flag is left empty for the caller to set.
ListRow recordRow(const online::TQexRecord& r) {
  ListRow row;
  row.place = r.Place;
  row.sex = r.R07.empty() ? 'M' : r.R07[0];
  row.nick = fromCp1251(r.Nick);
  row.city = fromCp1251(r.City);
  row.value = QString::number(r.Score);
  return row;
}

}  // namespace

// Rows that rowShown rejects are dropped. The desktop list puts the country into the flag column;
// any other list appends it to the city, so city "Riga" with country "LV" is shown as "Riga, LV".
std::vector<ListRow> topListRows(const online::TopList& list, int gid) {
  std::vector<ListRow> rows;
  for (const online::TQexRecord& r : list) {
    if (!online::rowShown(r)) continue;
    ListRow row = recordRow(r);
    if (gid == online::kDesktopListId)
      row.flag = r.Country;
    else
      row.city += QStringLiteral(", ") + fromCp1251(r.Country);
    rows.push_back(std::move(row));
  }
  return rows;
}

// Stops after five shown rows. No city or flag is filled, since the board draws own rows with the
// nick running up to the value column.
std::vector<ListRow> ownRows(const online::TopList& list) {
  std::vector<ListRow> rows;
  for (const online::TQexRecord& r : list) {
    if (rows.size() == 5) break;
    if (!online::rowShown(r)) continue;
    ListRow row;
    row.place = r.Place;
    row.sex = r.R07.empty() ? 'M' : r.R07[0];
    row.nick = fromCp1251(r.Nick);
    row.value = QString::number(r.Score);
    rows.push_back(std::move(row));
  }
  return rows;
}

// place counts array slots, not kept rows: when slot 3 is empty or "#", the rows are numbered 1,
// 2, 4, and so on, and each keeps its list position.
std::vector<ListRow> ratingRows(const std::array<online::TQexTop10, 10>& list) {
  std::vector<ListRow> rows;
  int place = 0;
  for (const online::TQexTop10& t : list) {
    ++place;
    if (t.Nick.empty() || t.Nick == "#") continue;
    ListRow row;
    row.place = place;
    row.flag = t.Country;
    row.sex = t.Sex;
    row.nick = fromCp1251(t.Nick);
    row.city = fromCp1251(t.City);
    row.value = QString::fromStdString(online::ratingText(t.Rating));
    rows.push_back(std::move(row));
  }
  return rows;
}

// Unlike topListRows, this also drops rows with an empty nick, and every kept row gets its country
// as a flag.
std::vector<ListRow> tourRows(const online::TopList& list) {
  std::vector<ListRow> rows;
  for (const online::TQexRecord& r : list) {
    if (!online::rowShown(r) || r.Nick.empty()) continue;
    ListRow row = recordRow(r);
    row.flag = r.Country;
    rows.push_back(std::move(row));
  }
  return rows;
}

// A player file that does not load gives no rows. Each of the entries 1..10 holds a name in its
// first 20 characters and a score in the next 6, both trimmed; a line "Player" padded to 20 plus "
// 1234" gives nick "Player" and value "1234". Names that are empty or start with '#' are skipped,
// but the other rows keep their entry numbers as places.
std::vector<ListRow> championRows(const std::filesystem::path& playerFile) {
  std::vector<ListRow> rows;
  const auto file = files::PlayerFileStore(playerFile).load();
  if (!file) return rows;
  for (int i = 1; i <= 10; ++i) {
    const std::string& line = file->topTen(i);
    ListRow row;
    row.place = i;
    row.flag.clear();
    row.nick = fromCp1251(line.substr(0, std::min<std::size_t>(20, line.size()))).trimmed();
    if (line.size() > 20) row.value = QString::fromLatin1(line.substr(20, 6)).trimmed();
    if (row.nick.isEmpty() || row.nick.startsWith(QLatin1Char('#'))) continue;
    rows.push_back(std::move(row));
  }
  return rows;
}

// Paints a page: the rows, then the count and the own entries. Names and cities come from
// other players: a long one is cut with "..." so that no row pushes another.
class TopTenBoard : public QWidget {
 public:
  // The board keeps references to res and to the dialog's view_, so it sees each page showPage
  // stores without being told. The minimum height is 17 rows of kRow plus 20 pixels, 428 in all.
  TopTenBoard(const platform::Resources& res, const PageView& view, words::Language l, QColor text,
              QWidget* parent)
      : QWidget(parent), res_(res), view_(view), language_(l), text_(text) {
    setMinimumSize(600, 17 * kRow + 20);
  }

 protected:
  static constexpr int kRow = 24;

  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(14);
    f.setBold(true);
    p.setFont(f);
    int y = 4;
    const int w = width();
    // Column layout: the place is right-aligned in a 40-pixel box, the flag sits at x 50, the
    // 16×16 face at 68, and the nick starts at 90. At width 600, a list row has its nick in
    // 90..240, its city from 246 with width 234, and its value at 480 with width 110. An own row
    // gives its nick 390 pixels and no city. The value is cut from the left so that its last
    // digits stay visible.
    auto drawRow = [&](const ListRow& r, const QColor& c, bool own) {
      p.setPen(c);
      const QFontMetrics fm(p.font());
      p.drawText(QRect(4, y, 40, kRow), Qt::AlignRight | Qt::AlignVCenter,
                 QString::number(r.place) + QLatin1Char('.'));
      int x = 50;
      if (!r.flag.empty()) {
        const QImage flag = countryFlag(res_, r.flag);
        if (!flag.isNull()) p.drawImage(x, y + (kRow - flag.height()) / 2, flag);
      }
      x += 18;
      const QImage face = sexFace(res_, r.sex);
      if (!face.isNull()) p.drawImage(x, y + (kRow - 16) / 2, face.scaled(16, 16));
      x += 22;
      const int valueWidth = 110;
      const int nickWidth = own ? w - x - valueWidth - 10 : 150;
      p.drawText(QRect(x, y, nickWidth, kRow), Qt::AlignLeft | Qt::AlignVCenter,
                 fm.elidedText(r.nick, Qt::ElideRight, nickWidth - 4));
      if (!own) {
        const int cx = x + nickWidth + 6;
        const int cw = w - cx - valueWidth - 10;
        p.drawText(QRect(cx, y, cw, kRow), Qt::AlignLeft | Qt::AlignVCenter,
                   fm.elidedText(r.city, Qt::ElideRight, cw - 4));
      }
      p.drawText(QRect(w - valueWidth - 10, y, valueWidth, kRow), Qt::AlignRight | Qt::AlignVCenter,
                 fm.elidedText(r.value, Qt::ElideLeft, valueWidth));
      y += kRow;
    };
    auto noConnect = [&] {
      p.setPen(QColor(200, 0, 0));
      p.drawText(QRect(0, y, w, kRow), Qt::AlignCenter, wordText(Entry::NoConnect, language_));
      y += kRow;
    };
    // A failed list read shows only "No Connect", four rows down; the count and own entries are
    // not drawn.
    if (!view_.ok) {
      y += 4 * kRow;
      noConnect();
      return;
    }
    int k = 0;
    // The first three rows are drawn in red and the rest in the text tone.
    for (const ListRow& r : view_.rows) drawRow(r, k++ < 3 ? QColor(200, 30, 30) : text_, false);
    // The count and own entries always start below room for ten rows (4 + 240 + 6 = 250 pixels),
    // however many rows the list has.
    y = 4 + 10 * kRow + 6;
    if (view_.count) {
      p.setPen(text_);
      p.drawText(QRect(10, y, w - 20, kRow), Qt::AlignLeft | Qt::AlignVCenter,
                 wordText(Entry::NumberOfGames, language_) + QStringLiteral(": ") +
                     QString::number(*view_.count));
      y += kRow;
    }
    // Own rows are drawn in green. When their read failed, "No Connect" takes their place, even if
    // the main list was read.
    if (view_.hasOwn) {
      if (!view_.ownOk)
        noConnect();
      else
        for (const ListRow& r : view_.own) drawRow(r, QColor(0, 110, 0), true);
    }
  }

 private:
  const platform::Resources& res_;
  const PageView& view_;
  words::Language language_;
  QColor text_;
};

TFWorldTopTen::TFWorldTopTen(const OnlineContext& context, const std::filesystem::path& dataDir,
                             int page, QWidget* parent, bool tournament)
    : QDialog(parent), context_(context), dataDir_(dataDir) {
  setObjectName(QStringLiteral("TFWorldTopTen"));
  const words::Language l = context.language;
  setWindowTitle(wordText(Entry::WorldTopTen, l));
  setStyleSheet(windowStyleSheet(context.style.fullGraphics));
  const WindowTones tones = windowTones(context.style.fullGraphics);
  // The plain look depends only on whether the pack file is present, not on the style settings.
  plain_ = !context.resources->packPresent(kWindowGraphicsPack);
  auto* v = new QVBoxLayout(this);

  auto* pages = new QHBoxLayout;
  // A pack picture that fails to load gives an icon from a null image; a loaded one is scaled to
  // fit 40×40, keeping its aspect.
  auto icon = [&](const char* name) {
    QImage img;
    platform::LoadPackPng(*context.resources, QString::fromLatin1(name), QString(), img);
    return QIcon(QPixmap::fromImage(
        img.isNull() ? img : img.scaled(40, 40, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
  };
  // The plain look: three lists (desktop, mobile, account), each with its icon.
  const std::vector<std::pair<int, const char*>> choice =
      plain_ ? std::vector<std::pair<int, const char*>>{{3, "Windows"},
                                                        {4, "Android"},
                                                        {2, "Account48"}}
             : std::vector<std::pair<int, const char*>>{
                   {1, kPageIcons[0]}, {2, kPageIcons[1]}, {3, kPageIcons[2]}, {4, kPageIcons[3]},
                   {5, kPageIcons[4]}, {6, kPageIcons[5]}, {7, kPageIcons[6]}};
  pages->addStretch(1);
  // Each button's object name carries its page number, and showPage checks a button by matching
  // that name, so both must use the same format. The number is also the button text, shown under
  // the icon only in the full look.
  for (const auto& [number, name] : choice) {
    auto* b = new QToolButton;
    b->setObjectName(QStringLiteral("PageButton%1").arg(number));
    b->setIcon(icon(name));
    b->setIconSize(QSize(40, 40));
    b->setCheckable(true);
    b->setAutoRaise(true);
    b->setToolTip(wordText(kTitles[number - 1], l));
    b->setText(QString::number(number));
    b->setToolButtonStyle(plain_ ? Qt::ToolButtonIconOnly : Qt::ToolButtonTextUnderIcon);
    connect(b, &QToolButton::clicked, this, [this, n = number] { showPage(n); });
    pageButtons_.push_back(b);
    pages->addWidget(b);
  }
  pages->addStretch(1);
  v->addLayout(pages);

  Title = new QLabel;
  Title->setObjectName(QStringLiteral("PageTitle"));
  Title->setAlignment(Qt::AlignCenter);
  Title->setStyleSheet(
      QStringLiteral("color: %1; font-size: 17px; font-weight: bold;").arg(tones.heading.name()));
  v->addWidget(Title);

  auto* orders = new QHBoxLayout;
  orders->addStretch(1);
  // Each order button's object name ends in its order character, which showPage matches with
  // endsWith to check the current order.
  const std::pair<char, Entry> kOrders[3] = {
      {'s', Entry::TourScore}, {'r', Entry::OnlineRating}, {'k', Entry::TourGames}};
  for (std::size_t i = 0; i < 3; ++i) {
    auto* b = new QPushButton(wordText(kOrders[i].second, l));
    b->setObjectName(QStringLiteral("OrderButton%1").arg(QLatin1Char(kOrders[i].first)));
    b->setCheckable(true);
    connect(b, &QPushButton::clicked, this, [this, o = kOrders[i].first] { setTourOrder(o); });
    orderButtons_[i] = b;
    orders->addWidget(b);
  }
  orders->addStretch(1);
  v->addLayout(orders);

  // The board gets view_ while it is still empty; the first showPage call at the end of the
  // constructor fills it.
  Board = new TopTenBoard(*context.resources, view_, l, tones.text, this);
  Board->setObjectName(QStringLiteral("TopTenBoard"));
  v->addWidget(Board, 1);

  auto* buttons = new QHBoxLayout;
  auto* pass = new controls::TQexCardsButton(wordText(Entry::Passport, l));
  pass->setObjectName(QStringLiteral("ButtonPassport"));
  auto* close = new controls::TQexCardsButton(wordText(Entry::Close, l));
  for (QPushButton* b : std::initializer_list<QPushButton*>{pass, close}) {
    b->setMinimumSize(120, 32);
    buttons->addWidget(b);
  }
  connect(pass, &QPushButton::clicked, this, &TFWorldTopTen::PassportClick);
  connect(close, &QPushButton::clicked, this, &QDialog::accept);
  v->addLayout(buttons);

  DressWindow(this,
              {QStringLiteral("TopTen"), windowTitle(), QStringLiteral("GCap430"),
               QStringLiteral("GLenta380x120"), false},
              withLanguage(context.style, l));
  setMinimumSize(660, 640);
  // The tournament page opens only when asked for and when the window is not plain. Otherwise a
  // page of 2..4 is kept and anything else opens page 3: page 1 opens 3, and so does a tournament
  // request in the plain look.
  showPage(tournament && !plain_ ? kTournamentPage : page >= 2 && page <= 4 ? page : 3);
}

// A page outside 1..7 is ignored and the current page stays. The order buttons show only on page
// 5. readPage blocks on the service before the board repaints.
void TFWorldTopTen::showPage(int page) {
  if (page < 1 || page > 7) return;
  page_ = page;
  for (QToolButton* b : pageButtons_)
    b->setChecked(b->objectName() == QStringLiteral("PageButton%1").arg(page));
  for (QPushButton* b : orderButtons_) {
    b->setVisible(page == 5);
    b->setChecked(b->objectName().endsWith(QLatin1Char(tourOrder_)));
  }
  Title->setText(wordText(kTitles[page - 1], context_.language));
  view_ = readPage(page);
  Board->update();
}

// Always switches to page 5 and reads it with the new order, even when called from another page.
void TFWorldTopTen::setTourOrder(char order) {
  tourOrder_ = order;
  showPage(5);
}

// Rereading the current page makes the own entries of pages 3 and 4 follow an edited passport nick
// and city.
void TFWorldTopTen::PassportClick() {
  if (context_.openPassport) context_.openPassport();
  showPage(page_);
}

// Pages 6 and 7 read the local player files and always count as read. Page 1 asks the account
// service for the rating top ten, page 5 asks the tournament service in the current order, and
// pages 2..4 ask the games service.
PageView TFWorldTopTen::readPage(int page) {
  PageView view;
  view.title = wordText(kTitles[page - 1], context_.language);
  if (page == 6 || page == 7) {
    view.ok = true;
    view.rows = championRows(dataDir_ / (page == 6 ? "Vantorn.clb" : "Vantorn.net"));
    return view;
  }
  const std::string games = context_.url(online::ServiceRole::Games);
  if (page == 1) {
    const std::string url = context_.url(online::ServiceRole::Account);
    const auto r = context_.session->wait<online::Reply<std::array<online::TQexTop10, 10>>>(
        [&](online::ServiceClient& c) { return c.ReadRatingTop10(url); }, this);
    view.ok = r.ok;
    if (r.ok) view.rows = ratingRows(r.value);
    return view;
  }
  if (page == 5) {
    const std::string url = context_.url(online::ServiceRole::Tournament);
    const char order = tourOrder_;
    const auto r = context_.session->wait<online::Reply<online::TopList>>(
        [&](online::ServiceClient& c) { return c.ReadTourTop10(url, order); }, this);
    view.ok = r.ok;
    if (r.ok) view.rows = tourRows(r.value);
    return view;
  }
  // Pages 2..4: the list, its count and the own entries, in one visit of the worker.
  const int gid = page == 2   ? online::kAccountListId
                  : page == 3 ? online::kDesktopListId
                              : online::kMobileListId;
  view.hasOwn = true;
  std::string nick, city;
  // Page 2 looks up the account's own nick and city, and shows own entries only while logged in.
  // Pages 3 and 4 look up the passport's nick and city.
  if (page == 2) {
    nick = context_.session->user.Nick;
    city = context_.session->user.City;
    view.hasOwn = context_.session->loggedIn();
  } else {
    nick = context_.settings->worldName;
    city = context_.settings->city;
  }
  // The three replies travel in one struct, so that one wait call on the worker returns them all.
  // The own list is only requested when the page has own entries.
  struct Answers {
    online::Reply<online::TopList> list, own;
    online::Reply<std::int64_t> count;
  };
  const bool own = view.hasOwn;
  const Answers a = context_.session->wait<Answers>(
      [&](online::ServiceClient& c) {
        Answers x;
        x.list = c.ReadTopList(games, gid);
        x.count = c.ReadTopListCount(games, gid);
        if (own) x.own = c.ReadTopListAround(games, gid, nick, city);
        return x;
      },
      this);
  // Each reply counts on its own. The list's ok decides "No Connect" for the rows, the count shows
  // only when its read succeeded, and the own rows follow their own reply.
  view.ok = a.list.ok;
  if (a.list.ok) view.rows = topListRows(a.list.value, gid);
  if (a.count.ok) view.count = a.count.value;
  view.ownOk = a.own.ok;
  if (a.own.ok) view.own = ownRows(a.own.value);
  return view;
}

}  // namespace vantorn::app
