#pragma once
// Late-bound calls by member name, with Variant arguments and results: the
// member is looked up, called, and a failure raised as its runtime error.
#include <cstdint>
#include <span>
#include <string_view>

#include "Dispatch.h"
#include "Variant.h"

namespace com {

// Calls a member by name and raises the runtime error of a failure.
Variant CallByName(IDispatch& object, std::string_view name, uint16_t kinds, std::span<Variant> args);
Variant GetProperty(IDispatch& object, std::string_view name);
void LetProperty(IDispatch& object, std::string_view name, Variant value);

}  // namespace com
