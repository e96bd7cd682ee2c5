/*
 * Writes the Markdown reference for page authors from the checked library. For each interface it
 * writes a title, the summary, a table of contents and a fixed section on calling the object,
 * value conversions and the standard errors, then each member under its group with its arguments,
 * result and errors. The notifications close the text once for the whole library. Members come
 * from pageMembers and are ordered by grouped, which writeContents and text both call, so the
 * tables and the sections keep the same order. Everything goes into out_ through line, and text
 * trims the blank lines left at the end.
 */
#include "bridge/tlb_compiler/reference_writer.h"

#include <map>
#include <sstream>

#include "bridge/tlb_compiler/page_members.h"

namespace tlbc {
namespace {
// The page's exception texts for the bridge's standard failures.
constexpr const char* kBadCount = "0x8002000E";
constexpr const char* kMismatch = "0x80020005";
constexpr const char* kOverflow = "0x8002000A";

std::string code(const std::string& text) { return "`" + text + "`"; }

// One line for a table cell, its '|' kept from ending the cell (also inside code).
std::string oneLine(std::string text) {
  // Newlines become blanks because a table row must stay on one Markdown line.
  for (char& c : text) {
    if (c == '\n') c = ' ';
  }
  // The search resumes two places on because the replacement "\|" is two characters long: "a|b"
  // becomes "a\|b" and that '|' is not found again.
  for (std::size_t at = text.find('|'); at != std::string::npos; at = text.find('|', at + 2))
    text.replace(at, 1, "\\|");
  return text;
}

// The heading anchor a Markdown renderer makes: lower case, blanks as '-',
// everything but letters, digits, '-' and '_' left out.
std::string anchorOf(const std::string& heading) {
  // "Calling nodeJs" gives "calling-nodejs", and "`play(url)`" gives "playurl", since backticks
  // and parentheses are dropped.
  std::string anchor;
  for (char c : heading) {
    if (c >= 'A' && c <= 'Z')
      anchor += static_cast<char>(c - 'A' + 'a');
    else if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_')
      anchor += c;
    else if (c == ' ')
      anchor += '-';
  }
  return anchor;
}

// The summary's first sentence, for the tables of contents.
std::string firstSentence(const std::string& summary) {
  // Only the first paragraph counts: "Plays a file. Stops the last one." gives "Plays a file.",
  // and a paragraph without ". " is kept whole.
  const std::string paragraph = summary.substr(0, summary.find("\n\n"));
  const std::size_t end = paragraph.find(". ");
  return oneLine(end == std::string::npos ? paragraph : paragraph.substr(0, end + 1));
}

// A text ended like a sentence.
std::string sentence(std::string text) {
  // Used for @returns and @throws texts, which may be written without a closing full stop.
  if (!text.empty() && text.back() != '.') text += '.';
  return text;
}

std::string joinedNames(const std::vector<std::string>& names) {
  std::string text;
  for (std::size_t i = 0; i < names.size(); ++i) {
    // Three names come out as "`a`, `b` or `c`", two as "`a` or `b`".
    if (i) text += i + 1 == names.size() ? " or " : ", ";
    text += code(names[i]);
  }
  return text;
}

std::string heading(const PageMember& member) {
  // A property is headed by its name alone; a method also lists its argument names, e.g.
  // "`play(url, start)`", and the same text is what anchorOf turns into its link.
  if (member.kind != PageMember::Kind::method) return code(member.name);
  std::string text = member.name + "(";
  for (std::size_t i = 0; i < member.arguments.size(); ++i)
    text += (i ? ", " : "") + member.arguments[i]->name;
  return code(text + ")");
}

std::string argumentType(const PageMember& member, const Parameter& parameter) {
  // A callback's type comes from its @callback signature, e.g. "function (state: string)"; oneLine
  // escapes the '|' of union types inside it.
  if (parameter.typeName != "IDispatch") return code(pageType(parameter.typeName));
  const Signature signature = callbackSignature(*member.doc, parameter.name);
  std::string text = "function (";
  for (std::size_t i = 0; i < signature.parameters.size(); ++i) {
    text += (i ? ", " : "") + signature.parameters[i].name + ": " + signature.parameters[i].type;
  }
  return oneLine(code(text + ")"));
}

std::string argumentText(const PageMember& member, const Parameter& parameter) {
  // The first matching tag wins; a @callback argument is a whole signature, so it is matched by
  // the parameter's name followed by '('.
  for (const DocTag& tag : member.doc->tags) {
    if (tag.name == "param" && tag.argument == parameter.name) return oneLine(tag.text);
    if (tag.name == "callback" && tag.argument.starts_with(parameter.name + "("))
      return oneLine(tag.text);
  }
  return "";
}

class Reference {
 public:
  Reference(const Library& library, std::string sourceName)
      : library_(library), sourceName_(std::move(sourceName)) {}
  std::string text();

 private:
  // line() with no text writes the blank line that separates Markdown blocks.
  void line(const std::string& text = "") { out_ << text << "\n"; }
  void writeContents(const Interface& interface, const std::vector<PageMember>& members);
  void writeCalling(const Interface& interface);
  void writeMember(const std::string& script, const PageMember& member);
  void writeErrors(const std::string& script, const PageMember& member);
  void writeNotifications();

  const Library& library_;
  std::string sourceName_;
  std::ostringstream out_;
};

// The groups in the order the interface lists them, then any other in the
// order its first member comes.
std::vector<std::pair<std::string, std::vector<const PageMember*>>> grouped(
    const Interface& interface, const std::vector<PageMember>& members) {
  std::vector<std::pair<std::string, std::vector<const PageMember*>>> groups;
  // Groups named by the interface's @group tags come first, in tag order; a member without @group
  // falls into a group whose name is empty.
  for (const DocTag& tag : interface.doc.tags) {
    if (tag.name == "group") groups.push_back({tag.text, {}});
  }
  for (const PageMember& member : members) {
    auto found = groups.begin();
    while (found != groups.end() && found->first != member.group) ++found;
    if (found == groups.end()) found = groups.insert(groups.end(), {member.group, {}});
    found->second.push_back(&member);
  }
  // A group the interface names but no member uses is dropped, so no empty heading or table is
  // written.
  std::erase_if(groups, [](const auto& group) { return group.second.empty(); });
  return groups;
}

void Reference::writeContents(const Interface& interface, const std::vector<PageMember>& members) {
  line("## Contents");
  line();
  // The link target is built from the same words as the "## Calling `name`" heading of
  // writeCalling, whose backticks anchorOf drops.
  line("- [Calling `" + scriptName(interface) + "`](#" +
       anchorOf("Calling " + scriptName(interface)) + ")");
  for (const auto& [group, groupMembers] : grouped(interface, members)) {
    line("- [" + group + "](#" + anchorOf(group) + ")");
  }
  // "#notifications" is the anchor of the "## Notifications" heading that writeNotifications
  // writes.
  if (!library_.notifications.empty()) line("- [Notifications](#notifications)");
  line();
  for (const auto& [group, groupMembers] : grouped(interface, members)) {
    line("| " + group + " | |");
    line("|---|---|");
    for (const PageMember* member : groupMembers) {
      const std::string title = heading(*member);
      // Each row links to the member's heading, whose anchor anchorOf derives from the same title
      // heading gives.
      line("| [" + title + "](#" + anchorOf(title) + ") | " + firstSentence(member->doc->summary) +
           " |");
    }
    line();
  }
}

// Fixed text, the same for each interface but for the script name, written by text between the
// contents and the groups.
void Reference::writeCalling(const Interface& interface) {
  const std::string script = scriptName(interface);
  line("## Calling `" + script + "`");
  line();
  line(
      "The object exists in two forms. The synchronous one waits for each call and gives its result directly:");
  line();
  line("```js");
  line("const " + script + " = chrome.webview.hostObjects.sync." + script + ";");
  line(script + ".setVolume(80);");
  line("const volume = " + script + ".getVolume();   // 80");
  line("```");
  line();
  line("The promise form gives a promise for every call, and awaiting a property gives its value:");
  line();
  line("```js");
  line("const " + script + "Async = chrome.webview.hostObjects." + script + ";");
  line("const volume = await " + script + "Async.getVolume();");
  line("```");
  line();
  line("Properties are written through the synchronous form: `" + script + ".<property> = value`.");
  line();
  line(
      "Both forms exist only in the main frame of the page at the start address. Anywhere else, in a frame or "
      "on another address, the page has no `" +
      script +
      "`, and usually no `chrome.webview` at all: a page that "
      "also runs in an ordinary browser should check for them. The TypeScript declarations of both forms are in "
      "`zelvo-nodejs.d.ts` beside this reference.");
  line();
  line("### Values");
  line();
  line("| declared as | your page passes | your page receives |");
  line("|---|---|---|");
  line(
      "| `number` | an integer from -2147483648 to 2147483647. A fraction is rounded to the nearest integer (a half to the even one), a string holding a number is read as that number, `true` is -1 and `false` 0 | an integer |");
  line(
      "| `string` | a string; a number or a boolean is passed as its text (`true` as \"True\") | a string |");
  line("| `Date` | a `Date` | a `Date` |");
  line(
      "| `function` | a function, which the program calls later, never during the call that passed it | — |");
  line();
  line(
      "A method without a result gives `undefined`. Arguments are passed in order and all of them are needed: "
      "there are no optional arguments.");
  line();
  line("### Errors");
  line();
  line("A call that fails throws an `Error` (the promise form rejects with it) whose `message` is");
  line();
  line("    " + script + ".<name> failed with HRESULT <code>");
  line();
  line(
      "where `<code>` is eight hexadecimal digits; where the program says why, `: ` and its reason follow. "
      "The codes every call can give:");
  line();
  line("| code | what was wrong |");
  line("|---|---|");
  // The codes come from the constants above, which writeErrors also uses, so the general table and
  // each member's list show the same codes.
  line(std::string("| `") + kBadCount +
       "` | the call had more or fewer arguments than the method takes |");
  line(
      std::string("| `") + kMismatch +
      "` | an argument cannot become the declared type: `null` or `undefined` for a string, a number or a function; a string that is no number where a number is declared; anything but a function for a callback |");
  line(std::string("| `") + kOverflow +
       "` | a number outside -2147483648 … 2147483647 where an integer is declared |");
  line("| `0x80020006` | a property written that the object does not have |");
  line();
  line(
      "The methods that can fail for reasons of their own say so below. Two mistakes are caught in the page before "
      "anything reaches the program: a name the object does not have reads as `undefined` (so calling it throws "
      "a `TypeError`), and an argument that is an object or an array other than a `Date` or a function throws "
      "`TypeError: " +
      script + ": arguments can be numbers, strings, booleans, null, dates or functions`.");
  line();
}

void Reference::writeErrors(const std::string& script, const PageMember& member) {
  // Each line begins like the page's error message, e.g. "`nodeJs.play failed with HRESULT "
  // followed by the code, then "`: " and the cause.
  const std::string prefix = "`" + script + "." + member.name + " failed with HRESULT ";
  std::vector<std::string> numbers, texts, dates, functions;
  // Arguments are sorted by type so that one mismatch line can name all the parameters of a kind.
  for (const Parameter* parameter : member.arguments) {
    if (parameter->typeName == "INT") numbers.push_back(parameter->name);
    if (parameter->typeName == "BSTR") texts.push_back(parameter->name);
    if (parameter->typeName == "DATE") dates.push_back(parameter->name);
    if (parameter->typeName == "IDispatch") functions.push_back(parameter->name);
  }
  // A property's written value is checked like an argument.
  if (member.kind != PageMember::Kind::method && member.writable) {
    if (member.valueType == "number") numbers.push_back("the value");
    if (member.valueType == "string") texts.push_back("the value");
    if (member.valueType == "Date") dates.push_back("the value");
  }
  std::vector<std::string> lines;
  if (member.kind == PageMember::Kind::method) {
    const std::size_t count = member.arguments.size();
    // Only methods get a count line: no arguments gives "called with an argument.", two give
    // "called with other than 2 arguments.".
    lines.push_back(prefix + kBadCount + "`: " +
                    (count == 0 ? std::string("called with an argument")
                                : "called with other than " + std::to_string(count) + " argument" +
                                      (count == 1 ? "" : "s")) +
                    ".");
  }
  std::vector<std::string> mismatches;
  // The written value alone reads as plain "the value"; any other list, even one that includes it,
  // is printed in code through joinedNames.
  auto named = [](const std::vector<std::string>& names) {
    return names.size() == 1 && names.front() == "the value" ? std::string("the value")
                                                             : joinedNames(names);
  };
  if (!numbers.empty()) mismatches.push_back(named(numbers) + " is not a number");
  if (!texts.empty()) mismatches.push_back(named(texts) + " is `null` or `undefined`");
  if (!dates.empty()) mismatches.push_back(named(dates) + " is not a `Date`");
  if (!functions.empty()) mismatches.push_back(named(functions) + " is not a function");
  if (!mismatches.empty()) {
    std::string text;
    // Several causes share one line, e.g. "`count` is not a number; or `name` is `null` or
    // `undefined`."
    for (std::size_t i = 0; i < mismatches.size(); ++i) text += (i ? "; or " : "") + mismatches[i];
    lines.push_back(prefix + kMismatch + "`: " + text + ".");
  }
  // Only integers can overflow, so this line needs at least one INT argument or a number value.
  if (!numbers.empty())
    lines.push_back(prefix + kOverflow + "`: " + named(numbers) + " is beyond 32 bits.");
  for (const DocTag& tag : member.doc->tags) {
    if (tag.name != "throws") continue;
    // A @throws text begins with its code, up to the first blank, and the rest is the cause.
    const std::size_t blank = tag.text.find(' ');
    lines.push_back(prefix + tag.text.substr(0, blank) +
                    "`: " + sentence(oneLine(tag.text.substr(blank + 1))));
  }
  // Every method has its count line, so only a property can end here without lines, e.g. a
  // read-only one without indexes or @throws; it gets no Errors section.
  if (lines.empty()) return;
  line("**Errors**");
  line();
  for (const std::string& text : lines) line("- " + text);
  line();
}

void Reference::writeMember(const std::string& script, const PageMember& member) {
  line("### " + heading(member));
  line();
  // The summary is already Markdown and is written as it stands.
  line(member.doc->summary);
  line();
  // Used only by the two property branches; a plain method is never readable or writable.
  const std::string access = member.readable && member.writable ? "read and written"
                             : member.readable                  ? "read only"
                                                                : "written only";
  if (member.kind == PageMember::Kind::property) {
    line("**Property**, " + code(member.valueType) + ", " + access + ": `" + script + "." +
         member.name + "` reads it" +
         (member.writable ? ", `" + script + "." + member.name + " = value` writes it" : "") +
         "; in the promise form `await " + script + "Async." + member.name + "` reads it.");
    line();
  } else if (member.kind == PageMember::Kind::indexedProperty) {
    // Only the first index is named, with "index" when the member has none.
    const std::string index = member.arguments.empty() ? "index" : member.arguments.front()->name;
    line("**Indexed property**, " + code(member.valueType) + " under each integer " + code(index) +
         ", " + access + ": `" + script + "." + member.name + "[7]` reads the value under 7" +
         (member.writable ? ", `" + script + "." + member.name + "[7] = value` writes it" : "") +
         "; in the promise form `await " + script + "Async." + member.name + "[7]` reads it.");
    line();
  } else {
    if (!member.arguments.empty()) {
      line("| argument | type | meaning |");
      line("|---|---|---|");
      for (const Parameter* parameter : member.arguments) {
        line("| " + code(parameter->name) + " | " + argumentType(member, *parameter) + " | " +
             argumentText(member, *parameter) + " |");
      }
      line();
    }
    // valueType is empty when the method has no retval parameter.
    if (member.valueType.empty()) {
      line("**Returns** nothing (`undefined`).");
    } else {
      const DocTag* returns = member.doc->tag("returns");
      line("**Returns** " + code(member.valueType) +
           (returns ? ": " + sentence(oneLine(returns->text)) : "."));
    }
    line();
  }
  writeErrors(script, member);
}

void Reference::writeNotifications() {
  if (library_.notifications.empty()) return;
  line("## Notifications");
  line();
  line(
      "The program reports playback by calling functions of your page by name: define them at the top level of a "
      "script (`function StateChange(state, detail) { … }` or `window.StateChange = …`) before anything plays. "
      "A report for which the page has no function is lost. Reports come as tasks of their own, never inside a call "
      "of your page, in the order the program sent them.");
  line();
  // The notifications of the whole library are listed once, after every interface.
  for (const Notification& notification : library_.notifications) {
    std::string title = notification.signature.name + "(";
    for (std::size_t i = 0; i < notification.signature.parameters.size(); ++i) {
      title += (i ? ", " : "") + notification.signature.parameters[i].name;
    }
    line("### " + code(title + ")"));
    line();
    line(notification.doc.summary);
    line();
    line("| argument | type | meaning |");
    line("|---|---|---|");
    for (const SignatureParameter& parameter : notification.signature.parameters) {
      // Each argument's meaning is the @param tag naming it; without one the cell stays empty.
      const DocTag* tag = notification.doc.tag("param", parameter.name);
      line("| " + code(parameter.name) + " | " + oneLine(code(parameter.type)) + " | " +
           (tag ? oneLine(tag->text) : "") + " |");
    }
    line();
  }
}

std::string Reference::text() {
  for (const Interface& interface : library_.interfaces) {
    const std::string script = scriptName(interface);
    // grouped returns pointers into members, so members must stay alive while the groups below are
    // written.
    const std::vector<PageMember> members = pageMembers(interface);
    line("# `" + script + "`: the reference for page authors");
    line();
    line("<!-- Made by the build from the interface description " + sourceName_ +
         ": edit the descriptions there, not this file. -->");
    line();
    line(interface.doc.summary);
    line();
    writeContents(interface, members);
    writeCalling(interface);
    for (const auto& [group, groupMembers] : grouped(interface, members)) {
      line("## " + group);
      line();
      for (const PageMember* member : groupMembers) writeMember(script, *member);
    }
  }
  writeNotifications();
  std::string text = out_.str();
  // Each section ends with line(), so the text ends in blank lines; they are cut down to one '\n',
  // e.g. "x\n\n\n" becomes "x\n".
  while (text.size() > 1 && text[text.size() - 1] == '\n' && text[text.size() - 2] == '\n')
    text.pop_back();
  return text;
}
}  // namespace

std::string referenceText(const Library& library, const std::string& sourceName) {
  return Reference(library, sourceName).text();
}
}  // namespace tlbc
