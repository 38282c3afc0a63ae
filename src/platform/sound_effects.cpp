/*
 * Parses 16-bit PCM WAV resources into a WavClip and plays them on the default output, one
 * QAudioSink at a time. PlayEffect and SayCard both go through clip(), which fetches RT_RCDATA
 * bytes with Resources::loadBytes and runs parseWav on them. clip() keeps built-in effects by name
 * in clips_ and keeps only the latest voice in voice_. play() stops the current sink and starts a
 * new one reading a QBuffer over the clip's PCM. The sink and buffer are members, so the sound
 * goes on after the call returns, and each new sound cuts the previous one.
 */
#include "platform/sound_effects.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QBuffer>
#include <QMediaDevices>
#include <QtEndian>

#include "platform/resources.h"

namespace vantorn::platform {

int WavClip::durationMs() const {
  if (sampleRate <= 0 || channels <= 0) return 0;
  // Each frame is 2 bytes per channel. For example, 88200 bytes of stereo at 22050 Hz make 22050
  // frames, which is 1000 ms.
  const qint64 frames = pcm.size() / (2 * channels);
  return static_cast<int>(frames * 1000 / sampleRate);
}

bool parseWav(const QByteArray& wav, WavClip& out) {
  // RIFF header, then chunks; only 16-bit PCM is accepted.
  if (wav.size() < 12 || !wav.startsWith("RIFF") || wav.mid(8, 4) != "WAVE") return false;
  int format = 0, bits = 0;
  qsizetype pos = 12;
  bool haveFormat = false;
  // Each chunk is a 4-byte id, a 4-byte little-endian size and then the body. The size is checked
  // against the bytes that remain before any body is read, so a truncated chunk makes the parse
  // fail.
  while (pos + 8 <= wav.size()) {
    const QByteArray id = wav.mid(pos, 4);
    const quint32 size = qFromLittleEndian<quint32>(wav.constData() + pos + 4);
    const qsizetype body = pos + 8;
    if (size > static_cast<quint32>(wav.size() - body)) return false;
    if (id == "fmt " && size >= 16) {
      // These are the standard fmt fields: format tag at offset 0, channels at 2, sample rate at 4
      // and bits per sample at 14.
      format = qFromLittleEndian<quint16>(wav.constData() + body);
      out.channels = qFromLittleEndian<quint16>(wav.constData() + body + 2);
      out.sampleRate = static_cast<int>(qFromLittleEndian<quint32>(wav.constData() + body + 4));
      bits = qFromLittleEndian<quint16>(wav.constData() + body + 14);
      haveFormat = true;
    } else if (id == "data") {
      // The data chunk is accepted only after a fmt chunk. The format tag must be 1 (integer PCM),
      // with 16 bits per sample, mono or stereo, and a sample rate between 1000 and 192000.
      if (!haveFormat || format != 1 || bits != 16 || out.channels < 1 || out.channels > 2 ||
          out.sampleRate < 1000 || out.sampleRate > 192000)
        return false;
      out.pcm = wav.mid(body, static_cast<qsizetype>(size));
      return true;
    }
    // Chunk bodies are padded to an even length. A chunk of size 7 at `body` is followed by the
    // next chunk at body+8.
    pos = body + static_cast<qsizetype>(size) + (size & 1);
  }
  return false;
}

EffectPlayer::EffectPlayer(const Resources* resources, QObject* parent)
    : QObject(parent), resources_(resources) {}

EffectPlayer::~EffectPlayer() {
  if (sink_) sink_->stop();
}

bool EffectPlayer::hasOutput() const { return !QMediaDevices::defaultAudioOutput().isNull(); }

bool EffectPlayer::playing() const { return sink_ && sink_->state() == QAudio::ActiveState; }

const WavClip* EffectPlayer::clip(const QString& name, const QString& pack) {
  // Effect sounds are kept once loaded; voices are read from the pack each time, so a
  // pack removed while the program runs is noticed.
  if (pack.isEmpty())
    if (auto it = clips_.find(name); it != clips_.end()) return it->pcm.isEmpty() ? nullptr : &*it;
  WavClip c;
  QByteArray bytes;
  if (resources_ &&
      resources_->loadBytes(name, QStringLiteral("RT_RCDATA"), pack, bytes) == PackLoad::Loaded)
    parseWav(bytes, c);
  // A failed load is stored too, as a clip with empty PCM, so a missing effect is not read again
  // and keeps returning nullptr. A voice overwrites voice_, so the pointer to it holds only until
  // the next voice is loaded.
  WavClip& kept = pack.isEmpty() ? *clips_.insert(name, c) : (voice_ = c);
  return kept.pcm.isEmpty() ? nullptr : &kept;
}

int EffectPlayer::PlayEffect(const QString& name, bool wait, bool enabled) {
  if (!enabled) return 0;
  // onPlay fires before the output check, so tests and logs see every enabled effect even on a
  // machine with no sound device.
  if (onPlay) onPlay(name);
  if (QMediaDevices::defaultAudioOutput().isNull()) return 0;
  const WavClip* c = clip(name);
  return c ? play(*c, wait) : 0;
}

bool EffectPlayer::SayCard(const QString& voiceName) {
  static const QString kVoicePack = QStringLiteral("QexCVoice3.dll");
  // False only when the voice pack is absent. When the pack is present, a missing device or a
  // missing voice still returns true.
  if (!resources_ || !resources_->packPresent(kVoicePack)) return false;
  if (QMediaDevices::defaultAudioOutput().isNull()) return true;
  if (const WavClip* c = clip(voiceName, kVoicePack)) play(*c, false);
  return true;
}

int EffectPlayer::play(const WavClip& clip, bool wait) {
  const QAudioDevice device = QMediaDevices::defaultAudioOutput();
  const WavClip* c = &clip;  // the clip stays in clips_ or voice_ while it plays
  // The previous sound is stopped before the format check, so a clip in an unsupported format
  // still silences it.
  if (sink_) sink_->stop();
  QAudioFormat format;
  format.setSampleRate(c->sampleRate);
  format.setChannelCount(c->channels);
  format.setSampleFormat(QAudioFormat::Int16);
  if (!device.isFormatSupported(format)) return 0;
  // The sink is replaced before the buffer, so the old sink is destroyed before the old buffer it
  // was reading.
  sink_ = std::make_unique<QAudioSink>(device, format);
  buffer_ = std::make_unique<QBuffer>();
  buffer_->setData(c->pcm);
  buffer_->open(QIODevice::ReadOnly);
  sink_->start(buffer_.get());
  if (sink_->error() != QAudio::NoError) return 0;
  return wait ? c->durationMs() : 0;
}

}  // namespace vantorn::platform
