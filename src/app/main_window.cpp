/*
 * The main window shows one of three screens (intro, menu or table), kept in screen_, and a single
 * Timer1 drives them all: it draws intro frames, animates the menu or, at the table, moves the
 * game on. Every change of core::Game is followed by afterCoreCall. That call sends the new events
 * to a network peer or the tournament relay, lets the Master's memory watch the game, and hands
 * the events to the EventPlayer that shows them. A direct network game runs over one socket
 * through a DirectSession; rated games use AccountSession's waits. startUp must succeed before
 * showIntro, and shutDown saves the settings after the event loop.
 */
#include "app/main_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QCursor>
#include <QDate>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFont>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPainter>
#include <QScreen>
#include <QTcpServer>
#include <QTcpSocket>
#include <QVBoxLayout>

#include <algorithm>
#include <chrono>
#include <thread>

#include "app/about_window.h"
#include "app/account_window.h"
#include "app/balloon.h"
#include "app/dialogs.h"
#include "app/help_pages.h"
#include "app/icon_column.h"
#include "app/level_text.h"
#include "app/notice.h"
#include "app/options_window.h"
#include "app/passport_window.h"
#include "app/questions.h"
#include "app/rated_views.h"
#include "app/small_windows.h"
#include "app/ui_text.h"
#include "app/wait_plate.h"
#include "core/autoplay.h"
#include "core/master_player.h"
#include "files/player_file.h"
#include "platform/resources_builtin.h"
#include "table/backgrounds.h"
#include "table/decks.h"

namespace vantorn::app {

using core::Event;
using words::Entry;

namespace {
// At the table the game moves on at most five times a second; showTable uses 1 ms instead in fast
// runs.
constexpr int kDriverInterval = 200;  // ms between driver ticks during a game
// Fifty ticks a second for the intro and the menu: an intro card's 400-frame lap takes about 8
// seconds when the timer keeps up.
constexpr int kMenuInterval = 20;
constexpr int kSummaryLook = 3000;  // ms an unattended player looks at the summary

// The last folder of the pack lookup: the installed packs when the program runs from an
// installation (<prefix>/bin/vantorn finds <prefix>/share/vantorn/packs), else the program's
// own folder, where the build places them.
QString programPackFolder() {
  // The installed folder is taken only when it exists as a folder. Otherwise the program's own
  // folder is used, whether or not it holds packs.
  const QString beside = QCoreApplication::applicationDirPath();
#ifdef VANTORN_INSTALLED_DATA
  const QString installed =
      QDir::cleanPath(beside + QStringLiteral("/" VANTORN_INSTALLED_DATA "/packs"));
  if (QFileInfo(installed).isDir()) return installed;
#endif
  return beside;
}

}  // namespace

// Same lookup as the pack folder, but the fallback is the help subfolder beside the program,
// returned even if it does not exist.
QString TForm1::helpFolder() {
  const QString beside = QCoreApplication::applicationDirPath();
#ifdef VANTORN_INSTALLED_DATA
  const QString installed =
      QDir::cleanPath(beside + QStringLiteral("/" VANTORN_INSTALLED_DATA "/help"));
  if (QFileInfo(installed).isDir()) return installed;
#endif
  return QDir(beside).filePath(QStringLiteral("help"));
}

namespace {

// Used for the captions of the two table buttons, with the pixel size scaled to the window.
QFont decorFont(int pixels) {
  QFont f(QStringLiteral("Comic Neue"));
  f.setBold(true);
  f.setPixelSize(pixels);
  return f;
}
}  // namespace

// The game starts with a default configuration that startGame and openSession later replace. The
// random engine is seeded once and serves shuffling, card backs and the Master's seeds.
TForm1::TForm1(LaunchOptions options)
    : options_(std::move(options)),
      resources_(platform::builtinResourceLibrary(),
                 QString::fromStdString(options_.dataDir.string()), programPackFolder()),
      game_(core::GameConfig{}),
      random_(std::random_device{}()) {
  setWindowTitle(QStringLiteral("Vantorn"));
  setObjectName(QStringLiteral("TForm1"));

  intro_ = new IntroScreen(resources_, this);
  menu_ = new MenuScreen(resources_, this);
  menu_->hide();
  // The calendar stands on the menu screen. Its tick is also where the news and chat checks
  // run: they join it through calendar_->setTickChecks.
  calendar_ = new CalendarView(resources_, menu_);
  // The lambda is asked each time the calendar needs it, so it always reflects the current
  // geometry, background, language and screen.
  calendar_->setContext([this] {
    return CalendarContext{geometry_, background_, language(), screen_ == Screen::Menu};
  });
  // --date fixes the day only; the time of day keeps running.
  if (options_.date.isValid())
    calendar_->setNow(
        [d = options_.date] { return QDateTime(d, QDateTime::currentDateTime().time()); });
  connect(menu_, &MenuScreen::optionsClicked, this, [this] {
    effects_->PlayEffect(QStringLiteral("WOpenFo"), false, settings_.sound);
    TFormOptions options(settings_, this, windowStyle());
    options.setLevel(level_);
    // Packs are downloaded into the folder above the data folder, which is searched too.
    options.setPacks(&resources_, QString::fromStdString(options_.dataDir.parent_path().string()));
    options.setDownloadBase(QString::fromUtf8(qgetenv("VANTORN_DOWNLOAD_BASE")));
    options.setOnDownloadFinished([this](const QString&, bool ok) {
      effects_->PlayEffect(ok ? QStringLiteral("WToMenK") : QStringLiteral("WWrongs"), false,
                           settings_.sound);
    });
    // The menu speaks a new language at once, while the options are still open.
    const files::Settings before = settings_;
    // The new language is stored and shown at once, even if the dialog is later cancelled; the
    // rejection branch below undoes it.
    connect(&options, &TFormOptions::languageChanged, this, [this](int language) {
      settings_.language = language;
      retext();
      ShowMenu(0);
    });
    // On cancel only the live-applied language is rolled back, to the value kept in before.
    if (options.exec() != QDialog::Accepted) {
      if (settings_.language != before.language) {
        settings_.language = before.language;
        retext();
        ShowMenu(0);
      }
      return;
    }
    // Accepted settings stay in memory even when saving them fails; the failure is only shown.
    settings_ = options.settings();
    if (const auto error = files::saveSettings(options_.dataDir / "Vantorn.ini", settings_))
      notice(wordText(*error, language()));
    // The level file is written only when the level changed. A failed write is logged, and the new
    // level is still used.
    if (options.level() != level_) {
      level_ = options.level();
      if (!files::saveLevel(options_.dataDir / files::kLevelFileName, level_))
        qWarning("the level file could not be written");
    }
    cursors_->setOwn(settings_.ownCursors);
    ApplyWindowSize();  // sizes, cards, fonts and the menu (network play: its players) follow
    retext();
    // Music plays only in attended runs with pauses, and only when its switch is on.
    music_->PlayMusic(settings_.music && !options_.autoplay && !options_.fast);
  });
  connect(menu_, &MenuScreen::topTenClicked, this, [this] {
    effects_->PlayEffect(QStringLiteral("WOpenFo"), false, settings_.sound);
    TFormTopTen(language(), playerFile(), settings_.networkPlay, this, windowStyle()).exec();
  });
  connect(menu_, &MenuScreen::historyClicked, this, [this] {
    effects_->PlayEffect(QStringLiteral("WOpenFo"), false, settings_.sound);
    // historySelection_ goes in and is read back, so the viewer reopens at the file chosen last.
    TFHistory viewer(language(), options_.dataDir / "History", "Vantorn.clb", this, windowStyle(),
                     historySelection_);
    viewer.exec();
    historySelection_ = viewer.selectedFile();
  });
  connect(menu_, &MenuScreen::modeClicked, this, [this] {
    effects_->PlayEffect(QStringLiteral("WOpenFo"), false, settings_.sound);
    // Toggles between modes 2 and 1; any other stored value becomes 2.
    settings_.clubListMode = settings_.clubListMode == 2 ? 1 : 2;
    menu_->setRows(menuRows(), settings_.clubListMode);
  });
  connect(menu_, &MenuScreen::captionColourChanged, this,
          [this](int colour) { settings_.captionColour = colour; });
  connect(menu_, &MenuScreen::rowClicked, this, &TForm1::menuRowChosen);
  // Slot 6 stands for a new player in menuRowChosen.
  connect(menu_, &MenuScreen::newPlayerClicked, this, [this] { menuRowChosen(6); });
  connect(menu_, &MenuScreen::exitClicked, this, &QWidget::close);

  table_ = new table::TableView(this);
  // Enter events on the counter area open the counter balloon in eventFilter.
  table_->counterArea()->installEventFilter(this);
  table_->setGame(&game_);
  table_->setPictures(&pictures_);
  Button7 = new controls::TQexCardsButton(QString(), table_);
  Button8 = new controls::TQexCardsButton(QString(), table_);
  Button7->setObjectName(QStringLiteral("Button7"));
  Button8->setObjectName(QStringLiteral("Button8"));
  Edit1 = new QLineEdit(table_);
  // A chat line holds at most 15 characters.
  Edit1->setMaxLength(15);
  BitBtn1 = new QPushButton(QStringLiteral("\u2709"), table_);
  BitBtn1->installEventFilter(this);
  table_->installEventFilter(this);  // the players' pictures at a tournament table
  Edit1->hide();
  BitBtn1->hide();
  connect(Edit1, &QLineEdit::returnPressed, this, &TForm1::BitBtn1Click);
  connect(BitBtn1, &QPushButton::clicked, this, &TForm1::BitBtn1Click);
  connect(Button7, &QPushButton::clicked, this, &TForm1::Button7Click);
  connect(Button8, &QPushButton::clicked, this, &TForm1::Button8Click);
  connect(table_, &table::TableView::cardClicked, this, &TForm1::ImageCards2MouseUp);
  connect(table_, &table::TableView::faceUpClicked, this, [this](Qt::MouseButton b) {
    if (b == Qt::RightButton) sayCard(table_->scene().faceUp);
  });
  connect(table_, &table::TableView::opponentCardClicked, this,
          [this](int slot, Qt::MouseButton b) {
            // hands[0] are the opponent's cards as shown. Slots are 1-based and are checked
            // against the shown count before indexing.
            const auto& shown = table_->scene().hands[0];
            if (b == Qt::RightButton && slot >= 1 && static_cast<std::size_t>(slot) <= shown.size())
              sayCard(shown[static_cast<std::size_t>(slot - 1)]);
          });

  player_ = new table::EventPlayer(table_, this);
  player_->onEvent = [this](const Event& e) { return onPresentationEvent(e); };
  effects_ = new platform::EffectPlayer(&resources_, this);
  music_ = new platform::MusicPlayer(&resources_, this);
  platform::BASS_Init(-1, 44100, 0, this);
  FMediaPL = new TMyMediaPL(resources_, this);
  FMediaPL->onReady = [this] { placeMedia(); };
  radio_ = new TRadioControl(resources_, this, options_.dataDir,
                             QCoreApplication::applicationDirPath().toStdString());
  radio_->styleProvider = [this] { return windowStyle(); };
  radio_->onMessage = [this](const QString& m) { notice(m); };
  // Timer2 ticks the music once a second on every screen but the table.
  connect(&Timer2, &QTimer::timeout, this, [this] {
    if (screen_ != Screen::Table) music_->tick();
  });

  connect(&Timer1, &QTimer::timeout, this, &TForm1::Timer1Timer);
  connect(&TimerTimer, &QTimer::timeout, this, &TForm1::TimerTimerTimer);
  recorder_ = new media::TGifRecorder(this, &resources_);
  connect(recorder_, &media::TGifRecorder::failed, this,
          [this](const QString& line1, const QString& line2) { notice(line1, line2); });
  connect(recorder_, &media::TGifRecorder::saved, this, [this](const QString& path) {
    if (options_.autoplay) qInfo("vantorn: recorded %s", qPrintable(path));
  });
  // A deal's film ends once its scoring has been drawn.
  connect(player_, &table::EventPlayer::idle, this, [this] {
    if (!dealEnding_) return;
    // dealEnding_ is set when a Scored event is shown while recording. Clearing it first means one
    // idle signal finishes exactly one film.
    dealEnding_ = false;
    recorder_->TakeFrame();
    recorder_->FinishRecording();
  });
  cursors_ = std::make_unique<CursorSet>(resources_, this);
  touch_ = std::make_unique<TouchEffect>(resources_, this);
  QImage plate;
  platform::LoadPackPng(resources_, QStringLiteral("AdvBar3"), QString(), plate);
  waitPlate_ = new WaitPlate(plate, this);

  // The club account: the service addresses (all under --club when given) and the shared
  // login file in the folder above the data folder.
  online::ServiceAddresses addresses = online::ServiceAddresses::builtIn();
  // The result is not checked here, because main has already refused a base that does not rebase.
  if (!options_.club.isEmpty()) online::rebaseAddresses(addresses, options_.club.toStdString());
  account_ = new AccountSession(
      addresses, options_.dataDir.parent_path() / std::string(online::kProfileFileName), this);
  account_->onWriteFailed = [this] {
    effects_->PlayEffect(QStringLiteral("WWrongs"), false, settings_.sound);
  };
  // The column is rebuilt at once only while the menu shows; otherwise ShowMenu rebuilds it when
  // the menu next appears.
  connect(account_, &AccountSession::changed, this, [this] {
    if (screen_ == Screen::Menu) ShowIconColumn();
  });
  setUpOnline();
  setupIconColumn();
}

TForm1::~TForm1() {
  // A joinable std::thread that is destroyed calls std::terminate, so a Master search still
  // running is waited for here.
  if (masterThread_.joinable()) masterThread_.join();
}

// The order matters. Settings and level load first, then --size applies. The player files may
// switch to Russian, and --lang, checked after them, wins over that. A player file that is not
// Valid stops the start: a missing one reports CantFindTheFile, any other failure
// TheIncorrectFile.
bool TForm1::startUp(QString& message) {
  settings_ = files::loadSettings(options_.dataDir / "Vantorn.ini").settings;
  level_ = files::loadLevel(options_.dataDir / files::kLevelFileName);
  if (options_.windowSize >= 1 && options_.windowSize <= 5)
    settings_.windowSize = options_.windowSize;
  for (const char* name : {"Vantorn.clb", "Vantorn.net"}) {
    const auto path = options_.dataDir / name;
    files::PlayerFileStore store(path);
    const files::PlayerCheckResult check = store.check();
    if (check.status != files::PlayerCheck::Valid) {
      const Entry e = check.status == files::PlayerCheck::Missing ? Entry::CantFindTheFile
                                                                  : Entry::TheIncorrectFile;
      message = QString::fromStdString(files::fileErrorMessage(e, path.string(), language()));
      return false;
    }
    if (check.russianEdition) settings_.language = 1;
    // Protected files are only remembered here; the warning about each comes after retext below.
    if (check.isProtected) protectedFiles_.push_back(path);
  }
  if (options_.language >= 0 && options_.language < words::kLanguageCount)
    settings_.language = options_.language;
  // ApplyWindowSize runs only now that window size, language and card choices are final.
  ApplyWindowSize();
  // Own cursors: the arrow on the window, the hand on its buttons and over a playable
  // card, the text beam on the message line.
  cursors_->setOwn(settings_.ownCursors);
  cursors_->applyToWindow(this);
  table_->cursorHook = [this](QWidget* w, bool hand) {
    cursors_->apply(w, hand ? CursorRole::Hand : CursorRole::Arrow);
  };
  // The touch effect before every button's action, when its switch is on.
  for (auto* b : findChildren<controls::TQexCardsButton*>())
    connect(b, &QPushButton::pressed, this, [this] {
      // The switch is read at each press, so changing it later takes effect. Only buttons that
      // existed when startUp ran are connected.
      if (settings_.graphicButtons && !options_.autoplay) touch_->play();
    });
  // The menu's Button9, when present, gets a balloon with the games-in-cycle label and "30".
  if (auto* top = menu_->findChild<QWidget*>(QStringLiteral("Button9")))
    AttachHoverBalloon(top, wordText(Entry::GamesInCycle, language()) + QStringLiteral(":"),
                       QStringLiteral("30"));
  retext();
  // A player file the program may not write: results of its mode will not be saved.
  for (const auto& path : protectedFiles_)
    warn(QString::fromStdString(files::attributesWarning(path.string(), language())));
  // Unattended runs stay silent.
  if (!options_.autoplay && !options_.fast) {
    if (!music_->PrepareMusic()) notice(wordText(Entry::CantCreateMusicFile, language()));
    music_->PlayMusic(settings_.music);
    Timer2.start(1000);
    // The music player and the radio from the club (the radio's list maybe from disk).
    QString base = options_.club;
    // The club base is --club, else VANTORN_DOWNLOAD_BASE, else the built-in default.
    if (base.isEmpty()) base = QString::fromUtf8(qgetenv("VANTORN_DOWNLOAD_BASE"));
    if (base.isEmpty()) base = QString::fromLatin1(online::kDefaultClubBase.data());
    FMediaPL->start(base);
    // The callback may come while the intro is still running; in that case the handover happens
    // when showMenu leaves the intro.
    radio_->startUpCheck(settings_.radioFromDisk, base, [this] {
      if (screen_ != Screen::Intro) radioHandOver();
      placeMedia();
    });
  }
  // The radio's language is set in unattended runs too, which skip the block above.
  radio_->setLanguage(language());
  return true;
}

void TForm1::placeMedia() {
  const bool menu = screen_ == Screen::Menu;
  // Both are placed for the menu or the table layout, from the current geometry.
  FMediaPL->place(geometry_.s(), geometry_.clientHeight(), menu);
  radio_->place(geometry_.clientWidth(), geometry_.clientHeight(), menu);
}

void TForm1::radioHandOver() {
  // Unattended and fast runs leave the music state as it is.
  if (options_.autoplay || options_.fast) return;
  // A usable, enabled radio takes over. The built-in music is switched off, and so is its setting,
  // which shutDown then saves.
  if (radio_->FRadio.CanUse && radio_->FRadio.Enabled) {
    settings_.music = false;
    music_->PlayMusic(false);
  }
  radio_->introLeft();
}

void TForm1::ApplyWindowSize() {
  // loadCards may replace geometry_ when the deck's width class changes, so the table takes its
  // geometry only after it.
  geometry_ = currentGeometry();
  loadCards();
  table_->setGeometryModel(geometry_);
  // The table's own pictures: the small ones at window size 1, the large ones stretched.
  const bool small = settings_.windowSize == 1;
  auto png = [this](const QString& name) {
    QImage img;
    platform::LoadPackPng(resources_, name, QString(), img);
    return img;
  };
  table::TableDecor decor;
  decor.panel = png(small ? QStringLiteral("TabloSm") : QStringLiteral("TabloBg"));
  decor.plateName = png(small ? QStringLiteral("SPYellow") : QStringLiteral("SPYellowB"));
  decor.plateMessage = png(small ? QStringLiteral("SPBlue") : QStringLiteral("SPBlueB"));
  decor.frame = png(small ? QStringLiteral("RamkaBBSm") : QStringLiteral("RamkaBBBg"));
  // The star pictures follow the scale factor, not the window size: a factor of 2 or more takes
  // the large ones.
  const bool bigStars = geometry_.s() >= 2.0;
  decor.starBlack = png(bigStars ? QStringLiteral("ZvezdaX") : QStringLiteral("ZvezdaXSm"));
  decor.starRed = png(bigStars ? QStringLiteral("ZvezdaR") : QStringLiteral("ZvezdaRSm"));
  decor.memoFrame = png(small ? QStringLiteral("RamkaERSm") : QStringLiteral("RamkaERBg"));
  table_->setDecor(decor);
  table::FontRoles fonts;
  fonts.decor = {table::freeFontFamily(settings_.fontDecor), settings_.scaleDecor};
  fonts.serif = {table::freeFontFamily(settings_.fontSerif), settings_.scaleSerif};
  fonts.fixed = {table::freeFontFamily(settings_.fontFixed), settings_.scaleFixed};
  fonts.conew = {table::freeFontFamily(settings_.fontConew), settings_.scaleConew};
  table_->setFonts(fonts);
  // The window cannot be resized; its size comes from the geometry alone.
  setFixedSize(geometry_.clientWidth(), geometry_.clientHeight());
  // The background is reloaded, at the new size, for whichever screen is showing.
  loadBackground(screen_ == Screen::Table);
  layoutControls();
  if (screen_ == Screen::Menu) ShowMenu(0);
  // Games are recorded only in the small window.
  if (!small) settings_.saveGif = false;
  // The saveGif switch cleared above stays off in settings_, so going back to size 1 leaves
  // recording off.
  setupRecorder();
}

void TForm1::setupRecorder() {
  media::RecorderSetup s;
  // Recording is on only with its switch on and the small window.
  s.on = settings_.saveGif && settings_.windowSize == 1;
  s.capture = settings_.gifCapture;
  s.delayMs = settings_.gifDelay;
  s.folder = options_.dataDir / "GIFGame";
  s.language = language();
  s.fontFamily = QString::fromStdString(table::freeFontFamily(settings_.fontDecor));
  // The caption font is the decor family at 20 pixels, scaled by the serif scale.
  s.fontPixels = table::FontSize(20, settings_.scaleSerif);
  recorder_->setup(s);
}

void TForm1::endRecording() {
  // A deal left before its end is still saved.
  if (recorder_->recording()) {
    recorder_->TakeFrame();
    recorder_->FinishRecording();
  }
  dealEnding_ = false;
  // The recorder is restored even when nothing was recording.
  recorder_->RestoreAfterRecording();
}

void TForm1::loadBackground(bool forTable) {
  // The table and the menu each have their own dark-design switch.
  const bool dark = forTable ? settings_.tableDesign2 : settings_.menuDesign2;
  const table::BackgroundLoad b = table::LoadBackground(
      resources_, {settings_.backgroundKind, settings_.backgroundColour, dark},
      settings_.windowSize, QSize(geometry_.clientWidth(), geometry_.clientHeight()));
  // When the dark design cannot be had, both switches go off, not only the one asked for.
  if (b.darkFailed) settings_.menuDesign2 = settings_.tableDesign2 = false;
  // The settings take the kind and colour actually used, so they describe what is shown.
  settings_.backgroundKind = b.used.kind;
  settings_.backgroundColour = b.used.colour;
  if (!b.missingPack.isEmpty())
    notice(wordText(Entry::CantFindTheFile, language()) + " " + b.missingPack);
  background_ = b.picture;
  table_->setBackground(background_);
  QPalette pal = palette();
  pal.setColor(QPalette::Window,
               table::windowColour(settings_.backgroundColour, !background_.isNull(),
                                   !forTable && b.used.dark));
  setPalette(pal);
  setAutoFillBackground(true);
  // Remembered so that showMenu and showTable reload only when the design must change.
  backgroundForTable_ = forTable;
}

void TForm1::notice(const QString& line1, const QString& line2) {
  // Unattended and fast runs never open a window: the text goes to the log, with two lines joined
  // by a blank.
  if (options_.autoplay || options_.fast) {
    qWarning("%s", qPrintable(line2.isEmpty() ? line1 : line1 + " " + line2));
    return;
  }
  ShowNotice(line1, line2, QString(), windowStyle(), this);
}

void TForm1::warn(const QString& text) {
  if (options_.autoplay || options_.fast) {
    qWarning("%s", qPrintable(text));
    return;
  }
  ShowMessage(this, text, QMessageBox::Warning);
}

WindowStyle TForm1::windowStyle() {
  WindowStyle style = windowStyleFrom(settings_, &resources_);
  // The fallback is applied to settings_ first; the user is told only when applyDressFallback
  // accepts it.
  style.onFallback = [this](const DressResult& r) {
    if (!applyDressFallback(r, settings_)) return;
    // Told after the window that fell back has been shown.
    const QString text = dressFallbackNotice(r, language());
    QTimer::singleShot(0, this, [this, text] { notice(text); });
  };
  return style;
}

table::Geometry TForm1::currentGeometry() const {
  // Without a primary screen, the geometry is computed for a 760×500 screen.
  const QSize screen =
      QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->size() : QSize(760, 500);
  return table::Geometry::forSetting(settings_.windowSize, screen.width(), screen.height(),
                                     table::deckNarrow(settings_.cardFaces));
}

int TForm1::PickBack() {
  // The back of today (Monday 1 .. Sunday 7), back 7 when one back is always used, and a
  // random one of ten for the styles that have ten.
  if (settings_.cardBack >= 8 && settings_.cardBack <= 11)
    return std::uniform_int_distribution<int>(1, 10)(random_);
  // Styles 8..11 have already returned above. Example: style 5 with the switch off, on a
  // Wednesday, gives back 3.
  if (settings_.backAlwaysOne) return 7;
  return QDate::currentDate().dayOfWeek();
}

void TForm1::loadCards() {
  // Each missing pack gets its own notice, so one load can show two.
  const table::CardPictures::Report r = pictures_.load(
      &resources_, geometry_.cardWidth(), geometry_.cardHeight(), geometry_.cardClass(),
      table::CardPictures::Choice{settings_.cardFaces, settings_.cardBack, PickBack()});
  for (const auto& [missing, pack] :
       {std::pair{r.deckPackMissing, table::deckPack(settings_.cardFaces)},
        std::pair{r.backPackMissing, std::string("QexCards06B.dll")}}) {
    if (!missing) continue;
    const QString text =
        wordText(Entry::CantFindTheFile, language()) + " " + QString::fromStdString(pack);
    notice(text);
  }
  // The settings follow what could be loaded.
  const bool narrowBefore = table::deckNarrow(settings_.cardFaces);
  settings_.cardFaces = r.used.deck;
  settings_.cardBack = r.used.backStyle;
  if (narrowBefore != table::deckNarrow(settings_.cardFaces)) {
    geometry_ = currentGeometry();
    pictures_.load(
        &resources_, geometry_.cardWidth(), geometry_.cardHeight(), geometry_.cardClass(),
        table::CardPictures::Choice{settings_.cardFaces, settings_.cardBack, PickBack()});
  }
}

void TForm1::layoutControls() {
  const table::Geometry& g = geometry_;
  intro_->setGeometry(0, 0, g.clientWidth(), g.clientHeight());
  table_->setGeometry(0, 0, g.clientWidth(), g.clientHeight());
  // g.place turns a design position and size into the rectangle used at the current window size.
  const table::Rect b7 = g.place(600, 400, 130, 32);
  const table::Rect b8 = g.place(600, 440, 130, 32);
  Button7->setGeometry(b7.left, b7.top, b7.width, b7.height);
  // The message line sits just below the message area, its send button at the right.
  const table::Rect memo = g.place(595, 175, 130, 90);
  const int band = g.ScaleSize(35);
  // The line is vertically centred in a 35-unit band under the message area; with unscaled sizes
  // it starts 1 + (35 − 22) / 2 = 7 below the area. Its width leaves 36 units free at the right
  // for the send button.
  Edit1->setGeometry(memo.left, memo.bottom() + g.ScaleSize(1) + (band - g.ScaleSize(22)) / 2,
                     memo.width - g.ScaleSize(36), g.ScaleSize(22));
  QFont edit = Edit1->font();
  edit.setPixelSize(g.ScaleSize(14));
  Edit1->setFont(edit);
  // The send button is a square as tall as the band, at the area's right edge.
  BitBtn1->setGeometry(memo.right() - band, memo.bottom() + g.ScaleSize(1), band, band);
  Button8->setGeometry(b8.left, b8.top, b8.width, b8.height);
  for (auto* b : {Button7, Button8}) {
    b->setFont(decorFont(g.ScaleSize(15)));
    // A disabled button shows its grey caption; the caption lights up under the pointer;
    // "New buttons" switches the capsule style.
    b->setGrayDis(true);
    b->setLightFont(true);
    b->setColorMouse(QColor(255, 236, 140));
    b->setVell(settings_.newButtons);
  }
}

void TForm1::retext() {
  const words::Language l = language();
  Button8->setText(wordText(Entry::ExitToMenu, l));
  table::TableTexts t;
  // The opponent: the other player in a network game, the program itself otherwise.
  t.names[0] = (networkGame() || tournamentGame()) && !opponentName_.empty()
                   ? fromCp1251(opponentName_)
                   : QString::fromUtf8(words::title(l).data(),
                                       static_cast<qsizetype>(words::title(l).size()));
  // In a local game the program's name plate says which level plays.
  if (!networkGame() && !tournamentGame()) t.names[0] += QStringLiteral(" · ") + levelText(level_);
  // Player names are kept in CP1251 and converted only for display.
  t.names[1] = fromCp1251(current_.name);
  t.round = wordText(Entry::RoundLabel, l);
  t.order = wordText(Entry::TheOrder, l);
  t.oneMoment = wordText(Entry::OneMoment, l);
  t.preliminary = wordText(Entry::PreliminaryResult, l);
  t.result = wordText(Entry::ResultColon, l);
  // The score text is left empty.
  t.score = QString();
  table_->setTexts(t);
  account_->waitText = wordText(Entry::PleaseWait, l);
  // updateButtons refreshes the table buttons' captions in the new language.
  updateButtons();
}

void TForm1::showIntro() {
  screen_ = Screen::Intro;
  centreWindow();
  intro_->setLanguage(language());
  intro_->show();
  intro_->raise();
  menu_->hide();
  // The table loses its game while another screen shows; showTable hands it back.
  table_->setGame(nullptr);
  Button7->hide();
  Button8->hide();
  setFocus();
  // Runs that skip the intro go to the menu on the next loop turn, once the window is shown.
  if (options_.autoplay || options_.noIntro || options_.tournament > 0) {
    QTimer::singleShot(0, this, &TForm1::showMenu);
    return;
  }
  // Otherwise every tick draws the next intro frame, until a key or click calls showMenu.
  Timer1.start(kMenuInterval);  // DrawIntro on every tick
}

void TForm1::showMenu() {
  // Only the first leaving of the intro counts a launch and hands over to the radio.
  const bool fromIntro = screen_ == Screen::Intro;
  screen_ = Screen::Menu;
  if (backgroundForTable_) loadBackground(false);  // the menu's design
  intro_->hide();
  table_->setGame(nullptr);
  table_->update();
  Button7->hide();
  Button8->hide();
  ShowMenu(0);
  if (fromIntro) radioHandOver();
  if (!options_.autoplay && !options_.fast) music_->PlayMusic(settings_.music);
  // The same timer now animates the menu.
  Timer1.start(kMenuInterval);
  if (fromIntro) countLaunch();
  // The first showing of the menu checks the news and the chat at once.
  if (!checksStarted_) {
    checksStarted_ = true;
    runChecks(schedule_.menuShownFirst());
  }
  // Unattended modes return before the ordinary start-up login below. Tournament and autoplay runs
  // log in along their own paths; host and join runs do not log in here.
  if (options_.tournament > 0) {
    // Unattended tournament: the lobby, after the start-up login.
    QTimer::singleShot(0, this, [this] {
      if (loginStarted_)
        showTournament();
      else
        startUpLogin([this] { showTournament(); });
    });
    return;
  }
  if (options_.autoplay || options_.hostPort > 0 || options_.joinPort > 0) {
    if (options_.hostPort > 0) {
      const CurrentPlayer p = autoplayPlayer(options_.dataDir / "Vantorn.net");
      QTimer::singleShot(0, this, [this, p] { hostGame(p, options_.hostPort); });
    } else if (options_.joinPort > 0) {
      const CurrentPlayer p = autoplayPlayer(options_.dataDir / "Vantorn.net");
      QTimer::singleShot(0, this, [this, p] { joinGame(p, options_.joinHost, options_.joinPort); });
    } else {
      const CurrentPlayer p = autoplayPlayer(options_.dataDir / "Vantorn.clb");
      QTimer::singleShot(0, this, [this, p] {
        auto start = [this, p] {
          // A rated autoplay run falls back to an ordinary game when StartRatedGame does not start
          // one.
          if (!options_.rated || !StartRatedGame()) startGame(p);
        };
        if (loginStarted_)
          start();
        else
          startUpLogin(start);
      });
    }
    return;
  }
  // The start-up login comes once the menu is painted.
  if (!loginStarted_) QTimer::singleShot(0, this, [this] { startUpLogin(); });
}

void TForm1::startUpLogin(std::function<void()> then) {
  // Only the first call logs in; later calls just run then at once.
  if (loginStarted_) {
    if (then) then();
    return;
  }
  loginStarted_ = true;
  std::optional<online::Profile> given;
  if (!options_.account.isEmpty()) {
    // As the profile file would: blanks, "#" and "$" of the password become "-".
    online::Profile p{toCp1251(options_.account), toCp1251(options_.password)};
    // Example: the password "a b#c" is sent as "a-b-c".
    for (char& c : p.password)
      if (c == ' ' || c == '#' || c == '$') c = '-';
    given = p;
  }
  account_->startUpLogin(given, std::move(then));
}

void TForm1::setupIconColumn() {
  column_ = new TIconColumn(resources_, menu_, cursors_.get());
  // The column acts only through these callbacks, each of which runs with the current settings and
  // language.
  IconColumnActions& a = column_->actions;
  a.sound = [this](const QString& name) { effects_->PlayEffect(name, false, settings_.sound); };
  a.message = [this](const QString& line) { notice(line); };
  a.advertising = [this] { TFormAdv(language(), this, windowStyle()).exec(); };
  a.support = [this] { TFormThank(language(), this, windowStyle()).exec(); };
  a.help = [this] { openHelp(); };
  a.account = [this] { ImAcClick(); };
  a.tournament = [this] { showTournament(); };
  a.worldTopTen = [this] { showWorldTopTen(); };
  a.statistics = [this] { showStatistics(); };
  a.openUrl = [](const QString& url) { return QDesktopServices::openUrl(QUrl(url)); };
  a.storeLinkWindow = [this](const QString& url) {
    TFormStoreLink(language(), url, this, windowStyle()).exec();
  };
  a.saveDialog = [this](const QString& folder, const QString& name, const QString& filter) {
    return QFileDialog::getSaveFileName(this, wordText(Entry::Download, language()),
                                        QDir(folder).filePath(name), filter);
  };
  // Downloads are only logged, and only in unattended runs.
  a.downloaded = [this](bool ok, const QString& path) {
    if (options_.autoplay)
      qInfo("vantorn: download %s %s", ok ? "saved" : "failed", qPrintable(path));
  };
}

void TForm1::ShowIconColumn() {
  IconColumnSetup setup;
  setup.clientWidth = geometry_.clientWidth();
  setup.sizeFactor = geometry_.s();
  setup.background = background_;
  setup.language = language();
  setup.downloadLink = downloadLink_;
  setup.storeLink = storeLink_;
  setup.account = account_->state();
  setup.nick = fromCp1251(account_->user.Nick);
  setup.downloadFolder = QString::fromStdString(options_.dataDir.string());
  column_->ShowIconColumn(setup);
}

void TForm1::ImAcClick() {
  // Opened from the icon, the account window has rated play off; StartRatedGame sets the flag
  // before opening the same window.
  account_->playRatingEnabled = false;
  showAccountWindow();
}

void TForm1::showAccountWindow() {
  const online::AccountState before = account_->state();
  const std::string nick = account_->user.Nick;
  TFAcc1 window(*account_, language(), resources_, this, windowStyle());
  window.exec();
  // The column is rebuilt only when the window changed the login state or the nick.
  if (account_->state() != before || account_->user.Nick != nick) ShowIconColumn();
}

bool TForm1::StartRatedGame() {
  AccountSession& a = *account_;
  a.playRatingEnabled = true;
  a.ratedGameRunning = false;
  // An unattended run cannot tick the box itself. Logged in, it switches to rated play directly;
  // not logged in, it stays as it is, and the check below refuses the rated game.
  if (options_.autoplay) {
    // An unattended player ticks "Play global rating" as a person would.
    if (a.loggedIn()) a.setState(online::AccountState::RatedPlay);
  } else {
    showAccountWindow();
  }
  // The flag is on only while the account window is open.
  a.playRatingEnabled = false;
  // Any state but RatedPlay after the window means no rated game; the caller then decides what to
  // do.
  if (a.state() != online::AccountState::RatedPlay) return false;
  const online::TQexUser user = a.user;
  const std::string url = a.accountUrl();
  QPointer<TForm1> self(this);
  // The write-failed callback does not touch the window directly. It queues its call onto qApp's
  // thread, and that call does nothing once the QPointer has become null.
  const online::RatedStart r = a.wait<online::RatedStart>(
      [&](online::ServiceClient& c) {
        return online::startRatedGame(
            c, url, user, 1,
            [self] {
              QMetaObject::invokeMethod(
                  qApp,
                  [self] {
                    if (self && self->account_->onWriteFailed) self->account_->onWriteFailed();
                  },
                  Qt::QueuedConnection);
            },
            [](int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); });
      },
      this);
  // A failed start shows the connection error and sets the account to not logged in.
  if (!r.ok) {
    notice(wordText(Entry::CouldNotConnectToServer, language()));
    a.setState(online::AccountState::NotLoggedIn);
    return false;
  }
  // The kept record is where the cycle stood before this game. FinishGame adds the game's result
  // to its Score, and finishRatedGame reports against it.
  ratedKept_ = r.kept;
  a.game = r.kept;
  a.gameOk = true;
  a.ratedGameRunning = true;
  CurrentPlayer p;
  // Slot 7 marks a rated player; ratedGame and FinishGame test for it.
  p.slot = 7;
  p.name = a.user.Nick;
  p.rating = r.kept.Rating;
  p.games = r.kept.Kon;
  p.score = r.kept.Score;
  startGame(p);
  return true;
}

bool TForm1::askRepeat(const QString& text) {
  // An unattended run logs the question and answers yes three times: calls 1 to 3 return true, the
  // fourth returns false. Callers reset the counter before their loops.
  if (options_.autoplay) {
    qWarning("%s", qPrintable(text));
    return ++unattendedRepeats_ <= 3;
  }
  return QMessageBox::question(this, QStringLiteral("Vantorn"),
                               text + "\n" + wordText(Entry::Repeat, language())) ==
         QMessageBox::Yes;
}

bool TForm1::finishRatedGame(std::int32_t result, std::int32_t cycleScore) {
  AccountSession& a = *account_;
  const online::TQexUser user = a.user;
  const std::string url = a.accountUrl();
  // The place survives the exchange: the server's answer replaces a.game, but Place is put back.
  const std::int32_t place = a.game.Place;
  bool cycleDone = false;
  unattendedRepeats_ = 0;
  // Repeated until the server answers ok or the question is answered no; even a failed answer
  // replaces a.game.
  for (;;) {
    const online::RatedEnd r = a.wait<online::RatedEnd>(
        [&](online::ServiceClient& c) {
          return online::endRatedGame(c, url, user, ratedKept_, 1, result, cycleScore);
        },
        this);
    a.game = r.game;
    a.game.Place = place;
    if (r.ok) {
      cycleDone = r.cycleComplete;
      break;
    }
    // Declining leaves cycleDone false, so no account-list entry follows.
    if (!askRepeat(wordText(Entry::CouldNotConnectToServer, language()))) break;
  }
  a.ratedGameRunning = false;
  return cycleDone;
}

void TForm1::enterAccountCycle(std::int32_t cycleScore) {
  AccountSession& a = *account_;
  const online::TQexUser user = a.user;
  const std::string gamesUrl = a.gamesUrl(), url = a.accountUrl();
  unattendedRepeats_ = 0;
  for (;;) {
    const online::CycleEntry e = a.wait<online::CycleEntry>(
        [&](online::ServiceClient& c) {
          return online::enterCycle(c, gamesUrl, url, user, cycleScore);
        },
        this);
    if (e.ok) {
      // The balance is taken only when the answer carries one.
      if (e.balance) a.user.R04 = static_cast<std::int32_t>(*e.balance);
      const int place = static_cast<int>(e.place);
      if (options_.autoplay) {
        qWarning("vantorn: account list place %d, score %d, bonus %d Qexs, balance %d", place,
                 cycleScore, e.bonus, a.user.R04);
        return;
      }
      // Place 1 sounds best and places 2..10 good; anything else, 0 and negatives included, sounds
      // bad.
      effects_->PlayEffect(place == 1                 ? QStringLiteral("WFiBest")
                           : place > 0 && place <= 10 ? QStringLiteral("WFiGood")
                                                      : QStringLiteral("WFiBads"),
                           false, settings_.sound);
      // The window shows the bonus of the place, or that it could not be credited.
      TFormEndGame::Extras extras;
      extras.bonus = e.bonus;
      TFormEndGame(language(), resources_, place, cycleScore, TFormEndGame::Mode::Rating, this,
                   windowStyle(), settings_.gifAnimation, extras)
          .exec();
      return;
    }
    // Refusing to repeat leaves without showing the end window.
    if (!askRepeat(wordText(Entry::UnableToWriteResult, language()))) return;
  }
}

CurrentPlayer TForm1::autoplayPlayer(const std::filesystem::path& file) const {
  // Play as the named player: a registered one if the club has him, else a new one.
  const std::string wanted = toCp1251(
      options_.name.isEmpty() ? wordText(Entry::DefaultPlayerName, language()) : options_.name);
  CurrentPlayer p;
  p.name = wanted;
  // Names are compared in CP1251, as stored. Every slot is checked, so when several records carry
  // the name the last one wins; with none, the player stays new with only the name set.
  for (int slot = 1; slot <= files::kPlayerRecords; ++slot)
    if (auto r = readPlayer(file, slot); r && r->name == wanted) p = *r;
  return p;
}

void TForm1::centreWindow() {
  // A window of a fixed size stands in the middle of the screen; full screen fills it.
  QScreen* screen = QGuiApplication::primaryScreen();
  if (!screen || !isWindow()) return;
  const QRect avail = screen->geometry();
  // Size 2 is placed at the screen's top-left corner. Every other size is centred, with offsets
  // rounded by roundEven.
  if (settings_.windowSize == 2)
    move(avail.topLeft());
  else
    move(avail.left() + table::roundEven((avail.width() - frameGeometry().width()) / 2.0),
         avail.top() + table::roundEven((avail.height() - frameGeometry().height()) / 2.0));
}

std::array<std::string, 5> TForm1::menuRows() const {
  std::array<std::string, 5> rows;
  // When the file cannot be loaded, each row is built from an empty record.
  const auto file = files::PlayerFileStore(playerFile()).load();
  for (int k = 1; k <= files::kPlayerRecords; ++k)
    rows[static_cast<std::size_t>(k - 1)] = menuRowText(
        file ? std::string_view(file->record(k)) : std::string_view(), settings_.clubListMode);
  return rows;
}

void TForm1::ShowMenu(int tick) {
  // A non-zero tick only animates the menu already built; 0 rebuilds it from the settings.
  if (tick != 0) {
    menu_->ShowMenu(1);
    return;
  }
  const table::Geometry& g = geometry_;
  centreWindow();
  MenuSetup setup;
  setup.language = language();
  setup.windowSize = settings_.windowSize;
  setup.network = settings_.networkPlay;
  setup.listMode = settings_.clubListMode;
  setup.dark = settings_.menuDesign2;
  setup.captionColour = settings_.captionColour;
  setup.gifAnimation = settings_.gifAnimation;
  setup.newButtons = settings_.newButtons;
  setup.hasBackground = !background_.isNull();
  setup.calendar = calendar_->ShowCalendar();  // the candlesticks make room for it
  setup.fonts.decor = {table::freeFontFamily(settings_.fontDecor), settings_.scaleDecor};
  setup.fonts.serif = {table::freeFontFamily(settings_.fontSerif), settings_.scaleSerif};
  setup.fonts.fixed = {table::freeFontFamily(settings_.fontFixed), settings_.scaleFixed};
  setup.fonts.conew = {table::freeFontFamily(settings_.fontConew), settings_.scaleConew};
  menu_->setBackground(background_);
  menu_->build(g, setup, menuRows());
  menu_->show();
  menu_->raise();
  ShowIconColumn();
  placeMedia();
  placeSignals();
}

void TForm1::menuRowChosen(int slot) {
  CurrentPlayer p;
  // Slots 1..5 are club records, and an unreadable record ends the choice silently. Slot 6 is a
  // new player whose name and password come from the dialog.
  if (slot >= 1 && slot <= 5) {
    const auto r = readPlayer(playerFile(), slot);
    if (!r) return;
    p = *r;
  }
  const bool network = settings_.networkPlay;
  effects_->PlayEffect(QStringLiteral("WOpenFo"), false, settings_.sound);
  TFormPassword dialog(language(), slot == 6 ? QString() : fromCp1251(p.name),
                       fromCp1251(p.password), this, network,
                       QString::fromStdString(settings_.serverAddress),
                       QString::fromStdString(settings_.serverPort), windowStyle());
  dialog.offerLastName(fromCp1251(settings_.lastName));
  // "To receive the IP-addresses" asks the club's echo; "?" opens the router's help page.
  dialog.echoUrl =
      QString::fromStdString(account_->addresses().address(online::ServiceRole::IpEcho));
  dialog.routerHelp = [this] {
    openHelpPage(helpFolder(), language(), QStringLiteral("network"), QStringLiteral("router"),
                 [this](const QString& where) { notice(where); });
  };
  bool client = false;
  // Network play: the connection is made while the dialog stays open behind the waiting
  // window; its Cancel returns to the dialog.
  dialog.onConnect = [&] {
    if (slot == 6) {
      p.slot = 6;
      p.name = toCp1251(dialog.name());
      p.password = toCp1251(dialog.password());
    }
    client = dialog.client();
    settings_.serverPort = dialog.port().toStdString();
    if (client) settings_.serverAddress = dialog.address().toStdString();
    const int port = dialog.port().toInt();
    if (client)
      joinGame(p, dialog.address(), port);
    else
      hostGame(p, port);
    // The waiting window runs modal over the dialog. wait_ points at it only during exec, so
    // socket callbacks can reach it.
    TFormWait wait(language(), !client, &dialog, windowStyle());
    wait_ = &wait;
    const int answer = wait.exec();
    wait_ = nullptr;
    if (answer == QDialog::Accepted) return true;
    // On cancel, the connection and session are dropped and false goes back to the dialog.
    closeConnection();
    session_.reset();
    return false;
  };
  const int answer = dialog.exec();
  // The last typed name is kept even when the dialog is cancelled.
  if (!dialog.lastTypedName().isEmpty()) settings_.lastName = toCp1251(dialog.lastTypedName());
  if (answer != QDialog::Accepted) {
    if (screen_ != Screen::Menu) showMenu();
    return;
  }
  if (!network) {
    if (slot == 6) {
      p.slot = 6;
      p.name = toCp1251(dialog.name());
      p.password = toCp1251(dialog.password());
    }
    startGame(p);
    return;
  }
  // A client's table was already shown by the Answered notice; a server starts its game only now
  // that its user has pressed OK.
  if (!client) beginServerGame();
}

void TForm1::beginServerGame() {
  // Nothing happens without a session, or when the table already shows, as after PeerIntroduced in
  // an unattended run.
  if (!session_ || screen_ == Screen::Table) return;
  showTable();
  // The game number follows the player's count: games + 1.
  game_.startGame(static_cast<std::int32_t>(current_.games + 1),
                  static_cast<std::int32_t>(current_.score));
  game_.deal(shuffle());
  afterCoreCall();
}

void TForm1::showTable() {
  screen_ = Screen::Table;
  if (!backgroundForTable_) loadBackground(true);  // the table's design
  music_->PlayMusic(false);
  intro_->hide();
  menu_->hide();
  placeMedia();
  table_->setGame(&game_);
  table_->show();
  Button7->show();
  Button8->show();
  Button7->raise();
  Button8->raise();
  retext();
  player_->setOptions(
      table::PlayerOptions{options_.fast, settings_.flyCards, settings_.flightSpeed});
  // The message line: a network game only, and only the server's user writes.
  // At a tournament table both seats write.
  const bool network = networkGame() || tournamentGame();
  table_->messages().clear();
  table_->showMessages(network);
  Edit1->setVisible(network);
  BitBtn1->setVisible(network);
  // The client's line stays disabled unless the session allows chat.
  const bool mayWrite = tournamentGame() || (networkGame() && session_->chatEnabled());
  Edit1->setEnabled(mayWrite);
  BitBtn1->setEnabled(mayWrite);
  Edit1->raise();
  BitBtn1->raise();
  Timer1.start(options_.fast ? 1 : kDriverInterval);
}

void TForm1::openSession(const CurrentPlayer& player, net::DirectRole role) {
  current_ = player;
  const bool server = role == net::DirectRole::Server;
  // The game is replaced by one configured for this side's role.
  game_ = core::Game(core::GameConfig{server ? core::Program::NetServer : core::Program::NetClient,
                                      settings_.moveInQueue});
  net::DirectPlayer me;
  me.name = player.name;
  me.gameNumber = static_cast<std::int32_t>(player.games + 1);
  me.generalScore = static_cast<std::int32_t>(player.score);
  session_ = std::make_unique<net::DirectSession>(game_, role, me);
  connect(socket_, &QTcpSocket::readyRead, this, &TForm1::ServerSocket1ClientRead);
  // The end of the connection is judged after the messages that came before it.
  connect(socket_, &QTcpSocket::disconnected, this,
          [this] { player_->whenIdle([this] { socketClosed(); }); });
  // Errors after the connection is up are left to the disconnected signal. Before that, a waiting
  // window is told that no game was found.
  connect(socket_, &QTcpSocket::errorOccurred, this, [this](QAbstractSocket::SocketError) {
    if (!socket_ || socket_->state() == QAbstractSocket::ConnectedState) return;
    if (wait_) {
      wait_->noGames();  // the client found no game; the user can only cancel
      return;
    }
    player_->whenIdle([this] { socketClosed(); });
  });
}

void TForm1::hostGame(const CurrentPlayer& player, int port) {
  current_ = player;
  ServerSocket1 = new QTcpServer(this);
  if (!ServerSocket1->listen(QHostAddress::Any, static_cast<quint16>(port))) {
    qWarning("vantorn: cannot listen on port %d: %s", port,
             qPrintable(ServerSocket1->errorString()));
    // A port that cannot be listened on ends an unattended run with status 1; in an attended run
    // the waiting window is told.
    if (options_.autoplay)
      endRun(1);
    else if (wait_)
      wait_->noGames();
    return;
  }
  connect(ServerSocket1, &QTcpServer::newConnection, this, [this, player] {
    QTcpSocket* s = ServerSocket1->nextPendingConnection();
    if (socket_) {  // one peer at a time
      s->abort();
      s->deleteLater();
      return;
    }
    socket_ = s;
    openSession(player, net::DirectRole::Server);
    // The listener closes after the first peer, so no further connection is accepted.
    ServerSocket1->close();
  });
}

void TForm1::joinGame(const CurrentPlayer& player, const QString& host, int port) {
  current_ = player;
  socket_ = new QTcpSocket(this);
  // The session exists before the connection is asked for, so the connected handler can send its
  // hello.
  openSession(player, net::DirectRole::Client);
  connect(socket_, &QTcpSocket::connected, this, [this] {
    const std::string hello = session_->connected();
    socket_->write(hello.data(), static_cast<qint64>(hello.size()));
  });
  socket_->connectToHost(host, static_cast<quint16>(port));
}

void TForm1::ServerSocket1ClientRead() {
  if (!socket_ || !session_) return;
  // The bytes are read now but applied only once the table is idle. The captured session pointer
  // lets a batch be dropped when the session was replaced or reset in between.
  const QByteArray bytes = socket_->readAll();
  // What the peer sends reaches the game once the table has shown everything before it.
  player_->whenIdle([this, bytes, session = session_.get()] {
    if (!socket_ || session_.get() != session) return;
    const net::SessionOutput out = session_->onBytes(
        std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    // The session's answer goes back to the peer before its notices are acted on.
    if (!out.bytes.empty()) socket_->write(out.bytes.data(), static_cast<qint64>(out.bytes.size()));
    handleNotices(out.notices);
    afterCoreCall();
  });
}

void TForm1::BitBtn1Click() {
  // A tournament table (tour_ with CS) writes through the relay; any other table through the
  // direct session.
  if (tour_ && CS) {
    const std::string bytes = tour_->chat(toCp1251(Edit1->text()));
    if (bytes.empty()) return;
    sendTour(bytes);
    // Shown here in the colour of this program's seat.
    table_->messages().add(tourSeat_, Edit1->text());
    table_->update();
    Edit1->clear();
    return;
  }
  if (!session_ || !socket_) return;
  const std::string text = toCp1251(Edit1->text());
  const std::string bytes = session_->chat(text);
  // An empty result means nothing is sent and the line is kept.
  if (bytes.empty()) return;
  socket_->write(bytes.data(), static_cast<qint64>(bytes.size()));
  // Shown here in the colour of this program's role: maroon for the server.
  table_->messages().add(session_->role() == net::DirectRole::Server ? 1 : 2, Edit1->text());
  table_->update();
  Edit1->clear();
}

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
  // Mouse moves over the table update the hover of the tournament plates.
  if (watched == table_ && event->type() == QEvent::MouseMove)
    tourPlateHover(static_cast<QMouseEvent*>(event)->position().toPoint());
  // A window opening under the pointer (a balloon) takes it off the table although it still
  // stands there: only a pointer that is really away has left.
  if (watched == table_ && event->type() == QEvent::Leave &&
      !table_->rect().contains(table_->mapFromGlobal(QCursor::pos())))
    tourPlateHover(QPoint(-1, -1));
  // One balloon at a time: no new one is made while counterBalloon_ is set. The queued lambda
  // checks again, because two Enter events can queue two creations.
  if (table_ && watched == table_->counterArea() && event->type() == QEvent::Enter &&
      screen_ == Screen::Table && !counterBalloon_) {
    const CounterBalloon b = counterBalloonTexts();
    // Made after the event, as the account icon's balloon.
    QTimer::singleShot(0, this, [this, b] {
      if (!counterBalloon_ && table_)
        counterBalloon_ = new TBalloon(b.title, b.text, table_->counterArea(),
                                       BalloonArrow::TopRight, BalloonKind::Info, BalloonLook{});
    });
  }
  // Digits typed while the send button has the focus may spell the code that shows the
  // opponent's hand face up.
  if (watched == BitBtn1 && session_) {
    if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)
      session_->clearTypedCode();
    if (event->type() == QEvent::KeyPress) {
      const QString t = static_cast<QKeyEvent*>(event)->text();
      // Only single-character key texts count; each completed code toggles the face-up view of the
      // opponent's hand.
      if (t.size() == 1 && session_->typeOnSendButton(t.at(0).toLatin1())) {
        table_->scene().revealTop = !table_->scene().revealTop;
        table_->update();
      }
    }
  }
  // The event is always passed on; the filter only watches.
  return QWidget::eventFilter(watched, event);
}

void TForm1::handleNotices(const std::vector<net::Notice>& notices) {
  for (const net::Notice& n : notices) {
    switch (n.kind) {
      case net::NoticeKind::PeerIntroduced:
        // The server starts the game and deals when its user presses OK in the waiting
        // window (at once when unattended).
        opponentName_ = session_->opponentName();
        if (wait_) {
          wait_->peerConnected();
          break;
        }
        showTable();
        game_.startGame(static_cast<std::int32_t>(current_.games + 1),
                        static_cast<std::int32_t>(current_.score));
        game_.deal(shuffle());
        break;
      case net::NoticeKind::Answered:
        opponentName_ = session_->opponentName();
        // Accepting the waiting window makes onConnect in menuRowChosen return true; then the
        // table opens.
        if (wait_) wait_->accept();
        showTable();
        break;
      case net::NoticeKind::Chat:
        effects_->PlayEffect(QStringLiteral("WToMenK"), false, settings_.sound);
        // The peer's line in the colour of the peer's role.
        table_->messages().add(session_->role() == net::DirectRole::Server ? 2 : 1,
                               fromCp1251(n.text));
        table_->update();
        break;
      case net::NoticeKind::PeerInterrupted: {
        effects_->PlayEffect(QStringLiteral("WWrongs"), false, settings_.sound);
        const QString text = QString::fromStdString(n.text) + " " +
                             wordText(Entry::HasInterruptedGame, language()) + "\n" +
                             wordText(Entry::PressOkForExit, language());
        // The table is left before the message. An unattended run ends with status 3 and returns,
        // so later notices in the batch are not handled.
        leaveTable();
        if (options_.autoplay) {
          qWarning("%s", qPrintable(text));
          endRun(3);
          return;
        }
        notice(text);
        session_.reset();
        showMenu();
        break;
      }
      default: break;  // refused input is only logged by the session
    }
  }
}

void TForm1::socketClosed() {
  // Without a session there is nothing to judge.
  if (!session_) return;
  Edit1->setEnabled(false);
  BitBtn1->setEnabled(false);
  // A deal that is over is scored before the end of the connection is judged: the peer
  // may have summed up the last deal and left before this side's driver came round to it.
  if (game_.state() == core::GameState::DealOver) {
    game_.tick();
    afterCoreCall();
  }
  // closed is given false here and true by closeConnection. Any notice it yields is handled only
  // after the socket is released.
  const auto notice = session_->closed(false);
  if (socket_) socket_->deleteLater();
  socket_ = nullptr;
  if (notice) handleNotices({*notice});
}

void TForm1::closeConnection() {
  if (socket_) {
    // Signals are cut first, so the coming disconnect does not run socketClosed for a close made
    // here; flush sends what is still queued.
    socket_->disconnect(this);
    socket_->flush();
    socket_->disconnectFromHost();
    socket_->deleteLater();
    socket_ = nullptr;
  }
  if (ServerSocket1) {
    ServerSocket1->close();
    ServerSocket1->deleteLater();
    ServerSocket1 = nullptr;
  }
  if (session_) session_->closed(true);
}

void TForm1::endRun(int status) {
  // The exit is posted to the event loop. Until it runs, runEnding_ keeps Button8Click from
  // finishing another game, and the stopped timer keeps the game still.
  exitCode_ = status;
  runEnding_ = true;
  Timer1.stop();
  QTimer::singleShot(0, qApp, [status] { QCoreApplication::exit(status); });
}

void TForm1::startGame(const CurrentPlayer& player) {
  current_ = player;
  // A local game has no session, so afterCoreCall sends nothing to a peer.
  session_.reset();
  showTable();
  game_ = core::Game(core::GameConfig{core::Program::Local, settings_.moveInQueue});
  forgetMaster();
  masterTimes_.clear();
  game_.startGame(static_cast<std::int32_t>(player.games + 1),
                  static_cast<std::int32_t>(player.score));
  game_.deal(shuffle());
  afterCoreCall();
}

core::Permutation TForm1::shuffle() {
  core::Permutation p{};
  // The deck order is the numbers 1..26, shuffled with the window's engine.
  for (int i = 0; i < 26; ++i) p[static_cast<std::size_t>(i)] = i + 1;
  std::shuffle(p.begin(), p.end(), random_);
  return p;
}

void TForm1::afterCoreCall() {
  const core::Events& events = game_.events();
  auto holds = [&events](auto kind) {
    return std::any_of(events.begin(), events.end(), [](const core::Event& e) {
      return std::holds_alternative<decltype(kind)>(e);
    });
  };
  // Every batch of events goes to the peer exactly once, before it is presented.
  if (session_ && socket_) {
    const std::string out = session_->outgoing(events);
    if (!out.empty()) socket_->write(out.data(), static_cast<qint64>(out.size()));
  }
  // The Master's memory belongs to the computer player, which plays on the game itself.
  masterMemory_.observe(game_);
  if (tour_ && CS) {
    const std::string out = tour_->outgoing(events);
    if (!out.empty()) {
      sendTour(out);
      tour_->moved();
    }
    // Seat 1 reports the summed-up game; the clocks and the message line are done.
    if (holds(core::ev::Summary{}) && !tourResultSent_) {
      // The flag keeps the result from being sent again for later batches.
      tourResultSent_ = true;
      sendTour(tour_->result());
      TimerTimer.stop();
      Edit1->setEnabled(false);
      BitBtn1->setEnabled(false);
    }
  }
  // The buttons follow the queue (each ev::Buttons as it is shown); a new game, which
  // announces no buttons of its own, shows its number and the game's buttons at once.
  const bool started = holds(core::ev::GameStarted{});
  player_->take(game_);
  if (started) updateButtons();
}

void TForm1::Timer1Timer() {
  // Each tick does one thing: an intro frame, a menu animation step, or one step of the game.
  if (screen_ == Screen::Intro) {
    intro_->DrawIntro();
    return;
  }
  if (screen_ == Screen::Menu) {
    ShowMenu(1);
    return;
  }
  // While the event player is still showing, or the suit dialog is open, the game waits.
  if (player_->busy() || suitDialogOpen_) return;
  if (tour_ && tourStopped_) return;  // game state 20: nothing more happens at this table
  if (options_.autoplay && tourSumUpDue()) {
    // Seat 2, this side, sums up for the unattended player.
    game_.apply(2, core::Move::sumUp());
    afterCoreCall();
    return;
  }
  if (game_.dealDue()) {
    // Only the local program and the network server deal; the client gets its deals from the peer.
    if (game_.config().program != core::Program::Local &&
        game_.config().program != core::Program::NetServer)
      return;
    if (networkGame() && game_.dealNumber() == 0)
      return;  // the server deals when the peer is there
    game_.deal(shuffle());
  } else if (game_.state() == core::GameState::GameFinished && game_.gameCompleted()) {
    // Unattended play leaves the summary on the table for a moment, as a person would,
    // unless it runs without pauses.
    if (options_.autoplay && !summaryHold_) {
      // summaryHold_ allows one pending timer at a time. The lambda checks again, because the
      // table may have been left in the meantime.
      summaryHold_ = true;
      QTimer::singleShot(options_.fast ? 0 : kSummaryLook, this, [this] {
        summaryHold_ = false;
        if (screen_ != Screen::Table || !game_.gameCompleted()) return;
        if (options_.closeAtSummary)
          close();  // as a player who closes the window instead of pressing the button
        else
          Button8Click();
      });
    }
    return;
  } else if (masterTurn()) {
    return;
  } else if (!(options_.autoplay && core::autoplayStep(game_))) {
    game_.tick();  // the driver: the computer's move, or the scoring of a finished deal
  }
  afterCoreCall();
}

bool TForm1::masterTurn() {
  // Only a local game at Master level asks for the search; otherwise the driver's own move is
  // used.
  if (level_ != files::ComputerLevel::Master || networkGame() ||
      game_.config().program != core::Program::Local)
    return false;
  // While a search runs, the tick does nothing.
  if (masterThinking_) return true;
  const core::SeatView view = core::seatView(game_, 1, masterMemory_);
  if (!core::masterDecides(view)) return false;
  core::MasterOptions o;
  o.clock = [] {
    return static_cast<std::int64_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(
                                         std::chrono::steady_clock::now().time_since_epoch())
                                         .count());
  };
  o.seed = random_();
  masterThinking_ = true;
  // Each request gets a new number. An answer whose number no longer equals masterAsk_ (after
  // forgetMaster or a later request) is dropped.
  const std::uint64_t ask = ++masterAsk_;
  QPointer<TForm1> self(this);
  // The thread owns everything it reads: the view is a copy and the player its own. The
  // answer is handed to the window's thread, which drops it when the window is gone.
  if (masterThread_.joinable()) masterThread_.join();  // a forgotten search, nearly done
  masterThread_ = std::thread([self, view, ask, o = std::move(o)]() mutable {
    const auto clock = o.clock;
    core::MasterPlayer master(std::move(o));
    const std::int64_t start = clock();
    const core::Move move = master.decide(view);
    const std::int64_t took = clock() - start;
    // Only decisions with more than one candidate count as searched for the time report.
    const bool searched = master.lastStats().candidates > 1;
    QCoreApplication* app = QCoreApplication::instance();
    // Without an application object, the answer is dropped.
    if (!app) return;
    QMetaObject::invokeMethod(
        app,
        [self, move, ask, took, searched] {
          if (!self || self->masterAsk_ != ask) return;
          self->masterThinking_ = false;
          // Times are nanoseconds from steady_clock.
          if (searched) self->masterTimes_.push_back(took);
          // Through the gate like every move; a refused one changes nothing and the next
          // tick asks again.
          self->game_.apply(1, move);
          self->afterCoreCall();
        },
        Qt::QueuedConnection);
  });
  return true;
}

void TForm1::forgetMaster() {
  // Bumping masterAsk_ makes any answer still on its way stale, and the memory starts empty.
  ++masterAsk_;
  masterThinking_ = false;
  masterMemory_ = core::SeatMemory{};
}

void TForm1::reportMasterTimes() {
  if (masterTimes_.empty()) return;
  std::vector<std::int64_t> t = masterTimes_;
  masterTimes_.clear();
  // The median is the element at size/2 of the sorted times, the upper one for even counts: times
  // of 1, 2, 3 and 4 ms report a 3 ms median and 4 ms worst.
  std::sort(t.begin(), t.end());
  qInfo("master: %zu decisions searched, time median %.1f ms, worst %.1f ms", t.size(),
        static_cast<double>(t[t.size() / 2]) / 1e6, static_cast<double>(t.back()) / 1e6);
}

void TForm1::Button7Click() {
  if (player_->busy() || suitDialogOpen_) return;
  if (tour_ && tourStopped_) return;
  // Where summing up is due, seat 2 sums up; otherwise the action button's own action runs. A deal
  // that becomes due is dealt at once.
  if (tourSumUpDue())
    game_.apply(2, core::Move::sumUp());
  else
    game_.pressAction();
  if (game_.dealDue()) game_.deal(shuffle());
  afterCoreCall();
}

void TForm1::Button8Click() {
  // After the end of an unattended run nothing more is recorded: the game was.
  if (!game_.gameCompleted() || player_->busy() || finishing_ || runEnding_) return;
  // A tournament stopped without a result goes straight back to the menu, and nothing is recorded.
  if (tour_ && tourStopped_ && !finishing_) {
    // A tournament game that ended without a result: back to the menu.
    tour_.reset();
    leaveTable();
    showMenu();
    return;
  }
  if (!game_.gameCompleted() || player_->busy() || finishing_) return;
  // finishing_ keeps a nested call out while FinishGame's modal windows run.
  finishing_ = true;
  FinishGame();
  finishing_ = false;
}

void TForm1::sayCard(core::Card c) {
  // Voice names: the card code ("XJBl", "XJRd", "XJBk" for the jokers), "Voice" and the
  // language's suffix.
  QString code = QString::fromStdString(c.code());
  // The jokers use fixed voice codes; every other card uses its own code.
  if (c == core::Card::blueJoker()) code = QStringLiteral("XJBl");
  if (c == core::Card::redJoker()) code = QStringLiteral("XJRd");
  if (c == core::Card::blackJoker()) code = QStringLiteral("XJBk");
  // A card without a code is not spoken.
  if (code.isEmpty()) return;
  effects_->SayCard(code + QStringLiteral("Voice") + voiceSuffix(language()));
}

void TForm1::ImageCards2MouseUp(int slot, Qt::MouseButton button) {
  const auto& shown = table_->scene().hands[1];
  // hands[1] are the player's shown cards; slot is 1-based.
  if (slot < 1 || static_cast<std::size_t>(slot) > shown.size()) return;
  if (button == Qt::RightButton) {
    // A right-click speaks the card only while the game runs.
    if (game_.running()) sayCard(shown[static_cast<std::size_t>(slot - 1)]);
    return;
  }
  // Left-clicks are refused in unattended runs, while the table is still showing, and while the
  // suit dialog is open.
  if (button != Qt::LeftButton || options_.autoplay || player_->busy() || suitDialogOpen_) return;
  // The clicked picture's card is looked up in seat 2's hand to get its index there.
  const core::ClickResult played =
      game_.clickCard(game_.hand(2).find(shown[static_cast<std::size_t>(slot - 1)]));
  // The touch effect plays only for a card that was played or that needs a suit.
  if (settings_.graphicCards &&
      (played == core::ClickResult::Played || played == core::ClickResult::NeedSuit))
    touch_->play();
  afterCoreCall();
}

int TForm1::onPresentationEvent(const Event& e) {
  namespace ev = core::ev;
  // The return value goes back to the event player: for a sound it is what PlayEffect returns,
  // otherwise 0.
  if (const auto* b = std::get_if<ev::Buttons>(&e)) {
    showButtons(b->caption, b->enabled, b->exitEnabled);
  } else if (std::holds_alternative<ev::Dealt>(e)) {
    // Each deal starts a new film, with the recorder set up from the current settings.
    setupRecorder();
    recorder_->StartRecording();
  } else if (std::holds_alternative<ev::Scored>(e)) {
    dealEnding_ = recorder_->recording();
  } else if (std::holds_alternative<ev::AskSuit>(e)) {
    // The suit dialog opens after the event has been handled, outside the presentation call;
    // unattended runs never open it.
    if (!options_.autoplay) QTimer::singleShot(0, this, &TForm1::askSuit);
  } else if (const auto* sound = std::get_if<ev::Sound>(&e)) {
    if (options_.fast) return 0;
    const std::string_view name = core::soundName(sound->sound);
    return effects_->PlayEffect(
        QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size())), sound->waits,
        settings_.sound);
  }
  return 0;
}

void TForm1::askSuit() {
  // While the modal dialog is open, the flag holds back the timer, card clicks and Button7.
  suitDialogOpen_ = true;
  TFormMast dialog(language(), this, windowStyle());
  dialog.exec();
  suitDialogOpen_ = false;
  game_.chooseSuit(dialog.chosen());
  afterCoreCall();
}

void TForm1::showButtons(core::ActionCaption caption, bool enabled, bool exitEnabled) {
  // The table is indexed by ActionCaption's value, so its order must follow the enum's.
  static const Entry kCaptions[] = {Entry::ToBegin, Entry::ITake, Entry::Pass, Entry::NextRound,
                                    Entry::SumUpGame};
  Button7->setText(wordText(kCaptions[static_cast<int>(caption)], language()));
  Button7->setEnabled(enabled);
  Button8->setEnabled(exitEnabled);
  // A stopped tournament table leaves only Exit to menu enabled.
  if (tour_ && tourStopped_) {
    Button7->setEnabled(false);
    Button8->setEnabled(true);
  } else if (tourSumUpDue()) {
    Button7->setEnabled(true);  // the table server ended the game: seat 2 sums up too
  }
}

void TForm1::updateButtons() {
  const words::Language l = language();
  const auto& a = game_.actionButton();
  showButtons(a.caption, a.enabled, game_.exitEnabled());
  // The hint shows the game number over the series length, or over 1 at a tournament.
  table_->setGameHint(wordText(Entry::GameCaption, l) + QStringLiteral(": ") +
                      QString::number(game_.gameNumber()) + QStringLiteral(" / ") +
                      QString::number(tournamentGame() ? 1 : files::kSeriesLength));
}

void TForm1::FinishGame(bool closing) {
  // Tournament games finish along their own path.
  if (tour_) {
    finishTournamentGame(closing);
    return;
  }
  const bool network = networkGame();
  // A game is rated only when it is not a network game, the player is in slot 7 and the account is
  // in rated play.
  const bool rated =
      !network && current_.slot == 7 && account_->state() == online::AccountState::RatedPlay;
  const std::int32_t g = game_.outcome().result;
  FinishResult r;
  std::optional<words::Entry> historyError;
  bool cycleDone = false;
  // The score of the account's cycle after this game.
  const std::int32_t cycleScore = ratedKept_.Score + g;
  reportMasterTimes();
  // The table is left before the slow steps, so the film is saved and the timer drops to the
  // menu's pace.
  leaveTable();
  // The slow steps of the end (the online ones) run under the wait plate.
  waitPlate_->ShowWaitPlate(true, wordText(Entry::PleaseWait, language()),
                            {table::freeFontFamily(settings_.fontDecor), settings_.scaleDecor},
                            settings_.scaleSerif);
  if (rated) cycleDone = finishRatedGame(g, cycleScore);
  waitPlate_->ShowWaitPlate(false, {}, {}, 0);
  if (rated) {
    historyError = recordRatedGame(current_.name, g, account_->game.Rating,
                                   options_.dataDir / "History", files::nowStamp());
  } else {
    // Local and network games go to the player file and the history; a network game carries the
    // opponent's name.
    r = finishLocalGame(current_, game_.outcome(), playerFile(), options_.dataDir / "History",
                        files::nowStamp(),
                        network ? files::GameKind::Network : files::GameKind::Local,
                        network ? opponentName_ : std::string());
    historyError = r.historyError;
  }
  {
    online::FinishedGame counted;
    counted.mode = network ? online::GameMode::Network : online::GameMode::Local;
    counted.gameNumber = game_.outcome().gameNumber;
    counted.result = g;
    // A direct connection carries one game.
    counted.host = network && session_->role() == net::DirectRole::Server;
    counted.sessionGames = 1;
    sendGameCounters(counted);
  }
  if (network) closeConnection();
  ++finishedGames_;
  if (options_.autoplay)
    qInfo("vantorn: game %lld over after %d deals",
          static_cast<long long>(game_.outcome().gameNumber),
          static_cast<int>(game_.outcome().deals));
  // Each error is warned about and makes the run's exit code 1.
  for (const auto& err : {historyError, r.playerFileError})
    if (err) {
      warn(wordText(*err, language()));
      exitCode_ = 1;
    }
  // A player file the program may not write keeps its old content: say so after each game.
  if (r.playerFileProtected) warn(wordText(Entry::GameNotSaved, language()));
  const long long n = game_.outcome().gameNumber;
  // A game inside a series plays a sound for a win or a loss; a result of 0 stays silent.
  if (!files::seriesEnded(n)) {
    if (g != 0)
      effects_->PlayEffect(g > 0 ? QStringLiteral("WKoGood") : QStringLiteral("WKoBads"), false,
                           settings_.sound);
  }
  // The end of a series shows a window with the top-ten place, only in attended runs.
  if (r.seriesEnded && !options_.autoplay) {
    const int place = r.topTenPlace;
    effects_->PlayEffect(place == 1  ? QStringLiteral("WFiBest")
                         : place > 0 ? QStringLiteral("WFiGood")
                                     : QStringLiteral("WFiBads"),
                         false, settings_.sound);
    TFormEndGame::Extras extras;
    extras.accountLoggedIn = account_->loggedIn();
    TFormEndGame(language(), resources_, place, r.seriesScore,
                 network ? TFormEndGame::Mode::Network : TFormEndGame::Mode::Local, this,
                 windowStyle(), settings_.gifAnimation, extras)
        .exec();
  }
  // A finished local series goes into the world list under the passport.
  if (r.seriesEnded && !network && !rated && !closing) enterWorldTopTen(r.seriesScore);
  // A completed cycle of the account goes into the account list, with its bonus.
  if (rated && cycleDone && account_->loggedIn()) enterAccountCycle(cycleScore);
  // After every game a rated play falls back to logged in.
  if (account_->state() == online::AccountState::RatedPlay)
    account_->setState(online::AccountState::LoggedIn);
  if (rated && options_.autoplay)
    qWarning("vantorn: rated game %lld result %d rating %s",
             static_cast<long long>(ratedKept_.Kon + 1), g,
             online::ratingText(account_->game.Rating).c_str());
  session_.reset();
  // When the window is closing, the menu is not shown.
  if (closing) {
    screen_ = Screen::Menu;  // the window is closing: nothing more to show
    return;
  }
  // An unattended run ends, with the code gathered so far, when the game limit is reached; an
  // autoplay network run ends after any finished game.
  if ((options_.games > 0 && finishedGames_ >= options_.games) || (network && options_.autoplay)) {
    endRun(exitCode_);
    return;
  }
  showMenu();
}

void TForm1::leaveTable() {
  forgetMaster();
  DrawMoveTimer(1, -1);
  DrawMoveTimer(2, -1);
  tourPlateHover(QPoint(-1, -1));
  endRecording();
  // The timer goes back to the menu's pace.
  Timer1.start(kMenuInterval);
  table_->showMessages(false);
  Edit1->hide();
  BitBtn1->hide();
  table_->setGame(nullptr);
  Button7->hide();
  Button8->hide();
}

void TForm1::contextMenuEvent(QContextMenuEvent* e) {
  // The intro has no context menu.
  if (screen_ == Screen::Intro) return;
  const words::Language l = language();
  const bool onTable = screen_ == Screen::Table;
  // The popup's icons: the built-in pictures "GPopup" + the item's key.
  auto icon = [this](const char* key) {
    QImage img;
    platform::LoadPackPng(resources_, QStringLiteral("GPopup") + QLatin1String(key), QString(),
                          img);
    return QIcon(QPixmap::fromImage(img));
  };
  QMenu PopupMenu1(this);
  PopupMenu1.setObjectName(QStringLiteral("PopupMenu1"));
  QAction* genCount = PopupMenu1.addAction(icon("GenCount"), wordText(Entry::GeneralScore, l));
  QAction* quit = PopupMenu1.addAction(icon("Quit"), wordText(Entry::ExitToMenu, l));
  QAction* changeName = PopupMenu1.addAction(icon("ChangeName"), wordText(Entry::ChangeName, l));
  PopupMenu1.addSeparator();
  QAction* speed = PopupMenu1.addAction(icon("MSpeed"), wordText(Entry::Speed, l));
  QAction* MRadio = PopupMenu1.addAction(icon("MRadio"), wordText(Entry::Radio, l));
  QAction* help = PopupMenu1.addAction(icon("Help"), wordText(Entry::Help, l));
  QAction* about = PopupMenu1.addAction(icon("About"), wordText(Entry::About, l));
  // During a game, the summary included: there "Exit to menu" records the game.
  genCount->setEnabled(onTable);
  quit->setEnabled(onTable);
  // The name can change only while the game is not yet completed.
  changeName->setEnabled(onTable && !game_.gameCompleted());
  // The account's entries: a game on the rating (logged in, not in network play) and the
  // passport of the world lists.
  PopupMenu1.addSeparator();
  QAction* ratedGame = PopupMenu1.addAction(wordText(Entry::PlayGlobalRating, l));
  ratedGame->setEnabled(screen_ == Screen::Menu && account_->loggedIn() && !settings_.networkPlay);
  QAction* passport = PopupMenu1.addAction(wordText(Entry::Passport, l));
  MRadio->setEnabled(radio_->FRadio.CanUse);
  // exec blocks until an entry is chosen, or returns null when the menu is dismissed.
  QAction* chosen = PopupMenu1.exec(e->globalPos());
  if (!chosen) return;
  if (chosen != speed) effects_->PlayEffect(QStringLiteral("WOpenFo"), false, settings_.sound);
  if (chosen == genCount) {
    showScoreWindow();
  } else if (chosen == quit) {
    if (game_.gameCompleted()) {
      Button8Click();
      return;
    }
    const QString question =
        wordText(Entry::LeaveToMainMenuQuestion, l) + "\n" + wordText(Entry::AllDataWillBeLost, l);
    // After a yes, the club place is forfeited (or the tournament relay left), any connection is
    // closed and a rated game's state is dropped, and then the menu returns.
    if (!AskYesNo(this, question, l)) return;
    if (tournamentGame()) {
      leaveRelay();  // the other seat hears "disA"
    } else {
      forfeitClubPlace();
    }
    if (networkGame()) closeConnection();
    // An abandoned rated game stays charged on the club.
    account_->ratedGameRunning = false;
    if (account_->state() == online::AccountState::RatedPlay)
      account_->setState(online::AccountState::LoggedIn);
    session_.reset();
    leaveTable();
    showMenu();
  } else if (chosen == changeName) {
    changePlayerName();
  } else if (chosen == ratedGame) {
    effects_->PlayEffect(QStringLiteral("WOpenFo"), false, settings_.sound);
    StartRatedGame();
  } else if (chosen == passport) {
    effects_->PlayEffect(QStringLiteral("WOpenFo"), false, settings_.sound);
    TFPassport(settings_, language(), resources_, this, windowStyle()).exec();
  } else if (chosen == MRadio) {
    radio_->openWindow(windowStyle());
  } else if (chosen == speed) {
    TFormSpeed window(l, settings_.flightSpeed, this, windowStyle());
    window.exec();
    // The chosen speed applies at once to the event player.
    settings_.flightSpeed = window.speed();
    player_->setOptions(
        table::PlayerOptions{options_.fast, settings_.flyCards, settings_.flightSpeed});
  } else if (chosen == help) {
    openHelp();
  } else if (chosen == about) {
    TFormAbout(l, this, windowStyle()).exec();
  }
}

int TForm1::helpContext() const {
  // The topics: 1 the menu, 2 a deal dealt, 5 a deal in play, 10 a deal over (until the next
  // deal is dealt, the summary included).
  if (screen_ != Screen::Table) return 1;
  const core::GameState st = game_.state();
  // Example: a table in its summary (GameFinished) gives 10; a player to move before the deal's
  // play begins gives 2.
  if (st != core::GameState::PlayerOneToMove && st != core::GameState::PlayerTwoToMove) return 10;
  return game_.phase() == core::DealPhase::InPlay ? 5 : 2;
}

void TForm1::openHelp() {
  // helpHook, when set, takes the topic number in place of the help page.
  if (helpHook) {
    helpHook(helpContext());
    return;
  }
  openHelpPage(helpFolder(), language(), helpTopic(helpContext()), QString(),
               [this](const QString& where) { notice(where); });
}

bool TForm1::ratedGame() const {
  return !networkGame() && !tournamentGame() && current_.slot == 7 &&
         account_->state() == online::AccountState::RatedPlay;
}

CounterBalloon TForm1::counterBalloonTexts() const {
  // A game on the rating stands at the account's place in its cycle; any other at the
  // local count's. A session is one game.
  const long long n = game_.gameNumber();
  // A rated game's cycle place counts from the account's KonL + 1.
  const int cycle = ratedGame()
                        ? online::cyclePlace(static_cast<long long>(account_->game.KonL) + 1)
                        : online::cyclePlace(n);
  return counterBalloon(language(), n, cycle, online::sessionPlace(n, 1), 1);
}

TCount TForm1::scoreCount() const {
  const core::GameOutcome& o = game_.outcome();
  const long long n = game_.gameNumber();
  // Until the game is completed, its result counts as 0.
  const std::int32_t current = game_.gameCompleted() ? o.result : 0;
  TCount c;
  c.Count_KonAll = QString::number(n);
  // (n − 1) % length + 1 numbers the games 1..length within each series, so the first game of the
  // next series is 1 again.
  c.Count_KonCur = QString::number((n - 1) % files::kSeriesLength + 1);
  c.Count_ScoBeg = QString::number(current_.score);
  c.Count_ScoCur = QString::number(current);
  c.Count_ScoAll = QString::number(current_.score + current);
  c.Count_ReiBeg = QString::fromStdString(files::ratingText(current_.rating));
  c.Count_ReiCur = QString::fromStdString(files::ratingText(
      game_.gameCompleted() ? files::updateRating(n, current, n - 1, current_.rating)
                            : current_.rating));
  return ratedGame() ? ratedCount(c, account_->game) : c;
}

void TForm1::showScoreWindow() {
  TFormCount window(language(), fromCp1251(current_.name), scoreCount(), this, windowStyle(),
                    settings_.gifAnimation,
                    ratedGame()     ? TFormCount::Club::Rating
                    : networkGame() ? TFormCount::Club::Network
                                    : TFormCount::Club::Local);
  // accountLamp, when set, supplies the lamp; otherwise the account state's number is used.
  window.setAccountLamp(accountLamp ? accountLamp() : static_cast<int>(account_->state()));
  window.exec();
}

void TForm1::changePlayerName() {
  const words::Language l = language();
  TFormPassword dialog(l, QString(), QString(), this, false, {}, {}, windowStyle());
  dialog.offerLastName(fromCp1251(current_.name));
  if (dialog.exec() != QDialog::Accepted) return;
  if (!dialog.lastTypedName().isEmpty()) settings_.lastName = toCp1251(dialog.lastTypedName());
  current_.name = toCp1251(dialog.name());
  current_.password = toCp1251(dialog.password());
  // A registered player's record takes the new name and password at once.
  if (current_.slot >= 1 && current_.slot <= 5) {
    // Other players, such as a new one in slot 6 or a rated one in slot 7, change only in memory.
    files::PlayerFileStore store(playerFile());
    store.check();
    const std::string record =
        files::formatRecord(current_.name, current_.rating, current_.games, current_.score,
                            files::encodePassword(current_.password));
    const files::StoreOutcome stored = store.finishGame(current_.slot, record, false);
    if (stored.error) warn(wordText(*stored.error, l));
    // The record may have moved among equal ratings: follow it.
    if (const auto file = store.load())
      for (int k = 1; k <= files::kPlayerRecords; ++k)
        if (file->record(k) == record) current_.slot = k;
  }
  ShowMessage(this, wordText(Entry::NameChanged, l) + fromCp1251(current_.name),
              QMessageBox::Information);
  retext();
}

void TForm1::keyReleaseEvent(QKeyEvent* e) {
  // Any key or click ends the intro.
  if (screen_ == Screen::Intro)
    showMenu();
  else if (e->key() == Qt::Key_F1)
    openHelp();
  QWidget::keyReleaseEvent(e);
}

void TForm1::mouseReleaseEvent(QMouseEvent* e) {
  if (screen_ == Screen::Intro) showMenu();
  QWidget::mouseReleaseEvent(e);
}

void TForm1::resizeEvent(QResizeEvent* e) { QWidget::resizeEvent(e); }

void TForm1::closeEvent(QCloseEvent* e) {
  // A game summed up and not yet taken to the menu is recorded as "Exit to menu" would.
  if (screen_ == Screen::Table && game_.gameCompleted() && !player_->busy()) {
    // closing is set, so FinishGame neither shows the menu nor enters the world list.
    FinishGame(true);
    e->accept();
    return;
  }
  // A game counts as running on a table whose game is not yet finished.
  const bool running =
      screen_ == Screen::Table && !(game_.state() == core::GameState::GameFinished);
  if (running && !options_.autoplay) {
    effects_->PlayEffect(QStringLiteral("WOpenFo"), false, settings_.sound);
    const QString question = wordText(Entry::LeaveGameQuestion, language()) + " " +
                             wordText(Entry::AllDataWillBeLost, language());
    if (!AskYesNo(this, question, language())) {
      e->ignore();
      return;
    }
  }
  if (networkGame()) closeConnection();
  const bool tournament = tournamentGame();
  if (tournament) leaveRelay();
  endRecording();
  // Closing during a running game forfeits the club place, except at a tournament; an unattended
  // run then exits with 1.
  if (running && !tournament) {
    forfeitClubPlace();
    if (options_.autoplay) exitCode_ = 1;
  }
  e->accept();
}

void TForm1::forfeitClubPlace() {
  // Leaving a game before its end costs the player his place in the club.
  files::PlayerFileStore store(playerFile());
  store.check();
  // Only slots 1..5 are club records; an error is only logged.
  if (current_.slot >= 1 && current_.slot <= 5)
    if (const auto error = store.removeRecord(current_.slot))
      qWarning("%s", qPrintable(wordText(*error, language())));
}

void TForm1::shutDown() {
  // The music stops; the radio keeps its switch for the next start and frees the stream.
  FMediaPL->stop();
  radio_->playStream(false);
  // A failed radio save is logged, and the settings are still saved after it.
  if (!radio_->save()) qWarning("%s", kRadioSettings);
  platform::BASS_Free();
  if (const auto error = files::saveSettings(options_.dataDir / "Vantorn.ini", settings_)) {
    qWarning("%s", qPrintable(wordText(*error, language())));
    // A failed settings save turns a clean exit into 1 but keeps any other code.
    if (exitCode_ == 0) exitCode_ = 1;
  }
}

}  // namespace vantorn::app
