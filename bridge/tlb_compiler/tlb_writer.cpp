#include "bridge/tlb_compiler/tlb_writer.h"

#include <cctype>

#include <nlohmann/json.hpp>

namespace tlbc {
namespace {
using Json = nlohmann::ordered_json;

std::string upper(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

Json parameterJson(const Parameter& parameter) {
  return {
      {"name", parameter.name}, {"type", parameter.typeName}, {"direction", parameter.direction}};
}

Json methodJson(const Method& method) {
  Json parameters = Json::array();
  for (const Parameter& parameter : method.parameters)
    parameters.push_back(parameterJson(parameter));
  return {{"name", method.name},
          {"kind", method.kind},
          {"dispid", method.dispid},
          {"slot", method.slot},
          {"params", parameters}};
}

Json interfaceJson(const Interface& interface) {
  Json members = Json::array();
  for (const Method& method : interface.methods) members.push_back(methodJson(method));
  return {{"name", interface.name}, {"uuid", upper(interface.uuid)}, {"members", members}};
}
}  // namespace

std::string typeLibraryText(const Library& library) {
  Json interfaces = Json::array();
  for (const Interface& interface : library.interfaces)
    interfaces.push_back(interfaceJson(interface));
  const Json file = {{"format", "zelvo-type-library"},
                     {"version", 1},
                     {"library", library.name},
                     {"interfaces", interfaces}};
  return file.dump(2) + "\n";
}
}  // namespace tlbc
