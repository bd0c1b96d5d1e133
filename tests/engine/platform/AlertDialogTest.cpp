/*
 * Puts a headless alert dialog through its whole life with scripted answers. An alert is built
 * with create() and the setters, put in line by show(), and settled by present(), which uses up
 * one queued answer and closes one alert. The actions append to a list of steps, so each test can
 * compare what ran and in which order. The engine's trace and the captured log show what was
 * announced along the way.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/platform/HeadlessAlertDialog.h"
#include "tests/support/TestWorld.h"

using engine::AlertAnswer;
using engine::platform::HeadlessAlertDialog;
using Steps = std::vector<std::string>;

namespace {

// Builds the alert the way the game does and records what its actions do.
void buildAlert(HeadlessAlertDialog& d, Steps& steps, const std::string& title = "Privacy") {
  // create() has to come first, since it clears the buttons and actions set so far. The actions
  // keep a reference to steps, so that list must outlive every present() that may run them.
  d.create(title, "Please accept");
  d.setPositiveButton("OK", [&steps] { steps.push_back("positive"); });
  d.setNeutralButton("Policy", [&steps] { steps.push_back("neutral"); });
  d.setDismissAction([&steps] { steps.push_back("dismissed"); });
  d.setFailureAction([&steps] { steps.push_back("failed"); });
}

}  // namespace

TEST(AlertDialog, TheButtonsActionRunsThenTheDismissal) {
  struct Case {
    AlertAnswer answer;
    Steps expected;
    // The button name expected in the "alert_closed" event; an alert closed without a button is
    // traced as "none".
    const char* traced;
  };
  const Case cases[] = {{AlertAnswer::Positive, {"positive", "dismissed"}, "positive"},
                        {AlertAnswer::Neutral, {"neutral", "dismissed"}, "neutral"},
                        {AlertAnswer::Dismissed, {"dismissed"}, "none"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.traced);
    // The dialog is never handed this world, yet its events land in this engine's trace. A fresh
    // world for each case keeps the counts below at one.
    testing_support::TestWorld w;
    HeadlessAlertDialog d;
    Steps steps;
    buildAlert(d, steps);
    d.show();
    EXPECT_TRUE(steps.empty());  // nothing runs inside show()
    d.queueAnswer(c.answer);
    d.present();
    EXPECT_EQ(steps, c.expected);
    EXPECT_FALSE(d.isPending());
    auto shown = w.engine.trace().events("alert");
    auto closed = w.engine.trace().events("alert_closed");
    // Asserted rather than expected, because indexing an empty list below would be undefined.
    ASSERT_EQ(shown.size(), 1u);
    ASSERT_EQ(closed.size(), 1u);
    EXPECT_EQ(shown[0]["title"], "Privacy");
    EXPECT_EQ(closed[0]["button"], c.traced);
  }
}

TEST(AlertDialog, AnUnansweredAlertStaysOpenAndIsAnnouncedOnce) {
  testing_support::TestWorld w;
  HeadlessAlertDialog d;
  Steps steps;
  buildAlert(d, steps);
  d.show();
  d.present();
  d.present();
  EXPECT_TRUE(d.isPending());
  ASSERT_NE(d.current(), nullptr);
  EXPECT_EQ(d.current()->positiveLabel, "OK");
  EXPECT_EQ(d.current()->neutralLabel, "Policy");
  EXPECT_TRUE(steps.empty());
  EXPECT_EQ(w.engine.trace().events("alert").size(), 1u);
  // An answer that arrives after two empty presents still settles the same alert.
  d.queueAnswer(AlertAnswer::Positive);
  d.present();
  EXPECT_EQ(steps, (Steps{"positive", "dismissed"}));
}

TEST(AlertDialog, ADismissalThatShowsAgainWaitsForTheNextPresent) {
  // The prompt that returns until accepted: neutral, neutral, then positive.
  testing_support::TestWorld w;
  HeadlessAlertDialog d;
  Steps steps;
  bool accepted = false;
  // A named std::function lets the dismissal action call the prompt again by reference, which a
  // lambda held in auto could not do with itself.
  std::function<void()> showPrompt = [&] {
    d.create("Privacy", "Please accept");
    d.setPositiveButton("OK", [&] {
      steps.push_back("accept");
      accepted = true;
    });
    d.setNeutralButton("Policy", [&] { steps.push_back("open policy"); });
    d.setDismissAction([&] {
      steps.push_back("closed");
      // The button's action runs before the dismissal, so after OK accepted is already true here
      // and the chain ends.
      if (!accepted) showPrompt();
    });
    d.show();
  };
  showPrompt();
  // All three answers wait from the start. If present() went on to the alert shown again from
  // inside it, the first call would record all six steps instead of two.
  for (AlertAnswer a : {AlertAnswer::Neutral, AlertAnswer::Neutral, AlertAnswer::Positive}) d.queueAnswer(a);
  d.present();
  EXPECT_EQ(steps, (Steps{"open policy", "closed"}));
  EXPECT_TRUE(d.isPending());  // shown again, not yet presented
  d.present();
  d.present();
  EXPECT_EQ(steps, (Steps{"open policy", "closed", "open policy", "closed", "accept", "closed"}));
  EXPECT_FALSE(d.isPending());
  EXPECT_EQ(d.askedCount(), 3);
}

TEST(AlertDialog, AlertsWaitTheirTurnAndCreateStartsAfresh) {
  HeadlessAlertDialog d;
  Steps steps;
  buildAlert(d, steps, "first");
  d.show();
  // The first alert was already handed over by show() and keeps its own buttons, which is why it
  // still records "positive" and "dismissed" later.
  d.create("second", "no buttons");  // drops the first alert's buttons and actions
  d.show();
  d.queueAnswer(AlertAnswer::Positive);
  // This answer goes to an alert without a positive button: it closes, and nothing runs.
  d.queueAnswer(AlertAnswer::Positive);
  d.present();
  ASSERT_NE(d.current(), nullptr);
  EXPECT_EQ(d.current()->title, "second");
  EXPECT_TRUE(d.current()->positiveLabel.empty());
  d.present();
  EXPECT_EQ(steps, (Steps{"positive", "dismissed"}));  // the second had no actions to run
}

TEST(AlertDialog, AnAlertThePlatformCannotShowIsDroppedWithAnErrorAndRunsOnlyItsFailureAction) {
  HeadlessAlertDialog d;
  Steps steps;
  buildAlert(d, steps);
  d.show();
  d.queueAnswer(AlertAnswer::Failed);
  // The capture must exist before present(), which is where the error gets logged.
  engine::LogCapture log;
  d.present();
  EXPECT_EQ(steps, (Steps{"failed"}));
  EXPECT_FALSE(d.isPending());
  EXPECT_TRUE(log.contains(engine::LogLevel::Error, "could not be shown"));
  d.present();  // nothing left: a no-op
}
