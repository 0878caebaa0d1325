#pragma once
// Where a new mergeable record finds the queued record that can absorb it: an open
// addressing table from the merge key (name, parameters, goal, sub-goals) to the record's
// position in the queue. Only records that never went out are listed. Inserting into a
// grown table allocates nothing.
#include <cstdint>
#include <vector>

#include "framework/services/telemetry/BiGameEventModel.h"

namespace framework {

class BiGameEventMergeIndex {
 public:
  static uint64_t KeyHash(const BiGameEventModel& record);
  static bool SameKey(const BiGameEventModel& a, const BiGameEventModel& b);

  // The position of the listed record of the same key as `record`, or -1.
  int64_t Find(const std::vector<BiGameEventModel>& queue, const BiGameEventModel& record, uint64_t hash) const;
  void Insert(uint64_t hash, uint32_t position);
  void Clear();
  // Room for `records` entries without growing.
  void Reserve(size_t records) {
    while (_slots.size() < records * 2) Grow();
  }
  // Lists every mergeable record of `queue` that never went out, the first of a key winning.
  void Rebuild(const std::vector<BiGameEventModel>& queue);
  size_t Size() const { return _size; }

 private:
  static constexpr uint32_t EMPTY = UINT32_MAX;
  struct Slot {
    uint64_t hash = 0;
    uint32_t position = EMPTY;
  };
  void Grow();

  std::vector<Slot> _slots;
  size_t _size = 0;
};

}  // namespace framework
