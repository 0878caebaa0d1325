// Volumes, the mute switch and music through the frame loop, with the authored audio
// settings and the headless audio log.
#include "game/gameplay/services/AudioSystem.h"

#include <gtest/gtest.h>

#include <cmath>

#include "game/gameplay/services/AudioInstaller.h"
#include "platform/di/Container.h"
#include "platform/media/AudioLog.h"
#include "platform/media/AudioMixer.h"
#include "platform/media/AudioSource.h"
#include "platform/system/Preferences.h"
#include "platform/testing/EngineFixture.h"
#include "platform/testing/LogCapture.h"

namespace game {
namespace {

// Gives each test its own in-memory preferences, so saved volumes and mute state do not leak
// between tests. A test can seed prefs before Boot to imitate an earlier session, or use Playlist
// to try a music service without the audio system.
class AudioTest : public platform::testing::EngineTest {
 protected:
  // Has to happen before Boot, because the audio system reads the mute key while it is being
  // created.
  void SetUp() override { platform::Preferences::SetCurrent(prefs); }
  AudioSystem& Boot() { return Make("Shell").AddComponent<AudioSystem>(); }
  float MixerDb(std::string_view parameter) {
    // Lies outside the range the decibel curve can give, so a read that wrote nothing stands out.
    float db = 1234;
    EXPECT_TRUE(engine.Module<platform::AudioMixer>().GetFloat(parameter, db)) << parameter;
    return db;
  }
  const platform::AudioLog& Log() { return engine.Module<platform::AudioLog>(); }
  // A music service of its own on a looping source, with test songs of known lengths.
  MusicService& Playlist(std::vector<std::string> songs) {
    auto& source = Make("Player").AddComponent<platform::AudioSource>();
    source.playOnAwake = false;
    // The false fills the settings' loop field, which MusicService does not pass on to the source;
    // the source keeps its own default.
    music = std::make_unique<MusicService>(MusicSettings{"Music", false, std::move(songs)}, &source,
                                           &engine.Module<platform::AudioMixer>());
    return *music;
  }

  std::shared_ptr<platform::MemoryPreferences> prefs = std::make_shared<platform::MemoryPreferences>();
  std::unique_ptr<MusicService> music;
};

TEST_F(AudioTest, FirstStartTurnsSoundOnAndWritesBothVolumes) {
  AudioSystem& audio = Boot();
  // The fallback of -1 differs from both valid values, so a 1 here proves that the key was
  // written.
  EXPECT_EQ(prefs->GetInt(AudioSystem::PLAYER_PREFS_KEY, -1), 1);
  EXPECT_EQ(prefs->GetFloat("MusicVolume", -1), 1);
  EXPECT_EQ(prefs->GetFloat("EffectsVolume", -1), 1);
  // Full volume gives 20 ln(1 * 0.999 + 0.001) = 20 ln(1) = 0 dB.
  EXPECT_FLOAT_EQ(MixerDb("MusicVolume"), 0);
  EXPECT_FLOAT_EQ(MixerDb("EffectsVolume"), 0);
  EXPECT_TRUE(audio.Owner().IsPersistent());
  // The clips come from the audio settings with their lengths.
  ASSERT_NE(platform::AudioClips::Find("music_gameplay_hard"), nullptr);
  EXPECT_GT(platform::AudioClips::Find("music_gameplay_hard")->length, 0);
  // The component lists no songs of its own here, so all six were merged in from the settings
  // asset.
  EXPECT_EQ(audio.MusicService()->settings.songs.size(), 6u);
}

TEST_F(AudioTest, ASavedMuteSilencesBothAtStart) {
  // Only the switch is seeded. The saved volume of 0 checked below is written by Mute during
  // creation.
  prefs->SetInt(AudioSystem::PLAYER_PREFS_KEY, 0);
  AudioSystem& audio = Boot();
  EXPECT_TRUE(audio.MusicService()->IsMuted());
  EXPECT_TRUE(audio.SoundService()->IsMuted());
  EXPECT_EQ(prefs->GetFloat("MusicVolume", -1), 0);
  EXPECT_NEAR(MixerDb("EffectsVolume"), 20 * std::log(0.001f), 1e-3);  // about -138 dB
}

TEST_F(AudioTest, VolumesFollowTheDecibelCurveAndTheMuteSwitch) {
  AudioSystem& audio = Boot();
  SoundService& sounds = *audio.SoundService();
  // The last two rows test the clamp: 2 counts as 1 and -1 counts as 0.
  const std::pair<float, float> curve[] = {{1, 0}, {0.5f, 20 * std::log(0.5005f)}, {0, 20 * std::log(0.001f)},
                                           {2, 0}, {-1, 20 * std::log(0.001f)}};
  for (auto [volume, db] : curve) {
    sounds.Volume(volume);
    EXPECT_NEAR(MixerDb("EffectsVolume"), db, 1e-3) << volume;
  }
  sounds.Volume(0.5f);
  EXPECT_NEAR(MixerDb("EffectsVolume"), -13.8, 0.05);
  // The service reports the linear volume, not the decibels sent to the mixer.
  EXPECT_FLOAT_EQ(sounds.Volume(), 0.5f);
  EXPECT_FLOAT_EQ(MixerDb("MusicVolume"), 0);  // each service has its own parameter

  // Toggling: only the music muted mutes both; both muted unmutes both.
  struct Row {
    bool musicMuted, soundMuted, expectMuted;
  };
  // The setup calls change each service's saved volume but not the system's key, so the key
  // checked after the toggle must come from Toogle itself.
  for (Row r : {Row{true, false, true}, Row{true, true, false}, Row{false, false, true}, Row{false, true, true}}) {
    audio.MusicService()->IsMuted(r.musicMuted);
    sounds.IsMuted(r.soundMuted);
    audio.Toogle();
    EXPECT_EQ(audio.MusicService()->IsMuted(), r.expectMuted);
    EXPECT_EQ(sounds.IsMuted(), r.expectMuted);
    EXPECT_EQ(prefs->GetInt(AudioSystem::PLAYER_PREFS_KEY, -1), r.expectMuted ? 0 : 1);
    EXPECT_EQ(prefs->GetFloat("MusicVolume", -1), r.expectMuted ? 0 : 1);
  }
  // While muted a volume applies as 0.
  audio.Mute();
  sounds.Volume(0.7f);
  EXPECT_EQ(sounds.Volume(), 0);
}

TEST_F(AudioTest, SoundsPlayByNameOverlappingAndUnknownNamesAreLogged) {
  AudioSystem& audio = Boot();
  Step();
  audio.SoundService()->PlaySound("Coin_Collect");
  audio.SoundService()->PlaySound("Coin_Collect");
  // The second play does not cut off the first; both are logged and both are still sounding.
  EXPECT_EQ(Log().Count("Coin_Collect"), 2u);
  EXPECT_EQ(audio.SoundService()->Player()->PlayingOneShots(), 2u);
  // The effects source takes its group from the sound settings' mixer name.
  EXPECT_EQ(Log().Last()->group, "Effects");
  platform::testing::LogCapture log;
  audio.SoundService()->PlaySound("no_such_clip");
  EXPECT_TRUE(log.Contains(platform::LogLevel::Error,
                           "#Audio# No audio clip with name no_such_clip found in sound settings. Ignoring play operation."));
  StepSeconds(0.5f);  // "Coin_Collect" lasts 0.35 s
  EXPECT_EQ(audio.SoundService()->Player()->PlayingOneShots(), 0u);
}

TEST_F(AudioTest, MusicInALoopRestartsByNameAndKeepsPlayingOnUnknownNames) {
  AudioSystem& audio = Boot();
  Step();
  game::MusicService& m = *audio.MusicService();
  m.PlayMusicInLoop("snake_gameplay_1");
  StepSeconds(2);
  // A request for the song already playing is not ignored: it adds a second log entry and sends
  // the time back from about 2 s to the start.
  m.PlayMusicInLoop("snake_gameplay_1");
  EXPECT_EQ(Log().Count("snake_gameplay_1"), 2u);
  EXPECT_LT(m.Player()->GetTime(), 0.01f);  // from the beginning again
  // The loop flag travels from the settings asset to the music source when the system makes it.
  EXPECT_TRUE(Log().Last()->loop);
  m.PlayMusicInLoop("not_a_song");
  EXPECT_EQ(m.CurrentTrack(), "snake_gameplay_1");
  EXPECT_TRUE(m.IsPlaying());

  m.SetPlayingSpeed(1.25f);
  EXPECT_FLOAT_EQ(m.Player()->pitch, 1.25f);
  m.PauseMusic();
  EXPECT_FALSE(m.IsPlaying());
  m.ResumeMusic();
  EXPECT_TRUE(m.IsPlaying());
  m.StopMusic();
  EXPECT_FALSE(m.IsPlaying());
}

TEST_F(AudioTest, ThePlaylistCrossFadesAndAdvancesAtTheEndOfEachTrack) {
  platform::AudioClips::Register("test/song_a", 3);
  platform::AudioClips::Register("test/song_b", 4);
  MusicService& m = Playlist({"test/song_a", "test/song_b"});
  Step();
  platform::testing::LogCapture log;
  // The starting index is random, so the expected song is worked out from it: index 0 plays song 1
  // first, and index 1 wraps to song 0.
  const int first = (m.SongIndex() + 1) % 2;
  const std::string names[] = {"test/song_a", "test/song_b"};
  m.PlayMusic();  // nothing playing: at once, at full volume
  EXPECT_EQ(m.CurrentTrack(), names[first]);
  EXPECT_TRUE(log.Contains("#Audio# Playing " + names[first]));
  EXPECT_FLOAT_EQ(m.Volume(), 1);

  m.PlayMusic();  // playing: fade out over 1 s, the next song, fade in over 1 s
  EXPECT_TRUE(log.Contains("#Audio# Music is already playing. Crossfading to play " + names[1 - first]));
  StepSeconds(0.5f);
  // Halfway through, out-quad has covered 1 - (1 - 0.5)^2 = 0.75 of the way from 1 to 0, leaving
  // 0.25. The tolerance allows for frame steps.
  EXPECT_NEAR(m.Volume(), 0.25f, 0.03f);  // the tweens' default out-quad ease
  EXPECT_EQ(m.CurrentTrack(), names[first]);
  // 1.05 s in all, just past the 1 s fade-out, so the song has switched and the fade-in has begun.
  StepSeconds(0.55f);
  EXPECT_EQ(m.CurrentTrack(), names[1 - first]);
  StepSeconds(1);
  EXPECT_FLOAT_EQ(m.Volume(), 1);

  // The end-of-track timer plays the next song when the track ends (it does not loop).
  log.Clear();
  // Index 1 - first is now playing, and song 0 lasts 3 s and song 1 lasts 4 s.
  const float length = (1 - first) == 0 ? 3.0f : 4.0f;
  // The track has already run for about 1.05 s, so this stops about 0.05 s before its end. The 0.2
  // s step below then carries it past the timer.
  StepSeconds(length - 1.1f);
  EXPECT_EQ(m.CurrentTrack(), names[1 - first]);
  StepSeconds(0.2f);
  // Either message is right: PlayMusic cross-fades if the source is still playing when the timer
  // fires, and starts the song directly if it has already stopped.
  EXPECT_TRUE(log.Contains("Crossfading to play " + names[first]) || log.Contains("#Audio# Playing " + names[first]));
  // Long enough for the 1 s fade-out, should the change be a cross-fade.
  StepSeconds(1.1f);
  EXPECT_EQ(m.CurrentTrack(), names[first]);

  // Stopped, the timer is gone too.
  m.StopMusic();
  // Longer than either song, so a timer still running would have fired by now.
  StepSeconds(5);
  EXPECT_FALSE(m.IsPlaying());
}

// Covers the early returns: PlayMusic leaves before its modulo by the list size, and CrossFadeTo
// drops a null song.
TEST_F(AudioTest, AnEmptyPlaylistDoesNothing) {
  MusicService& m = Playlist({});
  Step();
  m.PlayMusic();
  m.PlayMusicOneShot(nullptr);
  StepSeconds(1);
  EXPECT_FALSE(m.IsPlaying());
  EXPECT_EQ(m.CurrentTrack(), "");
}

}  // namespace
}  // namespace game

namespace game {
namespace {

// The services bound by the installer: one of each, initialised from the saved volumes,
// and found by an injected music component.
TEST_F(AudioTest, TheInstallerBindsBothServicesAsSinglesInitialisedFromTheSavedVolumes) {
  platform::AudioClips::Register("test/installed_song", 3);
  // Only the effects are saved as silent. The music has no saved volume and falls back to 1, so
  // the two services must come out different.
  prefs->SetFloat("EffectsVolume", 0);
  auto& installer = Make("Audio").AddComponent<AudioInstaller>();
  // Set before Install, since InstallBindings copies the settings into the container.
  installer.musicSettings = MusicSettings{"Music", true, {"test/installed_song"}};
  installer.soundSettings = SoundSettings{"Effects", {}};
  platform::di::Container container;
  container.Install(installer);
  // Brings the saved volumes into the services. Without it the effects would still report the
  // default volume of 1, although IsMuted reads the preference directly.
  container.Initialize();

  auto sounds = container.Resolve<ISoundService>();
  EXPECT_EQ(sounds, container.Resolve<ISoundService>());
  EXPECT_TRUE(sounds->IsMuted());
  EXPECT_FLOAT_EQ(sounds->Volume(), 0);
  auto music = container.Resolve<IMusicService>();
  EXPECT_FALSE(music->IsMuted());
  EXPECT_FLOAT_EQ(music->Volume(), 1);

  auto& play = Make("Level Music").AddComponent<PlayMusic>();
  play.useCustomSong = true;
  play.song = "test/installed_song";
  // Must come before the step, in which the component's OnStart chooses its service. No audio
  // system is booted here, so the injected service is the one that can play.
  container.Inject(play);
  Step();
  // The interface offers neither the current track nor the player, so the checks need the concrete
  // type.
  auto* concrete = dynamic_cast<MusicService*>(music.get());
  ASSERT_NE(concrete, nullptr);
  EXPECT_EQ(concrete->CurrentTrack(), "test/installed_song");
  // The player hangs below the installer's object, which ties its lifetime to that object.
  EXPECT_TRUE(concrete->Player()->Owner().GetTransform().IsChildOf(installer.GetTransform()));
}

}  // namespace
}  // namespace game
