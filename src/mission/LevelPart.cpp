/*
 * A part being destroyed has its controller, if any, release it.
 */
#include "mission/LevelPart.h"

#include "mission/GamePlayManager.h"

namespace game {

LevelPart::~LevelPart() {
    if (level_) level_->Release(*this);
}

}  // namespace game
