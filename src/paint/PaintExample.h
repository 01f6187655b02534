#pragma once
#include "paint/Brush.h"
#include "platform/render/Texture2D.h"
#include "platform/scene/Component.h"

/// The paint demonstration on the scene's camera: flies the camera (wheel zoom, middle-button
/// pan, right-button look with W/S/A/D and Q/E), paints at the cursor while the left button is
/// held, and draws a panel for the channel, the painting modes, the size, clearing, the colour
/// and channel under the cursor and a short help.
class PaintExample final : public tw::Component {
  TW_COMPONENT(PaintExample)

 public:
  Brush brush;
  /// Every frame, paint into a random channel 0 or 1.
  bool RandomChannel = false;
  /// Paint once per press instead of every frame while held.
  bool SingleShotClick = false;
  /// Clear all paint before each paint call.
  bool ClearOnClick = false;
  /// Step to the next atlas tile after each paint call.
  bool IndexBrush = false;
  float lookSpeed = 360.0f;
  float panSpeed = 50.0f;
  float climbSpeed = 4.0f;
  float moveSpeed = 10.0f;
  float slowFactor = 0.25f;
  float fastFactor = 3.0f;
  float yaw = 0.0f;
  float pitch = 0.0f;
  bool mouseHeld = false;
  bool showHelp = false;
  tw::Texture2DPtr colorSwatch;
  bool showPanel = true;

  void Start() override;
  void Update() override;
  void OnGUI() override;
  /// Camera movement, first in every frame step.
  void FlyCameraControl();
};
