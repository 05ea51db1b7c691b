// The product executable carried inside the installer (see ProductPayload.cpp).
#pragma once

#include <string_view>

namespace kestrelio {

std::string_view productPayload();

}  // namespace kestrelio
