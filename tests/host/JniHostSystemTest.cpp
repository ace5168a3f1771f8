/*
 * Covers a process that no Java VM started: installing yields no host, and calls that would arrive
 * from Java must then be harmless.
 */
#include "platform/host/JniHostSystem.h"

#include <gtest/gtest.h>

#include "platform/host/HostActivity.h"
#include "platform/host/JniHost.h"
#include "support/EngineFixture.h"

namespace outpost {
namespace {

using JniHostOutsideJava = testing::EngineFixture;

TEST_F(JniHostOutsideJava, AGameNotLoadedByJavaRunsWithNoHostAndSaysWhy) {
  EXPECT_EQ(JniHostSystem::install(world), nullptr);
  EXPECT_EQ(HostActivity::current(world), nullptr);
  EXPECT_EQ(countLog(LogLevel::Error, "not loaded by a Java VM"), 1);

  JniHost::deliverAnswer("Sdk", "SdkCallVideoSuccess", "");
  EXPECT_EQ(countLog(LogLevel::Warning, "no game is running"), 1) << "an answer with no game";
  JniHost::runTask(1);  // no host: nothing to run, nothing fails
  frames(1);
  // The count is still the one from the failed install, so neither the stray answer nor the task
  // logged an error.
  EXPECT_EQ(countLog(LogLevel::Error), 1);
}

}  // namespace
}  // namespace outpost
