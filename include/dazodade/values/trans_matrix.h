#pragma once

#include "dazodade/export.h"
#include "dazodade/values/length.h"

namespace DAZodadeNS {

/// A point of the plane, in whatever unit its user works in.
template <class T>
struct ZRPointT {
  constexpr ZRPointT() = default;
  constexpr ZRPointT(T atX, T atY) : x(atX), y(atY) {}

  bool operator==(const ZRPointT& other) const { return x == other.x && y == other.y; }

  T x{};
  T y{};
};

/// An affine transformation, as in PDF and SVG: (x, y) goes to (ax + cy + e, bx + dy + f).
class ZR_API ZRTransMatrix {
public:
  /// The identity.
  constexpr ZRTransMatrix() = default;
  constexpr ZRTransMatrix(float newA, float newB, float newC, float newD, float newE, float newF)
      : a(newA), b(newB), c(newC), d(newD), e(newE), f(newF) {}

  constexpr void init() { *this = {}; }
  constexpr bool isUnitMatrix() const { return *this == ZRTransMatrix(); }
  constexpr bool operator==(const ZRTransMatrix& other) const = default;

  /// Applies the whole transformation to a point.
  constexpr ZRPointT<float> translate(float x, float y) const {
    return {x * a + y * c + e, x * b + y * d + f};
  }
  constexpr ZRPointT<ZRLength> translate(ZRLength x, ZRLength y) const {
    const ZRPointT<float> point = translate(float{x}, float{y});
    return {point.x, point.y};
  }
  template <class T>
  constexpr ZRPointT<T> translate(const ZRPointT<T>& point) const {
    return translate(point.x, point.y);
  }

  /// This transformation first, then `m`.
  constexpr ZRTransMatrix operator*(const ZRTransMatrix& m) const {
    return {a * m.a + b * m.c, a * m.b + b * m.d,       c * m.a + d * m.c,
            c * m.b + d * m.d, e * m.a + f * m.c + m.e, e * m.b + f * m.d + m.f};
  }
  constexpr ZRTransMatrix& mulRight(const ZRTransMatrix& m) { return *this = *this * m; }
  constexpr ZRTransMatrix& mulLeft(const ZRTransMatrix& m) { return *this = m * *this; }

  /// Inverts the matrix. One that has no inverse becomes the identity, and the result is false.
  bool reverse();

  float a = 1;
  float b = 0;
  float c = 0;
  float d = 1;
  float e = 0;
  float f = 0;
};

}  // namespace DAZodadeNS
