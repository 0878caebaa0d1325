#pragma once
// Every scene object and component is an Object with an id of slot and generation in one
// process-wide table: a handle checks liveness in O(1), and a reused slot never revives
// an old handle.
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

struct ObjectId {
  uint32_t slot = 0;  // 0 is null
  uint32_t generation = 0;
  bool operator==(const ObjectId&) const = default;
  explicit operator bool() const { return slot != 0; }
};

class Object;

class ObjectTable {
 public:
  static ObjectId Register(Object* object);
  static void Release(ObjectId id);
  static bool IsAlive(ObjectId id);
  static Object* Get(ObjectId id);
  static size_t LiveCount();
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
