/*
 * Turns the JSON text of a scene or template into a SceneDescription, refusing it with a located
 * SceneFileError at the first fault. The text is parsed whole, then a work list walks the objects
 * and appends them, their components and their fields to flat lists that refer to each other by
 * index. A template use copies the template's finished description into those lists with its
 * indices shifted, then applies the changes written at the use. Values that may name objects wait
 * until the whole tree is read, since a path can point at an object further down the file.
 */
#include "platform/engine/scene/SceneFileParser.h"

#include <algorithm>
#include <deque>
#include <initializer_list>
#include <new>
#include <unordered_map>

#include "platform/engine/scene/JsonPointer.h"
#include "platform/engine/scene/SceneFileError.h"
#include "platform/engine/scene/TemplateLibrary.h"
#include "platform/engine/scene/ValueJson.h"

namespace outpost {

namespace {

// Words the kind of a value for "must be ..., not ..." faults. Integers and doubles are both "a
// number", and the object case is reached by elimination, so a new alternative in Value needs its
// own line before it.
const char* jsonKind(const Value& j) {
  if (j.isNull()) return "null";
  if (j.is<bool>()) return "a boolean";
  if (j.is<std::int64_t>() || j.is<double>()) return "a number";
  if (j.is<std::string>()) return "a string";
  if (j.is<ValueArray>()) return "an array";
  return "an object";
}

// Where a value sits in the file: a chain on the stack, spelled out as a JSON pointer only when
// a fault or a component needs it. Every intermediate place must outlive the places below it.
struct Place {
  // Null marks the document's root, which adds nothing to the pointer, so a fault there has the
  // pointer "".
  const Place* up = nullptr;
  // Viewed, not copied: the key's characters must live as long as the place does.
  std::string_view key;
  std::size_t index = 0;
  bool isIndex = false;

  // The new place points at this one, so a chain built from a temporary is good only until the end
  // of the full expression.
  Place operator/(std::string_view k) const { return Place{this, k, 0, false}; }
  Place operator/(std::size_t i) const { return Place{this, {}, i, true}; }
  std::string str() const {
    std::string out;
    appendTo(out);
    return out;
  }
  // Recursion writes the outer tokens first: root / "objects" / 3 gives "/objects/3". Keys are
  // escaped, so a key "a/b" comes out as the single token "a~1b".
  void appendTo(std::string& out) const {
    if (!up) return;
    up->appendTo(out);
    out += '/';
    out += isIndex ? std::to_string(index) : JsonPointer::escape(key);
  }
};

std::string tooLarge(std::size_t bytes) {
  return "the file is " + std::to_string(bytes) + " bytes, more than the " +
         std::to_string(SceneFileParser::kMaxFileBytes >> 20) +
         " MiB a scene or template file may have";
}

std::string list(std::initializer_list<const char*> names) {
  std::string out;
  for (const char* n : names) out += std::string(out.empty() ? "" : ", ") + n;
  return out;
}

class Parser {
 public:
  // The file's name and text move into a shared Source, which components and overrides hold on to,
  // so later faults can be located after the parser is gone. A parser reads one document: its
  // result is moved out at the end and its lookup tables are not reset.
  Parser(std::string fileName, std::string text, const SceneFileParser::TemplateLookup& templates,
         std::vector<std::string> chain)
      : source_(std::make_shared<SceneDescription::Source>(
            SceneDescription::Source{std::move(fileName), std::move(text)})),
        templates_(templates),
        chain_(std::move(chain)) {
    d_.source = source_;
  }

  SceneDescription scene(const std::function<void(float)>& progress) {
    auto tell = [&](float f) {
      if (progress) progress(f);
    };
    Value doc = parseText();
    // Reading the text is about half the work; each object of the file a share of the rest.
    tell(0.5f);
    // This reference and the ones taken below point into doc, which therefore has to stay in place
    // until the objects are read.
    ValueRecord& top = record(doc, {}, "a scene");
    checkKeys(top, {}, {"settings", "objects"}, "a scene");
    // The settings record is moved out whole; its own keys are not compared with a list here,
    // unlike those of the scene, objects and components.
    if (Value* settings = find(top, "settings"))
      d_.settings = std::move(record(*settings, Place() / "settings", "the settings"));
    if (Value* objects = find(top, "objects")) {
      const Place& p = placeAt(placeAt(Place()) / "objects");
      ValueArray& a = array(*objects, p, "the objects");
      readObjects(a, p, -1, true, [&](std::size_t done) {
        tell(0.5f + 0.45f * float(done) / float(a.size()));
      });
    }
    // Has to follow readObjects: only then are the object indices and names complete, including
    // those brought in by templates.
    resolveReferences();
    tell(1);
    return std::move(d_);
  }

  SceneDescription templ() {
    Value doc = parseText();
    // A template file is one object, so it is wrapped in an array of one to share the scene's
    // reader. Passing false for `listed` keeps that array out of the pointers: a bad name is at
    // "/name", not "/0/name". It also means that a template's root is object 0 of its description.
    ValueArray one;
    one.push_back(std::move(doc));
    readObjects(one, placeAt(Place()), -1, false);
    resolveReferences();
    return std::move(d_);
  }

 private:
  // ------------------------------------------------------------ faults and shapes

  [[noreturn]] void fail(const std::string& pointer, std::string fault) const {
    throw SceneFileError::at(source_->name, source_->text, pointer, std::move(fault));
  }
  [[noreturn]] void fail(const Place& p, std::string fault) const { fail(p.str(), fault); }

  Value parseText() {
    const std::size_t size = source_->text.size();
    // Checked before parsing, so an oversized text costs no value tree.
    if (size > SceneFileParser::kMaxFileBytes)
      throw SceneFileError(source_->name, "", tooLarge(size));
    try {
      return ValueJson::parse(source_->text);
    } catch (const JsonError& e) {
      // Syntax errors know a byte offset and are placed by it; other errors carry only a pointer,
      // which is looked up in the text again.
      if (e.offset() != JsonError::kNoOffset)
        throw SceneFileError::atOffset(source_->name, source_->text, e.offset(), e.fault());
      fail(e.pointer(), e.fault());
    }
  }

  // Gives a reference into j, not a copy, so callers can move parts out of the document. Any other
  // kind of value is a fault at p, worded with `what`.
  ValueRecord& record(Value& j, const Place& p, const char* what) {
    if (auto* r = std::get_if<ValueRecord>(&j.v)) return *r;
    fail(p, std::string(what) + " must be a JSON object, not " + jsonKind(j));
  }
  ValueArray& array(Value& j, const Place& p, const char* what) {
    if (auto* a = std::get_if<ValueArray>(&j.v)) return *a;
    fail(p, std::string(what) + " must be a JSON array, not " + jsonKind(j));
  }
  // A linear scan giving the first match, or null when the key is absent, which callers treat as
  // "leave the default" or as a fault of their own.
  static Value* find(ValueRecord& r, const char* key) {
    for (auto& [k, v] : r.fields)
      if (k == key) return &v;
    return nullptr;
  }
  void checkKeys(const ValueRecord& r, const Place& p, std::initializer_list<const char*> allowed,
                 const char* what) const {
    for (const auto& entry : r.fields) {
      const std::string& key = entry.first;
      if (std::none_of(allowed.begin(), allowed.end(), [&](const char* a) { return key == a; }))
        fail(p / key, "unknown key '" + key + "' (" + what + " has " + list(allowed) + ")");
    }
  }
  // A value with no references in it, read at once.
  Value typed(const Value& j, const FieldType& type, const Place& p) const {
    try {
      return ValueJson::toField(j, type, {});
    } catch (const JsonError& e) {
      // The inner pointer is relative to the value being read, so it is appended to the value's
      // own: "/objects/0/node/position" followed by whatever part of the vector was wrong.
      fail(p.str() + e.pointer(), e.fault());
    }
  }
  const std::string& text(const Value& j, const Place& p, const char* what) const {
    if (auto* s = std::get_if<std::string>(&j.v)) return *s;
    fail(p, std::string(what) + " must be a string, not " + jsonKind(j));
  }

  // ------------------------------------------------------------ objects

  // A place that lives as long as the parser, for the objects still to be read.
  const Place& placeAt(Place p) { return places_.emplace_back(p); }

  // The children of an object just read, to be read next.
  struct Children {
    // Null when the object has no "children" key; readObjects then pushes nothing for it.
    ValueArray* list = nullptr;
    const Place* place = nullptr;
    int parent = -1;
  };

  // Reads the objects of `list` and all below them, parents before children, in file order.
  // A list of work instead of recursion: a file nesting children thousands deep must be refused
  // for its depth, not run the stack out first.
  // `rootsDone` hears how many of `list`'s own objects are read, with all they hold.
  void readObjects(ValueArray& list, const Place& p, int parent, bool listed = true,
                   const std::function<void(std::size_t)>& rootsDone = {}) {
    struct Pending {
      Value* json;
      const Place* place;
      int parent;
    };
    // Used as a stack. Each entry points into the parsed document and into places_, so neither the
    // arrays of objects nor the stored places may move while entries remain.
    std::vector<Pending> todo;
    auto push = [&](ValueArray& a, const Place& at, int under, bool indexed) {
      // Pushed last to first, so the first element is popped first. With roots A (child B) and C,
      // the stack holds C, A; reading A puts B on top, and the order is A, B, C. An empty array
      // pushes nothing.
      for (std::size_t i = a.size(); i-- > 0;)
        todo.push_back({&a[i], indexed ? &placeAt(at / i) : &at, under});
    };
    push(list, p, parent, listed);
    std::size_t roots = 0;
    while (!todo.empty()) {
      // Copied out, since the push below may reallocate the stack.
      Pending next = todo.back();
      todo.pop_back();
      // Popping an entry of `list` means the entry before it is finished with all its descendants,
      // which lay above it on the stack. Deeper objects have a newly made object as parent, so
      // they never match. For three roots this reports 1 and 2, and the call after the loop
      // reports 3.
      if (next.parent == parent && rootsDone && roots++ > 0) rootsDone(roots - 1);
      Children kids = object(*next.json, *next.place, next.parent);
      if (kids.list) push(*kids.list, *kids.place, kids.parent, true);
    }
    if (rootsDone) rootsDone(roots);
  }

  // How many objects deep `index` sits, 1 for a root; 0 for none.
  int depthOf(int index) const {
    // Follows parent indices up to -1. The walk stays short because no object is added below
    // kMaxObjectDepth.
    int depth = 0;
    for (; index >= 0; index = d_.objects.at(std::size_t(index)).parent) ++depth;
    return depth;
  }

  Children childrenOf(ValueRecord& r, const Place& p, int index) {
    Value* kids = find(r, "children");
    if (!kids) return {};
    const Place& kp = placeAt(p / "children");
    return {&array(*kids, kp, "the children"), &kp, index};
  }

  // Reads one object without its descendants and hands its children back for readObjects to queue.
  // The presence of "template" decides which set of keys is allowed.
  Children object(Value& j, const Place& p, int parent) {
    ValueRecord& r = record(j, p, "an object");
    if (find(r, "template")) return templateUse(r, p, parent);
    checkKeys(r, p, {"name", "tag", "layer", "active", "node", "components", "children"},
              "an object");
    // Needed only here: a template use may leave the name out and keep the one from the template.
    if (!find(r, "name")) fail(p, "an object needs a name");
    // `parent` is the depth already used, so the new object would sit one deeper; a root starts
    // from 0.
    if (depthOf(parent) >= SceneFileParser::kMaxObjectDepth)
      fail(p, "objects nest deeper than " + std::to_string(SceneFileParser::kMaxObjectDepth) +
                  " levels");
    // Taken before the append, so it is the new object's own index and higher than its parent's,
    // the order that depthWithin and descendant count on.
    int index = int(d_.objects.size());
    d_.objects.emplace_back();
    d_.objects.back().parent = parent;
    properties(r, p, index);
    if (Value* comps = find(r, "components")) components(*comps, p / "components", index);
    return childrenOf(r, p, index);
  }

  // Writes only what the JSON gives, so it serves both a new object with its defaults and a
  // template's root already filled in. A use with just "position" in its node keeps the template's
  // rotation and scale.
  void properties(ValueRecord& r, const Place& p, int index) {
    SceneDescription::Object& o = d_.objects.at(std::size_t(index));
    if (Value* name = find(r, "name")) {
      o.name = text(*name, p / "name", "a name");
      if (o.name.empty()) fail(p / "name", "a name cannot be empty");
      if (o.name.find('/') != std::string::npos)
        fail(p / "name", "a name cannot contain '/' (paths use it): '" + o.name + "'");
    }
    if (Value* tag = find(r, "tag")) o.tag = text(*tag, p / "tag", "a tag");
    if (Value* layer = find(r, "layer")) {
      // Kept in 64 bits until the range is checked; narrowed first, 4294967296 would turn into
      // layer 0.
      std::int64_t l = typed(*layer, FieldType::of(FieldKind::Int), p / "layer").asInt();
      if (l < 0 || l > 31) fail(p / "layer", "a layer is 0 to 31, not " + std::to_string(l));
      o.layer = int(l);
    }
    if (Value* active = find(r, "active"))
      o.active = typed(*active, FieldType::of(FieldKind::Bool), p / "active").asBool();
    if (Value* node = find(r, "node")) {
      Place np = p / "node";
      ValueRecord& n = record(*node, np, "a node");
      checkKeys(n, np, {"position", "rotation", "scale"}, "a node");
      FieldType vec3 = FieldType::of(FieldKind::Vec3);
      if (Value* v = find(n, "position")) o.position = typed(*v, vec3, np / "position").asVec3();
      if (Value* v = find(n, "rotation")) o.rotation = typed(*v, vec3, np / "rotation").asVec3();
      if (Value* v = find(n, "scale")) {
        // Negative factors pass; only an axis of exactly zero is refused.
        o.scale = typed(*v, vec3, np / "scale").asVec3();
        // Flat on an axis, the object's colliders have no volume and its node no inverse.
        if (o.scale.x == 0 || o.scale.y == 0 || o.scale.z == 0)
          fail(np / "scale", "a scale of 0 flattens the object; each axis needs a non-zero scale");
      }
    }
  }

  void components(Value& j, const Place& p, int object) {
    ValueArray& a = array(j, p, "the components");
    for (std::size_t i = 0; i < a.size(); ++i) {
      Place cp = p / i;
      ValueRecord& r = record(a[i], cp, "a component");
      checkKeys(r, cp, {"type", "enabled", "fields"}, "a component");
      Value* typeName = find(r, "type");
      if (!typeName) fail(cp, "a component needs a type");
      const std::string& name = text(*typeName, cp / "type", "a component type");
      const TypeInfo* type = TypeRegistry::get().find(name);
      // A registered type without a create function is refused as well, since no component could
      // be made from it.
      if (!type || !type->create) fail(cp / "type", "unknown component type '" + name + "'");
      int component = int(d_.components.size());
      // Added before its fields are read, because field() looks the type up through this index.
      // The pointer is spelled out now, as cp lasts only for this pass of the loop.
      d_.components.push_back({type, object, true, source_, cp.str()});
      if (Value* enabled = find(r, "enabled"))
        d_.components.back().enabled =
            typed(*enabled, FieldType::of(FieldKind::Bool), cp / "enabled").asBool();
      if (Value* fields = find(r, "fields")) {
        Place fp = cp / "fields";
        for (auto& [key, value] : record(*fields, fp, "the fields").fields)
          field(component, key, std::move(value), fp / key);
      }
    }
  }

  const FieldInfo& settableField(const TypeInfo& type, const std::string& name,
                                 const Place& p) const {
    // The checks run from the most basic fault to the most specific, so the message names the
    // first reason that applies.
    const FieldInfo* f = type.field(name);
    if (!f) fail(p, type.name + " has no field '" + name + "'");
    if (f->isStatic) fail(p, type.name + "." + name + " is static; scene files set no statics");
    if (f->readOnly || !f->set) fail(p, type.name + "." + name + " is read-only");
    return *f;
  }

  // Marks a plain field, which is appended without a search and keeps an empty source; its place
  // follows from its component.
  static constexpr std::size_t kAppend = std::size_t(-1);

  // Sets the value of a field of component `component`. An override replaces the value the
  // template gave, looked for among the fields from `replaceFrom` on.
  void field(int component, const std::string& name, Value&& json, const Place& p,
             std::size_t replaceFrom = kAppend) {
    const TypeInfo& type = *d_.components.at(std::size_t(component)).type;
    const FieldInfo& f = settableField(type, name, p);
    SceneDescription::Field entry;
    entry.component = component;
    entry.field = &f;
    // An override is written away from its component, often in another file than the component's
    // own entry, so it records its own source and pointer.
    if (replaceFrom != kAppend) {
      entry.source = source_;
      entry.pointer = p.str();
    }
    // A value that may name objects is kept as JSON, since its targets may not be read yet. Other
    // values are converted at once, so their faults surface here.
    if (ValueJson::holdsReferences(f.type)) {
      entry.deferred = true;
      entry.value = std::move(json);
    } else {
      entry.value = typed(json, f.type, p);
    }
    for (std::size_t i = replaceFrom; replaceFrom != kAppend && i < d_.fields.size(); ++i) {
      SceneDescription::Field& existing = d_.fields[i];
      if (existing.component == component && existing.field == &f) {
        // Replacing in place leaves one entry for the field, and the index stays valid. The new
        // entry drops the targets found for the template's value, so a deferred one is queued to
        // be resolved against this file.
        existing = std::move(entry);
        if (existing.deferred) toResolve_.push_back(i);
        return;
      }
    }
    if (entry.deferred) toResolve_.push_back(d_.fields.size());
    d_.fields.push_back(std::move(entry));
  }

  // ------------------------------------------------------------ templates

  Children templateUse(ValueRecord& r, const Place& p, int parent) {
    checkKeys(r, p,
              {"template", "name", "tag", "layer", "active", "node", "overrides", "components",
               "children"},
              "a template use");
    Place tp = p / "template";
    std::string name = text(*find(r, "template"), tp, "a template name");
    // Checked before the lookup, which may parse the template and come back here with a longer
    // chain; a loop would otherwise go on until the chain limit. With chain_ holding a and b, a
    // use of a is reported as "a -> b -> a".
    if (std::find(chain_.begin(), chain_.end(), name) != chain_.end()) {
      std::string loop;
      for (const auto& c : chain_) loop += c + " -> ";
      fail(tp, "template '" + name + "' uses itself (" + loop + name + ")");
    }
    if (chain_.size() >= SceneFileParser::kMaxTemplateChain) {
      std::string uses;
      for (const auto& c : chain_) uses += c + " -> ";
      fail(tp, "templates use templates more than " +
                   std::to_string(SceneFileParser::kMaxTemplateChain) + " deep (" + uses + name +
                   ")");
    }
    std::shared_ptr<const SceneDescription> tpl;
    try {
      tpl = templates_ ? templates_(name, chain_) : nullptr;
    } catch (const SceneFileError& e) {
      // Built only for its line and column. The error thrown next keeps the file and place of the
      // fault inside the template and adds where it was used, so nested uses leave a trail
      // outwards.
      SceneFileError here = SceneFileError::at(source_->name, source_->text, tp.str(), "");
      throw SceneFileError(e.file(), e.pointer(),
                           e.fault() + " (template '" + name + "' used at " + source_->name + ":" +
                               std::to_string(here.line()) + ":" + std::to_string(here.column()) +
                               " " + tp.str() + ")",
                           e.line(), e.column());
    }
    if (!tpl || tpl->objects.empty())
      fail(tp, "no template '" + name + "' (" + TemplateLibrary::pathOf(name) + ")");
    // Checked on the sum, before anything is copied: a parent at depth 3 and a template 2 levels
    // deep make 5.
    if (int deepest = depthOf(parent) + depthWithin(*tpl);
        deepest > SceneFileParser::kMaxObjectDepth)
      fail(tp, "template '" + name + "' puts objects " + std::to_string(deepest) +
                   " levels deep here; objects nest at most " +
                   std::to_string(SceneFileParser::kMaxObjectDepth) + " levels");

    // The list sizes before copying are the offsets for the template's indices. With base 10, its
    // root becomes object 10 and a parent index of 1 becomes 11.
    int base = int(d_.objects.size());
    int componentBase = int(d_.components.size());
    std::size_t fieldBase = d_.fields.size();
    // Copied by value in these loops, as the description is shared and const and may be used
    // again.
    for (SceneDescription::Object o : tpl->objects) {
      o.parent = o.parent < 0 ? parent : o.parent + base;
      d_.objects.push_back(std::move(o));
    }
    for (SceneDescription::Component c : tpl->components) {
      c.object += base;
      d_.components.push_back(c);
    }
    for (SceneDescription::Field f : tpl->fields) {
      f.component += componentBase;
      // The template's references were resolved when it was read, so shifting their indices is
      // enough; they are not queued in toResolve_ unless overridden.
      for (auto& t : f.targets) t.second += base;
      d_.fields.push_back(std::move(f));
    }
    properties(r, p, base);

    // Comes before this use's own components and children are added. The searches in overrides run
    // to the end of the lists, which for now hold nothing past the template's parts.
    if (Value* o = find(r, "overrides"))
      overrides(*o, p / "overrides", name, base, componentBase, fieldBase);
    if (Value* comps = find(r, "components")) components(*comps, p / "components", base);
    return childrenOf(r, p, base);
  }

  // How many objects deep a template's own tree goes, 1 for a single object.
  static int depthWithin(const SceneDescription& d) {
    std::vector<int> depth(d.objects.size(), 1);
    int deepest = 0;
    for (std::size_t i = 0; i < d.objects.size(); ++i) {
      // One pass is enough, because a parent's depth is settled before its children are met.
      if (int parent = d.objects[i].parent; parent >= 0)
        depth[i] = depth.at(std::size_t(parent)) + 1;
      deepest = std::max(deepest, depth[i]);
    }
    return deepest;
  }

  // "Gun/Muzzle/AgentWeapon.damage": the field `damage` of the first AgentWeapon on the
  // instance's descendant Gun/Muzzle; with no path, on the instance's root.
  void overrides(Value& j, const Place& p, const std::string& templateName, int root,
                 int componentBase, std::size_t fieldBase) {
    for (auto& [key, value] : record(j, p, "the overrides").fields) {
      Place op = p / key;
      // Only the text after the last slash is searched for the dot, so object names in the path
      // may contain dots.
      auto slash = key.rfind('/');
      std::string path = slash == std::string::npos ? "" : key.substr(0, slash);
      std::string target = slash == std::string::npos ? key : key.substr(slash + 1);
      auto dot = target.find('.');
      if (dot == std::string::npos || dot == 0 || dot + 1 == target.size())
        fail(op, "an override is \"[ChildPath/]ComponentType.field\", not '" + key + "'");
      std::string typeName = target.substr(0, dot);
      std::string fieldName = target.substr(dot + 1);
      int object = descendant(root, path);
      if (object < 0) fail(op, "the template '" + templateName + "' has no object '" + path + "'");
      int component = -1;
      // isA also accepts a base type's name, so the component found may be of a derived type; the
      // field is then looked up on its actual type.
      for (std::size_t c = std::size_t(componentBase); c < d_.components.size(); ++c)
        if (d_.components[c].object == object && d_.components[c].type->isA(typeName)) {
          component = int(c);
          break;
        }
      if (component < 0)
        fail(op, "no " + typeName + " component on '" +
                     (path.empty() ? d_.objects.at(std::size_t(root)).name : path) + "'");
      field(component, fieldName, std::move(value), op, fieldBase);
    }
  }

  // Walks down by name from root and gives the first match in list order at each level, or -1. An
  // empty path is root itself, and empty parts are skipped, so "Gun//Muzzle" equals "Gun/Muzzle".
  int descendant(int root, const std::string& path) const {
    int here = root;
    std::size_t start = 0;
    while (start <= path.size() && !path.empty()) {
      auto slash = path.find('/', start);
      std::string part =
          path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
      start = slash == std::string::npos ? path.size() + 1 : slash + 1;
      if (part.empty()) continue;
      int next = -1;
      // Children come after their parent in the list, so the scan can start just past it.
      for (std::size_t i = std::size_t(here) + 1; i < d_.objects.size(); ++i)
        if (d_.objects[i].parent == here && d_.objects[i].name == part) {
          next = int(i);
          break;
        }
      if (next < 0) return -1;
      here = next;
    }
    return here;
  }

  // ------------------------------------------------------------ references

  // Paths are read as the running scene reads them: from a root of this file, first match.
  int findPath(const std::string& path) {
    if (auto it = memo_.find(path); it != memo_.end()) return it->second;
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (start <= path.size()) {
      auto slash = path.find('/', start);
      std::string part =
          path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
      if (!part.empty()) parts.push_back(std::move(part));
      if (slash == std::string::npos) break;
      start = slash + 1;
    }
    int found = -1;
    if (!parts.empty()) {
      // Several roots may share a name, so a root where the path breaks off gives way to the next.
      // Below a root there is no going back: the first child with the right name is followed.
      for (int root : roots_) {
        if (d_.objects[std::size_t(root)].name != parts[0]) continue;
        int here = root;
        for (std::size_t k = 1; k < parts.size() && here >= 0; ++k) {
          int next = -1;
          for (int kid : kids_[std::size_t(here)])
            if (d_.objects[std::size_t(kid)].name == parts[k]) {
              next = kid;
              break;
            }
          here = next;
        }
        if (here >= 0) {
          found = here;
          break;
        }
      }
    }
    // Misses are stored too, as -1.
    memo_.emplace(path, found);
    return found;
  }

  void resolveReferences() {
    // Both lists are filled in index order, so the first match in findPath is the first in the
    // file.
    kids_.assign(d_.objects.size(), {});
    for (std::size_t i = 0; i < d_.objects.size(); ++i) {
      int parent = d_.objects[i].parent;
      if (parent < 0)
        roots_.push_back(int(i));
      else
        kids_.at(std::size_t(parent)).push_back(int(i));
    }
    for (std::size_t index : toResolve_) {
      SceneDescription::Field& f = d_.fields.at(index);
      // Two overrides can reach the same field, one naming a base type and one the derived type;
      // its index is then queued twice, and clearing keeps the targets from doubling.
      f.targets.clear();
      ValueJson::Resolver resolve = [&](const std::string& path) -> SceneObject* {
        int o = findPath(path);
        if (o < 0) throw JsonError("", "no object at path '" + path + "'");
        f.targets.emplace_back(path, o);
        // No live object exists yet. This conversion is run only to check the value and collect
        // its targets; its result is dropped, and the JSON stays in the field for the build.
        return nullptr;
      };
      try {
        ValueJson::toField(f.value, f.field->type, resolve);
      } catch (const JsonError& e) {
        // Queued fields were all written in this file, so locating the fault in source_'s text is
        // right even when the component came from a template.
        fail(d_.pointerOf(f) + e.pointer(), e.fault());
      }
    }
  }

  std::shared_ptr<SceneDescription::Source> source_;
  // Held by reference, so the lookup must outlive the parser; both entry points use the parser
  // within a single call.
  const SceneFileParser::TemplateLookup& templates_;
  std::vector<std::string> chain_;
  std::deque<Place> places_;  // never moves what it holds
  SceneDescription d_;
  // Indices, not pointers, because d_.fields reallocates as it grows.
  std::vector<std::size_t> toResolve_;
  std::vector<int> roots_;
  std::vector<std::vector<int>> kids_;
  std::unordered_map<std::string, int> memo_;
};

}  // namespace

namespace {

// Within the size limit a file should always fit; on a phone short of memory it may not, and
// the player's log must still say which file it was.
template <class Read>
SceneDescription reading(const std::string& fileName, std::size_t bytes, Read&& read) {
  // Only running out of memory is translated; a SceneFileError passes through with its place
  // intact.
  try {
    return read();
  } catch (const std::bad_alloc&) {
    throw SceneFileError(fileName, "",
                         "out of memory while reading it (" + std::to_string(bytes) + " bytes)");
  }
}

}  // namespace

SceneDescription SceneFileParser::parseScene(std::string fileName, std::string text,
                                             const TemplateLookup& templates,
                                             const std::function<void(float)>& progress) {
  // Name and size are taken first, because the lambda moves both strings away and the
  // out-of-memory message still needs them.
  const std::string name = fileName;
  const std::size_t bytes = text.size();
  return reading(name, bytes, [&] {
    return Parser(std::move(fileName), std::move(text), templates, {}).scene(progress);
  });
}

SceneDescription SceneFileParser::parseTemplate(std::string fileName, std::string text,
                                                const TemplateLookup& templates,
                                                std::vector<std::string> chain) {
  const std::string name = fileName;
  const std::size_t bytes = text.size();
  return reading(name, bytes, [&] {
    // The chain is handed over so that templates used inside this one are checked against those
    // already being read; a scene starts with an empty chain.
    return Parser(std::move(fileName), std::move(text), templates, std::move(chain)).templ();
  });
}

std::string SceneFileParser::tooLargeFault(std::size_t bytes) {
  return tooLarge(bytes);
}

}  // namespace outpost
