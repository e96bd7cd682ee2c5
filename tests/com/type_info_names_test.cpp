// ITypeInfo::GetIDsOfNames on the type information of ITestCalls.
#include <gtest/gtest.h>

#include "tests/com/com_test_support.h"

namespace {
// Holds the type information of ITestCalls and looks names up through GetIDsOfNames.
class TypeInfoNames : public testing::Test {
 protected:
  void SetUp() override { ASSERT_NE(typeInfo_, nullptr); }
  void TearDown() override {
    if (typeInfo_) typeInfo_->Release();
  }

  // Copies the names into writable strings and fills ids with 12345, so a slot that GetIDsOfNames
  // never writes is visible.
  HRESULT idsOf(std::initializer_list<const char16_t*> names, std::vector<MEMBERID>& ids) {
    std::vector<std::u16string> copies(names.begin(), names.end());
    std::vector<LPOLESTR> pointers;
    for (auto& name : copies) pointers.push_back(name.data());
    ids.assign(copies.size(), 12345);
    return typeInfo_->GetIDsOfNames(pointers.data(), static_cast<UINT>(pointers.size()),
                                    ids.data());
  }

  // Looks up one name and records a failure if it is unknown.
  MEMBERID idOf(const char16_t* name) {
    std::vector<MEMBERID> ids;
    EXPECT_EQ(idsOf({name}, ids), S_OK) << comtest::utf8(name);
    return ids[0];
  }

  ITypeInfo* typeInfo_ = comtest::testCallsTypeInfo();
};

// Names match without regard to case, and distinct members get distinct identifiers.
TEST_F(TypeInfoNames, GivesEachMemberItsOwnIdentifierWithoutRegardToCase) {
  const MEMBERID join = idOf(u"join");
  EXPECT_EQ(idOf(u"JOIN"), join);
  EXPECT_EQ(idOf(u"Join"), join);
  EXPECT_NE(idOf(u"addDays"), join);
  EXPECT_NE(join, DISPID_UNKNOWN);
}

// Unknown and empty names get DISPID_UNKNOWN; when the first name is an unknown member, the names
// after it cannot be matched as its parameters and get DISPID_UNKNOWN too.
TEST_F(TypeInfoNames, AnswersUnknownNamesWithDispidUnknown) {
  std::vector<MEMBERID> ids;
  EXPECT_EQ(idsOf({u"joi"}, ids), DISP_E_UNKNOWNNAME);
  EXPECT_EQ(ids[0], DISPID_UNKNOWN);
  EXPECT_EQ(idsOf({u""}, ids), DISP_E_UNKNOWNNAME);
  EXPECT_EQ(idsOf({u"nosuch", u"text"}, ids), DISP_E_UNKNOWNNAME);
  EXPECT_EQ(ids, (std::vector<MEMBERID>{DISPID_UNKNOWN, DISPID_UNKNOWN}));
}

// After the member, names are that member's parameters, numbered by position from 0 without regard
// to case, so text is 0 and NUMBER is 1; an unknown parameter gets DISPID_UNKNOWN while the member
// keeps its identifier.
TEST_F(TypeInfoNames, NumbersParametersByPosition) {
  std::vector<MEMBERID> ids;
  EXPECT_EQ(idsOf({u"join", u"NUMBER", u"text"}, ids), S_OK);
  EXPECT_EQ(ids, (std::vector<MEMBERID>{idOf(u"join"), 1, 0}));
  EXPECT_EQ(idsOf({u"join", u"missing"}, ids), DISP_E_UNKNOWNNAME);
  EXPECT_EQ(ids, (std::vector<MEMBERID>{idOf(u"join"), DISPID_UNKNOWN}));
}

// A null array of names or of identifiers is E_INVALIDARG; a null name is an unknown name.
TEST_F(TypeInfoNames, RefusesMissingArrays) {
  MEMBERID id = 0;
  LPOLESTR name = nullptr;
  EXPECT_EQ(typeInfo_->GetIDsOfNames(nullptr, 1, &id), E_INVALIDARG);
  EXPECT_EQ(typeInfo_->GetIDsOfNames(&name, 1, nullptr), E_INVALIDARG);
  EXPECT_EQ(typeInfo_->GetIDsOfNames(&name, 1, &id), DISP_E_UNKNOWNNAME);
  EXPECT_EQ(id, DISPID_UNKNOWN);
}
}  // namespace
