/*
 * Implements the hash table that maps a record's merge key to its queue position, using linear
 * probing. A caller computes KeyHash once and passes it to Find and, on a miss, to Insert. Entries
 * hold positions, not records, so they are valid only while the queue keeps its order; Rebuild
 * lists the queue afresh.
 */
#include "framework/services/telemetry/BiGameEventMergeIndex.h"

#include <functional>
#include <string_view>

namespace framework {

namespace {

void Mix(uint64_t& hash, uint64_t value) { hash ^= value + 0x9e3779b97f4a7c15ULL + (hash << 6) + (hash >> 2); }

uint64_t Hash(const std::string& text) { return std::hash<std::string_view>{}(text); }

}  // namespace

uint64_t BiGameEventMergeIndex::KeyHash(const BiGameEventModel& record) {
  uint64_t hash = Hash(record.event_name);
  // The list sizes keep neighbouring fields apart: without them, parameters {a} with goal b and
  // sub-goal c would hash like parameters {a, b} with goal c and no sub-goals.
  Mix(hash, record.event_params.size());
  for (const std::string& param : record.event_params) Mix(hash, Hash(param));
  Mix(hash, Hash(record.current_goal));
  Mix(hash, record.current_subgoals.size());
  for (const std::string& goal : record.current_subgoals) Mix(hash, Hash(goal));
  return hash;
}

bool BiGameEventMergeIndex::SameKey(const BiGameEventModel& a, const BiGameEventModel& b) {
  return a.event_name == b.event_name && a.event_params == b.event_params && a.current_goal == b.current_goal &&
         a.current_subgoals == b.current_subgoals;
}

int64_t BiGameEventMergeIndex::Find(const std::vector<BiGameEventModel>& queue, const BiGameEventModel& record,
                                    uint64_t hash) const {
  if (_slots.empty()) return -1;
  const size_t mask = _slots.size() - 1;
  for (size_t i = hash & mask;; i = (i + 1) & mask) {
    const Slot& slot = _slots[i];
    if (slot.position == EMPTY) return -1;
    // The stored hash is a cheap first test; equal hashes can still belong to different keys, so
    // the full key decides.
    if (slot.hash == hash && SameKey(queue[slot.position], record)) return slot.position;
  }
}

void BiGameEventMergeIndex::Insert(uint64_t hash, uint32_t position) {
  // Keeps the table at most half full, so a probe in Find always reaches an empty slot and ends.
  // With 16 slots the ninth entry gives 18 > 16 and doubles the table.
  if ((_size + 1) * 2 > _slots.size()) Grow();
  const size_t mask = _slots.size() - 1;
  size_t i = hash & mask;
  while (_slots[i].position != EMPTY) i = (i + 1) & mask;
  _slots[i] = {hash, position};
  ++_size;
}

void BiGameEventMergeIndex::Clear() {
  if (_size == 0) return;
  for (Slot& slot : _slots) slot = Slot{};
  _size = 0;
}

void BiGameEventMergeIndex::Rebuild(const std::vector<BiGameEventModel>& queue) {
  Clear();
  for (size_t i = 0; i < queue.size(); ++i) {
    const BiGameEventModel& record = queue[i];
    if (!record.IsMergeable() || record.SendFlagActive) continue;
    const uint64_t hash = KeyHash(record);
    if (Find(queue, record, hash) < 0) Insert(hash, static_cast<uint32_t>(i));
  }
}

void BiGameEventMergeIndex::Grow() {
  std::vector<Slot> old;
  old.swap(_slots);
  // Sizes start at 16 and double, staying powers of two, which the masks rely on.
  _slots.assign(old.empty() ? 16 : old.size() * 2, Slot{});
  _size = 0;
  const size_t mask = _slots.size() - 1;
  for (const Slot& slot : old) {
    if (slot.position == EMPTY) continue;
    size_t i = slot.hash & mask;
    while (_slots[i].position != EMPTY) i = (i + 1) & mask;
    _slots[i] = slot;
    ++_size;
  }
}

}  // namespace framework
