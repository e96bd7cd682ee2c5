/*
 * Turns an interface's methods into the members a page sees. Each plain method becomes one member,
 * while a propget and a propput of the same name merge into one property, placed where the first
 * of the two stands. Arguments and results are found by the directions, so the checks must have
 * filled them first. Members point at the interface's Documentation and Parameter objects, so the
 * interface must outlive the returned vector. The other functions map description types and the
 * @callback and @script tags to the type and declaration names the writers print.
 */
#include "bridge/tlb_compiler/page_members.h"

#include <map>

#include "bridge/tlb_compiler/doc_comments.h"

namespace tlbc {
namespace {
const Parameter* resultOf(const Method& method) {
  // The result can only be the last parameter, and only when the checks marked it retval.
  if (method.parameters.empty() || method.parameters.back().direction != "retval") return nullptr;
  return &method.parameters.back();
}

std::vector<const Parameter*> inParameters(const Method& method) {
  std::vector<const Parameter*> parameters;
  for (const Parameter& parameter : method.parameters) {
    if (parameter.direction == "in") parameters.push_back(&parameter);
  }
  return parameters;
}

std::string groupOf(const Documentation& doc) {
  const DocTag* group = doc.tag("group");
  return group ? group->text : std::string();
}

// A property's value type: the read's result, or the write's last argument.
std::string propertyType(const Method& half) {
  // A propget with [out, retval] DATE* gives "Date"; a propput with [in] INT index, [in] BSTR
  // value takes the last parameter, BSTR, giving "string".
  if (const Parameter* result = resultOf(half)) return pageType(result->typeName);
  return half.parameters.empty() ? std::string() : pageType(half.parameters.back().typeName);
}

void addHalf(PageMember& member, const Method& half) {
  (half.kind == "propget" ? member.readable : member.writable) = true;
  // The first non-empty documentation of the two halves becomes the member's, so a property
  // documented only on its write still has text.
  if (member.doc->empty()) member.doc = &half.doc;
}
}  // namespace

std::string pageType(const std::string& descriptionType) {
  if (descriptionType == "BSTR") return "string";
  if (descriptionType == "INT") return "number";
  if (descriptionType == "DATE") return "Date";
  // Every other type, IDispatch among them, is a callback the page passes as a function.
  return "Function";
}

std::string functionType(const Signature& signature) {
  std::string text = "(";
  for (std::size_t i = 0; i < signature.parameters.size(); ++i) {
    text += (i ? ", " : "") + signature.parameters[i].name + ": " + signature.parameters[i].type;
  }
  return text + ") => void";
}

Signature callbackSignature(const Documentation& doc, const std::string& parameter) {
  for (const DocTag& tag : doc.tags) {
    if (tag.name != "callback") continue;
    // Each @callback tag's argument is parsed as a signature and matched by name; with no match
    // the parameter gets a signature without parameters, printed as "() => void".
    Signature signature = parseSignature(tag.argument, tag.line);
    if (signature.name == parameter) return signature;
  }
  return Signature{parameter, {}};
}

std::vector<PageMember> pageMembers(const Interface& interface) {
  std::vector<PageMember> members;
  std::map<std::string, std::size_t> properties;  // name -> index in members
  for (const Method& method : interface.methods) {
    if (method.kind != "method") {
      const auto found = properties.find(method.name);
      // The second half of a property already seen joins the existing member instead of making a
      // new one.
      if (found != properties.end()) {
        addHalf(members[found->second], method);
        continue;
      }
    }
    PageMember member;
    member.name = method.name;
    member.doc = &method.doc;
    member.group = groupOf(method.doc);
    if (method.kind == "method") {
      member.arguments = inParameters(method);
      if (const Parameter* result = resultOf(method)) member.valueType = pageType(result->typeName);
    } else {
      // The read takes the indexes alone; the write takes them and then the value.
      std::vector<const Parameter*> indexes = inParameters(method);
      // A propput with [in] INT index, [in] BSTR value keeps only index, making an indexed
      // property; one with only [in] BSTR value becomes a plain property.
      if (method.kind == "propput" && !indexes.empty()) indexes.pop_back();
      member.kind =
          indexes.empty() ? PageMember::Kind::property : PageMember::Kind::indexedProperty;
      member.arguments = indexes;
      member.valueType = propertyType(method);
      addHalf(member, method);
      // The index is members.size() before the push below, which is where this member will stand.
      properties[method.name] = members.size();
    }
    members.push_back(member);
  }
  for (PageMember& member : members) {
    // A group taken from the first half's doc may be empty while the other half's, now in
    // member.doc, names one.
    if (member.group.empty()) member.group = groupOf(*member.doc);
  }
  return members;
}

std::string scriptName(const Interface& interface) {
  const DocTag* script = interface.doc.tag("script");
  return script ? script->argument : interface.name;
}

std::string syncTypeName(const Interface& interface) {
  std::string name = scriptName(interface);
  // @script nodeJs gives "ZelvoNodeJs"; only an ASCII lower-case first letter is raised.
  if (!name.empty() && name[0] >= 'a' && name[0] <= 'z')
    name[0] = static_cast<char>(name[0] - 'a' + 'A');
  return "Zelvo" + name;
}

std::string asyncTypeName(const Interface& interface) { return syncTypeName(interface) + "Async"; }
}  // namespace tlbc
