// VariantChangeType to IDispatch, the type of the page's callbacks.
#include <gtest/gtest.h>

#include "tests/com/com_test_support.h"
#include "tests/com/fake_objects.h"

namespace {
using comtest::FakeDispatch;
using comtest::PlainUnknown;
using comtest::Variant;

// Conversion keeps the same pointer and adds a reference: the count is 2 while both Variants hold
// it and 1 after the result goes out of scope.
TEST(VariantChangeTypeToDispatch, KeepsTheSameObjectWithAReferenceOfItsOwn) {
  FakeDispatch object;
  Variant source = Variant::dispatch(&object);
  {
    Variant result;
    ASSERT_EQ(VariantChangeType(result.get(), source.get(), 0, VT_DISPATCH), S_OK);
    EXPECT_EQ(result->pdispVal, &object);
    EXPECT_EQ(object.extraReferences(), 2u);
  }
  EXPECT_EQ(object.extraReferences(), 1u);
}

// A VT_UNKNOWN source is asked for IDispatch, and the result is the object's IDispatch pointer,
// with its own reference.
TEST(VariantChangeTypeToDispatch, AsksAnUnknownForItsDispatchInterface) {
  FakeDispatch object;
  Variant source = Variant::unknown(static_cast<IUnknown*>(&object));
  Variant result;
  ASSERT_EQ(VariantChangeType(result.get(), source.get(), 0, VT_DISPATCH), S_OK);
  EXPECT_EQ(result->pdispVal, static_cast<IDispatch*>(&object));
  EXPECT_EQ(object.extraReferences(), 2u);
}

// An object without IDispatch is a mismatch, and the failed request leaves only the source's
// reference.
TEST(VariantChangeTypeToDispatch, AnUnknownWithoutDispatchIsAMismatch) {
  PlainUnknown object;
  Variant source = Variant::unknown(&object);
  Variant result;
  EXPECT_EQ(VariantChangeType(result.get(), source.get(), 0, VT_DISPATCH), DISP_E_TYPEMISMATCH);
  EXPECT_EQ(object.extraReferences(), 1u);
}

// A by-reference IDispatch is read through the pointer, giving the object itself.
TEST(VariantChangeTypeToDispatch, FollowsAReference) {
  FakeDispatch object;
  IDispatch* pointer = &object;
  VARIANT reference;
  reference.vt = VT_BYREF | VT_DISPATCH;
  reference.ppdispVal = &pointer;
  Variant result;
  ASSERT_EQ(VariantChangeType(result.get(), &reference, 0, VT_DISPATCH), S_OK);
  EXPECT_EQ(result->pdispVal, &object);
}

// VT_EMPTY becomes a null object, but VT_NULL, numbers, text and booleans are mismatches.
TEST(VariantChangeTypeToDispatch, EmptyIsANullObjectAndValuesAreMismatches) {
  Variant result;
  ASSERT_EQ(VariantChangeType(result.get(), Variant::empty().get(), 0, VT_DISPATCH), S_OK);
  EXPECT_EQ(result->vt, VT_DISPATCH);
  EXPECT_EQ(result->pdispVal, nullptr);
  for (Variant value :
       {Variant::null(), Variant::i4(1), Variant::text(u"f"), Variant::boolean(true)}) {
    SCOPED_TRACE(value->vt);
    Variant converted;
    EXPECT_EQ(VariantChangeType(converted.get(), value.get(), 0, VT_DISPATCH), DISP_E_TYPEMISMATCH);
  }
}

// An object converts to none of I4, BSTR and DATE, and the failed conversions leave only the
// source's reference.
TEST(VariantChangeTypeToDispatch, AnObjectHasNoNumberOrText) {
  FakeDispatch object;
  Variant source = Variant::dispatch(&object);
  for (const VARTYPE type : {VARTYPE{VT_I4}, VARTYPE{VT_BSTR}, VARTYPE{VT_DATE}}) {
    Variant converted;
    EXPECT_EQ(VariantChangeType(converted.get(), source.get(), 0, type), DISP_E_TYPEMISMATCH);
  }
  EXPECT_EQ(object.extraReferences(), 1u);
}
}  // namespace
