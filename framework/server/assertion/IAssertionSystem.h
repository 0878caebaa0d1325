#pragma once
// Soft assertions: a check compares two values (or tests one boolean), answers whether its
// condition holds and, when the check goes the wrong way, reports it to analytics as the
// error event "ASSERTION_FAILED" with the expected and the received value and the call
// stack. Nothing stops or throws.
//
//   assertion->IsEqual(0, call.errorCode, "Server call failed", EErrorMode::OnFalse);
//
// With OnFalse a check reports when its condition does not hold (the usual assertion);
// with OnTrue when it holds. Object checks compare identity, not value.
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>

namespace framework {

enum class EErrorMode : int32_t { OnTrue = 0, OnFalse = 1 };

class IAssertionSystem {
 public:
  virtual ~IAssertionSystem() = default;

  virtual bool IsEqual(int32_t expected, int32_t received, const std::string& errorMessage, EErrorMode errorMode) = 0;
  // Approximately: the difference is below a millionth of the larger magnitude (or eight
  // times the smallest positive float).
  virtual bool IsEqual(float expected, float received, const std::string& errorMessage, EErrorMode errorMode) = 0;
  virtual bool IsEqual(const std::string& expected, const std::string& received, const std::string& errorMessage,
                       EErrorMode errorMode) = 0;
  virtual bool IsNotEqual(int32_t expected, int32_t received, const std::string& errorMessage,
                          EErrorMode errorMode) = 0;
  virtual bool IsNotEqual(float expected, float received, const std::string& errorMessage, EErrorMode errorMode) = 0;
  virtual bool IsNotEqual(const std::string& expected, const std::string& received, const std::string& errorMessage,
                          EErrorMode errorMode) = 0;
  virtual bool IsTrue(bool received, const std::string& errorMessage, EErrorMode errorMode) = 0;
  virtual bool IsFalse(bool received, const std::string& errorMessage, EErrorMode errorMode) = 0;

  // The same object (or both absent).
  template <class A, class B>
  bool IsEqual(const std::shared_ptr<A>& expected, const std::shared_ptr<B>& received, const std::string& errorMessage,
               EErrorMode errorMode) {
    return CompareObjects(Describe(expected), Describe(received), true, errorMessage, errorMode);
  }
  template <class A, class B>
  bool IsNotEqual(const std::shared_ptr<A>& expected, const std::shared_ptr<B>& received,
                  const std::string& errorMessage, EErrorMode errorMode) {
    return CompareObjects(Describe(expected), Describe(received), false, errorMessage, errorMode);
  }

  // The float comparison of IsEqual.
  static bool Approximately(float a, float b);

 protected:
  struct ObjectText {
    const void* address = nullptr;
    std::string text;  // "null" when absent
  };
  virtual bool CompareObjects(const ObjectText& expected, const ObjectText& received, bool same,
                              const std::string& errorMessage, EErrorMode errorMode) = 0;

  template <class T>
  static ObjectText Describe(const std::shared_ptr<T>& value) {
    if (!value) return {nullptr, "null"};
    if constexpr (std::is_arithmetic_v<T>) return {value.get(), std::to_string(*value)};
    else if constexpr (std::is_convertible_v<const T&, std::string>) return {value.get(), std::string(*value)};
    else return {value.get(), typeid(*value).name()};
  }
};

}  // namespace framework
