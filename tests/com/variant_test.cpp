#include <gtest/gtest.h>

#include "tests/com/com_test_support.h"
#include "tests/com/fake_objects.h"

namespace {
using comtest::FakeDispatch;
using comtest::textOf;
using comtest::Variant;

TEST(Variant, InitMakesAnEmptyVariant) {
  VARIANT value;
  value.vt = VT_I4;
  value.lVal = 99;
  VariantInit(&value);
  EXPECT_EQ(value.vt, VT_EMPTY);
  EXPECT_EQ(value.llVal, 0);
}

TEST(Variant, CopyDuplicatesTextAndClearLeavesTheOriginal) {
  Variant original = Variant::text(u"abc");
  VARIANT copy;
  VariantInit(&copy);
  ASSERT_EQ(VariantCopy(&copy, original.get()), S_OK);
  EXPECT_EQ(copy.vt, VT_BSTR);
  EXPECT_NE(copy.bstrVal, original->bstrVal);
  EXPECT_EQ(textOf(copy.bstrVal), u"abc");
  EXPECT_EQ(VariantClear(&copy), S_OK);
  EXPECT_EQ(copy.vt, VT_EMPTY);
  EXPECT_EQ(textOf(original->bstrVal), u"abc");
}

TEST(Variant, CopyAndClearHandOverInterfaceReferences) {
  FakeDispatch object;
  {
    Variant held = Variant::dispatch(&object);
    EXPECT_EQ(object.extraReferences(), 1u);
    Variant copy = held;
    EXPECT_EQ(object.extraReferences(), 2u);
  }
  EXPECT_EQ(object.extraReferences(), 0u);
}

TEST(Variant, ClearLeavesWhatAReferenceVariantPointsAt) {
  BSTR text = SysAllocString(u"borrowed");
  VARIANT reference;
  VariantInit(&reference);
  reference.vt = VT_BYREF | VT_BSTR;
  reference.pbstrVal = &text;
  EXPECT_EQ(VariantClear(&reference), S_OK);
  EXPECT_EQ(textOf(text), u"borrowed");
  SysFreeString(text);
}

TEST(Variant, RefusesTypesItCannotHold) {
  const VARTYPE unholdable[] = {0x7FFF, VT_VOID, VT_BYREF | VT_EMPTY,
                                0x2000 | VT_I4};  // 0x2000: an array
  for (const VARTYPE type : unholdable) {
    SCOPED_TRACE(type);
    Variant bad = Variant::raw(type, 0);
    VARIANT copy;
    VariantInit(&copy);
    EXPECT_EQ(VariantCopy(&copy, bad.get()), DISP_E_BADVARTYPE);
    EXPECT_EQ(VariantClear(bad.get()), DISP_E_BADVARTYPE);
    bad.get()->vt = VT_EMPTY;
  }
  EXPECT_EQ(VariantClear(nullptr), E_INVALIDARG);
}
}  // namespace
