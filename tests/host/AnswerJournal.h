// Stands where the game's SDK bridge stands, on the object "Sdk", and writes down each answer
// a host sends it, in order.
#pragma once

#include <string>
#include <vector>

#include "platform/engine/core/Component.h"

namespace outpost::testing {

class AnswerJournal : public Component {
 public:
  std::vector<std::string> answers;
  void SdkCallVideoSuccess(std::string) { answers.push_back("video"); }
  void SdkCallPaySuccess(std::string goodsId) { answers.push_back("pay " + goodsId); }
  void SdkCallRestoreSuccess(std::string goodsId) { answers.push_back("restore " + goodsId); }
  static void describe(TypeBuilder<AnswerJournal>& t);
};

}  // namespace outpost::testing
