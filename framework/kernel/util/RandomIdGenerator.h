#pragma once
// Ids for entities the client creates before the server knows them.
#include <string>

namespace framework {

class RandomIdGenerator {
 public:
  // "ID", the current UTC time in Unix seconds, "-", and a number drawn uniformly from
  // 100000 to 2147483646 from the process's random source.
  static std::string GenerateNewId();
};

}  // namespace framework
