#include "app/pack_download.h"

#include <QDir>
#include <QMetaObject>
#include <QTimer>

#include <filesystem>
#include <string>

#include "platform/http_download.h"

namespace vantorn::app {

using words::Entry;

namespace {
const OptionalPack kPacks[] = {
    {"QexCards06A.dll", Entry::PackCardsA, "ButtonDLLCardsA", 2},
    {"QexCards06B.dll", Entry::PackCardsB, "ButtonDLLCardsB", 3},
    {"QexBackG03.dll", Entry::PackBackgrounds, "ButtonDLLBackG", 2},
    {"QexCalendar01.dll", Entry::PackCalendar, "ButtonDLLCalendar", 1},
    {"QexRadio.rad", Entry::PackRadioList, "ButtonRADRadio", 1},
    {"QexRadio02.dll", Entry::PackRadioPictures, "ButtonDLLRadio", 1},
    {"QexCVoice3.dll", Entry::PackVoice, "ButtonDLLVoice", 1},
    {"QexCards06C.dll", Entry::PackCardsC, "ButtonDLLCardsC", 2},
    {"QexCGraph1.dll", Entry::PackWindowGraphics, "ButtonDLLGraph", 2},
};

// The longest answer taken for a pack; anything larger is refused as not a pack.
constexpr std::uint64_t kMaxPackBytes = 256ull * 1024 * 1024;
}  // namespace

std::span<const OptionalPack> optionalPacks() { return kPacks; }

QString packButtonName(const OptionalPack& pack, int index) {
  const QString base = QString::fromLatin1(pack.button);
  return index == 0 ? base : base + QStringLiteral("_%1").arg(index);
}

PackDownload::PackDownload(QObject* parent) : QObject(parent) {}

PackDownload::~PackDownload() {
  if (FWorker.joinable()) {
    FCancel->store(true);  // the transfer notices within a moment
    FWorker.join();
  }
}

QUrl PackDownload::urlFor(const QString& base, const QString& file) {
  QString root = base;
  while (root.endsWith(QLatin1Char('/'))) root.chop(1);
  return QUrl(root + QStringLiteral("/downloads/progr/cards/") + file);
}

bool PackDownload::start(const QString& file, std::function<void(bool)> done) {
  if (busy()) return false;
  FBusy = true;
  FDone = std::move(done);
  const bool bareName = !file.isEmpty() && !file.contains(QLatin1Char('/')) &&
                        !file.contains(QLatin1Char('\\')) && file != QStringLiteral(".") &&
                        file != QStringLiteral("..");
  const QUrl url = urlFor(FBase, file);
  if (!bareName || FBase.isEmpty() || FFolder.isEmpty() || !url.isValid()) {
    // Report on the next turn of the loop, as a network failure would be.
    QTimer::singleShot(0, this, [this] { finish(false); });
    return true;
  }
  if (FWorker.joinable()) FWorker.join();  // the previous download has reported already
  FCancel = std::make_shared<std::atomic<bool>>(false);
  platform::DownloadLimits limits;
  limits.maxBytes = kMaxPackBytes;
  const std::string address = url.toString(QUrl::FullyEncoded).toStdString();
  const std::filesystem::path target = QDir(FFolder).filePath(file).toStdString();
  FWorker = std::thread([this, address, target, limits, cancel = FCancel] {
    const bool ok = platform::httpDownload(address, target, limits, cancel.get());
    // The destructor joins this thread before the object goes, so the object is alive here;
    // a cancelled download reports nothing.
    if (!cancel->load())
      QMetaObject::invokeMethod(
          this, [this, ok] { finish(ok); }, Qt::QueuedConnection);
  });
  return true;
}

void PackDownload::finish(bool ok) {
  FBusy = false;
  auto done = std::move(FDone);
  FDone = nullptr;
  if (done) done(ok);
}

}  // namespace vantorn::app
