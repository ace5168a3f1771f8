/*
 * Checks that copying an object tree gives a copy that stands on its own: references into the tree
 * lead to the copied parts, references out of it are kept. The Cloning tests build their source in
 * code, with a field for each case. The Templates tests load files instead and cover instances
 * made by name, templates used inside a scene, and a template written out and read back. WakeProbe
 * notes what a component could see when it woke, which shows that fields and placement are set
 * before waking.
 */
#include <gtest/gtest.h>

#include "InMemoryFiles.h"
#include "SceneTestComponents.h"
#include "platform/engine/scene/Instantiate.h"
#include "platform/engine/scene/SceneFileError.h"
#include "platform/engine/scene/SceneFileSource.h"
#include "platform/engine/scene/SceneFileWriter.h"
#include "platform/engine/scene/TemplateLibrary.h"
#include "support/EngineFixture.h"

namespace outpost::testing {
namespace {

// Compares each axis on its own with a tolerance of 1e-4, enough for the rounding that rotations
// bring.
void expectNear(Vec3 a, Vec3 b) {
  EXPECT_NEAR(a.x, b.x, 1e-4);
  EXPECT_NEAR(a.y, b.y, 1e-4);
  EXPECT_NEAR(a.z, b.z, 1e-4);
}

// A squad object whose fields point inside its own tree and out of it, and a base outside.
class Cloning : public EngineFixture {
 protected:
  Cloning() {
    CallJournal::lines.clear();
    squad = &world.createObject("Squad");
    gun = &world.createObject("Gun", squad);
    gun->node().setLocalPosition({0, 1, 0});
    SceneObject& base = world.createObject("Base");
    baseJournal = base.addComponent<CallJournal>();
    gunJournal = gun->addComponent<CallJournal>();
    // Disabled so that a test can see the flag being copied. Event calls reach a disabled
    // component all the same.
    gunJournal->setEnabled(false);
    kinds = squad->addComponent<EveryFieldKind>();
    kinds->count = 12;
    kinds->label = "alpha";
    kinds->tint = {0.1f, 0.2f, 0.3f, 0.4f};
    kinds->secret = 99;
    kinds->other = gun;
    // The reference to the node is tied to the lifetime token of the object the node belongs to.
    kinds->anchor = Ref<Node>(&squad->node(), lifetimeToken(*squad));
    kinds->journal = gunJournal;
    // One entry inside the tree and one outside in the same list, so each element has to be
    // decided by itself.
    kinds->others = {gun, &base};
    kinds->journals = {gunJournal, baseJournal};
    kinds->loadout.holster = &base;
    kinds->loadouts = {Loadout{1, false, "in", gun}};
    kinds->onCount.wire({gun, "CallJournal", "TakeInt", {}});
    kinds->onCount.wire({&base, "CallJournal", "TakeInt", {}});
    // The fixed argument is itself a reference into the tree, so it has to be remapped as well as
    // the target.
    kinds->onCount.wire({gun, "CallJournal", "TakeObject", Value(Ref<SceneObject>(gun))});
    // Captures this fixture, so the counter would show it if a copy had taken the run-time
    // listener along.
    kinds->onCount.listen([this](int) { ++runTimeCalls; });
  }

  SceneObject* squad;
  SceneObject* gun;
  CallJournal* baseJournal;
  CallJournal* gunJournal;
  EveryFieldKind* kinds;
  int runTimeCalls = 0;
};

TEST_F(Cloning, ReferencesInsideTheTreePointAtTheCopiesAndOthersAreKept) {
  SceneObject& copy = instantiate(*squad, {5, 0, 0}, Quat::euler(0, 90, 0));
  ASSERT_NE(&copy, squad);
  SceneObject* copyGun = copy.find("Gun");
  ASSERT_NE(copyGun, nullptr);
  auto* c = copy.getComponent<EveryFieldKind>();
  auto* copyJournal = copyGun->getComponent<CallJournal>();
  ASSERT_TRUE(c && copyJournal);

  // inside the tree: the copies
  EXPECT_EQ(c->other.get(), copyGun);
  EXPECT_EQ(c->anchor.get(), &copy.node());
  EXPECT_EQ(c->journal.get(), copyJournal);
  EXPECT_EQ(c->others.at(0).get(), copyGun);
  EXPECT_EQ(c->journals.at(0).get(), copyJournal);
  EXPECT_EQ(c->loadouts.at(0).holster.get(), copyGun);
  // outside it: the same objects as the original's
  EXPECT_EQ(c->others.at(1).get(), world.find("Base"));
  EXPECT_EQ(c->journals.at(1).get(), baseJournal);
  EXPECT_EQ(c->loadout.holster.get(), world.find("Base"));
  // wired listeners are remapped the same way, their arguments too; run-time ones stay behind
  ASSERT_EQ(c->onCount.wired().size(), 3u);
  EXPECT_EQ(c->onCount.wired()[0].target.get(), copyGun);
  EXPECT_EQ(c->onCount.wired()[1].target.get(), world.find("Base"));
  EXPECT_EQ(std::get<Ref<SceneObject>>(c->onCount.wired()[2].arg->v).get(), copyGun);
  // The total includes run-time listeners: the original has four, the copy only its three wired
  // ones.
  EXPECT_EQ(c->onCount.size(), 3u);

  // the original is untouched
  EXPECT_EQ(kinds->other.get(), gun);
  EXPECT_EQ(kinds->onCount.wired()[0].target.get(), gun);

  c->onCount.fire(2);
  // The copied gun is called twice, by TakeInt and TakeObject, and the base once by its own
  // TakeInt. The original gun hears nothing.
  EXPECT_EQ(copyJournal->calls, 2);
  EXPECT_EQ(gunJournal->calls, 0);
  EXPECT_EQ(baseJournal->calls, 1);
  EXPECT_EQ(runTimeCalls, 0);
}

TEST_F(Cloning, PlainAndReadOnlyValuesFlagsAndPlacementAreCopied) {
  gun->setActive(false);
  SceneObject& copy = instantiate(*squad, {5, 0, 0}, Quat::euler(0, 90, 0));
  auto* c = copy.getComponent<EveryFieldKind>();
  EXPECT_EQ(c->count, 12);
  EXPECT_EQ(c->label, "alpha");
  EXPECT_EQ(c->tint, (Color{0.1f, 0.2f, 0.3f, 0.4f}));
  EXPECT_EQ(c->secret, 99);
  SceneObject* copyGun = copy.find("Gun");
  EXPECT_FALSE(copyGun->activeSelf());
  EXPECT_FALSE(copyGun->getComponent<CallJournal>()->enabled());
  expectNear(copy.node().position(), {5, 0, 0});
  // The gun sits one unit straight above the squad, so the turn about the y axis does not move it:
  // (5, 0, 0) plus (0, 1, 0).
  expectNear(copyGun->node().position(), {5, 1, 0});
  EXPECT_NEAR(copy.node().eulerAngles().y, 90, 1e-3);
  // Without a parent argument the copy becomes a root object of the active scene.
  EXPECT_EQ(&copy.scene(), &world.activeScene());
  EXPECT_EQ(copy.parent(), nullptr);
}

TEST_F(Cloning, CopyWakesOnlyOnceItsFieldsAndPlacementAreSet) {
  auto* probe = squad->addComponent<WakeProbe>();
  // The original's probe woke when it was added, before this line, so only the copy can have found
  // its partner set on waking.
  probe->partner = gun;
  SceneObject& holder = world.createObject("Holder");
  SceneObject& copy = instantiate(*squad, {3, 4, 5}, Quat{}, &holder);
  auto* p = copy.getComponent<WakeProbe>();
  // The registered, read-only count was copied from the original and then went up once.
  EXPECT_EQ(probe->wakes, 1);
  EXPECT_EQ(p->wakes, 2);
  EXPECT_TRUE(p->partnerSetAtWake);
  expectNear(p->positionAtWake, {3, 4, 5});
  EXPECT_EQ(copy.parent(), &holder);
}

class Templates : public EngineFixture {
 protected:
  Templates() {
    CallJournal::lines.clear();
    // The resources must point at the fixtures before scene 0 is loaded from them.
    world.resources() = Resources(OUTPOST_TEST_FIXTURES "/templates");
    SceneFileSource::install(world);
    world.loadSceneNow(0);
  }
};

TEST_F(Templates, EachInstanceOfATemplateFileRefersToItsOwnParts) {
  SceneObject& one = instantiate("Soldier", {1, 0, 0}, Quat{});
  SceneObject& two = instantiate("Soldier", {-1, 0, 4}, Quat::euler(0, 180, 0));
  // Both instances exist before either is checked, so a reference that led into the other one
  // would be noticed.
  for (SceneObject* s : {&one, &two}) {
    SCOPED_TRACE(s->node().position().x);
    SceneObject* gun = s->find("Gun");
    ASSERT_NE(gun, nullptr);
    auto* probe = s->getComponent<WakeProbe>();
    EXPECT_EQ(probe->partner.get(), gun);
    EXPECT_TRUE(probe->partnerSetAtWake);
    expectNear(probe->positionAtWake, s->node().position());
    EXPECT_EQ(s->getComponent<EventSource>()->onPing.wired().at(0).target.get(), gun);
    EXPECT_EQ(s->tag(), "Enemy");
  }
  // The gun's offset in the template is (0.3, 1.4, 0.5). Half a turn about y makes it (-0.3, 1.4,
  // -0.5), and adding (-1, 0, 4) gives this position.
  expectNear(two.find("Gun")->node().position(), {-1.3f, 1.4f, 3.5f});
  EXPECT_THROW(instantiate("Nobody", {}, Quat{}), SceneFileError);
}

TEST_F(Templates, SceneUsesAreRenamedOverriddenAndKeptApart) {
  SceneObject& alpha = at("Alpha");
  expectNear(alpha.node().position(), {10, 0, 0});
  EXPECT_NE(alpha.find("Flag"), nullptr);
  // An override written in the scene names scene objects...
  EXPECT_EQ(at("Alpha/Leader").getComponent<WakeProbe>()->partner.get(), &at("Base"));
  // The override changes this one use of the template; the same gun under Bravo keeps 0.
  EXPECT_EQ(at("Alpha/Leader/Gun").getComponent<CallJournal>()->small, 4);
  // ...while the template's own paths keep naming its parts, though the root was renamed.
  EXPECT_EQ(at("Bravo/Leader").getComponent<WakeProbe>()->partner.get(), &at("Bravo/Leader/Gun"));
  EXPECT_EQ(at("Bravo/Leader/Gun").getComponent<CallJournal>()->small, 0);
  // The listener on one soldier targets the gun of another in the same squad, so each use must
  // link its own pair.
  EXPECT_EQ(at("Alpha/Second").getComponent<EventSource>()->onPing.wired().at(0).target.get(),
            &at("Alpha/Leader/Gun"));
  EXPECT_EQ(at("Bravo/Second").getComponent<EventSource>()->onPing.wired().at(0).target.get(),
            &at("Bravo/Leader/Gun"));
  expectNear(at("Bravo/Second").node().localPosition(), {2, 0, 0});
}

TEST_F(Templates, WrittenTemplateBuildsCopiesThatReferToTheirOwnParts) {
  SceneObject& original = instantiate("Soldier", {1, 0, 0}, Quat{});
  // Renamed before writing, so the references in the written file must not depend on the name the
  // root had in the first template.
  original.setName("Renamed");
  std::string text = SceneFileWriter::writeTemplate(original);
  // A library of its own reads the text back from memory; the name "Written" stands for the path
  // templates/Written.json.
  TemplateLibrary written(InMemoryFiles().add("templates/Written.json", text).reader());
  SceneObject& copy = written.instantiate(world, "Written", {0, 0, 9}, Quat{});
  ASSERT_NE(copy.find("Gun"), nullptr);
  EXPECT_EQ(copy.getComponent<WakeProbe>()->partner.get(), copy.find("Gun"));
  EXPECT_EQ(copy.getComponent<EventSource>()->onPing.wired().at(0).target.get(), copy.find("Gun"));
  expectNear(copy.find("Gun")->node().localPosition(), {0.3f, 1.4f, 0.5f});
  expectNear(copy.node().position(), {0, 0, 9});
}

TEST_F(Templates, TemplateObjectKeptInactiveInTheSceneIsCopiedAwake) {
  SceneObject& original = at("Templates/Soldier");
  // Kept inactive, so it has never woken.
  EXPECT_EQ(original.getComponent<WakeProbe>()->wakes, 0);
  SceneObject& copy = instantiate(original, {0, 0, 7}, Quat{});
  EXPECT_TRUE(copy.activeInHierarchy());
  // The copied count was 0 and the copy woke once; the original must still be asleep afterwards.
  EXPECT_EQ(copy.getComponent<WakeProbe>()->wakes, 1);
  EXPECT_EQ(copy.getComponent<WakeProbe>()->partner.get(), copy.find("Gun"));
  EXPECT_EQ(original.getComponent<WakeProbe>()->wakes, 0);
}

}  // namespace
}  // namespace outpost::testing
