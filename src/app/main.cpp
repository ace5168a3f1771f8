#include "platform/engine/core/Log.h"

int main() {
  outpost::log::info("Outpost Strike");
  return 0;
}
