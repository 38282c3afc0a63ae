// The club's music: eight pieces of our own, composed here as General MIDI, rendered with
// the shipped sound font and encoded to MP3 by lame. Each file is named "artist~title.mp3"
// with blanks written as "_", the form the club's playlist lists.
//
// A piece is a form of 8-bar sections (A and B) over a chord progression. The melody of a
// section is made once from the piece's seed (chord tones on strong beats, scale steps
// between them) and repeated wherever the section returns, so the pieces have themes.
#include "midi_writer.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/music.h"

namespace assets {
namespace {

struct Piece {
  const char* artist;
  const char* title;
  int tonic;  // MIDI key of the tonic in octave 4
  bool minor;
  int tempo;  // beats a minute
  int meter;  // beats a bar: 3 or 4
  const char* form;
  int lead, pad, bass;                   // General MIDI programs
  int drums;                             // 0 none, 1 light, 2 backbeat, 3 dance
  int arpeggio;                          // the pad plays broken chords instead of held ones
  int progressionA[8], progressionB[8];  // scale degrees 0..6 per bar
  unsigned seed;
};

// Between 60 and 120 seconds each (bars x meter x 60 / tempo).
const Piece kPieces[] = {
    {"Lantern Quartet",
     "Harbour Lights",
     60,
     false,
     96,
     4,
     "AABA",
     0,
     48,
     32,
     1,
     0,
     {0, 5, 3, 4, 0, 5, 1, 4},
     {3, 4, 2, 5, 1, 4, 0, 0},
     11},
    {"Mira Holt",
     "Copper Rain",
     69,
     true,
     120,
     4,
     "AABAAB",
     4,
     89,
     33,
     2,
     0,
     {0, 5, 2, 6, 0, 3, 4, 0},
     {5, 2, 6, 0, 3, 5, 4, 4},
     23},
    {"The Slow Ferns",
     "Morning on the Moor",
     67,
     false,
     132,
     3,
     "AABBAAB",
     73,
     24,
     42,
     0,
     1,
     {0, 3, 4, 0, 5, 1, 4, 0},
     {3, 0, 1, 4, 3, 0, 4, 0},
     37},
    {"Orrin Vale Trio",
     "Night Tram",
     62,
     true,
     88,
     4,
     "ABAB",
     11,
     0,
     32,
     1,
     0,
     {0, 3, 6, 2, 5, 1, 4, 0},
     {3, 6, 2, 5, 1, 4, 0, 4},
     41},
    {"Kettle Drum Club",
     "Paper Kites",
     65,
     false,
     140,
     4,
     "AABBABAB",
     80,
     50,
     38,
     3,
     1,
     {0, 4, 5, 3, 0, 4, 3, 4},
     {5, 3, 0, 4, 5, 3, 4, 4},
     53},
    {"Ilse Marrow",
     "Winter Letters",
     64,
     true,
     72,
     4,
     "ABA",
     68,
     49,
     42,
     0,
     1,
     {0, 5, 3, 4, 0, 5, 4, 0},
     {2, 5, 3, 0, 1, 4, 0, 0},
     67},
    {"Brass and Birch",
     "Market Day",
     70,
     false,
     112,
     4,
     "AABAB",
     56,
     21,
     58,
     2,
     0,
     {0, 3, 4, 0, 0, 3, 4, 0},
     {4, 0, 4, 0, 3, 0, 4, 0},
     79},
    {"Tomas Reed",
     "Lighthouse Keeper",
     62,
     false,
     104,
     4,
     "AABAB",
     71,
     46,
     43,
     1,
     1,
     {0, 4, 5, 2, 3, 0, 3, 4},
     {5, 2, 3, 0, 1, 4, 0, 0},
     97},
};

// A small deterministic generator: the pieces come out the same on every build.
class Dice {
 public:
  explicit Dice(unsigned seed) : s_(seed * 2654435761u + 1) {}
  unsigned next() {
    s_ ^= s_ << 13;
    s_ ^= s_ >> 17;
    s_ ^= s_ << 5;
    return s_;
  }
  int below(int n) { return int(next() % unsigned(n)); }

 private:
  unsigned s_;
};

const int kMajor[7] = {0, 2, 4, 5, 7, 9, 11};
const int kMinor[7] = {0, 2, 3, 5, 7, 8, 10};

// The key of scale step `step` (any integer; 7 steps an octave) above the tonic.
int scaleKey(const Piece& p, int step) {
  const int* scale = p.minor ? kMinor : kMajor;
  const int octave = int(std::floor(step / 7.0));
  const int degree = step - octave * 7;
  int k = p.tonic + 12 * octave + scale[degree];
  // The raised leading tone on the dominant of a minor key.
  if (p.minor && degree == 6) k += 1;
  return k;
}

struct Note {
  double beat, length;
  int step;  // scale step of the melody; -100 a rest
};

// Rhythms of one bar, in beats: four-beat and three-beat bars.
const std::vector<std::vector<double>> kRhythms4 = {
    {1, 1, 1, 1}, {1.5, 0.5, 1, 1},     {2, 1, 1}, {1, 0.5, 0.5, 2}, {0.5, 0.5, 1, 1, 1},
    {1, 1, 2},    {1.5, 0.5, 0.5, 1.5}, {4}};
const std::vector<std::vector<double>> kRhythms3 = {
    {1, 1, 1}, {2, 1}, {1.5, 0.5, 1}, {1, 0.5, 0.5, 1}, {3}};

// The melody of one 8-bar section over its progression.
std::vector<Note> section(const Piece& p, const int* degrees, Dice& dice, bool last) {
  std::vector<Note> out;
  int step = 7 + degrees[0];
  for (int bar = 0; bar < 8; ++bar) {
    const auto& rhythms = p.meter == 4 ? kRhythms4 : kRhythms3;
    std::vector<double> rhythm = rhythms[dice.below(int(rhythms.size()) - 1)];
    if (bar == 7) rhythm = {double(p.meter)};  // a phrase ends on a held note
    if (bar == 3) rhythm = p.meter == 4 ? std::vector<double>{2, 2} : std::vector<double>{2, 1};
    double beat = bar * p.meter;
    const int chord = degrees[bar];
    for (std::size_t i = 0; i < rhythm.size(); ++i) {
      if (i == 0 || bar == 7) {
        // Strong beat: the chord tone nearest to where the line is.
        int best = step, bestDist = 99;
        for (int t : {0, 2, 4})
          for (int o = 0; o <= 21; o += 7) {
            const int s = chord + t + o;
            const int d = std::abs(s - step);
            if (s >= 4 && s <= 14 && d < bestDist) {
              best = s;
              bestDist = d;
            }
          }
        step = best;
        if (bar == 7 && last) step = 7;  // the end comes home to the tonic
      } else {
        const int move = dice.below(5) - 2;  // -2..2 scale steps
        step = std::clamp(step + (move == 0 ? 1 : move), 3, 14);
      }
      out.push_back({beat, rhythm[i], step});
      beat += rhythm[i];
    }
  }
  return out;
}

QByteArray compose(const Piece& p) {
  TrackBuf meta, lead, pad, bass, drums;
  const int tempo = 60000000 / p.tempo;
  meta.raw(0, QByteArray("\xFF\x51\x03", 3) + char(tempo >> 16) + char((tempo >> 8) & 0xFF) +
                  char(tempo & 0xFF));
  meta.raw(0, bytes({0xFF, 0x58, 0x04, p.meter, 0x02, 0x18, 0x08}));
  lead.raw(0, bytes({0xC0, p.lead}));
  pad.raw(0, bytes({0xC1, p.pad}));
  bass.raw(0, bytes({0xC2, p.bass}));
  lead.raw(0, bytes({0xB0, 91, 50}));  // some reverb on the melody
  pad.raw(0, bytes({0xB1, 91, 60}));
  Dice dice(p.seed);
  const std::vector<Note> a = section(p, p.progressionA, dice, false);
  const std::vector<Note> b = section(p, p.progressionB, dice, false);
  const std::vector<Note> end = section(p, p.progressionA, dice, true);
  const QByteArray form(p.form);
  for (int s = 0; s < form.size(); ++s) {
    const bool isB = form[s] == 'B';
    const bool last = s == form.size() - 1;
    const int* degrees = isB ? p.progressionB : p.progressionA;
    const double start = s * 8.0 * p.meter;
    // The last section ends on the tonic whatever its letter.
    const std::vector<Note>& melody = last && !isB ? end : isB ? b : a;
    for (const Note& n : melody) {
      const int vel = 84 + (std::fmod(n.beat, p.meter) == 0 ? 12 : 0);
      lead.note(0, scaleKey(p, n.step), vel, start + n.beat, n.length);
    }
    for (int bar = 0; bar < 8; ++bar) {
      const int deg = last && bar == 7 ? 0 : degrees[bar];
      const double t = start + bar * p.meter;
      const int root = scaleKey(p, deg - 7), third = scaleKey(p, deg + 2 - 7),
                fifth = scaleKey(p, deg + 4 - 7);
      if (p.arpeggio) {
        const int tones[4] = {root, fifth, third + 12, fifth};
        for (int e = 0; e < p.meter * 2; ++e) pad.note(1, tones[e % 4], 56, t + e * 0.5, 0.5);
      } else {
        for (int k : {root, third, fifth}) pad.note(1, k, 50, t, p.meter - 0.1);
      }
      bass.note(2, root - 12, 82, t, p.meter == 4 ? 1.9 : 1.9);
      if (p.meter == 4)
        bass.note(2, fifth - 24, 74, t + 2, 1.9);
      else
        bass.note(2, fifth - 24, 70, t + 2, 0.9);
      for (int e = 0; e < p.meter * 2 && p.drums; ++e) {
        const double at = t + e * 0.5;
        if (p.drums == 3 && e % 2 == 0) drums.note(9, 36, 96, at, 0.4);
        if (p.drums >= 1) drums.note(9, p.drums == 1 ? 51 : 42, e % 2 ? 34 : 48, at, 0.25);
        if (p.drums >= 2 && e == 0) drums.note(9, 36, 84, at, 0.4);
        if (p.drums >= 2 && (e == 2 || e == 6)) drums.note(9, 38, 70, at, 0.4);
        if (p.drums == 2 && e == 4) drums.note(9, 36, 76, at, 0.4);
      }
    }
  }
  // The last chord rings.
  const double endBeat = form.size() * 8.0 * p.meter;
  for (int k : {scaleKey(p, -7), scaleKey(p, -5), scaleKey(p, -3)}) pad.note(1, k, 50, endBeat, 3);
  bass.note(2, scaleKey(p, -14), 70, endBeat, 3);
  lead.note(0, scaleKey(p, 7), 80, endBeat, 3);
  return midiFile({&meta, &lead, &pad, &bass, &drums});
}

QString fileName(const Piece& p) {
  QString name = QString::fromUtf8(p.artist) + "~" + QString::fromUtf8(p.title) + ".mp3";
  return name.replace(' ', '_');
}

bool encode(const std::vector<std::int16_t>& pcm, const Piece& p, const QString& target) {
  const QString lame = QStandardPaths::findExecutable("lame");
  if (lame.isEmpty()) {
    std::fprintf(stderr, "tracks: lame is missing (run scripts/setup.sh)\n");
    return false;
  }
  QProcess enc;
  enc.start(lame, {"--quiet",    "-r",
                   "-s",         "44.1",
                   "--bitwidth", "16",
                   "--signed",   "--little-endian",
                   "-m",         "j",
                   "-b",         "96",
                   "--tt",       p.title,
                   "--ta",       p.artist,
                   "--tl",       "Vantorn Club",
                   "-",          target + ".part"});
  if (!enc.waitForStarted(10000)) return false;
  enc.write(reinterpret_cast<const char*>(pcm.data()), qint64(pcm.size() * 2));
  enc.closeWriteChannel();
  if (!enc.waitForFinished(300000) || enc.exitCode() != 0) return false;
  QFile::remove(target);
  return QFile::rename(target + ".part", target);
}

}  // namespace

bool makeTracks(const QString& outDir) {
  const QString font = vantorn::platform::defaultSoundFont();
  if (font.isEmpty()) {
    std::fprintf(stderr, "tracks: the General MIDI sound font is missing\n");
    return false;
  }
  QDir().mkpath(outDir);
  for (const Piece& p : kPieces) {
    const auto pcm = vantorn::platform::renderMidi(compose(p), font);
    const double seconds = pcm ? double(pcm->size()) / 2 / vantorn::platform::kMusicSampleRate : 0;
    if (!pcm || seconds < 60 || seconds > 120) {
      std::fprintf(stderr, "tracks: %s lasts %.1f s, not 60 to 120\n", p.title, seconds);
      return false;
    }
    // The synthesizer renders quietly; every piece is brought to the same peak level.
    std::vector<std::int16_t> level = *pcm;
    int peak = 1;
    for (std::int16_t v : level) peak = std::max(peak, std::abs(int(v)));
    const double gain = std::min(8.0, 0.89 * 32767 / peak);
    for (std::int16_t& v : level) v = std::int16_t(std::lround(v * gain));
    if (!encode(level, p, QDir(outDir).filePath(fileName(p)))) {
      std::fprintf(stderr, "tracks: encoding %s failed\n", p.title);
      return false;
    }
    std::printf("tracks: %s (%.0f s)\n", qPrintable(fileName(p)), seconds);
  }
  return true;
}

}  // namespace assets
