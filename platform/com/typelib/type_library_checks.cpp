// The consistency a dispatcher relies on, checked once when a file is read.
#include <set>

#include "platform/com/typelib/type_library_file.h"

namespace platform::typelib {
namespace {
bool isProperty(MemberKind kind) { return kind != MemberKind::method; }

// A [retval] only last; a property read ends in one and takes only [in]
// indexes before it; a property write takes [in] values only.
bool hasFittingParameters(const Member& member) {
  const auto& parameters = member.parameters;
  for (std::size_t i = 0; i < parameters.size(); ++i) {
    const Direction direction = parameters[i].direction;
    const bool last = i + 1 == parameters.size();
    if (direction == Direction::retval && !last) return false;
    if (member.kind == MemberKind::propertyPut && direction != Direction::in) return false;
    if (member.kind == MemberKind::propertyGet &&
        direction != (last ? Direction::retval : Direction::in)) {
      return false;
    }
  }
  return member.kind != MemberKind::propertyPut || !parameters.empty();
}

// Members sharing an identifier are the two halves of one property; members
// with different identifiers have different names.
bool fitTogether(const Member& a, const Member& b) {
  if (a.id != b.id) return !sameName(a.name, b.name);
  return sameName(a.name, b.name) && isProperty(a.kind) && isProperty(b.kind) && a.kind != b.kind;
}

bool isConsistent(const Interface& interface) {
  std::set<unsigned> slots;
  const auto& members = interface.members;
  for (std::size_t i = 0; i < members.size(); ++i) {
    if (!slots.insert(members[i].slot).second || !hasFittingParameters(members[i])) return false;
    for (std::size_t j = i + 1; j < members.size(); ++j) {
      if (!fitTogether(members[i], members[j])) return false;
    }
  }
  return true;
}
}  // namespace

bool isConsistent(const Library& library) {
  const auto& interfaces = library.interfaces;
  for (std::size_t i = 0; i < interfaces.size(); ++i) {
    if (!isConsistent(interfaces[i])) return false;
    for (std::size_t j = i + 1; j < interfaces.size(); ++j) {
      if (interfaces[i].iid == interfaces[j].iid) return false;
    }
  }
  return true;
}
}  // namespace platform::typelib
