// LoadTypeLib: where a bare name is looked for, and what it answers for a
// missing, damaged or hostile file.
#include <gtest/gtest.h>

#include <unistd.h>

#include <climits>
#include <filesystem>
#include <string>

#include "bridge/host_object_interface.h"
#include "platform/abi/text_conversion.h"
#include "tests/com/com_test_support.h"
#include "tests/com/test_calls.h"

namespace {
using comtest::ScratchFolder;

// Changes the current folder for the length of a test.
class InFolder {
 public:
  // Saves the current folder before changing it. The destructor restores it even when an ASSERT
  // leaves the test early, so later tests start in the same folder.
  explicit InFolder(const std::string& folder) : previous_(std::filesystem::current_path()) {
    std::filesystem::current_path(folder);
  }
  ~InFolder() { std::filesystem::current_path(previous_); }
  InFolder(const InFolder&) = delete;
  InFolder& operator=(const InFolder&) = delete;

 private:
  std::filesystem::path previous_;
};

// Converts the UTF-8 path to the UTF-16 string LoadTypeLib takes.
HRESULT load(const std::string& name, ITypeLib** library) {
  return LoadTypeLib(platform::utf8ToUtf16(name).c_str(), library);
}

// The answer for a file with these contents, the library released again.
HRESULT loadContents(std::string_view contents) {
  ScratchFolder folder;
  comtest::writeFile(folder.file("test.tlb"), contents);
  ITypeLib* library = nullptr;
  const HRESULT hr = load(folder.file("test.tlb"), &library);
  if (library) library->Release();
  // Success passes through unchanged. A failure passes through only if no library came back; a
  // failure that still returned a library becomes E_UNEXPECTED, so it never matches an expected
  // error.
  return SUCCEEDED(hr) || library == nullptr ? hr : E_UNEXPECTED;  // never a library with a failure
}

// True when the library has type information for iid; that information is released at once.
bool describes(ITypeLib* library, const GUID& iid) {
  ITypeInfo* typeInfo = nullptr;
  if (FAILED(library->GetTypeInfoOfGuid(iid, &typeInfo))) return false;
  typeInfo->Release();
  return true;
}

// /proc/self/exe links to the running test binary, so its parent is the program folder.
std::string programFolder() {
  return std::filesystem::read_symlink("/proc/self/exe").parent_path().string();
}

// The current folder holds a zelvo.tlb that is no type library. Loading still succeeds and
// describes IHostObjectNodeJs, so the program folder's copy was read first.
TEST(LoadTypeLib, FindsABareNameInTheProgramFolderBeforeTheCurrentFolder) {
  ScratchFolder folder;
  comtest::writeFile(folder.file("zelvo.tlb"), "not a type library");
  InFolder inside(folder.path());
  ITypeLib* library = nullptr;
  ASSERT_EQ(LoadTypeLib(u"zelvo.tlb", &library), S_OK);
  EXPECT_TRUE(describes(library, IID_IHostObjectNodeJs));
  library->Release();
}

TEST(LoadTypeLib, FindsABareNameInTheCurrentFolderWhenTheProgramFolderLacksIt) {
  ScratchFolder folder;
  // Compiles the test IDL into a library whose name exists only in the scratch folder. The check
  // after it makes sure success can only come from the current folder.
  const auto run = comtest::runCompiler(comtest::fixture("test_calls.idl"),
                                        folder.file("zelvo_com_only_here.tlb"));
  ASSERT_EQ(run.status, 0) << run.output;
  ASSERT_FALSE(std::filesystem::exists(programFolder() + "/zelvo_com_only_here.tlb"));
  InFolder inside(folder.path());
  ITypeLib* library = nullptr;
  ASSERT_EQ(LoadTypeLib(u"zelvo_com_only_here.tlb", &library), S_OK);
  EXPECT_TRUE(describes(library, IID_ITestCalls));
  library->Release();
}

TEST(LoadTypeLib, AnswersCantLoadLibraryForNoReadableFile) {
  ScratchFolder folder;
  std::filesystem::create_directory(folder.file("folder.tlb"));
  // Covers a bare name found in neither folder, a missing file, a folder, a path through a missing
  // folder, and an empty name.
  for (const std::string& name :
       {std::string("zelvo_com_absent.tlb"), folder.file("absent.tlb"), folder.file("folder.tlb"),
        std::string("/nonexistent/zelvo.tlb"), std::string("")}) {
    SCOPED_TRACE(name);
    // A non-null sentinel, so the test shows that a failing load sets the pointer to null.
    ITypeLib* library = reinterpret_cast<ITypeLib*>(1);
    EXPECT_EQ(load(name, &library), TYPE_E_CANTLOADLIBRARY);
    EXPECT_EQ(library, nullptr);
  }
}

TEST(LoadTypeLib, RefusesNullArguments) {
  ITypeLib* library = nullptr;
  EXPECT_EQ(LoadTypeLib(nullptr, &library), E_INVALIDARG);
  EXPECT_EQ(LoadTypeLib(u"zelvo.tlb", nullptr), E_INVALIDARG);
}

// A valid library around one member; each damaged file below differs from a
// valid one in one way.
std::string withMembers(const std::string& members) {
  // Wraps the member list in a library with one interface I, with every other field valid.
  return R"({"format": "zelvo-type-library", "version": 1, "library": "L", "interfaces": [)"
         R"({"name": "I", "uuid": "6C0F5A52-3E4B-4C1D-9A8E-2B7F1D0C9E31", "members": [)" +
         members + "]}]}";
}

const std::string intParameter = R"({"name": "x", "type": "INT", "direction": "in"})";

// The extra fields come after the fixed keys and must end in ", ". A field such as "dispid"
// repeats a key already given, and the damaged cases count on the later value taking effect. Slot
// 3 is the first slot after IUnknown's three.
std::string member(const std::string& fields, const std::string& params = intParameter) {
  return R"({"name": "a", "kind": "method", "dispid": 1, "slot": 3, )" + fields + R"("params": [)" +
         params + "]}";
}

TEST(LoadTypeLib, AcceptsTheValidLibraryTheDamagedOnesDifferFrom) {
  // The propget form is valid because its only parameter is a BSTR retval.
  EXPECT_EQ(loadContents(withMembers(member(""))), S_OK);
  EXPECT_EQ(
      loadContents(withMembers(member(R"("kind": "propget", )",
                                      R"({"name": "x", "type": "BSTR", "direction": "retval"})"))),
      S_OK);
}

struct Damage {
  const char* what;
  std::string contents;
};

// Tests are named and reported by their description.
void PrintTo(const Damage& value, std::ostream* out) { *out << value.what; }

// Each file must give TYPE_E_UNSUPFORMAT. "name twice" differs only in letter case (a and A), and
// so does the uuid in "interface twice". "slot twice" and "dispid twice" each change every other
// key but the repeated one. "far too large" holds 5 << 20 = 5,242,880 bytes of name.
const Damage damages[] = {
    {"empty", ""},
    {"not JSON", "hello"},
    {"an array", "[]"},
    {"truncated", withMembers(member("")).substr(0, 100)},
    {"another format", R"({"format": "other", "version": 1, "library": "L", "interfaces": []})"},
    {"another version",
     R"({"format": "zelvo-type-library", "version": 2, "library": "L", "interfaces": []})"},
    {"no interfaces", R"({"format": "zelvo-type-library", "version": 1, "library": "L"})"},
    {"unknown type",
     withMembers(member("", R"({"name": "x", "type": "LONG", "direction": "in"})"))},
    {"unknown direction",
     withMembers(member("", R"({"name": "x", "type": "INT", "direction": "inout"})"))},
    {"retval not last",
     withMembers(member("", R"({"name": "r", "type": "INT", "direction": "retval"},)"
                            R"({"name": "x", "type": "INT", "direction": "in"})"))},
    {"unknown kind", withMembers(member(R"("kind": "event", )"))},
    {"propget without result", withMembers(member(R"("kind": "propget", )"))},
    {"propput with result",
     withMembers(member(R"("kind": "propput", )",
                        R"({"name": "x", "type": "INT", "direction": "retval"})"))},
    {"dispid unknown", withMembers(member(R"("dispid": -1, )"))},
    {"dispid beyond 32 bits", withMembers(member(R"("dispid": 10000000000, )"))},
    {"dispid as text", withMembers(member(R"("dispid": "1", )"))},
    {"slot of IUnknown", withMembers(member(R"("slot": 2, )"))},
    {"slot far out", withMembers(member(R"("slot": 5000, )"))},
    {"slot fractional", withMembers(member(R"("slot": 3.5, )"))},
    {"slot twice", withMembers(member("") + "," + member(R"("name": "b", "dispid": 2, )"))},
    {"dispid twice", withMembers(member("") + "," + member(R"("name": "b", "slot": 4, )"))},
    {"name twice",
     withMembers(member("") + "," + member(R"("name": "A", "dispid": 2, "slot": 4, )"))},
    {"empty name", withMembers(member(R"("name": "", )"))},
    {"name not UTF-8", withMembers(member("\"name\": \"\xFF\", "))},
    {"bad uuid", R"({"format": "zelvo-type-library", "version": 1, "library": "L", "interfaces": [)"
                 R"({"name": "I", "uuid": "6C0F5A52", "members": []}]})"},
    {"interface twice",
     R"({"format": "zelvo-type-library", "version": 1, "library": "L", "interfaces": [)"
     R"({"name": "I", "uuid": "6C0F5A52-3E4B-4C1D-9A8E-2B7F1D0C9E31", "members": []},)"
     R"({"name": "J", "uuid": "6c0f5a52-3e4b-4c1d-9a8e-2b7f1d0c9e31", "members": []}]})"},
    {"deep nesting", std::string(100000, '[') + std::string(100000, ']')},
    {"too many parameters", withMembers(member("",
                                               [] {
                                                 // Builds 33 INT [in] parameters named p0 to p32,
                                                 // with a comma before each one but the first.
                                                 std::string params;
                                                 for (int i = 0; i < 33; ++i) {
                                                   params += (i ? "," : "") +
                                                             std::string(R"({"name": "p)") +
                                                             std::to_string(i) +
                                                             R"(", "type": "INT", )";
                                                   params += R"("direction": "in"})";
                                                 }
                                                 return params;
                                               }()))},
    {"far too large", R"({"format": "zelvo-type-library", "version": 1, "library": ")" +
                          std::string(5 << 20, 'x') + R"(", "interfaces": []})"},
};

class LoadTypeLibDamage : public testing::TestWithParam<Damage> {};

TEST_P(LoadTypeLibDamage, AnswersUnsupportedFormat) {
  EXPECT_EQ(loadContents(GetParam().contents), TYPE_E_UNSUPFORMAT);
}

// Each case is named after its description, turned into a valid test name.
INSTANTIATE_TEST_SUITE_P(Files, LoadTypeLibDamage, testing::ValuesIn(damages),
                         [](const auto& p) { return comtest::testName(p.param.what); });

TEST(LoadTypeLib, RefusesEveryTruncationOfTheProgramsLibrary) {
  const std::string whole = comtest::readFile(programFolder() + "/zelvo.tlb");
  ASSERT_GT(whole.size(), 1000u);
  // Tries prefixes 0, 97, 194 and so on, stopping at least three bytes short of the whole. A file
  // over 1000 bytes gives at least 11 of them, e.g. 1001 bytes gives lengths 0 to 970.
  for (std::size_t length = 0; length + 2 < whole.size(); length += 97) {
    SCOPED_TRACE(length);
    ASSERT_EQ(loadContents(std::string_view(whole).substr(0, length)), TYPE_E_UNSUPFORMAT);
  }
}

// Asking for IDispatch finds nothing and nulls the sentinel; a null out pointer is refused.
// QueryInterface for ITypeLib returns the same pointer with a reference, which is released before
// the next call.
TEST(TypeLib, GivesTypeInformationOnlyForTheInterfacesItDescribes) {
  ITypeLib* library = nullptr;
  ASSERT_EQ(LoadTypeLib(u"zelvo.tlb", &library), S_OK);
  ITypeInfo* typeInfo = reinterpret_cast<ITypeInfo*>(1);
  EXPECT_EQ(library->GetTypeInfoOfGuid(IID_IDispatch, &typeInfo), TYPE_E_ELEMENTNOTFOUND);
  EXPECT_EQ(typeInfo, nullptr);
  EXPECT_EQ(library->GetTypeInfoOfGuid(IID_IHostObjectNodeJs, nullptr), E_INVALIDARG);
  void* unknown = nullptr;
  EXPECT_EQ(library->QueryInterface(IID_ITypeLib, &unknown), S_OK);
  EXPECT_EQ(unknown, library);
  static_cast<ITypeLib*>(unknown)->Release();
  EXPECT_EQ(library->QueryInterface(IID_IDispatch, &unknown), E_NOINTERFACE);
  EXPECT_EQ(unknown, nullptr);
  library->Release();
}
}  // namespace
