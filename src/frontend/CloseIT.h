// A close button that hides the object it sits on.
#pragma once

#include "platform/engine/core/Component.h"

namespace outpost {

class CloseIT : public Component {
 public:
  void Close();

  static void describe(TypeBuilder<CloseIT>& t);
};

}  // namespace outpost
