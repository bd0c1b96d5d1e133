#include "player/ObjectScript.h"

// The behaviour arrives with the player work; these keep the type loadable meanwhile.
namespace player {

void ObjectScript::BreakTheObject() {}
engine::Sequence ObjectScript::ActivateAgain() { co_return; }

}  // namespace player
