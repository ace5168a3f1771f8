// How one crowd agent moves: its body, its speed and how it keeps clear of others.
#pragma once

namespace outpost {

struct NavAgentParams {
  float radius = 0.4f;            // metres [> 0, <= the crowd's maxAgentRadius]
  float height = 1.8f;            // metres [> 0]
  float maxSpeed = 3.5f;          // metres per second [>= 0]
  float acceleration = 8.0f;      // metres per second squared; also how hard it brakes [>= 0]
  float separationWeight = 2.0f;  // push away from close neighbours [>= 0, 0 = off]
  float stoppingDistance = 0.0f;  // metres short of the destination that count as arrived [>= 0]
  int avoidanceQuality = 1;       // steering around other agents: 0 off, 1 low .. 3 high [0, 3]
};

}  // namespace outpost
