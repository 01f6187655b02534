#pragma once
#include <cstdint>
#include <string>

#include "platform/math/Quaternion.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/Texture.h"
#include "platform/scene/Component.h"
#include "tracks/TrackParams_CPUbased.h"
#include "tracks/TrackParams_GPUbased.h"

namespace tw {
struct Collision;
}

/// A mesh surface that takes tracks (dents, ruts, footprints), on one of two paths chosen by
/// `tvl_UseGPUbasedType`: the CPU path moves the vertices of its own copy of the mesh (on the
/// main thread or on a worker), the GPU path stamps track textures into a displacement canvas
/// read by the material. The level build adds one in CPU mode to the merged road.
///
/// The CPU path, the contacts, the collider and the lifecycle are in Trevalon_Object.cpp; the
/// GPU canvas (the `fGPUbased_` operations and the once-per-frame repair schedule) is in
/// Trevalon_ObjectGPU.cpp.
class Trevalon_Object final : public tw::Component {
  TW_COMPONENT(Trevalon_Object)

 public:
  /// GPU canvas path when set, CPU vertex path when clear.
  bool tvl_UseGPUbasedType = true;
  TrackParamsGPUPtr tvl_trackParamsGPUbased;
  TrackParamsCPUPtr tvl_trackParamsCPUbased;
  /// Build the mesh collider when the component is created.
  bool tvl_Collider_GenerateMeshCollider = true;
  bool tvl_Collider_Convex = false;
  /// Mesh preparation flags handed to the mesh collider.
  int tvl_Collider_CookingOptions = 0;
  /// Added to every vertex of the collider mesh.
  tw::Vector3 tvl_Collider_ColliderOffset;

  // --- CPU path ---

  /// Presses one track: every vertex within `size` (or `tvl_Radius`) of the world point, measured
  /// in the horizontal plane, moves from its base position along `direction` (local vertex
  /// space). The mesh shows it after the frame's callbacks; with the worker on, the request is
  /// queued and shows after the frame in which the worker has pressed it.
  void fCPUbased_CreateTrack(tw::Vector3 point, float size, tw::Vector3 direction);
  /// Sets every stored vertex back to its starting position (and drops worker requests not yet
  /// applied). The shown mesh follows with the next track or pass.
  void fCPUbased_ResetSurface();
  /// Makes the mesh of `meshF` this surface's own copy and fills the three vertex lists from it
  /// (the set-up of a surface built at run time).
  void fCPUbased_FillVertexLists();

  // --- both paths ---

  /// Builds the mesh collider from the object's mesh, moved by `tvl_Collider_ColliderOffset`.
  void f_UpdateMeshCollider();

  // --- GPU path (Trevalon_ObjectGPU.cpp) ---

  /// Stamps `track` centred at texture coordinate `uv`, `size` canvas pixels wide, through
  /// `brush` (may be none) turned by `rotation`.
  void fGPUbased_CreateTrack(tw::Vector2 uv, float size, const tw::TexturePtr& track, const tw::MaterialPtr& brush,
                             float rotation);
  /// Draws the repair texture over the whole canvas.
  void fGPUbased_CreateRepairTrack();
  /// Draws the blank canvas over the whole canvas.
  void fGPUbased_ClearCanvas();
  /// Writes the canvas as a PNG file to `path`: a name inside the data folder, or the export
  /// path given on the command line. The previous file is replaced only once the new one is
  /// whole. False (logged with the path and the reason) when it was not written.
  bool fGPUbased_SaveCurrentCanvas(const std::string& path);
  /// Makes the record's canvas when it has none and asks for one (`tvl_GenerateCustomCanvas`):
  /// a float render texture of the `tvl_CanvasQuality` size filled with `tvl_CustomCanvasTone`,
  /// with blank and repair textures of that tone where missing, and sets it as the track
  /// material's "_DispTex".
  static void fGPUbased_CreateCanvas(TrackParams_GPUbased& record);
  /// Side of a canvas of that quality, in pixels (128 to 8192).
  static int fGPUbased_CanvasSize(CanvasQuality quality);
  /// Once per frame: the canvas repair schedule of a GPU surface.
  void Update() override;

  // --- callbacks ---

  /// Creation checks and the first collider.
  void Awake() override;
  /// Starts the worker of a CPU surface that asks for one.
  void Start() override;
  /// After the frame's callbacks: the worker's result to the mesh, smoothing and repair, and the
  /// collider refit.
  void LateUpdate() override;
  /// Contact tracks.
  void OnCollisionEnter(const tw::Collision& collision) override;
  void OnCollisionStay(const tw::Collision& collision) override;
  /// Stops and joins the worker.
  void OnDestroy() override;
  void OnApplicationQuit() override;

  /// Makes every other live (awoken, not destroyed) surface that uses `record` stop using it (the level build calls
  /// this before it refills a record shared with the previous level's surface).
  static void DetachRecordsFromOthers(const TrackParamsCPUPtr& record, const Trevalon_Object* keep);
  /// Stops using the parameter records (and any work on them) and switches the surface off.
  void ReleaseRecords();

 private:
  void ContactTracks(const tw::Collision& collision);
  /// A track of the given radius, on the main thread or queued for the worker.
  void PressTrack(tw::Vector3 point, float radius, tw::Vector3 direction);
  void StopWorker();
  /// The press of a request with the record's current settings and the object's transform.
  TrackPress MakePress(tw::Vector3 point, float radius, tw::Vector3 direction);
  /// Writes `vertices` into the mesh of `meshF` and recalculates its normals; only the entries
  /// in `changed` can differ from what the mesh shows.
  void ShowVertices(const std::vector<tw::Vector3>& vertices, tw::IndexRange changed);
  /// Writes the stored vertices into the mesh when tracks were pressed since the last write.
  void FlushTracks();
  void SmoothingPass(float frameTime);
  void RepairPass(float frameTime);
  /// Moves the collider's shape to the shown mesh (a refit when only positions changed).
  void FollowCollider();

  /// Set by every CPU track; cleared when the smoothing pass finds the mesh at the stored vertices.
  bool smoothingPending = false;
  /// Set by every CPU track; cleared when the repair pass finds every stored vertex at its base.
  bool repairPending = false;
  /// Seconds accumulated toward the GPU repair interval.
  double repairTimer = 0;
  /// The last track handed to the worker.
  tw::Vector3 requestPoint;
  float requestRadius = 0;
  tw::Vector3 requestDirection;
  /// World placement of the surface sampled on the main thread with each request.
  tw::Vector3 cachedPosition;
  tw::Quaternion cachedRotation;
  tw::Vector3 cachedScale;

  /// Worker sweeps already shown on the mesh.
  uint64_t shownApplied = 0;
  /// Tracks were pressed on the main thread since the mesh last took the stored vertices.
  bool meshBehind = false;
  /// The mesh was written since the collider last followed it.
  bool colliderBehind = false;
  /// The vertex lists and the mesh disagree (logged once).
  bool warnedMismatch = false;
  /// The moved copy the collider is built from (released when a rebuild replaces it).
  tw::MeshPtr colliderMesh;
  /// The shown vertices moved by the collider offset, kept between frames (only the entries in
  /// `colliderChanged` are written before each use).
  std::vector<tw::Vector3> colliderScratch;
  /// The shown vertices written since the collider last followed them.
  tw::IndexRange colliderChanged;
};
