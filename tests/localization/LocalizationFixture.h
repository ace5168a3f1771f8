// A world whose asset root is a scratch folder, so that tests write the table files they read;
// the process-wide localization state starts afresh for each test.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>

#include "localization/Languages.h"
#include "localization/Localization.h"
#include "support/EngineFixture.h"

namespace outpost::testing {

class LocalizationFixture : public EngineFixture {
 protected:
  LocalizationFixture() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    root = std::filesystem::temp_directory_path() /
           ("outpost-l10n-" + std::string(info->test_suite_name()) + "-" + info->name());
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root / "Localization");
    world.resources() = Resources(root.string());
    Localization::reset();
  }
  ~LocalizationFixture() override {
    Localization::reset();
    std::error_code ec;
    std::filesystem::remove_all(root, ec);
  }

  // Writes the table of `language` byte for byte.
  void writeTable(const std::string& language, const std::string& content) {
    writeAsset("Localization/" + language + ".txt", content);
  }
  void writeAsset(const std::string& path, const std::string& content) {
    std::filesystem::create_directories((root / path).parent_path());
    std::ofstream(root / path, std::ios::binary) << content;
  }
  std::vector<std::string> warnings() {
    std::vector<std::string> out;
    for (const LogLine& l : logLines())
      if (l.level == LogLevel::Warning) out.push_back(l.text);
    return out;
  }

  std::filesystem::path root;
};

}  // namespace outpost::testing
