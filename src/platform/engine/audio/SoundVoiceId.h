// Names one voice of the AudioSystem. A destroyed voice's id stays dead even when its slot is
// reused, so a stale id is refused instead of steering someone else's sound.
#pragma once

#include <cstdint>

namespace outpost {

struct SoundVoiceId {
  std::uint32_t slot = 0;
  std::uint32_t generation = 0;  // 0 never names a voice: a default id is empty
  constexpr bool empty() const { return generation == 0; }
  constexpr bool operator==(const SoundVoiceId&) const = default;
};

}  // namespace outpost
