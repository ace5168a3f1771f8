/*
 * Turns live objects into a tree of records and prints it as indented JSON text, which the caller
 * stores. describeObject() goes depth first through an object, its components and its children,
 * leaving out object and node properties that still have their default value. The two public
 * methods differ in naming: a scene uses full paths, a template uses paths that start at its own
 * root.
 */
#include "platform/engine/scene/SceneFileWriter.h"

#include "platform/engine/core/Scene.h"
#include "platform/engine/core/SceneObject.h"
#include "platform/engine/scene/ValueJson.h"

namespace outpost {

namespace {

// Going through fromField gives the shortest float text, so 0.1f is written as 0.1.
Value vec3(Vec3 v) {
  return ValueJson::fromField(Value(v), FieldType::of(FieldKind::Vec3));
}

Value describeObject(const SceneObject& o, const ValueJson::Namer& name) {
  ValueRecord r;
  r.fields.emplace_back("name", o.name());
  if (o.tag() != "Untagged") r.fields.emplace_back("tag", o.tag());
  if (o.layer() != 0) r.fields.emplace_back("layer", o.layer());
  if (!o.activeSelf()) r.fields.emplace_back("active", false);
  ValueRecord node;
  const Node& n = o.node();
  if (n.localPosition() != Vec3{}) node.fields.emplace_back("position", vec3(n.localPosition()));
  // Compared as a quaternion but written as Euler angles.
  if (n.localRotation() != Quat{}) node.fields.emplace_back("rotation", vec3(n.localEulerAngles()));
  if (n.localScale() != Vec3::one()) node.fields.emplace_back("scale", vec3(n.localScale()));
  if (!node.fields.empty()) r.fields.emplace_back("node", std::move(node));

  ValueArray components;
  for (const auto& c : o.components()) {
    const TypeInfo& type = c->typeInfo();
    // A type without a create function could not be built again from the file.
    if (!type.create) continue;
    ValueRecord entry;
    entry.fields.emplace_back("type", type.name);
    if (!c->enabled()) entry.fields.emplace_back("enabled", false);
    ValueRecord fields;
    // Registered accessors take the component as its most derived type.
    void* owner = dynamic_cast<void*>(c.get());
    for (const FieldInfo& f : type.fields) {
      if (f.isStatic || f.readOnly || !f.get || !f.set) continue;
      fields.fields.emplace_back(f.name, ValueJson::fromField(f.get(owner), f.type, name));
    }
    if (!fields.fields.empty()) entry.fields.emplace_back("fields", std::move(fields));
    components.push_back(std::move(entry));
  }
  if (!components.empty()) r.fields.emplace_back("components", std::move(components));

  ValueArray children;
  // An object being destroyed is left out together with everything below it.
  for (const auto& k : o.children())
    if (!k->isDestroying()) children.push_back(describeObject(*k, name));
  if (!children.empty()) r.fields.emplace_back("children", std::move(children));
  return r;
}

}  // namespace

std::string SceneFileWriter::writeScene(const Scene& scene) {
  ValueRecord file;
  if (!scene.settings().fields.empty()) file.fields.emplace_back("settings", scene.settings());
  ValueArray objects;
  for (const auto& root : scene.roots())
    if (!root->isDestroying()) objects.push_back(describeObject(*root, {}));
  // Written even when empty, unlike the settings.
  file.fields.emplace_back("objects", std::move(objects));
  return ValueJson::print(file, true) + "\n";
}

std::string SceneFileWriter::writeTemplate(const SceneObject& root) {
  ValueJson::Namer name = [&root](const SceneObject& o) {
    // References that leave the tree keep their full scene path.
    if (!o.isDescendantOf(root)) return o.path();
    std::string path = o.name();
    // Stops at the root's parent, so the root's own name is included: for root Enemy below Wave,
    // its child Gun becomes "Enemy/Gun".
    for (const SceneObject* p = o.parent(); p && p != root.parent(); p = p->parent())
      path = p->name() + "/" + path;
    return path;
  };
  return ValueJson::print(describeObject(root, name), true) + "\n";
}

}  // namespace outpost
