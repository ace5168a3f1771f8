// What a soldier sees and hears of the player and of other soldiers in one perception step.
// The soldiers here are left unstarted (as a spawner leaves them) so only the step itself runs.
#include <gtest/gtest.h>

#include "AiScene.h"

namespace outpost::testing {
namespace {

// Checks single calls of CanSeeTarget, which decides from the soldier's fields, the player's state
// and the scene whether a target is seen, heard or dropped. Each test writes those fields by hand,
// calls the step and reads the outcome at the same instant, so times can be given relative to
// now(). Tables reuse one soldier across their rows, and a step leaves results behind on it, so a
// row has to rewrite every field its outcome depends on.
class TargetPerceptionTest : public AiScene {
 protected:
  // A soldier at the origin facing +z, and the player `ahead` metres in front of it.
  AI& watcher(int faction = 2, float yaw = 0) {
    AI& ai = soldier({0, 0, 0}, yaw, [&](AI& a) {
      a.spawned = true;
      a.factionNum = faction;
    });
    frames(1);
    runFor(1.1);  // past the warm-up after spawnTime 0
    return ai;
  }
  void placePlayer(Vec3 feet) { rig.player->node().setPosition(feet + Vec3{0, 0.91f, 0}); }
  WeaponUnit& gun() { return *rig.inventory->current(); }
  Node& playerNode() { return rig.player->node(); }
  Node& leanPoint() { return *rig.walker->leanObj; }
};

TEST_F(TargetPerceptionTest, NothingChangesInTheFirstSecondAfterPlacement) {
  bake();
  player({0, 0, 8});
  AI& ai = watcher();
  // Moving spawnTime rather than the clock puts the soldier half a second into its warm-up. The
  // player is in plain view at 8 m, so the warm-up alone keeps targetVisible as it was.
  ai.spawnTime = now() - 0.5;
  ai.target = Ref<Node>(&playerNode());
  ai.targetVisible = false;
  ai.CanSeeTarget();
  EXPECT_FALSE(ai.targetVisible);
  ai.spawnTime = now() - 1.01;
  ai.CanSeeTarget();
  EXPECT_TRUE(ai.targetVisible);
}

TEST_F(TargetPerceptionTest, ShotsAreHeardOnlyUnsilencedInRangeForTwoSecondsAndNotAfterADrop) {
  bake();
  player({0, 0, 20});
  struct Case {
    const char* what;
    int faction;
    bool silenced;
    double firedAgo;
    double droppedAgo;
    float playerZ;
    bool heard;
  } cases[] = {
      {"unsilenced shot", 2, false, 0.5, 10, 20, true},
      {"silenced shot", 2, true, 0.5, 10, 20, false},
      {"shot 2 s ago", 2, false, 2.05, 10, 20, false},
      {"just dropped an object", 2, false, 0.5, 2.0, 20, false},
      {"beyond listen range", 2, false, 0.5, 10, 31, false},
      {"friendly soldier", 1, false, 0.5, 10, 20, false},
  };
  AI& enemy = watcher(2, 180);  // facing away: hearing needs no sight
  AI* ally = nullptr;
  for (const Case& c : cases) {
    AI* ai = &enemy;
    if (c.faction == 1) {
      // The friendly soldier is created only when a row first asks for it, then kept for later
      // rows.
      if (!ally)
        ally = &soldier(
            {0, 0, 0}, 180,
            [](AI& a) {
              a.spawned = true;
              a.factionNum = 1;
            },
            "Ally");
      frames(1);
      ai = ally;
    }
    ai->heardPlayer = false;
    // Clearing the target and the timeout makes the checks below prove that hearing the shot set
    // both, rather than an earlier row.
    ai->target.reset();
    ai->timeout = 0;
    placePlayer({0, 0, c.playerZ});
    gun().silentShots = c.silenced;
    // Shot and drop times are stored as moments, so they are worked out again from the current
    // time for each row.
    gun().shootStartTime = now() - c.firedAgo;
    rig.walker->dropTime = now() - c.droppedAgo;
    ai->CanSeeTarget();
    EXPECT_EQ(ai->heardPlayer, c.heard) << c.what;
    if (c.heard) {
      EXPECT_EQ(ai->target.get(), &playerNode()) << c.what;
      EXPECT_NEAR(ai->timeout, now() + 6, 1e-6) << c.what;
    }
  }
}

TEST_F(TargetPerceptionTest, APlayerBehindIsNotSeenUnlessSomethingWarnedTheSoldier) {
  bake();
  player({0, 0, -8});  // behind a soldier facing +z
  struct Case {
    const char* what;
    bool hit, heard, searching, hunting, sprinting;
    bool visible;
  } cases[] = {{"unwarned", false, false, false, false, false, false},
               {"hit in the last 6 s", true, false, false, false, false, true},
               {"heard the player", false, true, false, false, false, true},
               {"still searching", false, false, true, false, false, true},
               {"hunting", false, false, false, true, false, true},
               {"player sprints", false, false, false, false, true, true}};
  AI& ai = watcher();
  for (const Case& c : cases) {
    // The target is set again for every row so that none depends on what the previous step did
    // with it.
    ai.target = Ref<Node>(&playerNode());
    ai.targetEyeHeight = 0.45f;
    // A hit counts as a warning for six seconds. One second ago is inside that; -16 is more than
    // 17 seconds in the past by now, so it is not.
    ai.attackedTime = c.hit ? now() - 1 : -16;
    ai.heardPlayer = c.heard;
    ai.timeout = c.searching ? now() + 3 : 0;
    ai.huntPlayer = c.hunting;
    rig.walker->sprinting = c.sprinting;
    ai.CanSeeTarget();
    EXPECT_EQ(ai.targetVisible, c.visible) << c.what;
    // playerIsBehind is not plain geometry: the player stays at z -8 throughout, yet a warned
    // soldier has the flag cleared.
    EXPECT_EQ(ai.playerIsBehind, !c.visible) << c.what;
  }
}

TEST_F(TargetPerceptionTest, SightReachesExactlyTheRangeAndNoFurtherAndWallsBlockIt) {
  // The wall covers x 4 to 10 around z 8. The line to a player at (0, 12) passes it by, while the
  // line to (10, 12) crosses z 8 at x 6.67 and hits it.
  box("Wall", {7, 1.5f, 8}, {6, 3, 0.5f});
  bake();
  player({0, 0, 12});
  AI& ai = watcher();
  ai.target = Ref<Node>(&playerNode());
  ai.targetEyeHeight = 0.45f;
  ai.CanSeeTarget();
  ASSERT_TRUE(ai.targetVisible);
  // The first step measured the distance, and using that very number as the range tests the
  // boundary itself: equal is still seen, one centimetre less is not.
  ai.attackRangeAmt = ai.targetDistance;
  ai.CanSeeTarget();
  EXPECT_TRUE(ai.targetVisible);
  ai.attackRangeAmt = ai.targetDistance - 0.01f;
  ai.CanSeeTarget();
  EXPECT_FALSE(ai.targetVisible);
  // Being out of range is reported as blocked sight too, although nothing stands in between.
  EXPECT_TRUE(ai.sightBlocked);

  // The new position is about 15.6 m away, so with the range back at 30 only the wall can hide the
  // player.
  ai.attackRangeAmt = 30;
  placePlayer({10, 0, 12});  // behind the wall
  ai.CanSeeTarget();
  EXPECT_FALSE(ai.targetVisible);
  EXPECT_TRUE(ai.sightBlocked);
}

TEST_F(TargetPerceptionTest, ALeaningPlayerIsAimedAtTheLeanPointOnlyByAWarnedSoldier) {
  bake();
  player({0, 0, 10});
  AI& ai = watcher();
  rig.walker->leanAmt = 0.6f;
  struct Case {
    const char* what;
    bool warned;
    float playerZ;
    float lean;
    bool atLeanPoint;
  } cases[] = {{"unwarned", false, 10, 0.6f, false},
               {"hit recently", true, 10, 0.6f, true},
               {"within 2 m", true, 1.0f, 0.6f, false},
               {"upright again", true, 10, 0.05f, false}};
  for (const Case& c : cases) {
    ai.target = Ref<Node>(&playerNode());
    ai.attackedTime = c.warned ? now() - 1 : -16;
    // The last two rows start out aimed at the lean point, so they prove that the soldier switches
    // back to the player. The first two start at the player and show whether it switches over.
    if (c.playerZ < 2 || c.lean < 0.1f) ai.target = Ref<Node>(&leanPoint());
    placePlayer({0, 0, c.playerZ});
    rig.walker->leanAmt = c.lean;
    ai.CanSeeTarget();
    EXPECT_EQ(ai.target.get() == &leanPoint(), c.atLeanPoint) << c.what;
  }
  // A friendly soldier never switches to the lean point.
  AI& ally = soldier(
      {2, 0, 0}, 0,
      [](AI& a) {
        a.spawned = true;
        a.factionNum = 1;
      },
      "Ally");
  frames(1);
  placePlayer({0, 0, 10});
  rig.walker->leanAmt = 0.6f;
  ally.target = Ref<Node>(&playerNode());
  // A hit at this very moment makes the ally a warned soldier, leaving its faction as the reason
  // it keeps its aim.
  ally.attackedTime = now();
  ally.CanSeeTarget();
  EXPECT_EQ(ally.target.get(), &playerNode());
}

TEST_F(TargetPerceptionTest, ASoldierTargetThatFiresIsHeardThroughAWallWithinListenRange) {
  box("Wall", {0, 1.5f, 5}, {10, 3, 0.5f});
  bake();
  AI& ai = watcher();
  AI& other = soldier(
      {0, 0, 10}, 180,
      [](AI& a) {
        a.spawned = true;
        a.factionNum = 1;
      },
      "Other");
  frames(1);
  ai.target = Ref<Node>(&other.node());
  // The target's node and its soldier component are separate references and are set as a pair; the
  // component is what gives access to the other soldier's attackTime.
  ai.TargetAIComponent = Ref<SoldierContract>(&other);
  ai.targetEyeHeight = other.eyeHeight;
  ai.CanSeeTarget();
  EXPECT_FALSE(ai.targetVisible);
  EXPECT_FALSE(ai.heardTarget);

  // A shot sets attackTime two seconds ahead, so 1.5 seconds ahead stands for a shot fired half a
  // second ago.
  other.attackTime = now() + 1.5;
  ai.CanSeeTarget();
  EXPECT_FALSE(ai.targetVisible);
  EXPECT_TRUE(ai.heardTarget);
  EXPECT_NEAR(ai.timeout, now() + 6, 1e-6);

  // The flag is cleared first, because otherwise the earlier result would remain. The other
  // soldier is 10 m away, just outside a listen range of 9.
  ai.heardTarget = false;
  ai.listenRange = 9;
  ai.CanSeeTarget();
  EXPECT_FALSE(ai.heardTarget);
}

TEST_F(TargetPerceptionTest, ADeactivatedTargetIsDroppedBeforeAnyGeometry) {
  bake();
  AI& ai = watcher();
  AI& other = soldier(
      {0, 0, 6}, 0, [](AI& a) { a.spawned = true; }, "Other");
  frames(1);
  ai.target = Ref<Node>(&other.node());
  ai.TargetAIComponent = Ref<SoldierContract>(&other);
  // Both flags start true, so the checks below show that dropping the target clears them.
  ai.targetVisible = ai.heardTarget = true;
  // The object is switched off, not destroyed, so the references still lead to it and the step has
  // to look at its active state. At 6 m in the open, geometry alone would not rule it out.
  other.object().setActive(false);
  ai.CanSeeTarget();
  EXPECT_FALSE(ai.target);
  EXPECT_FALSE(ai.TargetAIComponent);
  EXPECT_FALSE(ai.targetVisible);
  EXPECT_FALSE(ai.heardTarget);
}

}  // namespace
}  // namespace outpost::testing
