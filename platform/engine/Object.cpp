/*
 * Gives each object an id and retires it when the object dies, so that handles can tell.
 * Construction registers in the current table, while destruction goes to the table named in the
 * id, so the current table may change in between. Freed slots are chained through nextFree and
 * handed out again, last freed first, under a higher generation.
 */
#include "platform/engine/Object.h"

#include <algorithm>
#include <iterator>

#include "platform/core/Errors.h"

namespace platform {
namespace {

// An index is used again once its table is gone; the next table there starts its
// generations above the old ones, so the old ids stay dead. 0 stands for 1.
uint32_t g_nextGeneration[ObjectId::MAX_TABLES + 1] = {};

ObjectTable* g_currentTable = nullptr;

ObjectTable& ProcessTable() {
  static ObjectTable table;
  return table;
}

}  // namespace

ObjectTable::ObjectTable() {
  auto free = std::find(std::begin(s_tables) + 1, std::end(s_tables), nullptr);
  if (free == std::end(s_tables)) throw MisuseError("more object tables alive at once than ids can name");
  *free = this;
  _index = static_cast<uint32_t>(free - std::begin(s_tables));
  _firstGeneration = _topGeneration = std::max(1u, g_nextGeneration[_index]);
}

ObjectTable::~ObjectTable() {
  if (g_currentTable == this) g_currentTable = nullptr;
  s_tables[_index] = nullptr;
  // If the highest generation reached here is 5, the next table at this index starts at 6, so no
  // id from this table can match there.
  g_nextGeneration[_index] = _topGeneration + 1;
}

ObjectId ObjectTable::Add(Object* object) {
  uint32_t index;
  if (_freeHead != 0) {
    index = _freeHead;
    _freeHead = _slots[index].nextFree;
  } else {
    index = static_cast<uint32_t>(_slots.size());
    if (index > ObjectId::MAX_SLOTS) throw MisuseError("an object table is full");
    _slots.push_back(Slot{nullptr, _firstGeneration, 0});
  }
  Slot& s = _slots[index];
  s.object = object;
  s.nextFree = 0;
  ++_live;
  ObjectId id;
  id.slot = index;
  id.table = _index;
  id.generation = s.generation;
  return id;
}

void ObjectTable::Remove(ObjectId id) {
  // A stale id stops here; otherwise a second removal would put the slot on the free list twice.
  if (!Holds(id)) return;
  Slot& s = _slots[id.slot];
  s.object = nullptr;
  ++s.generation;
  _topGeneration = std::max(_topGeneration, s.generation);
  s.nextFree = _freeHead;
  _freeHead = id.slot;
  --_live;
}

ObjectTable& ObjectTable::Current() { return g_currentTable ? *g_currentTable : ProcessTable(); }
void ObjectTable::SetCurrent(ObjectTable* table) { g_currentTable = table; }

ObjectId ObjectTable::Register(Object* object) { return Current().Add(object); }

void ObjectTable::Release(ObjectId id) {
  // The table may die before its objects, which leaves a null entry or a newer table whose higher
  // generations reject the id.
  if (ObjectTable* t = s_tables[id.table]) t->Remove(id);
}

size_t ObjectTable::LiveCount() { return Current().Count(); }

Object::Object() : _id(ObjectTable::Register(this)) {}
Object::~Object() { ObjectTable::Release(_id); }

}  // namespace platform
