#include "platform/engine/Object.h"

namespace platform {
namespace {
struct Slot {
  Object* object = nullptr;
  uint32_t generation = 1;
  uint32_t nextFree = 0;
};
struct Table {
  std::vector<Slot> slots = std::vector<Slot>(1);  // slot 0 stays null
  uint32_t freeHead = 0;
  size_t live = 0;
};
Table& TheTable() {
  static Table table;
  return table;
}
}  // namespace

ObjectId ObjectTable::Register(Object* object) {
  Table& t = TheTable();
  uint32_t index;
  if (t.freeHead != 0) {
    index = t.freeHead;
    t.freeHead = t.slots[index].nextFree;
  } else {
    index = static_cast<uint32_t>(t.slots.size());
    t.slots.emplace_back();
  }
  Slot& s = t.slots[index];
  s.object = object;
  s.nextFree = 0;
  ++t.live;
  return {index, s.generation};
}

void ObjectTable::Release(ObjectId id) {
  if (!IsAlive(id)) return;
  Table& t = TheTable();
  Slot& s = t.slots[id.slot];
  s.object = nullptr;
  ++s.generation;
  s.nextFree = t.freeHead;
  t.freeHead = id.slot;
  --t.live;
}

bool ObjectTable::IsAlive(ObjectId id) {
  const Table& t = TheTable();
  return id.slot != 0 && id.slot < t.slots.size() && t.slots[id.slot].generation == id.generation &&
         t.slots[id.slot].object != nullptr;
}

Object* ObjectTable::Get(ObjectId id) { return IsAlive(id) ? TheTable().slots[id.slot].object : nullptr; }

size_t ObjectTable::LiveCount() { return TheTable().live; }

Object::Object() : _id(ObjectTable::Register(this)) {}
Object::~Object() { ObjectTable::Release(_id); }

}  // namespace platform
