/*
 * Gives each ask() the next queued answer, or Waiting when none is left, and counts the calls.
 */
#include "engine/platform/HeadlessAlertDialog.h"

namespace engine::platform {

AlertAnswer HeadlessAlertDialog::ask(const Alert&) {
  ++asked_;
  if (answers_.empty()) return AlertAnswer::Waiting;
  AlertAnswer a = answers_.front();
  answers_.pop_front();
  return a;
}

}  // namespace engine::platform
