// zelvo_tlbc on descriptions of our own: the file it writes, and its report
// of a fault with the line it is on.
#include <gtest/gtest.h>

#include <filesystem>

#include <nlohmann/json.hpp>

#include "tests/com/com_test_support.h"

namespace {
using comtest::runCompiler;
using comtest::ScratchFolder;
using Json = nlohmann::json;

// Compiles test_calls.idl and reads the type library back as JSON, to check its header, the
// interface and each member's slot, identifier and parameters.
TEST(TlbCompiler, NumbersSlotsAndIdentifiersInTableOrder) {
  ScratchFolder folder;
  // The output path lies under out/, so the checks below read the file from that subfolder.
  const auto run = runCompiler(comtest::fixture("test_calls.idl"), folder.file("out/test.tlb"));
  ASSERT_EQ(run.status, 0) << run.output;
  const Json file = Json::parse(comtest::readFile(folder.file("out/test.tlb")));
  EXPECT_EQ(file["format"], "zelvo-type-library");
  EXPECT_EQ(file["library"], "ZelvoComTests");
  const Json& interface = file["interfaces"][0];
  EXPECT_EQ(interface["name"], "ITestCalls");
  EXPECT_EQ(interface["uuid"], "6C0F5A52-3E4B-4C1D-9A8E-2B7F1D0C9E31");
  const Json& members = interface["members"];
  // Thirteen members, counting the read and the write of a property as two.
  ASSERT_EQ(members.size(), 13u);
  // Slots count virtual table entries in declaration order from 3, after IUnknown's three methods:
  // members[0] is slot 3 and members[12] is slot 15.
  for (std::size_t i = 0; i < members.size(); ++i) EXPECT_EQ(members[i]["slot"], 3 + i);
  EXPECT_EQ(members[0]["name"], "join");
  // Identifiers start at 1 with the first name.
  EXPECT_EQ(members[0]["dispid"], 1);
  // join's third parameter is its [out, retval] result, listed as a BSTR with direction retval.
  EXPECT_EQ(members[0]["params"][2],
            (Json{{"name", "result"}, {"type", "BSTR"}, {"direction", "retval"}}));
  // The fourth member takes a callback, written as IDispatch without the pointer sign.
  EXPECT_EQ(members[3]["params"][0]["type"], "IDispatch");
  EXPECT_EQ(members[8]["params"][0]["direction"], "out");
  // label: read and write share one identifier, the next name gets the next
  EXPECT_EQ(members[9]["kind"], "propget");
  EXPECT_EQ(members[10]["kind"], "propput");
  EXPECT_EQ(members[9]["dispid"], 10);
  EXPECT_EQ(members[10]["dispid"], 10);
  // Members 11 and 12 are the read and write of the next name and share 11.
  EXPECT_EQ(members[11]["dispid"], 11);
  EXPECT_EQ(members[12]["dispid"], 11);
}

// One syntax or type fault: a label, the whole description file, and the line and message
// expected.
struct Fault {
  const char* what;
  // Written to the file as it stands; the empty string tests an empty file.
  const char* description;
  int line;
  const char* message;
};

// Tests are named and reported by their description.
void PrintTo(const Fault& value, std::ostream* out) { *out << value.what; }

// Each description is well formed but for one fault.
const Fault faults[] = {
    {"empty file", "", 1, "'library' expected, found the end of the file"},
    {"missing semicolon",
     "library L {\n [uuid(6C0F5A52-3E4B-4C1D-9A8E-2B7F1D0C9E31)] interface I : IUnknown {\n"
     "  HRESULT a()\n  HRESULT b();\n };\n}",
     4, "';' after the method expected, found 'HRESULT'"},
    {"unknown type",
     "library L {\n [uuid(6C0F5A52-3E4B-4C1D-9A8E-2B7F1D0C9E31)] interface I : IUnknown {\n"
     "  HRESULT a(\n   [in] LONG x);\n };\n}",
     4, "unknown type 'LONG' (BSTR, INT, DATE or IDispatch* expected)"},
    {"in pointer",
     "library L {\n [uuid(6C0F5A52-3E4B-4C1D-9A8E-2B7F1D0C9E31)] interface I : IUnknown {\n"
     "  HRESULT a([in] BSTR* x);\n };\n}",
     3, "'x' should be BSTR"},
    {"out by value",
     "library L {\n [uuid(6C0F5A52-3E4B-4C1D-9A8E-2B7F1D0C9E31)] interface I : IUnknown {\n"
     "  HRESULT a([out, retval] INT x);\n };\n}",
     3, "'x' should be INT*"},
    {"retval not last",
     "library L {\n [uuid(6C0F5A52-3E4B-4C1D-9A8E-2B7F1D0C9E31)] interface I : IUnknown {\n"
     "  HRESULT a([out, retval] INT* x, [in] INT y);\n };\n}",
     3, "only the last parameter can be [out, retval]"},
    {"retval without out",
     "library L {\n [uuid(6C0F5A52-3E4B-4C1D-9A8E-2B7F1D0C9E31)] interface I : IUnknown {\n"
     "  HRESULT a([retval] INT* x);\n };\n}",
     3, "retval needs out: [out, retval]"},
    {"no direction",
     "library L {\n [uuid(6C0F5A52-3E4B-4C1D-9A8E-2B7F1D0C9E31)] interface I : IUnknown {\n"
     "  HRESULT a(INT x);\n };\n}",
     3, "'[' and the parameter's direction expected, found 'INT'"},
    {"twice",
     "library L {\n [uuid(6C0F5A52-3E4B-4C1D-9A8E-2B7F1D0C9E31)] interface I : IUnknown {\n"
     "  HRESULT play();\n  HRESULT Play();\n };\n}",
     4, "'Play' is declared twice (first on line 3)"},
    {"propget without result",
     "library L {\n [uuid(6C0F5A52-3E4B-4C1D-9A8E-2B7F1D0C9E31)] interface I : IUnknown {\n"
     "  [propget] HRESULT p([in] INT x);\n };\n}",
     3, "a [propget] ends with an [out, retval] parameter"},
    {"halves disagree",
     "library L {\n [uuid(6C0F5A52-3E4B-4C1D-9A8E-2B7F1D0C9E31)] interface I : IUnknown {\n"
     "  [propget] HRESULT p([out, retval] BSTR* x);\n  [propput] HRESULT p([in] INT x);\n };\n}",
     4, "the [propget] and [propput] of 'p' do not take the same types"},
    {"no uuid", "library L {\n interface I : IUnknown {\n };\n}", 2,
     "the interface needs [uuid(...)]"},
    {"bad uuid", "library L {\n [uuid(6C0F5A52-3E4B)] interface I : IUnknown {\n };\n}", 2,
     "'6C0F5A52-3E4B' is not a uuid (XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX)"},
    {"unknown attribute",
     "library L {\n [uuid(6C0F5A52-3E4B-4C1D-9A8E-2B7F1D0C9E31)] interface I : IUnknown {\n"
     "  [hidden] HRESULT a();\n };\n}",
     3, "unknown attribute 'hidden' (propget, propput expected)"},
    {"other base",
     "library L {\n [uuid(6C0F5A52-3E4B-4C1D-9A8E-2B7F1D0C9E31)]\n interface I : IDispatch {\n };\n}",
     3, "'IUnknown' as the base interface expected, found 'IDispatch'"},
    {"open comment", "library L {\n /* never\n closed\n}", 2, "comment is not closed"},
    {"stray character", "library L {\n @\n}", 2, "unexpected character '@'"},
    {"text after the library", "library L {\n}\nlibrary M {\n}", 3,
     "the end of the file expected, found 'library'"},
};

class TlbCompilerFaults : public testing::TestWithParam<Fault> {};

// Any fault in a description ends the run with status 1, one line "path:line: error: message", and
// no type library written.
TEST_P(TlbCompilerFaults, ReportsTheLineAndWritesNothing) {
  const Fault& fault = GetParam();
  ScratchFolder folder;
  comtest::writeFile(folder.file("bad.idl"), fault.description);
  // runCompiler, from the test support, takes the input description and the output type library.
  const auto run = runCompiler(folder.file("bad.idl"), folder.file("bad.tlb"));
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.output, folder.file("bad.idl") + ":" + std::to_string(fault.line) +
                            ": error: " + fault.message + "\n");
  EXPECT_FALSE(std::filesystem::exists(folder.file("bad.tlb")));
}

INSTANTIATE_TEST_SUITE_P(Descriptions, TlbCompilerFaults, testing::ValuesIn(faults),
                         [](const auto& p) { return comtest::testName(p.param.what); });

// A failed compile must not truncate or replace an existing output: the file written beforehand
// keeps its content.
TEST(TlbCompiler, LeavesAnEarlierOutputInPlaceWhenTheDescriptionIsBad) {
  ScratchFolder folder;
  comtest::writeFile(folder.file("out.tlb"), "earlier");
  // A library without a name, so the compile fails.
  comtest::writeFile(folder.file("bad.idl"), "library {");
  EXPECT_EQ(runCompiler(folder.file("bad.idl"), folder.file("out.tlb")).status, 1);
  EXPECT_EQ(comtest::readFile(folder.file("out.tlb")), "earlier");
}

// An unreadable input is reported with the path and no line number, and status 1.
TEST(TlbCompiler, ReportsAMissingInput) {
  ScratchFolder folder;
  const auto run = runCompiler(folder.file("absent.idl"), folder.file("out.tlb"));
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.output, folder.file("absent.idl") + ": error: cannot read the file\n");
}
}  // namespace
