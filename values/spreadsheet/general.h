#pragma once

#include <string>

namespace DAZodadeNS::xls {

/// The finite number `x` in the General format. `width` chooses the form and the precision, but is
/// no strict limit. If not even the shortest form fits, the text is made of '#'.
std::string ConvGeneral(double x, int width);

}  // namespace DAZodadeNS::xls
