/*
 * Plays clips through OpenAL, with a voice id being an index into sources_ and buffers_ caching
 * uploaded samples by clip id. Two factories build the device, one on the default output and one
 * whose mix render() pulls into memory; a failure in either gives null with nothing left open.
 * Starting a voice looks up its source, gets or uploads the clip's buffer, then attaches and plays
 * it. AL calls act on the current context, so makeCurrent() has to come before them.
 */
#include "engine/audio/OpenALDevice.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <algorithm>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

ALCdevice* asDevice(void* p) { return static_cast<ALCdevice*>(p); }
ALCcontext* asContext(void* p) { return static_cast<ALCcontext*>(p); }

// Looked up on the first call and kept, null included. openLoopback() refuses to build a device
// when it is null, which is why render() can call it unchecked.
LPALCRENDERSAMPLESSOFT renderSamplesFn() {
  static auto fn = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
  return fn;
}

}  // namespace

OpenALDevice::OpenALDevice(void* device, void* context, bool loopback, bool floatSamples)
    : device_(device), context_(context), loopback_(loopback), floatSamples_(floatSamples) {}

std::unique_ptr<OpenALDevice> OpenALDevice::open() {
  ALCdevice* device = alcOpenDevice(nullptr);
  if (!device) {
    log::info("audio: no sound device could be opened");
    return nullptr;
  }
  ALCcontext* context = alcCreateContext(device, nullptr);
  if (!context) {
    log::error("audio: the sound device gave no context");
    // No OpenALDevice owns the handle yet, so it has to be closed here.
    alcCloseDevice(device);
    return nullptr;
  }
  log::info(std::string("audio: OpenAL on ") + alcGetString(device, ALC_DEVICE_SPECIFIER));
  return std::unique_ptr<OpenALDevice>(new OpenALDevice(device, context, false));
}

std::unique_ptr<OpenALDevice> OpenALDevice::openLoopback(int sampleRate, LoopbackSamples samples) {
  if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback") || !renderSamplesFn()) {
    log::info("audio: OpenAL has no loopback device");
    return nullptr;
  }
  auto openFn = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
  ALCdevice* device = openFn ? openFn(nullptr) : nullptr;
  if (!device) {
    log::info("audio: the loopback device could not be opened");
    return nullptr;
  }
  const bool asFloat = samples == LoopbackSamples::Float;
  std::vector<ALCint> attributes = {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT,
                                    asFloat ? ALC_FLOAT_SOFT : ALC_SHORT_SOFT, ALC_FREQUENCY, sampleRate};
  // The library's limiter would hold a float mix below full scale too, and hide what it measures.
  if (asFloat && alcIsExtensionPresent(device, "ALC_SOFT_output_limiter")) attributes.insert(attributes.end(), {ALC_OUTPUT_LIMITER_SOFT, ALC_FALSE});
  // The list is key and value pairs ended by a zero, so any further pair has to go in before this
  // line.
  attributes.push_back(0);
  ALCcontext* context = alcCreateContext(device, attributes.data());
  if (!context) {
    log::error(std::string("audio: the loopback device takes no stereo ") + (asFloat ? "float" : "16-bit") + " format at " +
               std::to_string(sampleRate) + " Hz");
    alcCloseDevice(device);
    return nullptr;
  }
  return std::unique_ptr<OpenALDevice>(new OpenALDevice(device, context, true, asFloat));
}

// The order matters: a buffer still attached to a source cannot be deleted, so sources go first,
// and the context is released as current before it is destroyed. Entries of 0 in buffers_, left by
// refused clips, are ignored by alDeleteBuffers.
OpenALDevice::~OpenALDevice() {
  makeCurrent();
  for (ALuint s : sources_)
    if (s) alDeleteSources(1, &s);
  for (auto& [id, buffer] : buffers_) alDeleteBuffers(1, &buffer);
  alcMakeContextCurrent(nullptr);
  alcDestroyContext(asContext(context_));
  alcCloseDevice(asDevice(device_));
}

void OpenALDevice::makeCurrent() const {
  // OpenAL has one current context per process; a test may hold a second device.
  if (alcGetCurrentContext() != asContext(context_)) alcMakeContextCurrent(asContext(context_));
}

// Gives 0 for a negative id, one past the end or a freed slot, so callers need just one test
// before they touch AL.
unsigned OpenALDevice::source(VoiceId voice) const {
  if (voice < 0 || voice >= static_cast<VoiceId>(sources_.size())) return 0;
  return sources_[voice];
}

// Takes the lowest free slot before growing the list: with sources_ {5, 0, 7} the new voice gets
// id 1. An id is therefore reused after destroyVoice(), and a stale copy of it may name another
// voice.
VoiceId OpenALDevice::createVoice() {
  makeCurrent();
  // Clears any earlier error, so that the check below sees the result of alGenSources alone.
  alGetError();
  ALuint s = 0;
  alGenSources(1, &s);
  if (alGetError() != AL_NO_ERROR || s == 0) {
    log::warning("audio: OpenAL has no voice left");
    return kNoVoice;
  }
  alSourcei(s, AL_SOURCE_RELATIVE, AL_TRUE);  // sounds are not placed in the world
  alSource3f(s, AL_POSITION, 0, 0, 0);
  for (std::size_t i = 0; i < sources_.size(); ++i)
    if (sources_[i] == 0) {
      sources_[i] = s;
      return static_cast<VoiceId>(i);
    }
  sources_.push_back(s);
  return static_cast<VoiceId>(sources_.size() - 1);
}

void OpenALDevice::destroyVoice(VoiceId voice) {
  ALuint s = source(voice);
  if (!s) return;
  makeCurrent();
  alSourceStop(s);
  alDeleteSources(1, &s);
  // The slot is zeroed rather than erased, because erasing would shift the ids of the voices after
  // it.
  sources_[voice] = 0;
}

// Returns 0 when the clip has no usable buffer. Samples that cannot be obtained leave no cache
// entry, so that case is tried again on the next call, unlike a refused upload.
unsigned OpenALDevice::bufferFor(AudioClip& clip) {
  if (auto it = buffers_.find(clip.id()); it != buffers_.end()) return it->second;
  if (!clip.ensureSamples()) return 0;
  makeCurrent();
  alGetError();
  ALuint buffer = 0;
  alGenBuffers(1, &buffer);
  const auto& samples = clip.samples();
  // The size is in bytes: one second of stereo at 44100 Hz is 88200 samples, or 176400 bytes.
  alBufferData(buffer, clip.channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, samples.data(),
               static_cast<ALsizei>(samples.size() * sizeof(std::int16_t)), clip.sampleRate());
  if (alGetError() != AL_NO_ERROR) {
    log::error("audio: OpenAL refused the samples of clip " + clip.name);
    alDeleteBuffers(1, &buffer);
    buffer = 0;
  }
  buffers_.emplace(clip.id(), buffer);  // a refused clip is not tried again
  return buffer;
}

void OpenALDevice::prepare(AudioClip& clip) { bufferFor(clip); }

void OpenALDevice::startVoice(VoiceId voice, AudioClip& clip, float volume, float pitch, bool loop) {
  ALuint s = source(voice);
  // The clip is not uploaded for a dead voice, and without a buffer the source is left untouched.
  ALuint buffer = s ? bufferFor(clip) : 0;
  if (!buffer) return;
  makeCurrent();
  alSourceStop(s);  // also makes the source take a new buffer
  alSourcei(s, AL_BUFFER, static_cast<ALint>(buffer));
  alSourcef(s, AL_GAIN, volume);
  alSourcef(s, AL_PITCH, pitch);
  alSourcei(s, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
  alSourcePlay(s);
}

void OpenALDevice::stop(VoiceId voice) {
  if (ALuint s = source(voice)) {
    makeCurrent();
    alSourceStop(s);
  }
}

// A source that is initial, paused or stopped counts as not playing.
bool OpenALDevice::isPlaying(VoiceId voice) const {
  ALuint s = source(voice);
  if (!s) return false;
  makeCurrent();
  ALint state = AL_STOPPED;
  alGetSourcei(s, AL_SOURCE_STATE, &state);
  return state == AL_PLAYING;
}

void OpenALDevice::setVoiceLevels(VoiceId voice, float volume, float pitch) {
  if (ALuint s = source(voice)) {
    makeCurrent();
    alSourcef(s, AL_GAIN, safeVolume(volume));
    alSourcef(s, AL_PITCH, safePitch(pitch));
  }
}

// Mutes at the listener, so the gains of the sources stay as set and unmuting brings them back.
void OpenALDevice::applyMute(bool muted) {
  makeCurrent();
  alListenerf(AL_GAIN, muted ? 0.0f : 1.0f);
}

void OpenALDevice::render(std::int16_t* out, int frames) {
  if (!loopback_ || frames <= 0) return;
  // Two samples per frame: 512 frames fill 1024 values.
  if (floatSamples_) return std::fill(out, out + 2 * static_cast<std::size_t>(frames), std::int16_t{0});
  makeCurrent();
  renderSamplesFn()(asDevice(device_), out, frames);
}

void OpenALDevice::render(float* out, int frames) {
  if (!loopback_ || frames <= 0) return;
  if (!floatSamples_) return std::fill(out, out + 2 * static_cast<std::size_t>(frames), 0.0f);
  makeCurrent();
  renderSamplesFn()(asDevice(device_), out, frames);
}

}  // namespace engine
