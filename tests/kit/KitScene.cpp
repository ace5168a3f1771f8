#include "KitScene.h"

namespace outpost {
OUTPOST_COMPONENT(TestSoldier);
namespace testing {
OUTPOST_COMPONENT(Nothing);
}  // namespace testing
}  // namespace outpost
