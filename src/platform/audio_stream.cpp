#include "platform/audio_stream.h"

#include <QAudioOutput>
#include <QCoreApplication>
#include <QMediaPlayer>
#include <QUrl>

#include <algorithm>
#include <map>
#include <memory>

namespace vantorn::platform {

namespace {

struct Stream {
  std::unique_ptr<QAudioOutput> output;
  std::unique_ptr<QMediaPlayer> player;
};

// The open streams. Only the user-interface thread touches them.
struct Streams {
  bool ready = false;
  HSTREAM next = 1;
  std::map<HSTREAM, Stream> open;
};

// Never destroyed: players must not outlive the application object, and a program that
// ends without BASS_Free would otherwise delete them after it, among the exit handlers.
Streams& streams() {
  static auto* s = new Streams;
  return *s;
}

QMediaPlayer* find(HSTREAM handle) {
  auto& s = streams();
  auto it = s.open.find(handle);
  return it == s.open.end() ? nullptr : it->second.player.get();
}

std::uint64_t bytesOf(qint64 ms) {
  return ms <= 0 ? 0 : static_cast<std::uint64_t>(ms) * kStreamBytesPerSecond / 1000;
}

bool finished(const QMediaPlayer* p) { return p->mediaStatus() == QMediaPlayer::EndOfMedia; }

}  // namespace

bool BASS_Init(int device, std::uint32_t, std::uint32_t, void*) {
  if (device != -1 && device < 0) return false;
  if (!QCoreApplication::instance()) return false;
  // GStreamer is the media backend of this platform whose HTTP source reads endless
  // radio streams; the choice is made before the first player exists.
  if (qEnvironmentVariableIsEmpty("QT_MEDIA_BACKEND"))
    qputenv("QT_MEDIA_BACKEND", QByteArrayLiteral("gstreamer"));
  streams().ready = true;
  return true;
}

bool BASS_Free() {
  auto& s = streams();
  for (auto& [handle, stream] : s.open) stream.player->stop();
  s.open.clear();
  s.ready = false;
  return true;
}

HSTREAM BASS_StreamCreateURL(const char* url, std::uint32_t, std::uint32_t) {
  auto& s = streams();
  if (!s.ready || !url) return 0;
  const QUrl address(QString::fromUtf8(url), QUrl::TolerantMode);
  const QString scheme = address.scheme().toLower();
  if (!address.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
    return 0;
  Stream stream;
  stream.output = std::make_unique<QAudioOutput>();
  stream.player = std::make_unique<QMediaPlayer>();
  stream.player->setAudioOutput(stream.output.get());
  stream.player->setSource(address);
  const HSTREAM handle = s.next++;
  if (s.next == 0) s.next = 1;
  s.open.emplace(handle, std::move(stream));
  return handle;
}

bool BASS_StreamFree(HSTREAM handle) {
  auto& s = streams();
  auto it = s.open.find(handle);
  if (it == s.open.end()) return false;
  it->second.player->stop();
  s.open.erase(it);
  return true;
}

bool BASS_ChannelPlay(HSTREAM handle, bool restart) {
  QMediaPlayer* p = find(handle);
  if (!p) return false;
  if (restart || finished(p)) p->setPosition(0);
  p->play();
  return true;
}

bool BASS_ChannelStop(HSTREAM handle) {
  QMediaPlayer* p = find(handle);
  if (!p) return false;
  // A track keeps its place; a broadcast is left, so that playing again joins it live.
  if (p->isSeekable())
    p->pause();
  else
    p->stop();
  return true;
}

bool BASS_ChannelSetAttribute(HSTREAM handle, int attribute, float value) {
  auto& s = streams();
  auto it = s.open.find(handle);
  if (it == s.open.end() || attribute != BASS_ATTRIB_VOL || !(value >= 0.0f)) return false;
  it->second.output->setVolume(std::min(value, 1.0f));
  return true;
}

std::uint64_t BASS_ChannelGetPosition(HSTREAM handle, int mode) {
  QMediaPlayer* p = find(handle);
  if (!p || mode != BASS_POS_BYTE) return 0;
  if (finished(p)) return bytesOf(p->duration());
  return bytesOf(p->position());
}

std::uint64_t BASS_ChannelGetLength(HSTREAM handle, int mode) {
  QMediaPlayer* p = find(handle);
  if (!p || mode != BASS_POS_BYTE) return 0;
  return bytesOf(p->duration());
}

bool streamIsPlaying(HSTREAM handle) {
  QMediaPlayer* p = find(handle);
  return p && p->playbackState() == QMediaPlayer::PlayingState &&
         (p->mediaStatus() == QMediaPlayer::BufferedMedia ||
          p->mediaStatus() == QMediaPlayer::BufferingMedia);
}

bool streamFailed(HSTREAM handle) {
  QMediaPlayer* p = find(handle);
  return !p || p->error() != QMediaPlayer::NoError ||
         p->mediaStatus() == QMediaPlayer::InvalidMedia;
}

}  // namespace vantorn::platform
