/*
 * Ends a listener's registration through a weak pointer to its source, so a handle that outlives
 * the source does nothing, and a moved-from handle is left empty.
 */
#include "platform/core/Connection.h"

namespace platform {

detail::ConnectionSource::~ConnectionSource() = default;

Connection& Connection::operator=(Connection&& other) noexcept {
  if (this != &other) {
    Dispose();
    _source = std::move(other._source);
    _id = other._id;
    other._source.reset();
    other._id = 0;
  }
  return *this;
}

void Connection::Dispose() noexcept {
  if (auto source = _source.lock()) source->Disconnect(_id);
  _source.reset();
  _id = 0;
}

bool Connection::Active() const {
  auto source = _source.lock();
  return source && source->IsConnected(_id);
}

}  // namespace platform
