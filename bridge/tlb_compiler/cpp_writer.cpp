/*
 * Turns a checked Library into the text of a C++ header. cppHeaderText writes a fixed preamble,
 * then calls writeInterface once per interface in library order. writeInterface emits the IID
 * constant, an X-macro that lists the methods in table order, and an abstract struct expanded from
 * that list. It also emits an override macro for implementers, the method count and a namespace of
 * DISPID constants. The small helpers render each method's C++ name, parameter list and argument
 * list as the strings the X-macro carries. Slot and dispid are written exactly as they stand on
 * each Method, so the numbering must already be done.
 */
#include "bridge/tlb_compiler/cpp_writer.h"

#include <cctype>
#include <set>
#include <sstream>

namespace tlbc {
namespace {
std::string upper(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

// The name the method has in the C++ table: properties as get_/put_ pairs.
std::string cppName(const Method& method) {
  if (method.kind == "propget") return "get_" + method.name;
  if (method.kind == "propput") return "put_" + method.name;
  return method.name;
}

std::string parameterList(const Method& method) {
  std::string list = "(";
  for (std::size_t i = 0; i < method.parameters.size(); ++i) {
    const Parameter& parameter = method.parameters[i];
    // The pointer depth becomes that many stars after the type; for example, IDispatch with depth
    // 2 and name cb renders as "IDispatch** cb".
    list += (i ? ", " : "") + parameter.typeName +
            std::string(static_cast<std::size_t>(parameter.pointerDepth), '*') + " " +
            parameter.name;
  }
  return list + ")";
}

std::string argumentList(const Method& method) {
  std::string list = "(";
  for (std::size_t i = 0; i < method.parameters.size(); ++i)
    list += (i ? ", " : "") + method.parameters[i].name;
  return list + ")";
}

// "3A14C9C0-BC3E-453F-A314-4CE4A0EC81D8" as a GUID initializer; the checks
// have made sure of its shape.
std::string guidInitializer(const std::string& uuid) {
  const std::string hex = upper(uuid);
  // Each part is read at a fixed offset of the 36-character dashed form; for example, part(0, 8)
  // gives "0x3A14C9C0" for the sample above.
  auto part = [&](std::size_t at, std::size_t length) { return "0x" + hex.substr(at, length); };
  std::string bytes;
  // These are the offsets of the last eight bytes, two digits each: 19 and 21 in the fourth group,
  // then 24 to 34 in the fifth, skipping the dash at 23. The sample yields {0xA3, 0x14, 0x4C,
  // 0xE4, 0xA0, 0xEC, 0x81, 0xD8}.
  const std::size_t tail[] = {19, 21, 24, 26, 28, 30, 32, 34};
  for (std::size_t i = 0; i < 8; ++i) bytes += (i ? ", " : "") + part(tail[i], 2);
  return "{" + part(0, 8) + ", " + part(9, 4) + ", " + part(14, 4) + ", {" + bytes + "}}";
}

void writeInterface(std::ostringstream& out, const Interface& interface) {
  const std::string list = "ZELVO_" + upper(interface.name) + "_METHODS";
  out << "// {" << upper(interface.uuid) << "}\n"
      << "inline constexpr GUID IID_" << interface.name << " = " << guidInitializer(interface.uuid)
      << ";\n\n";

  out << "// " << interface.name << "'s methods in table order, each as\n"
      << "// X(slot, dispid, name, (parameters), (arguments)).\n"
      << "#define " << list << "(X)";
  // Methods are listed in vector order, which numberMethods made the slot order, so the struct's
  // virtual functions line up with the table.
  for (const Method& method : interface.methods) {
    out << " \\\n  X(" << method.slot << ", " << method.dispid << ", " << cppName(method) << ", "
        << parameterList(method) << ", " << argumentList(method) << ")";
  }
  out << "\n\n";

  // The pure virtuals come from expanding the list with a temporary macro, which is then
  // undefined. The protected destructor stops deletion through a pointer to the interface.
  out << "#define ZELVO_DECLARE_PURE_(slot, dispid, name, parameters, arguments) \\\n"
      << "  virtual HRESULT name parameters = 0;\n"
      << "struct " << interface.name << " : IUnknown {\n"
      << "  " << list << "(ZELVO_DECLARE_PURE_)\n\n"
      << " protected:\n"
      << "  ~" << interface.name << "() = default;\n"
      << "};\n"
      << "#undef ZELVO_DECLARE_PURE_\n\n";

  out << "// Inside a class that implements " << interface.name
      << ": the declarations of all its methods.\n"
      << "#define ZELVO_" << upper(interface.name) << "_OVERRIDE_(slot, dispid, name, parameters, "
      << "arguments) \\\n"
      << "  HRESULT name parameters override;\n"
      << "#define ZELVO_" << upper(interface.name) << "_OVERRIDES " << list << "(ZELVO_"
      << upper(interface.name) << "_OVERRIDE_)\n\n";

  out << "inline constexpr int k" << interface.name << "MethodCount = " << interface.methods.size()
      << ";\n\n";

  out << "// The page's names of " << interface.name
      << "'s members; a property's read and write share one.\n"
      << "namespace " << interface.name << "Dispid {\n";
  // The read and write of a property share one name and one dispid, so only the first method of
  // each name gets a constant.
  std::set<std::string> written;
  for (const Method& method : interface.methods) {
    if (written.insert(method.name).second)
      out << "inline constexpr DISPID " << method.name << " = " << method.dispid << ";\n";
  }
  out << "}  // namespace " << interface.name << "Dispid\n";
}
}  // namespace

std::string cppHeaderText(const Library& library, const std::string& sourceName) {
  std::ostringstream out;
  out << "// Made by zelvo_tlbc from " << sourceName << "; edit the description, not this file.\n"
      << "#pragma once\n\n"
      << "#include \"platform/com/com.h\"\n\n"
      << "using INT = int;\n";
  for (const Interface& interface : library.interfaces) {
    out << "\n";
    writeInterface(out, interface);
  }
  return out.str();
}
}  // namespace tlbc
