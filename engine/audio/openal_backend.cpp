/*
 * Plays each voice on an OpenAL source of its own, or renders the mix into memory through a
 * loopback device. Buffers, voice starts, mixes and the listener's pose are kept in Impl as well
 * as sent to OpenAL, so calls made while the device is lost still count. Update looks for a lost
 * device, closes everything that belonged to it, and rebuilds from the kept state once a device
 * opens again.
 */
#include "engine/audio/openal_backend.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>
#include <AL/efx.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/log.h"

namespace lc::audio {
namespace {

// EFX filters are shelves at a fixed 5 kHz reference: a cutoff becomes the gain a first-order
// low-pass at that cutoff has at 5 kHz.
float HighFrequencyGain(float cutoffHz) {
  // A cutoff of 5000 Hz gives r = 1 and a gain of about 0.71; 500 Hz gives r = 10 and about 0.1.
  if (cutoffHz <= 0 || cutoffHz >= 20000) return 1;
  const float r = 5000.0f / cutoffHz;
  return std::clamp(1.0f / std::sqrt(1 + r * r), 0.0f, 1.0f);
}

// The world has +Z forward (left-handed); OpenAL has -Z forward.
void ToAl(const Vec3& v, ALfloat out[3]) {
  out[0] = v.x;
  out[1] = v.y;
  out[2] = -v.z;
}

}  // namespace

struct OpenAlBackend::Impl {
  // The view is kept for uploading again after a device loss, so the samples it points to must
  // outlive the backend. An id of 0 means nothing is uploaded.
  struct Buffer {
    PcmView pcm;
    ALuint id = 0;
  };
  // The last start asked of a voice, with its mix kept current, so that Restart can replay it on a
  // new device.
  struct VoiceMirror {
    bool playing = false;
    VoiceStart start;
  };

  bool loopback = false;
  int sampleRate = 0;
  // The number asked for; the device may grant fewer, and sources.size() is what it gave.
  int wantedVoices = 0;
  ALCdevice* device = nullptr;
  ALCcontext* context = nullptr;
  std::vector<ALuint> sources;
  std::vector<ALuint> filters;  // one per source; empty without EFX
  std::vector<Buffer> buffers;
  std::vector<VoiceMirror> voices;
  Vec3 listenerPosition{0}, listenerForward{kForward}, listenerUp{kUp};
  bool lost = false;
  bool canDetectLoss = false;
  float sinceCheck = 0;

  LPALCLOOPBACKOPENDEVICESOFT loopbackOpen = nullptr;
  LPALCRENDERSAMPLESSOFT renderSamples = nullptr;
  LPALGENFILTERS genFilters = nullptr;
  LPALDELETEFILTERS deleteFilters = nullptr;
  LPALFILTERI filteri = nullptr;
  LPALFILTERF filterf = nullptr;

  ~Impl() { Close(); }

  // Several backends may live at once (tests): make ours current before every call.
  bool Use() {
    // False while the device is lost: callers then update only the kept state.
    if (!context) return false;
    if (alcGetCurrentContext() != context) alcMakeContextCurrent(context);
    return true;
  }

  // On failure it leaves what it has made so far for Close, called directly or by the destructor,
  // to clean up.
  bool CreateContext(std::string& error) {
    std::vector<ALCint> attrs;
    if (loopback) {
      attrs = {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT,
               ALC_FLOAT_SOFT,           ALC_FREQUENCY,   sampleRate};
    }
    // Plain stereo panning: the same mix on every machine, whatever HRTF data is installed.
    if (alcIsExtensionPresent(device, "ALC_SOFT_HRTF"))
      attrs.insert(attrs.end(), {ALC_HRTF_SOFT, ALC_FALSE});
    attrs.push_back(0);
    context = alcCreateContext(device, attrs.data());
    if (!context) return error = "the sound device refused a context", false;
    // The al calls below act on the current context, so this has to come before them.
    alcMakeContextCurrent(context);
    alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
    alDopplerFactor(0);

    if (alcIsExtensionPresent(device, "ALC_EXT_EFX")) {
      genFilters = reinterpret_cast<LPALGENFILTERS>(alGetProcAddress("alGenFilters"));
      deleteFilters = reinterpret_cast<LPALDELETEFILTERS>(alGetProcAddress("alDeleteFilters"));
      filteri = reinterpret_cast<LPALFILTERI>(alGetProcAddress("alFilteri"));
      filterf = reinterpret_cast<LPALFILTERF>(alGetProcAddress("alFilterf"));
    }
    // Filters are used only when all four functions were found; otherwise sounds play without a
    // low-pass.
    const bool efx = genFilters && deleteFilters && filteri && filterf;
    alGetError();
    for (int i = 0; i < wantedVoices; ++i) {
      ALuint source = 0;
      alGenSources(1, &source);
      // A device that runs out of sources is accepted with those it gave.
      if (alGetError() != AL_NO_ERROR) break;
      sources.push_back(source);
      if (efx) {
        ALuint filter = 0;
        genFilters(1, &filter);
        filteri(filter, AL_FILTER_TYPE, AL_FILTER_LOWPASS);
        filters.push_back(filter);
      }
    }
    if (sources.empty()) return error = "the sound device gave no sources", false;
    // Empty on a first open. After a loss this uploads every sound again under its old index, so
    // buffer numbers held by the engine stay good.
    for (Buffer& b : buffers) Upload(b);
    ApplyListener();
    canDetectLoss = !loopback && alcIsExtensionPresent(device, "ALC_EXT_disconnect");
    return true;
  }

  // Sources go before buffers, since OpenAL refuses to delete a buffer still attached to a source,
  // and the context goes before its device. The buffer and voice entries stay for a reopening, and
  // a second call finds nothing left to do.
  void Close() {
    if (context) {
      Use();
      for (ALuint s : sources) alSourceStop(s);
      if (!sources.empty()) alDeleteSources(ALsizei(sources.size()), sources.data());
      if (!filters.empty() && deleteFilters) deleteFilters(ALsizei(filters.size()), filters.data());
      for (Buffer& b : buffers)
        if (b.id) alDeleteBuffers(1, &b.id);
      alcMakeContextCurrent(nullptr);
      alcDestroyContext(context);
    }
    for (Buffer& b : buffers) b.id = 0;
    sources.clear();
    filters.clear();
    context = nullptr;
    if (device) alcCloseDevice(device);
    device = nullptr;
  }

  void Upload(Buffer& b) {
    alGetError();
    alGenBuffers(1, &b.id);
    const ALenum format = b.pcm.channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
    // The size is in bytes: 1000 stereo frames take 1000 * 2 * 2 = 4000.
    alBufferData(b.id, format, b.pcm.samples,
                 ALsizei(b.pcm.frames * std::size_t(b.pcm.channels) * sizeof(std::int16_t)),
                 b.pcm.sampleRate);
    if (alGetError() != AL_NO_ERROR) {
      alDeleteBuffers(1, &b.id);
      b.id = 0;
    }
  }

  void ApplyListener() {
    ALfloat p[3], o[6];
    ToAl(listenerPosition, p);
    // OpenAL takes the orientation as six floats, forward first and then up.
    ToAl(listenerForward, o);
    ToAl(listenerUp, o + 3);
    alListenerfv(AL_POSITION, p);
    alListenerfv(AL_ORIENTATION, o);
  }

  void ApplyMix(int voice, const VoiceMix& mix) {
    const ALuint s = sources[voice];
    alSourcef(s, AL_GAIN, std::max(0.0f, mix.gain));
    // OpenAL accepts only a positive pitch and no negative gain, hence the limits.
    alSourcef(s, AL_PITCH, std::clamp(mix.pitch, 0.01f, 8.0f));
    if (!filters.empty()) {
      // A source copies a filter's settings when attached: attach again after each change.
      const ALuint f = filters[voice];
      filterf(f, AL_LOWPASS_GAIN, 1.0f);
      filterf(f, AL_LOWPASS_GAINHF, HighFrequencyGain(mix.lowpassHz));
      alSourcei(s, AL_DIRECT_FILTER, ALint(f));
    }
  }

  void Start(int voice, const VoiceStart& st) {
    const ALuint s = sources[voice];
    // OpenAL refuses a new buffer on a source that is playing. Stopping first also silences the
    // old sound when the new one has no buffer.
    alSourceStop(s);
    const ALuint buffer =
        st.buffer >= 0 && st.buffer < int(buffers.size()) ? buffers[st.buffer].id : 0;
    if (!buffer) return;
    alSourcei(s, AL_BUFFER, ALint(buffer));
    alSourcei(s, AL_LOOPING, st.loop ? AL_TRUE : AL_FALSE);
    ALfloat p[3] = {0, 0, 0};
    if (st.positioned) ToAl(st.position, p);
    alSourcei(s, AL_SOURCE_RELATIVE, st.positioned ? AL_FALSE : AL_TRUE);
    alSourcefv(s, AL_POSITION, p);
    // Gain falls as minDistance / distance: with a minimum of 2 and a maximum of 8 it is 1 up to
    // 2, 0.5 at 4, and stays at 0.25 from 8 on. Unpositioned sounds sit on the listener with no
    // rolloff.
    alSourcef(s, AL_REFERENCE_DISTANCE, st.minDistance);
    alSourcef(s, AL_MAX_DISTANCE, st.maxDistance);
    alSourcef(s, AL_ROLLOFF_FACTOR, st.positioned ? 1.0f : 0.0f);
    // Set before playing, so the sound does not begin with the source's previous gain or filter.
    ApplyMix(voice, st.mix);
    alSourcePlay(s);
  }

  // After a device comes back: the sounds that are still meant to play and will not end by
  // themselves (music, ambience loops) start again.
  void Restart() {
    for (int v = 0; v < int(voices.size()) && v < int(sources.size()); ++v)
      if (voices[v].playing && voices[v].start.loop) Start(v, voices[v].start);
  }
};

OpenAlBackend::OpenAlBackend(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
OpenAlBackend::~OpenAlBackend() = default;

std::unique_ptr<OpenAlBackend> OpenAlBackend::OpenDefault(int voices, std::string& error) {
  auto impl = std::make_unique<Impl>();
  impl->wantedVoices = voices;
  impl->device = alcOpenDevice(nullptr);
  if (!impl->device) return error = "no sound device could be opened", nullptr;
  if (!impl->CreateContext(error)) return nullptr;
  // Sized by the sources obtained, so every voice index has a source.
  impl->voices.resize(impl->sources.size());
  return std::unique_ptr<OpenAlBackend>(new OpenAlBackend(std::move(impl)));
}

std::unique_ptr<OpenAlBackend> OpenAlBackend::OpenLoopback(int voices, int sampleRate,
                                                           std::string& error) {
  // Asked of the null device, because the loopback functions are needed before a device exists.
  if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback"))
    return error = "OpenAL has no loopback devices (ALC_SOFT_loopback)", nullptr;
  auto impl = std::make_unique<Impl>();
  impl->loopback = true;
  impl->sampleRate = sampleRate;
  impl->wantedVoices = voices;
  impl->loopbackOpen = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(
      alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
  impl->renderSamples =
      reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
  auto formatSupported = reinterpret_cast<LPALCISRENDERFORMATSUPPORTEDSOFT>(
      alcGetProcAddress(nullptr, "alcIsRenderFormatSupportedSOFT"));
  if (!impl->loopbackOpen || !impl->renderSamples || !formatSupported)
    return error = "OpenAL's loopback functions are missing", nullptr;
  impl->device = impl->loopbackOpen(nullptr);
  if (!impl->device) return error = "a loopback device could not be opened", nullptr;
  if (!formatSupported(impl->device, sampleRate, ALC_STEREO_SOFT, ALC_FLOAT_SOFT))
    return error = "the loopback device cannot render stereo float", nullptr;
  if (!impl->CreateContext(error)) return nullptr;
  impl->voices.resize(impl->sources.size());
  return std::unique_ptr<OpenAlBackend>(new OpenAlBackend(std::move(impl)));
}

int OpenAlBackend::voiceCount() const {
  // Counts the voice entries and not the sources, which Close empties, so the number holds while
  // the device is lost.
  return static_cast<int>(impl_->voices.size());
}

bool OpenAlBackend::deviceLost() const {
  return impl_->lost;
}

int OpenAlBackend::CreateBuffer(const PcmView& pcm) {
  Impl::Buffer b;
  b.pcm = pcm;
  // While the device is lost the buffer is still added and gets its index; CreateContext uploads
  // it later. A failed upload adds nothing and returns -1.
  if (impl_->Use()) {
    impl_->Upload(b);
    if (!b.id) return -1;
  }
  impl_->buffers.push_back(b);
  return static_cast<int>(impl_->buffers.size()) - 1;
}

void OpenAlBackend::StartVoice(int voice, const VoiceStart& start) {
  // Stored before the context test, so a loop started during a loss is heard once the device is
  // back.
  impl_->voices[voice] = {true, start};
  if (impl_->Use()) impl_->Start(voice, start);
}

void OpenAlBackend::SetVoiceMix(int voice, const VoiceMix& mix) {
  impl_->voices[voice].start.mix = mix;
  if (impl_->Use()) impl_->ApplyMix(voice, mix);
}

void OpenAlBackend::StopVoice(int voice) {
  impl_->voices[voice].playing = false;
  if (impl_->Use()) alSourceStop(impl_->sources[voice]);
}

void OpenAlBackend::SetListener(const Vec3& position, const Vec3& forward, const Vec3& up) {
  impl_->listenerPosition = position;
  impl_->listenerForward = forward;
  impl_->listenerUp = up;
  if (impl_->Use()) impl_->ApplyListener();
}

void OpenAlBackend::Update(float realDelta) {
  Impl& m = *impl_;
  if (m.loopback) return;
  // Real time adds up over the frames, so the device is queried about once a second and not every
  // frame.
  m.sinceCheck += realDelta;
  if (m.sinceCheck < 1.0f) return;
  m.sinceCheck = 0;

  if (!m.lost) {
    // Without the disconnect extension a loss goes unnoticed and no reopening is tried.
    if (!m.canDetectLoss) return;
    ALCint connected = ALC_TRUE;
    alcGetIntegerv(m.device, ALC_CONNECTED, 1, &connected);
    if (connected) return;
    log::Warn(
        "audio: the sound device went away; the game goes on silently and will reopen "
        "the default device when it can");
    m.Close();
    // There is no return here: the first attempt to reopen follows in this same call.
    m.lost = true;
  }
  // Lost: try the default device once a second, silently until it works.
  m.device = alcOpenDevice(nullptr);
  if (!m.device) return;
  std::string error;
  const std::size_t voicesBefore = m.voices.size();
  m.wantedVoices = static_cast<int>(voicesBefore);
  // Voices index the sources directly, so fewer sources than before would leave some voices
  // without one. The lost flag stays set and the next check tries again.
  if (!m.CreateContext(error) || m.sources.size() < voicesBefore) {
    m.Close();  // a device with fewer voices than the engine uses: wait for a better one
    return;
  }
  m.lost = false;
  m.Restart();
  log::Info("audio: the sound device is back");
}

// Writes interleaved stereo, so out must hold 2 * frames floats. Outside loopback mode it is
// filled with silence.
void OpenAlBackend::Render(float* out, int frames) {
  if (!impl_->loopback || !impl_->Use()) {
    std::fill(out, out + 2 * frames, 0.0f);
    return;
  }
  impl_->renderSamples(impl_->device, out, frames);
}

}  // namespace lc::audio
