// The small services: browser, haptics, and how they are installed.
#include <gtest/gtest.h>

#include "engine/audio/AudioDevice.h"
#include "engine/core/Log.h"
#include "engine/platform/AlertDialog.h"
#include "engine/platform/Browser.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/FramePacing.h"
#include "engine/platform/Haptics.h"
#include "engine/platform/HeadlessAlertDialog.h"
#include "engine/platform/PlatformServices.h"
#include "tests/support/TestWorld.h"

namespace {

// Replaces the last step of open(), so no real browser starts. Only addresses that pass the check
// reach launch(), which makes the list a record of what was let through.
class RecordingBrowser : public engine::Browser {
 public:
  std::vector<std::string> launched;
  // What launch() reports back; false plays a system that cannot open the address.
  bool succeed = true;

 protected:
  bool launch(const std::string& url) override {
    launched.push_back(url);
    return succeed;
  }
};

// Keeps each pattern that play() picks for its kind, in order, instead of driving a motor.
class RecordingHaptics : public engine::Haptics {
 public:
  std::vector<engine::RumblePattern> rumbles;

 protected:
  void rumble(const engine::RumblePattern& p) override { rumbles.push_back(p); }
};

}  // namespace

TEST(Browser, OpensOnlyWebAddresses) {
  struct Case {
    const char* url;
    bool opens;
  };
  // Accepted are http and https in either letter case, with a host. Other schemes, a missing host,
  // spaces, quotes and line breaks are refused, so text that a shell or a command line could read
  // as more than an address does not get to launch().
  const Case cases[] = {
      {"https://example.com/privacy", true},
      {"HTTP://example.com", true},
      {"https://example.com/a?b=c&d=%20e#f", true},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"mailto:someone@example.com", false},
      {"example.com", false},
      {"https://", false},
      {"https:///path", false},
      {"https://example.com/a b", false},
      {"https://example.com/\"$(reboot)\"", false},
      {"https://example.com\n--flag", false},
      {"", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    testing_support::TestWorld w;
    RecordingBrowser b;
    engine::LogCapture log;
    EXPECT_EQ(b.open(c.url), c.opens);
    EXPECT_EQ(b.launched.size(), c.opens ? 1u : 0u);
    EXPECT_EQ(w.engine.trace().events("browser").size(), c.opens ? 1u : 0u);
    // Compares both ways: a refusal must log the error, and an accepted address must not.
    EXPECT_EQ(log.contains(engine::LogLevel::Error, "only http and https addresses are opened"), !c.opens);
  }
  // Well formed but 3020 characters long, so the length alone gets it refused.
  EXPECT_FALSE(engine::Browser::isWebAddress("https://example.com/" + std::string(3000, 'a')));
}

TEST(Browser, ASystemThatCannotOpenIsLogged) {
  RecordingBrowser b;
  b.succeed = false;
  engine::LogCapture log;
  // The address is fine, so the false comes from launch() and is logged with a different message
  // from a refusal.
  EXPECT_FALSE(b.open("https://example.com"));
  EXPECT_TRUE(log.contains(engine::LogLevel::Error, "could not open"));
}

TEST(Haptics, EveryPlayIsTracedAndRumblesWithItsKindsPattern) {
  testing_support::TestWorld w;
  RecordingHaptics h;
  // Gives kind 6 full strength for 80 milliseconds; kinds 4 and 42 below have no pattern of their
  // own and fall back to the default one.
  h.setPattern(6, {1.0f, 80});
  h.setPattern(99, {0.1f, 1});  // out of range: ignored
  h.play(4, "LightImpact");
  h.play(6, "HeavyImpact");
  // A kind out of range is still traced, counted and rumbled, with the default pattern.
  h.play(42, "Unknown");
  auto events = w.engine.trace().events("haptic");
  ASSERT_EQ(events.size(), 3u);
  EXPECT_EQ(events[0]["type"], "LightImpact");
  EXPECT_EQ(events[1]["type"], "HeavyImpact");
  ASSERT_EQ(h.rumbles.size(), 3u);
  EXPECT_FLOAT_EQ(h.rumbles[0].strength, engine::RumblePattern{}.strength);
  EXPECT_EQ(h.rumbles[1].milliseconds, 80);
  EXPECT_EQ(h.rumbles[2].milliseconds, engine::RumblePattern{}.milliseconds);
  EXPECT_EQ(h.playCount(), 3);
  EXPECT_FALSE(h.hasDevice());
}

TEST(PlatformServices, HeadlessServicesAreInstalledAndTakenOutAgain) {
  testing_support::TestWorld w;
  {
    // The empty folder name selects files in memory, so the test leaves nothing on disk. The
    // returned object keeps the services installed for as long as it lives.
    auto s = engine::platform::installHeadlessServices(w.engine, "");
    // Comparing addresses shows that the engine finds the very objects s holds, not copies.
    EXPECT_EQ(w.engine.service<engine::DataFolder>(), &s->dataFolder());
    EXPECT_TRUE(s->dataFolder().inMemory());
    EXPECT_EQ(w.engine.service<engine::Haptics>(), &s->haptics());
    EXPECT_EQ(w.engine.service<engine::AlertDialog>(), &s->alerts());
    EXPECT_EQ(w.engine.service<engine::Browser>(), &s->browser());
    ASSERT_NE(w.engine.service<engine::FramePacing>(), nullptr);
    EXPECT_EQ(w.engine.service<engine::FramePacing>()->vSyncCount, 0);
    EXPECT_EQ(w.engine.service<engine::FramePacing>()->targetFrameRate, 60);
    ASSERT_NE(w.engine.service<engine::AudioDevice>(), nullptr);
    EXPECT_STREQ(w.engine.service<engine::AudioDevice>()->backendName(), "null");

    // Alerts shown during a frame appear after it.
    ASSERT_NE(s->headlessAlerts(), nullptr);
    bool accepted = false;
    s->alerts().create("t", "m");
    s->alerts().setPositiveButton("OK", [&] { accepted = true; });
    s->alerts().show();
    s->headlessAlerts()->queueAnswer(engine::AlertAnswer::Positive);
    // The answer is already waiting, but running the frame must not present the alert; that is
    // left to afterFrame().
    w.runFrame();
    EXPECT_FALSE(accepted);
    s->afterFrame();
    EXPECT_TRUE(accepted);
  }
  // The world outlives the block on purpose: once s is gone, the lookups must give null rather
  // than pointers to destroyed services.
  EXPECT_EQ(w.engine.service<engine::DataFolder>(), nullptr);
  EXPECT_EQ(w.engine.service<engine::AudioDevice>(), nullptr);
  EXPECT_EQ(w.engine.service<engine::AlertDialog>(), nullptr);
}

// The desktop sound device opened on a worker thread: the engine has none until it is awaited,
// then it has it (OpenAL's, or the null device where no card opens), and loses it with the services.
TEST(PlatformServices, ASoundDeviceOpenedAheadIsTheEnginesOnceAwaited) {
  testing_support::TestWorld w;
  {
    engine::platform::ServiceOptions options;
    // A temporary folder keeps the test away from a player's real data.
    options.dataDir = testing::TempDir();
    options.openAudioAhead = true;
    options.modalAlerts = false;
    auto s = engine::platform::installDesktopServices(w.engine, options);
    // Holds even if the worker has already finished, because the device is handed to the engine
    // only by awaitAudio().
    EXPECT_EQ(w.engine.service<engine::AudioDevice>(), nullptr);
    EXPECT_TRUE(s->awaitAudio());
    ASSERT_NE(w.engine.service<engine::AudioDevice>(), nullptr);
    EXPECT_EQ(w.engine.service<engine::AudioDevice>(), &s->audio());
    // True is returned just by the call that hands the device over. Waiting again gives false and
    // leaves the same device in place.
    EXPECT_FALSE(s->awaitAudio());
    EXPECT_EQ(w.engine.service<engine::AudioDevice>(), &s->audio());
  }
  EXPECT_EQ(w.engine.service<engine::AudioDevice>(), nullptr);
}
