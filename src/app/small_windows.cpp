/*
 * Builds the program's small dialogs: the top ten, the history of games, the end of a game, the
 * scoreboard and the choice of speed. Each window creates its widgets in its constructor and keeps
 * DressWindow's result in FDress. The end-of-game window and the scoreboard dress first and place
 * their children at fixed pixel positions, shifted by the caption height. The other windows use
 * layouts and dress last. Helpers in the anonymous namespace share the close button, headings, GIF
 * labels and the scroll picture taken from the style's resources. TFHistory refills its grid from
 * a history file whenever the list's row changes, and TFormCount shows its account lamp only after
 * setAccountLamp.
 */
#include "app/small_windows.h"

#include <QBuffer>
#include <QFontMetrics>
#include <QGraphicsDropShadowEffect>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QMovie>
#include <QPainter>
#include <QPixmap>
#include <QScrollBar>
#include <QSlider>
#include <QTableWidget>
#include <QVBoxLayout>

#include "app/animated_icon.h"
#include "app/ui_text.h"
#include "controls/cards_button.h"
#include "files/file_io.h"
#include "files/history.h"
#include "files/player_file.h"
#include "platform/resources.h"
#include "table/fonts.h"

namespace vantorn::app {

using words::Entry;

namespace {

// The style sheet of the windows built around a grid (history and speed): a cream table and a dark
// red bold header.
const QString kWindowStyle = QStringLiteral(
    "QTableWidget { background: #fdf6e3; gridline-color: #c8b88a; }"
    "QHeaderView::section { background: #8c1c1c; color: white; font-weight: bold; padding: 3px; }");

// Every close button calls accept(), so a window closed with it returns Accepted.
controls::TQexCardsButton* closeButton(QDialog* d, const QString& text) {
  auto* b = new controls::TQexCardsButton(text);
  b->setMinimumSize(120, 32);
  QObject::connect(b, &QPushButton::clicked, d, &QDialog::accept);
  return b;
}

// Word wrap lets a long text break instead of widening the window. The colour goes in as a style
// sheet so that it takes precedence over the palette.
QLabel* heading(const QString& text, int pixels, const QColor& colour) {
  auto* l = new QLabel(text);
  QFont f(QStringLiteral("Comic Neue"));
  f.setBold(true);
  f.setPixelSize(pixels);
  l->setFont(f);
  l->setAlignment(Qt::AlignCenter);
  l->setStyleSheet(QStringLiteral("color: %1;").arg(colour.name()));
  l->setWordWrap(true);
  return l;
}

// An animated GIF of the pictures (the window-graphics pack's with `pack` set), playing
// when `animate` is on and standing at frame `rest` otherwise; nullptr when missing.
QLabel* gifLabel(const platform::Resources& res, const QString& name, const QString& pack,
                 bool animate, int rest, QWidget* parent) {
  // A failed load or an empty GIF gives nullptr, and every caller then skips that decoration.
  QByteArray gif;
  if (!platform::LoadPackGif(res, name, pack, gif) || gif.isEmpty()) return nullptr;
  auto* label = new QLabel(parent);
  label->setObjectName(name);
  // The buffer and the movie are children of the label, so deleting the label, as done just below,
  // frees all three. The movie reads its frames from the buffer, which therefore has to live as
  // long as the movie.
  auto* buffer = new QBuffer(label);
  buffer->setData(gif);
  buffer->open(QIODevice::ReadOnly);
  auto* movie = new QMovie(buffer, QByteArray(), label);
  if (!movie->isValid()) {
    delete label;
    return nullptr;
  }
  label->setMovie(movie);
  if (animate) {
    movie->start();
  } else {
    // The resting frame is clamped into the GIF's range: rest 25 on a 10-frame GIF stands at frame
    // 9. A movie that reports 0 frames gets frame 0.
    movie->jumpToFrame(std::clamp(rest, 0, std::max(0, movie->frameCount() - 1)));
  }
  // The label takes the size of the current frame, so callers can place it by its top-left corner
  // and centre it by its width.
  label->resize(movie->currentImage().size());
  return label;
}

// The scroll picture stretched under its children: the parchment of the text areas.
class ScrollPicture : public QWidget {
 public:
  ScrollPicture(const QImage& scroll, QWidget* parent) : QWidget(parent), FScroll(scroll) {}

 protected:
  // Without a picture nothing is painted and the parent's background shows. The image is stretched
  // over the whole widget without keeping its aspect ratio.
  void paintEvent(QPaintEvent*) override {
    if (FScroll.isNull()) return;
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(rect(), FScroll);
  }

 private:
  QImage FScroll;
};

// A missing GSvitok gives a null image, which both ScrollPicture and ResultPicture skip when
// painting.
QImage scrollPicture(const WindowStyle& style) {
  QImage img;
  platform::LoadPackPng(styleResources(style), QStringLiteral("GSvitok"), QString(), img);
  return img;
}

// The close button in the middle of the bottom row, the window's icon (when the pack
// has it) at the row's left.
QHBoxLayout* bottomRow(QWidget* button, AnimatedIcon* icon) {
  auto* row = new QHBoxLayout;
  if (icon) row->addWidget(icon);
  row->addStretch(1);
  row->addWidget(button);
  row->addStretch(1);
  // The spacing repeats the icon's width on the right, so the two stretches centre the button
  // across the row.
  if (icon) row->addSpacing(AnimatedIcon::kFrameSize);
  return row;
}

}  // namespace

TFormTopTen::TFormTopTen(words::Language language, const std::filesystem::path& playerFile,
                         bool network, QWidget* parent, const WindowStyle& style, bool animate)
    : QDialog(parent) {
  setWindowTitle(wordText(Entry::TopTen, language));
  auto* v = new QVBoxLayout(this);
  // The champions are written on the scroll: the heading of the mode, the column titles,
  // then ten rows, the first three in red and the others in navy.
  auto* scroll = new ScrollPicture(scrollPicture(style), this);
  scroll->setObjectName(QStringLiteral("TopTenScroll"));
  scroll->setMinimumSize(420, 400);
  auto* grid = new QGridLayout(scroll);
  grid->setContentsMargins(48, 34, 48, 34);
  grid->setVerticalSpacing(2);
  auto cell = [](const QString& text, const QColor& colour, int pixels, bool bold,
                 Qt::Alignment align) {
    auto* l = new QLabel(text);
    QFont f(QStringLiteral("DejaVu Serif"));
    f.setPixelSize(pixels);
    f.setBold(bold);
    l->setFont(f);
    l->setAlignment(align | Qt::AlignVCenter);
    l->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(colour.name()));
    return l;
  };
  auto* head = cell(wordText(network ? Entry::HeadingNetGames : Entry::HeadingLocalGames, language),
                    QColor(0x80, 0x00, 0x00), 16, true, Qt::AlignHCenter);
  head->setObjectName(QStringLiteral("TopTenHeading"));
  head->setWordWrap(true);
  grid->addWidget(head, 0, 0, 1, 3);
  const QColor title(0x3b, 0x24, 0x12);
  grid->addWidget(cell(wordText(Entry::TopTen, language), title, 14, true, Qt::AlignLeft), 1, 1);
  grid->addWidget(cell(wordText(Entry::TopTenScore, language), title, 14, true, Qt::AlignRight), 1,
                  2);
  files::PlayerFileStore store(playerFile);
  const auto file = store.load();
  // A missing or unreadable player file gives empty entries, so all ten numbered rows still
  // appear.
  for (int i = 1; i <= files::kTopTenEntries; ++i) {
    const std::string entry = file ? file->topTen(i) : std::string();
    // Each entry has fixed-width fields: bytes 0 to 19 are the name in Windows-1251 and bytes 20
    // to 25 are the score. A shorter entry leaves a field blank; a 22-byte entry, for example,
    // shows a name but no score.
    const QString name = entry.size() >= 20 ? fromCp1251(entry.substr(0, 20)).trimmed() : QString();
    const QString score =
        entry.size() >= 26 ? QString::fromLatin1(entry.substr(20, 6).c_str()).trimmed() : QString();
    const QColor colour = i <= 3 ? QColor(200, 0, 0) : QColor(0, 0, 128);
    // Ranks go to grid row i + 1 because row 0 holds the heading and row 1 the column titles.
    grid->addWidget(cell(QStringLiteral("%1.").arg(i), colour, 15, true, Qt::AlignRight), i + 1, 0);
    grid->addWidget(cell(name, colour, 15, true, Qt::AlignLeft), i + 1, 1);
    grid->addWidget(cell(score, colour, 15, true, Qt::AlignRight), i + 1, 2);
  }
  grid->setColumnStretch(1, 1);
  grid->setColumnMinimumWidth(0, 34);
  v->addWidget(scroll);
  // Two animations under the scroll: the cards and the emblem of the mode's club.
  const platform::Resources& res = styleResources(style);
  auto* bottom = new QHBoxLayout;
  // A missing GIF leaves its side empty, and the stretches still centre the OK button.
  if (QLabel* cards = gifLabel(res, QStringLiteral("GClubC"), QString(), animate, 0, this))
    bottom->addWidget(cards);
  bottom->addStretch(1);
  bottom->addWidget(closeButton(this, QStringLiteral("OK")));
  bottom->addStretch(1);
  if (QLabel* club = gifLabel(res, network ? QStringLiteral("GClubG") : QStringLiteral("GClubF"),
                              QString(), animate, 0, this))
    bottom->addWidget(club);
  v->addLayout(bottom);
  FDress = DressWindow(this,
                       {QStringLiteral("TopTen"), windowTitle(), QStringLiteral("GCap430"),
                        QStringLiteral("GLenta380x120")},
                       withLanguage(style, language));
}

TFHistory::TFHistory(words::Language language, const std::filesystem::path& historyFolder,
                     const std::string& playerFileName, QWidget* parent, const WindowStyle& style,
                     int previous)
    : QDialog(parent), FFolder(historyFolder), FPlayerFile(playerFileName) {
  setWindowTitle(wordText(Entry::HistoryOfGames, language));
  setStyleSheet(kWindowStyle);
  auto* v = new QVBoxLayout(this);
  auto* row = new QHBoxLayout;
  auto* list = new QListWidget;
  list->setObjectName(QStringLiteral("ListBox1"));
  list->setFixedWidth(170);
  const files::HistoryStore store{FFolder, FPlayerFile};
  // FFiles keeps the file numbers in the list's order, so list row r maps to FFiles[r].
  FFiles = store.listed();
  for (int number : FFiles) list->addItem(QString::fromStdString(store.listItem(number, language)));
  // With no files, one disabled note fills the list. No row is selected, so the grid stays empty.
  if (FFiles.empty()) {
    list->addItem(wordText(Entry::NoHistoryFiles, language));
    list->setEnabled(false);
  }
  row->addWidget(list);
  SG = new QTableWidget(0, 7);
  SG->setObjectName(QStringLiteral("SG"));
  SG->setHorizontalHeaderLabels(
      {wordText(Entry::HistoryTime, language), wordText(Entry::HistoryDate, language),
       wordText(Entry::HistoryPlayer, language), wordText(Entry::HistoryGames, language),
       wordText(Entry::HistoryResult, language), wordText(Entry::HistoryRating, language),
       wordText(Entry::HistoryType, language)});
  SG->verticalHeader()->hide();
  SG->setEditTriggers(QAbstractItemView::NoEditTriggers);
  SG->setSelectionBehavior(QAbstractItemView::SelectRows);
  SG->setFocusPolicy(Qt::NoFocus);
  SG->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  // The narrow columns of the design take a small font.
  QFont gridFont = SG->font();
  gridFont.setPixelSize(11);
  SG->setFont(gridFont);
  SG->horizontalHeader()->setFont(gridFont);
  SG->verticalHeader()->setDefaultSectionSize(20);
  int gridWidth = 0;
  for (int c = 0; c < 7; ++c) {
    SG->setColumnWidth(c, kColumnWidths[c]);
    gridWidth += kColumnWidths[c];
  }
  // The minimum width is the seven fixed column widths plus the vertical scroll bar and 4 pixels,
  // so every column fits without a horizontal scroll bar.
  SG->setMinimumSize(gridWidth + SG->verticalScrollBar()->sizeHint().width() + 4, 340);
  row->addWidget(SG, 1);
  v->addLayout(row);
  v->addLayout(bottomRow(closeButton(this, QStringLiteral("OK")),
                         makeWindowIcon(style, QStringLiteral("History"), this)));
  // The connection is made before setCurrentRow below, so the first selection already fills the
  // grid. Row -1 maps to no file.
  connect(list, &QListWidget::currentRowChanged, this, [this](int r) {
    if (r >= 0 && static_cast<std::size_t>(r) < FFiles.size())
      showFile(FFiles[static_cast<std::size_t>(r)]);
  });
  if (!FFiles.empty()) {
    // The file numbered `previous` is selected again when it is listed. Any other number falls
    // back to the last listed file.
    const auto at = std::find(FFiles.begin(), FFiles.end(), previous);
    list->setCurrentRow(at != FFiles.end() ? static_cast<int>(at - FFiles.begin())
                                           : static_cast<int>(FFiles.size()) - 1);
  }
  FDress = DressWindow(this,
                       {QStringLiteral("History"), windowTitle(), QStringLiteral("GCap610"),
                        QStringLiteral("GLenta590x116")},
                       withLanguage(style, language));
}

int TFHistory::rowCount() const { return SG->rowCount(); }

void TFHistory::showFile(int number) {
  // FSelected records the number even when the file cannot be read. Emptying the grid first means
  // a failed read leaves it blank.
  FSelected = number;
  SG->setRowCount(0);
  const files::HistoryStore store{FFolder, FPlayerFile};
  const auto bytes = files::readFile(store.file(number));
  if (!bytes) return;
  for (const files::HistoryRow& row : files::historyRows(*bytes)) {
    const int r = SG->rowCount();
    SG->insertRow(r);
    // The player is decoded from Windows-1251 and every column but the time is trimmed. The type
    // word is converted using its own length, so it does not need a terminating null.
    const QString cells[] = {
        QString::fromStdString(row.time),
        QString::fromStdString(row.date).trimmed(),
        fromCp1251(row.player).trimmed(),
        QString::fromStdString(row.games).trimmed(),
        QString::fromStdString(row.result).trimmed(),
        QString::fromStdString(row.rating).trimmed(),
        QString::fromLatin1(files::kindWord(row.kind).data(),
                            static_cast<qsizetype>(files::kindWord(row.kind).size()))};
    for (int c = 0; c < 7; ++c) {
      auto* item = new QTableWidgetItem(cells[c]);
      // Games, result and rating are numbers: right-aligned.
      item->setTextAlignment(c >= 3 && c <= 5 ? Qt::AlignRight | Qt::AlignVCenter
                                              : Qt::AlignLeft | Qt::AlignVCenter);
      SG->setItem(r, c, item);
    }
  }
  // The view ends at the last rows of the file.
  SG->scrollToBottom();
}

namespace {

// The result picture of the end-of-game window: the scroll (unless the pack's background
// shows), the medal of a place among the ten best, and the lines written over it.
class ResultPicture : public QWidget {
 public:
  // The fixed size keeps the pixel positions of the lines, the medal and the bonus row valid.
  static constexpr int kWidth = 450, kHeight = 530;
  ResultPicture(const QImage& scroll, const QImage& medal, const QImage& place, int medalTop,
                QWidget* parent)
      : QWidget(parent), FScroll(scroll), FMedal(medal), FPlace(place), FMedalTop(medalTop) {
    setFixedSize(kWidth, kHeight);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    if (!FScroll.isNull()) p.drawImage(rect(), FScroll);
    if (!FMedal.isNull()) {
      // For a 100-pixel medal the left edge is 173 + 52 − 50 − 7 = 168.
      const int left = 173 + 52 - FMedal.width() / 2 - 7;  // centred on the lines (x 225)
      p.drawImage(left, FMedalTop, FMedal);
      // The place sits on the medal's disc.
      if (!FPlace.isNull())
        p.drawImage(left + (FMedal.width() - FPlace.width()) / 2,
                    FMedalTop + FMedal.height() - FPlace.height() - 15, FPlace);
    }
  }

 private:
  QImage FScroll, FMedal, FPlace;
  int FMedalTop;
};

}  // namespace

TFormEndGame::TFormEndGame(words::Language language, const platform::Resources& res, int place,
                           long long score, Mode mode, QWidget* parent, const WindowStyle& style,
                           bool animate, Extras extras)
    : QDialog(parent) {
  setWindowTitle(wordText(Entry::CompletionOfGame, language));
  // Dressing comes first because captionHeight decides where everything below it starts.
  FDress = DressWindow(this,
                       {QStringLiteral("EndG"), windowTitle(), QStringLiteral("GCap550"),
                        QStringLiteral("GLenta380x120")},
                       withLanguage(style, language));
  const int top = FDress.captionHeight + 8;
  // Only places 1 to 10 count as ranked. Place 0 and places above 10 take the regrets branch.
  const bool ranked = place >= 1 && place <= 10;
  // The lines' colours: purple for the best, maroon for places 2..10, navy otherwise; the
  // result in green.
  const QColor colour = place == 1 ? QColor(0x80, 0x00, 0x80)
                        : ranked   ? QColor(0x80, 0x00, 0x00)
                                   : QColor(0x00, 0x00, 0x80);
  const QColor green(0x00, 0x80, 0x00);
  // Heights of the four lines and of the medal; closer together when the line of a rated
  // cycle's bonus follows.
  const bool bonusLine = mode == Mode::Rating && extras.bonus != 0;
  // With the bonus line, the lines sit at y 80, 120, 160 and 200 and the medal at 240, which
  // leaves y 430 free for the bonus row. Without it, the lines sit at 100, 175, 250 and 325 and
  // the medal at 370.
  const int d = bonusLine ? 80 : 100, e = bonusLine ? 120 : 175, f = bonusLine ? 160 : 250,
            l = bonusLine ? 200 : 325, m = bonusLine ? 240 : 370;
  QImage medal, number;
  if (ranked) {
    platform::LoadPackPng(res, QStringLiteral("GMedal"), QString(), medal);
    // The place is padded to two digits: place 3 loads GPlace03 and place 10 loads GPlace10.
    platform::LoadPackPng(res, QStringLiteral("GPlace%1").arg(place, 2, 10, QLatin1Char('0')),
                          QString(), number);
  }
  // With full graphics no scroll is passed, so the dressed window's background shows behind the
  // lines.
  auto* picture = new ResultPicture(style.fullGraphics ? QImage() : scrollPicture(style), medal,
                                    number, m, this);
  picture->setObjectName(QStringLiteral("ResultPicture"));
  picture->move(10, top);
  auto line = [&](const QString& text, int y, int pixels, const QColor& c) {
    auto* label = new QLabel(text, picture);
    // The object name carries the y, for example "Line175" for the second line without a bonus.
    label->setObjectName(QStringLiteral("Line%1").arg(y));
    QFont font(QString::fromStdString(table::freeFontFamily(style.serif.family)));
    font.setBold(true);
    font.setPixelSize(pixels);
    // A long line in some languages: smaller, so that it stays between x 50 and 400.
    while (font.pixelSize() > 10 && QFontMetrics(font).horizontalAdvance(text) > 350)
      font.setPixelSize(font.pixelSize() - 1);
    label->setFont(font);
    label->setAlignment(Qt::AlignCenter);
    label->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(c.name()));
    // Each label is twice the font's height and centred on y. A 28-pixel line at y 175 spans y 147
    // to 203.
    label->setGeometry(50, y - pixels, 350, pixels * 2);
    return label;
  };
  const QString result = wordText(Entry::ResultPrefix, language) + QString::number(score);
  if (place == 1) {
    line(wordText(Entry::Congratulations, language), d, 32, colour);
    line(wordText(Entry::YourResultTheBest, language), e, 28, colour);
    line(result, f, 28, green);
    // The title of the best: in the account list the Vice-President (the President is the
    // best-rated member); a local game gives none while an account is logged in.
    if (mode == Mode::Rating)
      line(wordText(Entry::BecomeVicePresident, language), l, 22, colour);
    else if (mode == Mode::Network)
      line(wordText(Entry::BecomeBachelor, language), l, 22, colour);
    else if (!extras.accountLoggedIn)
      line(wordText(Entry::BecomeMaster, language), l, 22, colour);
  } else if (ranked) {
    line(wordText(Entry::Congratulations, language), d, 32, colour);
    line(wordText(Entry::GoodResult, language), e, 28, colour);
    line(result, f, 28, green);
    line(wordText(Entry::HitTopTen, language), l, 22, colour);
  } else {
    // Place 0: not among the ten best; above 10: the place in a longer list.
    const QString text = place > 10
                             ? result + QStringLiteral(" ; ") +
                                   wordText(Entry::PlacePrefix, language) + QString::number(place)
                             : result;
    line(wordText(Entry::OurRegrets, language), d, 32, colour);
    line(wordText(Entry::ResultCouldBeBetter, language), e, 20, colour);
    line(text, f, 28, green);
    line(wordText(Entry::NotInTopTen, language), l, 20, colour);
  }
  if (bonusLine) {
    // "You get" and the bonus in yellow with a shadow; a credit that failed says so.
    auto* row = new QWidget(picture);
    row->setObjectName(QStringLiteral("BonusLine"));
    auto* h = new QHBoxLayout(row);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(8);
    QFont font(QString::fromStdString(table::freeFontFamily(style.serif.family)));
    font.setBold(true);
    font.setPixelSize(26);
    auto part = [&](const QString& text, const QString& css, bool shadow) {
      auto* label = new QLabel(text, row);
      label->setFont(font);
      label->setStyleSheet(QStringLiteral("background: transparent; ") + css);
      if (shadow) {
        auto* effect = new QGraphicsDropShadowEffect(label);
        effect->setColor(QColor(0, 0, 0, 220));
        effect->setOffset(2, 2);
        effect->setBlurRadius(2);
        label->setGraphicsEffect(effect);
      }
      h->addWidget(label);
      return label;
    };
    h->addStretch(1);
    part(wordText(Entry::YouGet, language), QStringLiteral("color: #800000;"), false);
    // bonusLine already excludes zero, so any negative bonus takes the other branch. In both
    // branches the label named BonusAmount is the second part.
    if (extras.bonus > 0) {
      part(QString::number(extras.bonus), QStringLiteral("color: #ffff00;"), true)
          ->setObjectName(QStringLiteral("BonusAmount"));
      part(wordText(Entry::Qexs, language), QStringLiteral("color: #800000;"), false);
    } else {
      part(wordText(Entry::NoConnectExclaim, language), QStringLiteral("color: #c00000;"), false)
          ->setObjectName(QStringLiteral("BonusAmount"));
    }
    h->addStretch(1);
    // The row uses the same band from x 50 to 400 as the lines above it.
    row->setGeometry(50, 430, 350, 44);
  }
  // The club's emblem above the animation for the place, which plays once (the good
  // ones) or loops (the bad one); without animations it stands at its resting frame.
  const QString pack = style.fullGraphics ? kWindowGraphicsPack : QString();
  // The club letter is G for a network game, B for a rated one and F for any other.
  const QString club = mode == Mode::Network  ? QStringLiteral("G")
                       : mode == Mode::Rating ? QStringLiteral("B")
                                              : QStringLiteral("F");
  QLabel* emblem =
      gifLabel(res, (style.fullGraphics ? QStringLiteral("Gif") : QStringLiteral("GClub")) + club,
               pack, animate, 0, this);
  // With full graphics the pack's "Gif" emblem is tried first, then the plain GClub one.
  if (!emblem && style.fullGraphics)
    emblem = gifLabel(res, QStringLiteral("GClub") + club, QString(), animate, 0, this);
  if (emblem) emblem->move(527, top + 20);
  const QString name = place == 1 ? QStringLiteral("GEndBest")
                       : ranked   ? QStringLiteral("GEndGood")
                                  : QStringLiteral("GEndBads");
  // Resting frames for the three animations: 25 for the best place, 24 for another ranked place, 3
  // otherwise.
  const int rest = place == 1 ? 25 : ranked ? 24 : 3;
  if (QLabel* animation = gifLabel(res, name, QString(), animate, rest, this)) {
    animation->setObjectName(QStringLiteral("RxGIFAn1"));
    animation->move(480, top + 150);
  }
  auto* ok = closeButton(this, QStringLiteral("OK"));
  ok->setParent(this);
  // The width is 10 pixels of margin, the 450-pixel picture and 180 pixels for the emblem and
  // animation column (x 480 to 527 and beyond). It is never less than the dialog's current minimum
  // width.
  const int width = std::max(minimumWidth(), 10 + ResultPicture::kWidth + 180);
  const int height = top + ResultPicture::kHeight + 50;
  // OK sits near the bottom-right corner, 160 pixels from the right edge and 46 from the bottom.
  ok->setGeometry(width - 160, height - 46, 130, 32);
  if (AnimatedIcon* icon = makeWindowIcon(style, QStringLiteral("EndG"), this)) icon->move(34, 49);
  // The size is fixed only after every child has been placed at its absolute position.
  setFixedSize(width, height);
}

TFormCount::TFormCount(words::Language language, const QString& playerName, const TCount& count,
                       QWidget* parent, const WindowStyle& style, bool animate, Club club)
    : QDialog(parent) {
  setWindowTitle(wordText(Entry::ScoreboardPlayer, language) + QStringLiteral(":  ") + playerName);
  FResources = &styleResources(style);
  const WindowTones tones = windowTones(style.fullGraphics);
  FDress = DressWindow(this, {QStringLiteral("Count"), QStringLiteral("INFO")},
                       withLanguage(style, language));
  // The design places the title at 110, below a caption of up to 100 pixels.
  const int shift = std::max(0, FDress.captionHeight - 100);
  if (!style.fullGraphics) {
    auto* scroll = new ScrollPicture(scrollPicture(style), this);
    // The scroll spans y 98 to 374 before the shift, behind the title and the seven rows.
    scroll->setGeometry(2, 98 + shift, kWidth - 4, 276);
  }
  const QColor text = style.fullGraphics ? tones.text : QColor(0x3b, 0x24, 0x12);
  const QColor value = style.fullGraphics ? QColor(0xff, 0xff, 0x00) : QColor(0x00, 0x00, 0x80);
  auto* title = new QLabel(wordText(Entry::InformationAboutGame, language), this);
  title->setObjectName(QStringLiteral("Label1"));
  QFont tf(QString::fromStdString(table::freeFontFamily(style.serif.family)));
  tf.setBold(true);
  tf.setPixelSize(table::FontSize(20, style.serif.percentage));
  title->setFont(tf);
  title->setAlignment(Qt::AlignCenter);
  title->setStyleSheet(
      QStringLiteral("color: %1; background: transparent;")
          .arg(style.fullGraphics ? tones.heading.name() : QStringLiteral("#8c1c1c")));
  title->setGeometry(10, 110 + shift, 305, 30);
  const std::pair<Entry, QString> rows[] = {{Entry::GeneralNumberOfGames, count.Count_KonAll},
                                            {Entry::RoundInCurrentCycle, count.Count_KonCur},
                                            {Entry::TheInitialScore, count.Count_ScoBeg},
                                            {Entry::TheCurrentScore, count.Count_ScoCur},
                                            {Entry::TheGeneralScore, count.Count_ScoAll},
                                            {Entry::TheInitialRating, count.Count_ReiBeg},
                                            {Entry::TheCurrentRating, count.Count_ReiCur}};
  int r = 0;
  for (const auto& [entry, val] : rows) {
    // Rows are 28 pixels apart starting at 144, so the seventh row sits at 312 + shift.
    const int y = 144 + shift + r * 28;
    auto* caption = new QLabel(wordText(entry, language), this);
    QFont cf = caption->font();
    cf.setPixelSize(12);
    cf.setBold(true);
    // A long caption takes two lines before it gets smaller.
    while (cf.pixelSize() > 9 && QFontMetrics(cf).horizontalAdvance(caption->text()) > 2 * 170)
      cf.setPixelSize(cf.pixelSize() - 1);
    caption->setFont(cf);
    caption->setWordWrap(true);
    caption->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(text.name()));
    caption->setGeometry(16, y, 178, 28);
    // heading() supplies the bold 18-pixel font. Its centred alignment is replaced so the numbers
    // line up on the right.
    auto* v = heading(val, 18, value);
    v->setParent(this);
    v->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(value.name()));
    v->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    v->setObjectName(QStringLiteral("Value%1").arg(r + 1));
    v->setGeometry(196, y, 110, 28);
    ++r;
  }
  // Decoration: the cards' animation, the two emblems of the game's club and the lamp.
  const platform::Resources& res = *FResources;
  if (QLabel* gif = gifLabel(res, QStringLiteral("GGenCount"), QString(), animate, 0, this)) {
    gif->setObjectName(QStringLiteral("GGenCount"));
    gif->move((kWidth - gif->width()) / 2, 374 + shift);
  }
  QStringList emblems;
  // Each club shows two emblems. Tournament and Network repeat one letter.
  switch (club) {
    case Club::Rating: emblems = {QStringLiteral("A"), QStringLiteral("B")}; break;
    case Club::Local: emblems = {QStringLiteral("C"), QStringLiteral("F")}; break;
    case Club::Tournament: emblems = {QStringLiteral("E"), QStringLiteral("E")}; break;
    case Club::Network: emblems = {QStringLiteral("G"), QStringLiteral("G")}; break;
  }
  const int emblemX[2] = {50, 215};
  for (int i = 0; i < 2; ++i) {
    // With full graphics the pack's "Gif" emblem is tried first. Without it, or when it is
    // missing, the plain GClub picture is used.
    QLabel* e = style.fullGraphics ? gifLabel(res, QStringLiteral("Gif") + emblems[i],
                                              kWindowGraphicsPack, animate, 0, this)
                                   : nullptr;
    if (!e) e = gifLabel(res, QStringLiteral("GClub") + emblems[i], QString(), animate, 0, this);
    if (e) e->move(emblemX[i], 418 + shift);
  }
  // The lamp stays hidden until setAccountLamp receives a stage from 1 to 3.
  FLamp = new QLabel(this);
  FLamp->setObjectName(QStringLiteral("AccountLamp"));
  FLamp->setGeometry(16, 376 + shift, 56, 56);
  FLamp->hide();
  auto* ok = closeButton(this, QStringLiteral("OK"));
  ok->setParent(this);
  ok->setMinimumSize(80, 30);
  ok->setGeometry(118, 440 + shift, 90, 30);
  if (AnimatedIcon* icon = makeWindowIcon(style, QStringLiteral("COunt"), this))
    icon->move(kWidth - AnimatedIcon::kFrameSize - 8, 376 + shift);
  // The height grows by the same shift as the content.
  setFixedSize(kWidth, kHeight + shift);
}

void TFormCount::setAccountLamp(int stage) {
  // Stages 1, 2 and 3 give red, yellow and green. Any other stage hides the lamp again.
  if (stage < 1 || stage > 3) {
    FLamp->hide();
    return;
  }
  // The account's picture with the lamp of its stage in the corner.
  static const char* kLamps[] = {"LampR24", "LampY24", "LampG24"};
  QImage account, lamp;
  platform::LoadPackPng(*FResources, QStringLiteral("Account48"), QString(), account);
  platform::LoadPackPng(*FResources, QString::fromLatin1(kLamps[stage - 1]), QString(), lamp);
  // The composite is 56 by 56 pixels: the account picture at the top left and the lamp in the
  // bottom-right corner. A missing picture is left out, not drawn as a blank.
  QImage picture(56, 56, QImage::Format_ARGB32_Premultiplied);
  picture.fill(Qt::transparent);
  QPainter p(&picture);
  if (!account.isNull()) p.drawImage(0, 0, account);
  if (!lamp.isNull()) p.drawImage(56 - lamp.width(), 56 - lamp.height(), lamp);
  p.end();
  FLamp->setPixmap(QPixmap::fromImage(picture));
  FLamp->show();
}

int TFormSpeed::iconInterval(int speed) {
  static constexpr int kIntervals[] = {110, 95, 80, 65, 40, 25};
  // The speed is clamped to 1 to 6 before the lookup. Speed 0 gives 110, speed 9 gives 25, and a
  // faster speed always gives a shorter interval.
  return kIntervals[std::clamp(speed, 1, 6) - 1];
}

TFormSpeed::TFormSpeed(words::Language language, int speed, QWidget* parent,
                       const WindowStyle& style)
    : QDialog(parent), FSpeed(speed) {
  setWindowTitle(wordText(Entry::ChoiceOfSpeed, language));
  setStyleSheet(kWindowStyle);
  setFixedSize(340, 280);
  const WindowTones tones = windowTones(style.fullGraphics);
  auto* v = new QVBoxLayout(this);
  v->addWidget(heading(wordText(Entry::SelectFlightSpeed, language), 16, tones.text));
  auto* slider = new QSlider(Qt::Horizontal);
  slider->setObjectName(QStringLiteral("TrackBar1"));
  slider->setRange(1, 6);
  // The slider shows the clamped speed, while FSpeed keeps the given value until the slider moves.
  slider->setValue(std::clamp(speed, 1, 6));
  slider->setTickPosition(QSlider::TicksBelow);
  v->addWidget(slider);
  auto* labels = new QHBoxLayout;
  for (int i = 1; i <= 6; ++i) {
    auto* l = new QLabel(QString::number(i));
    l->setAlignment(Qt::AlignCenter);
    labels->addWidget(l);
  }
  v->addLayout(labels);
  v->addStretch(1);
  v->addWidget(closeButton(this, QStringLiteral("Ok")), 0, Qt::AlignCenter);
  // The icon at (55, 138), ticking faster for a faster flight.
  AnimatedIcon* icon = makeWindowIcon(style, QStringLiteral("Speed"), this, iconInterval(speed));
  if (icon) icon->move(55, 138);
  // The lambda captures the icon pointer, which may be null when the pack has no icon. FSpeed
  // always follows the slider either way.
  connect(slider, &QSlider::valueChanged, this, [this, icon](int value) {
    FSpeed = value;
    if (icon) icon->setInterval(iconInterval(value));
  });
  FDress =
      DressWindow(this, {QStringLiteral("Speed"), windowTitle()}, withLanguage(style, language));
}

}  // namespace vantorn::app
