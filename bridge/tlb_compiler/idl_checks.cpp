/*
 * Validates a parsed Library and numbers its members. checkInterface checks the uuid and method
 * count of one interface. For each method it fixes every parameter's direction from its
 * attributes, checks type, pointer depth, name and retval position, then checks the property
 * shape. numberMethods then assigns slots and dispatch identifiers and pairs property halves.
 * Interface, parameter and member names, and uuids, are compared in lower case. The first fault
 * throws CompileError, leaving earlier interfaces already numbered.
 */
#include "bridge/tlb_compiler/idl_checks.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <set>

namespace tlbc {
namespace {
const std::set<std::string> knownTypes = {"BSTR", "INT", "DATE", "IDispatch"};

std::string lowered(std::string text) {
  // Only ASCII letters are folded, so the result does not depend on the locale.
  for (char& c : text) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c);
  return text;
}

bool has(const Parameter& parameter, const std::string& attribute) {
  return std::count(parameter.attributes.begin(), parameter.attributes.end(), attribute) > 0;
}

std::string directionOf(const Parameter& parameter) {
  std::set<std::string> seen;
  for (const std::string& attribute : parameter.attributes) {
    if (!seen.insert(attribute).second)
      throw CompileError{parameter.line, "'" + attribute + "' given twice"};
  }
  if (has(parameter, "in") && has(parameter, "out")) {
    throw CompileError{parameter.line, "[in, out] parameters are not supported"};
  }
  if (has(parameter, "retval") && !has(parameter, "out")) {
    throw CompileError{parameter.line, "retval needs out: [out, retval]"};
  }
  // retval takes precedence over out, and out over in; [out, retval] yields "retval".
  if (has(parameter, "retval")) return "retval";
  if (has(parameter, "out")) return "out";
  if (has(parameter, "in")) return "in";
  throw CompileError{parameter.line, "the parameter needs a direction: [in] or [out]"};
}

// An [in] INT, BSTR or DATE is passed by value and an IDispatch by pointer;
// an [out] parameter is one pointer more.
void checkType(const Parameter& parameter) {
  if (!knownTypes.count(parameter.typeName)) {
    throw CompileError{parameter.line, "unknown type '" + parameter.typeName +
                                           "' (BSTR, INT, DATE or IDispatch* expected)"};
  }
  const int byValue = parameter.typeName == "IDispatch" ? 1 : 0;
  // For example, [in] BSTR expects depth 0, [in] IDispatch depth 1 and [out] IDispatch depth 2.
  const int expected = byValue + (parameter.direction == "in" ? 0 : 1);
  if (parameter.pointerDepth != expected) {
    throw CompileError{parameter.line, "'" + parameter.name + "' should be " + parameter.typeName +
                                           std::string(static_cast<std::size_t>(expected), '*')};
  }
}

// The loader's bounds (platform/type_library_file.h), so that every file the
// compiler writes can be loaded.
constexpr std::size_t maximumParameters = 32;
constexpr std::size_t maximumMethods = 4095 - 3;

void checkParameters(Method& method) {
  if (method.parameters.size() > maximumParameters) {
    throw CompileError{method.line,
                       "more than " + std::to_string(maximumParameters) + " parameters"};
  }
  std::set<std::string> names;
  for (std::size_t i = 0; i < method.parameters.size(); ++i) {
    Parameter& parameter = method.parameters[i];
    // The direction is stored on the parameter here, so checkType and every later check that reads
    // direction depend on this running first.
    parameter.direction = directionOf(parameter);
    checkType(parameter);
    // "Value" and "value" count as the same parameter.
    if (!names.insert(lowered(parameter.name)).second) {
      throw CompileError{parameter.line, "parameter '" + parameter.name + "' declared twice"};
    }
    const bool last = i + 1 == method.parameters.size();
    if (parameter.direction == "retval" && !last) {
      throw CompileError{parameter.line, "only the last parameter can be [out, retval]"};
    }
  }
}

void checkPropertyShape(const Method& method) {
  const auto& parameters = method.parameters;
  if (method.kind == "propget") {
    if (parameters.empty() || parameters.back().direction != "retval") {
      throw CompileError{method.line, "a [propget] ends with an [out, retval] parameter"};
    }
    // Every parameter before the retval is an index.
    for (std::size_t i = 0; i + 1 < parameters.size(); ++i) {
      if (parameters[i].direction != "in")
        throw CompileError{parameters[i].line, "a [propget] index is [in]"};
    }
  } else if (method.kind == "propput") {
    if (parameters.empty())
      throw CompileError{method.line, "a [propput] takes the value as an [in] parameter"};
    for (const Parameter& parameter : parameters) {
      if (parameter.direction != "in")
        throw CompileError{parameter.line, "a [propput] takes [in] parameters only"};
    }
  }
}

// The read and the write of a property take the same indexes; the write's
// value has the type the read returns.
void checkPair(const Method& get, const Method& put) {
  const auto& in = get.parameters;
  const auto& out = put.parameters;
  bool fits = in.size() == out.size();
  // Only type names are compared, position by position, not pointer depth. A get of (INT in, BSTR
  // retval) fits a put of (INT, BSTR).
  for (std::size_t i = 0; fits && i < in.size(); ++i) fits = in[i].typeName == out[i].typeName;
  if (!fits) {
    throw CompileError{std::max(get.line, put.line), "the [propget] and [propput] of '" + get.name +
                                                         "' do not take the same types"};
  }
}

// What one name has been declared as so far.
struct Declared {
  const Method* first = nullptr;
  const Method* get = nullptr;
  const Method* put = nullptr;
};

void numberMethods(Interface& interface) {
  std::map<std::string, Declared> byName;
  int nextId = 1;
  for (std::size_t i = 0; i < interface.methods.size(); ++i) {
    Method& method = interface.methods[i];
    // IUnknown occupies slots 0 to 2, so the first method gets slot 3.
    method.slot = static_cast<int>(3 + i);
    Declared& declared = byName[lowered(method.name)];
    // half refers to the get or put record matching this method's kind; a plain method never uses
    // it.
    const Method*& half = method.kind == "propget" ? declared.get : declared.put;
    if (!declared.first) {
      declared.first = &method;
      if (method.kind != "method") half = &method;
      // dispid advances only for a new name: A, get_B, put_B, C receive 1, 2, 2, 3.
      method.dispid = nextId++;
      continue;
    }
    const Method& earlier = *declared.first;
    // A repeat is rejected if either member is a plain method, if this half already exists, or if
    // the spelling differs only in case.
    if (method.kind == "method" || earlier.kind == "method" || half ||
        earlier.name != method.name) {
      throw CompileError{method.line, "'" + method.name + "' is declared twice (first on line " +
                                          std::to_string(earlier.line) + ")"};
    }
    half = &method;
    method.dispid = earlier.dispid;
    // The first of the name was the other half, so both get and put are set by now.
    checkPair(*declared.get, *declared.put);
  }
}

bool isGuid(const std::string& text) {
  if (text.size() != 36) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // These are the dash positions of the 8-4-4-4-12 form; hex digits of either case are accepted.
    const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
    if (dash ? text[i] != '-' : !std::isxdigit(static_cast<unsigned char>(text[i]))) return false;
  }
  return true;
}

void checkInterface(Interface& interface) {
  if (interface.uuid.empty()) throw CompileError{interface.line, "the interface needs [uuid(...)]"};
  if (!isGuid(interface.uuid)) {
    throw CompileError{
        interface.line,
        "'" + interface.uuid + "' is not a uuid (XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX)"};
  }
  if (interface.methods.size() > maximumMethods) {
    throw CompileError{interface.line, "more than " + std::to_string(maximumMethods) + " methods"};
  }
  for (Method& method : interface.methods) {
    checkParameters(method);
    checkPropertyShape(method);
  }
  numberMethods(interface);
}
}  // namespace

void checkAndNumber(Library& library) {
  std::set<std::string> names;
  std::set<std::string> uuids;
  for (Interface& interface : library.interfaces) {
    // Numbering happens before the duplicate check, so a repeated interface is still numbered
    // before the throw.
    checkInterface(interface);
    if (!names.insert(lowered(interface.name)).second ||
        !uuids.insert(lowered(interface.uuid)).second) {
      throw CompileError{interface.line,
                         "interface '" + interface.name + "' repeats a name or uuid"};
    }
  }
}
}  // namespace tlbc
