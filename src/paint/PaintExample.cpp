/*
 * Turns mouse and keyboard input into camera flight and paint calls, and offers the brush and its
 * modes in an ImGui panel. Start prepares the swatch and the brush and takes the starting angles
 * from the camera. Update moves the camera before it paints. The panel writes to the same fields
 * that Update reads, so a change made there takes effect at the next Update.
 */
#include "paint/PaintExample.h"

#include <imgui.h>

#include <algorithm>
#include <string>

#include "paint/PaintTarget.h"
#include "paint/SplatAtlas.h"
#include "platform/base/Screen.h"
#include "platform/input/Input.h"
#include "platform/math/Random.h"
#include "platform/scene/GameObject.h"
#include "platform/time/Time.h"
#include "platform/ui/PanelSystem.h"
#include "platform/ui/PanelTexture.h"

namespace {
struct ItemBox {
  ImVec2 min, max;
};
/// The last item's rectangle grown by `dx` and `dy` on each side (ImGui's public interface has
/// no vector arithmetic).
ItemBox LastItemGrown(float dx, float dy) {
  // ImGui keeps only the latest item's rectangle, so this must be called right after the item or
  // EndGroup it measures. An item from (10, 10) to (50, 30) grown by 3 and 2 gives (7, 8) to (53,
  // 32).
  ImVec2 lo = ImGui::GetItemRectMin(), hi = ImGui::GetItemRectMax();
  return {ImVec2(lo.x - dx, lo.y - dy), ImVec2(hi.x + dx, hi.y + dy)};
}
}  // namespace

void PaintExample::Start() {
  colorSwatch = tw::Texture2D::Create(1, 1, tw::TextureFormat::RGBA32, "colorSwatch");
  tw::Vector3 e = transform()->EulerAngles();
  yaw = e.y;
  // The sign flips because pitch turns about the left axis and the Euler angle about the right: 20
  // becomes -20.
  pitch = -e.x;
  // Only a brush without an atlas gets the shared one with its 4 by 4 tiles; a brush that brings
  // its own keeps its tile counts.
  if (!brush.splatTexture) {
    brush.splatTexture = SplatAtlas::Get();
    brush.splatsX = brush.splatsY = 4;
  }
}

void PaintExample::Update() {
  FlyCameraControl();
  if (tw::Input::GetKeyDown(tw::KeyCode::Alpha1)) brush.splatChannel = 0;
  if (tw::Input::GetKeyDown(tw::KeyCode::Alpha2)) brush.splatChannel = 1;
  if (tw::Input::GetKeyDown(tw::KeyCode::Alpha5)) brush.splatChannel = 4;
  // Runs after the keys, so while it is on, the random channel replaces the one a key has just
  // chosen.
  if (RandomChannel) brush.splatChannel = tw::Random::Range(0, 2);
  if (tw::Input::GetMouseButton(0)) {
    // mouseHeld is still false on the first frame of a press, so a single shot passes here once
    // and is then blocked until the button is released.
    if (!(SingleShotClick && mouseHeld)) {
      if (ClearOnClick) PaintTarget::ClearAllPaint();
      PaintTarget::PaintCursor(brush);
      // Brush::GetTileScaleBias sets an index past the last tile back to 0, so in a 4 by 4 atlas
      // 15 is followed by 16, which draws tile 0.
      if (IndexBrush) brush.splatIndex += 1;
    }
    mouseHeld = true;
  } else {
    mouseHeld = false;
  }
}

void PaintExample::FlyCameraControl() {
  float dt = tw::Time::DeltaTime();
  tw::Transform* t = transform();
  float wheel = tw::Input::GetAxis("Mouse ScrollWheel");
  // The wheel gives a step, not a speed, so it is not scaled by the frame time: a reading of 0.1
  // moves the camera 0.5 units forward.
  if (wheel != 0.0f) t->SetPosition(t->Position() + t->Forward() * (5.0f * wheel));
  if (tw::Input::GetMouseButton(2))
    t->Translate({-tw::Input::GetAxis("Mouse X") * panSpeed * dt, -tw::Input::GetAxis("Mouse Y") * panSpeed * dt, 0},
                 tw::Space::Self);
  // Looking, moving and climbing all need the right button; zoom and pan above work without it.
  if (!tw::Input::GetMouseButton(1)) return;

  yaw += tw::Input::GetAxis("Mouse X") * lookSpeed * dt;
  pitch += tw::Input::GetAxis("Mouse Y") * lookSpeed * dt;
  pitch = std::clamp(pitch, -90.0f, 90.0f);
  // Rebuilt from the two stored angles rather than turned a little further each frame, so no roll
  // builds up.
  t->SetLocalRotation(tw::Quaternion::AngleAxis(yaw, tw::Vector3::up()) *
                      tw::Quaternion::AngleAxis(pitch, tw::Vector3::left()));

  float speed = moveSpeed;
  using tw::KeyCode;
  if (tw::Input::GetKey(KeyCode::LeftShift) || tw::Input::GetKey(KeyCode::RightShift)) speed = moveSpeed * fastFactor;
  // Tested after Shift, so Ctrl wins when both are held: with the defaults Shift gives 30, Ctrl
  // 2.5 and both 2.5. Climbing ignores either key.
  if (tw::Input::GetKey(KeyCode::LeftControl) || tw::Input::GetKey(KeyCode::RightControl))
    speed = moveSpeed * slowFactor;
  t->SetPosition(t->Position() + t->Forward() * (speed * tw::Input::GetAxis("Vertical") * dt));
  t->SetPosition(t->Position() + t->Right() * (speed * tw::Input::GetAxis("Horizontal") * dt));
  if (tw::Input::GetKey(KeyCode::Q)) t->SetPosition(t->Position() + t->Up() * (climbSpeed * dt));
  if (tw::Input::GetKey(KeyCode::E)) t->SetPosition(t->Position() - t->Up() * (climbSpeed * dt));
}

void PaintExample::OnGUI() {
  if (!tw::PanelSystem::FrameActive()) return;
  ImGui::SetNextWindowPos(ImVec2(8, 8), ImGuiCond_FirstUseEver);
  ImGui::Begin("Paint", nullptr,
               ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoBackground);
  ImGui::Checkbox("##showPanel", &showPanel);
  if (showPanel) {
    // The box: a group with the frame's background behind it.
    ImDrawList* draw = ImGui::GetWindowDrawList();
    // The background needs the size of the contents, known only once they are laid out. The
    // contents go into channel 1 and the background later into channel 0, which the merge puts
    // underneath.
    draw->ChannelsSplit(2);
    draw->ChannelsSetCurrent(1);
    ImGui::BeginGroup();
    if (ImGui::Button("Channel 0")) brush.splatChannel = 0;
    ImGui::SameLine();
    if (ImGui::Button("Channel 1")) brush.splatChannel = 1;
    ImGui::SameLine();
    if (ImGui::Button("Erase")) {
      brush.splatChannel = 4;
      // Left on, the random mode would overwrite the erase channel at the next Update.
      RandomChannel = false;
      ClearOnClick = false;
    }
    ImGui::Checkbox("Random", &RandomChannel);
    ImGui::SameLine();
    ImGui::Checkbox("Single Click", &SingleShotClick);
    ImGui::SameLine();
    ImGui::Checkbox("Clear on Click", &ClearOnClick);
    ImGui::SameLine();
    ImGui::Checkbox("Index Brush", &IndexBrush);
    ImGui::TextUnformatted("Paint Size");
    ImGui::SameLine();
    ImGui::SliderFloat("##PaintSize", &brush.splatScale, 0.1f, 5.0f);
    if (ImGui::Button("Clear ALL")) PaintTarget::ClearAllPaint();

    colorSwatch->SetPixel(0, 0, PaintTarget::CursorColor());
    colorSwatch->Apply();
    // Placed in the bottom left corner of the screen, apart from the panel: at a height of 720 it
    // starts at y = 688.
    tw::DrawPanelTexture({0, static_cast<float>(tw::Screen::Height()) - 32, 32, 32}, colorSwatch.get());

    std::string channel = "CURSOR CHANNEL:" + std::to_string(PaintTarget::CursorChannel());
    ImGui::BeginGroup();
    ImGui::TextUnformatted(channel.c_str());
    ImGui::EndGroup();
    ItemBox label = LastItemGrown(3, 2);
    draw->AddRect(label.min, label.max, ImGui::GetColorU32(ImGuiCol_Border));

    ImGui::Checkbox("Show Help", &showHelp);
    if (showHelp) {
      ImGui::TextUnformatted("Movement: (Hold Right Mouse Button)");
      ImGui::TextUnformatted("W/S/A/D - Move Forward/Back/Left/Right");
      ImGui::TextUnformatted("* SHIFT = FASTER / CTRL = SLOWER");
      ImGui::TextUnformatted("Q/E - Move Up/Down");
      ImGui::TextUnformatted("Scroll Wheel - Zoom");
      ImGui::TextUnformatted("Paint: Left Mouse Button");
    }
    ImGui::EndGroup();
    draw->ChannelsSetCurrent(0);
    // EndGroup has made the whole group the last item, so this rectangle encloses all the
    // contents.
    ItemBox panel = LastItemGrown(6, 6);
    draw->AddRectFilled(panel.min, panel.max, ImGui::GetColorU32(ImGuiCol_WindowBg), 4);
    draw->AddRect(panel.min, panel.max, ImGui::GetColorU32(ImGuiCol_Border), 4);
    draw->ChannelsMerge();
  }
  // Needed for every Begin, even with the panel hidden, so it stays outside the condition.
  ImGui::End();
}
