// zelvo_tlbc and the /// documentation of a description: it never changes
// the type library, it becomes the page's TypeScript declarations and its
// reference, and its faults are reported with their lines.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <sstream>
#include <vector>

#include "tests/com/com_test_support.h"

namespace {
using comtest::ScratchFolder;

// Outcome of one compiler run: status is the exit code, or -1 when popen failed or the process did
// not end by exiting, and output holds standard output and standard error together.
struct CompilerOutcome {
  int status;
  std::string output;
};

// Runs the compiler through the shell with each argument in single quotes, reads everything it
// prints, then waits for it, so one call covers one complete run of the compiler.
CompilerOutcome compile(const std::vector<std::string>& arguments) {
  // ZELVO_TLB_COMPILER is a string literal that the adjacent literals join at compile time, so the
  // compiler's path sits in quotes as the first word of the command.
  std::string command = "'" ZELVO_TLB_COMPILER "'";
  for (const std::string& argument : arguments) command += " '" + argument + "'";
  // Sending standard error into the pipe with 2>&1 puts the error reports that the fault tests
  // compare into output.
  FILE* pipe = popen((command + " 2>&1").c_str(), "r");
  if (!pipe) return {-1, "popen failed"};
  std::string text;
  char buffer[512];
  // fread returns 0 at the end of the output (or on a read error), which ends the loop, and only
  // the count it returned is appended.
  while (const std::size_t count = std::fread(buffer, 1, sizeof buffer, pipe))
    text.append(buffer, count);
  // pclose waits for the compiler to exit and returns a wait status, not the exit code itself.
  const int status = pclose(pipe);
  // WEXITSTATUS is only meaningful after a normal exit, so a run ended by a signal reports -1.
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, text};
}

// The description without its /// lines.
std::string withoutDocumentation(const std::string& text) {
  // Drops every line that contains /// anywhere, not only at its start, and ends each kept line
  // with a newline, even a last line that had none.
  std::istringstream lines(text);
  std::string kept;
  for (std::string line; std::getline(lines, line);) {
    if (line.find("///") == std::string::npos) kept += line + "\n";
  }
  return kept;
}

// True when part occurs anywhere in text, and always true for an empty part.
bool contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

// Documentation must not change the type library: each description is compiled as it is and with
// its /// lines removed, and the two outputs must match byte for byte.
TEST(TlbCompilerDocs, TheTypeLibraryIsTheSameWithAndWithoutDocumentation) {
  for (const std::string& idl : {comtest::fixture("documented_calls.idl"),
                                 comtest::fixture("../../../bridge/host_object_nodejs.idl")}) {
    ScratchFolder folder;
    comtest::writeFile(folder.file("bare.idl"), withoutDocumentation(comtest::readFile(idl)));
    // Without this check a description with no /// lines would compare with itself and pass
    // without testing anything.
    ASSERT_NE(comtest::readFile(folder.file("bare.idl")), comtest::readFile(idl))
        << idl << " has no /// lines";
    // Two positional arguments are the input description and the type library to write.
    const CompilerOutcome documented = compile({idl, folder.file("documented.tlb")});
    const CompilerOutcome bare = compile({folder.file("bare.idl"), folder.file("bare.tlb")});
    ASSERT_EQ(documented.status, 0) << documented.output;
    ASSERT_EQ(bare.status, 0) << bare.output;
    EXPECT_EQ(comtest::readFile(folder.file("documented.tlb")),
              comtest::readFile(folder.file("bare.tlb")))
        << idl;
  }
}

// Compiles the documented description once per test, asking only for declarations and a reference,
// and reads both files for the test to search.
class DocumentedCalls : public testing::Test {
 protected:
  void SetUp() override {
    const CompilerOutcome run =
        compile({comtest::fixture("documented_calls.idl"), "--typescript",
                 folder.file("calls.d.ts"), "--reference", folder.file("calls.md")});
    ASSERT_EQ(run.status, 0) << run.output;
    // With no positional output the compiler must not write a type library next to the other
    // outputs.
    ASSERT_FALSE(std::filesystem::exists(folder.file("calls.tlb")));
    declarations = comtest::readFile(folder.file("calls.d.ts"));
    reference = comtest::readFile(folder.file("calls.md"));
  }
  // Constructed before SetUp runs, so the scratch paths already exist when the compiler is called.
  ScratchFolder folder;
  std::string declarations;
  std::string reference;
};

// Each fragment must appear verbatim, with its indentation and newlines: the plain interface, its
// Promise form, the union of method names, the place of both interfaces in the page's types, the
// notification, and the JSDoc taken from @param, @returns and @throws.
TEST_F(DocumentedCalls, DeclaresBothFormsInThePagesTypes) {
  const char* lines[] = {
      "interface ZelvoCalls {",
      "  join(text: string, number: number): string;",
      "  keep(callback: (done: number, path: string) => void): void;",
      "  label: string;",
      "  readonly item: { [index: number]: string };",
      "  readonly day: Date;",
      "interface ZelvoCallsAsync {",
      "  join(text: string, number: number): Promise<string>;",
      "  keep(callback: (done: number, path: string) => void): Promise<void>;",
      "  readonly label: PromiseLike<string>;",
      "  readonly item: { readonly [index: number]: Promise<string> };",
      "type ZelvoCallsMethodName =\n  | 'join'\n  | 'keep';",
      "  readonly calls: ZelvoCallsAsync;",
      "    readonly calls: ZelvoCalls;",
      "  Ping: (count: number, text: string | number) => void;",
      "interface Window extends ZelvoNotifications {}",
      "   * @param text the text\n   * @param number the number\n   * @returns the two, joined\n",
      "   * @throws {Error} \"calls.join failed with HRESULT 0x80004005\": the join failed\n",
  };
  // On a miss the whole declarations file is printed, so the nearest text can be compared with the
  // fragment.
  for (const char* line : lines)
    EXPECT_TRUE(contains(declarations, line)) << "missing: " << line << "\n" << declarations;
  // The reference keeps the interface's second paragraph; the declarations only the first.
  EXPECT_FALSE(contains(declarations, "A second paragraph."));
}

// The Markdown reference must carry the title, the second paragraph, the summary table with
// anchors, each group's heading, the argument tables, results, the error list with its HRESULTs,
// property kinds and the notification.
TEST_F(DocumentedCalls, ReferenceGivesArgumentsResultsErrorsAndNotifications) {
  const char* parts[] = {
      "# `calls`: the reference for page authors",
      "A second paragraph.",
      "| [`join(text, number)`](#jointext-number) | Joins a text and a number. |",
      "## Doing\n\n### `join(text, number)`\n\nJoins a text and a number.\n",
      "| `text` | `string` | the text |\n| `number` | `number` | the number |",
      "**Returns** `string`: the two, joined.",
      "- `calls.join failed with HRESULT 0x8002000E`: called with other than 2 arguments.\n"
      "- `calls.join failed with HRESULT 0x80020005`: `number` is not a number; or `text` is `null` or `undefined`.\n"
      "- `calls.join failed with HRESULT 0x8002000A`: `number` is beyond 32 bits.\n"
      "- `calls.join failed with HRESULT 0x80004005`: the join failed.\n",
      "| `callback` | `function (done: number, path: string)` | called once |",
      "- `calls.keep failed with HRESULT 0x80020005`: `callback` is not a function.",
      "## Keeping\n\n### `label`",
      "**Property**, `string`, read and written",
      "**Indexed property**, `string` under each integer `index`, read and written",
      "**Property**, `Date`, read only",
      "### `Ping(count, text)`\n\nSent now and then.\n",
      "| `count` | `number` | how many |\n| `text` | `string \\| number` |  |",
  };
  // Each part is matched verbatim, and the whole reference is printed when one is missing.
  for (const char* part : parts)
    EXPECT_TRUE(contains(reference, part)) << "missing: " << part << "\n" << reference;
  // Groups come in the interface's order, each member once.
  EXPECT_LT(reference.find("## Doing"), reference.find("## Keeping"));
  // The first and the last find agree only when the heading occurs once; the earlier check already
  // proved that it occurs.
  EXPECT_EQ(reference.find("### `label`"), reference.rfind("### `label`"));
}

// One documentation fault: a label, the members that carry it, and the line and message the
// compiler must report.
struct DocFault {
  const char* what;
  const char* members;  // the interface's body, from line 5 on
  int line;
  // The exact text after "error: " in the single line the compiler prints.
  const char* message;
};

// gtest prints a parameter through this, so a failure names the fault instead of dumping the
// struct's bytes.
void PrintTo(const DocFault& value, std::ostream* out) { *out << value.what; }

// Each interface is well documented but for one fault; the checks for a
// complete documentation apply because declarations are asked for.
const DocFault docFaults[] = {
    {"unknown tag", "  /// A.\n  /// @since 2\n  /// @group G\n  HRESULT a();\n", 6,
     "unknown tag '@since' (param, returns, throws, callback, group, script or notification expected)"},
    {"param of nothing", "  /// A.\n  /// @param b what\n  /// @group G\n  HRESULT a();\n", 6,
     "@param b: 'a' has no [in] parameter of that name"},
    {"throws without a code", "  /// A.\n  /// @throws it fails\n  /// @group G\n  HRESULT a();\n",
     6, "@throws starts with the code the page sees: 0x and eight hexadecimal digits"},
    {"returns without a result", "  /// A.\n  /// @returns what\n  /// @group G\n  HRESULT a();\n",
     6, "@returns: 'a' has no [out, retval] parameter"},
    {"callback of a number",
     "  /// A.\n  /// @callback n(x: number)\n  /// @group G\n  HRESULT a([in] INT n);\n", 6,
     "@callback n: 'a' has no IDispatch* parameter of that name"},
    {"comment before a parameter",
     "  /// A.\n  /// @group G\n  HRESULT a(\n    /// n\n    [in] INT n);\n", 8,
     "a /// comment stands before the library, an interface or a method"},
    {"no summary", "  /// @group G\n  HRESULT a();\n", 6, "'a' needs a /// summary"},
    {"undescribed parameter", "  /// A.\n  /// @group G\n  HRESULT a([in] INT n);\n", 5,
     "'a' needs @param n"},
    {"undescribed callback", "  /// A.\n  /// @group G\n  HRESULT a([in] IDispatch* f);\n", 5,
     "'a' needs @callback f(...)"},
    {"undescribed result", "  /// A.\n  /// @group G\n  HRESULT a([out, retval] INT* r);\n", 5,
     "'a' needs @returns"},
    {"no group", "  /// A.\n  HRESULT a();\n", 5, "'a' needs a @group"},
    {"unlisted group", "  /// A.\n  /// @group H\n  HRESULT a();\n", 6,
     "group 'H' is not among the interface's @group tags"},
    {"property documented twice",
     "  /// P.\n  /// @group G\n  [propget] HRESULT p([out, retval] INT* v);\n  /// Again.\n"
     "  [propput] HRESULT p([in] INT v);\n",
     8, "property 'p' is documented on line 5 already"},
    {"notification without types", "  /// @notification Ping(count)\n  /// Now and then.\n", 5,
     "'count' should be name: type"},
    {"notification param of nothing",
     "  /// @notification Ping(count: number)\n  /// Now.\n  /// @param other x\n", 7,
     "@param other: 'Ping' has no parameter of that name"},
};

// Runs ReportsTheLineAndWritesNothing once for each entry of docFaults.
class TlbCompilerDocFaults : public testing::TestWithParam<DocFault> {};

// A documentation fault stops the whole run: exit status 1, exactly one report line, and neither
// the type library nor the declarations written.
TEST_P(TlbCompilerDocFaults, ReportsTheLineAndWritesNothing) {
  const DocFault& fault = GetParam();
  ScratchFolder folder;
  const std::string description =
      std::string("library L {\n  /// @script l\n  /// @group G\n") +
      "  [uuid(6C0F5A52-3E4B-4C1D-9A8E-2B7F1D0C9E31)] interface I : IUnknown {\n" + fault.members +
      "  };\n}\n";
  comtest::writeFile(folder.file("bad.idl"), description);
  // Asking for both a type library and declarations shows that a documentation fault also stops
  // the type library.
  const CompilerOutcome run = compile(
      {folder.file("bad.idl"), folder.file("bad.tlb"), "--typescript", folder.file("bad.d.ts")});
  // Status 1 marks a fault in the description, as opposed to status 2 for a bad command line.
  EXPECT_EQ(run.status, 1);
  // Comparing the whole output requires exactly one report, for the first fault only, and nothing
  // else printed.
  EXPECT_EQ(run.output, folder.file("bad.idl") + ":" + std::to_string(fault.line) +
                            ": error: " + fault.message + "\n");
  EXPECT_FALSE(std::filesystem::exists(folder.file("bad.tlb")));
  EXPECT_FALSE(std::filesystem::exists(folder.file("bad.d.ts")));
}

// Test names come from each fault's label through comtest::testName.
INSTANTIATE_TEST_SUITE_P(Descriptions, TlbCompilerDocFaults, testing::ValuesIn(docFaults),
                         [](const auto& p) { return comtest::testName(p.param.what); });

// test_calls.idl has no /// documentation: a type library alone compiles, but a reference demands
// a /// @script on the interface and fails with status 1.
TEST(TlbCompilerDocs, AnUndocumentedDescriptionStillMakesItsTypeLibraryButNoDeclarations) {
  ScratchFolder folder;
  EXPECT_EQ(compile({comtest::fixture("test_calls.idl"), folder.file("calls.tlb")}).status, 0);
  const CompilerOutcome run =
      compile({comtest::fixture("test_calls.idl"), "--reference", folder.file("calls.md")});
  EXPECT_EQ(run.status, 1);
  EXPECT_TRUE(contains(run.output, "error: interface 'ITestCalls' needs /// @script"))
      << run.output;
}

// Input alone with no output to write is a usage error: status 2 and the usage line.
TEST(TlbCompilerDocs, RefusesACallWithoutOutputs) {
  const CompilerOutcome run = compile({comtest::fixture("test_calls.idl")});
  EXPECT_EQ(run.status, 2);
  EXPECT_TRUE(contains(run.output, "usage: zelvo_tlbc")) << run.output;
}
}  // namespace
