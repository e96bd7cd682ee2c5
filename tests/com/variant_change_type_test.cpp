// VariantChangeType on values of every kind the page sends (and a few
// more), to the types the bridge declares: results and error codes.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "tests/com/com_test_support.h"

namespace {
using comtest::textOf;
using comtest::Variant;

struct Value {
  VARTYPE type;
  double number = 0;
  std::u16string_view text = u"";
};

enum class Passing { byValue, byReference, inReferencedVariant };

struct Case {
  const char* what;
  Value source;
  VARTYPE target;
  HRESULT expected;
  Value result{VT_EMPTY};
  Passing passing = Passing::byValue;
};

// Tests are named and reported by their description.
void PrintTo(const Case& value, std::ostream* out) { *out << value.what; }

constexpr double nan = std::numeric_limits<double>::quiet_NaN();

Variant make(const Value& value) {
  switch (value.type) {
    case VT_I4:
      return Variant::i4(static_cast<LONG>(value.number));
    case VT_R8:
      return Variant::r8(value.number);
    case VT_DATE:
      return Variant::date(value.number);
    case VT_BOOL:
      return Variant::boolean(value.number != 0);
    case VT_BSTR:
      return Variant::text(value.text);
    case VT_NULL:
      return Variant::null();
    case VT_R4: {
      Variant v = Variant::raw(VT_R4, 0);
      v.get()->fltVal = static_cast<float>(value.number);
      return v;
    }
    case VT_UI4:
      return Variant::raw(VT_UI4, static_cast<std::int64_t>(value.number));
    default:
      return Variant::raw(value.type, static_cast<std::int64_t>(value.number));
  }
}

void expectHolds(const VARIANT& actual, const Value& expected) {
  ASSERT_EQ(actual.vt, expected.type);
  switch (expected.type) {
    case VT_BSTR:
      EXPECT_EQ(comtest::utf8(textOf(actual.bstrVal)), comtest::utf8(expected.text));
      break;
    case VT_BOOL:
      EXPECT_EQ(actual.boolVal, expected.number != 0 ? VARIANT_TRUE : VARIANT_FALSE);
      break;
    case VT_I4:
      EXPECT_EQ(actual.lVal, static_cast<LONG>(expected.number));
      break;
    case VT_R8:
    case VT_DATE:
      EXPECT_EQ(actual.dblVal, expected.number);
      break;
    default:
      break;
  }
}

const Case cases[] = {
    // to INT (VT_I4): integers, rounding half to even, range, numeric text
    {"integer", {VT_I4, 42}, VT_I4, S_OK, {VT_I4, 42}},
    {"2.5 rounds to even", {VT_R8, 2.5}, VT_I4, S_OK, {VT_I4, 2}},
    {"3.5 rounds to even", {VT_R8, 3.5}, VT_I4, S_OK, {VT_I4, 4}},
    {"-2.5 rounds to even", {VT_R8, -2.5}, VT_I4, S_OK, {VT_I4, -2}},
    {"1.6 rounds up", {VT_R8, 1.6}, VT_I4, S_OK, {VT_I4, 2}},
    {"largest", {VT_R8, 2147483647.4}, VT_I4, S_OK, {VT_I4, 2147483647}},
    {"just too large", {VT_R8, 2147483647.5}, VT_I4, DISP_E_OVERFLOW},
    {"smallest", {VT_R8, -2147483648.5}, VT_I4, S_OK, {VT_I4, -2147483648.0}},
    {"just too small", {VT_R8, -2147483649.0}, VT_I4, DISP_E_OVERFLOW},
    {"NaN", {VT_R8, nan}, VT_I4, DISP_E_OVERFLOW},
    {"unsigned too large", {VT_UI4, 4000000000.0}, VT_I4, DISP_E_OVERFLOW},
    {"numeric text", {VT_BSTR, 0, u"42"}, VT_I4, S_OK, {VT_I4, 42}},
    {"text with blanks and sign", {VT_BSTR, 0, u"  -17 "}, VT_I4, S_OK, {VT_I4, -17}},
    {"text with plus", {VT_BSTR, 0, u"+7"}, VT_I4, S_OK, {VT_I4, 7}},
    {"decimal text rounds", {VT_BSTR, 0, u"2.5"}, VT_I4, S_OK, {VT_I4, 2}},
    {"text with exponent", {VT_BSTR, 0, u"1e3"}, VT_I4, S_OK, {VT_I4, 1000}},
    {"tiny text", {VT_BSTR, 0, u"1e-400"}, VT_I4, S_OK, {VT_I4, 0}},
    {"text too large", {VT_BSTR, 0, u"99999999999"}, VT_I4, DISP_E_OVERFLOW},
    {"text beyond a double", {VT_BSTR, 0, u"1e400"}, VT_I4, DISP_E_OVERFLOW},
    {"words", {VT_BSTR, 0, u"abc"}, VT_I4, DISP_E_TYPEMISMATCH},
    {"empty text", {VT_BSTR, 0, u""}, VT_I4, DISP_E_TYPEMISMATCH},
    {"trailing letters", {VT_BSTR, 0, u"12abc"}, VT_I4, DISP_E_TYPEMISMATCH},
    {"a lone point", {VT_BSTR, 0, u"."}, VT_I4, DISP_E_TYPEMISMATCH},
    {"infinity as text", {VT_BSTR, 0, u"inf"}, VT_I4, DISP_E_TYPEMISMATCH},
    {"full-width digit", {VT_BSTR, 0, u"\uFF11"}, VT_I4, DISP_E_TYPEMISMATCH},
    {"true", {VT_BOOL, 1}, VT_I4, S_OK, {VT_I4, -1}},
    {"false", {VT_BOOL, 0}, VT_I4, S_OK, {VT_I4, 0}},
    {"empty", {VT_EMPTY}, VT_I4, S_OK, {VT_I4, 0}},
    {"null", {VT_NULL}, VT_I4, DISP_E_TYPEMISMATCH},
    {"date", {VT_DATE, 36526.75}, VT_I4, S_OK, {VT_I4, 36527}},
    {"error code", {VT_ERROR, 5}, VT_I4, DISP_E_TYPEMISMATCH},
    {"referenced integer", {VT_I4, -9}, VT_I4, S_OK, {VT_I4, -9}, Passing::byReference},
    {"referenced text", {VT_BSTR, 0, u"5"}, VT_I4, S_OK, {VT_I4, 5}, Passing::byReference},
    {"referenced variant", {VT_R8, 2.5}, VT_I4, S_OK, {VT_I4, 2}, Passing::inReferencedVariant},

    // to BSTR: the text forms automation writes
    {"negative integer", {VT_I4, -42}, VT_BSTR, S_OK, {VT_BSTR, 0, u"-42"}},
    {"unsigned", {VT_UI4, 4000000000.0}, VT_BSTR, S_OK, {VT_BSTR, 0, u"4000000000"}},
    {"fraction", {VT_R8, 1.5}, VT_BSTR, S_OK, {VT_BSTR, 0, u"1.5"}},
    {"tenth", {VT_R8, 0.1}, VT_BSTR, S_OK, {VT_BSTR, 0, u"0.1"}},
    {"whole double", {VT_R8, 3}, VT_BSTR, S_OK, {VT_BSTR, 0, u"3"}},
    {"large double", {VT_R8, 1e20}, VT_BSTR, S_OK, {VT_BSTR, 0, u"1E+20"}},
    {"small double", {VT_R8, 1e-5}, VT_BSTR, S_OK, {VT_BSTR, 0, u"1E-05"}},
    {"15 digits",
     {VT_R8, 123456789012345678.0},
     VT_BSTR,
     S_OK,
     {VT_BSTR, 0, u"1.23456789012346E+17"}},
    {"negative zero", {VT_R8, -0.0}, VT_BSTR, S_OK, {VT_BSTR, 0, u"0"}},
    {"NaN by name", {VT_R8, nan}, VT_BSTR, S_OK, {VT_BSTR, 0, u"NaN"}},
    {"float with 7 digits", {VT_R4, 0.1}, VT_BSTR, S_OK, {VT_BSTR, 0, u"0.1"}},
    {"true as a word", {VT_BOOL, 1}, VT_BSTR, S_OK, {VT_BSTR, 0, u"True"}},
    {"false as a word", {VT_BOOL, 0}, VT_BSTR, S_OK, {VT_BSTR, 0, u"False"}},
    {"empty as no text", {VT_EMPTY}, VT_BSTR, S_OK, {VT_BSTR, 0, u""}},
    {"null has no text", {VT_NULL}, VT_BSTR, DISP_E_TYPEMISMATCH},
    {"a day", {VT_DATE, 36526}, VT_BSTR, S_OK, {VT_BSTR, 0, u"2000-01-01"}},
    {"a day and time", {VT_DATE, 36526.5}, VT_BSTR, S_OK, {VT_BSTR, 0, u"2000-01-01 12:00:00"}},
    {"a time on day 0", {VT_DATE, 0.25}, VT_BSTR, S_OK, {VT_BSTR, 0, u"06:00:00"}},
    {"day 0", {VT_DATE, 0}, VT_BSTR, S_OK, {VT_BSTR, 0, u"1899-12-30"}},
    {"before day 0", {VT_DATE, -1.25}, VT_BSTR, S_OK, {VT_BSTR, 0, u"1899-12-29 06:00:00"}},
    {"date out of range", {VT_DATE, 1e7}, VT_BSTR, DISP_E_OVERFLOW},
    {"text with a zero inside",
     {VT_BSTR, 0, std::u16string_view(u"a\0b", 3)},
     VT_BSTR,
     S_OK,
     {VT_BSTR, 0, std::u16string_view(u"a\0b", 3)}},
    {"referenced date",
     {VT_DATE, 36526},
     VT_BSTR,
     S_OK,
     {VT_BSTR, 0, u"2000-01-01"},
     Passing::byReference},

    // to DATE
    {"number as date", {VT_R8, 36526.5}, VT_DATE, S_OK, {VT_DATE, 36526.5}},
    {"integer as date", {VT_I4, 2}, VT_DATE, S_OK, {VT_DATE, 2}},
    {"empty as day 0", {VT_EMPTY}, VT_DATE, S_OK, {VT_DATE, 0}},
    {"after year 9999", {VT_R8, 3e6}, VT_DATE, DISP_E_OVERFLOW},
    {"NaN as date", {VT_R8, nan}, VT_DATE, DISP_E_OVERFLOW},
    {"day text", {VT_BSTR, 0, u"2000-01-01"}, VT_DATE, S_OK, {VT_DATE, 36526}},
    {"day and time text", {VT_BSTR, 0, u"2000-01-01 12:00:00"}, VT_DATE, S_OK, {VT_DATE, 36526.5}},
    {"a page's ISO text",
     {VT_BSTR, 0, u"2000-01-01T06:00:00.123Z"},
     VT_DATE,
     S_OK,
     {VT_DATE, 36526.25}},
    {"time text", {VT_BSTR, 0, u"18:00"}, VT_DATE, S_OK, {VT_DATE, 0.75}},
    {"month 13", {VT_BSTR, 0, u"2000-13-01"}, VT_DATE, DISP_E_TYPEMISMATCH},
    {"not a date", {VT_BSTR, 0, u"tomorrow"}, VT_DATE, DISP_E_TYPEMISMATCH},
    {"null as date", {VT_NULL}, VT_DATE, DISP_E_TYPEMISMATCH},

    // to BOOL and R8
    {"zero is false", {VT_I4, 0}, VT_BOOL, S_OK, {VT_BOOL, 0}},
    {"non-zero is true", {VT_I4, 5}, VT_BOOL, S_OK, {VT_BOOL, 1}},
    {"word true", {VT_BSTR, 0, u"true"}, VT_BOOL, S_OK, {VT_BOOL, 1}},
    {"word FALSE", {VT_BSTR, 0, u"FALSE"}, VT_BOOL, S_OK, {VT_BOOL, 0}},
    {"numeric text to bool", {VT_BSTR, 0, u"2.5"}, VT_BOOL, S_OK, {VT_BOOL, 1}},
    {"other words", {VT_BSTR, 0, u"yes"}, VT_BOOL, DISP_E_TYPEMISMATCH},
    {"text to double", {VT_BSTR, 0, u"-1.25"}, VT_R8, S_OK, {VT_R8, -1.25}},
    {"true to double", {VT_BOOL, 1}, VT_R8, S_OK, {VT_R8, -1}},

    // EMPTY and NULL
    {"null stays null", {VT_NULL}, VT_NULL, S_OK, {VT_NULL}},
    {"empty to null", {VT_EMPTY}, VT_NULL, S_OK, {VT_NULL}},
    {"integer to null", {VT_I4, 1}, VT_NULL, DISP_E_TYPEMISMATCH},

    // types nobody can hold
    {"unknown source type", {0x7FFF}, VT_I4, DISP_E_BADVARTYPE},
    {"unknown target type", {VT_I4, 1}, 0x7FFF, DISP_E_BADVARTYPE},
    {"reference target", {VT_I4, 1}, VT_BYREF | VT_I4, DISP_E_BADVARTYPE},
};

class VariantChangeTypeTable : public testing::TestWithParam<Case> {};

TEST_P(VariantChangeTypeTable, ConvertsOrFailsWithTheAutomationCode) {
  const Case& c = GetParam();
  Variant source = make(c.source);
  Variant reference;
  VARIANT& given = c.passing == Passing::byValue ? *source.get() : *reference.get();
  if (c.passing == Passing::byReference) {
    given.vt = static_cast<VARTYPE>(VT_BYREF | c.source.type);
    given.byref = &source.get()->llVal;
  } else if (c.passing == Passing::inReferencedVariant) {
    given.vt = VT_BYREF | VT_VARIANT;
    given.pvarVal = source.get();
  }
  Variant result;
  EXPECT_EQ(VariantChangeType(result.get(), &given, 0, c.target), c.expected);
  if (c.expected == S_OK) {
    expectHolds(*result, c.result);
  } else {
    EXPECT_EQ(result->vt, VT_EMPTY);  // untouched
  }
  if (c.passing != Passing::byValue) given.vt = VT_EMPTY;  // borrowed, not the test's to clear
}

INSTANTIATE_TEST_SUITE_P(Cases, VariantChangeTypeTable, testing::ValuesIn(cases),
                         [](const auto& p) {
                           return comtest::testName(p.param.what) + "_" + std::to_string(p.index);
                         });

TEST(VariantChangeType, ConvertsInPlaceAndFreesTheOldText) {
  Variant value = Variant::text(u"12");
  ASSERT_EQ(VariantChangeType(value.get(), value.get(), 0, VT_I4), S_OK);
  EXPECT_EQ(value->vt, VT_I4);
  EXPECT_EQ(value->lVal, 12);
}

TEST(VariantChangeType, LeavesTheDestinationAsItWasOnFailure) {
  Variant source = Variant::text(u"twelve");
  Variant destination = Variant::text(u"kept");
  EXPECT_EQ(VariantChangeType(destination.get(), source.get(), 0, VT_I4), DISP_E_TYPEMISMATCH);
  EXPECT_EQ(textOf(destination->bstrVal), u"kept");
}

TEST(VariantChangeType, RefusesNullPointersAndANullReference) {
  Variant value = Variant::i4(1);
  EXPECT_EQ(VariantChangeType(nullptr, value.get(), 0, VT_I4), E_INVALIDARG);
  EXPECT_EQ(VariantChangeType(value.get(), nullptr, 0, VT_I4), E_INVALIDARG);
  VARIANT reference;
  VariantInit(&reference);
  reference.vt = VT_BYREF | VT_I4;
  reference.plVal = nullptr;
  EXPECT_EQ(VariantChangeType(value.get(), &reference, 0, VT_BSTR), E_INVALIDARG);
}

TEST(VariantChangeType, RefusesAVariantReferringToAReferenceToAVariant) {
  Variant inner = Variant::i4(3);
  VARIANT first;
  first.vt = VT_BYREF | VT_VARIANT;
  first.pvarVal = inner.get();
  VARIANT second;
  second.vt = VT_BYREF | VT_VARIANT;
  second.pvarVal = &first;
  Variant result;
  EXPECT_EQ(VariantChangeType(result.get(), &second, 0, VT_I4), DISP_E_TYPEMISMATCH);
}
}  // namespace
