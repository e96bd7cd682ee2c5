// zelvo_tlbc: compiles an interface description (.idl) into a type library
// file, writes the page's TypeScript declarations and reference from the
// description and its /// documentation, and the C++ interface the program
// implements.
//
// Usage: zelvo_tlbc <input.idl> [<output.tlb>] [--typescript <file.d.ts>] [--reference <file.md>]
//                   [--cpp-header <file.h>]
//
// A fault in the description is reported as "<input>:<line>: error:
// <message>" with exit status 1, and no output is touched.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "bridge/tlb_compiler/cpp_writer.h"
#include "bridge/tlb_compiler/doc_checks.h"
#include "bridge/tlb_compiler/idl_checks.h"
#include "bridge/tlb_compiler/idl_parser.h"
#include "bridge/tlb_compiler/reference_writer.h"
#include "bridge/tlb_compiler/tlb_writer.h"
#include "bridge/tlb_compiler/ts_writer.h"

namespace {
constexpr const char* kUsage =
    "usage: zelvo_tlbc <input.idl> [<output.tlb>] [--typescript <file.d.ts>] [--reference <file.md>]"
    " [--cpp-header <file.h>]\n";

struct Outputs {
  std::string input;
  std::string typeLibrary;
  std::string typeScript;
  std::string reference;
  std::string cppHeader;
};

bool parseArguments(int argc, char** argv, Outputs& outputs) {
  std::vector<std::string> positional;
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    std::string* named = argument == "--typescript"   ? &outputs.typeScript
                         : argument == "--reference"  ? &outputs.reference
                         : argument == "--cpp-header" ? &outputs.cppHeader
                                                      : nullptr;
    if (named) {
      if (i + 1 == argc) return false;
      *named = argv[++i];
    } else if (argument.starts_with("--")) {
      return false;
    } else {
      positional.push_back(argument);
    }
  }
  if (positional.empty() || positional.size() > 2) return false;
  outputs.input = positional[0];
  if (positional.size() == 2) outputs.typeLibrary = positional[1];
  return !outputs.typeLibrary.empty() || !outputs.typeScript.empty() ||
         !outputs.reference.empty() || !outputs.cppHeader.empty();
}

bool readFile(const std::string& path, std::string& text) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return false;
  std::ostringstream contents;
  contents << file.rdbuf();
  text = contents.str();
  return !file.bad();
}

// Written beside the output and renamed over it, so the output is either
// the old file or the whole new one. An output that already holds the text
// is left alone, so that what depends on it is not built again.
bool writeFile(const std::filesystem::path& path, const std::string& text) {
  std::string existing;
  if (readFile(path.string(), existing) && existing == text) return true;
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
  Outputs outputs;
  if (!parseArguments(argc, argv, outputs)) {
    std::cerr << kUsage;
    return 2;
  }
  std::string source;
  if (!readFile(outputs.input, source)) {
    std::cerr << outputs.input << ": error: cannot read the file\n";
    return 1;
  }
  const std::string sourceName = std::filesystem::path(outputs.input).filename().string();
  std::vector<std::pair<std::string, std::string>> files;  // path, text
  try {
    tlbc::Library library = tlbc::parseDescription(source);
    tlbc::checkAndNumber(library);
    tlbc::checkDocumentation(library);
    if (!outputs.typeScript.empty() || !outputs.reference.empty())
      tlbc::checkDocumentationComplete(library);
    if (!outputs.typeLibrary.empty())
      files.emplace_back(outputs.typeLibrary, tlbc::typeLibraryText(library));
    if (!outputs.typeScript.empty())
      files.emplace_back(outputs.typeScript, tlbc::typeScriptText(library, sourceName));
    if (!outputs.reference.empty())
      files.emplace_back(outputs.reference, tlbc::referenceText(library, sourceName));
    if (!outputs.cppHeader.empty())
      files.emplace_back(outputs.cppHeader, tlbc::cppHeaderText(library, sourceName));
  } catch (const tlbc::CompileError& error) {
    std::cerr << outputs.input << ":" << error.line << ": error: " << error.message << "\n";
    return 1;
  }
  for (const auto& [path, text] : files) {
    if (!writeFile(path, text)) {
      std::cerr << path << ": error: cannot write the file\n";
      return 1;
    }
  }
  return 0;
}
