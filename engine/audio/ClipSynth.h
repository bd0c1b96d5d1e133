#pragma once
// Short sound effects made in code: a tone, a sweep or noise under an envelope. Layers of a clip are
// mixed, so a crash can be a noise burst over a low thump. Low-passed noise is raised back to about
// the level of plain noise, so `volume` stays its peak whatever the cut-off. A layer with notes
// plays once per note (a jingle); a slow tremolo makes a steady bed swell and ebb (an ambience).
#include <cstdint>
#include <span>
#include <vector>

#include "engine/core/Fields.h"

namespace engine {

enum class Waveform { Sine, Square, Triangle, Saw, Noise };

inline std::span<const char* const> enumNames(Waveform) {
  static const char* const names[] = {"sine", "square", "triangle", "saw", "noise"};
  return names;
}

struct ClipSynth {
  Waveform waveform = Waveform::Sine;
  float startHz = 440;          // pitch at the start ...
  float endHz = 440;            // ... and at the end: a sweep, exponential, when they differ
  float seconds = 0.25f;        // length of the layer
  float delaySeconds = 0;       // silence before it starts (layers that follow each other)
  float attackSeconds = 0.005f; // linear rise
  float decayPerSecond = 8;     // exponential fall after the attack; 0 holds the level
  float releaseSeconds = 0.03f; // linear fade at the end, so the layer never clicks
  float volume = 0.8f;          // peak level, 0..1
  float lowPassHz = 0;          // low-pass cut-off (for noise); 0 = off
  float lowPassEndHz = 0;       // cut-off at the end, swept exponentially from lowPassHz (a crunch that dulls); 0 = held
  int lowPassPoles = 1;         // one-pole stages in a row, 1..4: each makes the slope 6 dB per octave steeper
  std::uint32_t seed = 1;       // noise sequence; the same seed gives the same samples
  std::vector<float> notes;     // a tune: the layer once per note at that pitch (Hz), each note's
                                // sweep in the ratio endHz / startHz; empty = one play at startHz
  float noteSeconds = 0.15f;    // from one note's start to the next
  float tremoloHz = 0;          // the level swells and ebbs this many times a second, from its quietest; 0 = steady
  float tremoloDepth = 0;       // how far it ebbs: 0 = not at all, 1 = to silence

  static void describe(Fields<ClipSynth>& f) {
    f("waveform", &ClipSynth::waveform)("startHz", &ClipSynth::startHz)("endHz", &ClipSynth::endHz)(
        "seconds", &ClipSynth::seconds)("delaySeconds", &ClipSynth::delaySeconds)(
        "attackSeconds", &ClipSynth::attackSeconds)("decayPerSecond", &ClipSynth::decayPerSecond)(
        "releaseSeconds", &ClipSynth::releaseSeconds)("volume", &ClipSynth::volume)(
        "lowPassHz", &ClipSynth::lowPassHz)("lowPassEndHz", &ClipSynth::lowPassEndHz)(
        "lowPassPoles", &ClipSynth::lowPassPoles)("seed", &ClipSynth::seed)("notes", &ClipSynth::notes)(
        "noteSeconds", &ClipSynth::noteSeconds)("tremoloHz", &ClipSynth::tremoloHz)("tremoloDepth", &ClipSynth::tremoloDepth);
  }
};

inline constexpr int kSynthSampleRate = 44100;
inline constexpr float kMaxSynthSeconds = 20;  // longer layers and delays are cut here
inline constexpr int kMaxSynthNotes = 64;

// Mono samples at kSynthSampleRate of the layers mixed (clipped to the 16-bit range). With a loop
// crossfade the mix runs that much past the clip's end and that part is faded into the clip's start
// (equal power, made for noise beds), so the clip loops without a seam.
std::vector<std::int16_t> synthesize(std::span<const ClipSynth> layers, float loopCrossfadeSeconds = 0);
// How many samples synthesize() makes of these layers, without making them.
std::size_t synthesizedSampleCount(std::span<const ClipSynth> layers, float loopCrossfadeSeconds = 0);

}  // namespace engine
