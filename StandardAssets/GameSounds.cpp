/*
 * Plays cues through one child audio source per entry of the cue list. The first frame builds
 * sources_ in parallel with cues, so an index found in one is used in the other, and the list must
 * not shrink or be reordered afterwards. Play looks the cue up on the current instance and passes
 * the index on to play, while onFrame raises the volume of loops that fade in.
 */
#include "StandardAssets/GameSounds.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Trace.h"

namespace StandardAssets {
namespace {

const char* nameOf(GameSounds::Cue cue) {
  const auto names = enumNames(cue);
  const auto index = static_cast<std::size_t>(cue);
  return index < names.size() ? names[index] : "?";
}

}  // namespace

GameSounds* GameSounds::instance = nullptr;

void GameSounds::onFirstFrame() {
  instance = this;
  sources_.assign(cues.size(), nullptr);
  for (std::size_t i = 0; i < cues.size(); ++i) {
    const CueSound& c = cues[i];
    std::string name = nameOf(c.cue);
    // The cast to unsigned char is needed because toupper is undefined for negative values other
    // than EOF.
    name[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
    auto& source = engine().createObject(name, &transform()).addComponent<engine::AudioSource>();
    source.clip = c.clip;  // the clip's samples are made as the source wakes, not at the first play
    source.loop = c.loop;
    // A loop with a fade-in starts silent and is raised by onFrame; other sources start at full
    // volume.
    source.volume = c.loop && c.fadeInSeconds > 0 ? 0.0f : c.volume;
    sources_[i] = &source;
  }
  // Runs after the setup above because Play needs both the instance pointer and the filled
  // sources_.
  for (const CueSound& c : cues)
    if (c.loop) Play(c.cue);
}

void GameSounds::onFrame() {
  // Loops rise on real time, so a paused game still hears them come in.
  const float dt = engine().time().realDeltaTime;
  for (std::size_t i = 0; i < sources_.size(); ++i) {
    const CueSound& c = cues[i];
    engine::AudioSource* s = sources_[i];
    if (!c.loop || !s || s->volume >= c.volume) continue;
    // The rise is linear: volume 0.8 over 2 s gains 0.008 in a 0.02 s frame. The minimum keeps the
    // last step from overshooting.
    s->volume = c.fadeInSeconds > 0 ? std::min(c.volume, s->volume + c.volume * dt / c.fadeInSeconds) : c.volume;
  }
}

void GameSounds::onDestroyed() {
  if (instance == this) instance = nullptr;
}

const GameSounds::CueSound* GameSounds::find(Cue cue, std::size_t& entry) const {
  // With duplicate cues the first entry wins. On a miss, entry is left equal to the list's size.
  for (entry = 0; entry < cues.size(); ++entry)
    if (cues[entry].cue == cue) return &cues[entry];
  return nullptr;
}

engine::AudioSource* GameSounds::sourceOf(Cue cue) const {
  std::size_t entry = 0;
  return find(cue, entry) && entry < sources_.size() ? sources_[entry] : nullptr;
}

void GameSounds::Play(Cue cue) {
  if (!instance) return;
  std::size_t entry = 0;
  const CueSound* c = instance->find(cue, entry);
  if (!c || !c->clip || entry >= instance->sources_.size()) {
    const auto index = static_cast<std::size_t>(cue);
    // Warns once per cue and instance, so a sound requested often does not flood the log. The
    // range check also guards the index into warned_.
    if (index < kCueCount && !instance->warned_[index]) {
      instance->warned_[index] = true;
      engine::log::warning(std::string("GameSounds: no clip for the cue ") + nameOf(cue), &instance->object());
    }
    return;
  }
  instance->play(entry);
}

void GameSounds::play(std::size_t entry) {
  const CueSound& c = cues[entry];
  engine::AudioSource* source = sources_[entry];
  if (!source || !c.clip) return;
  if (c.loop) {
    // A loop that is already playing carries on instead of being started again.
    if (source->isPlaying()) return;
    source->play();
  } else {
    source->playOneShot(c.clip);
  }
  engine::trace("sound", [&] { return engine::TraceFields{{"type", nameOf(c.cue)}, {"clip", c.clip->name}}; });
}

}  // namespace StandardAssets
