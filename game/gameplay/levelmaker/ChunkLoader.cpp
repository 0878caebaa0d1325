/*
 * Loads level chunks by the range of grid cells the camera sees on the ground. Initialize must
 * come first: it takes over the level data, and the chunk map and the queued tasks then point into
 * that data. Each Tick builds some queued objects, works out the visible range and, if it changed,
 * queues new chunks and switches the loaded ones on or off.
 */
#include "game/gameplay/levelmaker/ChunkLoader.h"

#include <charconv>
#include <cmath>

#include "game/gameplay/levelmaker/ChunksUtil.h"
#include "game/gameplay/services/ThemeSystem.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"
#include "platform/render/Camera.h"

namespace game {

using platform::Vec3;

void ChunkLoader::Initialize(LevelData data, const platform::Vec2& chunkSize, platform::Transform* target,
                             platform::Camera* camera, int objectsPerTick) {
  // Clears the map and queue before the data they point into is replaced, and destroys the roots
  // of an earlier level.
  Dispose();
  _data = std::move(data);
  _chunkSize = chunkSize;
  _target.Reset(target);
  _camera.Reset(camera);
  // At least one object is built per tick; a budget of 0 would leave the queue waiting forever.
  _objectsPerTick = objectsPerTick < 2 ? 1 : objectsPerTick;
  // This inverted range matches no visible range, so the first Tick with a camera and target is
  // not mistaken for an unchanged view.
  _lastMinCell = {INT_MAX, INT_MAX};
  _lastMaxCell = {INT_MIN, INT_MIN};
  int level = 0;
  const std::string& name = _data.levelModel.Name;
  // Reads the leading digits of the level's name: "12" gives 12, and a name that does not start
  // with a number leaves level 0.
  std::from_chars(name.data(), name.data() + name.size(), level);
  _theme = ThemeSystem::Instance().GetLevelTheme(level);
  for (ChunkableData& object : _data.instantObjects) ChunksUtil::BuildChunkable(_theme, object);
  for (ChunkData& chunk : _data.chunks) _chunkMap.emplace(chunk.coordinates, &chunk);
  _pendingLoads.reserve(_chunkMap.size());
  _nameBuffer.reserve(32);
}

void ChunkLoader::Dispose() {
  for (auto& [cell, root] : _loadedChunks)
    if (platform::SceneObject* o = root.Get()) o->GetEngine().DestroyNow(*o);
  _loadedChunks.clear();
  _chunkMap.clear();
  _pendingLoads.clear();
  _pendingHead = 0;
}

// The root is returned from the moment its chunk is queued, so it may still be filling up. The
// result is null for a cell not loaded or a root that no longer exists.
platform::SceneObject* ChunkLoader::LoadedChunk(const ChunkCell& cell) const {
  auto it = _loadedChunks.find(cell);
  return it == _loadedChunks.end() ? nullptr : it->second.Get();
}

// Spends one budget across tasks in queue order. With a budget of 5 and tasks of 3 and 4 objects,
// the first call builds 3 and 2, the next call the last 2. A record that yields no object still
// costs one.
void ChunkLoader::BuildPending() {
  int budget = _objectsPerTick;
  while (budget > 0 && _pendingHead < _pendingLoads.size()) {
    ChunkLoadingTask& task = _pendingLoads[_pendingHead];
    platform::SceneObject* root = task.Root.Get();
    while (budget > 0 && root && task.Objects && task.NextIndex < task.Objects->size()) {
      // The record is the loader's own copy: a build may write the rotation it used.
      ChunkableData& record = (*task.Objects)[task.NextIndex++];
      if (platform::SceneObject* o = ChunksUtil::BuildChunkable(_theme, record)) o->GetTransform().SetParent(&root->GetTransform(), true);
      --budget;
    }
    // A task whose root is gone is passed over without using budget, so it cannot block those
    // behind it.
    if (!root || !task.Objects || task.NextIndex >= task.Objects->size()) ++_pendingHead;
  }
  if (_pendingHead == _pendingLoads.size()) {
    _pendingLoads.clear();
    _pendingHead = 0;
  }
}

// Casts a ray through each corner of the widened view onto a level plane at the target's height,
// and returns the cells around the hits. The range starts at the target's own position, so its
// cell is included even if no ray hits.
bool ChunkLoader::VisibleCells(ChunkCell& minCell, ChunkCell& maxCell) const {
  const platform::Camera* camera = _camera.Get();
  const platform::Transform* target = _target.Get();
  if (!camera || !target) return false;
  const Vec3 at = target->Position();
  float minX = at.x, maxX = at.x, minZ = at.z, maxZ = at.z;
  const Vec3 forward = camera->GetTransform().Forward();
  const Vec3 eye = camera->GetTransform().Position();
  const float far = camera->farClipPlane;
  for (const platform::Vec2 v : {platform::Vec2(-0.1f, -0.1f), platform::Vec2(1.1f, -0.1f), platform::Vec2(-0.1f, 1.1f),
                                 platform::Vec2(1.1f, 1.1f)}) {
    const Vec3 corner = camera->ViewportToWorldPoint(Vec3(v, far));
    const Vec3 origin = camera->orthographic ? corner : eye;
    // A perspective ray runs from the eye through the far corner. Orthographic rays are parallel,
    // so each starts at its far corner and runs back towards the camera.
    const Vec3 direction = camera->orthographic ? -forward : corner - eye;
    if (std::abs(direction.y) < 1e-6f) continue;  // parallel to the ground
    // From an eye at height 20 with the plane at 0 and a direction of -50 in y, t is 0.4.
    const float t = (at.y - origin.y) / direction.y;
    if (t <= 0) continue;  // the ground is behind the ray
    const Vec3 hit = origin + direction * t;
    minX = std::min(minX, hit.x);
    maxX = std::max(maxX, hit.x);
    minZ = std::min(minZ, hit.z);
    maxZ = std::max(maxZ, hit.z);
  }
  const float cx = _chunkSize.x > 0 ? _chunkSize.x : 1, cz = _chunkSize.y > 0 ? _chunkSize.y : 1;
  // Rounding down keeps negative cells apart: with chunks of 10, x = -3 falls in cell -1, where a
  // plain cast would give 0.
  minCell = {static_cast<int>(std::floor(minX / cx)), static_cast<int>(std::floor(minZ / cz))};
  maxCell = {static_cast<int>(std::floor(maxX / cx)), static_cast<int>(std::floor(maxZ / cz))};
  return true;
}

void ChunkLoader::Tick(float) {
  // Building comes before the early returns below, so the queue keeps moving while the camera
  // stands still. Chunks queued in this tick get their first objects in the next.
  BuildPending();
  ChunkCell minCell, maxCell;
  if (!VisibleCells(minCell, maxCell)) return;
  if (minCell == _lastMinCell && maxCell == _lastMaxCell) return;
  _lastMinCell = minCell;
  _lastMaxCell = maxCell;
  for (int x = minCell.x; x <= maxCell.x; ++x) {
    for (int z = minCell.y; z <= maxCell.y; ++z) {
      const ChunkCell cell{x, z};
      if (auto loaded = _loadedChunks.find(cell); loaded != _loadedChunks.end()) {
        if (platform::SceneObject* o = loaded->second.Get(); o && !o->ActiveSelf()) o->SetActive(true);
        continue;
      }
      auto chunk = _chunkMap.find(cell);
      if (chunk == _chunkMap.end()) continue;
      _nameBuffer.assign("Chunk_").append(std::to_string(x)).append("_").append(std::to_string(z));
      platform::Engine* engine = platform::Engine::Current();
      if (!engine) return;
      platform::SceneObject& root = engine->CreateObject(_nameBuffer);
      // The still empty root is registered at once, so the cell is not queued again while its
      // objects are being built.
      _loadedChunks.emplace(cell, platform::Ref<platform::SceneObject>(&root));
      _pendingLoads.push_back({platform::Ref<platform::SceneObject>(&root), &chunk->second->objects, 0});
    }
  }
  // Covers every loaded chunk, as those that just left the view lie outside the loop above. A
  // chunk switched off with objects still queued goes on being built under its inactive root.
  for (auto& [cell, root] : _loadedChunks) {
    platform::SceneObject* o = root.Get();
    if (!o) continue;
    const bool visible = cell.x >= minCell.x && cell.x <= maxCell.x && cell.y >= minCell.y && cell.y <= maxCell.y;
    if (o->ActiveSelf() != visible) o->SetActive(visible);
  }
}

std::vector<Vec3> ChunkLoader::GetUnloadedCollectablePositions(int collectableId) const {
  std::vector<Vec3> out;
  // Ids are compared as text, so a record matches only if it is written as to_string writes the
  // number.
  const std::string id = std::to_string(collectableId);
  const auto add = [&](const std::vector<ChunkableData>& objects, size_t from) {
    for (size_t i = from; i < objects.size(); ++i)
      if (objects[i].type == ChunkableData::CHUNKABLE_COLLECTABLE && objects[i].id == id) out.push_back(objects[i].position);
  };
  for (const auto& [cell, chunk] : _chunkMap)
    if (!_loadedChunks.contains(cell)) add(chunk->objects, 0);
  // Starting at the next index leaves out the objects a half-built chunk already has.
  for (size_t i = _pendingHead; i < _pendingLoads.size(); ++i)
    if (_pendingLoads[i].Objects) add(*_pendingLoads[i].Objects, _pendingLoads[i].NextIndex);
  return out;
}

}  // namespace game
