// An IHostObjectNodeJs that records each call it receives as
// "name(arguments)" and answers with recognisable values: an INT result is
// the method's position in the table, a BSTR result its C++ name, a DATE
// result 36526.5. It checks that "zelvo.tlb" reaches the right slot with
// the right types for every method of the real interface.
#pragma once

#include <string>
#include <tuple>
#include <type_traits>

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

#define ZELVO_RECORD_(slot, dispid, name, parameters, arguments) \
  HRESULT name parameters override { return answer(slot, #name, std::tie arguments); }
  ZELVO_IHOSTOBJECTNODEJS_METHODS(ZELVO_RECORD_)
#undef ZELVO_RECORD_

 private:
  static std::string format(INT value) { return std::to_string(value); }
  static std::string format(DATE value);
  static std::string format(BSTR value);
  static std::string format(IDispatch* value) { return value ? "callback" : "null"; }

  template <typename T>
  static constexpr bool isOut =
      std::is_same_v<T, INT*> || std::is_same_v<T, BSTR*> || std::is_same_v<T, DATE*>;

  // The [in] arguments are written into the call; an [out] one gets the
  // method's recognisable answer.
  template <typename... Arguments>
  HRESULT answer(int slot, const char* name, std::tuple<Arguments&...> arguments) {
    std::string call;
    auto take = [&](auto& argument) {
      if constexpr (isOut<std::decay_t<decltype(argument)>>)
        fill(argument, slot, name);
      else
        call += (call.empty() ? "" : ",") + format(argument);
    };
    std::apply([&](auto&... argument) { (take(argument), ...); }, arguments);
    lastCall_ = std::string(name) + "(" + call + ")";
    return S_OK;
  }
  // Positions count from 1 after IUnknown's three slots.
  static void fill(INT* result, int slot, const char*) { *result = slot - 2; }
  static void fill(BSTR* result, int, const char* name) { *result = allocate(name); }
  static void fill(DATE* result, int, const char*) { *result = 36526.5; }
  static BSTR allocate(const char* ascii);

  std::string lastCall_;
};
