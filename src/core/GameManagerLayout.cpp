// The level layout text and its interpreter: choosing a level's entry and placing its road plan:
// road pieces, pads, arches, coin rows, obstacles, the finish pad and the reward field.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <span>

#include "carving/MeshCombine.h"
#include "core/AnimPlay_AutoDelay.h"
#include "core/GameManager.h"
#include "core/RoadPlan.h"
#include "core/Spring_Jump.h"
#include "core/TextOps.h"
#include "platform/base/Log.h"
#include "platform/math/NumberText.h"
#include "platform/math/Quaternion.h"
#include "platform/physics/MeshCollider.h"
#include "platform/render/MeshFilter.h"
#include "platform/scene/Transform.h"

using tw::FloatToText;
using tw::GameObject;
using tw::IntToText;
using tw::Log;
using tw::Quaternion;
using tw::Transform;
using tw::Vector2;
using tw::Vector3;

namespace {

/// The template at `index`, or nullptr when the list is too short or the entry is empty.
GameObject* TemplateAt(const std::vector<tw::Handle<GameObject>>& list, int64_t index) {
  if (index < 0 || index >= static_cast<int64_t>(list.size())) return nullptr;
  return list[static_cast<size_t>(index)].get();
}

/// The piece's direct child named like its template: the piece's name without "(Clone)".
GameObject* UnderRoadMesh(const GameObject* piece) {
  if (!piece) return nullptr;
  const std::string want = TextOps::RemoveAll(piece->name, "(Clone)");
  for (Transform* c : piece->transform()->Children())
    if (c->gameObject()->name == want) return c->gameObject();
  return nullptr;
}

/// Reads a whole number as the layout rules do; nullopt for anything else.
std::optional<int64_t> ParseLayoutInt(const std::string& text) { return tw::ParseIntText(text); }

/// Numbers of the layout beyond this (in size) are no level or pad of any layout; they only
/// bound the arithmetic of the debug lines.
constexpr int64_t kLargestLayoutNumber = int64_t{1} << 60;

/// Triangles of the road surface that parts add: the active ones, as the merge sees them.
size_t RoadTriangles(std::span<MeshCombine* const> parts) {
  size_t n = 0;
  for (const MeshCombine* part : parts) {
    if (!part->gameObject()->ActiveInHierarchy()) continue;
    auto* filter = part->gameObject()->GetComponent<tw::MeshFilter>();
    const tw::Mesh* mesh = filter ? filter->sharedMesh().get() : nullptr;
    if (!mesh) continue;
    for (int i = 0; i < mesh->SubMeshCount(); ++i) n += mesh->GetTriangles(i).size() / 3;
  }
  return n;
}

}  // namespace

const std::vector<std::string>& GameManager::roadNames() {
  static const std::vector<std::string> names{
      "1",       "1,0.5",   "1,1.5",   "1-2",   "1-2,0.5",      "1-2,1.5", "1-3",     "1-3,0.5", "1-3,1.5", "1-4",
      "1-4,0.5", "1-4,1.5", "2",       "2,0.5", "2,1.5",        "2-1",     "2-1,0.5", "2-1,1.5", "2-3",     "2-3,0.5",
      "2-3,1.5", "3",       "3,0.5",   "3,1.5", "3-1",          "3-1,0.5", "3-1,1.5", "3-2",     "3-2,0.5", "3-2,1.5",
      "3-3",     "3-3,0.5", "3-3,1.5", "4",     "4,0.5",        "4,1.5",   "4-1",     "4-1,0.5", "4-1,1.5", "4-4",
      "4-4,0.5", "4-4,1.5", "5",       "b1",    "reward_field", "6",       "7",       "8",       "b0.5",    "b1.5"};
  return names;
}

float GameManager::ParseFloat(const std::string& text) {
  // Locale-free: a point is the decimal separator; a comma is read as one too.
  if (auto v = tw::ParseFloatText(text)) return *v;
  std::string withPoint = text;
  std::replace(withPoint.begin(), withPoint.end(), ',', '.');
  if (auto v = tw::ParseFloatText(withPoint)) return *v;
  return -1;
}

void GameManager::FormationSpawn() {
  if (!SpawnTxt) {
    Log::Error("GameManager: no layout text (SpawnTxt); the controller is switched off");
    SetEnabled(false);
    return;
  }
  strPub1_AllLevels = TextOps::Split(*SpawnTxt, '#');
  const int64_t n = static_cast<int64_t>(strPub1_AllLevels.size());
  // Computed in 64 bits: a very large level number must not wrap around.
  const int64_t c = 2 * static_cast<int64_t>(Level) - 1;
  int64_t entry = std::clamp<int64_t>(c, 0, n - 1);

  if (c >= n - 1 && AfterSequenceTxt) {
    const std::vector<std::string> items = TextOps::Split(*AfterSequenceTxt, ',');
    const int64_t len = static_cast<int64_t>(items.size());
    const int64_t half = n / 2;
    const int64_t a = static_cast<int64_t>(Level) - 1 - half;
    const double q = std::floor(static_cast<double>(a) / static_cast<double>(len));
    const int64_t loopVal = static_cast<int64_t>(static_cast<double>(a) - q * static_cast<double>(len));
    const int64_t num1 = static_cast<int64_t>(Level) - half;
    Log::Info("loopVal: " + IntToText(loopVal) + " ,Lvl: " + IntToText(Level) + " ,c_Lvl: " + IntToText(c) +
              " ,strArr2: " + IntToText(len) + " ,arrStr1/2: " + IntToText(half) + " ,num1: " + IntToText(num1) +
              " ,num2: " + IntToText(len) +
              " ,num3: " + FloatToText(static_cast<float>(num1) / static_cast<float>(len) / static_cast<float>(len)) +
              " ,num4: " + FloatToText(std::floor(static_cast<float>(num1) / static_cast<float>(len))));
    int64_t v = 0;
    if (loopVal >= 0 && loopVal < len) {
      if (auto k = ParseLayoutInt(items[static_cast<size_t>(loopVal)])) {
        // The range is checked before the doubling: a huge item must not wrap to a negative entry.
        if (*k >= 1 && *k <= n / 2) {
          v = 2 * *k - 1;
          entry = v;
        } else if (*k > -kLargestLayoutNumber && *k < kLargestLayoutNumber) {
          v = 2 * *k - 1;  // only shown in the debug line
        } else {
          Log::Warning("AfterSeq: item " + IntToText(loopVal) + " (" + items[static_cast<size_t>(loopVal)] +
                       ") is no level of the layout; playing entry " + IntToText(entry));
        }
      }
    }
    Log::Info("AfterSeq: Lvl: " + IntToText(Level) + " ,c_Lvl: " + IntToText(c) + " - [lvl]: " + IntToText(v / 2 + 1) +
              " ,varInt: " + IntToText(v) + " ,arrId: " + IntToText(num1) + " ,arrLenght: " + IntToText(n) +
              " -- Level Str:" + strPub1_AllLevels[static_cast<size_t>(entry)]);
  }

  const std::string chosen = TextOps::RemoveChars(strPub1_AllLevels[static_cast<size_t>(entry)], " \r\nx");
  strPub3_Level = TextOps::Split(chosen, '/');
  PanelCount = static_cast<int>(strPub3_Level.size());
}

void GameManager::SpawnRoad() {
  if (static_cast<int>(roadPieces.size()) < PanelCount) PlaceRoad(RoadPlan::Read(strPub3_Level));

  if (finDist < 0) {
    if (GameObject* last = LastRoadPiece()) finDist = PieceStart(last);
  }
  if (roadPieces.empty() && !strPub3_Level.empty()) {
    // Most often a layout whose first entry is a level: every level then reads a title.
    std::string text;
    for (const std::string& segment : strPub3_Level) text += (text.empty() ? "" : "/") + segment;
    if (text.size() > 60) text = text.substr(0, 60) + "...";
    Log::Error("Level " + IntToText(Level) + " has no road: its layout entry \"" + text +
               "\" names no road piece. A layout text begins with a title, and its entries (between \"#\") "
               "alternate a title and a level: level N is entry 2N-1, counted from 0");
  }
}

GameObject* GameManager::LastRoadPiece() {
  while (!roadPieces.empty() && !roadPieces.back()) roadPieces.pop_back();  // destroyed meanwhile
  return roadPieces.empty() ? nullptr : roadPieces.back().get();
}

float GameManager::PieceLength(const GameObject* p) const {
  const GameObject* mesh = UnderRoadMesh(p);
  const float zs = mesh ? mesh->transform()->LocalScale().z : p->transform()->LocalScale().z;
  return PanelSpacing * zs;
}

float GameManager::PieceStart(const GameObject* p) const { return p ? p->transform()->Position().z : PanelOffset; }

float GameManager::PieceEnd(const GameObject* p) const {
  return p ? p->transform()->Position().z + PieceLength(p) : PanelOffset;
}

float GameManager::PieceMiddle(const GameObject* p) const {
  return p ? p->transform()->Position().z + PieceLength(p) * 0.5f : PanelOffset;
}

GameObject* GameManager::PlaceUnderLevel(GameObject* tmpl, Vector3 pos, Quaternion rot) {
  GameObject* copy = tw::Instantiate(tmpl, pos, rot, BG_Parent ? BG_Parent->transform() : nullptr);
  if (copy) copy->ForEachInChildren(true, [this](const GameObject* g) { g->AppendComponents(placedRoadParts); });
  return copy;
}

void GameManager::PlaceRoad(const RoadPlan& plan) {
  size_t roadTriangles = 0;
  for (const RoadPlan::Piece& planned : plan.pieces) {
    GameObject* tmpl = PieceTemplate(planned);
    if (!tmpl) continue;

    // Place the piece after the last one.
    const float z = PieceEnd(LastRoadPiece());
    Log::Info("spRoad: " + FloatToText(z) + " - " + tmpl->name);
    const size_t firstPart = placedRoadParts.size();
    GameObject* piece = PlaceUnderLevel(tmpl, {0, 0, z + planned.offset}, Quaternion::identity());
    if (!piece) continue;
    // Gap: the piece has no ground.
    if (planned.gap) {
      if (GameObject* mesh = UnderRoadMesh(piece)) mesh->SetActive(false);
    }
    // The road is merged into one mesh with one collider, which holds a bounded number of
    // triangles: the layout is cut before the piece that would pass it.
    roadTriangles += RoadTriangles(std::span(placedRoadParts).subspan(firstPart));
    if (roadTriangles > tw::MeshCollider::kMaxTriangles) {
      Log::Error("Level " + IntToText(Level) + ": the layout is too long for one road; segment " +
                 IntToText(static_cast<int64_t>(planned.segment)) + " of " +
                 IntToText(static_cast<int64_t>(strPub3_Level.size())) + " would bring the road to " +
                 IntToText(static_cast<int64_t>(roadTriangles)) + " triangles, more than its collider holds (" +
                 IntToText(static_cast<int64_t>(tw::MeshCollider::kMaxTriangles)) + "); the road ends before it");
      piece->SetActive(false);
      tw::Destroy(piece);
      break;
    }
    roadPieces.emplace_back(piece);
    pieceCounter += 1;

    if (planned.trampolineCoins) PlaceTrampolineCoins(piece, planned.text);
    if (planned.finish) PlaceFinish(z, piece, planned.text);
    LandPendingSlope(planned);
    for (const RoadPlan::Content& content : planned.contents) PlaceContent(content, planned, piece);
  }
}

GameObject* GameManager::PieceTemplate(const RoadPlan::Piece& planned) const {
  int index = -1;
  GameObject* tmpl = nullptr;
  if (planned.trampoline) {
    for (size_t k = 0; k < pTrampolines.size(); ++k) {
      if (pTrampolines[k] && pTrampolines[k]->name == *planned.trampoline) {
        index = static_cast<int>(k);
        tmpl = pTrampolines[k].get();
        break;
      }
    }
    Log::Info(planned.token + " -trmp- " + IntToText(index));
  }
  if (planned.roadLookup) {
    if (planned.road >= 0) index = planned.road;
    if (index < 0) return nullptr;
    tmpl = TemplateAt(pBG_Pannels, index);
    if (!tmpl)
      Log::Error("Road template missing: index " + IntToText(index) + " of pBG_Pannels (" +
                 IntToText(static_cast<int64_t>(pBG_Pannels.size())) + " set) -- segment " + planned.text);
  }
  return tmpl;
}

void GameManager::PlaceTrampolineCoins(GameObject* piece, const std::string& segment) {
  // Coins on every point of a trampoline.
  GameObject* coinTmpl = TemplateAt(pCoins, 52);
  Transform* points = piece->transform()->ChildCount() > 0 ? piece->transform()->GetChild(0) : nullptr;
  if (!coinTmpl) {
    Log::Error("Trampoline coins need pCoins element 52 (" + IntToText(static_cast<int64_t>(pCoins.size())) +
               " set) -- segment " + segment);
  } else if (points) {
    GameObject* holder = GameObject::Create("TrampCoins");
    holder->transform()->SetParent(piece->transform());
    for (Transform* p : points->Children()) {
      GameObject* coins = tw::Instantiate(coinTmpl, p->Position(), Quaternion::identity(), holder->transform());
      if (!coins) continue;
      if (auto* group = coins->GetComponent<AnimPlay_AutoDelay>()) group->TrampCoins();
    }
  }
}

void GameManager::PlaceFinish(float z, GameObject* piece, const std::string& segment) {
  // The finish pad, the distances the run reads, and the reward field.
  finRoadDist = z;
  const float z2 = PieceEnd(piece);
  finDist = z2;
  if (GameObject* padTmpl = TemplateAt(pFinish, 0)) {
    GameObject* pad = PlaceUnderLevel(padTmpl, {0, 0.05f, z2}, Quaternion::identity());
    Transform* first = pad && pad->transform()->ChildCount() > 0 ? pad->transform()->GetChild(0) : nullptr;
    if (auto* sj = first ? first->gameObject()->GetComponent<Spring_Jump>() : nullptr) {
      sj->InfusedJumpSpeed = FinishJump;
      sj->InfusedJumpPower = FinisUp * MoveSpeed;
      sj->LastJump = true;
      sj->DistThresh = 1;
    }
  } else {
    Log::Error("Finish pad missing: pFinish needs element 0 -- segment " + segment);
  }
  for (size_t k = 0; k < pBG_Pannels.size(); ++k) {
    if (pBG_Pannels[k] && TextOps::Contains(pBG_Pannels[k]->name, "reward")) {
      if (k >= 1) {
        GameObject* field = PlaceUnderLevel(pBG_Pannels[k].get(), {0, 0.3f, z2 + EndGap}, Quaternion::Euler(0, 90, 0));
        if (field) roadPieces.emplace_back(field);
      }
      break;
    }
  }
}

void GameManager::LandPendingSlope(const RoadPlan::Piece& planned) {
  // A slope waiting from an earlier segment lands on the piece just placed. It is read only now:
  // the token may come from the level built before.
  if (pendingSlope.empty()) return;
  const std::string& segment = planned.text;
  const RoadPlan::Slope slope = RoadPlan::ReadSlope(pendingSlope);
  pendingSlope.clear();
  GameObject* last = LastRoadPiece();
  const int count = static_cast<int>(roadPieces.size());
  bool meshErrorLogged = false;
  auto reportNoMesh = [&]() {
    if (meshErrorLogged) return;
    meshErrorLogged = true;
    Log::Error("No Under road mesh: id" + IntToText(count - 1) + " -- " + (last ? last->name : std::string()));
  };
  if (slope.frontPad) {
    const int64_t id = *slope.frontPad;
    if (GameObject* padTmpl = TemplateAt(pSlopeJump, id)) {
      const float start = PieceStart(last);
      GameObject* pad = PlaceUnderLevel(padTmpl, {0, 0, start + 1.8f}, Quaternion::identity());
      if (!UnderRoadMesh(last)) reportNoMesh();
      const float end = PieceEnd(last);
      Transform* first = pad && pad->transform()->ChildCount() > 0 ? pad->transform()->GetChild(0) : nullptr;
      Spring_Jump* sj = first ? first->gameObject()->GetComponent<Spring_Jump>() : nullptr;
      if (sj) {
        sj->debStr = FloatToText(start) + " - " + FloatToText(end) + " -Count: " + IntToText(count);
        sj->Jump_Pos = Vector2(start, end + JumpLandOffset);
        sj->InfusedJumpSpeed = slp_JumpCoef * end;
      }
      Log::Info("TrampoS1: " + segment);
      if (planned.trampolineLanding) {
        Log::Info("TrampoSpawn" + segment);
        if (sj) sj->Jump_Pos = Vector2(start, start + Trampolines_LandOffset);
      }
    } else if (id >= 1) {
      Log::Warning("JumpSlope out of array lenght: pid " + IntToText(id) + " | " + segment);
    }
  }
  if (slope.backPad) {
    if (GameObject* backTmpl = TemplateAt(pSlopeJump, *slope.backPad)) {
      // The back pad sits at the end of the piece's ground; without ground there is no end.
      if (!UnderRoadMesh(last)) {
        reportNoMesh();
      } else {
        GameObject* back = PlaceUnderLevel(backTmpl, {0, 0, PieceEnd(last)}, Quaternion::Euler(0, 180, 0));
        Transform* first = back && back->transform()->ChildCount() > 0 ? back->transform()->GetChild(0) : nullptr;
        if (auto* sj = first ? first->gameObject()->GetComponent<Spring_Jump>() : nullptr) sj->SetEnabled(false);
      }
    }
  }
}

void GameManager::PlaceContent(const RoadPlan::Content& content, const RoadPlan::Piece& planned, GameObject* piece) {
  for (const std::string& line : content.lines) Log::Info(line);
  GameObject* last = LastRoadPiece();
  if (content.slope) pendingSlope = content.token;

  if (content.arch >= 0) {
    if (GameObject* archTmpl = TemplateAt(pArch, content.arch)) {
      // Every piece, the half-length ones too, gets its arch at its middle.
      PlaceUnderLevel(archTmpl, {0, 0, PieceMiddle(last)}, Quaternion::identity());
    } else {
      Log::Error("Arch template missing: pArch needs element " + IntToText(content.arch) + " -- segment " +
                 planned.text);
    }
  }

  if (!content.coinRowWarning.empty()) Log::Warning(content.coinRowWarning);
  if (content.coinRow) {
    const float start = PieceStart(last);
    const float end = PieceEnd(last);
    for (const auto& c : pCoins) {
      if (c && c->name == content.coinGroup) {
        PlaceUnderLevel(c.get(), {0, 0, start + (end - start) * content.along}, Quaternion::identity());
        break;
      }
    }
  }

  if (content.obstacle) {
    // In a finish segment the obstacles belong to the finish road piece, not to the reward field
    // that follows it.
    GameObject* host = planned.finish ? piece : last;
    GameObject* obstacle = nullptr;
    if (host) {
      if (Transform* t = host->transform()->Find(content.token + " "))
        obstacle = t->gameObject();
      else if (Transform* t2 = host->transform()->Find(content.token))
        obstacle = t2->gameObject();
    }
    if (obstacle) {
      Vector3 p = obstacle->transform()->LocalPosition();
      obstacle->transform()->SetLocalPosition({p.x, obst_LiftUpOffset, p.z});
      obstacle->SetActive(true);
      Log::Info("ObstOn:" + content.token + " -- under gObj: " + obstacle->name);
    } else if (content.reportMissingObstacle) {
      Log::Warning("Wrong Obstacle Name: " + content.token + " -- under parent " + (host ? host->name : std::string()));
    }
  }
}
