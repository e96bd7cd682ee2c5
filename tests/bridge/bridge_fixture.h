// A host object over the real shell state and players (engines headless,
// audio to null outputs), with a main window and its message loop.
#pragma once

#include <glib.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/main_window.h"
#include "app/page_scripts.h"
#include "app/player_event_dispatcher.h"
#include "app/shell_for_host.h"
#include "app/shell_state.h"
#include "page_caller.h"
#include "platform/window/window_tree.h"
#include "player/mpv/mpv_engine.h"
#include "player/mpv/mpv_player.h"
#include "player/vlc/vlc_engine.h"
#include "player/vlc/vlc_player.h"
#include "tests/support/data_home.h"

namespace bridge_test {

namespace fs = std::filesystem;

class BridgeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    WNDCLASSEXA wc;
    wc.lpfnWndProc = WndProc;
    wc.lpszClassName = "BridgeTestMain";
    RegisterClassExA(&wc);
    shell().mainWindow = CreateWindowExA(0, "BridgeTestMain", "", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                                         0, 0, 640, 480, nullptr, nullptr, nullptr, nullptr);
    shell().players = std::make_unique<Players>(shell().mainWindow, u"VLC", &postPlayerEvent);
    for (auto* p : {vlc().main, vlc().pip}) {
      static_cast<VlcPlayer*>(p)->settings.options.emplace_back("--aout=dummy");
    }
    for (auto* p : {mpv().main, mpv().pip}) {
      static_cast<MPVPlayer*>(p)->settings.options.emplace_back("ao", "null");
    }
    host = new HostObjectNodeJs(runOnWindowThread, shellForHost());
    host->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&page));
    host->Release();  // the page's reference keeps it
  }

  void TearDown() override {
    drain();  // work posted for the window thread runs and is freed
    if (page) page->Release();
    shell().players.reset();  // as at the end of the run
  }

  static Players& players() { return *shell().players; }
  static EnginePair vlc() { return players().pairOf(vlcEngine()); }
  static EnginePair mpv() { return players().pairOf(mpvEngine()); }

  Outcome call(const char* name, std::vector<Arg> args = {}) {
    return invoke(page, name, std::move(args));
  }

  // Serves the main window's messages until done() holds or the time is up.
  template <typename Done>
  bool serve(Done done, std::chrono::milliseconds timeout = std::chrono::seconds(20)) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    const guint tick = g_timeout_add(
        10,
        [](gpointer) -> gboolean {
          PostMessageA(nullptr, 0, 0, 0);  // wakes the loop even when the window is gone
          return G_SOURCE_CONTINUE;
        },
        nullptr);
    MSG msg;
    while (!done() && std::chrono::steady_clock::now() < deadline &&
           GetMessageA(&msg, nullptr, 0, 0)) {
      DispatchMessageA(&msg);
    }
    g_source_remove(tick);
    return done();
  }

  // Serves whatever is queued now, and what that queues, for a short while.
  void drain() {
    serve([] { return false; }, std::chrono::milliseconds(300));
  }

  std::string settingsFile() { return home.readSettings(); }

  testing_support::DataHome home;
  HostObjectNodeJs* host = nullptr;
  IDispatch* page = nullptr;
};

// A page function: counts its calls and keeps the arguments of the last one.
class RecordingCallback final : public IDispatch {
 public:
  HRESULT QueryInterface(REFIID riid, void** object) override {
    if (riid == IID_IUnknown || riid == IID_IDispatch) {
      *object = static_cast<IDispatch*>(this);
      AddRef();
      return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
  }
  ULONG AddRef() override { return ++references; }
  ULONG Release() override { return --references; }
  HRESULT GetTypeInfoCount(UINT* count) override {
    *count = 0;
    return S_OK;
  }
  HRESULT GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  HRESULT GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
  HRESULT Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* params, VARIANT*, EXCEPINFO*,
                 UINT*) override {
    ++calls;
    lastId = id;
    lastFlags = flags;
    arguments.clear();
    for (UINT i = 0; params && i < params->cArgs; ++i) {
      const VARIANT& v = params->rgvarg[params->cArgs - 1 - i];  // first argument first
      arguments.push_back(v.vt == VT_BSTR ? platform::utf16ToUtf8(
                                                std::u16string(v.bstrVal, SysStringLen(v.bstrVal)))
                                          : std::to_string(v.lVal));
    }
    return S_OK;
  }
  virtual ~RecordingCallback() = default;
  ULONG references = 1;
  int calls = 0;
  DISPID lastId = 0;
  WORD lastFlags = 0;
  std::vector<std::string> arguments;
};

}  // namespace bridge_test
