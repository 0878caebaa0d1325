/*
 * Converts colours between hex text, RGB, XYZ and Lab, measures how far apart two colours are, and
 * creates objects from templates. ColorDistance chains the conversions from RGB through XYZ to
 * Lab, while Distance compares the RGB channels directly. The functions share no state.
 */
#include "framework/kernel/util/Tools.h"

#include <cctype>
#include <cmath>
#include <cstdlib>

namespace framework {
namespace {

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Two characters of the text as one byte; white space around the digits is allowed, so
// " f" reads as 15.
std::optional<int> HexPair(std::string_view pair) {
  while (!pair.empty() && std::isspace(static_cast<unsigned char>(pair.front()))) pair.remove_prefix(1);
  while (!pair.empty() && std::isspace(static_cast<unsigned char>(pair.back()))) pair.remove_suffix(1);
  // A pair of nothing but white space has no value, rather than counting as 0.
  if (pair.empty()) return std::nullopt;
  int value = 0;
  for (char c : pair) {
    const int digit = HexDigit(c);
    if (digit < 0) return std::nullopt;
    // "1F" gives 1 * 16 + 15 = 31.
    value = value * 16 + digit;
  }
  return value;
}

// The sRGB decoding curve: a straight line near black and a power curve above it.
float Linear(float c) {
  return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
}

// Cube root with a straight line for small values. The two meet at about 0.207, and the line
// avoids the root's steep slope near 0.
float LabF(float t) { return t > 0.008856f ? std::pow(t, 0.33333334f) : 7.787f * t + 0.13793103f; }

}  // namespace

// "FF8000" gives 255, 128 and 0, so about (1, 0.502, 0) with full alpha. Text past the sixth
// character is ignored, and a leading '#' fails as it is no digit.
std::optional<platform::Color> Tools::HexToRGB(std::string_view hex) {
  if (hex.size() < 6) return std::nullopt;
  const auto r = HexPair(hex.substr(0, 2));
  const auto g = HexPair(hex.substr(2, 2));
  const auto b = HexPair(hex.substr(4, 2));
  if (!r || !g || !b) return std::nullopt;
  return platform::Color(*r / 255.0f, *g / 255.0f, *b / 255.0f, 1.0f);
}

// The high four bits give the first digit and the low four the second: 171 becomes "AB". Alpha is
// left out.
std::string Tools::ColorToHex(const Color32& color) {
  static constexpr char DIGITS[] = "0123456789ABCDEF";
  std::string out(6, '0');
  const uint8_t channels[3] = {color.r, color.g, color.b};
  for (int i = 0; i < 3; ++i) {
    out[static_cast<size_t>(2 * i)] = DIGITS[channels[i] >> 4];
    out[static_cast<size_t>(2 * i + 1)] = DIGITS[channels[i] & 0xF];
  }
  return out;
}

int32_t Tools::Distance(const platform::Color& a, const platform::Color& b) {
  // Each difference is cut to a whole number before the sum, so tiny ones count as 0. Black
  // against white gives 3 * 255 = 765.
  auto term = [](float x, float y) { return static_cast<int32_t>(std::fabs(x - y) * 255.0f); };
  return term(a.r, b.r) + term(a.g, b.g) + term(a.b, b.b);
}

platform::Vec3 Tools::RGBToXYZ(const platform::Color& color) {
  // Scaled so that white has a Y of about 100.
  const float r = Linear(color.r) * 100.0f;
  const float g = Linear(color.g) * 100.0f;
  const float b = Linear(color.b) * 100.0f;
  return {0.4124f * r + 0.3576f * g + 0.1805f * b, 0.2126f * r + 0.7152f * g + 0.0722f * b,
          0.0193f * r + 0.1192f * g + 0.9505f * b};
}

Tools::CIE_LAB Tools::XYZToCIE_LAB(const platform::Vec3& xyz) {
  const float fx = LabF(xyz.x);
  const float fy = LabF(xyz.y);
  const float fz = LabF(xyz.z);
  // For black each term is 0.13793103, so L comes out at about 0 and A and B at 0.
  return {116.0f * fy - 16.0f, 500.0f * (fx - fy), 200.0f * (fy - fz)};
}

// A CIE94-style difference. The chroma and hue weights come from the first colour alone, so
// swapping the arguments can change the result.
float Tools::ColorDistance(const platform::Color& a, const platform::Color& b) {
  const CIE_LAB lab1 = XYZToCIE_LAB(RGBToXYZ(a));
  const CIE_LAB lab2 = XYZToCIE_LAB(RGBToXYZ(b));
  const float c1 = std::sqrt(lab1.A * lab1.A + lab1.B * lab1.B);
  const float c2 = std::sqrt(lab2.A * lab2.A + lab2.B * lab2.B);
  const float dL = lab2.L - lab1.L;
  const float dC = c2 - c1;
  const float dE = std::sqrt((lab1.L - lab2.L) * (lab1.L - lab2.L) + (lab1.A - lab2.A) * (lab1.A - lab2.A) +
                             (lab1.B - lab2.B) * (lab1.B - lab2.B));
  // Hue difference is what remains of the squared total after lightness and chroma are taken out.
  // It stays 0 unless the test below holds, and the max keeps a negative number out of the root.
  float dH = 0.0f;
  if (std::sqrt(dE) > std::sqrt(std::fabs(dL)) + std::sqrt(std::fabs(dC)))
    dH = std::sqrt(std::max(0.0f, dE * dE - dL * dL - dC * dC));
  // The more saturated the first colour, the less chroma and hue differences count: a c1 of 20
  // gives divisors of 1.9 and 1.3.
  const float sC = 1.0f + 0.045f * c1;
  const float sH = 1.0f + 0.015f * c1;
  return std::sqrt(dL * dL + (dC / sC) * (dC / sC) + (dH / sH) * (dH / sH));
}

platform::SceneObject* Tools::Instantiate(const platform::Template& t, platform::Transform* parent,
                                          const platform::Vec3& position, const platform::Quat& rotation,
                                          bool worlPositionStays) {
  platform::SceneObject* copy = platform::Instantiate(t, position, rotation);
  // The copy is placed first and attached afterwards, so `worlPositionStays` matters only when
  // there is a parent. A null copy is returned as it is.
  if (copy && parent) copy->GetTransform().SetParent(parent, worlPositionStays);
  return copy;
}

}  // namespace framework
