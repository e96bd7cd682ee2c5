// IHostObjectNodeJs in C++: the same methods, in the same order, as the
// interface description host_object_nodejs.idl from which "zelvo.tlb" is made.
#pragma once

#include "platform/com/com.h"

// {3A14C9C0-BC3E-453F-A314-4CE4A0EC81D8}
inline constexpr GUID IID_IHostObjectNodeJs = {
    0x3A14C9C0, 0xBC3E, 0x453F, {0xA3, 0x14, 0x4C, 0xE4, 0xA0, 0xEC, 0x81, 0xD8}};

using INT = int;

struct IHostObjectNodeJs : IUnknown {
  virtual HRESULT MethodWithParametersAndReturnValue(BSTR stringParameter, INT integerParameter,
                                                     BSTR* stringResult) = 0;
  virtual HRESULT presKey(INT keyState, INT keyCode) = 0;
  virtual HRESULT setHardwareDecoding(INT on) = 0;
  virtual HRESULT setCacheMs(INT milliseconds) = 0;
  virtual HRESULT openUrl(BSTR address, BSTR* result) = 0;
  virtual HRESULT play() = 0;
  virtual HRESULT stop() = 0;
  virtual HRESULT pause() = 0;
  virtual HRESULT togglePause() = 0;
  virtual HRESULT openPipUrl(BSTR address) = 0;
  virtual HRESULT showPip() = 0;
  virtual HRESULT hidePip() = 0;
  virtual HRESULT movePip(INT x, INT y, INT width, INT height) = 0;
  virtual HRESULT selectEngine(INT engine) = 0;
  virtual HRESULT isPlaying(INT* result) = 0;
  virtual HRESULT getVolume(INT* result) = 0;
  virtual HRESULT setVolume(INT volume) = 0;
  virtual HRESULT getDuration(INT* result) = 0;
  virtual HRESULT getTime(INT* result) = 0;
  virtual HRESULT setTime(INT position) = 0;
  virtual HRESULT getVideoSize(BSTR* result) = 0;
  virtual HRESULT setScale(INT mode) = 0;
  virtual HRESULT setAudioTrack(INT position) = 0;
  virtual HRESULT getAudioTrack(INT* result) = 0;
  virtual HRESULT getAudioTrackList(BSTR* result) = 0;
  virtual HRESULT setSubtitle(INT position) = 0;
  virtual HRESULT getSubtitle(INT* result) = 0;
  virtual HRESULT getSubtitleList(BSTR* result) = 0;
  virtual HRESULT fitVideo() = 0;
  virtual HRESULT moveVideo(INT x, INT y, INT width, INT height) = 0;
  virtual HRESULT quitApp() = 0;
  virtual HRESULT saveFileDialog(BSTR folder, BSTR extensions, IDispatch* callback) = 0;
  virtual HRESULT showFileDialog(BSTR folder, BSTR extensions, IDispatch* callback) = 0;
  virtual HRESULT writeFile(BSTR path, BSTR text) = 0;
  virtual HRESULT readFile(BSTR path, BSTR* result) = 0;
  virtual HRESULT getMacAddress(BSTR* result) = 0;
  virtual HRESULT getVersionInfo(BSTR* result) = 0;
  virtual HRESULT getOsVersion(BSTR* result) = 0;
  virtual HRESULT getStatistics(BSTR* result) = 0;
  virtual HRESULT getMediaInfo(BSTR* result) = 0;
  virtual HRESULT get_sampleText(BSTR* stringResult) = 0;
  virtual HRESULT put_sampleText(BSTR stringValue) = 0;
  virtual HRESULT get_sampleIndexedText(INT index, BSTR* stringResult) = 0;
  virtual HRESULT put_sampleIndexedText(INT index, BSTR stringValue) = 0;
  virtual HRESULT CallCallbackAsynchronously(IDispatch* callbackParameter) = 0;
  virtual HRESULT get_sampleDate(DATE* dateResult) = 0;
  virtual HRESULT put_sampleDate(DATE dateValue) = 0;
  virtual HRESULT setSampleDateToNow() = 0;

 protected:
  ~IHostObjectNodeJs() = default;
};
