#pragma once
#include <map>
#include <memory>
#include <string>

#include "platform/services/AdNetwork.h"
#include "platform/services/AdPresenter.h"
#include "platform/services/AdScreenView.h"
#include "platform/services/DesktopAdSettings.h"

namespace tw {

/// The ad network of the desktop game. Advertisements load after a short delay; a shown one
/// is a full-screen overlay with its kind, a countdown and a close button (a press on the
/// button closes it, a press elsewhere counts as a click on the advertisement). While it shows
/// it holds the pointers back from the game (Input::HoldBackPointers), so no press on it, nor
/// the one that closes it until it is released, reaches the game. A rewarded
/// advertisement grants its reward when its countdown ends; closed early it grants none.
/// The banner is a bar at the bottom of the window. Timers run on unscaled time.
class DesktopAdNetwork : public AdNetwork {
 public:
  explicit DesktopAdNetwork(DesktopAdSettings settings = {});
  ~DesktopAdNetwork() override;

  TW_AD_NETWORK_OVERRIDES;

  const DesktopAdSettings& Settings() const { return settings_; }
  /// Times beyond DesktopAdSettings::kMaxSeconds are clamped to it.
  void SetSettings(const DesktopAdSettings& settings) { settings_ = settings.Clamped(); }
  /// Who draws the banner and the overlay; none draws nothing.
  void SetPresenter(std::unique_ptr<AdPresenter> presenter);
  /// What is on screen now, laid out for the current screen size.
  AdScreenView View() const;
  /// True while a full-screen advertisement is shown.
  bool OverlayVisible() const { return overlay_.active; }

 protected:
  void Advance() override;
  /// Hands the frame's view to the presenter, before the frame is drawn.
  void Delivered() override;

 private:
  enum class SlotState { Empty, Loading, Ready };
  struct Slot {
    SlotState state = SlotState::Empty;
    double readyAt = 0;  // unscaled time of the load's answer
  };
  struct Overlay {
    bool active = false;
    int64_t openedFrame = -1;
    AdInfo info;
    double endsAt = 0;  // unscaled time
    double length = 0;
  };
  struct Banner {
    bool created = false;
    bool showRequested = false;
    Color color = Color::black();
  };
  void Load(AdKind kind, const std::string& adUnitId);
  bool IsReady(AdKind kind, const std::string& adUnitId) const;
  void Show(AdKind kind, const std::string& adUnitId, const std::string& placement);
  void Close(bool watchedToEnd);

  DesktopAdSettings settings_;
  std::unique_ptr<AdPresenter> presenter_;
  bool initialized_ = false;
  bool initializing_ = false;
  double initAt_ = 0;
  std::map<std::pair<AdKind, std::string>, Slot> slots_;
  std::map<std::string, Banner> banners_;
  Overlay overlay_;
};

}  // namespace tw
