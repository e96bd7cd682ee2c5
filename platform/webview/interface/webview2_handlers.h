// Completion and event handler interfaces: small reference-counted objects
// whose Invoke the browser calls from the main loop.
#pragma once

#include "platform/webview/interface/webview2_types.h"

// Forward declarations let the Invoke signatures name these types without including their headers,
// which themselves include this one.
struct ICoreWebView2;
struct ICoreWebView2Environment;
struct ICoreWebView2Controller;
struct ICoreWebView2NavigationStartingEventArgs;
struct ICoreWebView2NavigationCompletedEventArgs;
struct ICoreWebView2NewWindowRequestedEventArgs;
struct ICoreWebView2WebMessageReceivedEventArgs;

// Invoked with S_OK and the new environment; the pointer is valid during the call, and the handler
// must add its own reference (for example through ComRef) to keep it afterwards.
struct ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler : IUnknown {
  // ComObject::QueryInterface compares a request against this iid through interfaceId.
  static constexpr GUID iid =
      GUID{0x4f8cdb6d, 0x3a4d, 0x4b3a, {0x9d, 0xd4, 0x18, 0xf0, 0x59, 0x92, 0x29, 0x93}};
  virtual HRESULT Invoke(HRESULT result, ICoreWebView2Environment* environment) = 0;

 protected:
  // The destructor is protected, so these objects cannot be deleted through the interface; they go
  // away only when Release drops the last reference.
  ~ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler() = default;
};

struct ICoreWebView2CreateCoreWebView2ControllerCompletedHandler : IUnknown {
  static constexpr GUID iid =
      GUID{0x2b0fc38e, 0x9e5c, 0x4873, {0x8f, 0x83, 0xd5, 0xf6, 0xe6, 0x8e, 0x0f, 0xdd}};
  // On failure result carries the error and controller is null; on success the controller is
  // released after Invoke returns unless the handler keeps a reference.
  virtual HRESULT Invoke(HRESULT result, ICoreWebView2Controller* controller) = 0;

 protected:
  ~ICoreWebView2CreateCoreWebView2ControllerCompletedHandler() = default;
};

// resultObjectAsJson: the script's value as JSON text ("null" when it has none).
struct ICoreWebView2ExecuteScriptCompletedHandler : IUnknown {
  static constexpr GUID iid =
      GUID{0x32b3419d, 0xd421, 0x4b63, {0x9e, 0xe6, 0xd8, 0x3f, 0xae, 0x7a, 0xb9, 0x12}};
  // The JSON text is passed in for the call, so a handler that needs it later must copy it.
  virtual HRESULT Invoke(HRESULT result, LPCWSTR resultObjectAsJson) = 0;

 protected:
  ~ICoreWebView2ExecuteScriptCompletedHandler() = default;
};

struct ICoreWebView2CallDevToolsProtocolMethodCompletedHandler : IUnknown {
  static constexpr GUID iid =
      GUID{0xedfb69b6, 0xd7b1, 0x4b44, {0xa4, 0x26, 0x67, 0x7d, 0x91, 0x99, 0x92, 0x8a}};
  virtual HRESULT Invoke(HRESULT result, LPCWSTR returnObjectAsJson) = 0;

 protected:
  ~ICoreWebView2CallDevToolsProtocolMethodCompletedHandler() = default;
};

struct ICoreWebView2NavigationStartingEventHandler : IUnknown {
  static constexpr GUID iid =
      GUID{0xaaa1299b, 0x4f39, 0x430c, {0xad, 0x2b, 0x77, 0x53, 0xf0, 0xf7, 0xa0, 0x59}};
  // A handler can call put_Cancel on args; the web view reads the flag back once every handler has
  // run.
  virtual HRESULT Invoke(ICoreWebView2* sender, ICoreWebView2NavigationStartingEventArgs* args) = 0;

 protected:
  ~ICoreWebView2NavigationStartingEventHandler() = default;
};

struct ICoreWebView2NavigationCompletedEventHandler : IUnknown {
  static constexpr GUID iid =
      GUID{0xc495ddde, 0xdfee, 0x4556, {0xbd, 0xc8, 0xaa, 0x0e, 0xe6, 0xf1, 0x25, 0xa9}};
  virtual HRESULT Invoke(ICoreWebView2* sender,
                         ICoreWebView2NavigationCompletedEventArgs* args) = 0;

 protected:
  ~ICoreWebView2NavigationCompletedEventHandler() = default;
};

struct ICoreWebView2NewWindowRequestedEventHandler : IUnknown {
  static constexpr GUID iid =
      GUID{0x1f306c9a, 0x8014, 0x4b17, {0x98, 0xdc, 0x3a, 0x28, 0x5f, 0x23, 0x04, 0xe0}};
  // Setting Handled through args records that the host took care of the request.
  virtual HRESULT Invoke(ICoreWebView2* sender, ICoreWebView2NewWindowRequestedEventArgs* args) = 0;

 protected:
  ~ICoreWebView2NewWindowRequestedEventHandler() = default;
};

struct ICoreWebView2WebMessageReceivedEventHandler : IUnknown {
  static constexpr GUID iid =
      GUID{0xf6328b79, 0xb0b4, 0x4051, {0x81, 0xa5, 0xae, 0x3c, 0xb1, 0xe8, 0xf1, 0x9f}};
  // args offers the message as JSON text, and as plain text only when the message is a string.
  virtual HRESULT Invoke(ICoreWebView2* sender, ICoreWebView2WebMessageReceivedEventArgs* args) = 0;

 protected:
  ~ICoreWebView2WebMessageReceivedEventHandler() = default;
};
