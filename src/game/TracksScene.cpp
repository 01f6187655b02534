// The tracks demonstration scene: two deformable planes (a GPU canvas above, CPU vertices
// below), a roller driven in a figure of eight over both that leaves ruts with spray effects,
// and the drawing tool with its palette and sliders. Drag on the upper plane to draw.
#include "game/TracksScene.h"

#include <cmath>
#include <string>

#include "game/TrackGraphics.h"
#include "platform/base/Application.h"
#include "platform/base/Log.h"
#include "platform/engine/Engine.h"
#include "platform/input/Input.h"
#include "platform/math/Quaternion.h"
#include "platform/physics/MeshCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Primitives.h"
#include "platform/render/ProceduralTextures.h"
#include "platform/render/RenderTexture.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/time/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "tracks/CanvasExportPath.h"
#include "tracks/Trevalon_Object.h"
#include "tracks/Trevalon_Particles.h"
#include "tracks/Trevalon_ProceduralPlane.h"
#include "tracks/Trevalon_SurfaceDrawing.h"
#include "tracks/Trevalon_Track.h"

using tw::Color;
using tw::GameObject;
using tw::Vector2;
using tw::Vector3;

namespace {

// The planes and the roller's layers both take their tags from these two constants; a layer whose
// tag differs from its plane's would leave no mark there.
constexpr const char* kCanvasTag = "CanvasSurface";
constexpr const char* kVertexTag = "VertexSurface";
constexpr const char* kExportFile = "track_canvas.png";

/// Drives its object along a figure of eight over both planes; the roller of the scene.
class TracksRoller final : public tw::Component {
  TW_COMPONENT(TracksRoller)

 public:
  // Added to the phase per second, so one full figure takes 2 pi / 0.35, about 18 seconds.
  float speed = 0.35f;  ///< turns of the figure per ... radians per second
  Vector3 centre{0, 0.4f, 0};
  // Largest offset from the centre in x and z; 4.6 in z carries the roller over both planes,
  // placed at z 2.6 and -2.6.
  Vector2 reach{2.3f, 4.6f};
  // Grows without wrapping; summed as a double so that small frame steps still count when the
  // total is large.
  double phase = 0;

  // x runs at twice the phase of z, which makes the eight: at s = 0 and again at s = pi both sines
  // are 0, so the path crosses itself at the centre.
  void Update() override {
    phase += tw::Time::DeltaTime() * speed;
    float s = static_cast<float>(phase);
    Vector3 p = centre + Vector3(reach.x * std::sin(2 * s), 0, reach.y * std::sin(s));
    // The heading comes from a point slightly further along the curve, not from the last position,
    // so it is right on the first frame and doesn't depend on the frame time.
    Vector3 ahead = centre + Vector3(reach.x * std::sin(2 * (s + 0.01f)), 0, reach.y * std::sin(s + 0.01f));
    transform()->SetPosition(p);
    // A look direction needs some length; if the two points nearly coincide, the previous rotation
    // stays.
    if ((ahead - p).SqrMagnitude() > 1e-10f) transform()->SetRotation(tw::Quaternion::LookRotation(ahead - p));
  }
};

/// Keys of the scene: E exports the canvas to the data folder, C clears it.
class TracksKeys final : public tw::Component {
  TW_COMPONENT(TracksKeys)

 public:
  // Looked up anew on each use, so Export and Clear do nothing once the surface is gone.
  tw::Handle<Trevalon_Object> canvasSurface;
  /// The export path given on the command line, or "" for the data folder.
  std::string exportFile;

  // Shared by the E key and the EXPORT button. The log line is written only when the save reports
  // success.
  void Export() {
    std::string file = exportFile.empty() ? kExportFile : exportFile;
    if (Trevalon_Object* s = canvasSurface.get())
      if (s->fGPUbased_SaveCurrentCanvas(file)) tw::Log::Info("Tracks: the canvas was saved as " + file);
  }
  void Clear() {
    if (Trevalon_Object* s = canvasSurface.get()) s->fGPUbased_ClearCanvas();
  }
  void Update() override {
    if (tw::Input::GetKeyDown(tw::KeyCode::E)) Export();
    if (tw::Input::GetKeyDown(tw::KeyCode::C)) Clear();
  }
  // The buttons reach these methods by name, so the strings must match the ones BuildTracksScene
  // passes to MakeButton.
  void DeclareMethods(tw::MethodList& m) override {
    m.Add("Export", &TracksKeys::Export, this);
    m.Add("Clear", &TracksKeys::Clear, this);
  }
};

// Creates a UI object placed relative to an anchor given as fractions of the parent, such as {0.5,
// 1} for the middle of the top edge. With a null parent the object is created without one.
GameObject* UIObj(const std::string& name, GameObject* parent, Vector2 anchor, Vector2 size, Vector2 pos = {}) {
  GameObject* g = GameObject::Create(name, parent ? parent->transform() : nullptr);
  tw::RectTransform::Ensure(g)->Place(anchor, size, pos);
  return g;
}

tw::Text* Label(GameObject* parent, const std::string& name, Vector2 anchor, Vector2 size, Vector2 pos,
                const std::string& text, int fontSize) {
  auto* t = UIObj(name, parent, anchor, size, pos)->AddComponent<tw::Text>();
  t->text = text;
  t->fontSize = fontSize;
  t->color = Color::white();
  t->alignment = tw::TextAnchor::MiddleLeft;
  // Text takes no pointer hits, so a label lying on a button leaves the click to the button's
  // image.
  t->raycastTarget = false;
  return t;
}

/// A slider with a dark track and a light fill, labelled on its left.
tw::Slider* MakeSlider(GameObject* parent, const std::string& name, float y, float min, float max, float value) {
  Label(parent, name + "Label", {0, 0}, {300, 80}, {190, y}, name, 46);
  GameObject* go = UIObj(name, parent, {0, 0}, {640, 70}, {700, y});
  auto* back = go->AddComponent<tw::Image>();
  back->color = {0.1f, 0.1f, 0.15f, 0.7f};
  auto* s = go->AddComponent<tw::Slider>();
  // The range goes in before the starting value, which only makes sense within it, such as 110 in
  // 20 to 300.
  s->minValue = min;
  s->maxValue = max;
  GameObject* fill = GameObject::Create("Fill", go->transform());
  tw::RectTransform::Ensure(fill)->Stretch();
  auto* img = fill->AddComponent<tw::Image>();
  img->color = {0.95f, 0.8f, 0.45f, 0.9f};
  // Pointer hits pass through the fill to the track image behind it, which covers the whole
  // slider.
  img->raycastTarget = false;
  s->fillRect = fill->GetComponent<tw::RectTransform>();
  s->targetGraphic = back;
  // Sets the handle without raising onValueChanged: the starting values are read from the tool,
  // which therefore has nothing to learn from them.
  s->SetValueWithoutNotify(value);
  return s;
}

// The method is a name that the target lists in DeclareMethods. The anchor is the lower right
// corner, so a negative x in pos moves the button into the screen.
GameObject* MakeButton(GameObject* parent, const std::string& name, Vector2 pos, const std::string& text,
                       tw::Component* target, const std::string& method) {
  GameObject* b = UIObj(name, parent, {1, 0}, {260, 90}, pos);
  auto* img = b->AddComponent<tw::Image>();
  img->color = {0.25f, 0.45f, 0.8f, 0.9f};
  auto* button = b->AddComponent<tw::Button>();
  button->targetGraphic = img;
  button->onClick.AddListener(target, method);
  tw::Text* t = Label(b, "Label", {0.5f, 0.5f}, {260, 90}, {0, 0}, text, 40);
  t->alignment = tw::TextAnchor::MiddleCenter;
  return b;
}

/// A plane of the procedural plane component with its mesh built and a collider.
GameObject* MakePlane(const std::string& name, Vector3 pos, int resolution, const tw::MaterialPtr& material) {
  GameObject* go = GameObject::Create(name);
  go->transform()->SetPosition(pos);
  auto* plane = go->AddComponent<Trevalon_ProceduralPlane>();
  plane->Plane_width = 5.6f;
  plane->Plane_length = 4.6f;
  // Chosen per plane: 128 for the one displaced by its material, 72 for the one whose vertices are
  // pressed on the CPU.
  plane->Plane_resX = resolution;
  plane->GenerateMesh();  // the first call prepares the object
  plane->GenerateMesh();  // this one builds the mesh
  // No renderer or mesh filter is added in this function; both are used unchecked, so they must
  // exist once the plane component is there and GenerateMesh has run.
  go->GetComponent<tw::MeshRenderer>()->SetSharedMaterial(material);
  // Done after the mesh is built, so that the collider gets the final mesh; a plane without a
  // collider is accepted.
  if (auto* mc = go->GetComponent<tw::MeshCollider>())
    mc->SetSharedMesh(go->GetComponent<tw::MeshFilter>()->sharedMesh());
  return go;
}

}  // namespace

// Builds everything in dependency order: light and camera, the two surfaces, the roller and hail
// that mark them, then the drawing tool and its UI. Later parts use earlier ones directly, such as
// the camera, the canvas material and the surface that the keys act on, so blocks can't be swapped
// freely.
void BuildTracksScene(const std::string& exportFile) {
  // Receives the same string that TracksKeys later exports to, and comes before anything that
  // could start an export.
  CanvasExportPath::AllowUserPath(exportFile);
  tw::RenderSettings::SetAmbientLight({0.45f, 0.45f, 0.5f, 1});
  GameObject* sun = GameObject::Create("Directional Light");
  sun->transform()->SetRotation(tw::Quaternion::Euler(50, -35, 0));
  sun->AddComponent<tw::Light>()->intensity = 1.0f;

  GameObject* camObj = GameObject::Create("Main Camera");
  camObj->tag = "MainCamera";
  auto* cam = camObj->AddComponent<tw::Camera>();
  cam->clearFlags = tw::CameraClearFlags::SolidColor;
  cam->backgroundColor = Color::FromHex(0x2B3A4A);
  cam->fieldOfView = 55;
  camObj->transform()->SetPosition({0, 11.5f, -7.5f});
  camObj->transform()->LookAt({0, 0, -0.3f});

  auto ground = tw::ProceduralTextures::Checker(256, 16, Color::FromHex(0xC9B38A), Color::FromHex(0xBFA77E));

  // The upper plane keeps its tracks in a float displacement canvas read by its material.
  auto gpuParams = std::make_shared<TrackParams_GPUbased>();
  gpuParams->tvl_CanvasQuality = CanvasQuality::x1024;
  gpuParams->tvl_CustomCanvasTone = 0.5f;
  gpuParams->tvl_GenerateCustomCanvas = true;
  // Canvas, repair copy and custom tone all start at 0.5, the height without displacement, so the
  // plane begins flat.
  gpuParams->tvl_Canvas = TrackGraphics::Blank();
  gpuParams->tvl_CanvasRepairCopy = TrackGraphics::Blank();
  gpuParams->tvl_SurfaceRepairShader = true;
  gpuParams->tvl_SurfaceRepairShaderInterval = 0.1f;
  gpuParams->tvl_SurfaceRepairShaderSpeed = 0.004f;
  gpuParams->tvl_RepairBrushType = tw::Material::Create("Trailweave/TrackRepair", "canvas repair");
  // Copies the speed once; a later change to the parameter isn't passed to the material by this
  // function.
  gpuParams->tvl_RepairBrushType->SetFloat("_RepairStrength", gpuParams->tvl_SurfaceRepairShaderSpeed);
  auto canvasMat = tw::Material::Create("Trailweave/TrackSurface", "canvas surface");
  canvasMat->SetMainTexture(ground);
  canvasMat->SetFloat("_Displacement", 0.25f);
  gpuParams->tvl_TrackMaterial = canvasMat;
  // Takes the parameters as they stand, so the textures, quality and track material have to be
  // filled in before this call.
  Trevalon_Object::fGPUbased_CreateCanvas(*gpuParams);

  // The plane is drawn with the same material object that the parameters hold as
  // tvl_TrackMaterial; a copy would cut the plane off from the canvas.
  GameObject* upper = MakePlane("CanvasPlane", {0, 0, 2.6f}, 128, canvasMat);
  upper->tag = kCanvasTag;
  auto* canvasSurface = upper->AddComponent<Trevalon_Object>();
  canvasSurface->tvl_UseGPUbasedType = true;
  canvasSurface->tvl_trackParamsGPUbased = gpuParams;
  canvasSurface->tvl_Collider_GenerateMeshCollider = false;

  // The lower plane is pressed in vertex by vertex and slowly mends.
  auto cpuParams = std::make_shared<TrackParams_CPUbased>();
  cpuParams->tvl_Direction = {0, -1, 0};
  cpuParams->tvl_RepairSurface = true;
  cpuParams->tvl_RepairSpeed = 0.08f;
  cpuParams->tvl_ExponentialDeformation = true;
  auto vertexMat = tw::Material::Create("Standard", "vertex surface");
  vertexMat->SetMainTexture(ground);
  vertexMat->SetFloat("_Glossiness", 0.15f);
  GameObject* lower = MakePlane("VertexPlane", {0, 0, -2.6f}, 72, vertexMat);
  lower->tag = kVertexTag;
  auto* filter = lower->GetComponent<tw::MeshFilter>();
  cpuParams->meshF = filter;
  auto* vertexSurface = lower->AddComponent<Trevalon_Object>();
  vertexSurface->tvl_UseGPUbasedType = false;
  vertexSurface->tvl_trackParamsCPUbased = cpuParams;
  // Takes no arguments and so depends on what is already set: the generated mesh, its filter in
  // meshF and the CPU parameters on this component.
  vertexSurface->fCPUbased_FillVertexLists();
  // A default set, so that the GPU parameter pointer isn't null on this surface although it uses
  // the CPU type.
  vertexSurface->tvl_trackParamsGPUbased = std::make_shared<TrackParams_GPUbased>();
  vertexSurface->tvl_Collider_GenerateMeshCollider = false;

  // The roller: ruts on the canvas with spray to both sides, a pressed line in the vertices.
  GameObject* roller =
      tw::CreatePrimitive(tw::PrimitiveType::Sphere, "Roller", tw::Material::Create("Standard", "roller"));
  // The material was created for the roller alone, so colouring the shared material changes no
  // other object.
  roller->GetComponent<tw::MeshRenderer>()->sharedMaterial()->SetColor(Color::FromHex(0xE8553D));
  roller->transform()->SetLocalScale({0.5f, 0.5f, 0.5f});
  // Set up before it is switched on, so its creation sees the effect settings.
  roller->SetActive(false);
  // With its collider off, the roller can't be hit itself by casts or contacts meant for the
  // surface below.
  if (auto* c = roller->GetComponent<tw::Collider>()) c->SetEnabled(false);
  roller->AddComponent<TracksRoller>();
  auto* emitter = roller->AddComponent<Trevalon_Track>();
  emitter->tvl_useEffects = true;
  emitter->tvl_effectQuality = EffectQuality::Medium;
  {
    tvl_TrackLayer ruts;
    ruts.tvl_TrackName = "Ruts";
    // Not on the same scale as the Press layer's size, which is 0.32 for the vertex plane.
    ruts.tvl_TrackSize = 70;
    ruts.tvl_TrackGraphic = TrackGraphics::TyreTracks();
    ruts.tvl_TrackBrush = tw::Material::Create(Trevalon_SurfaceDrawing::kBrushShader, "rut brush");
    ruts.tvl_UseSmartLayerRotation = true;
    ruts.tvl_AllObjectsAllowed = false;
    // The roller crosses both planes; the tag keeps ruts on the canvas plane, as the Press layer's
    // tag keeps that one on the vertex plane.
    ruts.tvl_AllowedWithTag = kCanvasTag;
    ruts.tvl_SpeedLimitMin = 0.2f;
    ruts.tvl_enabledTrackEffects = true;
    // Refers to the effects held by ruts, so every setting is written before ruts is moved into
    // the list.
    tvl_TrackEffects& fx = *ruts.tvl_trackEffects;
    fx.tvl_useDoubleCast = true;
    fx.tvl_Direction = {0, 0, 0};
    // Half a turn about y from the first direction, so the two casts point opposite ways.
    fx.tvl_DirectionDouble = {0, 180, 0};
    fx.tvl_MotionSpeed = 1.6f;
    fx.tvl_MotionDrag = 0.9f;
    fx.tvl_ChangeTrackSize = true;
    fx.tvl_StartTrackSize = 40;
    fx.tvl_EndTrackSize = 10;
    fx.tvl_ChangeBrushOpacity = true;
    fx.tvl_StartBrushOpacity = 0.2f;
    fx.tvl_EndBrushOpacity = 0;
    fx.tvl_EffectLifetime = 0.4f;
    fx.tvl_useTrackReferences = false;
    fx.tvl_TrackGraphic = TrackGraphics::Dent(32);
    // A brush material of its own, so values set for the spray, such as its fading opacity, don't
    // land on the rut brush.
    fx.tvl_TrackBrush = tw::Material::Create(Trevalon_SurfaceDrawing::kBrushShader, "spray brush");
    emitter->TrackLayer.push_back(std::move(ruts));

    // Has no graphic or brush, since this layer moves vertices and stamps no texture.
    tvl_TrackLayer press;
    press.tvl_TrackName = "Press";
    press.tvl_TrackSize = 0.32f;
    press.tvl_AllObjectsAllowed = false;
    press.tvl_AllowedWithTag = kVertexTag;
    press.tvl_SpeedLimitMin = 0.2f;
    emitter->TrackLayer.push_back(std::move(press));
    // Set on the emitter, not on the Press layer, so it isn't limited to one of the two layers.
    emitter->tvl_TargetedToCPUBasedType = true;
  }
  // Comes last, when both layers and the effect flags are in place; activating earlier would start
  // the emitter with an incomplete list.
  roller->SetActive(true);

  // Hail over the canvas plane: every stone that lands stamps a dent into the canvas below it.
  GameObject* hail = GameObject::Create("Hail");
  hail->transform()->SetPosition({1.2f, 5.0f, 2.6f});
  hail->transform()->SetRotation(tw::Quaternion::Euler(90, 0, 0));  // the cone emits along +z: down
  auto* stones = hail->AddComponent<tw::ParticleSystem>();
  stones->simulationSpace = tw::ParticleSystemSimulationSpace::World;
  stones->shapeType = tw::ParticleSystemShapeType::Box;
  // Turned by 90 degrees about x, the box's y side lies along world z: stones start between x -0.3
  // and 2.7 and between z 1.4 and 3.8.
  stones->shapeBoxSize = {3.0f, 2.4f, 0};
  stones->startSpeed = {1.0f, 2.0f};
  // Long enough that landing, not age, ends a stone: under gravity of 9.81 a fall from height 5 at
  // starting speed 1 takes about 0.9 seconds.
  stones->startLifetime = {4.0f};
  stones->startSize = {0.08f, 0.14f};
  stones->startColor = {Color(0.85f, 0.9f, 1.0f, 1), Color(1, 1, 1, 1)};
  stones->gravityModifier = 1.0f;
  stones->rateOverTime = 6;
  stones->collisionLifetimeLoss = 1.0f;  // a stone ends where it lands
  auto stoneMat = tw::Material::Create("Trailweave/Unlit Transparent", "hail");
  stoneMat->SetMainTexture(tw::ProceduralTextures::SoftCircle(32, 0.5f));
  stones->SetSharedMaterial(stoneMat);
  // Added after the particle system on the same object, because it works on that system.
  auto* hailTracks = hail->AddComponent<Trevalon_Particles>();  // switches the stones' collisions on
  hailTracks->TrackGraphic = TrackGraphics::Dent(32);
  hailTracks->TrackSize = 26;
  hailTracks->AdditionalBrush = tw::Material::Create(Trevalon_SurfaceDrawing::kBrushShader, "hail brush");

  // The drawing tool on the camera, with its palette along the top and sliders at the bottom.
  GameObject* canvasObj = GameObject::Create("Canvas");
  canvasObj->AddComponent<tw::Canvas>();
  GameObject* palette = UIObj("Palette", canvasObj, {0.5f, 1}, {1000, 170}, {0, -110});
  auto* paletteBack = palette->AddComponent<tw::Image>();
  paletteBack->color = {0.05f, 0.05f, 0.1f, 0.5f};
  auto* layout = palette->AddComponent<tw::HorizontalLayoutGroup>();
  layout->spacing = 24;
  // The 15 above and below leave 140 of the palette's 170 height, exactly the tool's image size.
  layout->padding = {20, 20, 15, 15};
  layout->childAlignment = tw::TextAnchor::MiddleCenter;
  layout->childForceExpandWidth = false;
  layout->childForceExpandHeight = false;

  auto* tool = camObj->AddComponent<Trevalon_SurfaceDrawing>();
  tool->tvl_TrackGraphics = {TrackGraphics::Footprint(), TrackGraphics::Dent(), TrackGraphics::Crater(),
                             TrackGraphics::TyreTracks()};
  tool->tvl_TrackSize = 110;
  tool->tvl_LoadTracksIntoLayoutGroup = true;
  // The palette and its layout group are built before the tool, which needs this parent for its
  // track images.
  tool->tvl_LayoutGroupParent = palette->GetComponent<tw::RectTransform>();
  tool->tvl_ImageSize = 140;
  // Touch mode: real touches draw, and so does the mouse, which stands for a touch on desktop.
  tool->tvl_MobilePlatform = true;
  tool->tvl_CamTarget = cam;

  GameObject* selected = UIObj("Selected", canvasObj, {0, 1}, {120, 120}, {90, -300});
  auto* selectedImage = selected->AddComponent<tw::Image>();
  selectedImage->raycastTarget = false;
  // Shows the initial choice; the click listener below repeats the call whenever another track is
  // picked.
  tool->PUBLIC_SetImageToSelectedTrack(*selectedImage);
  tw::Handle<Trevalon_SurfaceDrawing> toolH(tool);
  tw::Handle<tw::Image> selectedH(selectedImage);
  // Captures handles, not raw pointers, so a click after the tool or image is destroyed does
  // nothing. The slider listeners follow the same pattern.
  tool->tvl_AdditionalOnClickEvent.AddListener([toolH, selectedH] {
    if (toolH && selectedH) toolH->PUBLIC_SetImageToSelectedTrack(*selectedH.get());
  });
  Label(canvasObj, "Hint", {0, 1}, {800, 80}, {600, -300}, "drag on the upper plane to draw", 40);

  GameObject* panel = UIObj("Sliders", canvasObj, {0.5f, 0}, {1080, 330}, {0, 170});
  panel->AddComponent<tw::Image>()->color = {0.05f, 0.05f, 0.1f, 0.5f};
  // The y values count up from the panel's lower edge, so Size at 265 is the top row. Starting
  // values come from the tool, which keeps slider and tool equal from the outset.
  tw::Slider* size = MakeSlider(panel, "Size", 265, 20, 300, tool->tvl_TrackSize);
  tw::Slider* strength = MakeSlider(panel, "Strength", 165, 0, 1, tool->tvl_TrackStrength);
  tw::Slider* height = MakeSlider(panel, "Height", 65, 0, 1, tool->tvl_TrackHeight);
  tw::Handle<tw::Slider> sizeH(size), strengthH(strength), heightH(height);
  // The new value in the argument is ignored, because the tool's method takes the slider itself.
  size->onValueChanged.AddListener([toolH, sizeH](float) {
    if (toolH && sizeH) toolH->PUBLIC_ChangeTrackSize(*sizeH.get());
  });
  strength->onValueChanged.AddListener([toolH, strengthH](float) {
    if (toolH && strengthH) toolH->PUBLIC_ChangeTrackStrength(*strengthH.get());
  });
  height->onValueChanged.AddListener([toolH, heightH](float) {
    if (toolH && heightH) toolH->PUBLIC_ChangeTrackHeight(*heightH.get());
  });

  auto* keys = GameObject::Create("TracksKeys")->AddComponent<TracksKeys>();
  // Assigned in the same pass that creates the component, before an Update could look for the
  // surface.
  keys->canvasSurface = canvasSurface;
  keys->exportFile = exportFile;
  // The two buttons are 110 apart in y and 90 high, which leaves a gap of 20.
  MakeButton(canvasObj, "ExportButton", {-160, 470}, "EXPORT", keys, "Export");
  MakeButton(canvasObj, "ClearButton", {-160, 580}, "CLEAR", keys, "Clear");
}

// Only registers the scene; building waits until the engine calls the function. The path is
// captured by value, so the caller's string needn't live that long.
void RegisterTracksScene(tw::Engine& engine, const std::string& exportFile) {
  engine.RegisterScene("Tracks", [exportFile] { BuildTracksScene(exportFile); });
}
