// The scriptable object the page calls as nodeJs. Names and arguments are
// resolved through the type library "zelvo.tlb"; the object itself only
// implements the methods.
#pragma once

#include <atomic>
#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "bridge/host_object_interface.h"
#include "bridge/shell_access.h"

class HostObjectNodeJs final : public IHostObjectNodeJs, public IDispatch {
 public:
  using Task = std::function<void()>;
  using TaskPoster = std::function<void(Task)>;

  // The shell's players, windows and keys are reached through shell, which
  // outlives the object.
  HostObjectNodeJs(TaskPoster runOnWindowThread, ShellAccess& shell);

  HRESULT QueryInterface(REFIID riid, void** object) override;
  ULONG AddRef() override;
  ULONG Release() override;

  HRESULT GetTypeInfoCount(UINT* count) override;
  HRESULT GetTypeInfo(UINT index, LCID locale, ITypeInfo** typeInfo) override;
  HRESULT GetIDsOfNames(REFIID riid, LPOLESTR* names, UINT count, LCID locale,
                        DISPID* ids) override;
  HRESULT Invoke(DISPID id, REFIID riid, LCID locale, WORD flags, DISPPARAMS* params,
                 VARIANT* result, EXCEPINFO* exception, UINT* argumentError) override;

  HRESULT MethodWithParametersAndReturnValue(BSTR stringParameter, INT integerParameter,
                                             BSTR* stringResult) override;
  HRESULT presKey(INT keyState, INT keyCode) override;
  HRESULT setHardwareDecoding(INT on) override;
  HRESULT setCacheMs(INT milliseconds) override;
  HRESULT openUrl(BSTR address, BSTR* result) override;
  HRESULT play() override;
  HRESULT stop() override;
  HRESULT pause() override;
  HRESULT togglePause() override;
  HRESULT openPipUrl(BSTR address) override;
  HRESULT showPip() override;
  HRESULT hidePip() override;
  HRESULT movePip(INT x, INT y, INT width, INT height) override;
  HRESULT selectEngine(INT engine) override;
  HRESULT isPlaying(INT* result) override;
  HRESULT getVolume(INT* result) override;
  HRESULT setVolume(INT volume) override;
  HRESULT getDuration(INT* result) override;
  HRESULT getTime(INT* result) override;
  HRESULT setTime(INT position) override;
  HRESULT getVideoSize(BSTR* result) override;
  HRESULT setScale(INT mode) override;
  HRESULT setAudioTrack(INT position) override;
  HRESULT getAudioTrack(INT* result) override;
  HRESULT getAudioTrackList(BSTR* result) override;
  HRESULT setSubtitle(INT position) override;
  HRESULT getSubtitle(INT* result) override;
  HRESULT getSubtitleList(BSTR* result) override;
  HRESULT fitVideo() override;
  HRESULT moveVideo(INT x, INT y, INT width, INT height) override;
  HRESULT quitApp() override;
  HRESULT saveFileDialog(BSTR folder, BSTR extensions, IDispatch* callback) override;
  HRESULT showFileDialog(BSTR folder, BSTR extensions, IDispatch* callback) override;
  HRESULT writeFile(BSTR path, BSTR text) override;
  HRESULT readFile(BSTR path, BSTR* result) override;
  HRESULT getMacAddress(BSTR* result) override;
  HRESULT getVersionInfo(BSTR* result) override;
  HRESULT getOsVersion(BSTR* result) override;
  HRESULT getStatistics(BSTR* result) override;
  HRESULT getMediaInfo(BSTR* result) override;
  HRESULT get_sampleText(BSTR* stringResult) override;
  HRESULT put_sampleText(BSTR stringValue) override;
  HRESULT get_sampleIndexedText(INT index, BSTR* stringResult) override;
  HRESULT put_sampleIndexedText(INT index, BSTR stringValue) override;
  HRESULT CallCallbackAsynchronously(IDispatch* callbackParameter) override;
  HRESULT get_sampleDate(DATE* dateResult) override;
  HRESULT put_sampleDate(DATE dateValue) override;
  HRESULT setSampleDateToNow() override;

  virtual ~HostObjectNodeJs();

 private:
  HRESULT runDialog(BSTR folder, BSTR extensions, IDispatch* callback, bool save);
  // The shell's active pair, read at each call: selectEngine switches it.
  Player_WebWiew* mainPlayer() const { return active_.main; }
  Player_WebWiew* pipPlayer() const { return active_.pip; }
  // Ends the current call with hr; Invoke hands the sentence to the caller
  // as the exception's description.
  HRESULT fail(HRESULT hr, std::string_view sentence);

  std::atomic<ULONG> references_{1};
  ShellAccess& shell_;
  const EnginePair& active_;
  std::u16string sampleText_;
  std::map<INT, std::u16string> sampleTexts_;
  TaskPoster runOnWindowThread_;
  ITypeLib* typeLibrary_ = nullptr;
  DATE sampleDate_ = 0.0;
  std::u16string failureText_;  // the sentence of the call that is running, if it failed
};
