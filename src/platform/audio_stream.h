// The network audio stream: the few calls the music player and the radio make, as a
// narrow interface of our own over Qt Multimedia (GStreamer underneath).
//
// A stream is opened from an HTTP address and plays on the default audio output. Opening
// never blocks: BASS_StreamCreateURL hands back a handle at once while connecting and
// buffering run in the media library's own threads. A stream that cannot be opened (no
// server, not audio, no output device) simply plays nothing; no call reports it.
//
// Finite tracks know their length; an endless radio stream has none (length 0). Position
// and length are byte counts of the decoded sound (44100 Hz, 16-bit stereo), so that a
// track has ended exactly when its position equals its length.
//
// Every call is made from the user-interface thread.
#pragma once

#include <cstdint>

namespace vantorn::platform {

using HSTREAM = std::uint32_t;  // 0: no stream

inline constexpr int BASS_ATTRIB_VOL = 2;
inline constexpr int BASS_POS_BYTE = 0;
// Bytes of decoded sound per second, the unit of positions and lengths.
inline constexpr std::uint64_t kStreamBytesPerSecond = 44100ull * 2 * 2;

// Prepares the output (device -1 is the default output). Further calls are harmless.
bool BASS_Init(int device, std::uint32_t frequency, std::uint32_t flags, void* window);
// Stops and closes every stream.
bool BASS_Free();
// A stream of the address, not yet playing; 0 for an address that is not http(s) or
// before BASS_Init.
HSTREAM BASS_StreamCreateURL(const char* url, std::uint32_t offset, std::uint32_t flags);
// Closes one stream (its handle becomes invalid).
bool BASS_StreamFree(HSTREAM stream);
// Starts or resumes playing; a finite track resumes where it stopped, a radio stream
// joins the broadcast anew.
bool BASS_ChannelPlay(HSTREAM stream, bool restart);
bool BASS_ChannelStop(HSTREAM stream);
// BASS_ATTRIB_VOL: 0.0 (silent) to 1.0 (full).
bool BASS_ChannelSetAttribute(HSTREAM stream, int attribute, float value);
// Byte position and length (mode BASS_POS_BYTE). A track that has played to its end
// reports its length as its position; the length is 0 while it is unknown and for an
// endless stream.
std::uint64_t BASS_ChannelGetPosition(HSTREAM stream, int mode);
std::uint64_t BASS_ChannelGetLength(HSTREAM stream, int mode);

// For tests and diagnostics: whether the stream is playing sound now (connected,
// buffered and not stopped), and whether it failed to open.
bool streamIsPlaying(HSTREAM stream);
bool streamFailed(HSTREAM stream);

}  // namespace vantorn::platform
