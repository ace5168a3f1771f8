/*
 * Lists the mission record's fields by name for the type registry; LevelManager lowers the first
 * and sets the second during play.
 */
#include "modes/Level.h"

#include "platform/engine/core/Node.h"
#include "platform/engine/core/SceneObject.h"

namespace outpost {

void Level::describe(RecordBuilder<Level>& r) {
  r.field("No_of_Enemies", &Level::No_of_Enemies)
      .field("Objective_Completed", &Level::Objective_Completed)
      .field("Level_Object", &Level::Level_Object)
      .field("Player_Postion", &Level::Player_Postion);
}

OUTPOST_RECORD(Level);

}  // namespace outpost
