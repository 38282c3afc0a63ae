// A small standard-MIDI-file writer: tracks of note and raw events, sorted and framed
// into "MTrk" chunks. Shared by the program's song and the club's tracks.
#pragma once

#include <QByteArray>

#include <algorithm>
#include <initializer_list>
#include <vector>

namespace assets {

inline constexpr int kTicks = 480;  // per quarter note

inline QByteArray bytes(std::initializer_list<int> v) {
  QByteArray b;
  for (int x : v) b += char(x);
  return b;
}

struct Ev {
  int tick;
  int order;  // note-offs before note-ons at the same tick
  QByteArray bytes;
};

class TrackBuf {
 public:
  void note(int ch, int key, int vel, double beat, double beats) {
    const int on = int(beat * kTicks), off = int((beat + beats) * kTicks) - 10;
    ev_.push_back({on, 1, bytes({0x90 | ch, key, vel})});
    ev_.push_back({std::max(on + 1, off), 0, bytes({0x80 | ch, key, 0})});
  }
  void raw(int tick, QByteArray b) { ev_.push_back({tick, -1, std::move(b)}); }
  QByteArray chunk() {
    std::stable_sort(ev_.begin(), ev_.end(), [](const Ev& a, const Ev& b) {
      return a.tick != b.tick ? a.tick < b.tick : a.order < b.order;
    });
    QByteArray body;
    int last = 0;
    for (const Ev& e : ev_) {
      varLen(body, e.tick - last);
      last = e.tick;
      body += e.bytes;
    }
    varLen(body, 0);
    body += QByteArray("\xFF\x2F\x00", 3);
    QByteArray out = "MTrk";
    for (int s = 24; s >= 0; s -= 8) out += char((body.size() >> s) & 0xFF);
    return out + body;
  }

 private:
  static void varLen(QByteArray& out, int v) {
    char buf[5];
    int n = 0;
    buf[n++] = char(v & 0x7F);
    while (v >>= 7) buf[n++] = char(0x80 | (v & 0x7F));
    while (n) out += buf[--n];
  }
  std::vector<Ev> ev_;
};

// A format-1 file of the given track chunks.
inline QByteArray midiFile(std::initializer_list<TrackBuf*> tracks) {
  QByteArray out("MThd\x00\x00\x00\x06\x00\x01", 10);
  out += char(0);
  out += char(tracks.size());
  out += char(kTicks >> 8);
  out += char(kTicks & 0xFF);
  for (TrackBuf* t : tracks) out += t->chunk();
  return out;
}

}  // namespace assets
