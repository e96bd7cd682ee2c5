#include "bridge/tlb_compiler/ts_writer.h"

#include <sstream>

#include "bridge/tlb_compiler/page_members.h"

namespace tlbc {
namespace {
std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream stream(text);
  for (std::string line; std::getline(stream, line);) lines.push_back(line);
  return lines;
}

// A comment's text cannot close the comment.
std::string escaped(std::string text) {
  for (std::size_t at = text.find("*/"); at != std::string::npos; at = text.find("*/", at))
    text.replace(at, 2, "*\\/");
  return text;
}

class Writer {
 public:
  void line(const std::string& text = "") { out_ << text << "\n"; }

  void comment(const std::string& indent, const std::vector<std::string>& lines) {
    if (lines.empty()) return;
    line(indent + "/**");
    for (const std::string& text : lines)
      line(indent + (text.empty() ? " *" : " * " + escaped(text)));
    line(indent + " */");
  }

  std::string text() const { return out_.str(); }

 private:
  std::ostringstream out_;
};

void addTagged(std::vector<std::string>& lines, const std::string& prefix,
               const std::string& text) {
  const std::vector<std::string> parts = linesOf(text);
  for (std::size_t i = 0; i < parts.size(); ++i) lines.push_back((i ? "  " : prefix) + parts[i]);
  if (parts.empty()) lines.push_back(prefix);
}

std::vector<std::string> memberComment(const std::string& script, const PageMember& member) {
  const Documentation& doc = *member.doc;
  std::vector<std::string> lines = linesOf(doc.summary);
  bool first = true;
  for (const DocTag& tag : doc.tags) {
    if (tag.name == "group") continue;
    if (first) lines.push_back(""), first = false;
    if (tag.name == "param") addTagged(lines, "@param " + tag.argument + " ", tag.text);
    if (tag.name == "callback")
      addTagged(lines, "@param " + tag.argument.substr(0, tag.argument.find('(')) + " ", tag.text);
    if (tag.name == "returns") addTagged(lines, "@returns ", tag.text);
    if (tag.name == "throws") {
      const std::size_t blank = tag.text.find(' ');
      addTagged(lines,
                "@throws {Error} \"" + script + "." + member.name + " failed with HRESULT " +
                    tag.text.substr(0, blank) + "\": ",
                tag.text.substr(blank + 1));
    }
  }
  return lines;
}

std::string argumentList(const PageMember& member) {
  std::string text;
  for (const Parameter* parameter : member.arguments) {
    if (!text.empty()) text += ", ";
    text += parameter->name + ": ";
    text += parameter->typeName == "IDispatch"
                ? functionType(callbackSignature(*member.doc, parameter->name))
                : pageType(parameter->typeName);
  }
  return text;
}

std::string syncMember(const PageMember& member) {
  const std::string index = member.arguments.empty() ? "" : member.arguments.front()->name;
  switch (member.kind) {
    case PageMember::Kind::method:
      return member.name + "(" + argumentList(member) +
             "): " + (member.valueType.empty() ? "void" : member.valueType) + ";";
    case PageMember::Kind::property:
      return std::string(member.writable ? "" : "readonly ") + member.name + ": " +
             member.valueType + ";";
    case PageMember::Kind::indexedProperty:
      return "readonly " + member.name + ": { " + (member.writable ? "" : "readonly ") + "[" +
             index + ": number]: " + member.valueType + " };";
  }
  return "";
}

// Every member of the promise form is read through a promise; writes go
// through the synchronous form.
std::string asyncMember(const PageMember& member) {
  const std::string index = member.arguments.empty() ? "" : member.arguments.front()->name;
  switch (member.kind) {
    case PageMember::Kind::method:
      return member.name + "(" + argumentList(member) + "): Promise<" +
             (member.valueType.empty() ? "void" : member.valueType) + ">;";
    case PageMember::Kind::property:
      return "readonly " + member.name + ": PromiseLike<" + member.valueType + ">;";
    case PageMember::Kind::indexedProperty:
      return "readonly " + member.name + ": { readonly [" + index + ": number]: Promise<" +
             member.valueType + "> };";
  }
  return "";
}

void writeInterface(Writer& w, const Interface& interface, bool promises) {
  const std::string script = scriptName(interface);
  // The first paragraph; the reference has the rest.
  std::vector<std::string> lines =
      linesOf(interface.doc.summary.substr(0, interface.doc.summary.find("\n\n")));
  lines.push_back("");
  if (promises) {
    lines.push_back(
        "The promise form, `chrome.webview.hostObjects." + script +
        "`: every method gives a promise of its result, and awaiting a property gives its value.");
    lines.push_back("Properties are written through the synchronous form.");
  } else {
    lines.push_back("The synchronous form, `chrome.webview.hostObjects.sync." + script +
                    "`: each call waits until the program has answered.");
  }
  lines.push_back(
      "Failed calls throw an Error whose message is \"" + script +
      ".<name> failed with HRESULT <code>\", followed by \": <reason>\" where the program gives one.");
  w.comment("", lines);
  w.line("interface " + (promises ? asyncTypeName(interface) : syncTypeName(interface)) + " {");
  bool firstMember = true;
  for (const PageMember& member : pageMembers(interface)) {
    if (!firstMember) w.line();
    firstMember = false;
    w.comment("  ", memberComment(script, member));
    w.line("  " + (promises ? asyncMember(member) : syncMember(member)));
  }
  w.line("}");
  w.line();
}

void writeMethodNames(Writer& w, const Interface& interface) {
  w.comment("", {"The names of the methods of `" + scriptName(interface) +
                 "`, for code that calls them by name."});
  w.line("type " + syncTypeName(interface) + "MethodName =");
  std::vector<std::string> names;
  for (const PageMember& member : pageMembers(interface)) {
    if (member.kind == PageMember::Kind::method) names.push_back(member.name);
  }
  for (std::size_t i = 0; i < names.size(); ++i) {
    w.line("  | '" + names[i] + "'" + (i + 1 == names.size() ? ";" : ""));
  }
  w.line();
}

std::vector<std::string> notificationComment(const Notification& notification) {
  std::vector<std::string> lines = linesOf(notification.doc.summary);
  if (!notification.doc.tags.empty()) lines.push_back("");
  for (const DocTag& tag : notification.doc.tags)
    addTagged(lines, "@param " + tag.argument + " ", tag.text);
  return lines;
}

void writeHostObjects(Writer& w, const Library& library) {
  w.comment("",
            {"The host objects in the page, synchronous under `sync`, in promise form beside it."});
  w.line("interface ZelvoHostObjects {");
  for (const Interface& interface : library.interfaces) {
    w.line("  readonly " + scriptName(interface) + ": " + asyncTypeName(interface) + ";");
  }
  w.line("  readonly sync: {");
  for (const Interface& interface : library.interfaces) {
    w.line("    readonly " + scriptName(interface) + ": " + syncTypeName(interface) + ";");
  }
  w.line("  };");
  w.line("}");
  w.line();
  w.line("interface ZelvoWebView {");
  w.line("  readonly hostObjects: ZelvoHostObjects;");
  w.line("}");
  w.line();
  w.comment(
      "",
      {"Present in pages shown by Zelvo; the host objects only in the main frame of its start address."});
  w.line("declare var chrome: {");
  w.line("  readonly webview: ZelvoWebView;");
  w.line("};");
  w.line();
}

void writeNotifications(Writer& w, const Library& library) {
  if (library.notifications.empty()) return;
  w.comment(
      "",
      {"The functions the page defines at the top level of its scripts, for the program to call."});
  w.line("interface ZelvoNotifications {");
  bool first = true;
  for (const Notification& notification : library.notifications) {
    if (!first) w.line();
    first = false;
    w.comment("  ", notificationComment(notification));
    w.line("  " + notification.signature.name + ": " + functionType(notification.signature) + ";");
  }
  w.line("}");
  w.line();
  w.line("interface Window extends ZelvoNotifications {}");
}
}  // namespace

std::string typeScriptText(const Library& library, const std::string& sourceName) {
  Writer w;
  w.line("// The page's view of Zelvo's host objects, made by the build from the");
  w.line("// interface description " + sourceName +
         ": edit the descriptions there, not this file.");
  w.line("// Global declarations: list this file in a tsconfig.json or jsconfig.json, or");
  w.line("// reference it with /// <reference path=\"zelvo-nodejs.d.ts\" />.");
  w.line();
  for (const Interface& interface : library.interfaces) {
    writeInterface(w, interface, false);
    writeInterface(w, interface, true);
    writeMethodNames(w, interface);
  }
  writeHostObjects(w, library);
  writeNotifications(w, library);
  return w.text();
}
}  // namespace tlbc
