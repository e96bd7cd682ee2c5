// An IHostObjectNodeJs that records each call it receives as
// "name(arguments)" and answers with recognisable values: an INT result is
// the method's position in the table, a BSTR result its C++ name, a DATE
// result 36526.5. It checks that "zelvo.tlb" reaches the right slot with
// the right types for every method of the real interface.
#pragma once

#include <iterator>
#include <string>

#include "bridge/host_object_interface.h"

class RecordingHostObject final : public IHostObjectNodeJs {
 public:
  RecordingHostObject() = default;
  RecordingHostObject(const RecordingHostObject&) = delete;
  RecordingHostObject& operator=(const RecordingHostObject&) = delete;
  ~RecordingHostObject() = default;

  const std::string& lastCall() const { return lastCall_; }
  void* instance() { return static_cast<IHostObjectNodeJs*>(this); }

  HRESULT QueryInterface(REFIID, void** object) override {
    *object = nullptr;
    return E_NOINTERFACE;
  }
  ULONG AddRef() override { return 2; }
  ULONG Release() override { return 1; }

  HRESULT MethodWithParametersAndReturnValue(BSTR text, INT number, BSTR* result) override {
    return text_(result, "MethodWithParametersAndReturnValue", text, number);
  }
  HRESULT presKey(INT keyState, INT keyCode) override {
    return record("presKey", keyState, keyCode);
  }
  HRESULT setHardwareDecoding(INT on) override { return record("setHardwareDecoding", on); }
  HRESULT setCacheMs(INT milliseconds) override { return record("setCacheMs", milliseconds); }
  HRESULT openUrl(BSTR address, BSTR* result) override { return text_(result, "openUrl", address); }
  HRESULT play() override { return record("play"); }
  HRESULT stop() override { return record("stop"); }
  HRESULT pause() override { return record("pause"); }
  HRESULT togglePause() override { return record("togglePause"); }
  HRESULT openPipUrl(BSTR address) override { return record("openPipUrl", address); }
  HRESULT showPip() override { return record("showPip"); }
  HRESULT hidePip() override { return record("hidePip"); }
  HRESULT movePip(INT x, INT y, INT width, INT height) override {
    return record("movePip", x, y, width, height);
  }
  HRESULT selectEngine(INT engine) override { return record("selectEngine", engine); }
  HRESULT isPlaying(INT* result) override { return integer(result, 15, "isPlaying"); }
  HRESULT getVolume(INT* result) override { return integer(result, 16, "getVolume"); }
  HRESULT setVolume(INT volume) override { return record("setVolume", volume); }
  HRESULT getDuration(INT* result) override { return integer(result, 18, "getDuration"); }
  HRESULT getTime(INT* result) override { return integer(result, 19, "getTime"); }
  HRESULT setTime(INT position) override { return record("setTime", position); }
  HRESULT getVideoSize(BSTR* result) override { return text_(result, "getVideoSize"); }
  HRESULT setScale(INT mode) override { return record("setScale", mode); }
  HRESULT setAudioTrack(INT position) override { return record("setAudioTrack", position); }
  HRESULT getAudioTrack(INT* result) override { return integer(result, 24, "getAudioTrack"); }
  HRESULT getAudioTrackList(BSTR* result) override { return text_(result, "getAudioTrackList"); }
  HRESULT setSubtitle(INT position) override { return record("setSubtitle", position); }
  HRESULT getSubtitle(INT* result) override { return integer(result, 27, "getSubtitle"); }
  HRESULT getSubtitleList(BSTR* result) override { return text_(result, "getSubtitleList"); }
  HRESULT fitVideo() override { return record("fitVideo"); }
  HRESULT moveVideo(INT x, INT y, INT width, INT height) override {
    return record("moveVideo", x, y, width, height);
  }
  HRESULT quitApp() override { return record("quitApp"); }
  HRESULT saveFileDialog(BSTR folder, BSTR extensions, IDispatch* callback) override {
    return record("saveFileDialog", folder, extensions, callback);
  }
  HRESULT showFileDialog(BSTR folder, BSTR extensions, IDispatch* callback) override {
    return record("showFileDialog", folder, extensions, callback);
  }
  HRESULT writeFile(BSTR path, BSTR text) override { return record("writeFile", path, text); }
  HRESULT readFile(BSTR path, BSTR* result) override { return text_(result, "readFile", path); }
  HRESULT getMacAddress(BSTR* result) override { return text_(result, "getMacAddress"); }
  HRESULT getVersionInfo(BSTR* result) override { return text_(result, "getVersionInfo"); }
  HRESULT getOsVersion(BSTR* result) override { return text_(result, "getOsVersion"); }
  HRESULT getStatistics(BSTR* result) override { return text_(result, "getStatistics"); }
  HRESULT getMediaInfo(BSTR* result) override { return text_(result, "getMediaInfo"); }
  HRESULT get_sampleText(BSTR* result) override { return text_(result, "get_sampleText"); }
  HRESULT put_sampleText(BSTR value) override { return record("put_sampleText", value); }
  HRESULT get_sampleIndexedText(INT index, BSTR* result) override {
    return text_(result, "get_sampleIndexedText", index);
  }
  HRESULT put_sampleIndexedText(INT index, BSTR value) override {
    return record("put_sampleIndexedText", index, value);
  }
  HRESULT CallCallbackAsynchronously(IDispatch* callback) override {
    return record("CallCallbackAsynchronously", callback);
  }
  HRESULT get_sampleDate(DATE* result) override {
    *result = 36526.5;
    return record("get_sampleDate");
  }
  HRESULT put_sampleDate(DATE value) override { return record("put_sampleDate", value); }
  HRESULT setSampleDateToNow() override { return record("setSampleDateToNow"); }

 private:
  static std::string format(INT value) { return std::to_string(value); }
  static std::string format(DATE value);
  static std::string format(BSTR value);
  static std::string format(IDispatch* value) { return value ? "callback" : "null"; }

  template <typename... Arguments>
  HRESULT record(const char* name, Arguments... arguments) {
    const std::string parts[] = {std::string(name), format(arguments)...};
    std::string call = parts[0] + "(";
    for (std::size_t i = 1; i < std::size(parts); ++i) call += (i > 1 ? "," : "") + parts[i];
    lastCall_ = call + ")";
    return S_OK;
  }
  template <typename... Arguments>
  HRESULT integer(INT* result, INT value, const char* name, Arguments... arguments) {
    *result = value;
    return record(name, arguments...);
  }
  template <typename... Arguments>
  HRESULT text_(BSTR* result, const char* name, Arguments... arguments) {
    *result = allocate(name);
    return record(name, arguments...);
  }
  static BSTR allocate(const char* ascii);

  std::string lastCall_;
};
