/*
 * Parses the options, then runs the session unless parsing yields an exit code.
 */
#include "app/AppOptions.h"
#include "app/GameSession.h"

int main(int argc, char** argv) {
  outpost::AppOptions options;
  if (auto exitCode = outpost::AppOptions::parse(argc, argv, options)) return *exitCode;
  return outpost::GameSession::run(options);
}
