// Every method, called with counts and types a page may get wrong, answers
// with a result or an error code, and the object keeps serving.
#include "bridge_fixture.h"

namespace bridge_test {
namespace {

const char* const kMethods[] = {"MethodWithParametersAndReturnValue",
                                "presKey",
                                "setHardwareDecoding",
                                "setCacheMs",
                                "openUrl",
                                "play",
                                "stop",
                                "pause",
                                "togglePause",
                                "openPipUrl",
                                "showPip",
                                "hidePip",
                                "movePip",
                                "selectEngine",
                                "isPlaying",
                                "getVolume",
                                "setVolume",
                                "getDuration",
                                "getTime",
                                "setTime",
                                "getVideoSize",
                                "setScale",
                                "setAudioTrack",
                                "getAudioTrack",
                                "getAudioTrackList",
                                "setSubtitle",
                                "getSubtitle",
                                "getSubtitleList",
                                "fitVideo",
                                "moveVideo",
                                "saveFileDialog",
                                "showFileDialog",
                                "writeFile",
                                "readFile",
                                "getMacAddress",
                                "getVersionInfo",
                                "getOsVersion",
                                "getStatistics",
                                "getMediaInfo",
                                "sampleText",
                                "sampleIndexedText",
                                "CallCallbackAsynchronously",
                                "sampleDate",
                                "setSampleDateToNow"};

bool acceptable(HRESULT hr) {
  return hr == S_OK || hr == DISP_E_BADPARAMCOUNT || hr == DISP_E_TYPEMISMATCH ||
         hr == DISP_E_PARAMNOTOPTIONAL || hr == DISP_E_MEMBERNOTFOUND || hr == DISP_E_OVERFLOW;
}

TEST_F(BridgeTest, WrongCountsNullsAndWrongTypesNeverBreakTheObject) {
  const std::vector<std::vector<Arg>> argumentSets = {
      {},
      {Arg::null()},
      {Arg::null(), Arg::null(), Arg::null()},
      {"x", "y", "z", "w", "v", "u"},
      {std::u16string{char16_t(0xDC00), u'x'}, 2.5, Arg::date(1.5)},
  };
  for (const char* name : kMethods) {
    for (const auto& args : argumentSets) {
      for (WORD flags : {WORD(DISPATCH_METHOD), WORD(DISPATCH_PROPERTYGET)}) {
        const HRESULT hr = invoke(page, name, args, flags).hr;
        EXPECT_TRUE(acceptable(hr))
            << name << " with " << args.size() << " arguments: " << std::hex << hr;
      }
    }
  }
  drain();  // callbacks and closes that were accepted run now
  EXPECT_EQ(call("MethodWithParametersAndReturnValue", {"still", 1}).text(),
            "MethodWithParametersAndReturnValue(still, 1) called.");
}

}  // namespace
}  // namespace bridge_test
