/*
 * Runs a table of object and method names through HostAnswers::accepts, which decides on the pair
 * and compares case exactly.
 */
#include "platform/host/HostAnswers.h"

#include <gtest/gtest.h>

namespace outpost {
namespace {

struct AnswerCase {
  const char* object;
  const char* method;
  bool accepted;
};

TEST(HostAnswers, OnlyTheBridgesAnswersAndTheAdvertEventsGetIn) {
  // The row joining "LevelManager" with "SdkCallVideoSuccess" matters most: each name is accepted
  // in another pairing, so a check that looked at object and method separately would let it in.
  const AnswerCase cases[] = {
      {"Sdk", "SdkCallVideoSuccess", true},
      {"Sdk", "SdkCallPaySuccess", true},
      {"Sdk", "SdkCallRestoreSuccess", true},
      {"Sdk", "SdkCallPauseGame", true},
      {"Sdk", "SdkCallResumeGame", true},
      {"Sdk", "SdkCallShareSuccess", true},
      {"Sdk", "SdkCallShareFail", true},
      {"LevelManager", "onAppLovinEventReceived", true},
      {"Manager", "onAppLovinEventReceived", true},
      {"Sdk", "VideoSuccess", false},  // the handler itself is no answer
      {"Sdk", "initGameSdk", false},
      {"LevelManager", "SdkCallVideoSuccess", false},
      {"Canvas", "QuitApp", false},
      {"", "onAppLovinEventReceived", false},
      {"Sdk", "sdkcallvideosuccess", false},
  };
  for (const AnswerCase& c : cases)
    EXPECT_EQ(HostAnswers::accepts(c.object, c.method), c.accepted) << c.object << " " << c.method;
}

}  // namespace
}  // namespace outpost
