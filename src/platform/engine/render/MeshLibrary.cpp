/*
 * Keeps a process-wide list of named mesh builders and the geometry each has produced, behind one
 * lock. define() stores only the function; data() runs it on the first request and keeps the
 * result. An index is a place in the list, and as entries are never removed or reordered, it goes
 * on meaning the same name.
 */
#include "platform/engine/render/MeshLibrary.h"

#include <memory>
#include <mutex>
#include <stdexcept>

namespace outpost {

namespace {

struct Entry {
  std::string name;
  MeshLibrary::Build build;
  std::unique_ptr<MeshData> built;
};

struct Library {
  std::recursive_mutex lock;  // a mesh may be built from another
  std::vector<std::unique_ptr<Entry>> entries;

  // Created on first use, so define() works from static initialisers whatever order they run in.
  static Library& get() {
    static Library library;
    return library;
  }
  Entry& at(int index) {
    if (index < 0 || index >= int(entries.size()))
      throw std::out_of_range("MeshLibrary: no mesh at " + std::to_string(index));
    return *entries[std::size_t(index)];
  }
};

}  // namespace

bool MeshLibrary::define(std::string name, Build build) {
  Library& l = Library::get();
  std::lock_guard guard(l.lock);
  for (auto& e : l.entries)
    if (e->name == name) {
      // The entry keeps its index; the next data() call runs the new function.
      e->build = std::move(build);
      e->built.reset();
      return true;
    }
  l.entries.push_back(std::make_unique<Entry>(Entry{std::move(name), std::move(build), nullptr}));
  return true;
}

int MeshLibrary::find(std::string_view name) {
  Library& l = Library::get();
  std::lock_guard guard(l.lock);
  for (std::size_t i = 0; i < l.entries.size(); ++i)
    if (l.entries[i]->name == name) return int(i);
  return -1;
}

const MeshData& MeshLibrary::data(int index) {
  Library& l = Library::get();
  std::lock_guard guard(l.lock);
  Entry& e = l.at(index);
  // Built with the lock held, so threads asking at once get one build. An empty function gives an
  // empty mesh.
  if (!e.built) e.built = std::make_unique<MeshData>(e.build ? e.build() : MeshData{});
  return *e.built;
}

MeshData MeshLibrary::buildAgain(int index) {
  Build build;
  {
    Library& l = Library::get();
    std::lock_guard guard(l.lock);
    // Copied out so that the build itself runs without holding the lock.
    build = l.at(index).build;
  }
  return build ? build() : MeshData{};
}

std::string MeshLibrary::name(int index) {
  Library& l = Library::get();
  std::lock_guard guard(l.lock);
  return l.at(index).name;
}

std::vector<std::string> MeshLibrary::names() {
  Library& l = Library::get();
  std::lock_guard guard(l.lock);
  std::vector<std::string> out;
  for (auto& e : l.entries) out.push_back(e->name);
  return out;
}

int MeshLibrary::size() {
  Library& l = Library::get();
  std::lock_guard guard(l.lock);
  return int(l.entries.size());
}

}  // namespace outpost
