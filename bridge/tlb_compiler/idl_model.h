// An interface description as the compiler reads it: a library of
// interfaces deriving from IUnknown, each with its methods in table order.
#pragma once

#include <string>
#include <vector>

namespace tlbc {
// A fault in the description, at a line of it.
struct CompileError {
  int line;
  std::string message;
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
  // Filled by the checks.
  int dispid = 0;
  int slot = 0;
};

struct Interface {
  int line = 0;
  std::string name;
  std::string uuid;
  std::vector<Method> methods;
};

struct Library {
  std::string name;
  std::vector<Interface> interfaces;
};
}  // namespace tlbc
