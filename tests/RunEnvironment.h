#pragma once
// The process-wide state that the game's tests share: each test starts from it set and leaves it
// as it found it, so that tests running one after another in one program never see each
// other's saved progress, services or statics.
#include <optional>
#include <string>

#include "ads/AdsDisplay.h"
#include "carving/ClipTargetRegistry.h"
#include "platform/ScratchFolder.h"
#include "platform/input/Input.h"
#include "platform/services/Services.h"
#include "platform/storage/PlayerPrefs.h"

namespace tw::test {

/// For the life of a test: the saved progress in a fresh folder of its own, the services' test
/// doubles, and the statics that outlive a scene (the ad manager's counters, callbacks and
/// connection state, the clip-target registry, queued input) at their start values. Its end
/// closes the store, drops the services and resets the statics again. Declare it before the
/// engine, so that the scene goes first.
class RunEnvironment {
 public:
  RunEnvironment() {
    PlayerPrefs::UseFolder(folder.Path());
    FreshDoubles();
    ResetStatics();
  }
  ~RunEnvironment() {
    ResetStatics();
    PlayerPrefs::Close();
    PlayerPrefs::UseFolder("");
    Services::Reset();
  }
  RunEnvironment(const RunEnvironment&) = delete;
  RunEnvironment& operator=(const RunEnvironment&) = delete;

  /// The folder of the saved progress.
  const std::string& Dir() const { return folder.Path(); }
  /// The test doubles installed now.
  Services::TestDoubles& Doubles() { return *doubles; }
  /// Drops every service and the settings and installs new doubles: the old network goes, with
  /// every subscription to it.
  Services::TestDoubles& FreshDoubles() {
    Services::Reset();
    doubles.emplace(Services::InstallTestDoubles());
    return *doubles;
  }

 private:
  static void ResetStatics() {
    Ads::AdsDisplay::LvlRedo_Count = 0;
    Ads::AdsDisplay::DeleteSave = -1;
    Ads::AdsDisplay::closedCallback_Interst = nullptr;
    Ads::AdsDisplay::closedCallback_Vid = nullptr;
    Ads::AdsDisplay::ResetConnectionState();
    ClipTargetRegistry::Instance().ClearTargets();
    Input::Reset();
  }

  ScratchFolder folder;
  std::optional<Services::TestDoubles> doubles;
};

}  // namespace tw::test
