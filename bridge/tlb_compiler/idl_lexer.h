// Tokens of an interface description: identifiers and the symbols
// { } ( ) [ ] , ; : *, with // and /* */ comments skipped. Lines of ///
// documentation are kept and handed over with the token that follows them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tlbc {
// Consecutive /// lines, each without its "///" and one blank after it.
struct DocBlock {
  int line = 0;
  std::vector<std::string> lines;
};

struct Token {
  enum class Kind { identifier, symbol, end };
  Kind kind = Kind::end;
  std::string text;
  int line = 0;
  std::vector<DocBlock> docs;  // the /// blocks written before this token

  bool is(std::string_view expected) const { return kind != Kind::end && text == expected; }
  // How an error message names the token.
  std::string quoted() const {
    return kind == Kind::end ? "the end of the file" : "'" + text + "'";
  }
};

class Lexer {
 public:
  explicit Lexer(std::string_view source) : source_(source) {}

  const Token& peek();
  Token next();
  // The text up to the next ')', which is left to be read as a token; for
  // attribute values such as uuid(3A14C9C0-BC3E-...). Only valid right after
  // the '(' was read and before anything was peeked.
  std::string rawUntilClose();
  int line() const { return line_; }
  // The documentation of the next token, taken away from it.
  std::vector<DocBlock> takeDocs();

 private:
  void skipBlanksAndComments();
  void keepDocLine(std::size_t end);
  Token scan();

  std::string_view source_;
  std::size_t position_ = 0;
  int line_ = 1;
  bool hasPeeked_ = false;
  Token peeked_;
  std::vector<DocBlock> docs_;  // gathered for the next token
};
}  // namespace tlbc
