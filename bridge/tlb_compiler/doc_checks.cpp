/*
 * Enforces the /// documentation rules on a parsed Library in two passes. checkDocumentation
 * rejects tags that do not fit where they stand; checkDocumentationComplete rejects missing
 * documentation. Both throw CompileError at the first fault, carrying the line of the offending
 * tag or declaration. The helpers compare parameter direction strings such as "in" and "retval",
 * so directions must already be set on every Parameter. The completeness pass also treats the
 * earlier half of a property pair as the one that carries the documentation.
 */
#include "bridge/tlb_compiler/doc_checks.h"

#include <algorithm>
#include <set>

#include "bridge/tlb_compiler/doc_comments.h"

namespace tlbc {
namespace {
const Parameter* findParameter(const Method& method, const std::string& name) {
  for (const Parameter& parameter : method.parameters) {
    // Only [in] parameters match, so a @param or @callback naming an [out] or retval parameter is
    // rejected.
    if (parameter.name == name && parameter.direction == "in") return &parameter;
  }
  return nullptr;
}

// "0x8000FFFF rest": the HRESULT as the page's exception text shows it.
bool startsWithCode(const std::string& text) {
  // Requires "0x", eight digits, then a blank at index 10. "0x8000FFFF rest" passes, but lowercase
  // digits fail, and so does "0x8000FFFF" with nothing after it.
  if (text.size() < 11 || text.compare(0, 2, "0x") != 0 || text[10] != ' ') return false;
  return std::all_of(text.begin() + 2, text.begin() + 10,
                     [](char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'); });
}

// Only a last parameter with direction retval counts as a result.
bool returnsValue(const Method& method) {
  return !method.parameters.empty() && method.parameters.back().direction == "retval";
}

void allowOnly(const Documentation& doc, const std::set<std::string>& allowed,
               const std::string& where) {
  for (const DocTag& tag : doc.tags) {
    if (!allowed.count(tag.name))
      throw CompileError{tag.line, "@" + tag.name + " does not belong to " + where};
  }
}

void checkOnce(const Documentation& doc, const std::string& name,
               const std::string& argument = "") {
  int count = 0;
  for (const DocTag& tag : doc.tags) {
    // Only tags with the same name and the same argument are counted, so @param tags for different
    // parameters may coexist. The error points at the second copy.
    if (tag.name == name && tag.argument == argument && ++count == 2) {
      throw CompileError{tag.line,
                         "@" + name + (argument.empty() ? "" : " " + argument) + " given twice"};
    }
  }
}

void checkMethodTags(const Method& method) {
  const Documentation& doc = method.doc;
  // @throws is not passed to checkOnce, so a method may carry several.
  allowOnly(doc, {"param", "returns", "throws", "callback", "group"}, "a method");
  for (const DocTag& tag : doc.tags) {
    if (tag.name == "param") {
      if (!findParameter(method, tag.argument)) {
        throw CompileError{tag.line, "@param " + tag.argument + ": '" + method.name +
                                         "' has no [in] parameter of that name"};
      }
      // This runs for each @param tag and rescans the whole list; the first duplicate found
      // throws.
      checkOnce(doc, "param", tag.argument);
    } else if (tag.name == "callback") {
      // The argument is a whole signature; only its name is matched against the method's [in]
      // IDispatch parameters here.
      const Signature signature = parseSignature(tag.argument, tag.line);
      const Parameter* parameter = findParameter(method, signature.name);
      if (!parameter || parameter->typeName != "IDispatch") {
        throw CompileError{tag.line, "@callback " + signature.name + ": '" + method.name +
                                         "' has no IDispatch* parameter of that name"};
      }
    } else if (tag.name == "throws" && !startsWithCode(tag.text)) {
      throw CompileError{
          tag.line, "@throws starts with the code the page sees: 0x and eight hexadecimal digits"};
    } else if (tag.name == "returns" && !returnsValue(method)) {
      throw CompileError{tag.line,
                         "@returns: '" + method.name + "' has no [out, retval] parameter"};
    }
  }
  // @returns and @group may each appear at most once per method.
  checkOnce(doc, "returns");
  checkOnce(doc, "group");
}

void checkNotifications(const Library& library) {
  std::set<std::string> names;
  for (const Notification& notification : library.notifications) {
    // Notification names must be unique across the whole library, compared exactly.
    if (!names.insert(notification.signature.name).second) {
      throw CompileError{notification.line,
                         "notification '" + notification.signature.name + "' documented twice"};
    }
    allowOnly(notification.doc, {"param"}, "a notification");
    // allowOnly has already ensured that every remaining tag is a @param.
    for (const DocTag& tag : notification.doc.tags) {
      const auto& parameters = notification.signature.parameters;
      if (std::none_of(parameters.begin(), parameters.end(),
                       [&](const auto& p) { return p.name == tag.argument; })) {
        throw CompileError{tag.line, "@param " + tag.argument + ": '" +
                                         notification.signature.name +
                                         "' has no parameter of that name"};
      }
      checkOnce(notification.doc, "param", tag.argument);
    }
  }
}

// The read and the write of a property are documented once, on the first.
const Method* propertyHalfBefore(const Interface& interface, const Method& method) {
  // The scan runs in declaration order and stops at the method itself, so only an earlier property
  // member of the same name is returned.
  for (const Method& other : interface.methods) {
    if (&other == &method) return nullptr;
    if (other.name == method.name && other.kind != "method") return &other;
  }
  return nullptr;
}

void checkComplete(const Interface& interface, const Method& method) {
  const Method* first = propertyHalfBefore(interface, method);
  if (first) {
    // A second half carrying any documentation is rejected, and the message cites the first half's
    // doc line.
    if (!method.doc.empty()) {
      throw CompileError{method.doc.line, "property '" + method.name + "' is documented on line " +
                                              std::to_string(first->doc.line) + " already"};
    }
    return;
  }
  const Documentation& doc = method.doc;
  if (doc.summary.empty())
    throw CompileError{method.line, "'" + method.name + "' needs a /// summary"};
  const DocTag* group = doc.tag("group");
  if (!group) throw CompileError{doc.line, "'" + method.name + "' needs a @group"};
  // The method's @group text must equal the text of one of the interface's @group tags exactly.
  const auto& declared = interface.doc.tags;
  const bool listed = std::any_of(declared.begin(), declared.end(), [&](const DocTag& tag) {
    return tag.name == "group" && tag.text == group->text;
  });
  if (!listed)
    throw CompileError{group->line,
                       "group '" + group->text + "' is not among the interface's @group tags"};
  // Properties stop here, after the summary and group checks, because @param is forbidden on them.
  if (method.kind != "method") return;  // a property's type and index speak for it
  for (const Parameter& parameter : method.parameters) {
    if (parameter.direction != "in") continue;
    // An IDispatch parameter needs a @callback whose signature name matches it; every other [in]
    // parameter needs a @param of its name.
    if (parameter.typeName == "IDispatch") {
      const bool described = std::any_of(doc.tags.begin(), doc.tags.end(), [&](const DocTag& tag) {
        return tag.name == "callback" &&
               parseSignature(tag.argument, tag.line).name == parameter.name;
      });
      if (!described)
        throw CompileError{doc.line,
                           "'" + method.name + "' needs @callback " + parameter.name + "(...)"};
    } else if (!doc.tag("param", parameter.name)) {
      throw CompileError{doc.line, "'" + method.name + "' needs @param " + parameter.name};
    }
  }
  // A method whose last parameter is [out, retval] must describe its result.
  if (returnsValue(method) && !doc.tag("returns")) {
    throw CompileError{doc.line, "'" + method.name + "' needs @returns"};
  }
}
}  // namespace

void checkDocumentation(const Library& library) {
  // The empty allowed set means the library's own documentation may carry no tags at all.
  allowOnly(library.doc, {}, "the library");
  for (const Interface& interface : library.interfaces) {
    allowOnly(interface.doc, {"script", "group"}, "an interface");
    for (const Method& method : interface.methods) {
      // @param on a property is reported here, before checkMethodTags could give its own,
      // different message.
      if (method.kind != "method" && method.doc.tag("param")) {
        throw CompileError{method.doc.tag("param")->line,
                           "a property's index and value are described in its summary"};
      }
      checkMethodTags(method);
    }
  }
  checkNotifications(library);
}

void checkDocumentationComplete(const Library& library) {
  for (const Interface& interface : library.interfaces) {
    // Each interface is checked for @script before any of its methods, so that gap is reported
    // first.
    if (!interface.doc.tag("script")) {
      throw CompileError{interface.line, "interface '" + interface.name +
                                             "' needs /// @script <the page's name for it>"};
    }
    for (const Method& method : interface.methods) checkComplete(interface, method);
  }
}
}  // namespace tlbc
