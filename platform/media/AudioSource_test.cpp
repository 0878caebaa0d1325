/*
 * Tests the audio source together with the log, the mixer and the clip registry. Tests build
 * sources through the fixture, move time on with StepSeconds and compare the source's own state
 * with the entries in the log. Step lengths are chosen to fall clearly before or after a clip's
 * end, and positions are compared with a tolerance. One test puts a recording backend behind the
 * log to check the order of the calls it gets.
 */
#include "platform/media/AudioSource.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>

#include "platform/engine/Time.h"
#include "platform/media/AudioLog.h"
#include "platform/media/AudioMixer.h"
#include "platform/testing/EngineFixture.h"
#include "platform/testing/LogCapture.h"

namespace platform {
namespace {

using ::testing::ElementsAre;

// Gives each test a half-second coin, a two-second song and direct access to the engine's log and
// mixer.
class AudioTest : public testing::EngineTest {
 protected:
  // Registering the same names for every test is fine: a known name gives back the same clip with
  // the length set again.
  AudioTest()
      : coin(AudioClips::Register("test/Coin", 0.5f)),
        song(AudioClips::Register("test/Song", 2)),
        log(engine.Module<AudioLog>()),
        mixer(engine.Module<AudioMixer>()) {}

  // Here playOnAwake is off by default, unlike in the component, so that the log holds just the
  // plays a test asks for.
  AudioSource& Source(const std::string& name, const AudioClip* clip = nullptr, bool playOnAwake = false) {
    engine.BeginBatch();  // settings first, then the creation hooks, as content does
    SceneObject& o = Make(name);
    auto& s = o.AddComponent<AudioSource>();
    s.clip = clip;
    s.playOnAwake = playOnAwake;
    engine.EndBatch();
    return s;
  }

  const AudioClip& coin;
  const AudioClip& song;
  AudioLog& log;
  AudioMixer& mixer;
};

// The first two coins start at 0 and the third at 0.25 s. At 0.51 s the first two are past their
// half second while the third is at 0.26; at 0.76 s it is over too.
TEST_F(AudioTest, OneShotsOverlapAndEachIsRecorded) {
  AudioSource& fx = Source("Effects");
  fx.volume = 0.8f;
  fx.PlayOneShot(&coin);
  fx.PlayOneShot(&coin, 0.5f);
  EXPECT_EQ(fx.PlayingOneShots(), 2u);
  EXPECT_TRUE(fx.IsPlaying());
  StepSeconds(0.25f);
  fx.PlayOneShot(&coin);
  StepSeconds(0.26f);
  EXPECT_EQ(fx.PlayingOneShots(), 1u) << "the first two ended after the clip's length";
  StepSeconds(0.25f);
  EXPECT_FALSE(fx.IsPlaying());

  ASSERT_EQ(log.Count("test/Coin"), 3u);
  const AudioPlay& second = log.Plays()[1];
  EXPECT_EQ(second.source, "Effects");
  EXPECT_TRUE(second.oneShot);
  // The source's 0.8 times the one-shot's scale of 0.5.
  EXPECT_FLOAT_EQ(second.volume, 0.4f);
  EXPECT_DOUBLE_EQ(second.time, log.Plays()[0].time) << "both in the same frame";
  EXPECT_GT(log.Plays()[2].time, second.time);
}

// Stops 0.05 s short of the expected end and then steps 0.05 s past it, so an end that is early or
// late by more than that fails.
TEST_F(AudioTest, TheClipPlaysItsLengthOverThePitch) {
  struct Case {
    float pitch;
    float seconds;
  };
  // The 2 s song takes 2 divided by the pitch's size: 4 s at 0.5 and 1 s at -2.
  for (Case c : {Case{1, 2}, Case{2, 1}, Case{0.5f, 4}, Case{-2, 1}}) {
    SCOPED_TRACE(c.pitch);
    AudioSource& music = Source("Music", &song);
    music.pitch = c.pitch;
    music.Play();
    StepSeconds(c.seconds - 0.05f);
    EXPECT_TRUE(music.IsPlaying());
    // At pitch 2 the clip has covered 0.95 * 2 = 1.9 s after 0.95 s.
    EXPECT_NEAR(music.GetTime(), (c.seconds - 0.05f) * std::fabs(c.pitch), 0.02f);
    StepSeconds(0.1f);
    EXPECT_FALSE(music.IsPlaying());
    // The log keeps the pitch with its sign, although the time uses only its size.
    EXPECT_FLOAT_EQ(log.Last()->pitch, c.pitch);
  }
}

TEST_F(AudioTest, ALoopingClipGoesOnAndWraps) {
  AudioSource& music = Source("Music", &song);
  music.loop = true;
  music.Play();
  StepSeconds(5);
  EXPECT_TRUE(music.IsPlaying());
  // Five seconds are two full rounds of 2 s and 1 s of the third.
  EXPECT_NEAR(music.GetTime(), 1, 0.02f);
  EXPECT_TRUE(log.Last()->loop);
  music.Stop();
  EXPECT_FALSE(music.IsPlaying());
  EXPECT_FLOAT_EQ(music.GetTime(), 0);
}

TEST_F(AudioTest, PauseHoldsTheTimeAndPlayRestarts) {
  AudioSource& music = Source("Music", &song);
  music.Play();
  music.PlayOneShot(&coin);
  // Long enough for the 0.5 s coin to run out, while the song is halfway.
  StepSeconds(1);
  music.Pause();
  EXPECT_FALSE(music.IsPlaying());
  EXPECT_TRUE(music.IsPaused());
  // If the pause let time through, these 3 s would carry the song past its end.
  StepSeconds(3);
  music.UnPause();
  EXPECT_TRUE(music.IsPlaying());
  EXPECT_NEAR(music.GetTime(), 1, 0.02f);
  // The song is now at 1.9 of 2 s, so the next Play has to restart one that is still running.
  StepSeconds(0.9f);
  EXPECT_TRUE(music.IsPlaying());
  music.Play();
  EXPECT_FLOAT_EQ(music.GetTime(), 0);
  EXPECT_EQ(log.Count("test/Song"), 2u);
  EXPECT_EQ(music.PlayingOneShots(), 0u) << "the one-shot ran out before the pause";
}

// With a time scale of 0 the game's delta is 0, so the coin can end only because Advance uses the
// unscaled one.
TEST_F(AudioTest, SoundRunsWhileTheGameClockStands) {
  AudioSource& fx = Source("Effects");
  Time::SetTimeScale(0);
  fx.PlayOneShot(&coin);
  StepSeconds(0.6f);
  EXPECT_FALSE(fx.IsPlaying());
}

TEST_F(AudioTest, MixerParametersInDecibelsAndGroupsAlongTheirParents) {
  // AddGroup exposes each new volume parameter at 0 dB, so the SetFloat calls below find them.
  mixer.AddGroup("Master", "MasterVolume");
  mixer.AddGroup("Music", "MusicVolume", "Master");
  mixer.AddGroup("Effects", "EffectsVolume", "Master");
  // std::log is the natural logarithm: 20 * ln(0.5005) is about -13.84, where LinearToDb, with
  // log10, gives about -6 for one half.
  const float half = 20 * std::log(0.5f * 0.999f + 0.001f);  // the game's volume curve, about -13.8 dB
  EXPECT_TRUE(mixer.SetFloat("MusicVolume", half));
  EXPECT_TRUE(mixer.SetFloat("MasterVolume", -6));
  float value = 0;
  ASSERT_TRUE(mixer.GetFloat("MusicVolume", value));
  EXPECT_NEAR(value, -13.84f, 0.01f);
  EXPECT_FLOAT_EQ(mixer.GroupVolumeDb("Music"), half - 6);
  // EffectsVolume is still at 0, so only Master's -6 counts.
  EXPECT_FLOAT_EQ(mixer.GroupVolumeDb("Effects"), -6);
  EXPECT_FLOAT_EQ(mixer.GroupVolumeDb("None"), 0);

  AudioSource& music = Source("Music", &song);
  music.outputGroup = "Music";
  music.Play();
  EXPECT_EQ(log.Last()->group, "Music");
  // The source logs the sum of the chain, about -19.84 dB, and not Music's own value alone.
  EXPECT_FLOAT_EQ(log.Last()->groupDb, half - 6);

  testing::LogCapture capture;
  EXPECT_FALSE(mixer.SetFloat("Missing", 0));
  EXPECT_FALSE(mixer.GetFloat("Missing", value));
  EXPECT_TRUE(capture.Contains(LogLevel::Warning, "no exposed parameter 'Missing'"));
  // MusicVolume goes back to 0, the default it got when AddGroup exposed it.
  EXPECT_TRUE(mixer.ClearFloat("MusicVolume"));
  ASSERT_TRUE(mixer.GetFloat("MusicVolume", value));
  EXPECT_FLOAT_EQ(value, 0);

  EXPECT_FLOAT_EQ(AudioMixer::DbToLinear(0), 1);
  EXPECT_NEAR(AudioMixer::DbToLinear(-6.0206f), 0.5f, 1e-4f);
  EXPECT_FLOAT_EQ(AudioMixer::DbToLinear(-80), 0);
  EXPECT_FLOAT_EQ(AudioMixer::LinearToDb(0), AudioMixer::SILENCE_DB);
  EXPECT_NEAR(AudioMixer::LinearToDb(0.5f), -6.0206f, 1e-3f);
}

TEST_F(AudioTest, PlayOnAwakeMuteAndMisuse) {
  AudioSource& music = Source("Music", &song, true);
  EXPECT_TRUE(music.IsPlaying()) << "a clip and playOnAwake: it plays when enabled";
  // Mute is read when a play is logged, so it takes a second Play to show up in the log.
  music.mute = true;
  music.Play();
  EXPECT_FLOAT_EQ(log.Last()->volume, 0) << "muted, but playing";
  EXPECT_TRUE(music.IsPlaying());

  // Disabling runs StopAll, and from then on both kinds of play are refused with a warning before
  // they reach the log.
  music.SetEnabled(false);
  EXPECT_FALSE(music.IsPlaying());
  testing::LogCapture capture;
  const size_t plays = log.Plays().size();
  music.Play();
  music.PlayOneShot(&coin);
  EXPECT_EQ(log.Plays().size(), plays);
  EXPECT_EQ(capture.Count(LogLevel::Warning), 2u) << capture.Dump();

  AudioSource& silent = Source("Silent");
  silent.Play();
  // A null clip is warned about and dropped; no voice is added, so the source stays idle.
  silent.PlayOneShot(nullptr);
  EXPECT_FALSE(silent.IsPlaying());
  EXPECT_TRUE(capture.Contains("Play without a clip"));
}

TEST_F(AudioTest, TheBackendHearsPlaysStopsPausesAndTheMixer) {
  // Writes one line for each call. The lines go into a vector of the test, because the backend
  // itself is handed over to the log.
  struct Backend : IAudioBackend {
    std::vector<std::string>* out;
    void OnPlay(const AudioSource&, const AudioPlay& p) override { out->push_back("play " + p.clip); }
    void OnStop(const AudioSource& s) override { out->push_back("stop " + s.Name()); }
    void OnPause(const AudioSource&, bool paused) override { out->push_back(paused ? "pause" : "resume"); }
    void OnMixerParameter(std::string_view name, float dB) override {
      out->push_back(std::string(name) + " " + std::to_string(static_cast<int>(dB)));
    }
  };
  std::vector<std::string> heard;
  auto backend = std::make_unique<Backend>();
  backend->out = &heard;
  log.SetBackend(std::move(backend));
  // The limit applies to the stored plays only; the backend still hears both.
  log.SetCapacity(1);
  // SetFloat on a name that is not exposed returns before it reaches the backend. No group is
  // needed for it.
  mixer.ExposeParameter("MusicVolume");

  AudioSource& music = Source("Music", &song);
  music.Play();
  music.PlayOneShot(&coin);
  music.Pause();
  music.UnPause();
  music.Stop();
  mixer.SetFloat("MusicVolume", -20);
  EXPECT_THAT(heard, ElementsAre("play test/Song", "play test/Coin", "pause", "resume", "stop Music", "MusicVolume -20"));
  ASSERT_EQ(log.Plays().size(), 1u) << "capacity 1 keeps the newest";
  EXPECT_EQ(log.Last()->clip, "test/Coin");
}

// Registering a name again returns the same object with the new length, so pointers already held
// by sources stay valid and see the change.
TEST(AudioClips, RegisteredOnceFoundByName) {
  const AudioClip& a = AudioClips::Register("test/Registry", 1);
  const AudioClip& b = AudioClips::Register("test/Registry", 3);
  EXPECT_EQ(&a, &b);
  EXPECT_FLOAT_EQ(a.length, 3);
  EXPECT_EQ(AudioClips::Find("test/Registry"), &a);
  EXPECT_EQ(AudioClips::Find("test/None"), nullptr);
}

}  // namespace
}  // namespace platform
