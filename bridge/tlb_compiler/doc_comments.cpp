/*
 * Parses the lines of a /// block into a Documentation. Lines before the first tag form the
 * summary, a line starting with @ begins a tag, and later lines extend the last tag's text.
 * parseTag splits a tag line into name, optional argument and text, and the two tables decide
 * which tags take an argument and which are known at all. parseSignature splits a "name(a: type,
 * ...)" argument into a name and a parameter list. parseNotification combines the two for blocks
 * headed by @notification.
 */
#include "bridge/tlb_compiler/doc_comments.h"

#include <algorithm>
#include <array>

namespace tlbc {
namespace {
// Tags whose first word is an argument (a name or a signature) before the text.
constexpr std::array<std::string_view, 4> tagsWithArgument = {"param", "callback", "notification",
                                                              "script"};
constexpr std::array<std::string_view, 3> tagsWithText = {"returns", "throws", "group"};

std::string_view trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

bool isIdentifier(std::string_view text) {
  if (text.empty() || (text.front() >= '0' && text.front() <= '9')) return false;
  return std::all_of(text.begin(), text.end(), [](char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
  });
}

template <std::size_t N>
bool among(const std::array<std::string_view, N>& names, std::string_view name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

// The argument of a tag: a signature runs to its ')', a name to the first blank.
std::size_t argumentEnd(std::string_view rest) {
  // A "(" before the first blank marks a signature, which may contain blanks. "done(a: string)
  // rest" gives "done(a: string)", while "address the stream" gives "address". An unclosed "("
  // takes everything.
  const std::size_t blank = rest.find_first_of(" \t");
  const std::size_t open = rest.find('(');
  if (open != std::string_view::npos && open < blank) {
    const std::size_t close = rest.find(')', open);
    return close == std::string_view::npos ? rest.size() : close + 1;
  }
  return blank == std::string_view::npos ? rest.size() : blank;
}

DocTag parseTag(std::string_view line, int number) {
  // substr(1) drops the "@"; parseDocumentation calls this only for lines whose trimmed form
  // starts with one.
  const std::string_view body = trimmed(line).substr(1);
  // min turns npos into the body's size when the tag name is all there is.
  const std::size_t nameEnd = std::min(body.find_first_of(" \t"), body.size());
  DocTag tag;
  tag.line = number;
  tag.name = std::string(body.substr(0, nameEnd));
  std::string_view rest = trimmed(body.substr(nameEnd));
  if (among(tagsWithArgument, tag.name)) {
    const std::size_t end = argumentEnd(rest);
    tag.argument = std::string(rest.substr(0, end));
    // For example, "@param" with nothing after it throws here, giving that line's number.
    if (tag.argument.empty()) throw CompileError{number, "@" + tag.name + " needs a name"};
    rest = trimmed(rest.substr(end));
  } else if (!among(tagsWithText, tag.name)) {
    throw CompileError{
        number, "unknown tag '@" + tag.name +
                    "' (param, returns, throws, callback, group, script or notification expected)"};
  }
  // For text-only tags this is everything after the name; for argument tags, everything after the
  // argument.
  tag.text = std::string(rest);
  return tag;
}

void appendLine(std::string& text, std::string_view line) {
  if (!text.empty()) text += '\n';
  text += line;
}

// Blank lines at either end of a summary or a tag's text carry nothing.
std::string withoutOuterBlankLines(std::string text) {
  while (!text.empty() && text.front() == '\n') text.erase(0, 1);
  while (!text.empty() && text.back() == '\n') text.pop_back();
  return text;
}
}  // namespace

bool isNotificationBlock(const DocBlock& block) {
  return !block.lines.empty() && trimmed(block.lines.front()).starts_with("@notification");
}

Documentation parseDocumentation(const DocBlock& block) {
  Documentation doc;
  doc.line = block.line;
  for (std::size_t i = 0; i < block.lines.size(); ++i) {
    const std::string_view line = block.lines[i];
    // Each line's number is the block's first line plus its index, so errors point at the right
    // source line.
    const int number = block.line + static_cast<int>(i);
    if (trimmed(line).starts_with("@")) {
      doc.tags.push_back(parseTag(line, number));
    } else if (doc.tags.empty()) {
      // Summary lines keep their indentation for Markdown, while continuation lines of a tag are
      // trimmed.
      appendLine(doc.summary, line);
    } else {
      appendLine(doc.tags.back().text, trimmed(line));
    }
  }
  // Blank lines inside are kept; only those at either end go.
  doc.summary = withoutOuterBlankLines(doc.summary);
  for (DocTag& tag : doc.tags) tag.text = withoutOuterBlankLines(tag.text);
  return doc;
}

Signature parseSignature(std::string_view text, int line) {
  const std::size_t open = text.find('(');
  // The list must end the text: "f(a: x) more" is rejected because its last character is not ")".
  if (open == std::string_view::npos || text.back() != ')') {
    throw CompileError{line,
                       "'" + std::string(text) + "' is not a signature: name(first: type, ...)"};
  }
  Signature signature;
  signature.name = std::string(trimmed(text.substr(0, open)));
  if (!isIdentifier(signature.name))
    throw CompileError{line, "'" + signature.name + "' is not a name"};
  // This takes what lies between "(" and the final ")": "f(a: string, b: number)" gives "a:
  // string, b: number".
  std::string_view list = trimmed(text.substr(open + 1, text.size() - open - 2));
  while (!list.empty()) {
    const std::size_t comma = std::min(list.find(','), list.size());
    const std::string_view item = trimmed(list.substr(0, comma));
    const std::size_t colon = item.find(':');
    const std::string_view name = trimmed(item.substr(0, colon));
    const std::string_view type =
        colon == std::string_view::npos ? std::string_view() : trimmed(item.substr(colon + 1));
    // An item without a colon gets an empty type and fails here, as does a name that starts with a
    // digit.
    if (!isIdentifier(name) || type.empty()) {
      throw CompileError{line, "'" + std::string(item) + "' should be name: type"};
    }
    signature.parameters.push_back({std::string(name), std::string(type)});
    // After the last item the list becomes empty and the loop ends; "f()" yields no parameters.
    list = comma < list.size() ? trimmed(list.substr(comma + 1)) : std::string_view();
  }
  return signature;
}

Notification parseNotification(const DocBlock& block) {
  Notification notification;
  notification.doc = parseDocumentation(block);
  notification.line = block.line;
  // Expects a block for which isNotificationBlock holds, so the first tag is the @notification
  // head.
  const DocTag& head = notification.doc.tags.front();
  notification.signature = parseSignature(head.argument, head.line);
  // The block starts with its head tag, so the head's text is the summary.
  notification.doc.summary = head.text;
  // The head is removed so that only the parameter tags remain for checkNotifications.
  notification.doc.tags.erase(notification.doc.tags.begin());
  return notification;
}
}  // namespace tlbc
