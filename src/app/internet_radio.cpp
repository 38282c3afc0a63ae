/*
 * Keeps the internet radio's settings, its stream and its menu icon, and runs the dialog where a
 * country and a station are picked. startUpCheck clears CanUse, checks for the picture pack and
 * then for a station list, either found on disk or downloaded in the background, and hands the
 * outcome to finishCheck. finishCheck loads the saved settings and may start the stream, but only
 * once introLeft has been called. playStream, toggle, chooseStation and setVolume all work on the
 * one FRadio record and the one FStream handle, and the state-changing calls repaint the icon
 * afterwards. TFRadio reads the list through stationListBytes and changes stations only through
 * TRadioControl.
 */
#include "app/internet_radio.h"

#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QMouseEvent>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPainter>
#include <QPushButton>
#include <QSaveFile>
#include <QVBoxLayout>

#include "app/ui_text.h"
#include "files/file_io.h"
#include "platform/resources.h"

namespace vantorn::app {

using words::Entry;

namespace {
// A station list or settings file larger than this is not one (the real ones are a few kB).
constexpr std::uintmax_t kMaxRadioFile = 1024 * 1024;
// A station-list download is aborted as soon as more than this many bytes have arrived.
constexpr qint64 kMaxListDownload = 1024 * 1024;
constexpr int kIconSize = 48;

// Returns an empty string for an empty path, and also when readFile gives no value (for example a
// missing file or one over kMaxRadioFile).
std::string readSmallFile(const std::filesystem::path& file) {
  return file.empty() ? std::string()
                      : files::readFile(file, kMaxRadioFile).value_or(std::string());
}

QString packName() { return QString::fromLatin1(kRadioPack); }

}  // namespace

// Returns a null image for an index outside the table or a strip that failed to load. Each flag is
// a 14 by 12 frame laid side by side in its strip, so frame 3 starts at x = 42.
QImage radioCountryFlag(const platform::Resources& resources, int country) {
  const auto& table = files::radioCountries();
  if (country < 0 || country >= int(table.size())) return {};
  QImage strip;
  platform::LoadPackPng(resources, QStringLiteral("IL") + QString::fromLatin1(table[country].strip),
                        QString(), strip);
  if (strip.isNull()) return {};
  return strip.copy(14 * table[country].frame, 0, 14, 12);
}

TRadioControl::TRadioControl(const platform::Resources& resources, QWidget* window,
                             std::filesystem::path programFolder, std::filesystem::path exeFolder)
    : QObject(window),
      FResources(resources),
      FWindow(window),
      FProgramFolder(std::move(programFolder)),
      FExeFolder(std::move(exeFolder)) {
  // The defaults are in place before any check, so the first icon and hint have values to show.
  FRadio = files::radioDefaults();
  ImRadio = new TPictureButton(window);
  ImRadio->setObjectName(QStringLiteral("ImRadio"));
  ImRadio->setFixedSize(kIconSize, kIconSize);
  ImRadio->setCursor(Qt::PointingHandCursor);
  ImRadio->hide();
  // A left click toggles the radio. A right click opens the window only while the radio is usable,
  // using a default WindowStyle when styleProvider is unset.
  ImRadio->onClick = [this](QPoint, Qt::MouseButton b) {
    if (b == Qt::LeftButton)
      toggle();
    else if (b == Qt::RightButton && FRadio.CanUse)
      openWindow(styleProvider ? styleProvider() : WindowStyle{});
  };
  redrawIcon();
}

TRadioControl::~TRadioControl() {
  if (FStream) platform::BASS_StreamFree(FStream);
}

std::filesystem::path TRadioControl::findList(const char* name) const {
  std::error_code ec;
  // Searches the program folder, then its parent, then the executable's folder, and the first hit
  // wins. Empty folders are skipped, and the error_code keeps is_regular_file from throwing.
  for (const auto& folder : {FProgramFolder, FProgramFolder.parent_path(), FExeFolder})
    if (!folder.empty() && std::filesystem::is_regular_file(folder / name, ec))
      return folder / name;
  return {};
}

std::string TRadioControl::stationListBytes() const {
  // From disk this reads the first list findList finds; otherwise it reads the downloaded copy in
  // the program folder's parent. Either way the result is empty when no file is there.
  return readSmallFile(FFromDisk ? findList(kStationList)
                                 : FProgramFolder.parent_path() / kStationCopy);
}

void TRadioControl::startUpCheck(bool fromDisk, const QString& serviceBase,
                                 std::function<void()> done) {
  FFromDisk = fromDisk;
  // CanUse stays false while the check runs, so a click during a download shows the "can't find"
  // message.
  FRadio.CanUse = false;
  if (!FResources.packPresent(packName())) {
    finishCheck(false, done);
    return;
  }
  if (fromDisk) {
    finishCheck(!findList(kStationList).empty(), done);
    return;
  }
  // The club's list into QexRadio.ser, written whole when it has come.
  QString root = serviceBase;
  while (root.endsWith(QLatin1Char('/'))) root.chop(1);
  const QUrl url(root + QStringLiteral("/downloads/progr/cards/") +
                 QString::fromLatin1(kStationList));
  if (root.isEmpty() || !url.isValid()) {
    finishCheck(false, done);
    return;
  }
  // The network manager is created on the first download and reused afterwards; it is owned by
  // this object.
  if (!FNet) FNet = new QNetworkAccessManager(this);
  QNetworkRequest request(url);
  request.setTransferTimeout(30000);
  QNetworkReply* reply = FNet->get(request);
  // Aborting makes the reply finish with an error, so the finished handler treats an oversized
  // list as a failure.
  connect(reply, &QNetworkReply::downloadProgress, reply, [reply](qint64 got, qint64) {
    if (got > kMaxListDownload) reply->abort();
  });
  connect(reply, &QNetworkReply::finished, this, [this, reply, done] {
    // deleteLater only deletes once control returns to the event loop, so the reply can still be
    // read below.
    reply->deleteLater();
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // Success needs both no network error and HTTP status 200; a reply such as 404 counts as a
    // failure.
    bool ok = reply->error() == QNetworkReply::NoError && status == 200;
    if (ok) {
      const QByteArray body = reply->readAll();
      const auto target = FProgramFolder.parent_path() / kStationCopy;
      // An empty body is a failure. The copy goes through writeFileAtomic, so a failed write
      // reports false.
      ok = !body.isEmpty() &&
           files::writeFileAtomic(target, std::string_view(body.constData(), size_t(body.size())));
    }
    finishCheck(ok, done);
  });
}

// On success the saved settings are read over the defaults. On failure only Enabled is switched
// off and the other settings stay as they were.
void TRadioControl::finishCheck(bool listOk, const std::function<void()>& done) {
  FRadio.CanUse = listOk;
  if (FRadio.CanUse) {
    const std::string ini = readSmallFile(FProgramFolder.parent_path() / kRadioSettings);
    FRadio = files::readRadioSettings(ini, files::radioDefaults());
    // readRadioSettings replaces the whole record, so CanUse has to be set again after it.
    FRadio.CanUse = true;
  } else {
    FRadio.Enabled = false;
  }
  redrawIcon();
  // Whichever of introLeft and finishCheck runs second starts the stream, provided the radio is
  // usable and enabled.
  if (FIntroLeft && FRadio.Enabled) playStream(true);
  if (done) done();
}

bool TRadioControl::save() const {
  return files::writeFileAtomic(FProgramFolder.parent_path() / kRadioSettings,
                                files::writeRadioSettings(FRadio));
}

void TRadioControl::introLeft() {
  FIntroLeft = true;
  if (FRadio.CanUse && FRadio.Enabled) playStream(true);
}

void TRadioControl::playStream(bool on) {
  // Any existing stream is stopped and freed first, so at most one stream exists; a call with on
  // == false only frees it.
  if (FStream) {
    platform::BASS_ChannelStop(FStream);
    platform::BASS_StreamFree(FStream);
    FStream = 0;
  }
  if (on && FRadio.CanUse) {
    // Volume 0..100 is mapped onto the attribute's range of 0.0 to 1.0, so 70 becomes 0.7.
    FStream = platform::BASS_StreamCreateURL(FRadio.URL.c_str(), 0, 0);
    platform::BASS_ChannelSetAttribute(FStream, platform::BASS_ATTRIB_VOL,
                                       float(FRadio.Volume) / 100.0f);
    platform::BASS_ChannelPlay(FStream, false);
  }
  redrawIcon();
}

void TRadioControl::toggle() {
  if (!FRadio.CanUse) {
    // The notice names both files the radio needs, the station list and the picture pack.
    const QString text = wordText(Entry::CantFindPrefix, FLanguage) +
                         QString::fromLatin1(kStationList) + QStringLiteral(" + ") + packName();
    if (onMessage)
      onMessage(text);
    else
      QMessageBox::information(FWindow, QString(), text);
    return;
  }
  // The flipped Enabled decides whether playStream starts the stream or only stops it.
  FRadio.Enabled = !FRadio.Enabled;
  playStream(FRadio.Enabled);
}

void TRadioControl::setVolume(int volume) {
  // The volume is clamped, so 95 + 10 gives 100. A running stream gets the new volume without
  // being restarted.
  FRadio.Volume = std::clamp(volume, 0, 100);
  if (FStream)
    platform::BASS_ChannelSetAttribute(FStream, platform::BASS_ATTRIB_VOL,
                                       float(FRadio.Volume) / 100.0f);
}

bool TRadioControl::chooseStation(const std::string& id) {
  // The id is looked up in a fresh read of the list. When it is not found, the settings and the
  // stream are left untouched.
  const auto station = files::stationById(stationListBytes(), id);
  if (!station) return false;
  FRadio.Name = station->name;
  FRadio.Country = station->country;
  FRadio.URL = station->url;
  // A station without a logo gets the unknown-logo picture name.
  FRadio.Resurs = station->logo.empty() ? std::string(files::kUnknownLogo) : station->logo;
  // With the radio enabled the stream restarts on the new URL; with it off, this only repaints the
  // icon.
  playStream(FRadio.Enabled);
  return true;
}

void TRadioControl::openWindow(const WindowStyle& style) {
  if (!FRadio.CanUse) return;
  // exec blocks until the dialog closes; the dialog lives on the stack and is destroyed when this
  // call returns.
  TFRadio window(*this, FResources, style, FWindow);
  window.exec();
}

void TRadioControl::setLanguage(words::Language language) {
  FLanguage = language;
  redrawIcon();
}

// The radio set is drawn scaled to 48 by 48, and the lamp at its own size in the bottom-right
// corner, so a 12 by 12 lamp lands at (36, 36). A picture that fails to load is skipped and leaves
// that area transparent.
QImage TRadioControl::iconPicture() const {
  QImage icon(kIconSize, kIconSize, QImage::Format_ARGB32_Premultiplied);
  icon.fill(Qt::transparent);
  QPainter p(&icon);
  QImage set, lamp;
  platform::LoadPackPng(FResources, QStringLiteral("GRadioA"), QString(), set);
  // "Playing" means only that a stream handle exists.
  const bool playing = FStream != 0;
  platform::LoadPackPng(FResources,
                        !FRadio.CanUse ? QStringLiteral("GRadioB")
                        : playing      ? QStringLiteral("GRadioG")
                                       : QStringLiteral("GRadioR"),
                        QString(), lamp);
  if (!set.isNull()) p.drawImage(QRect(0, 0, kIconSize, kIconSize), set);
  if (!lamp.isNull()) p.drawImage(kIconSize - lamp.width(), kIconSize - lamp.height(), lamp);
  return icon;
}

QString TRadioControl::hint() const {
  return wordText(Entry::InternetRadio, FLanguage) + QStringLiteral(": ") + fromCp1251(FRadio.Name);
}

void TRadioControl::redrawIcon() {
  ImRadio->setPixmap(QPixmap::fromImage(iconPicture()));
  ImRadio->setToolTip(hint());
}

void TRadioControl::place(int clientWidth, int clientHeight, bool visible) {
  // Puts the icon 5 pixels in from the right and bottom edges; for a width of 760 its x is 707.
  ImRadio->move(clientWidth - kIconSize - 5, clientHeight - kIconSize - 5);
  ImRadio->setVisible(visible);
  if (visible) ImRadio->raise();
}

// ---------------------------------------------------------------------------------------

TFRadio::TFRadio(TRadioControl& radio, const platform::Resources& resources,
                 const WindowStyle& style, QWidget* parent)
    : QDialog(parent), FRadio(radio), FResources(resources) {
  setObjectName(QStringLiteral("Radio"));
  const words::Language language = style.language;
  setWindowTitle(wordText(Entry::Radio, language));
  setStyleSheet(windowStyleSheet(style.fullGraphics) + indicatorStyleSheet());
  auto* v = new QVBoxLayout(this);
  auto* top = new QHBoxLayout;
  auto* left = new QVBoxLayout;
  ComboCountry = new QComboBox;
  ComboCountry->setObjectName(QStringLiteral("ComboCountry"));
  ComboCountry->setIconSize(QSize(28, 24));
  const auto& countries = files::radioCountries();
  for (int c = 0; c < int(countries.size()); ++c)
    ComboCountry->addItem(QIcon(QPixmap::fromImage(radioCountryFlag(resources, c).scaled(28, 24))),
                          QString::fromLatin1(countries[size_t(c)].name));
  ListStations = new QListWidget;
  ListStations->setObjectName(QStringLiteral("ListStations"));
  ListStations->setIconSize(QSize(21, 18));
  ListStations->setMinimumSize(260, 220);
  left->addWidget(ComboCountry);
  left->addWidget(ListStations);
  top->addLayout(left, 1);

  auto* right = new QVBoxLayout;
  ImageRadio = new QLabel;
  ImageRadio->setObjectName(QStringLiteral("ImageRadio"));
  ImageRadio->setCursor(Qt::PointingHandCursor);
  // Clicks on the radio set are handled in eventFilter.
  ImageRadio->installEventFilter(this);
  ImageLogo = new QLabel;
  ImageLogo->setObjectName(QStringLiteral("ImageLogo"));
  ImageLogo->setFixedSize(140, 90);
  ImageLogo->setAlignment(Qt::AlignCenter);
  ImageVolume = new QLabel;
  ImageVolume->setObjectName(QStringLiteral("ImageVolume"));
  auto* volumeRow = new QHBoxLayout;
  auto* minus = new QPushButton(QStringLiteral("-"));
  auto* plus = new QPushButton(QStringLiteral("+"));
  minus->setObjectName(QStringLiteral("ButtonMinus"));
  plus->setObjectName(QStringLiteral("ButtonPlus"));
  for (auto* b : {minus, plus}) b->setFixedSize(28, 24);
  volumeRow->addWidget(minus);
  volumeRow->addWidget(ImageVolume);
  volumeRow->addWidget(plus);
  right->addWidget(ImageRadio, 0, Qt::AlignHCenter);
  right->addWidget(ImageLogo, 0, Qt::AlignHCenter);
  right->addLayout(volumeRow);
  right->addStretch(1);
  top->addLayout(right);
  v->addLayout(top);
  auto* ok = new QPushButton(QStringLiteral("Ok"));
  ok->setObjectName(QStringLiteral("ButtonOk"));
  v->addWidget(ok, 0, Qt::AlignRight);

  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  connect(minus, &QPushButton::clicked, this, [this] {
    // The change goes through setVolume so it is clamped and reaches the running stream; redraw
    // then updates the volume picture.
    FRadio.setVolume(FRadio.FRadio.Volume - kRadioVolumeStep);
    redraw();
  });
  connect(plus, &QPushButton::clicked, this, [this] {
    FRadio.setVolume(FRadio.FRadio.Volume + kRadioVolumeStep);
    redraw();
  });
  connect(ComboCountry, &QComboBox::currentIndexChanged, this, [this](int c) {
    if (c < 0) return;
    // The chosen country is kept in the settings and the station list is refilled for it.
    FRadio.FRadio.KakStations = c;
    fillStations(c);
  });
  connect(ListStations, &QListWidget::currentRowChanged, this, [this](int row) {
    // Row changes made while the list is being filled are ignored, as are rows with no id.
    if (FFilling || row < 0 || row >= int(FIds.size())) return;
    FRadio.chooseStation(FIds[size_t(row)]);
    redraw();
  });

  DressWindow(this, WindowCaption{QStringLiteral("Radio"), wordText(Entry::Radio, language)},
              style);
  // The stored country is clamped into the table. If the combo already shows it,
  // currentIndexChanged will not fire (the first addItem selected row 0 before the handler was
  // connected), so the list is filled directly.
  const int k = std::clamp(FRadio.FRadio.KakStations, 0, int(countries.size()) - 1);
  if (ComboCountry->currentIndex() == k)
    fillStations(k);
  else
    ComboCountry->setCurrentIndex(k);
  redraw();
}

void TFRadio::fillStations(int country) {
  const auto& countries = files::radioCountries();
  if (country < 0 || country >= int(countries.size())) return;
  // The list file is read again on every fill and filtered by the country code.
  const std::vector<files::Station> stations =
      files::stationsOf(FRadio.stationListBytes(), countries[size_t(country)].code);
  const QIcon flag(QPixmap::fromImage(radioCountryFlag(FResources, country).scaled(21, 18)));
  FFilling = true;
  ListStations->clear();
  FIds.clear();
  int match = -1;
  for (const auto& s : stations) {
    // Only the first station whose name equals the current one is preselected.
    if (s.name == FRadio.FRadio.Name && match < 0) match = int(FIds.size());
    ListStations->addItem(new QListWidgetItem(flag, fromCp1251(s.name)));
    FIds.push_back(s.id);
  }
  FFilling = false;
  // With no stations the list stays empty and nothing is redrawn here.
  if (FIds.empty()) return;
  if (match >= 0) {
    FFilling = true;
    // Selecting with FFilling set keeps the current station from being chosen again, which would
    // restart its stream.
    ListStations->setCurrentRow(match);
    FFilling = false;
  } else {
    // FFilling is false here, so the row handler runs chooseStation for the first station.
    ListStations->setCurrentRow(0);  // switches to the first station
  }
  redraw();
}

bool TFRadio::eventFilter(QObject* watched, QEvent* event) {
  // A left-button release on the radio set toggles the radio and is consumed.
  if (watched == ImageRadio && event->type() == QEvent::MouseButtonRelease &&
      static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
    FRadio.toggle();
    redraw();
    return true;
  }
  return QDialog::eventFilter(watched, event);
}

void TFRadio::redraw() {
  const QString pack = QString::fromLatin1(kRadioPack);
  QImage set, logo, frame, volume;
  // The set is drawn green while a stream exists and red otherwise.
  platform::LoadPackPng(
      FResources, FRadio.stream() ? QStringLiteral("RRADIO_MAING") : QStringLiteral("RRADIO_MAINR"),
      pack, set);
  platform::LoadPackPng(FResources, QString::fromStdString(FRadio.FRadio.Resurs), pack, logo);
  if (logo.isNull())
    platform::LoadPackPng(FResources, QString::fromLatin1(files::kUnknownLogo.data()), pack, logo);
  platform::LoadPackPng(FResources, QStringLiteral("RRADIO_RAMKA"), pack, frame);
  // Volume / 10 picks one of the pictures 00 to 10; volume 65 gives "RRADIO_VOLUME06".
  const int level = std::clamp(FRadio.FRadio.Volume / 10, 0, 10);
  platform::LoadPackPng(FResources, QStringLiteral("RRADIO_VOLUME%1").arg(level, 2, 10, QChar('0')),
                        pack, volume);
  ImageRadio->setPixmap(QPixmap::fromImage(set));
  // The logo is centred in a 140 by 90 image, and the frame is stretched over it.
  QImage framed(140, 90, QImage::Format_ARGB32_Premultiplied);
  framed.fill(Qt::transparent);
  {
    QPainter p(&framed);
    if (!logo.isNull())
      p.drawImage(QPoint((140 - logo.width()) / 2, (90 - logo.height()) / 2), logo);
    if (!frame.isNull()) p.drawImage(QRect(0, 0, 140, 90), frame);
  }
  ImageLogo->setPixmap(QPixmap::fromImage(framed));
  ImageVolume->setPixmap(QPixmap::fromImage(volume));
  ImageVolume->setToolTip(QString::number(FRadio.FRadio.Volume));
}

}  // namespace vantorn::app
