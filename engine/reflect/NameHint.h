#pragma once
// Hints for misspelt names in assets: the nearest known name, and what a type has.
#include <string>
#include <string_view>
#include <vector>

namespace eng {

struct TypeInfo;

// The candidate nearest to `name` (letter case ignored; a swap of two neighbours counts as one edit),
// or "" when none is within a typo's distance.
std::string NearestName(std::string_view name, const std::vector<std::string>& candidates);

// `TYPE has no field "NAME"`, the nearest field when one is close, and every field the type takes
// (its own first, then its bases', then "enabled").
std::string UnknownFieldMessage(const TypeInfo& type, std::string_view field);

// `; did you mean "Main"?` for the registered type nearest to a misspelt one, "" when none is close.
std::string TypeNameHint(std::string_view typeName);

}  // namespace eng
