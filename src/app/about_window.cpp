/*
 * Builds the four small dialogs the header declares, and the credits table the About dialog shows.
 * The credits come from Markdown text compiled into the program: parseCredits turns its table rows
 * into Credit records, and programCredits parses them once and keeps the result for every later
 * call. Each dialog stacks its widgets in a vertical layout using the shared heading, paragraph
 * and OK-button helpers. It takes its texts from wordText in the chosen language, and last of all
 * hands itself to DressWindow, keeping the result for dressResult().
 */
#include "app/about_window.h"

#include <QDesktopServices>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QUrl>
#include <QVBoxLayout>

#include "app/credits_text.h"
#include "app/ui_text.h"
#include "controls/cards_button.h"
#include "online/service_client.h"

namespace vantorn::app {

using words::Entry;

std::vector<Credit> parseCredits(const QString& markdown) {
  std::vector<Credit> rows;
  const QStringList lines = markdown.split(u'\n');
  // A ruler is any table line holding three dashes, such as |---|---|---|. It only separates a
  // table's header row from its body rows.
  auto ruler = [](const QString& line) {
    return line.startsWith(u'|') && line.contains(QStringLiteral("---"));
  };
  for (qsizetype i = 0; i < lines.size(); ++i) {
    const QString line = lines[i].trimmed();
    // Only the part before the first second-level heading is read, so tables under later sections
    // never become credits.
    if (line.startsWith(QStringLiteral("## "))) break;
    // A row followed by a ruler names the columns.
    if (!line.startsWith(u'|') || ruler(line) ||
        (i + 1 < lines.size() && ruler(lines[i + 1].trimmed())))
      continue;
    // For "| Icons | site | CC0 |" the split gives an empty first cell, three cells and an empty
    // last cell. Dropping both ends leaves exactly three.
    QStringList cells = line.split(u'|');
    cells.removeFirst();
    if (!cells.isEmpty() && cells.last().trimmed().isEmpty()) cells.removeLast();
    // Rows with fewer than three cells are skipped, and cells past the third are ignored.
    if (cells.size() < 3) continue;
    auto clean = [](QString s) { return s.remove(u'`').trimmed(); };
    rows.push_back({clean(cells[0]), clean(cells[1]), clean(cells[2])});
  }
  return rows;
}

const std::vector<Credit>& programCredits() {
  // A function-local static is parsed on the first call only, and every caller gets a reference to
  // the same vector.
  static const std::vector<Credit> credits = parseCredits(QString::fromUtf8(kCreditsText));
  return credits;
}

namespace {

QLabel* heading(const QString& text, const WindowStyle& style, int pixels) {
  auto* l = new QLabel(text);
  // Headings use the style's serif family in bold, at the pixel size the caller gives, coloured by
  // the heading tone of the current graphics mode.
  QFont f(QString::fromStdString(style.serif.family));
  f.setBold(true);
  f.setPixelSize(pixels);
  l->setFont(f);
  l->setAlignment(Qt::AlignCenter);
  l->setWordWrap(true);
  l->setStyleSheet(
      QStringLiteral("color: %1;").arg(windowTones(style.fullGraphics).heading.name()));
  return l;
}

QLabel* paragraph(const QString& text, const WindowStyle& style) {
  auto* l = new QLabel(text);
  l->setWordWrap(true);
  l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  l->setStyleSheet(QStringLiteral("color: %1;").arg(windowTones(style.fullGraphics).text.name()));
  return l;
}

controls::TQexCardsButton* okButton(QDialog* d) {
  auto* ok = new controls::TQexCardsButton(QStringLiteral("OK"));
  ok->setObjectName(QStringLiteral("ButtonOk"));
  ok->setMinimumSize(110, 30);
  // The dialog is the receiver, so clicking OK closes it with an accepted result, and the
  // connection ends with the dialog.
  QObject::connect(ok, &QPushButton::clicked, d, &QDialog::accept);
  return ok;
}

QString gameTitle(words::Language l) {
  const std::string_view t = words::title(l);
  // The length is passed explicitly because a string_view need not end with a null character.
  return QString::fromUtf8(t.data(), static_cast<qsizetype>(t.size()));
}

}  // namespace

TFormAbout::TFormAbout(words::Language language, QWidget* parent, const WindowStyle& style)
    : QDialog(parent) {
  setWindowTitle(wordText(Entry::About, language));
  resize(640, 520);
  auto* v = new QVBoxLayout(this);
  v->addWidget(heading(gameTitle(language), style, 28));
  auto* version =
      heading(wordText(Entry::AboutVersion, language) + QLatin1Char(' ') +
                  QString::fromLatin1(online::kProgramVersion.data(),
                                      static_cast<qsizetype>(online::kProgramVersion.size())),
              style, 14);
  version->setObjectName(QStringLiteral("LabelVersion"));
  v->addWidget(version);
  v->addWidget(paragraph(wordText(Entry::AboutGame, language), style));
  v->addWidget(heading(wordText(Entry::AboutCredits, language), style, 15));
  const auto& credits = programCredits();
  // One row per credit and three columns, filled in the same order as the header labels below.
  auto* table = new QTableWidget(static_cast<int>(credits.size()), 3);
  table->setObjectName(QStringLiteral("GridCredits"));
  table->setHorizontalHeaderLabels({wordText(Entry::AboutWhat, language),
                                    wordText(Entry::AboutSource, language),
                                    wordText(Entry::AboutLicence, language)});
  table->verticalHeader()->hide();
  table->setEditTriggers(QAbstractItemView::NoEditTriggers);
  table->setWordWrap(true);
  table->setFocusPolicy(Qt::NoFocus);
  for (int r = 0; r < static_cast<int>(credits.size()); ++r) {
    const Credit& c = credits[static_cast<std::size_t>(r)];
    int col = 0;
    for (const QString& cell : {c.what, c.source, c.licence}) {
      auto* item = new QTableWidgetItem(cell);
      // The tooltip shows the whole cell when the column is too narrow for it.
      item->setToolTip(cell);
      table->setItem(r, col++, item);
    }
  }
  // The first two columns share the free width, while the licence column keeps a fixed 140 pixels.
  table->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
  table->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
  table->setColumnWidth(2, 140);
  // Rows are sized after the cells are filled and word wrap is on, so wrapped text gets its
  // height.
  table->resizeRowsToContents();
  // Stretch factor 1 gives the table all spare height when the dialog grows.
  v->addWidget(table, 1);
  v->addWidget(paragraph(wordText(Entry::AboutOwnArt, language), style));
  v->addWidget(okButton(this), 0, Qt::AlignCenter);
  // Dressing comes after every widget is in the layout, and its result stays available through
  // dressResult().
  FDress =
      DressWindow(this, {QStringLiteral("About"), windowTitle()}, withLanguage(style, language));
}

TFormAdv::TFormAdv(words::Language language, QWidget* parent, const WindowStyle& style)
    : QDialog(parent) {
  setWindowTitle(wordText(Entry::MoreGames, language));
  setMinimumWidth(460);
  auto* v = new QVBoxLayout(this);
  v->addWidget(heading(wordText(Entry::PlayOurOtherGames, language), style, 18));
  for (Entry e : {Entry::AdvertClub, Entry::AdvertNetwork, Entry::AdvertSimulator})
    v->addWidget(paragraph(wordText(e, language), style));
  // The stretch keeps the paragraphs at the top and the OK button at the bottom.
  v->addStretch(1);
  v->addWidget(okButton(this), 0, Qt::AlignCenter);
  FDress = DressWindow(this, {QStringLiteral("Adv"), windowTitle()}, withLanguage(style, language));
}

TFormThank::TFormThank(words::Language language, QWidget* parent, const WindowStyle& style)
    : QDialog(parent) {
  setWindowTitle(wordText(Entry::SupportUs, language));
  setMinimumWidth(460);
  auto* v = new QVBoxLayout(this);
  v->addWidget(heading(wordText(Entry::ThankYouForSupport, language), style, 18));
  for (Entry e : {Entry::SupportReport, Entry::SupportContribute})
    v->addWidget(paragraph(wordText(e, language), style));
  v->addStretch(1);
  v->addWidget(okButton(this), 0, Qt::AlignCenter);
  FDress =
      DressWindow(this, {QStringLiteral("Thank"), windowTitle()}, withLanguage(style, language));
}

TFormStoreLink::TFormStoreLink(words::Language language, const QString& link, QWidget* parent,
                               const WindowStyle& style)
    : QDialog(parent) {
  setWindowTitle(QStringLiteral("\"") + gameTitle(language) + QStringLiteral("\" ") +
                 wordText(Entry::OnGooglePlay, language));
  setMinimumWidth(460);
  auto* v = new QVBoxLayout(this);
  // Read-only, so the address can be selected and copied but not edited.
  auto* address = new QLineEdit(link);
  address->setObjectName(QStringLiteral("EditLink"));
  address->setReadOnly(true);
  v->addWidget(address);
  auto* row = new QHBoxLayout;
  auto* open = new controls::TQexCardsButton(wordText(Entry::StoreLinkOpen, language));
  open->setObjectName(QStringLiteral("ButtonOpen"));
  open->setMinimumSize(180, 30);
  // The link is captured by value because the constructor's reference argument does not outlive
  // it. Each click tries to open it again, and the result of openUrl is not checked.
  connect(open, &QPushButton::clicked, this, [link] { QDesktopServices::openUrl(QUrl(link)); });
  // Stretches on both sides centre the two buttons in the row.
  row->addStretch(1);
  row->addWidget(open);
  row->addWidget(okButton(this));
  row->addStretch(1);
  v->addLayout(row);
  FDress = DressWindow(this,
                       {QStringLiteral("Adv"), windowTitle(), QStringLiteral("GCap300"),
                        QStringLiteral("GLenta280x090"), false},
                       withLanguage(style, language));
}

}  // namespace vantorn::app
