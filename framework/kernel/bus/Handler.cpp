/*
 * Decides when two handlers count as one subscription, which is how unsubscribing finds its entry.
 */
#include "framework/kernel/bus/Handler.h"

namespace framework {

bool operator==(const Handler& a, const Handler& b) {
  if (a._owner != b._owner || !(a._ownerId == b._ownerId)) return false;
  // An empty handler has a null type and equals only another empty one; the dereference below
  // needs both non-null.
  if (a._operationType == nullptr || b._operationType == nullptr) return a._operationType == b._operationType;
  return *a._operationType == *b._operationType &&
         std::memcmp(a._operation, b._operation, Handler::OPERATION_BYTES) == 0;
}

}  // namespace framework
