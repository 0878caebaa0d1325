#pragma once
// What reading and writing carry along: the result of a population, the read context
// (error sink with the current path) and the write context (output options).
//
// Both contexts have virtual destructors so a layer above can derive its own (the engine's
// template reader resolves references to other objects through one) and a converter
// specialised there can dynamic_cast the context it is handed.
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "platform/serial/Fwd.h"

namespace platform::serial {

// The outcome of a parse or a population: ok, or every error met, each with its path
// ("Boosters.MAGNET: expected number").
class [[nodiscard]] Result {
 public:
  Result() = default;
  explicit Result(std::vector<std::string> errors) : _errors(std::move(errors)) {}

  bool ok() const { return _errors.empty(); }
  explicit operator bool() const { return ok(); }
  // All messages joined with "; "; empty when ok.
  std::string error() const;
  const std::vector<std::string>& Errors() const { return _errors; }

  void AddError(std::string message) { _errors.push_back(std::move(message)); }

 private:
  std::vector<std::string> _errors;
};

class ReadContext {
 public:
  ReadContext() = default;
  virtual ~ReadContext();
  ReadContext(const ReadContext&) = default;
  ReadContext& operator=(const ReadContext&) = default;

  // Records `message` at the current path ("List[2].count: expected number").
  void Error(std::string_view message);
  const std::vector<std::string>& Errors() const { return _errors; }
  std::size_t ErrorCount() const { return _errors.size(); }

  // The current path: keys joined with '.', array indices as "[i]". Empty at the root.
  std::string Path() const;
  std::size_t Depth() const { return _path.size(); }

  // A record member that no key matches exactly is then looked for ignoring ASCII case
  // (the first described field wins when two differ only by case). Off by default.
  bool CaseInsensitiveKeys() const { return _caseInsensitiveKeys; }
  void SetCaseInsensitiveKeys(bool on) { _caseInsensitiveKeys = on; }

  // A new object of `type` for a pointer that the JSON object `in` is read into, where the
  // reader offers one (a layer above makes it through its factories); null when it offers
  // none. See ContextCreatedPointer.
  virtual std::shared_ptr<void> CreateInstance(std::type_index type, const Json& in);

  // Enters a member or an element for as long as the scope lives. The key's characters
  // must outlive the scope (JSON keys and described keys do).
  class [[nodiscard]] Scope {
   public:
    explicit Scope(ReadContext& context) : _context(&context) {}
    ~Scope() {
      if (_context) _context->_path.pop_back();
    }
    Scope(Scope&& other) noexcept : _context(other._context) { other._context = nullptr; }
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;
    Scope& operator=(Scope&&) = delete;

   private:
    ReadContext* _context;
  };
  Scope Enter(std::string_view key) {
    _path.push_back({key, 0, false});
    return Scope(*this);
  }
  Scope Enter(std::size_t index) {
    _path.push_back({{}, index, true});
    return Scope(*this);
  }

 private:
  struct Segment {
    std::string_view key;
    std::size_t index;
    bool isIndex;
  };
  std::vector<Segment> _path;
  std::vector<std::string> _errors;
  bool _caseInsensitiveKeys = false;
};

class WriteContext {
 public:
  WriteContext() = default;
  virtual ~WriteContext();
  WriteContext(const WriteContext&) = default;
  WriteContext& operator=(const WriteContext&) = default;

  // Leave out every record member whose written value is null (members marked
  // KeepWhenNull are always left out when null).
  bool OmitNullMembers() const { return _omitNullMembers; }
  void SetOmitNullMembers(bool omit) { _omitNullMembers = omit; }

  // Whether enums are being written as names: set by a field marked EnumAsName for the
  // duration of its value (containers of enums included), reset by each nested field.
  bool EnumsAsNames() const { return _enumsAsNames; }
  void SetEnumsAsNames(bool asNames) { _enumsAsNames = asNames; }

 private:
  bool _omitNullMembers = false;
  bool _enumsAsNames = false;
};

}  // namespace platform::serial
