#pragma once
// The native alert dialog (a service: engine.service<AlertDialog>()): a title, a message, a
// positive and a neutral button with actions, and a dismissal action that runs whenever the alert
// closes, after the button's action. An alert the platform cannot show runs only its failure action,
// so that nothing waits for an answer that will never come.
//
// show() only asks for the alert: the platform presents it after the frame (present()), never inside
// the caller, so an action may build and show an alert again without nesting. Alerts asked for while
// one is open wait their turn.
#include <deque>
#include <functional>
#include <optional>
#include <string>

namespace engine {

enum class AlertAnswer {
  Positive,
  Neutral,
  Dismissed,  // closed without a button
  Waiting,    // still open: the player has not answered
  Failed,     // the platform could not show it; dropped, running only its failure action
};

struct Alert {
  std::string title;
  std::string message;
  std::string positiveLabel;
  std::function<void()> positive;
  std::string neutralLabel;
  std::function<void()> neutral;
  std::function<void()> dismissed;
  std::function<void()> failed;
};

class AlertDialog {
 public:
  virtual ~AlertDialog() = default;

  // Starts building a new alert (the buttons and actions of the last one are dropped).
  void create(std::string title, std::string message);
  void setPositiveButton(std::string label, std::function<void()> action);
  void setNeutralButton(std::string label, std::function<void()> action);
  void setDismissAction(std::function<void()> action);
  // Runs instead of every other action when the platform cannot show the alert.
  void setFailureAction(std::function<void()> action);
  // Asks for the alert built so far to be shown.
  void show();

  // True while an alert is shown or waiting to be.
  bool isPending() const { return !queue_.empty(); }
  const Alert* current() const { return queue_.empty() ? nullptr : &queue_.front(); }

  // Platform side, once a frame after the engine's frame: shows the first alert asked for; once it
  // closes runs the chosen button's action, then the dismissal action (or, when it could not be
  // shown, the failure action). Alerts shown by those actions wait for the next call.
  void present();

 protected:
  // Shows the alert (or keeps it shown) and gives the player's answer.
  virtual AlertAnswer ask(const Alert& alert) = 0;

 private:
  Alert building_;
  std::deque<Alert> queue_;
  bool announced_ = false;  // the front alert's "alert" trace event is out
};

}  // namespace engine
