// The real host object the page calls as nodeJs, over the real players with
// no engine created, resolved through the real "zelvo.tlb" beside the fuzz
// targets; and the page's functions as counted objects.
#pragma once

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "bridge/host_object_nodejs.h"
#include "bridge/shell_access.h"
#include "platform/com/com.h"
#include "platform/abi/text_conversion.h"
#include "platform/com/typelib/type_library.h"
#include "platform/com/typelib/type_library_file.h"
#include "platform/window/window_tree.h"
#include "player/common/page_notifications.h"
#include "player/mpv/mpv_player.h"
#include "player/vlc/vlc_player.h"
#include "tests/fuzz/fuzz_check.h"

namespace fuzz_host {

// Members the fuzzer never reaches, each for what it would do to the machine
// or to the run rather than to the object:
//   quitApp          posts WM_CLOSE and WM_QUIT, ending a program's message loop;
//   saveFileDialog,
//   showFileDialog   open modal GTK dialogs, which need a display and a person;
//   writeFile        writes any bytes to any path the input names;
//   readFile         reads any path, a fifo or /dev/zero among them;
//   selectEngine     creates the libmpv or libvlc engine and writes the user's
//                    settings file;
//   presKey          acts on the shell's main window (full screen, always on
//                    top, menu bar), not on the object, and with mpv starts a
//                    window-fitting thread per press.
// openUrl and openPipUrl stay: the players have no engine, so nothing opens.
inline const char* const kDeniedNames[] = {"quitApp",   "saveFileDialog", "showFileDialog",
                                           "writeFile", "readFile",       "selectEngine",
                                           "presKey"};

// A page function: counts its references and calls; any member calls it.
class PageFunction final : public IDispatch {
 public:
  explicit PageFunction(std::int64_t id) : id_(id) { ++live(); }
  PageFunction(const PageFunction&) = delete;
  PageFunction& operator=(const PageFunction&) = delete;

  HRESULT QueryInterface(REFIID riid, void** object) override {
    if (!object) return E_POINTER;
    if (riid == IID_IUnknown || riid == IID_IDispatch) {
      *object = static_cast<IDispatch*>(this);
      AddRef();
      return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
  }
  ULONG AddRef() override {
    FUZZ_CHECK(references_ > 0);
    return ++references_;
  }
  ULONG Release() override {
    FUZZ_CHECK(references_ > 0);  // a reference released twice
    const ULONG left = --references_;
    if (left == 0) delete this;
    return left;
  }
  HRESULT GetTypeInfoCount(UINT* count) override {
    if (!count) return E_POINTER;
    *count = 0;
    return S_OK;
  }
  HRESULT GetTypeInfo(UINT, LCID, ITypeInfo**) override { return TYPE_E_ELEMENTNOTFOUND; }
  HRESULT GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override {
    return DISP_E_UNKNOWNNAME;
  }
  HRESULT Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT* result, EXCEPINFO*,
                 UINT*) override {
    ++calls;
    if (result) VariantInit(result);
    return S_OK;
  }

  std::int64_t id() const { return id_; }
  ULONG references() const { return references_; }
  int calls = 0;
  // Page functions alive in the process: none may outlive its last holder.
  static int& live() {
    static int count = 0;
    return count;
  }

 private:
  ~PageFunction() { --live(); }
  std::int64_t id_;
  ULONG references_ = 1;
};

// The window thread's queue of the program, served after every call.
class PostedWork {
 public:
  HostObjectNodeJs::TaskPoster poster() {
    return [this](HostObjectNodeJs::Task task) { tasks_.push_back(std::move(task)); };
  }
  void runAll() {
    while (!tasks_.empty()) {
      auto batch = std::move(tasks_);
      tasks_.clear();
      for (auto& task : batch) task();
    }
  }
  std::size_t pending() const { return tasks_.size(); }

 private:
  std::vector<HostObjectNodeJs::Task> tasks_;
};

// One engine's players as the shell makes them, their engines never created,
// each with the engine's own video window beneath its window as the engine
// would make it.
struct EnginePlayers {
  std::unique_ptr<Player_WebWiew> main;
  std::unique_ptr<Player_WebWiew> pip;
};

// The shell as one host object sees it: one engine's pair, active for good.
// selectEngine and presKey are never reached, so the engine choice, the
// settings file and the keys have nothing to act on.
class PairShell final : public ShellAccess {
 public:
  PairShell(const EnginePlayers& players, HWND pipWindow)
      : players_(players), pair_{players.main.get(), players.pip.get()}, pipWindow_(pipWindow) {}
  const EnginePair& activePair() override { return pair_; }
  void activateEngine(const EngineDescription&) override {}
  std::string engineWindowClass() override { return players_.main->getName(); }
  HWND pipWindow() override { return pipWindow_; }
  void saveSettings() override {}
  void handleKey(bool, int) override {}
  std::u16string versionText() override { return {}; }
  // Never reached either: quitApp is among the denied names.
  void quit() override {}
  // Never reached either: the players are never set up.
  void showError(const std::string&) override {}
  // Never reached either: both dialogs are among the denied names.
  std::string chooseFile(const std::string&, const std::string&, bool) override { return {}; }

 private:
  const EnginePlayers& players_;
  const EnginePair pair_;
  HWND pipWindow_;
};

struct World {
  HWND mainWindow = nullptr;
  HWND pipWindow = nullptr;
  EnginePlayers vlc;
  EnginePlayers mpv;
  std::unique_ptr<PairShell> vlcShell;
  std::unique_ptr<PairShell> mpvShell;
  PostedWork work;
  HostObjectNodeJs* vlcHost = nullptr;  // one reference each, for the run
  HostObjectNodeJs* mpvHost = nullptr;
  std::set<DISPID> denied;
  std::vector<DISPID> allowed;         // every identifier in the library not denied
  platform::typelib::Interface model;  // the library's description of nodeJs
};

// The players' notifications, sent even without an engine, are whole statements.
inline void checkScript(PlayerEvent event) {
  if (const auto script = notify::pageScript(event))
    FUZZ_CHECK(!script->empty() && script->back() == u';');
}

template <typename Player>
EnginePlayers makePlayers(HWND mainWindow, HWND pipWindow) {
  EnginePlayers players{std::make_unique<Player>(mainWindow, u""),
                        std::make_unique<Player>(pipWindow, u"_pip")};
  for (Player_WebWiew* p : {players.main.get(), players.pip.get()}) {
    p->eventCallback = &checkScript;
    CreateWindowExA(0, p->getName().c_str(), "", WS_CHILD | WS_VISIBLE, 0, 0, 320, 180,
                    p->videoWindow, nullptr, nullptr, nullptr);
  }
  return players;
}

inline World& world() {
  static World* made = [] {
    auto* w = new World;
    // Where the settings file's defaults put the main window.
    w->mainWindow = CreateWindowExA(0, "FuzzMain", "", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 38, 22,
                                    1079, 636, nullptr, nullptr, nullptr, nullptr);
    w->pipWindow = CreateWindowExA(0, "STATIC", nullptr, WS_CHILD, 10, 10, 200, 100, w->mainWindow,
                                   nullptr, nullptr, nullptr);
    w->vlc = makePlayers<VlcPlayer>(w->mainWindow, w->pipWindow);
    w->mpv = makePlayers<MPVPlayer>(w->mainWindow, w->pipWindow);
    w->vlcShell = std::make_unique<PairShell>(w->vlc, w->pipWindow);
    w->mpvShell = std::make_unique<PairShell>(w->mpv, w->pipWindow);
    w->vlcHost = new HostObjectNodeJs(w->work.poster(), *w->vlcShell);
    w->mpvHost = new HostObjectNodeJs(w->work.poster(), *w->mpvShell);

    // The library the host object loads: the one beside this program.
    ITypeInfo* typeInfo = nullptr;
    FUZZ_CHECK(w->vlcHost->GetTypeInfo(0, LOCALE_USER_DEFAULT, &typeInfo) == S_OK);
    typeInfo->Release();
    std::string text;
    FUZZ_CHECK(SUCCEEDED(platform::readTypeLibraryFile("zelvo.tlb", text)));
    auto library = platform::typelib::libraryFromText(text);
    FUZZ_CHECK(library && library->interfaces.size() == 1);
    w->model = library->interfaces.front();
    for (const char* name : kDeniedNames) {
      std::u16string wide = platform::utf8ToUtf16(name);
      LPOLESTR names[] = {wide.data()};
      DISPID id = DISPID_UNKNOWN;
      FUZZ_CHECK(w->vlcHost->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &id) == S_OK);
      w->denied.insert(id);
    }
    for (const auto& member : w->model.members) {
      if (!w->denied.count(member.id) &&
          std::find(w->allowed.begin(), w->allowed.end(), member.id) == w->allowed.end()) {
        w->allowed.push_back(member.id);
      }
    }
    return w;
  }();
  return *made;
}

// Puts the players and the windows back as the shell leaves them, so that
// no input depends on the ones before it.
inline void resetWorld() {
  World& w = world();
  for (auto* p : {w.vlc.main.get(), w.vlc.pip.get(), w.mpv.main.get(), w.mpv.pip.get()})
    p->scaleMode = 0;
  SetWindowPos(w.mainWindow, nullptr, 38, 22, 1079, 636, SWP_NOZORDER);
  SetWindowPos(w.pipWindow, nullptr, 10, 10, 200, 100, SWP_NOZORDER);
}

// IDispatch over the host object that refuses the denied members, so that
// callers going by name (the page's channel) cannot reach them either.
class DenyingDispatch final : public IDispatch {
 public:
  explicit DenyingDispatch(IDispatch* inner) : inner_(inner) {}
  HRESULT QueryInterface(REFIID riid, void** object) override {
    if (riid == IID_IUnknown || riid == IID_IDispatch) {
      *object = static_cast<IDispatch*>(this);
      return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
  }
  ULONG AddRef() override { return 2; }
  ULONG Release() override { return 1; }
  HRESULT GetTypeInfoCount(UINT* count) override { return inner_->GetTypeInfoCount(count); }
  HRESULT GetTypeInfo(UINT index, LCID locale, ITypeInfo** typeInfo) override {
    return inner_->GetTypeInfo(index, locale, typeInfo);
  }
  HRESULT GetIDsOfNames(REFIID riid, LPOLESTR* names, UINT count, LCID locale,
                        DISPID* ids) override {
    return inner_->GetIDsOfNames(riid, names, count, locale, ids);
  }
  HRESULT Invoke(DISPID id, REFIID riid, LCID locale, WORD flags, DISPPARAMS* params,
                 VARIANT* result, EXCEPINFO* exception, UINT* argumentError) override {
    if (world().denied.count(id)) return DISP_E_MEMBERNOTFOUND;
    return inner_->Invoke(id, riid, locale, flags, params, result, exception, argumentError);
  }

 private:
  IDispatch* inner_;
};

// The answers a call may get from the object; anything else is a fault.
inline bool isKnownOutcome(HRESULT hr) {
  return hr == S_OK || hr == DISP_E_MEMBERNOTFOUND || hr == E_INVALIDARG ||
         hr == DISP_E_NONAMEDARGS || hr == DISP_E_BADPARAMCOUNT || hr == DISP_E_TYPEMISMATCH ||
         hr == DISP_E_OVERFLOW || hr == E_UNEXPECTED;
}

inline IDispatch* dispatchOf(HostObjectNodeJs* host) { return static_cast<IDispatch*>(host); }

}  // namespace fuzz_host
