#include "platform/engine/Object.h"

#include <algorithm>

#include "platform/core/Errors.h"

namespace platform {
namespace {

// Every live table by index. An index is used again once its table is gone; the next
// table there starts its generations above the old ones, so the old ids stay dead.
struct TableList {
  std::vector<ObjectTable*> tables = std::vector<ObjectTable*>(1);  // index 0 names no table
  std::vector<uint32_t> nextGeneration = std::vector<uint32_t>(1, 1);
};
TableList& Tables() {
  static TableList list;
  return list;
}

ObjectTable* g_currentTable = nullptr;

ObjectTable& ProcessTable() {
  static ObjectTable table;
  return table;
}

}  // namespace

ObjectTable::ObjectTable() {
  TableList& list = Tables();
  auto free = std::find(list.tables.begin() + 1, list.tables.end(), nullptr);
  if (free == list.tables.end()) {
    if (list.tables.size() > ObjectId::MAX_TABLES) throw MisuseError("more object tables alive at once than ids can name");
    list.tables.push_back(this);
    list.nextGeneration.push_back(1);
    _index = static_cast<uint32_t>(list.tables.size() - 1);
  } else {
    *free = this;
    _index = static_cast<uint32_t>(free - list.tables.begin());
  }
  _firstGeneration = _topGeneration = list.nextGeneration[_index];
}

ObjectTable::~ObjectTable() {
  if (g_currentTable == this) g_currentTable = nullptr;
  TableList& list = Tables();
  list.tables[_index] = nullptr;
  list.nextGeneration[_index] = _topGeneration + 1;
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
  if (!Holds(id)) return;
  Slot& s = _slots[id.slot];
  s.object = nullptr;
  ++s.generation;
  _topGeneration = std::max(_topGeneration, s.generation);
  s.nextFree = _freeHead;
  _freeHead = id.slot;
  --_live;
}

ObjectTable* ObjectTable::Find(uint32_t table) {
  const TableList& list = Tables();
  return table < list.tables.size() ? list.tables[table] : nullptr;
}

ObjectTable& ObjectTable::Current() { return g_currentTable ? *g_currentTable : ProcessTable(); }
void ObjectTable::SetCurrent(ObjectTable* table) { g_currentTable = table; }

ObjectId ObjectTable::Register(Object* object) { return Current().Add(object); }

void ObjectTable::Release(ObjectId id) {
  if (ObjectTable* t = Find(id.table)) t->Remove(id);
}

bool ObjectTable::IsAlive(ObjectId id) {
  const ObjectTable* t = Find(id.table);
  return t && t->Holds(id);
}

Object* ObjectTable::Get(ObjectId id) {
  ObjectTable* t = Find(id.table);
  return t && t->Holds(id) ? t->_slots[id.slot].object : nullptr;
}

size_t ObjectTable::LiveCount() { return Current().Count(); }

Object::Object() : _id(ObjectTable::Register(this)) {}
Object::~Object() { ObjectTable::Release(_id); }

}  // namespace platform
