/*
 * Splits description text into symbol and identifier tokens, each with its line number. Blanks and
 * comments are skipped, and /// lines are collected into DocBlocks on the way. scan attaches the
 * blocks gathered since the previous token to the next token, so documentation travels with the
 * declaration that follows it. peek buffers one token and next hands it over. rawUntilClose reads
 * unlexed text up to a ")" on the same line.
 */
#include "bridge/tlb_compiler/idl_lexer.h"

#include <cstdio>

#include "bridge/tlb_compiler/idl_model.h"

namespace tlbc {
namespace {
bool isIdentifierStart(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}
bool isIdentifierPart(char c) { return isIdentifierStart(c) || (c >= '0' && c <= '9'); }
bool isSymbol(char c) { return std::string_view("{}()[],;:*").find(c) != std::string_view::npos; }

std::string describe(char c) {
  // Printable ASCII is shown quoted; anything else, such as a tab or a high byte, is shown as its
  // hex value.
  if (c > ' ' && c < 0x7F) return std::string("'") + c + "'";
  char code[16];
  std::snprintf(code, sizeof code, "0x%02X", static_cast<unsigned char>(c));
  return std::string("byte ") + code;
}
}  // namespace

void Lexer::skipBlanksAndComments() {
  while (position_ < source_.size()) {
    const char c = source_[position_];
    if (c == '\n') {
      ++line_, ++position_;
    } else if (c == ' ' || c == '\t' || c == '\r') {
      ++position_;
    } else if (source_.substr(position_, 2) == "//") {
      const std::size_t start = position_;
      while (position_ < source_.size() && source_[position_] != '\n') ++position_;
      // Comments of four or more slashes are plain comments and are dropped.
      if (source_.substr(start, 3) == "///" && source_.substr(start, 4) != "////") {
        keepDocLine(start);
      }
    } else if (source_.substr(position_, 2) == "/*") {
      const int start = line_;
      const std::size_t end = source_.find("*/", position_ + 2);
      if (end == std::string_view::npos) throw CompileError{start, "comment is not closed"};
      // Newlines inside the block comment still advance the line count.
      for (std::size_t i = position_; i < end; ++i) line_ += source_[i] == '\n';
      position_ = end + 2;
    } else {
      return;
    }
  }
}

// The comment from `start` to the current position is one /// line; it
// continues the block of the line before, or starts a block.
void Lexer::keepDocLine(std::size_t start) {
  std::string text(source_.substr(start + 3, position_ - start - 3));
  if (!text.empty() && text.back() == '\r') text.pop_back();
  if (!text.empty() && text.front() == ' ') text.erase(0, 1);
  if (docs_.empty() || docs_.back().line + static_cast<int>(docs_.back().lines.size()) != line_) {
    docs_.push_back(DocBlock{line_, {}});
  }
  docs_.back().lines.push_back(std::move(text));
}

std::vector<DocBlock> Lexer::takeDocs() {
  // Peeking first ensures the returned docs are those of the upcoming token; the swap empties them
  // so they are not handed out twice.
  peek();
  std::vector<DocBlock> docs;
  docs.swap(peeked_.docs);
  return docs;
}

Token Lexer::scan() {
  skipBlanksAndComments();
  Token token;
  token.line = line_;
  // Docs move onto this token even at end of input, where it keeps its default kind.
  token.docs = std::move(docs_);
  docs_.clear();
  if (position_ >= source_.size()) return token;
  const char c = source_[position_];
  if (isSymbol(c)) {
    token.kind = Token::Kind::symbol;
    token.text = std::string(1, c);
    ++position_;
    return token;
  }
  if (!isIdentifierStart(c)) throw CompileError{line_, "unexpected character " + describe(c)};
  const std::size_t start = position_;
  while (position_ < source_.size() && isIdentifierPart(source_[position_])) ++position_;
  token.kind = Token::Kind::identifier;
  token.text = std::string(source_.substr(start, position_ - start));
  return token;
}

const Token& Lexer::peek() {
  if (!hasPeeked_) {
    peeked_ = scan();
    hasPeeked_ = true;
  }
  return peeked_;
}

Token Lexer::next() {
  if (hasPeeked_) {
    hasPeeked_ = false;
    return peeked_;
  }
  return scan();
}

std::string Lexer::rawUntilClose() {
  const int start = line_;
  // Stopping at a newline forces the ")" onto the same line. position_ is left at the ")" so the
  // next scan still reads it as a symbol.
  const std::size_t end = source_.find_first_of(")\n", position_);
  if (end == std::string_view::npos || source_[end] != ')')
    throw CompileError{start, "')' expected on the same line"};
  std::string text(source_.substr(position_, end - position_));
  position_ = end;
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.erase(0, 1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.pop_back();
  return text;
}
}  // namespace tlbc
