/*
 * Applies the component macro to ConsoleProbe in one source file.
 */
#include "app/console/ConsoleProbe.h"

namespace outpost::testing {
OUTPOST_COMPONENT(ConsoleProbe);
}  // namespace outpost::testing
