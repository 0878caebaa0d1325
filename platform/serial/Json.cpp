/*
 * Turns JSON text into a Json value and back, and gives direct access to the members of an object.
 * ParseText runs nlohmann's SAX parser over the text with a Builder as its handler. The Builder
 * keeps a stack of the open containers, and the top one receives the next value; a key is held
 * until its value arrives. The finished value is moved to the caller only after the whole text has
 * parsed.
 */
#include "platform/serial/Json.h"

#include <functional>
#include <memory>
#include <unordered_map>

#include "platform/core/Errors.h"
#include "platform/serial/Context.h"
#include "platform/serial/Serial.h"

namespace platform::serial {

JsonMembers& Members(Json& object) {
  if (!object.is_object()) throw MisuseError(std::string("serial: Members of a JSON ") + object.type_name());
  return object.get_ref<Json::object_t&>();
}

const JsonMembers& Members(const Json& object) {
  if (!object.is_object()) throw MisuseError(std::string("serial: Members of a JSON ") + object.type_name());
  return object.get_ref<const Json::object_t&>();
}

Json& AppendMember(Json& object, std::string key, Json value) {
  if (object.is_null()) object = Json::object();
  JsonMembers& members = Members(object);
  members.emplace_back(std::move(key), std::move(value));
  // The reference points into the vector of members, so a later append to the same object may
  // invalidate it.
  return members.back().second;
}

const Json* FindMember(const Json& object, std::string_view key) {
  // Checked here because Members would throw, while a lookup in something else than an object
  // simply finds nothing.
  if (!object.is_object()) return nullptr;
  for (const auto& member : Members(object))
    if (member.first == key) return &member.second;
  return nullptr;
}

std::string ToText(const Json& value, int indent) {
  // The replace handler writes U+FFFD for invalid UTF-8 where the default one throws. A negative
  // indent gives a single line.
  return value.dump(indent, ' ', false, Json::error_handler_t::replace);
}

namespace {

// Builds a Json from the parser's events, appending members directly. Objects of up to
// LINEAR_KEYS members look for a duplicate key by a scan; a larger object gets a hash
// index of its keys, so an object of n keys is built in O(n).
class Builder {
 public:
  using number_integer_t = Json::number_integer_t;
  using number_unsigned_t = Json::number_unsigned_t;
  using number_float_t = Json::number_float_t;
  using string_t = Json::string_t;
  using binary_t = Json::binary_t;

  static constexpr std::size_t LINEAR_KEYS = 16;

  explicit Builder(Json& root) : _root(root) {}

  // Returning false from an event stops the parser, true lets it go on.
  bool null() { return Add(Json(nullptr)) != nullptr; }
  bool boolean(bool value) { return Add(Json(value)) != nullptr; }
  bool number_integer(number_integer_t value) { return Add(Json(value)) != nullptr; }
  bool number_unsigned(number_unsigned_t value) { return Add(Json(value)) != nullptr; }
  bool number_float(number_float_t value, const string_t&) { return Add(Json(value)) != nullptr; }
  // Strings and keys are copied, not moved: the lexer reuses its token buffer, and taking
  // it would make the lexer grow a new one character by character for every token.
  bool string(string_t& value) { return Add(Json(value)) != nullptr; }
  bool binary(binary_t& value) { return Add(Json::binary(std::move(value))) != nullptr; }

  bool start_object(std::size_t) { return Open(Json::object()); }
  // One pending key is enough: a nested container is added to its parent under this key by Open,
  // before its own keys arrive and overwrite it.
  bool key(string_t& key) {
    _key = key;
    return true;
  }
  bool end_object() {
    // The container already sits in its parent, so closing it just drops the frame with its index.
    _stack.pop_back();
    return true;
  }
  bool start_array(std::size_t) { return Open(Json::array()); }
  bool end_array() {
    _stack.pop_back();
    return true;
  }

  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& error) {
    std::string_view what = error.what();
    // "[json.exception.parse_error.101] parse error at line 1, column 9: ..."
    if (auto close = what.find("] "); what.starts_with("[json.exception.") && close != std::string_view::npos)
      what.remove_prefix(close + 2);
    // Copied, because the view refers to text owned by the exception.
    _error = std::string(what);
    return false;
  }

  const std::string& Error() const { return _error; }

 private:
  using KeyIndex = std::unordered_multimap<std::size_t, std::size_t>;  // key hash -> member index

  // `value` points into the storage of the parent container. It stays valid because the parent
  // gets no new elements until this frame is popped. `index` is null while the object is small.
  struct Frame {
    Json* value;
    std::unique_ptr<KeyIndex> index;
  };

  bool Open(Json container) {
    // Checked before adding: with 1000 containers open, the next one is refused. The message is
    // set here because no parse_error event brings one.
    if (_stack.size() >= MAX_PARSE_DEPTH) {
      _error = "parse error: nesting deeper than " + std::to_string(MAX_PARSE_DEPTH) + " levels";
      return false;
    }
    Json* added = Add(std::move(container));
    if (!added) return false;
    _stack.push_back({added, nullptr});
    return true;
  }

  Json* Add(Json value) {
    if (_stack.empty()) {
      _root = std::move(value);
      return &_root;
    }
    Frame& top = _stack.back();
    if (top.value->is_array()) {
      auto& items = top.value->get_ref<Json::array_t&>();
      items.push_back(std::move(value));
      return &items.back();
    }
    return AddMember(top, std::move(value));
  }

  // Adds the pending key or, for a duplicate, replaces the value in place. Sixteen members are
  // scanned; the 17th distinct key builds the index over positions 0 to 15, and is then entered
  // itself as 16.
  Json* AddMember(Frame& frame, Json value) {
    JsonMembers& members = frame.value->get_ref<Json::object_t&>();
    if (!frame.index) {
      for (auto& member : members) {
        if (member.first == _key) {
          member.second = std::move(value);
          return &member.second;
        }
      }
      if (members.size() >= LINEAR_KEYS) {
        frame.index = std::make_unique<KeyIndex>();
        frame.index->reserve(members.size() * 2);
        for (std::size_t i = 0; i < members.size(); ++i) frame.index->emplace(Hash(members[i].first), i);
      }
    } else {
      const std::size_t hash = Hash(_key);
      auto [first, last] = frame.index->equal_range(hash);
      for (auto it = first; it != last; ++it) {
        auto& member = members[it->second];
        // Different keys can share a hash, so the text has to be compared as well.
        if (member.first == _key) {
          member.second = std::move(value);
          return &member.second;
        }
      }
    }
    // Must come before the append: size() is still the position of the new member, and _key is
    // moved away on the next line.
    if (frame.index) frame.index->emplace(Hash(_key), members.size());
    members.emplace_back(std::move(_key), std::move(value));
    return &members.back().second;
  }

  static std::size_t Hash(const std::string& key) { return std::hash<std::string_view>{}(key); }

  Json& _root;
  std::vector<Frame> _stack;
  std::string _key;
  std::string _error;
};

}  // namespace

Result ParseText(std::string_view text, Json& out) {
  Json parsed;
  Builder builder(parsed);
  // The last two arguments make text after the value an error and refuse comments.
  const bool ok = Json::sax_parse(text, &builder, Json::input_format_t::json, true, false);
  Result result;
  if (!ok) {
    result.AddError(builder.Error().empty() ? std::string("parse error") : builder.Error());
    return result;
  }
  out = std::move(parsed);
  return result;
}

}  // namespace platform::serial
