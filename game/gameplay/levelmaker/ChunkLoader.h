#pragma once
// Streams an older level file's chunks in and out around a target as the camera moves:
// the chunks under the camera's view of the ground (with a tenth of the view added on
// every side) are switched on, built over several updates the first time, and switched
// off, kept built, once they leave it. A chunk is built only once, so moving back and
// forth over built chunks allocates nothing.
#include <climits>
#include <map>
#include <string>
#include <vector>

#include "game/gameplay/services/LevelsUtil.h"
#include "platform/core/Math.h"
#include "platform/engine/Ref.h"

namespace platform {
class Camera;
class SceneObject;
class Transform;
}  // namespace platform

namespace game {

struct ThemeAsset;

class ChunkLoader {
 public:
  struct ChunkLoadingTask {
    platform::Ref<platform::SceneObject> Root;
    std::vector<ChunkableData>* Objects = nullptr;
    size_t NextIndex = 0;
  };

  ChunkLoader() = default;
  ChunkLoader(const ChunkLoader&) = delete;
  ChunkLoader& operator=(const ChunkLoader&) = delete;
  ~ChunkLoader() { Dispose(); }

  // Builds the instant objects at once and registers every chunk by its cell (the first
  // chunk of a cell wins).
  void Initialize(LevelData data, const platform::Vec2& chunkSize, platform::Transform* target, platform::Camera* camera,
                  int objectsPerTick);
  void Tick(float deltatime);
  // Positions of the collectables of that id not built yet: unbuilt chunks first, then
  // the queued tasks from their next object.
  std::vector<platform::Vec3> GetUnloadedCollectablePositions(int collectableId) const;
  // Destroys every built chunk at once and forgets all chunks.
  void Dispose();

  // The root of the chunk at cell, once it is built.
  platform::SceneObject* LoadedChunk(const ChunkCell& cell) const;
  size_t LoadedChunkCount() const { return _loadedChunks.size(); }
  size_t PendingLoads() const { return _pendingLoads.size() - _pendingHead; }
  ChunkCell LastMinCell() const { return _lastMinCell; }
  ChunkCell LastMaxCell() const { return _lastMaxCell; }

 private:
  void BuildPending();
  bool VisibleCells(ChunkCell& minCell, ChunkCell& maxCell) const;

  platform::Vec2 _chunkSize{10, 10};
  platform::Ref<platform::Transform> _target;
  platform::Ref<platform::Camera> _camera;
  LevelData _data;
  const ThemeAsset* _theme = nullptr;
  ChunkCell _lastMinCell{INT_MAX, INT_MAX};
  ChunkCell _lastMaxCell{INT_MIN, INT_MIN};
  std::map<ChunkCell, ChunkData*> _chunkMap;
  std::map<ChunkCell, platform::Ref<platform::SceneObject>> _loadedChunks;
  // A queue in a vector: taken from the head, compacted when it empties.
  std::vector<ChunkLoadingTask> _pendingLoads;
  size_t _pendingHead = 0;
  int _objectsPerTick = 1;
  std::string _nameBuffer;
};

}  // namespace game
