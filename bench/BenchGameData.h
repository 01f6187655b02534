#pragma once
// What the benchmarks that build the game's scene share: saved progress in a folder of their
// own, the services' test doubles and a quiet log.
#include <stdlib.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include "platform/base/Application.h"
#include "platform/base/Log.h"
#include "platform/services/Services.h"
#include "platform/storage/PlayerPrefs.h"

/// Saved progress in a fresh folder under the temporary folder (made for this object alone, so
/// that two benchmark runs at once never share or delete each other's files), the services'
/// test doubles and a quiet log while it lives. The folder goes with it.
class BenchGameData {
 public:
  BenchGameData() {
    tw::Application::SetAssetPath(TW_ASSET_DIR);
    std::string pattern = (std::filesystem::temp_directory_path() / "tw-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
      // Without a folder of its own the store would fall back to the player's data folder.
      std::fprintf(stderr, "benchmarks: no scratch folder under %s\n", pattern.c_str());
      std::exit(1);
    }
    dir_ = pattern;
    tw::Log::SetEchoToStderr(false);
    tw::PlayerPrefs::UseFolder(dir_);
    tw::Services::InstallTestDoubles();
  }
  ~BenchGameData() {
    tw::Services::Reset();
    tw::PlayerPrefs::Close();
    tw::PlayerPrefs::UseFolder("");
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
    tw::Log::SetEchoToStderr(true);
  }
  BenchGameData(const BenchGameData&) = delete;
  BenchGameData& operator=(const BenchGameData&) = delete;

  /// The folder of saved progress.
  const std::string& Folder() const { return dir_; }

 private:
  std::string dir_;
};
