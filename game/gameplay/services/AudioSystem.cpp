/*
 * Turns clip names into playback on two audio sources, one for music and one for effects.
 * AudioSystem builds everything when it is created: it applies the settings asset to the clip
 * registry and mixer, makes the sources, wraps them in the services, then applies the saved mute
 * state. Both services send volume through a VolumeControl, which weighs each request against the
 * saved preference before it reaches the mixer. Music adds tweens for cross-fades and a timer that
 * moves the playlist on. The scene components find the services through the instance, except that
 * PlayMusic prefers an injected one.
 */
#include "game/gameplay/services/AudioSystem.h"

#include <algorithm>
#include <cmath>

#include "game/gameplay/services/AudioInstaller.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/di/Container.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Instance.h"
#include "platform/engine/Resources.h"
#include "platform/engine/SceneObject.h"
#include "platform/media/AudioMixer.h"
#include "platform/media/AudioSource.h"
#include "platform/serial/Serial.h"
#include "platform/system/Preferences.h"
#include "platform/tween/Tweens.h"

namespace game {

using platform::AudioClip;
using platform::AudioClips;
using platform::Preferences;

namespace {
// Lets CurrentTrack return a reference that outlives the call when there is no source or clip.
const std::string EMPTY;

// A name the registry does not know is made as a clip of unknown (zero) length.
const AudioClip* ClipNamed(std::string_view name) {
  if (const AudioClip* clip = AudioClips::Find(name)) return clip;
  // PlaySong sets no end-of-track timer for a zero length, so such a song does not advance the
  // playlist by itself.
  return &AudioClips::Register(name, 0);
}
}  // namespace

// The strings in the Describe functions are the keys the fields are serialized under, so renaming
// one cuts it off from data already written.
void AudioClipEntry::Describe(platform::serial::Fields<AudioClipEntry>& f) {
  f("name", &AudioClipEntry::name);
  f("length", &AudioClipEntry::length);
}
void AudioMixerGroupEntry::Describe(platform::serial::Fields<AudioMixerGroupEntry>& f) {
  f("name", &AudioMixerGroupEntry::name);
  f("volumeParameter", &AudioMixerGroupEntry::volumeParameter);
}
void MusicSettings::Describe(platform::serial::Fields<MusicSettings>& f) {
  f("mixer", &MusicSettings::mixer);
  f("loop", &MusicSettings::loop);
  f("songs", &MusicSettings::songs);
}
void SoundSettings::Describe(platform::serial::Fields<SoundSettings>& f) {
  f("mixer", &SoundSettings::mixer);
  f("clips", &SoundSettings::clips);
}
void AudioSettings::Describe(platform::serial::Fields<AudioSettings>& f) {
  f("clips", &AudioSettings::clips);
  f("mixerGroups", &AudioSettings::mixerGroups);
  f("musicSettings", &AudioSettings::musicSettings);
  f("soundSettings", &AudioSettings::soundSettings);
}

// Has to run before music starts, or ClipNamed would register the songs with zero length. A group
// the mixer already has is left as it is.
void AudioSettings::Apply(platform::AudioMixer& mixer) const {
  for (const AudioClipEntry& c : clips) AudioClips::Register(c.name, c.length);
  for (const AudioMixerGroupEntry& g : mixerGroups)
    if (!mixer.HasGroup(g.name)) mixer.AddGroup(g.name, g.volumeParameter);
}

// ---- volumes ----

float VolumeControl::SavedVolume() const { return Preferences::Current().GetFloat(_key, 1.0f); }

// The preference is written first because SetVolume reads it back: unmuting with 0 still saved
// would keep the volume at 0. Muting is stored as a saved volume of 0 and unmuting as 1, so
// unmuting goes to full volume whatever was saved before.
void VolumeControl::SetMuted(bool muted) {
  const float value = muted ? 0.0f : 1.0f;
  Preferences::Current().SetFloat(_key, value);
  SetVolume(value);
}

void VolumeControl::SetVolume(float volume) {
  // A saved volume of 0 or less overrides the request, which also keeps fades silent while muted.
  // With 0 saved, a request for 0.7 gives 0; with 1 saved, it gives 0.7. The request itself is not
  // saved.
  _volume = SavedVolume() <= 0 ? 0.0f : volume;
  SetMixerOnly(_volume);
}

void VolumeControl::SetMixerOnly(float volume) {
  _decibels = ToDecibels(volume);
  // The level is remembered even when there is no mixer or the mixer lacks this parameter.
  if (_mixer && _mixer->HasParameter(_key)) _mixer->SetFloat(_key, _decibels);
}

float VolumeControl::ToDecibels(float volume) {
  // The clamp and the 0.001 floor keep the logarithm's argument above zero. For 0.5 the argument
  // is 0.5005, whose natural log is about -0.692, giving about -13.8 dB.
  return 20.0f * std::log(std::clamp(volume, 0.0f, 1.0f) * 0.999f + 0.001f);
}

// ---- music ----

MusicService::MusicService(MusicSettings s, platform::AudioSource* player, platform::AudioMixer* mixer)
    : settings(std::move(s)), _player(player), _control(VOLUME_ATTRIBUTE, mixer) {
  // Picks a random place in the playlist. PlayMusic advances before it plays, so the first song
  // heard is the one after this index.
  _songIndex = settings.songs.empty() ? 0 : platform::Random::Audio().Range(0, static_cast<int>(settings.songs.size()));
}

// The tweens' callbacks capture this service, so they must not outlive it.
MusicService::~MusicService() { KillTweens(); }

void MusicService::KillTweens() {
  _loopSequence.Kill();
  _fade.Kill();
}

const std::string& MusicService::CurrentTrack() const {
  platform::AudioSource* p = _player.Get();
  return p && p->clip ? p->clip->name : EMPTY;
}

bool MusicService::IsPlaying() const {
  platform::AudioSource* p = _player.Get();
  return p && p->IsPlaying();
}

float MusicService::PlayingSpeed() const {
  platform::AudioSource* p = _player.Get();
  return p ? p->pitch : 1.0f;
}

// Starts the source directly, with no fade, and leaves repeating to the source's own loop setting.
// Asking for the song already playing starts it again from the beginning.
void MusicService::PlayMusicInLoop(std::string_view musicName) {
  platform::AudioSource* p = _player.Get();
  if (!p) return;
  // Every equal name is started in turn, so the last one plays; a name without a clip
  // leaves the current music playing.
  for (const std::string& song : settings.songs) {
    if (song != musicName) continue;
    p->clip = ClipNamed(song);
    p->Play();
  }
}

void MusicService::PlayMusic() {
  // An empty playlist has no next song.
  if (settings.songs.empty()) return;
  // Wraps at the end of the list: with 6 songs, index 5 is followed by 0. The check above also
  // keeps the modulo from dividing by zero.
  _songIndex = (_songIndex + 1) % static_cast<int>(settings.songs.size());
  CrossFadeTo(ClipNamed(settings.songs[static_cast<size_t>(_songIndex)]), true);
}

void MusicService::PlayMusicOneShot(const AudioClip* song) { CrossFadeTo(song, false); }

// An idle source starts the song at once at full volume. A busy one fades out for FADE_SECONDS,
// switches song, then fades in for as long. A null song or a missing source leaves everything
// unchanged.
void MusicService::CrossFadeTo(const AudioClip* song, bool logCrossfade) {
  platform::AudioSource* p = _player.Get();
  if (!p || !song) return;
  if (!p->IsPlaying()) {
    PlaySong(song);
    return;
  }
  if (logCrossfade) platform::Log::Info("#Audio# Music is already playing. Crossfading to play " + song->name);
  // A request during a fade replaces it, so that two fades do not drive the volume together. The
  // new fade-out starts from 1 again.
  _fade.Kill();
  _fade = Fade(1, 0).OnComplete([this, song] {
    PlaySong(song);
    // Must follow PlaySong, which sets the volume to 1; Fade brings it down to 0 before raising
    // it.
    _fade = Fade(0, 1);
  });
}

// Sets the starting volume itself, as the tween is given just a getter and an end value. Needs a
// live source, because SetTarget takes it by reference.
platform::tween::Tween MusicService::Fade(float from, float to) {
  Volume(from);
  return platform::tween::To([this] { return Volume(); }, [this](float v) { Volume(v); }, to, FADE_SECONDS)
      .SetTarget(*_player.Get());
}

// The song must not be null; CrossFadeTo filters that out.
void MusicService::PlaySong(const AudioClip* song) {
  platform::AudioSource* p = _player.Get();
  if (!p) return;
  platform::Log::Info("#Audio# Playing " + song->name);
  p->clip = song;
  p->Play();
  Volume(1);
  // The previous song's timer would cut this one short: if a 3 s song is replaced after 2 s, its
  // timer would fire 1 s into the new one.
  _loopSequence.Kill();
  // The sources run on real time, so the end-of-track timer does too. A clip of unknown
  // length never ends by itself.
  if (song->length > 0)
    _loopSequence = platform::tween::DelayedCall(song->length, [this] { PlayMusic(); }, true).SetTarget(*p);
}

void MusicService::SetPlayingSpeed(float newSpeed) {
  if (platform::AudioSource* p = _player.Get()) p->pitch = newSpeed;
}

void MusicService::PauseMusic() {
  if (platform::AudioSource* p = _player.Get()) p->Pause();
  // The timer runs apart from the source, so it must pause too, or the next song would start
  // during the pause.
  if (_loopSequence.IsActive()) _loopSequence.Pause();
}

void MusicService::ResumeMusic() {
  if (platform::AudioSource* p = _player.Get()) p->UnPause();
  // The timer goes on with the time it had left, keeping it in step with the resumed track.
  if (_loopSequence.IsActive()) _loopSequence.Play();
}

void MusicService::StopMusic() {
  if (platform::AudioSource* p = _player.Get()) p->Stop();
  // Without this the timer would start the next song after the stop.
  _loopSequence.Kill();
}

// ---- sounds ----

SoundService::SoundService(SoundSettings s, platform::AudioSource* player, platform::AudioMixer* mixer)
    : settings(std::move(s)), _player(player), _control(VOLUME_ATTRIBUTE, mixer) {}

// The settings list decides what may play: a clip that is registered but not listed is refused
// with an error. Sounds go out as one-shots, so they can overlap, even with themselves.
void SoundService::PlaySound(std::string_view soundName) {
  const auto it = std::find(settings.clips.begin(), settings.clips.end(), soundName);
  if (it == settings.clips.end()) {
    platform::Log::Error("#Audio# No audio clip with name " + std::string(soundName) +
                         " found in sound settings. Ignoring play operation.");
    return;
  }
  if (platform::AudioSource* p = _player.Get()) p->PlayOneShot(ClipNamed(*it));
}

// ---- the system ----

AudioSystem* AudioSystem::Instance() { return platform::Instance<AudioSystem>::Get(); }

void AudioSystem::Describe(platform::serial::Fields<AudioSystem>& f) {
  f("musicSettings", &AudioSystem::musicSettings);
  f("soundSettings", &AudioSystem::soundSettings);
}

void AudioSystem::OnCreated() {
  // A system that does not get the instance slot stops here, and both its services stay null.
  if (!platform::Instance<AudioSystem>::Claim(*this, true)) return;
  platform::Engine& engine = Owner().GetEngine();
  platform::AudioMixer& mixer = engine.Module<platform::AudioMixer>();
  if (auto asset = platform::Resources::Load<AudioSettings>(AudioSettings::PATH)) {
    // The mixer parameters must exist before the volumes are applied at the end, since
    // VolumeControl skips a parameter the mixer does not have.
    asset->Apply(mixer);
    // The object's own lists come first; the settings add the names they lack.
    auto merge = [](std::vector<std::string>& into, const std::vector<std::string>& from) {
      for (const std::string& name : from)
        if (std::find(into.begin(), into.end(), name) == into.end()) into.push_back(name);
    };
    // Own songs a, b and asset songs b, c give a, b, c.
    merge(musicSettings.songs, asset->musicSettings.songs);
    merge(soundSettings.clips, asset->soundSettings.clips);
    if (musicSettings.mixer.empty()) musicSettings.mixer = asset->musicSettings.mixer;
    if (soundSettings.mixer.empty()) soundSettings.mixer = asset->soundSettings.mixer;
    // The asset's value replaces the object's, because a bool has no unset state to test for as
    // the mixer name has.
    musicSettings.loop = asset->musicSettings.loop;
  } else {
    platform::Log::Warning("#Audio# no audio settings at '" + std::string(AudioSettings::PATH) + "'");
  }
  // The two players live under the system, so they survive scene loads with it.
  auto makePlayer = [&](const char* name, const std::string& group, bool loop) {
    platform::SceneObject& object = engine.CreateObject(name, &GetTransform());
    auto& source = object.AddComponent<platform::AudioSource>();
    source.playOnAwake = false;
    source.loop = loop;
    source.outputGroup = group;
    return &source;
  };
  platform::AudioSource* music = makePlayer("Music", musicSettings.mixer, musicSettings.loop);
  platform::AudioSource* effects = makePlayer("Effects", soundSettings.mixer, false);
  // The services take the settings by value, so the merge has to be finished by now and later
  // edits to the component's fields do not reach them.
  _soundService = std::make_unique<game::SoundService>(soundSettings, effects, &mixer);
  _musicService = std::make_unique<game::MusicService>(musicSettings, music, &mixer);
  // A missing key counts as sound on. Going through Unmute or Mute also writes both saved volumes
  // and sets the mixer, and it needs both services to exist.
  if (Preferences::Current().GetInt(PLAYER_PREFS_KEY, 1) == 1) Unmute();
  else Mute();
}

void AudioSystem::OnDestroyed() {
  // A system that lost the claim built no services and must not release the slot held by another.
  if (Instance() != this) return;
  _musicService.reset();
  _soundService.reset();
  platform::Instance<AudioSystem>::Release(*this);
}

void AudioSystem::Mute() {
  _musicService->IsMuted(true);
  _soundService->IsMuted(true);
  Preferences::Current().SetInt(PLAYER_PREFS_KEY, 0);
}

void AudioSystem::Unmute() {
  _musicService->IsMuted(false);
  _soundService->IsMuted(false);
  Preferences::Current().SetInt(PLAYER_PREFS_KEY, 1);
}

// Only both services muted counts as muted. If just one is, both become muted, which brings them
// back in step.
void AudioSystem::Toogle() {
  if (_musicService->IsMuted() && _soundService->IsMuted()) Unmute();
  else Mute();
}

// ---- scene components ----

void PlayGameMusic::Describe(platform::serial::Fields<PlayGameMusic>& f) { f("_musicName", &PlayGameMusic::_musicName); }

void PlayGameMusic::OnStart() {
  if (AudioSystem* audio = AudioSystem::Instance()) audio->MusicService()->PlayMusicInLoop(_musicName);
}

void PlaySoundWhenEnabled::Describe(platform::serial::Fields<PlaySoundWhenEnabled>& f) {
  f("_soundName", &PlaySoundWhenEnabled::_soundName);
}

void PlaySoundWhenEnabled::OnEnabled() {
  // PlaySound logs an error for a name that is not listed, so a component without a name stops
  // first.
  if (_soundName.empty()) return;
  if (AudioSystem* audio = AudioSystem::Instance()) audio->SoundService()->PlaySound(_soundName);
}

void PelloryAudioSource::Describe(platform::serial::Fields<PelloryAudioSource>& f) {
  f("clipName", &PelloryAudioSource::clipName);
  f("playOnCreated", &PelloryAudioSource::playOnCreated);
}

void PelloryAudioSource::Play() {
  AudioSystem* audio = AudioSystem::Instance();
  // The service is checked as well because OnCreated claims the instance before it builds the
  // services, so the system can be found without them.
  if (audio && audio->SoundService()) audio->SoundService()->PlaySound(clipName);
}

void PlayMusic::Describe(platform::serial::Fields<PlayMusic>& f) {
  f("useCustomSong", &PlayMusic::useCustomSong);
  f("song", &PlayMusic::song);
}

void PlayMusic::Inject(platform::di::Container& container) {
  if (auto music = container.TryResolve<IMusicService>()) {
    // Shares ownership so that the raw pointer beside it stays valid. With nothing bound,
    // musicService keeps its earlier value.
    _injected = music;
    musicService = music.get();
  }
}

void PlayMusic::OnStart() {
  IMusicService* music = musicService;
  if (!music)
    if (AudioSystem* audio = AudioSystem::Instance()) music = audio->MusicService();
  if (!music) return;
  // A custom song of known length is followed by the playlist, because its end-of-track timer
  // calls PlayMusic.
  if (useCustomSong) music->PlayMusicOneShot(ClipNamed(song));
  else music->PlayMusic();
}

// The names are how content refers to these types, so they must be registered before such content
// is loaded. AudioSystem itself is not among them.
void RegisterAudioComponents() {
  using platform::ComponentRegistry;
  ComponentRegistry::Register<PlayGameMusic>("PlayGameMusic");
  ComponentRegistry::Register<PlaySoundWhenEnabled>("PlaySoundWhenEnabled");
  ComponentRegistry::Register<PelloryAudioSource>("PelloryAudioSource");
  ComponentRegistry::Register<PlayMusic>("PlayMusic");
  ComponentRegistry::Register<AudioInstaller>("AudioInstaller");
}

}  // namespace game
