// The interface as a page sees it: methods, and properties made of a read
// and a write, with the page's own types. Shared by the writers of the
// page's declarations and of its reference.
#pragma once

#include <string>
#include <vector>

#include "bridge/tlb_compiler/idl_model.h"

namespace tlbc {
struct PageMember {
  enum class Kind { method, property, indexedProperty };
  Kind kind = Kind::method;
  std::string name;
  const Documentation* doc = nullptr;
  std::vector<const Parameter*>
      arguments;          // a method's [in] parameters; an indexed property's index
  std::string valueType;  // the page's type of the result or the property; "" for none
  bool readable = false;  // properties
  bool writable = false;
  std::string group;
};

// Members in the interface's order; a property stands where its first half does.
std::vector<PageMember> pageMembers(const Interface& interface);

// The page's type for a description type other than IDispatch: string, number or Date.
std::string pageType(const std::string& descriptionType);

// "(first: string, second: number) => void" for a @callback or notification signature.
std::string functionType(const Signature& signature);

// The signature a method's @callback tag gives its parameter.
Signature callbackSignature(const Documentation& doc, const std::string& parameter);

// The interface's name in the page (@script), and the declarations' names for it.
std::string scriptName(const Interface& interface);
std::string syncTypeName(const Interface& interface);   // ZelvoNodeJs for nodeJs
std::string asyncTypeName(const Interface& interface);  // ZelvoNodeJsAsync
}  // namespace tlbc
