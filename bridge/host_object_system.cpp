// The host object's window, file, system and sample-layer methods.
#include <string>

#include "bridge/host_object_nodejs.h"
#include "bridge/text_boundary.h"
#include "platform/abi/text_conversion.h"
#include "platform/window/window_tree.h"
#include "player/player_webwiew.h"
#include "settings/file_version_text.h"
#include "settings/mac_address.h"
#include "settings/os_version.h"
#include "settings/text_files.h"

HRESULT HostObjectNodeJs::presKey(INT keyState, INT keyCode) {
  shell_.handleKey(keyState == 0, keyCode);
  return S_OK;
}

HRESULT HostObjectNodeJs::quitApp() {
  PostMessageA(mainPlayer()->videoWindow, WM_CLOSE, 0, 0);
  PostQuitMessage(0);
  return S_OK;
}

HRESULT HostObjectNodeJs::writeFile(BSTR path, BSTR text) {
  const std::string content = bstrToUtf8(text);
  const std::string file = bstrToUtf8(path);
  int status = 0;
  writeTextFile(file, content, status);
  return S_OK;
}

HRESULT HostObjectNodeJs::readFile(BSTR path, BSTR* result) {
  int status = 0;
  *result = narrowToBstr(readTextFile(bstrToUtf8(path), status));
  return S_OK;
}

HRESULT HostObjectNodeJs::getMacAddress(BSTR* result) {
  *result = narrowToBstr(macAddressText());
  return S_OK;
}

HRESULT HostObjectNodeJs::getOsVersion(BSTR* result) {
  *result = narrowToBstr(osVersionText());
  return S_OK;
}

HRESULT HostObjectNodeJs::getVersionInfo(BSTR* result) {
  std::string text = fileVersionText();
  text += platform::utf16ToUtf8(shell_.versionText());
  text += " Active player: ";
  text += mainPlayer()->getName().substr(0, 3);
  *result = narrowToBstr(text);
  return S_OK;
}

HRESULT HostObjectNodeJs::MethodWithParametersAndReturnValue(BSTR stringParameter, INT integerParameter,
                                                             BSTR* stringResult) {
  const std::u16string text = u"MethodWithParametersAndReturnValue(" + bstrText(stringParameter) +
                              u", " + platform::utf8ToUtf16(std::to_string(integerParameter)) +
                              u") called.";
  *stringResult = wideToBstr(text);
  return S_OK;
}

HRESULT HostObjectNodeJs::get_sampleText(BSTR* stringResult) {
  *stringResult = wideToBstr(sampleText_);
  return S_OK;
}

HRESULT HostObjectNodeJs::put_sampleText(BSTR stringValue) {
  sampleText_ = bstrText(stringValue);
  return S_OK;
}

HRESULT HostObjectNodeJs::get_sampleIndexedText(INT index, BSTR* stringResult) {
  const std::u16string& value = sampleTexts_[index];  // an absent index now exists, empty
  *stringResult = wideToBstr(u"[" + platform::utf8ToUtf16(std::to_string(index)) + u"] is " + value + u".");
  return S_OK;
}

HRESULT HostObjectNodeJs::put_sampleIndexedText(INT index, BSTR stringValue) {
  sampleTexts_[index] = bstrText(stringValue);
  return S_OK;
}

HRESULT HostObjectNodeJs::get_sampleDate(DATE* dateResult) {
  *dateResult = sampleDate_;
  return S_OK;
}

HRESULT HostObjectNodeJs::put_sampleDate(DATE dateValue) {
  sampleDate_ = dateValue;
  return S_OK;
}

HRESULT HostObjectNodeJs::setSampleDateToNow() {
  SYSTEMTIME now;
  GetSystemTime(&now);
  DATE date = 0.0;
  if (!SystemTimeToVariantTime(&now, &date)) return E_UNEXPECTED;
  return put_sampleDate(date);
}
