// Helpers of the COM tests: VARIANTs owned by the test, argument lists laid
// out as DISPPARAMS, scratch folders, and the interface-description compiler.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "platform/com/com.h"

namespace comtest {
// A VARIANT the test owns: copies copy it, and it is cleared when it goes.
class Variant {
 public:
  Variant() { VariantInit(&value_); }
  Variant(const Variant& other);
  Variant& operator=(const Variant& other);
  ~Variant() { VariantClear(&value_); }

  static Variant empty() { return {}; }
  static Variant null();
  static Variant i4(LONG value);
  static Variant r8(double value);
  static Variant date(DATE value);
  static Variant boolean(bool value);
  static Variant text(std::u16string_view value);
  // Holds one reference of its own.
  static Variant dispatch(IDispatch* object);
  static Variant unknown(IUnknown* object);
  // A VARIANT of type and value as given, for the types without a maker.
  static Variant raw(VARTYPE type, std::int64_t bits);

  VARIANT* get() { return &value_; }
  const VARIANT& operator*() const { return value_; }
  const VARIANT* operator->() const { return &value_; }

 private:
  VARIANT value_;
};

// A test's name from its description: the letters and digits of it.
std::string testName(const char* what);

// The text of a BSTR, embedded zeros included.
std::u16string textOf(BSTR text);
std::string utf8(std::u16string_view text);

// Arguments in the order a call writes them, held last first as DISPPARAMS
// wants them; optionally with the named argument of a property write.
class Arguments {
 public:
  Arguments(std::initializer_list<Variant> inCallOrder = {});
  DISPPARAMS* params() { return &params_; }
  Arguments& asPropertyWrite();

 private:
  std::vector<Variant> lastFirst_;
  std::vector<VARIANT> raw_;
  DISPID putId_ = DISPID_PROPERTYPUT;
  DISPPARAMS params_{};
};

// A folder under the system's temporary folder, removed with its contents.
class ScratchFolder {
 public:
  ScratchFolder();
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  const std::string& path() const { return path_; }
  std::string file(std::string_view name) const { return path_ + "/" + std::string(name); }

 private:
  std::string path_;
};

void writeFile(const std::string& path, std::string_view contents);
std::string readFile(const std::string& path);

struct CompilerRun {
  int status;
  std::string output;  // standard output and error together
};
// Runs zelvo_tlbc on idl, writing output.
CompilerRun runCompiler(const std::string& idl, const std::string& output);
// The path of a fixture file under tests/com/fixtures.
std::string fixture(std::string_view name);

// The type information of ITestCalls from tests/com/fixtures/test_calls.idl,
// compiled once per process; one reference for the caller.
ITypeInfo* testCallsTypeInfo();
}  // namespace comtest
