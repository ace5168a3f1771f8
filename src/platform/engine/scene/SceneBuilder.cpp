/*
 * Turns a SceneDescription into live objects. Its indices also index the two local vectors, so a
 * parent, an owner or a reference target is a plain lookup. Objects come first, then components,
 * plain fields, deferred fields and last the inactive flags; deferred values are converted here
 * because their targets exist only now. A failure takes down the roots built so far and is
 * rethrown, and a fault in a field's value names its place in the file.
 */
#include "platform/engine/scene/SceneBuilder.h"

#include "platform/engine/core/SceneObject.h"
#include "platform/engine/core/World.h"
#include "platform/engine/scene/SceneFileError.h"
#include "platform/engine/scene/ValueJson.h"

namespace outpost {

namespace {

// `within`: the place of the fault inside the field's value.
[[noreturn]] void fail(const SceneDescription& d, const SceneDescription::Field& f,
                       const std::string& within, std::string fault) {
  // Without a source there is no text to search, so the error carries the pointer but no line.
  const SceneDescription::Source* source = d.sourceOf(f);
  std::string pointer = d.pointerOf(f) + within;
  if (!source) throw SceneFileError("(scene)", pointer, std::move(fault));
  throw SceneFileError::at(source->name, source->text, pointer, std::move(fault));
}

void setField(const SceneDescription& d, const SceneDescription::Field& f, Component& c,
              const Value& value) {
  // Registered accessors take the component as its most derived type.
  try {
    f.field->set(dynamic_cast<void*>(&c), value);
  } catch (const std::exception& e) {
    // The setter refused the value as a whole, so there is no place within it to add to the
    // pointer.
    fail(d, f, "", e.what());
  }
}

}  // namespace

std::vector<SceneObject*> SceneBuilder::build(const SceneDescription& d, World& world, Scene& scene,
                                              SceneObject* parent) {
  // Declared outside the try, so the batch is still open while the catch block cleans up.
  World::WakeBatch batch(world);
  std::vector<SceneObject*> objects(d.objects.size(), nullptr);
  std::vector<Component*> components(d.components.size(), nullptr);
  try {
    for (std::size_t i = 0; i < d.objects.size(); ++i) {
      const SceneDescription::Object& o = d.objects[i];
      // The parent's slot is already filled, because parents come before their children in the
      // list. Roots, with parent -1, go under the caller's parent, or into the scene when that is
      // null.
      SceneObject* under = o.parent >= 0 ? objects.at(std::size_t(o.parent)) : parent;
      SceneObject& made =
          under ? world.createObject(o.name, under) : world.createObjectIn(scene, o.name);
      objects[i] = &made;
      made.setTag(o.tag);
      made.setLayer(o.layer);
      made.node().setLocalPosition(o.position);
      made.node().setLocalEulerAngles(o.rotation);
      made.node().setLocalScale(o.scale);
    }
    for (std::size_t i = 0; i < d.components.size(); ++i) {
      const SceneDescription::Component& c = d.components[i];
      Component* made = objects.at(std::size_t(c.object))->addComponent(*c.type);
      if (!made)
        throw SceneFileError(d.source ? d.source->name : "(scene)", "",
                             "cannot create a " + c.type->name);
      if (!c.enabled) made->setEnabled(false);
      components[i] = made;
    }
    for (const SceneDescription::Field& f : d.fields)
      if (!f.deferred) setField(d, f, *components.at(std::size_t(f.component)), f.value);
    for (const SceneDescription::Field& f : d.fields) {
      if (!f.deferred) continue;
      // The paths were matched to indices when the file was read, so the live scene is not
      // searched here. With the target {"A/B", 4}, the path "A/B" gives objects[4].
      ValueJson::Resolver resolve = [&](const std::string& path) -> SceneObject* {
        for (const auto& [p, index] : f.targets)
          if (p == path) return objects.at(std::size_t(index));
        throw JsonError("", "no object at path '" + path + "'");
      };
      Value value;
      try {
        value = ValueJson::toField(f.value, f.field->type, resolve);
      } catch (const JsonError& e) {
        // The pointer in e starts at the field's value, so fail appends it to the pointer of the
        // field.
        fail(d, f, e.pointer(), e.fault());
      }
      setField(d, f, *components.at(std::size_t(f.component)), value);
    }
    // Last, so that creating children never goes through an inactive parent.
    for (std::size_t i = 0; i < d.objects.size(); ++i)
      if (!d.objects[i].active) objects[i]->setActive(false);
  } catch (...) {
    // Deactivated first: components queued to wake when the batch ends must not.
    for (std::size_t i = 0; i < d.objects.size(); ++i)
      if (objects[i] && d.objects[i].parent < 0) {
        // Slots the build had not reached are null and are skipped by the test above.
        objects[i]->setActive(false);
        world.destroy(*objects[i]);
      }
    throw;
  }
  return objects;
}

}  // namespace outpost
