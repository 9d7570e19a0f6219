// Finds the object and component fields that a scene left unset, so a hand-edited scene that lost
// a reference says so once when it loads instead of failing in the middle of play.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace moto {

class Component;

/// The names of the component's registered object and component fields that are unset, in
/// registration order, leaving out `optional` ones. Lists and class-wide fields are not checked.
std::vector<std::string> unsetReferences(const Component& component,
                                         std::initializer_list<std::string_view> optional = {});

/// One error line per unset required reference, naming the component, its object and the field.
/// Returns how many were reported.
int reportUnsetReferences(const Component& component, std::initializer_list<std::string_view> optional = {});

}  // namespace moto
