// The native half of one page call, without the browser: what the channel
// does between a prompt's arrival and its answer (the request's JSON, the
// names through the type library, Invoke through libffi, the reply's JSON),
// against the same work on an object that dispatches nothing. Together with
// the page loop of zelvo_bench_host it tells where a call's time goes.
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <nlohmann/json.hpp>

#include "app/main_window.h"
#include "app/page_scripts.h"
#include "app/player_event_dispatcher.h"
#include "app/players.h"
#include "app/shell_for_host.h"
#include "app/shell_state.h"
#include "bridge/host_object_nodejs.h"
#include "platform/webview/interface/com_object.h"
#include "platform/webview/channel/dispatch_call.h"
#include "platform/window/window_tree.h"
#include "player/mpv/mpv_engine.h"
#include "player/mpv/mpv_player.h"
#include "player/vlc/vlc_engine.h"
#include "player/vlc/vlc_player.h"

namespace {

using platform::webview::serveRequest;

const char* const kRequest = R"({"object":"nodeJs","op":"call","name":"getVolume","args":[]})";

// Answers every name with one id and every call with 100, as cheaply as a
// scriptable object can.
class Constant final : public platform::webview::ComObject<IDispatch> {
 public:
  HRESULT GetTypeInfoCount(UINT* count) override {
    *count = 0;
    return S_OK;
  }
  HRESULT GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  HRESULT GetIDsOfNames(REFIID, LPOLESTR*, UINT count, LCID, DISPID* ids) override {
    for (UINT i = 0; i < count; ++i) ids[i] = 1;
    return S_OK;
  }
  HRESULT Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT* result, EXCEPINFO*,
                 UINT*) override {
    if (result) result->vt = VT_I4, result->lVal = 100;
    return S_OK;
  }
};

struct Objects {
  HostObjectNodeJs* host = nullptr;
  IDispatch* constant = nullptr;
};

// The shell's players over a window tree with no screen, as the bridge tests
// make them; the settings file selectEngine writes goes to a folder of our own.
Objects& objects() {
  static Objects made = [] {
    char folder[] = "/tmp/zelvo-bench-dispatch-XXXXXX";
    if (mkdtemp(folder)) setenv("XDG_DATA_HOME", folder, 1);
    WNDCLASSEXA wc;
    wc.lpfnWndProc = WndProc;
    wc.lpszClassName = "BenchDispatchMain";
    RegisterClassExA(&wc);
    shell().mainWindow = CreateWindowExA(0, "BenchDispatchMain", "", WS_OVERLAPPEDWINDOW, 0, 0, 640,
                                         480, nullptr, nullptr, nullptr, nullptr);
    shell().players = std::make_unique<Players>(shell().mainWindow, u"VLC", &postPlayerEvent);
    const Players& players = *shell().players;
    const EnginePair vlc = players.pairOf(vlcEngine());
    const EnginePair mpv = players.pairOf(mpvEngine());
    for (auto* p : {vlc.main, vlc.pip}) {
      static_cast<VlcPlayer*>(p)->settings.options.emplace_back("--aout=dummy");
    }
    for (auto* p : {mpv.main, mpv.pip}) {
      static_cast<MPVPlayer*>(p)->settings.options.emplace_back("ao", "null");
    }
    Objects o;
    o.host = new HostObjectNodeJs(runOnWindowThread, shellForHost());
    o.constant = platform::webview::makeObject<Constant>().detach();
    // As the page does before its first call: each engine set up, so that
    // getVolume asks a real engine.
    o.host->selectEngine(0);
    o.host->selectEngine(1);
    return o;
  }();
  return made;
}

// The host object with that engine's pair active (0 VLC, 1 mpv), chosen
// before a benchmark's loop as the page chooses it.
HostObjectNodeJs* hostOn(INT engine) {
  objects().host->selectEngine(engine);
  return objects().host;
}

IDispatch* dispatchOf(HostObjectNodeJs* object) { return static_cast<IDispatch*>(object); }

const platform::webview::CallbackMaker kNoCallbacks = [](std::int64_t) -> IDispatch* {
  return nullptr;
};

// Request text in, reply text out: what HostChannel::answerCall does after the secret check.
void serveText(benchmark::State& state, IDispatch* object) {
  const std::string text = kRequest;
  for (auto _ : state) {
    const nlohmann::json request = nlohmann::json::parse(text, nullptr, false);
    const nlohmann::json reply = serveRequest(object, request, kNoCallbacks);
    std::string answer = reply.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    benchmark::DoNotOptimize(answer);
  }
}

void BM_ChannelGetVolumeVlc(benchmark::State& state) { serveText(state, dispatchOf(hostOn(0))); }
void BM_ChannelGetVolumeMpv(benchmark::State& state) { serveText(state, dispatchOf(hostOn(1))); }
void BM_ChannelConstantObject(benchmark::State& state) { serveText(state, objects().constant); }

void BM_JsonOnly(benchmark::State& state) {
  const std::string text = kRequest;
  for (auto _ : state) {
    const nlohmann::json request = nlohmann::json::parse(text, nullptr, false);
    const nlohmann::json reply{{"ok", true}, {"kind", "value"}, {"value", 100}};
    std::string answer = reply.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    benchmark::DoNotOptimize(request);
    benchmark::DoNotOptimize(answer);
  }
}

void BM_NamesThroughTypeLibrary(benchmark::State& state) {
  IDispatch* object = dispatchOf(objects().host);
  std::u16string name = u"getVolume";
  for (auto _ : state) {
    LPOLESTR names[] = {name.data()};
    DISPID id = 0;
    benchmark::DoNotOptimize(object->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &id));
  }
}

void invokeGetVolume(benchmark::State& state, HostObjectNodeJs* host) {
  IDispatch* object = dispatchOf(host);
  std::u16string name = u"getVolume";
  LPOLESTR names[] = {name.data()};
  DISPID id = 0;
  object->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &id);
  for (auto _ : state) {
    DISPPARAMS none{nullptr, nullptr, 0, 0};
    VARIANT result;
    VariantInit(&result);
    benchmark::DoNotOptimize(object->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD,
                                            &none, &result, nullptr, nullptr));
    VariantClear(&result);
  }
}

void BM_InvokeGetVolumeVlc(benchmark::State& state) { invokeGetVolume(state, hostOn(0)); }
void BM_InvokeGetVolumeMpv(benchmark::State& state) { invokeGetVolume(state, hostOn(1)); }

void playerGetVolume(benchmark::State& state, HostObjectNodeJs* host) {
  for (auto _ : state) {
    INT volume = 0;
    host->getVolume(&volume);
    benchmark::DoNotOptimize(volume);
  }
}

void BM_PlayerGetVolumeVlc(benchmark::State& state) { playerGetVolume(state, hostOn(0)); }
void BM_PlayerGetVolumeMpv(benchmark::State& state) { playerGetVolume(state, hostOn(1)); }

BENCHMARK(BM_ChannelConstantObject);
BENCHMARK(BM_ChannelGetVolumeVlc);
BENCHMARK(BM_ChannelGetVolumeMpv);
BENCHMARK(BM_JsonOnly);
BENCHMARK(BM_NamesThroughTypeLibrary);
BENCHMARK(BM_InvokeGetVolumeVlc);
BENCHMARK(BM_InvokeGetVolumeMpv);
BENCHMARK(BM_PlayerGetVolumeVlc);
BENCHMARK(BM_PlayerGetVolumeMpv);

}  // namespace

BENCHMARK_MAIN();
