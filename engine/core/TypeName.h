#pragma once
// Readable name of a C++ type ("TavikGames::Marketing::AdsManager"), for messages and default object names.
#include <string>
#include <typeinfo>

namespace engine {

std::string DemangledTypeName(const std::type_info& type);

}  // namespace engine
