#pragma once
// The alert dialog without a screen: answers come from a queue that tests and scripts fill; with
// none queued, an alert stays open.
#include <deque>

#include "engine/platform/AlertDialog.h"

namespace engine::platform {

class HeadlessAlertDialog final : public AlertDialog {
 public:
  // The answer to the next alert that is open (Waiting and Failed are taken as given, too).
  void queueAnswer(AlertAnswer answer) { answers_.push_back(answer); }
  int askedCount() const { return asked_; }

 protected:
  AlertAnswer ask(const Alert& alert) override;

 private:
  std::deque<AlertAnswer> answers_;
  int asked_ = 0;
};

}  // namespace engine::platform
