/*
 * Parses the description by recursive descent over the lexer's tokens, building a Library of
 * interfaces, methods and parameters and throwing CompileError at the first unexpected token.
 * Every token passes through Parser::next, which turns the /// blocks still attached to it into
 * notifications and rejects any other block. Each construct first calls takeDocumentation, which
 * detaches its own block from the token that starts it, so that block is not mistaken for a stray
 * one. Notifications found anywhere in the file gather in notifications_ and are moved into the
 * library once the end of the file has been read.
 */
#include "bridge/tlb_compiler/idl_parser.h"

#include <algorithm>

#include "bridge/tlb_compiler/doc_comments.h"
#include "bridge/tlb_compiler/idl_lexer.h"

namespace tlbc {
namespace {
// Joins names with ", ", so {"uuid", "version"} gives "uuid, version", for the lists in error
// messages.
std::string joined(const std::vector<std::string>& names) {
  std::string text;
  for (const std::string& name : names) text += (text.empty() ? "" : ", ") + name;
  return text;
}

class Parser {
 public:
  explicit Parser(std::string_view source) : lexer_(source) {}
  Library parseFile();

 private:
  // Builds messages such as "'{' expected, found 'interface'" or "... expected, found the end of
  // the file".
  [[noreturn]] void fail(const Token& found, const std::string& expected) {
    throw CompileError{found.line, expected + " expected, found " + found.quoted()};
  }
  // Every token is taken through here: its /// blocks are notifications, or
  // documentation that its construct took before (anything else documents nothing).
  Token next() {
    Token token = lexer_.next();
    for (const DocBlock& block : token.docs) {
      if (!isNotificationBlock(block)) {
        throw CompileError{block.line,
                           "a /// comment stands before the library, an interface or a method"};
      }
      notifications_.push_back(parseNotification(block));
    }
    return token;
  }
  // The documentation of the construct that starts at the next token.
  Documentation takeDocumentation() {
    Documentation doc;
    for (const DocBlock& block : lexer_.takeDocs()) {
      if (isNotificationBlock(block)) {
        notifications_.push_back(parseNotification(block));
      } else if (!doc.empty()) {
        throw CompileError{block.line, "one /// block per construct (join the two)"};
      } else {
        doc = parseDocumentation(block);
      }
    }
    return doc;
  }
  Token expect(std::string_view text, const std::string& what) {
    Token token = next();
    if (!token.is(text)) fail(token, what);
    return token;
  }
  Token expectIdentifier(const std::string& what) {
    Token token = next();
    if (token.kind != Token::Kind::identifier) fail(token, what);
    return token;
  }
  // Peeks first, so a mismatch consumes nothing; a match is read through next, so the token's ///
  // blocks are still checked.
  bool accept(std::string_view text) {
    if (!lexer_.peek().is(text)) return false;
    next();
    return true;
  }

  std::vector<Token> parseAttributes(const std::vector<std::string>& allowed);
  std::string attributeValue();
  Interface parseInterface();
  Method parseMethod();
  Parameter parseParameter();

  Lexer lexer_;
  std::vector<Notification> notifications_;
};

// '[' name [(value)] {, name [(value)]} ']', each name among allowed; the
// value of uuid and version follows the name in the token's text after "=".
std::vector<Token> Parser::parseAttributes(const std::vector<std::string>& allowed) {
  std::vector<Token> attributes;
  // With no '[' an empty list comes back, and the caller decides whether that is allowed, as
  // parseParameter does.
  if (!accept("[")) return attributes;
  do {
    Token name = expectIdentifier("an attribute (" + joined(allowed) + ")");
    if (std::find(allowed.begin(), allowed.end(), name.text) == allowed.end()) {
      throw CompileError{
          name.line, "unknown attribute '" + name.text + "' (" + joined(allowed) + " expected)"};
    }
    // [uuid(X)] yields a token whose text is "uuid=X", so one vector carries both the name and its
    // value.
    if (name.text == "uuid" || name.text == "version") name.text += "=" + attributeValue();
    attributes.push_back(name);
  } while (accept(","));
  expect("]", "',' or ']'");
  return attributes;
}

std::string Parser::attributeValue() {
  // The '(' is read with expect, which does not peek past it, keeping the precondition of
  // rawUntilClose; the ')' it leaves is then read as a token.
  expect("(", "'('");
  std::string value = lexer_.rawUntilClose();
  expect(")", "')'");
  return value;
}

Library Parser::parseFile() {
  Library library;
  library.doc = takeDocumentation();
  parseAttributes({"uuid", "version"});
  expect("library", "'library'");
  library.name = expectIdentifier("the library's name").text;
  expect("{", "'{'");
  while (!accept("}")) library.interfaces.push_back(parseInterface());
  // As after an interface, the ';' after the closing brace may be left out.
  accept(";");
  // Reading the end token runs next on it, so /// blocks after the last '}' become notifications,
  // or are rejected, before notifications_ is moved into the library.
  const Token rest = next();
  if (rest.kind != Token::Kind::end) fail(rest, "the end of the file");
  library.notifications = std::move(notifications_);
  return library;
}

Interface Parser::parseInterface() {
  Interface interface;
  interface.doc = takeDocumentation();
  // The line of the first token after the documentation, the '[' or "interface", so errors point
  // at the declaration itself.
  interface.line = lexer_.peek().line;
  for (const Token& attribute : parseAttributes({"uuid"}))
    interface.uuid = attribute.text.substr(5);
  expect("interface", "'interface' or '}'");
  interface.name = expectIdentifier("the interface's name").text;
  expect(":", "':'");
  expect("IUnknown", "'IUnknown' as the base interface");
  expect("{", "'{'");
  while (!accept("}")) interface.methods.push_back(parseMethod());
  accept(";");
  return interface;
}

Method Parser::parseMethod() {
  Method method;
  method.doc = takeDocumentation();
  method.line = lexer_.peek().line;
  const auto attributes = parseAttributes({"propget", "propput"});
  // [propget, propput] and [propget, propget] both give two tokens and fail here.
  if (attributes.size() > 1) throw CompileError{method.line, "one of propget and propput at most"};
  if (!attributes.empty()) method.kind = attributes.front().text;
  expect("HRESULT", "'HRESULT' or '}'");
  method.name = expectIdentifier("the method's name").text;
  expect("(", "'('");
  // "(void)" and "()" both give a method with no parameters; after void only ')' is accepted.
  if (lexer_.peek().is("void")) {
    next();
  } else if (!lexer_.peek().is(")")) {
    do {
      method.parameters.push_back(parseParameter());
    } while (accept(","));
  }
  expect(")", "',' or ')'");
  expect(";", "';' after the method");
  return method;
}

Parameter Parser::parseParameter() {
  Parameter parameter;
  parameter.line = lexer_.peek().line;
  // Checked here because parseAttributes accepts a missing '['; with the bracket present,
  // expectIdentifier makes at least one attribute follow.
  if (!lexer_.peek().is("[")) fail(lexer_.peek(), "'[' and the parameter's direction");
  for (const Token& attribute : parseAttributes({"in", "out", "retval"})) {
    parameter.attributes.push_back(attribute.text);
  }
  parameter.typeName = expectIdentifier("the parameter's type").text;
  while (accept("*")) ++parameter.pointerDepth;
  parameter.name = expectIdentifier("the parameter's name").text;
  return parameter;
}
}  // namespace

Library parseDescription(std::string_view source) { return Parser(source).parseFile(); }
}  // namespace tlbc
