// Scene and template files held in memory, for tests whose cases read best inline.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "platform/engine/scene/FileReader.h"

namespace outpost::testing {

class InMemoryFiles {
 public:
  InMemoryFiles& add(std::string path, std::string text) {
    (*files_)[std::move(path)] = std::move(text);
    return *this;
  }
  FileReader reader() const {
    auto files = files_;
    return [files](const std::string& path) -> std::optional<std::string> {
      auto it = files->find(path);
      if (it == files->end()) return std::nullopt;
      return it->second;
    };
  }

 private:
  std::shared_ptr<std::map<std::string, std::string>> files_ =
      std::make_shared<std::map<std::string, std::string>>();
};

}  // namespace outpost::testing
