#include "tests/com/com_test_support.h"

#include <sys/wait.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "platform/abi/text_conversion.h"
#include "tests/com/test_calls.h"

namespace comtest {
// A type no VARIANT can hold owns nothing: its bits are copied as they are,
// so that tests can hand such values around.
Variant::Variant(const Variant& other) {
  VariantInit(&value_);
  if (FAILED(VariantCopy(&value_, &other.value_))) value_ = other.value_;
}

Variant& Variant::operator=(const Variant& other) {
  if (FAILED(VariantCopy(&value_, &other.value_))) value_ = other.value_;
  return *this;
}

Variant Variant::null() { return raw(VT_NULL, 0); }

Variant Variant::i4(LONG value) {
  Variant v;
  v.value_.vt = VT_I4;
  v.value_.lVal = value;
  return v;
}

Variant Variant::r8(double value) {
  Variant v;
  v.value_.vt = VT_R8;
  v.value_.dblVal = value;
  return v;
}

Variant Variant::date(DATE value) {
  Variant v;
  v.value_.vt = VT_DATE;
  v.value_.date = value;
  return v;
}

Variant Variant::boolean(bool value) {
  Variant v;
  v.value_.vt = VT_BOOL;
  v.value_.boolVal = value ? VARIANT_TRUE : VARIANT_FALSE;
  return v;
}

Variant Variant::text(std::u16string_view value) {
  Variant v;
  v.value_.vt = VT_BSTR;
  v.value_.bstrVal = SysAllocStringLen(value.data(), static_cast<UINT>(value.size()));
  return v;
}

Variant Variant::dispatch(IDispatch* object) {
  Variant v;
  v.value_.vt = VT_DISPATCH;
  v.value_.pdispVal = object;
  if (object) object->AddRef();
  return v;
}

Variant Variant::unknown(IUnknown* object) {
  Variant v;
  v.value_.vt = VT_UNKNOWN;
  v.value_.punkVal = object;
  if (object) object->AddRef();
  return v;
}

Variant Variant::raw(VARTYPE type, std::int64_t bits) {
  Variant v;
  v.value_.vt = type;
  v.value_.llVal = bits;
  return v;
}

std::string testName(const char* what) {
  std::string name;
  for (; *what; ++what) {
    if (std::isalnum(static_cast<unsigned char>(*what))) name += *what;
  }
  return name;
}

std::u16string textOf(BSTR text) { return text ? std::u16string(text, SysStringLen(text)) : u""; }

std::string utf8(std::u16string_view text) { return platform::utf16ToUtf8(text); }

Arguments::Arguments(std::initializer_list<Variant> inCallOrder)
    : lastFirst_(inCallOrder.begin(), inCallOrder.end()) {
  std::reverse(lastFirst_.begin(), lastFirst_.end());
  for (const Variant& argument : lastFirst_) raw_.push_back(*argument);
  params_.rgvarg = raw_.empty() ? nullptr : raw_.data();
  params_.cArgs = static_cast<UINT>(raw_.size());
}

Arguments& Arguments::asPropertyWrite() {
  params_.rgdispidNamedArgs = &putId_;
  params_.cNamedArgs = 1;
  return *this;
}

ScratchFolder::ScratchFolder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "zelvo_com_XXXXXX").string();
  if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
}

ScratchFolder::~ScratchFolder() {
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

void writeFile(const std::string& path, std::string_view contents) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file << contents;
}

std::string readFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream contents;
  contents << file.rdbuf();
  return contents.str();
}

CompilerRun runCompiler(const std::string& idl, const std::string& output) {
  const std::string command = "'" ZELVO_TLB_COMPILER "' '" + idl + "' '" + output + "' 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return {-1, "popen failed"};
  std::string text;
  char buffer[512];
  while (const std::size_t count = std::fread(buffer, 1, sizeof buffer, pipe))
    text.append(buffer, count);
  const int status = pclose(pipe);
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, text};
}

std::string fixture(std::string_view name) {
  return std::string(ZELVO_COM_FIXTURES "/") + std::string(name);
}

ITypeInfo* testCallsTypeInfo() {
  static ScratchFolder folder;
  static ITypeLib* library = [] {
    const std::string path = folder.file("test_calls.tlb");
    const CompilerRun run = runCompiler(fixture("test_calls.idl"), path);
    if (run.status != 0) throw std::runtime_error("zelvo_tlbc failed: " + run.output);
    ITypeLib* loaded = nullptr;
    if (FAILED(LoadTypeLib(platform::utf8ToUtf16(path).c_str(), &loaded))) {
      throw std::runtime_error("LoadTypeLib failed on " + path);
    }
    return loaded;
  }();
  ITypeInfo* typeInfo = nullptr;
  library->GetTypeInfoOfGuid(IID_ITestCalls, &typeInfo);
  return typeInfo;
}
}  // namespace comtest
