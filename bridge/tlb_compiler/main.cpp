// zelvo_tlbc: compiles an interface description (.idl) into a type library
// file. Usage: zelvo_tlbc <input.idl> <output.tlb>. A fault in the
// description is reported as "<input>:<line>: error: <message>" with exit
// status 1, and the output is left untouched.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "bridge/tlb_compiler/idl_checks.h"
#include "bridge/tlb_compiler/idl_parser.h"
#include "bridge/tlb_compiler/tlb_writer.h"

namespace {
bool readFile(const std::string& path, std::string& text) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return false;
  std::ostringstream contents;
  contents << file.rdbuf();
  text = contents.str();
  return !file.bad();
}

// Written beside the output and renamed over it, so the output is either
// the old file or the whole new one.
bool writeFile(const std::filesystem::path& path, const std::string& text) {
  std::error_code error;
  if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), error);
  const std::filesystem::path temporary = path.string() + ".tmp";
  {
    std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
    if (!(file << text) || !file.flush()) return false;
  }
  std::filesystem::rename(temporary, path, error);
  return !error;
}
}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: zelvo_tlbc <input.idl> <output.tlb>\n";
    return 2;
  }
  const std::string input = argv[1];
  std::string source;
  if (!readFile(input, source)) {
    std::cerr << input << ": error: cannot read the file\n";
    return 1;
  }
  try {
    tlbc::Library library = tlbc::parseDescription(source);
    tlbc::checkAndNumber(library);
    if (!writeFile(argv[2], tlbc::typeLibraryText(library))) {
      std::cerr << argv[2] << ": error: cannot write the file\n";
      return 1;
    }
  } catch (const tlbc::CompileError& error) {
    std::cerr << input << ":" << error.line << ": error: " << error.message << "\n";
    return 1;
  }
  return 0;
}
