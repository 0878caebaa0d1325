#pragma once
// Every scene object and component is an Object with an id of slot and generation in the
// object table of the engine that was current when it was made: a handle checks liveness
// in O(1), a reused slot never revives an old handle, and an id names its table, so a
// handle into one engine never reads another engine's objects.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// Eight bytes, so that a handle (a pointer and an id) fits a callback's inline storage and
// capturing one allocates nothing.
struct ObjectId {
  static constexpr uint32_t MAX_SLOTS = (1u << 24) - 1;  // per table
  static constexpr uint32_t MAX_TABLES = (1u << 8) - 1;  // alive at once

  uint32_t slot : 24 = 0;  // 0 is null
  uint32_t table : 8 = 0;
  uint32_t generation = 0;
  bool operator==(const ObjectId&) const = default;
  explicit operator bool() const { return slot != 0; }
};
static_assert(sizeof(ObjectId) == 8);

class Object;

class ObjectTable {
  static constexpr size_t MAX_TABLES_INDEXED = size_t{ObjectId::MAX_TABLES} + 1;

 public:
  // A table of its own, known to the ids it hands out until it is destroyed.
  ObjectTable();
  ~ObjectTable();
  ObjectTable(const ObjectTable&) = delete;
  ObjectTable& operator=(const ObjectTable&) = delete;

  ObjectId Add(Object* object);
  size_t Count() const { return _live; }

  // Register adds to the current table (the current engine's, else the process's); the
  // others go to the table the id names, and a table that is gone holds nothing.
  static ObjectId Register(Object* object);
  static void Release(ObjectId id);
  // Inline over a fixed table of tables: handles ask this for every access.
  static bool IsAlive(ObjectId id) {
    const ObjectTable* t = s_tables[id.table];
    return t && t->Holds(id);
  }
  static Object* Get(ObjectId id) {
    const ObjectTable* t = s_tables[id.table];
    return t && t->Holds(id) ? t->_slots[id.slot].object : nullptr;
  }
  // Objects in the current table.
  static size_t LiveCount();

  // The table Register adds to; null installs the process's table again.
  static ObjectTable& Current();
  static void SetCurrent(ObjectTable* table);

 private:
  struct Slot {
    Object* object = nullptr;
    uint32_t generation = 1;
    uint32_t nextFree = 0;
  };
  // Every live table by its index (an id's 8 bits); index 0 names no table. Constant
  // initialised, so tables of static lifetime may register in any order.
  static inline ObjectTable* s_tables[MAX_TABLES_INDEXED] = {};
  bool Holds(ObjectId id) const {
    return id.slot != 0 && id.slot < _slots.size() && _slots[id.slot].generation == id.generation &&
           _slots[id.slot].object != nullptr;
  }
  void Remove(ObjectId id);

  std::vector<Slot> _slots = std::vector<Slot>(1);  // slot 0 stays null
  uint32_t _freeHead = 0;
  size_t _live = 0;
  uint32_t _index = 0;           // in the list of tables
  uint32_t _firstGeneration = 1;  // above every generation an earlier table of this index gave out
  uint32_t _topGeneration = 1;
};

class Object {
 public:
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  virtual ~Object();

  ObjectId Id() const { return _id; }

 protected:
  Object();

 private:
  ObjectId _id;
};

}  // namespace platform
