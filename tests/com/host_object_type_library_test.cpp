// The program's own "zelvo.tlb", loaded by its bare name from the program
// folder: IHostObjectNodeJs's 48 methods, in the order of the C++ interface,
// with the declared types, each reached by name as a page reaches it.
#include <gtest/gtest.h>

#include <iterator>
#include <set>
#include <string>

#include "bridge/host_object_interface.h"
#include "tests/com/com_test_support.h"
#include "tests/com/fake_objects.h"
#include "tests/com/recording_host_object.h"

namespace {
using comtest::textOf;
using comtest::Variant;

// Short names for the three invoke kinds, so each table row shows at a glance whether the page
// calls a method, reads a property or writes one.
constexpr WORD method = DISPATCH_METHOD;
constexpr WORD get = DISPATCH_PROPERTYGET;
constexpr WORD put = DISPATCH_PROPERTYPUT;

// One call as a page makes it: the name it looks up, the invoke kind, the arguments in the order
// the page writes them, the text RecordingHostObject must record, and the result it must hand
// back, left empty for calls with no [out] value.
struct Row {
  const char16_t* name;
  WORD flags;
  std::vector<Variant> inCallOrder;
  const char* call;
  Variant result;
};

Variant text(const char16_t* value) { return Variant::text(value); }
Variant number(LONG value) { return Variant::i4(value); }

// The one IDispatch passed wherever a row needs a callback; RecordingHostObject records any
// non-null dispatch as "callback", which is how saveFileDialog and CallCallbackAsynchronously show
// it arrived.
comtest::FakeDispatch callback;

// In table order, positions 1 to 48.
const std::vector<Row>& rows() {
  // Built once on first use. INT results follow RecordingHostObject's rule of slot minus 2:
  // isPlaying is row 15, so it answers 15. The sampleDate write records 36526.2 because %g keeps
  // only six significant digits of 36526.25.
  static const std::vector<Row> table = {
      {u"MethodWithParametersAndReturnValue",
       method,
       {text(u"a"), number(7)},
       R"(MethodWithParametersAndReturnValue("a",7))",
       text(u"MethodWithParametersAndReturnValue")},
      {u"presKey", method, {number(0), number(122)}, "presKey(0,122)", {}},
      {u"setHardwareDecoding", method, {number(1)}, "setHardwareDecoding(1)", {}},
      {u"setCacheMs", method, {number(500)}, "setCacheMs(500)", {}},
      {u"openUrl", method, {text(u"http://x/")}, R"(openUrl("http://x/"))", text(u"openUrl")},
      {u"play", method, {}, "play()", {}},
      {u"stop", method, {}, "stop()", {}},
      {u"pause", method, {}, "pause()", {}},
      {u"togglePause", method, {}, "togglePause()", {}},
      {u"openPipUrl", method, {text(u"u")}, R"(openPipUrl("u"))", {}},
      {u"showPip", method, {}, "showPip()", {}},
      {u"hidePip", method, {}, "hidePip()", {}},
      {u"movePip", method, {number(1), number(2), number(3), number(4)}, "movePip(1,2,3,4)", {}},
      {u"selectEngine", method, {number(0)}, "selectEngine(0)", {}},
      {u"isPlaying", method, {}, "isPlaying()", number(15)},
      {u"getVolume", method, {}, "getVolume()", number(16)},
      {u"setVolume", method, {number(80)}, "setVolume(80)", {}},
      {u"getDuration", method, {}, "getDuration()", number(18)},
      {u"getTime", method, {}, "getTime()", number(19)},
      {u"setTime", method, {number(1000)}, "setTime(1000)", {}},
      {u"getVideoSize", method, {}, "getVideoSize()", text(u"getVideoSize")},
      {u"setScale", method, {number(2)}, "setScale(2)", {}},
      {u"setAudioTrack", method, {number(1)}, "setAudioTrack(1)", {}},
      {u"getAudioTrack", method, {}, "getAudioTrack()", number(24)},
      {u"getAudioTrackList", method, {}, "getAudioTrackList()", text(u"getAudioTrackList")},
      {u"setSubtitle", method, {number(-1)}, "setSubtitle(-1)", {}},
      {u"getSubtitle", method, {}, "getSubtitle()", number(27)},
      {u"getSubtitleList", method, {}, "getSubtitleList()", text(u"getSubtitleList")},
      {u"fitVideo", method, {}, "fitVideo()", {}},
      {u"moveVideo",
       method,
       {number(5), number(6), number(7), number(8)},
       "moveVideo(5,6,7,8)",
       {}},
      {u"quitApp", method, {}, "quitApp()", {}},
      {u"saveFileDialog",
       method,
       {text(u"/home"), text(u"txt"), Variant::dispatch(&callback)},
       R"(saveFileDialog("/home","txt",callback))",
       {}},
      {u"showFileDialog",
       method,
       {text(u"/tmp"), text(u"*"), Variant::empty()},
       R"(showFileDialog("/tmp","*",null))",
       {}},
      {u"writeFile", method, {text(u"/p"), text(u"t")}, R"(writeFile("/p","t"))", {}},
      {u"readFile", method, {text(u"/p")}, R"(readFile("/p"))", text(u"readFile")},
      {u"getMacAddress", method, {}, "getMacAddress()", text(u"getMacAddress")},
      {u"getVersionInfo", method, {}, "getVersionInfo()", text(u"getVersionInfo")},
      {u"getOsVersion", method, {}, "getOsVersion()", text(u"getOsVersion")},
      {u"getStatistics", method, {}, "getStatistics()", text(u"getStatistics")},
      {u"getMediaInfo", method, {}, "getMediaInfo()", text(u"getMediaInfo")},
      {u"sampleText", get, {}, "get_sampleText()", text(u"get_sampleText")},
      {u"sampleText", put, {text(u"v")}, R"(put_sampleText("v"))", {}},
      {u"sampleIndexedText",
       get,
       {number(3)},
       "get_sampleIndexedText(3)",
       text(u"get_sampleIndexedText")},
      {u"sampleIndexedText", put, {number(3), text(u"v")}, R"(put_sampleIndexedText(3,"v"))", {}},
      {u"CallCallbackAsynchronously",
       method,
       {Variant::dispatch(&callback)},
       "CallCallbackAsynchronously(callback)",
       {}},
      {u"sampleDate", get, {}, "get_sampleDate()", Variant::date(36526.5)},
      {u"sampleDate", put, {Variant::date(36526.25)}, "put_sampleDate(36526.2)", {}},
      {u"setSampleDateToNow", method, {}, "setSampleDateToNow()", {}},
  };
  return table;
}

class HostObjectTypeLibrary : public testing::Test {
 protected:
  // An ASSERT here stops the test before its body runs; a pointer that was never filled stays
  // null, so TearDown's checks skip releasing it.
  void SetUp() override {
    ASSERT_EQ(LoadTypeLib(u"zelvo.tlb", &library_), S_OK);
    ASSERT_EQ(library_->GetTypeInfoOfGuid(IID_IHostObjectNodeJs, &typeInfo_), S_OK);
  }
  void TearDown() override {
    if (typeInfo_) typeInfo_->Release();
    if (library_) library_->Release();
  }

  // Copies the name because GetIDsOfNames takes a writable string array. On a failed lookup the
  // EXPECT reports the name and the function returns DISPID_UNKNOWN, which the later checks then
  // reject.
  MEMBERID idOf(const char16_t* name) {
    std::u16string copy = name;
    LPOLESTR names[] = {copy.data()};
    MEMBERID id = DISPID_UNKNOWN;
    EXPECT_EQ(typeInfo_->GetIDsOfNames(names, 1, &id), S_OK) << comtest::utf8(name);
    return id;
  }

  ITypeLib* library_ = nullptr;
  ITypeInfo* typeInfo_ = nullptr;
};

TEST_F(HostObjectTypeLibrary, ReachesEachOfThe48MethodsInTableOrderWithItsTypes) {
  ASSERT_EQ(rows().size(), 48u);
  RecordingHostObject object;
  for (const Row& row : rows()) {
    SCOPED_TRACE(row.call);
    // DISPPARAMS holds arguments last first, so the row's order is reversed: movePip(1,2,3,4)
    // becomes {4,3,2,1}.
    std::vector<VARIANT> lastFirst;
    for (auto it = row.inCallOrder.rbegin(); it != row.inCallOrder.rend(); ++it)
      lastFirst.push_back(**it);
    // For a property write, the single named argument DISPID_PROPERTYPUT marks rgvarg[0], the
    // row's last argument, as the value being set. The other invoke kinds pass no named arguments.
    DISPID putId = DISPID_PROPERTYPUT;
    DISPPARAMS params{lastFirst.data(), row.flags == put ? &putId : nullptr,
                      static_cast<UINT>(lastFirst.size()), row.flags == put ? 1u : 0u};
    Variant result;
    ASSERT_EQ(typeInfo_->Invoke(object.instance(), idOf(row.name), row.flags, &params, result.get(),
                                nullptr, nullptr),
              S_OK);
    EXPECT_EQ(object.lastCall(), row.call);
    // The types must match before any value is compared; for types other than BSTR, I4 and DATE,
    // including the empty result of calls with nothing to return, the type is the whole check.
    ASSERT_EQ(result->vt, row.result->vt);
    switch (result->vt) {
      case VT_BSTR:
        EXPECT_EQ(textOf(result->bstrVal), textOf(row.result->bstrVal));
        break;
      case VT_I4:
        EXPECT_EQ(result->lVal, row.result->lVal);
        break;
      case VT_DATE:
        EXPECT_EQ(result->date, row.result->date);
        break;
      default:
        break;
    }
  }
}

TEST_F(HostObjectTypeLibrary, GivesTheThreePropertiesOneIdentifierEachAndEveryNameItsOwn) {
  std::set<MEMBERID> ids;
  std::set<std::u16string> names;
  for (const Row& row : rows()) {
    // Only the first row with a given name looks up an ID, so a get/put pair adds one name and one
    // ID. Getting 45 IDs for 45 names shows no two names share an ID.
    if (names.insert(row.name).second) ids.insert(idOf(row.name));
  }
  EXPECT_EQ(names.size(), 45u);  // 48 methods, three of them property pairs
  EXPECT_EQ(ids.size(), 45u);
  // DISPID_UNKNOWN is what idOf returns when a lookup fails.
  EXPECT_EQ(ids.count(DISPID_UNKNOWN), 0u);
}

// The C++ interface is made from the same description as the type library:
// each of its methods is known to the library under its page name, with the
// DISPID the header gives it.
TEST_F(HostObjectTypeLibrary, KnowsEveryMethodOfTheCppInterfaceByItsDispid) {
  struct Entry {
    std::string name;
    DISPID dispid;
  };
  // Expands the interface's method list into one {C++ name, DISPID} entry per method, in the
  // list's order.
  const Entry entries[] = {
#define ZELVO_ENTRY_(slot, dispid, name, parameters, arguments) {#name, dispid},
      ZELVO_IHOSTOBJECTNODEJS_METHODS(ZELVO_ENTRY_)
#undef ZELVO_ENTRY_
  };
  ASSERT_EQ(std::size(entries), static_cast<std::size_t>(kIHostObjectNodeJsMethodCount));
  for (const Entry& entry : entries) {
    std::string name = entry.name;
    // Accessors are get_/put_ functions in C++, but the library knows them by the bare property
    // name, so "get_sampleText" is looked up as "sampleText".
    if (name.starts_with("get_") || name.starts_with("put_")) name.erase(0, 4);
    // The u16string is built by widening each byte, which gives the right text only for ASCII
    // names.
    EXPECT_EQ(idOf(std::u16string(name.begin(), name.end()).c_str()), entry.dispid) << name;
  }
  EXPECT_EQ(IHostObjectNodeJsDispid::openUrl, idOf(u"openUrl"));
}

TEST_F(HostObjectTypeLibrary, ChecksCountsAndTypesOfThePagesArguments) {
  RecordingHostObject object;
  Variant result;
  // setVolume takes one argument, so two must be refused as a wrong count.
  VARIANT oneTooMany[] = {*Variant::i4(1), *Variant::i4(2)};
  DISPPARAMS tooMany{oneTooMany, nullptr, 2, 0};
  EXPECT_EQ(typeInfo_->Invoke(object.instance(), idOf(u"setVolume"), method, &tooMany, result.get(),
                              nullptr, nullptr),
            DISP_E_BADPARAMCOUNT);
  Variant notANumber = Variant::text(u"loud");
  DISPPARAMS words{notANumber.get(), nullptr, 1, 0};
  // 99 is a sentinel: reading 0 afterwards shows Invoke wrote the index of the faulty argument,
  // the only one.
  UINT argumentError = 99;
  EXPECT_EQ(typeInfo_->Invoke(object.instance(), idOf(u"setVolume"), method, &words, result.get(),
                              nullptr, &argumentError),
            DISP_E_TYPEMISMATCH);
  EXPECT_EQ(argumentError, 0u);
  // An empty record shows that neither refused call reached the object.
  EXPECT_EQ(object.lastCall(), "");
}
}  // namespace
