/*
 * Supplies the component types that the scene tests put into their files: it defines their static
 * members and lists, in one describe function per type, the names under which fields and methods
 * are reached. Those strings are a contract with the tests, which use them in JSON, in expected
 * messages and in lookups by field name, so a rename here must be made there too. The statics
 * outlive a single scene, so a test has to reset them or compare with an earlier value.
 */
#include "SceneTestComponents.h"

namespace outpost::testing {

std::vector<std::string> CallJournal::lines;
int CallJournal::shared = 0;
Ref<ProcessSingleton> ProcessSingleton::instance;
int ProcessSingleton::wakes = 0;
int WakeProbe::allWakes = 0;

// Runs as the initialiser of a static, so no test has to call it. Run is 5 and not 2, so its value
// differs from its place in the list.
[[maybe_unused]] static const bool stanceDeclared =
    TypeRegistry::declareEnum<Stance>("Stance", {{"Idle", 0}, {"Walk", 1}, {"Run", 5}});

// The order of the fields matches the order in which the round-trip test expects a printed
// loadout.
void Loadout::describe(RecordBuilder<Loadout>& r) {
  r.field("ammo", &Loadout::ammo)
      .field("silenced", &Loadout::silenced)
      .field("label", &Loadout::label)
      .field("holster", &Loadout::holster);
}
OUTPOST_RECORD(Loadout);

void CallJournal::describe(TypeBuilder<CallJournal>& t) {
  // Scene files may set small, but calls and shared are refused, each with its own message.
  t.readOnly("calls", &CallJournal::calls)
      .field("small", &CallJournal::small)
      .staticField("shared", &CallJournal::shared)
      .method("Ping", &CallJournal::Ping)
      .method("TakeInt", &CallJournal::TakeInt)
      .method("TakeFloat", &CallJournal::TakeFloat)
      .method("TakeText", &CallJournal::TakeText)
      .method("TakeObject", &CallJournal::TakeObject)
      .method("Explode", &CallJournal::Explode);
}
OUTPOST_COMPONENT(CallJournal);

void EveryFieldKind::describe(TypeBuilder<EveryFieldKind>& t) {
  t.field("flag", &EveryFieldKind::flag)
      .field("count", &EveryFieldKind::count)
      .field("ratio", &EveryFieldKind::ratio)
      .field("label", &EveryFieldKind::label)
      .field("size", &EveryFieldKind::size)
      .field("offset", &EveryFieldKind::offset)
      .field("tint", &EveryFieldKind::tint)
      .field("stance", &EveryFieldKind::stance)
      .field("other", &EveryFieldKind::other)
      .field("anchor", &EveryFieldKind::anchor)
      .field("journal", &EveryFieldKind::journal)
      .field("loadout", &EveryFieldKind::loadout)
      .field("flags", &EveryFieldKind::flags)
      .field("counts", &EveryFieldKind::counts)
      .field("ratios", &EveryFieldKind::ratios)
      .field("labels", &EveryFieldKind::labels)
      .field("sizes", &EveryFieldKind::sizes)
      .field("offsets", &EveryFieldKind::offsets)
      .field("tints", &EveryFieldKind::tints)
      .field("stances", &EveryFieldKind::stances)
      .field("others", &EveryFieldKind::others)
      .field("anchors", &EveryFieldKind::anchors)
      .field("journals", &EveryFieldKind::journals)
      .field("loadouts", &EveryFieldKind::loadouts)
      .field("onCount", &EveryFieldKind::onCount)
      .readOnly("secret", &EveryFieldKind::secret);
}
OUTPOST_COMPONENT(EveryFieldKind);

void EventSource::describe(TypeBuilder<EventSource>& t) {
  t.field("onPing", &EventSource::onPing)
      .field("onCount", &EventSource::onCount)
      .field("onValue", &EventSource::onValue)
      .field("onText", &EventSource::onText)
      .field("onObject", &EventSource::onObject)
      .method("FirePing", &EventSource::FirePing);
}
OUTPOST_COMPONENT(EventSource);

void WakeProbe::describe(TypeBuilder<WakeProbe>& t) {
  // The static allWakes is not registered; tests read it directly, which works even when no probe
  // exists.
  t.field("partner", &WakeProbe::partner).readOnly("wakes", &WakeProbe::wakes);
}
OUTPOST_COMPONENT(WakeProbe);

void ProcessSingleton::describe(TypeBuilder<ProcessSingleton>& t) {
  t.field("sceneObject", &ProcessSingleton::sceneObject);
}
OUTPOST_COMPONENT(ProcessSingleton);

void SceneFrameCounter::describe(TypeBuilder<SceneFrameCounter>& t) {
  t.readOnly("frames", &SceneFrameCounter::frames);
}
OUTPOST_COMPONENT(SceneFrameCounter);

}  // namespace outpost::testing
