#include "dazodade/values/trans_matrix.h"

namespace DAZodadeNS {
namespace {

// Products of floats are exact in a double, so this is 0 only when it truly is.
double determinant(double topLeft, double topRight, double bottomLeft, double bottomRight) {
  return topLeft * bottomRight - topRight * bottomLeft;
}

}  // namespace

bool ZRTransMatrix::reverse() {
  const double scale = determinant(a, b, c, d);
  if (scale == 0) {
    init();
    return false;
  }
  // Adding 0 turns -0, which would be written with its sign, into 0.
  const auto scaled = [scale](double x) { return static_cast<float>(x / scale + 0.0); };
  *this = {scaled(d),
           scaled(-b),
           scaled(-c),
           scaled(a),
           scaled(determinant(c, d, e, f)),
           scaled(determinant(e, f, a, b))};
  return true;
}

}  // namespace DAZodadeNS
