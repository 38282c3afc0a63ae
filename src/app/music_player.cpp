/*
 * Plays random tracks from a playlist fetched over HTTP through the platform audio stream, and
 * drives three picture buttons over the main window. start fetches the playlist without blocking
 * and hands the parsed tracks to setPlaylist. setPlaylist resets the state, picks a random track
 * and opens its stream; when there are enough tracks it also builds the buttons and starts the
 * timer. The buttons' callbacks lead to ImagePlayClick, ImageNextClick and ImageVolClick, each of
 * which changes Play, N or Volume and then redraws through drawButtons. The timer polls the stream
 * position and moves to another random track at the end; stop frees the stream and is called by
 * setPlaylist and the destructor.
 */
#include "app/music_player.h"

#include <QContextMenuEvent>
#include <QMouseEvent>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPainter>

#include "app/balloon.h"
#include "platform/resources.h"

namespace vantorn::app {

namespace {
// The playlist is a short text; a larger answer is not a playlist.
constexpr qint64 kMaxPlaylistBytes = 1024 * 1024;
// The volume button: a click right of this raises the volume, at kVolumeDownX or less
// lowers it, in between changes nothing.
constexpr int kVolumeUpX = 34;
// On the 61-pixel button, x from 0 to 25 lowers the volume, 26 to 34 does nothing, and 35 or more
// raises it.
constexpr int kVolumeDownX = 25;
// The buttons' places: x of each, and how far above the window's bottom they stand.
constexpr int kButtonX[3] = {10, 75, 140};
// The buttons' top edge is clientHeight minus 70. For example, with a client height of 600 they
// stand at y 530, which leaves 9 pixels under the 61-pixel buttons.
constexpr int kButtonsAboveBottom = 70;
// place keeps the buttons hidden while the window's scale factor is below this value.
constexpr double kMinScale = 1.5;
}  // namespace

// The click counts only when the release lands inside the button, so a press dragged off the
// button does nothing. The point is in the button's own coordinates, which is what ImageVolClick
// compares with the volume thresholds.
void TPictureButton::mouseReleaseEvent(QMouseEvent* e) {
  if (rect().contains(e->position().toPoint()) && onClick)
    onClick(e->position().toPoint(), e->button());
}

// Accepting the event keeps it from reaching the parent window.
void TPictureButton::contextMenuEvent(QContextMenuEvent* e) { e->accept(); }

void TPictureButton::enterEvent(QEnterEvent*) {
  if (onEnter) onEnter();
}

// The four images come from the resource pack by name; an image that fails to load stays null, and
// drawButtons draws around that. The random engine is seeded once per player, and the timer is
// only connected here: setPlaylist starts it.
TMyMediaPL::TMyMediaPL(const platform::Resources& resources, QWidget* window)
    : QObject(window), FResources(resources), FWindow(window), FRandom(std::random_device{}()) {
  for (auto [image, name] : {std::pair{&FPlay, "MP_Play"}, std::pair{&FPause, "MP_Pause"},
                             std::pair{&FNext, "MP_Next"}, std::pair{&FVol, "MP_Volume"}})
    platform::LoadPackPng(FResources, QString::fromLatin1(name), QString(), *image);
  FTimer.setInterval(kTimerMs);
  connect(&FTimer, &QTimer::timeout, this, [this] { Timer1Timer(); });
}

TMyMediaPL::~TMyMediaPL() { stop(); }

// The timer is stopped first so that Timer1Timer cannot run against a stream that is being freed.
// FStream goes back to 0 so that later calls see no stream.
void TMyMediaPL::stop() {
  FTimer.stop();
  if (FStream) {
    platform::BASS_ChannelStop(FStream);
    platform::BASS_StreamFree(FStream);
    FStream = 0;
  }
  Play = false;
}

void TMyMediaPL::start(const QString& serviceBase) {
  QString root = serviceBase;
  while (root.endsWith(QLatin1Char('/'))) root.chop(1);
  const QUrl url(root + QStringLiteral("/musik/_playlist.html"));
  if (root.isEmpty() || !url.isValid()) {
    if (onReady) onReady();
    return;
  }
  // The network manager is made on the first start only and is owned by the player.
  if (!FNet) FNet = new QNetworkAccessManager(this);
  QNetworkRequest request(url);
  request.setTransferTimeout(30000);
  QNetworkReply* reply = FNet->get(request);
  const QString folder = root + QStringLiteral("/musik/");
  // The reply is the context of this connection, so the connection ends with the reply. Once more
  // than 1 MiB has arrived, the download is aborted; the reply then finishes with an error and no
  // playlist is set.
  connect(reply, &QNetworkReply::downloadProgress, reply, [reply](qint64 got, qint64) {
    if (got > kMaxPlaylistBytes) reply->abort();
  });
  // deleteLater comes first so that the reply is freed on every path. Only an error-free reply
  // with status 200 is parsed, and onReady runs either way. folder is captured by value because
  // start has already returned by the time this runs.
  connect(reply, &QNetworkReply::finished, this, [this, reply, folder] {
    reply->deleteLater();
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (reply->error() == QNetworkReply::NoError && status == 200) {
      const QByteArray doc = reply->readAll();
      setPlaylist(files::parsePlaylist(std::string_view(doc.constData(), size_t(doc.size())),
                                       folder.toStdString()));
    }
    if (onReady) onReady();
  });
}

// The vectors get an empty entry at index 0 so that tracks are numbered 1..Max and N can index
// them directly. An empty track list returns after the reset with no stream and no buttons.
void TMyMediaPL::setPlaylist(const std::vector<files::PlaylistEntry>& tracks) {
  stop();
  URL.assign(1, QString());
  Songs.assign(1, QString());
  Artists.assign(1, QString());
  for (const auto& t : tracks) {
    URL.push_back(QString::fromStdString(t.url));
    Songs.push_back(QString::fromStdString(t.song));
    Artists.push_back(QString::fromStdString(t.artist));
  }
  Max = int(tracks.size());
  // Create needs strictly more tracks than kMinTracksForPlayer. Without it a stream is still
  // opened, but no buttons or timer follow.
  Create = Max > int(files::kMinTracksForPlayer);
  Play = false;
  Volume = kStartVolume;
  if (Max == 0) return;
  // The distribution is inclusive at both ends (1..Max), so the unused index 0 is never picked.
  N = std::uniform_int_distribution<int>(1, Max)(FRandom);
  openTrack(N);
  if (!Create) return;
  // The buttons are built only once; a later playlist reuses them. They start hidden and only
  // place shows them.
  if (!ImagePlay) {
    ImagePlay = new TPictureButton(FWindow);
    ImageNext = new TPictureButton(FWindow);
    ImageVol = new TPictureButton(FWindow);
    ImagePlay->setObjectName(QStringLiteral("ImagePlay"));
    ImageNext->setObjectName(QStringLiteral("ImageNext"));
    ImageVol->setObjectName(QStringLiteral("ImageVol"));
    for (auto* b : {ImagePlay, ImageNext, ImageVol}) {
      b->setFixedSize(kButtonSize, kButtonSize);
      b->setCursor(Qt::PointingHandCursor);
      b->hide();
    }
    ImagePlay->onClick = [this](QPoint, Qt::MouseButton) { ImagePlayClick(); };
    ImageNext->onClick = [this](QPoint, Qt::MouseButton) { ImageNextClick(); };
    ImageVol->onClick = [this](QPoint p, Qt::MouseButton) { ImageVolClick(p.x()); };
    ImagePlay->onEnter = [this] { showTrackBalloon(); };
  }
  drawButtons();
  FTimer.start();
}

// The previous stream is freed before a new one is opened, so one player holds at most one stream.
// The volume from 0 to 100 becomes a factor from 0.0 to 1.0; for example, 50 gives 0.5.
void TMyMediaPL::openTrack(int n) {
  if (FStream) platform::BASS_StreamFree(FStream);
  FStream = platform::BASS_StreamCreateURL(URL[size_t(n)].toUtf8().constData(), 0, 0);
  platform::BASS_ChannelSetAttribute(FStream, platform::BASS_ATTRIB_VOL, float(Volume) / 100.0f);
}

bool TMyMediaPL::buttonsShown() const { return ImagePlay && !ImagePlay->isHidden(); }

// The buttons are moved into a row even when they are hidden, so they already stand right when
// they appear. raise puts them above the window's other children.
void TMyMediaPL::place(double scale, int clientHeight, bool visible) {
  if (!ImagePlay) return;
  const bool show = Create && scale >= kMinScale && visible;
  TPictureButton* buttons[3] = {ImagePlay, ImageNext, ImageVol};
  for (int i = 0; i < 3; ++i) {
    buttons[i]->move(kButtonX[i], clientHeight - kButtonsAboveBottom);
    buttons[i]->setVisible(show);
    if (show) buttons[i]->raise();
  }
}

QString TMyMediaPL::trackText() const {
  // N is 0 until a track has been picked, and then the text is empty.
  if (N < 1 || N > Max) return QString();
  return Artists[size_t(N)] + QStringLiteral("  :  ") + Songs[size_t(N)];
}

// Play is flipped only after the stream call, and the redraw swaps the button's picture between
// the play and pause images.
void TMyMediaPL::ImagePlayClick() {
  if (!Create) return;
  if (Play)
    platform::BASS_ChannelStop(FStream);
  else
    platform::BASS_ChannelPlay(FStream, false);
  Play = !Play;
  drawButtons();
}

// The next track is drawn from all tracks, so the same track can come again. The new track starts
// playing at once, and the balloon names it.
void TMyMediaPL::ImageNextClick() {
  if (!Create || Max < 1) return;
  platform::BASS_ChannelStop(FStream);
  N = std::uniform_int_distribution<int>(1, Max)(FRandom);
  openTrack(N);
  platform::BASS_ChannelPlay(FStream, false);
  Play = true;
  drawButtons();
  showTrackBalloon();
}

// The volume moves in steps of 5 and stays within 0..100; for example, 98 goes up to 100 and 3
// goes down to 0. A click in the dead zone returns without touching the stream or redrawing.
void TMyMediaPL::ImageVolClick(int x) {
  if (x > kVolumeUpX)
    Volume = std::min(100, Volume + kVolumeStep);
  else if (x <= kVolumeDownX)
    Volume = std::max(0, Volume - kVolumeStep);
  else
    return;
  platform::BASS_ChannelSetAttribute(FStream, platform::BASS_ATTRIB_VOL, float(Volume) / 100.0f);
  drawButtons();
}

// This runs every 500 ms. A stream with a length of 0 is skipped. A track counts as ended only
// when the byte position equals the byte length exactly, and then ImageNextClick picks and plays
// another.
void TMyMediaPL::Timer1Timer() {
  if (!Play || !FStream) return;
  const std::uint64_t length = platform::BASS_ChannelGetLength(FStream, platform::BASS_POS_BYTE);
  if (length > 0 && platform::BASS_ChannelGetPosition(FStream, platform::BASS_POS_BYTE) == length)
    ImageNextClick();
}

// While Play is set, the play button shows the pause image. A missing image becomes an empty
// pixmap, and the volume number is painted onto its own image each time.
void TMyMediaPL::drawButtons() {
  if (!ImagePlay) return;
  auto fit = [](const QImage& img) {
    return QPixmap::fromImage(img.isNull() ? QImage() : img.scaled(kButtonSize, kButtonSize));
  };
  ImagePlay->setPixmap(fit(Play ? FPause : FPlay));
  ImageNext->setPixmap(fit(FNext));
  QImage vol = FVol.isNull() ? QImage(kButtonSize, kButtonSize, QImage::Format_ARGB32_Premultiplied)
                             : FVol.scaled(kButtonSize, kButtonSize)
                                   .convertToFormat(QImage::Format_ARGB32_Premultiplied);
  if (FVol.isNull()) vol.fill(QColor(60, 70, 90));
  {
    // The painter lives in its own block so that painting has ended before the image becomes a
    // pixmap.
    QPainter p(&vol);
    QFont f = p.font();
    f.setBold(true);
    f.setPixelSize(15);
    p.setFont(f);
    p.setPen(QColor(255, 230, 120));
    // The number is centred in a 20-pixel band starting 38 pixels down the 61-pixel button.
    p.drawText(QRect(0, 38, kButtonSize, 20), Qt::AlignCenter, QString::number(Volume));
  }
  ImageVol->setPixmap(QPixmap::fromImage(vol));
}

void TMyMediaPL::showTrackBalloon() {
  // The balloon appears only over a visible play button, and only one at a time. FBalloon is a
  // QPointer, so it turns null when the balloon is deleted, and the next call can open a new one.
  if (!ImagePlay || ImagePlay->isHidden() || FBalloon) return;
  const int cut = int(trackText().indexOf(QStringLiteral("  :  ")));
  // The text is split at the five-character separator: the artist is the first line and the title
  // the second.
  FBalloon = new TBalloon(trackText().left(cut), trackText().mid(cut + 5), ImagePlay,
                          BalloonArrow::BottomLeft, BalloonKind::Info, BalloonLook{});
}

}  // namespace vantorn::app
