// ITypeInfo::Invoke end to end: the type information of ITestCalls calls a
// TestCalls object through its real virtual table.
#include <gtest/gtest.h>

#include "tests/com/com_test_support.h"
#include "tests/com/fake_objects.h"
#include "tests/com/test_calls.h"

namespace {
using comtest::Arguments;
using comtest::FakeDispatch;
using comtest::textOf;
using comtest::Variant;

// Holds the type information of ITestCalls and a TestCalls object, and calls ITypeInfo::Invoke on
// that object by member name.
class TypeInfoInvoke : public testing::Test {
 protected:
  // Stops the test before any call through a null type information.
  void SetUp() override { ASSERT_NE(typeInfo_, nullptr); }
  void TearDown() override {
    // Checked because SetUp may have failed on a null pointer; otherwise the fixture releases the
    // one reference it holds.
    if (typeInfo_) typeInfo_->Release();
  }

  // GetIDsOfNames takes writable strings, so the name is copied; its HRESULT is ignored, and an
  // unknown name gives DISPID_UNKNOWN, which Invoke then rejects.
  MEMBERID idOf(const char16_t* name) {
    std::u16string copy = name;
    LPOLESTR names[] = {copy.data()};
    MEMBERID id = DISPID_UNKNOWN;
    typeInfo_->GetIDsOfNames(names, 1, &id);
    return id;
  }

  // Passes no exception info; argumentError receives the index in rgvarg of a rejected argument.
  HRESULT call(const char16_t* name, WORD flags, Arguments arguments, Variant& result,
               UINT* argumentError = nullptr) {
    result = Variant();  // Invoke writes the result as an out parameter, over nothing
    return typeInfo_->Invoke(object_.instance(), idOf(name), flags, arguments.params(),
                             result.get(), nullptr, argumentError);
  }

  HRESULT callMethod(const char16_t* name, Arguments arguments, Variant& result) {
    return call(name, DISPATCH_METHOD, std::move(arguments), result);
  }

  // Initialized when the fixture is constructed, before SetUp checks it.
  ITypeInfo* typeInfo_ = comtest::testCallsTypeInfo();
  TestCalls object_;
};

// join("abc", 7) returns the BSTR "abc7".
TEST_F(TypeInfoInvoke, CallsWithTheArgumentsInCallOrderAndReturnsTheResult) {
  Variant result;
  ASSERT_EQ(callMethod(u"join", {Variant::text(u"abc"), Variant::i4(7)}, result), S_OK);
  ASSERT_EQ(result->vt, VT_BSTR);
  EXPECT_EQ(textOf(result->bstrVal), u"abc7");
}

// join takes text and a number: 5 becomes "5" and " 12 " becomes 12, giving "512"; true becomes
// "True" and 2.5 becomes 2; addDays of "2000-01-01" (date 36526) and 2 gives 36528.
TEST_F(TypeInfoInvoke, ConvertsEachArgumentToItsDeclaredType) {
  Variant result;
  ASSERT_EQ(callMethod(u"join", {Variant::i4(5), Variant::text(u" 12 ")}, result), S_OK);
  EXPECT_EQ(textOf(result->bstrVal), u"512");
  ASSERT_EQ(callMethod(u"join", {Variant::boolean(true), Variant::r8(2.5)}, result), S_OK);
  EXPECT_EQ(textOf(result->bstrVal), u"True2");
  ASSERT_EQ(callMethod(u"addDays", {Variant::text(u"2000-01-01"), Variant::r8(2)}, result), S_OK);
  ASSERT_EQ(result->vt, VT_DATE);
  EXPECT_EQ(result->date, 36528);
}

// Seven arguments of mixed types; the method joins them with "|" in call order, so any argument
// shifted or converted wrongly shows in the text.
TEST_F(TypeInfoInvoke, PassesIntegersDatesAndTextInRegistersAndOnTheStack) {
  Variant result;
  ASSERT_EQ(callMethod(u"describe",
                       {Variant::i4(1), Variant::date(36526.5), Variant::text(u"c"),
                        Variant::r8(2.25), Variant::i4(5), Variant::i4(-6), Variant::text(u"7")},
                       result),
            S_OK);
  EXPECT_EQ(textOf(result->bstrVal), u"1|36526.5|c|2.25|5|-6|7");
}

// keep stores the callback with one reference of its own; kept returns it; a null callback makes
// the object drop it, so no reference is left.
TEST_F(TypeInfoInvoke, HandsOverCallbacksWithReferencesBalanced) {
  FakeDispatch callback;
  Variant result;
  ASSERT_EQ(callMethod(u"keep", {Variant::dispatch(&callback)}, result), S_OK);
  EXPECT_EQ(result->vt, VT_EMPTY);
  EXPECT_EQ(callback.extraReferences(), 1u);  // the object's own
  ASSERT_EQ(callMethod(u"kept", {}, result), S_OK);
  ASSERT_EQ(result->vt, VT_DISPATCH);
  EXPECT_EQ(result->pdispVal, &callback);
  // Releases the reference that kept's result holds, so the next count shows only the object's.
  result = Variant();
  ASSERT_EQ(callMethod(u"keep", {Variant::empty()}, result), S_OK);  // a null callback
  EXPECT_EQ(callback.extraReferences(), 0u);
}

// label's read and write share one identifier: the write returns nothing, and a call with both
// METHOD and PROPERTYGET flags reads the new value.
TEST_F(TypeInfoInvoke, ReadsAndWritesPropertiesUnderOneIdentifier) {
  Variant result;
  ASSERT_EQ(call(u"label", DISPATCH_PROPERTYGET, {}, result), S_OK);
  EXPECT_EQ(textOf(result->bstrVal), u"initial");
  ASSERT_EQ(call(u"label", DISPATCH_PROPERTYPUT, Arguments{Variant::text(u"new")}.asPropertyWrite(),
                 result),
            S_OK);
  EXPECT_EQ(result->vt, VT_EMPTY);
  ASSERT_EQ(call(u"label", DISPATCH_METHOD | DISPATCH_PROPERTYGET, {}, result), S_OK);
  EXPECT_EQ(textOf(result->bstrVal), u"new");
}

// A write without asPropertyWrite still succeeds, taking the last argument as the value; the index
// converts from " -2" text or 7.0, and two items are stored.
TEST_F(TypeInfoInvoke, IndexedPropertiesTakeTheIndexFirstAndTheValueLast) {
  Variant result;
  ASSERT_EQ(call(u"item", DISPATCH_PROPERTYPUT,
                 Arguments{Variant::i4(7), Variant::text(u"seven")}.asPropertyWrite(), result),
            S_OK);
  ASSERT_EQ(call(u"item", DISPATCH_PROPERTYPUT, {Variant::text(u"-2"), Variant::text(u"minus two")},
                 result),
            S_OK);
  ASSERT_EQ(call(u"item", DISPATCH_PROPERTYGET, {Variant::r8(7)}, result), S_OK);
  EXPECT_EQ(textOf(result->bstrVal), u"[7] seven");
  ASSERT_EQ(call(u"item", DISPATCH_PROPERTYGET, {Variant::i4(-2)}, result), S_OK);
  EXPECT_EQ(textOf(result->bstrVal), u"[-2] minus two");
  ASSERT_EQ(callMethod(u"size", {}, result), S_OK);
  ASSERT_EQ(result->vt, VT_I4);
  EXPECT_EQ(result->lVal, 2);
}

// fail returns the HRESULT it is given unchanged, including -1 and the success code S_FALSE, and
// leaves the result empty.
TEST_F(TypeInfoInvoke, ReturnsTheMethodsOwnHresultAsItIs) {
  for (const HRESULT code : {E_FAIL, E_UNEXPECTED, HRESULT{-1}, S_FALSE}) {
    SCOPED_TRACE(code);
    Variant result;
    EXPECT_EQ(callMethod(u"fail", {Variant::i4(code)}, result), code);
    EXPECT_EQ(result->vt, VT_EMPTY);
  }
}

// A by-reference VT_I4 lets readInto write 4321 into target; passing a plain value instead is a
// mismatch at rgvarg index 0.
TEST_F(TypeInfoInvoke, WritesAnOutArgumentThroughTheCallersReference) {
  LONG target = 0;
  VARIANT reference;
  reference.vt = VT_BYREF | VT_I4;
  reference.plVal = &target;
  // The fields are rgvarg, rgdispidNamedArgs, cArgs and cNamedArgs: one argument, none named.
  DISPPARAMS params{&reference, nullptr, 1, 0};
  Variant result;
  ASSERT_EQ(typeInfo_->Invoke(object_.instance(), idOf(u"readInto"), DISPATCH_METHOD, &params,
                              result.get(), nullptr, nullptr),
            S_OK);
  EXPECT_EQ(target, 4321);
  UINT argumentError = 99;
  EXPECT_EQ(call(u"readInto", DISPATCH_METHOD, {Variant::i4(0)}, result, &argumentError),
            DISP_E_TYPEMISMATCH);
  EXPECT_EQ(argumentError, 0u);
}

// A null pVarResult lets the call succeed, with the result dropped.
TEST_F(TypeInfoInvoke, ReturnsTheResultOnlyWhereThereIsRoomForIt) {
  Arguments arguments{Variant::text(u"x"), Variant::i4(1)};
  EXPECT_EQ(typeInfo_->Invoke(object_.instance(), idOf(u"join"), DISPATCH_METHOD,
                              arguments.params(), nullptr, nullptr, nullptr),
            S_OK);
}

// One call that Invoke must refuse: the arguments in call order, the HRESULT expected, and the
// index in rgvarg of the argument to blame.
struct BadCall {
  const char* what;
  const char16_t* name;
  WORD flags;
  std::vector<Variant> inCallOrder;
  HRESULT expected;
  // The default of 99 checks that Invoke leaves argumentError alone when no single argument is at
  // fault.
  UINT argumentError = 99;  // 99: left alone
};

// Tests are named and reported by their description.
void PrintTo(const BadCall& value, std::ostream* out) { *out << value.what; }

// rgvarg holds the last argument first, so the argument error of the first
// of two arguments is 1.
constexpr WORD asMethod = DISPATCH_METHOD;

// In "null for text" the text comes first of two, so it sits at rgvarg[1] and the error is 1; in
// "words for a number" the number is last, so 0.
const BadCall badCalls[] = {
    {"too few", u"join", asMethod, {Variant::text(u"x")}, DISP_E_BADPARAMCOUNT},
    {"too many",
     u"join",
     asMethod,
     {Variant::text(u"x"), Variant::i4(1), Variant::i4(2)},
     DISP_E_BADPARAMCOUNT},
    {"arguments to none", u"clear", asMethod, {Variant::i4(1)}, DISP_E_BADPARAMCOUNT},
    {"property read with a value",
     u"label",
     DISPATCH_PROPERTYGET,
     {Variant::i4(1)},
     DISP_E_BADPARAMCOUNT},
    {"words for a number",
     u"join",
     asMethod,
     {Variant::text(u"x"), Variant::text(u"abc")},
     DISP_E_TYPEMISMATCH,
     0},
    {"null for text", u"join", asMethod, {Variant::null(), Variant::i4(1)}, DISP_E_TYPEMISMATCH, 1},
    {"a callback for text",
     u"join",
     asMethod,
     {Variant::raw(VT_DISPATCH, 0), Variant::i4(1)},
     DISP_E_TYPEMISMATCH,
     1},
    {"number too large",
     u"join",
     asMethod,
     {Variant::text(u"x"), Variant::r8(3e10)},
     DISP_E_OVERFLOW,
     0},
    {"text too large",
     u"join",
     asMethod,
     {Variant::text(u"x"), Variant::text(u"1e12")},
     DISP_E_OVERFLOW,
     0},
    {"date out of range",
     u"addDays",
     asMethod,
     {Variant::r8(1e9), Variant::i4(1)},
     DISP_E_OVERFLOW,
     1},
    {"text for a callback", u"keep", asMethod, {Variant::text(u"f")}, DISP_E_TYPEMISMATCH, 0},
    {"null for a callback", u"keep", asMethod, {Variant::null()}, DISP_E_TYPEMISMATCH, 0},
    {"a type nobody holds",
     u"join",
     asMethod,
     {Variant::text(u"x"), Variant::raw(0x7FFF, 0)},
     DISP_E_TYPEMISMATCH,
     0},
    {"method read as a property",
     u"join",
     DISPATCH_PROPERTYGET,
     {Variant::text(u"x"), Variant::i4(1)},
     DISP_E_MEMBERNOTFOUND},
    {"write to a method", u"size", DISPATCH_PROPERTYPUT, {Variant::i4(1)}, DISP_E_MEMBERNOTFOUND},
    {"property called as a method", u"label", asMethod, {}, DISP_E_MEMBERNOTFOUND},
    {"no flags", u"clear", 0, {}, E_INVALIDARG},
    {"unknown name", u"nosuch", asMethod, {}, DISP_E_MEMBERNOTFOUND},
};

// Gives each bad call the fixture's type information and object.
class TypeInfoInvokeBadCalls : public TypeInfoInvoke,
                               public testing::WithParamInterface<BadCall> {};

// Reverses the arguments into rgvarg and expects the automation code, the blamed index, and an
// empty result.
TEST_P(TypeInfoInvokeBadCalls, FailWithTheAutomationCode) {
  const BadCall& bad = GetParam();
  std::vector<VARIANT> lastFirst;
  // Copies each VARIANT struct as it is; the Variants in the parameter still own their contents.
  for (auto it = bad.inCallOrder.rbegin(); it != bad.inCallOrder.rend(); ++it)
    lastFirst.push_back(**it);
  DISPPARAMS params{lastFirst.data(), nullptr, static_cast<UINT>(lastFirst.size()), 0};
  Variant result;
  UINT argumentError = 99;
  EXPECT_EQ(typeInfo_->Invoke(object_.instance(), idOf(bad.name), bad.flags, &params, result.get(),
                              nullptr, &argumentError),
            bad.expected);
  EXPECT_EQ(argumentError, bad.argumentError);
  EXPECT_EQ(result->vt, VT_EMPTY);
}

INSTANTIATE_TEST_SUITE_P(Calls, TypeInfoInvokeBadCalls, testing::ValuesIn(badCalls),
                         [](const auto& p) { return comtest::testName(p.param.what); });

// Null DISPPARAMS counts as zero arguments: join needs two and fails, while size takes none and
// reports 0 on a fresh object.
TEST_F(TypeInfoInvoke, NullParametersAreNoArguments) {
  Variant result;
  EXPECT_EQ(typeInfo_->Invoke(object_.instance(), idOf(u"join"), DISPATCH_METHOD, nullptr,
                              result.get(), nullptr, nullptr),
            DISP_E_BADPARAMCOUNT);
  EXPECT_EQ(typeInfo_->Invoke(object_.instance(), idOf(u"size"), DISPATCH_METHOD, nullptr,
                              result.get(), nullptr, nullptr),
            S_OK);
  EXPECT_EQ(result->lVal, 0);
}

// A count with no array, named arguments, more names than arguments, and a null object are each
// refused; for more names than arguments the count check comes before the refusal of named
// arguments.
TEST_F(TypeInfoInvoke, RefusesMalformedParameterBlocksAndNoObject) {
  Variant result;
  DISPPARAMS missingArray{nullptr, nullptr, 2, 0};
  EXPECT_EQ(typeInfo_->Invoke(object_.instance(), idOf(u"join"), DISPATCH_METHOD, &missingArray,
                              result.get(), nullptr, nullptr),
            E_INVALIDARG);
  VARIANT value = *Variant::i4(1);
  DISPID named = 0;
  DISPPARAMS namedArgument{&value, &named, 1, 1};
  EXPECT_EQ(typeInfo_->Invoke(object_.instance(), idOf(u"fail"), DISPATCH_METHOD, &namedArgument,
                              result.get(), nullptr, nullptr),
            DISP_E_NONAMEDARGS);
  DISPPARAMS moreNamesThanArguments{&value, &named, 1, 2};
  EXPECT_EQ(typeInfo_->Invoke(object_.instance(), idOf(u"fail"), DISPATCH_METHOD,
                              &moreNamesThanArguments, result.get(), nullptr, nullptr),
            E_INVALIDARG);
  EXPECT_EQ(typeInfo_->Invoke(nullptr, idOf(u"clear"), DISPATCH_METHOD, nullptr, result.get(),
                              nullptr, nullptr),
            E_INVALIDARG);
}
}  // namespace
