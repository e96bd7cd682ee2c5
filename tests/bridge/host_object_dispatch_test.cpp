// Identity, dispatch by name, argument conversion and the sample layer.
#include "bridge_fixture.h"

#include <cmath>
#include <ctime>

namespace bridge_test {
namespace {

TEST_F(BridgeTest, InterfacesLeadToOneObjectAndOneCount) {
  IUnknown* unknown = nullptr;
  IHostObjectNodeJs* custom = nullptr;
  ASSERT_EQ(page->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&unknown)), S_OK);
  ASSERT_EQ(page->QueryInterface(IID_IHostObjectNodeJs, reinterpret_cast<void**>(&custom)), S_OK);
  EXPECT_NE(static_cast<void*>(unknown), static_cast<void*>(page));
  EXPECT_EQ(static_cast<void*>(unknown), static_cast<void*>(custom));
  EXPECT_EQ(unknown->AddRef(), 4u);  // page, unknown, custom, and this one
  unknown->Release();
  unknown->Release();
  custom->Release();
  void* other = reinterpret_cast<void*>(1);
  const GUID unknownIid = {1, 2, 3, {4, 5, 6, 7, 8, 9, 10, 11}};
  EXPECT_EQ(page->QueryInterface(unknownIid, &other), E_NOINTERFACE);
  EXPECT_EQ(other, nullptr);
  ITypeInfo* info = nullptr;
  EXPECT_EQ(page->GetTypeInfo(1, 0, &info), static_cast<HRESULT>(0x8002802B));
  UINT count = 0;
  EXPECT_EQ(page->GetTypeInfoCount(&count), S_OK);
  EXPECT_EQ(count, 1u);
}

TEST_F(BridgeTest, SampleLayerTexts) {
  EXPECT_EQ(call("MethodWithParametersAndReturnValue", {"ab", -5}).text(),
            "MethodWithParametersAndReturnValue(ab, -5) called.");
  EXPECT_EQ(invoke(page, "sampleText", {}, DISPATCH_PROPERTYGET).text(),
            "Example Property String Value");
  EXPECT_EQ(invoke(page, "sampleText", {"Zürich"}, DISPATCH_PROPERTYPUT).hr, S_OK);
  EXPECT_EQ(invoke(page, "sampleText", {}, DISPATCH_PROPERTYGET).text(), "Zürich");
  EXPECT_EQ(invoke(page, "sampleIndexedText", {7}, DISPATCH_PROPERTYGET).text(), "[7] is .");
  EXPECT_EQ(invoke(page, "sampleIndexedText", {-3, "x"}, DISPATCH_PROPERTYPUT).hr, S_OK);
  EXPECT_EQ(invoke(page, "sampleIndexedText", {-3}, DISPATCH_PROPERTYGET).text(), "[-3] is x.");
  // text stops at its first zero character
  EXPECT_EQ(invoke(page, "sampleText", {std::u16string(u"a\0b", 3)}, DISPATCH_PROPERTYPUT).hr,
            S_OK);
  EXPECT_EQ(invoke(page, "sampleText", {}, DISPATCH_PROPERTYGET).text(), "a");
}

TEST_F(BridgeTest, SampleDateStoresAndTakesTheTimeNow) {
  EXPECT_EQ(invoke(page, "sampleDate", {Arg::date(36526.5)}, DISPATCH_PROPERTYPUT).hr, S_OK);
  Outcome stored = invoke(page, "sampleDate", {}, DISPATCH_PROPERTYGET);
  ASSERT_EQ(stored.result.vt, VT_DATE);
  EXPECT_EQ(stored.result.date, 36526.5);
  EXPECT_EQ(call("setSampleDateToNow").hr, S_OK);
  Outcome now = invoke(page, "sampleDate", {}, DISPATCH_PROPERTYGET);
  const double expected = static_cast<double>(std::time(nullptr)) / 86400.0 + 25569.0;
  EXPECT_LT(std::fabs(now.result.date - expected), 1.0 / 24);
}

TEST_F(BridgeTest, ArgumentsAreConvertedOrRefused) {
  EXPECT_EQ(call("MethodWithParametersAndReturnValue", {"n", "42"}).text(),
            "MethodWithParametersAndReturnValue(n, 42) called.");
  EXPECT_EQ(call("MethodWithParametersAndReturnValue", {7, 2.0}).text(),
            "MethodWithParametersAndReturnValue(7, 2) called.");
  struct Bad {
    const char* name;
    std::vector<Arg> args;
    HRESULT expected;
  };
  const Bad cases[] = {
      {"setVolume", {}, DISP_E_BADPARAMCOUNT},      {"setVolume", {1, 2}, DISP_E_BADPARAMCOUNT},
      {"setVolume", {"loud"}, DISP_E_TYPEMISMATCH}, {"setVolume", {1e12}, DISP_E_OVERFLOW},
      {"noSuchMethod", {}, DISP_E_UNKNOWNNAME},
  };
  for (const Bad& c : cases) EXPECT_EQ(call(c.name, c.args).hr, c.expected) << c.name;
  DISPPARAMS none{nullptr, nullptr, 0, 0};
  VARIANT result;
  VariantInit(&result);
  EXPECT_EQ(page->Invoke(9999, IID_NULL, 0, DISPATCH_METHOD, &none, &result, nullptr, nullptr),
            DISP_E_MEMBERNOTFOUND);
}

TEST_F(BridgeTest, OddTextsAreServedAndTheObjectKeepsServing) {
  const std::u16string big(1 << 20, u'x');
  EXPECT_EQ(invoke(page, "sampleText", {big}, DISPATCH_PROPERTYPUT).hr, S_OK);
  EXPECT_EQ(invoke(page, "sampleText", {}, DISPATCH_PROPERTYGET).text().size(), big.size());
  const std::u16string broken{u'a', char16_t(0xD800), u'b'};  // a lone surrogate
  EXPECT_EQ(call("MethodWithParametersAndReturnValue", {broken, 1}).hr, S_OK);
  EXPECT_EQ(call("openUrl", {broken}).text(), "");
  EXPECT_EQ(call("openUrl", {Arg::null()}).hr, DISP_E_TYPEMISMATCH);
  EXPECT_EQ(call("getVolume").number(), 0);
}

}  // namespace
}  // namespace bridge_test
