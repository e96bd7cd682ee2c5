// An interface description as the compiler reads it: a library of
// interfaces deriving from IUnknown, each with its methods in table order,
// and the /// documentation written beside them for page authors.
#pragma once

#include <string>
#include <vector>

namespace tlbc {
// A fault in the description, at a line of it.
struct CompileError {
  int line;
  std::string message;
};

// One /// block: the lines before the first tag form the summary, then
// "@name argument text" tags, each continued by the lines that follow it.
struct DocTag {
  int line = 0;
  std::string name;      // param, returns, throws, callback, group, script, notification
  std::string argument;  // the parameter's or the callback's name, or a signature
  std::string text;      // its lines joined by '\n'
};

struct Documentation {
  int line = 0;
  std::string summary;  // Markdown, lines joined by '\n'
  std::vector<DocTag> tags;

  bool empty() const { return summary.empty() && tags.empty(); }
  const DocTag* tag(const std::string& name, const std::string& argument = "") const {
    for (const DocTag& t : tags) {
      if (t.name == name && (argument.empty() || t.argument == argument)) return &t;
    }
    return nullptr;
  }
};

// A function's shape written in a tag: name(first: type, second: type), the
// types in the page's language (string, number, Date, unions with '|').
struct SignatureParameter {
  std::string name;
  std::string type;
};
struct Signature {
  std::string name;
  std::vector<SignatureParameter> parameters;
};

// A function the page defines and the program calls: documentation only,
// never part of the type library.
struct Notification {
  int line = 0;
  Signature signature;
  Documentation doc;
};

struct Parameter {
  int line = 0;
  std::vector<std::string> attributes;  // in, out, retval as written
  std::string typeName;                 // BSTR, INT, DATE, IDispatch
  int pointerDepth = 0;                 // the number of '*'
  std::string name;
  // Filled by the checks: "in", "out" or "retval".
  std::string direction;
};

struct Method {
  int line = 0;
  std::string kind = "method";  // or "propget", "propput"
  std::string name;
  std::vector<Parameter> parameters;
  Documentation doc;
  // Filled by the checks.
  int dispid = 0;
  int slot = 0;
};

struct Interface {
  int line = 0;
  std::string name;
  std::string uuid;
  std::vector<Method> methods;
  Documentation doc;
};

struct Library {
  std::string name;
  std::vector<Interface> interfaces;
  Documentation doc;
  std::vector<Notification> notifications;
};
}  // namespace tlbc
