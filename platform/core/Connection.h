#pragma once
// The one handle every listener list of the system hands out: engine, input and UI events,
// reactive values, the message bus and the game's own lists. Move-only; the listener is
// removed when the handle is disposed or destroyed, so a connection kept as a member ends
// with its owner. Disposing after the source died is harmless.
//
//   _onClick = button->onClick.AddListener([this] { Close(); });   // ends with this object
#include <cstdint>
#include <memory>

namespace platform {

namespace detail {
// What a connection points back to; its source holds it in a shared_ptr so a connection
// can tell that it is gone.
class ConnectionSource {
 public:
  virtual ~ConnectionSource();
  virtual void Disconnect(std::uint64_t id) = 0;
  virtual bool IsConnected(std::uint64_t id) const = 0;
};
}  // namespace detail

class [[nodiscard]] Connection {
 public:
  Connection() = default;
  Connection(std::weak_ptr<detail::ConnectionSource> source, std::uint64_t id)
      : _source(std::move(source)), _id(id) {}
  ~Connection() { Dispose(); }

  Connection(Connection&& other) noexcept : _source(std::move(other._source)), _id(other._id) {
    other._source.reset();
    other._id = 0;
  }
  // Disposes the connection held before taking the other one.
  Connection& operator=(Connection&& other) noexcept;
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  // Removes the listener; nothing when already disposed or when the source is gone.
  void Dispose() noexcept;
  // Connected and the source alive.
  bool Active() const;

 private:
  std::weak_ptr<detail::ConnectionSource> _source;
  std::uint64_t _id = 0;
};

}  // namespace platform
