/*
 * Builds alerts one at a time and passes them through a first-in, first-out queue. The setters
 * fill building_, show() copies it to the back of the queue, and present() puts the front alert to
 * the platform's ask() on every call until an answer other than Waiting closes it.
 */
#include "engine/platform/AlertDialog.h"

#include "engine/core/Log.h"
#include "engine/core/Trace.h"

namespace engine {

void AlertDialog::create(std::string title, std::string message) {
  building_ = Alert{};
  building_.title = std::move(title);
  building_.message = std::move(message);
}

void AlertDialog::setPositiveButton(std::string label, std::function<void()> action) {
  building_.positiveLabel = std::move(label);
  building_.positive = std::move(action);
}

void AlertDialog::setNeutralButton(std::string label, std::function<void()> action) {
  building_.neutralLabel = std::move(label);
  building_.neutral = std::move(action);
}

void AlertDialog::setDismissAction(std::function<void()> action) { building_.dismissed = std::move(action); }

void AlertDialog::setFailureAction(std::function<void()> action) { building_.failed = std::move(action); }

// Pushes a copy, so building_ keeps its content: a second show() without a create() in between
// queues the same alert again.
void AlertDialog::show() { queue_.push_back(building_); }

void AlertDialog::present() {
  if (queue_.empty()) return;
  // ask() is called again for as long as the alert stays open, so this flag keeps the trace to one
  // event per alert.
  if (!announced_) {
    announced_ = true;
    trace("alert", [&] { return TraceFields{{"title", queue_.front().title}}; });
  }
  AlertAnswer answer = ask(queue_.front());
  if (answer == AlertAnswer::Waiting) return;

  // Taken off the queue first: the actions may show new alerts.
  Alert closed = std::move(queue_.front());
  queue_.pop_front();
  announced_ = false;
  if (answer == AlertAnswer::Failed) {
    log::error("alert \"" + closed.title + "\" could not be shown; no button's action runs");
    if (closed.failed) closed.failed();
    return;
  }
  const char* button = answer == AlertAnswer::Positive ? "positive" : answer == AlertAnswer::Neutral ? "neutral" : "none";
  trace("alert_closed", [&] { return TraceFields{{"title", closed.title}, {"button", button}}; });
  if (answer == AlertAnswer::Positive && closed.positive) closed.positive();
  if (answer == AlertAnswer::Neutral && closed.neutral) closed.neutral();
  if (closed.dismissed) closed.dismissed();
}

}  // namespace engine
