// The host object's window, file, system and sample-layer methods.
#include <cerrno>
#include <string>

#include "bridge/host_object_nodejs.h"
#include "bridge/text_boundary.h"
#include "platform/abi/text_conversion.h"
#include "platform/abi/win_errors.h"
#include "platform/window/window_tree.h"
#include "player/common/engine_description.h"
#include "player/common/player_webwiew.h"
#include "settings/app_data_folder.h"
#include "settings/file_version_text.h"
#include "settings/mac_address.h"
#include "settings/os_version.h"
#include "settings/text_files.h"

namespace {
// The result a page sees for a file error, in the codes of the system's file calls.
HRESULT fileErrorResult(int code) {
  switch (code) {
    case ENOENT:
    case ENOTDIR:
      return HRESULT_FROM_WIN32(ERROR_PATH_NOT_FOUND);
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
      return E_ACCESSDENIED;
    case ENOSPC:
    case EDQUOT:
      return HRESULT_FROM_WIN32(ERROR_DISK_FULL);
    case EFBIG:
      return HRESULT_FROM_WIN32(ERROR_FILE_TOO_LARGE);
    case EINVAL:
      return E_INVALIDARG;
    default:
      return E_FAIL;
  }
}
}  // namespace

HRESULT HostObjectNodeJs::presKey(INT keyState, INT keyCode) {
  shell_.handleKey(keyState == 0, keyCode);
  return S_OK;
}

HRESULT HostObjectNodeJs::quitApp() {
  shell_.quit();
  return S_OK;
}

HRESULT HostObjectNodeJs::writeFile(BSTR path, BSTR text) {
  const std::string file = bstrWholeToUtf8(path);
  if (file.find('\0') != std::string::npos)
    return fail(E_INVALIDARG, "The path holds a zero character");
  int status = textFileDone;
  TextFileError error;
  writeTextFile(file, bstrWholeToUtf8(text), status, &error);
  return status == textFileDone ? S_OK : fail(fileErrorResult(error.code), error.message);
}

HRESULT HostObjectNodeJs::readFile(BSTR path, BSTR* result) {
  const std::string file = bstrWholeToUtf8(path);
  if (file.find('\0') != std::string::npos)
    return fail(E_INVALIDARG, "The path holds a zero character");
  int status = textFileDone;
  TextFileError error;
  const std::string text = readTextFile(file, status, &error);
  // A file that is not there reads as empty: pages look for their optional files this way.
  if (status != textFileDone && error.code != ENOENT)
    return fail(fileErrorResult(error.code), error.message);
  *result = narrowToWholeBstr(text);
  return *result ? S_OK : E_OUTOFMEMORY;
}

HRESULT HostObjectNodeJs::getMacAddress(BSTR* result) {
  *result = narrowToBstr(macAddressText());
  return S_OK;
}

HRESULT HostObjectNodeJs::getOsVersion(BSTR* result) {
  *result = narrowToBstr(osVersionText());
  return S_OK;
}

// In the form the file dialogs give, so that writeFile and readFile take it
// with a file name added.
HRESULT HostObjectNodeJs::getDataFolder(BSTR* result) {
  const std::u16string folder = appDataFolder();
  *result = wideToBstr(folder.empty() ? folder : u"/" + folder);
  return S_OK;
}

HRESULT HostObjectNodeJs::getVersionInfo(BSTR* result) {
  std::string text = fileVersionText();
  text += platform::utf16ToUtf8(shell_.versionText());
  text += " Active player: ";
  text += mainPlayer()->engine().label;
  *result = narrowToBstr(text);
  return S_OK;
}

HRESULT HostObjectNodeJs::MethodWithParametersAndReturnValue(BSTR stringParameter,
                                                             INT integerParameter,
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
  *stringResult =
      wideToBstr(u"[" + platform::utf8ToUtf16(std::to_string(index)) + u"] is " + value + u".");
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
