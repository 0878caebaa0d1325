/*
 * Evaluates a comparison, returns its plain result and, if the error mode asks for it, reports it
 * as an analytics event. The public checks just form the condition and the expected and received
 * texts; Check alone decides whether to report and sends the event. The mode never changes the
 * returned value. Settings and provider may both be null: without settings reporting counts as
 * switched on, without a provider nothing is sent.
 */
#include "framework/server/assertion/AssertionSystem.h"

#include <execinfo.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "framework/services/analytics/IAnalyticsProvider.h"
#include "platform/di/Container.h"
#include "platform/engine/ComponentRegistration.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/ResourceLoading.h"

namespace framework {
namespace {

// Gives the shortest text that reads back as the same float: 0.1f becomes "0.1", where
// std::to_string would give "0.100000".
std::string FloatText(float value) {
  char buffer[32];
  const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
  return error == std::errc() ? std::string(buffer, end) : std::to_string(value);
}

std::string BoolText(bool value) { return value ? "True" : "False"; }

std::string CallStack() {
  constexpr int DEPTH = 24;
  void* frames[DEPTH];
  const int count = backtrace(frames, DEPTH);
  char** symbols = backtrace_symbols(frames, count);
  // backtrace_symbols returns null when it cannot allocate its result; the report then goes out
  // without a stack.
  if (!symbols) return "unavailable";
  std::string stack;
  for (int i = 1; i < count; ++i) stack += std::string(symbols[i]) + "\n";  // without this function
  // The array and its strings are one allocation, so this single free releases both and the
  // strings must not be freed one by one.
  std::free(symbols);
  return stack;
}

// The expected text: the value with OnFalse, "Not " before it with OnTrue.
std::string Expected(const std::string& value, EErrorMode mode) {
  return mode == EErrorMode::OnTrue ? "Not " + value : value;
}

}  // namespace

// The tolerance grows with the larger magnitude: near 1000 it is about 0.001, so 1000 and
// 1000.0005 are equal and 1000 and 1000.01 are not. Near zero it almost vanishes, so 0 and 1e-7
// differ. The tiny floor keeps it above zero, without which the strict comparison would find 0
// unequal to 0. NaN is equal to nothing.
bool IAssertionSystem::Approximately(float a, float b) {
  const float tolerance =
      std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), std::numeric_limits<float>::denorm_min() * 8);
  return std::fabs(b - a) < tolerance;
}

AssertionSystem::AssertionSystem(std::shared_ptr<const AssertionSystemSettings> settings,
                                 std::shared_ptr<IAnalyticsProvider> analyticsProvider)
    : _settings(std::move(settings)), _analyticsProvider(std::move(analyticsProvider)) {}

// Replaces what the constructor was given, with null for whatever the container has not bound.
void AssertionSystem::Inject(platform::di::Container& container) {
  _settings = container.TryResolve<AssertionSystemSettings>();
  _analyticsProvider = container.TryResolve<IAnalyticsProvider>();
}

bool AssertionSystem::Check(bool condition, const std::string& expected, const std::string& received,
                            const std::string& errorMessage, EErrorMode errorMode) {
  // OnFalse reports a condition that failed, the other mode one that held. IsEqual(3, 3) with
  // OnTrue therefore reports "Expected: Not 3 Received: 3" and still returns true.
  const bool report = errorMode == EErrorMode::OnFalse ? !condition : condition;
  const bool send = !_settings || _settings->SendAnalyticOnError;
  // The message and call stack are built inside this branch, so a check that reports nothing does
  // not pay for walking the stack.
  if (report && send && _analyticsProvider)
    _analyticsProvider->SendEvent(std::make_shared<ErrorEvent>(
        EVENT_NAME, ErrorEvent::ESeverity::Debug,
        errorMessage + "\nExpected: " + expected + " Received: " + received + "\nStack: " + CallStack()));
  return condition;
}

bool AssertionSystem::IsEqual(int32_t expected, int32_t received, const std::string& errorMessage,
                              EErrorMode errorMode) {
  return Check(expected == received, Expected(std::to_string(expected), errorMode), std::to_string(received),
               errorMessage, errorMode);
}

bool AssertionSystem::IsEqual(float expected, float received, const std::string& errorMessage, EErrorMode errorMode) {
  return Check(Approximately(expected, received), Expected(FloatText(expected), errorMode), FloatText(received),
               errorMessage, errorMode);
}

bool AssertionSystem::IsEqual(const std::string& expected, const std::string& received,
                              const std::string& errorMessage, EErrorMode errorMode) {
  return Check(expected == received, Expected(expected, errorMode), received, errorMessage, errorMode);
}

bool AssertionSystem::IsNotEqual(int32_t expected, int32_t received, const std::string& errorMessage,
                                 EErrorMode errorMode) {
  return Check(expected != received, Expected(std::to_string(expected), errorMode), std::to_string(received),
               errorMessage, errorMode);
}

bool AssertionSystem::IsNotEqual(float expected, float received, const std::string& errorMessage,
                                 EErrorMode errorMode) {
  // Uses the same tolerance as IsEqual, so two floats a rounding error apart do not count as
  // different.
  return Check(!Approximately(expected, received), "NOT " + Expected(FloatText(expected), errorMode),
               FloatText(received), errorMessage, errorMode);
}

bool AssertionSystem::IsNotEqual(const std::string& expected, const std::string& received,
                                 const std::string& errorMessage, EErrorMode errorMode) {
  return Check(expected != received, Expected(expected, errorMode), received, errorMessage, errorMode);
}

bool AssertionSystem::IsTrue(bool received, const std::string& errorMessage, EErrorMode errorMode) {
  // The expected text names the value that would have caused no report: "true" with OnFalse,
  // "false" with OnTrue.
  return Check(received, errorMode == EErrorMode::OnFalse ? "true" : "false", BoolText(received), errorMessage,
               errorMode);
}

bool AssertionSystem::IsFalse(bool received, const std::string& errorMessage, EErrorMode errorMode) {
  return Check(!received, errorMode == EErrorMode::OnFalse ? "false" : "true", BoolText(received), errorMessage,
               errorMode);
}

bool AssertionSystem::CompareObjects(const ObjectText& expected, const ObjectText& received, bool same,
                                     const std::string& errorMessage, EErrorMode errorMode) {
  // Compares identity, not content: two objects with the same text at different addresses are not
  // the same. The texts serve the report alone.
  const bool identical = expected.address == received.address;
  const std::string expectedText =
      same ? Expected(expected.text, errorMode) : "Not " + Expected(expected.text, errorMode);
  return Check(same ? identical : !identical, expectedText, received.text, errorMessage, errorMode);
}

void DiAssertionSystemInstaller::InstallBindings(platform::di::Container& container) {
  // Binds a copy, so later changes to the installer's own settings do not reach the system; with
  // none set, the defaults of AssertionSystemSettings apply.
  container.Bind<AssertionSystemSettings>().FromInstance(
      settings ? std::make_shared<AssertionSystemSettings>(*settings) : std::make_shared<AssertionSystemSettings>());
  container.BindInterfacesAndSelfTo<AssertionSystem>().AsSingle();
}

void RegisterAssertionComponents() {
  platform::ComponentRegistry::Register<DiAssertionSystemInstaller>("DiAssertionSystemInstaller");
}

}  // namespace framework
