// A bare libmpv handle opening the same live HLS channel again and again, as
// the program's reconnects and stall reopens do, with the program's options
// or without: what its memory does per load tells libmpv's and ffmpeg's share
// from ours (bench/mpv_reload/run.sh runs it; see bench/RESULTS.md, "Live soak").
//
//   bare_mpv_reload --server tests/support/hls_server.py --media DIR/hls [--loads 300]
//                   [--play-ms 1500] [--every 25] [--die-every 0] [--trim] [--render]
//                   [--exit-early] [--hold SECONDS] [--option name=value]...
//
// Each load plays --play-ms of the channel; every --die-every-th load comes
// after the server went away for three failed loads. --trim calls
// malloc_trim(0) after every load, --render draws the frames into memory as
// the program does (else vo=null). Prints one line every --every loads:
// loads, resident MB, and glibc's view of its heaps (mallinfo2: bytes taken
// from the system by all arenas, in use, free, mapped apart); at the end the
// same after a stop and after malloc_trim(0), and the CPU time. --exit-early
// ends the process with the core alive, so that heaptrack lists what it holds
// as leaked; --hold waits before the end, for a look at /proc/PID/smaps.
#include <malloc.h>
#include <mpv/client.h>
#include <mpv/render.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <clocale>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

struct Settings {
  std::string server;
  std::string media;
  int loads = 300;
  int playMs = 1500;
  int every = 25;
  int dieEvery = 0;  // every n-th load follows a server outage
  bool trim = false;
  bool render = false;
  bool exitEarly = false;
  int holdS = 0;  // seconds to wait before the end, for a look at /proc/PID/smaps
  std::vector<std::pair<std::string, std::string>> options;
};

// The loopback HLS server as a child with its input and output as pipes.
class Server {
 public:
  Server(const std::string& script, const std::string& media) {
    int in[2], out[2];
    if (pipe(in) != 0 || pipe(out) != 0) throw std::runtime_error("pipe");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addclose(&actions, in[1]);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    std::vector<std::string> argv = {"python3", script, "serve", media};
    std::vector<char*> args;
    for (auto& a : argv) args.push_back(a.data());
    args.push_back(nullptr);
    if (posix_spawnp(&pid_, "python3", &actions, nullptr, args.data(), environ) != 0)
      throw std::runtime_error("the server did not start");
    posix_spawn_file_actions_destroy(&actions);
    close(in[0]);
    close(out[1]);
    to_ = fdopen(in[1], "w");
    from_ = fdopen(out[0], "r");
    const std::string ready = line();
    if (ready.rfind("ready ", 0) != 0) throw std::runtime_error("server said: " + ready);
    port_ = ready.substr(6);
  }
  ~Server() {
    std::fclose(to_);
    std::fclose(from_);
    waitpid(pid_, nullptr, 0);
  }
  std::string url(const char* channel) const {
    return "http://127.0.0.1:" + port_ + "/" + channel + "/index.m3u8";
  }
  void command(const char* word) {
    std::fprintf(to_, "%s\n", word);
    std::fflush(to_);
    const std::string answer = line();
    if (answer != std::string("ok ") + word) throw std::runtime_error("server: " + answer);
  }

 private:
  std::string line() {
    char buffer[256];
    if (!std::fgets(buffer, sizeof buffer, from_)) return "(ended)";
    std::string text = buffer;
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    return text;
  }
  pid_t pid_ = -1;
  FILE* to_ = nullptr;
  FILE* from_ = nullptr;
  std::string port_;
};

// Frames drawn into memory on a thread of its own, as the program's render thread does.
class SoftwareRender {
 public:
  explicit SoftwareRender(mpv_handle* core) {
    mpv_render_param params[] = {
        {MPV_RENDER_PARAM_API_TYPE, const_cast<char*>(MPV_RENDER_API_TYPE_SW)},
        {MPV_RENDER_PARAM_INVALID, nullptr}};
    if (mpv_render_context_create(&context_, core, params) < 0)
      throw std::runtime_error("no render context");
    mpv_render_context_set_update_callback(context_, &SoftwareRender::onUpdate, this);
    thread_ = std::thread([this] { run(); });
  }
  ~SoftwareRender() {
    {
      std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    wake_.notify_one();
    thread_.join();
    mpv_render_context_set_update_callback(context_, nullptr, nullptr);
    mpv_render_context_free(context_);
  }

 private:
  static void onUpdate(void* self) {
    auto* render = static_cast<SoftwareRender*>(self);
    {
      std::lock_guard lock(render->mutex_);
      render->pending_ = true;
    }
    render->wake_.notify_one();
  }
  void run() {
    std::vector<unsigned char> pixels(640 * 480 * 4);
    for (;;) {
      {
        std::unique_lock lock(mutex_);
        wake_.wait(lock, [this] { return pending_ || stopping_; });
        if (stopping_) return;
        pending_ = false;
      }
      if (!(mpv_render_context_update(context_) & MPV_RENDER_UPDATE_FRAME)) continue;
      int size[2] = {640, 480};
      std::size_t stride = 640 * 4;
      char format[] = "bgr0";
      mpv_render_param params[] = {{MPV_RENDER_PARAM_SW_SIZE, size},
                                   {MPV_RENDER_PARAM_SW_FORMAT, format},
                                   {MPV_RENDER_PARAM_SW_STRIDE, &stride},
                                   {MPV_RENDER_PARAM_SW_POINTER, pixels.data()},
                                   {MPV_RENDER_PARAM_INVALID, nullptr}};
      mpv_render_context_render(context_, params);
    }
  }
  mpv_render_context* context_ = nullptr;
  std::mutex mutex_;
  std::condition_variable wake_;
  bool pending_ = false;
  bool stopping_ = false;
  std::thread thread_;
};

long residentKb() {
  FILE* f = std::fopen("/proc/self/statm", "r");
  long pages = 0, resident = 0;
  if (f) {
    if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(f);
  }
  return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

double mb(std::size_t bytes) { return static_cast<double>(bytes) / 1048576.0; }

double seconds(const timeval& t) {
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
}

void report(int loads) {
  const struct mallinfo2 m = mallinfo2();
  std::printf("loads %4d  rss %7.1f MB  arena %7.1f  in-use %7.1f  free %7.1f  mmap %6.1f\n", loads,
              static_cast<double>(residentKb()) / 1024.0, mb(m.arena), mb(m.uordblks),
              mb(m.fordblks), mb(m.hblkhd));
  std::fflush(stdout);
}

void check(int status, const char* what) {
  if (status < 0) std::fprintf(stderr, "%s: %s\n", what, mpv_error_string(status));
}

void load(mpv_handle* core, const std::string& url) {
  const char* args[] = {"loadfile", url.c_str(), "replace", nullptr};
  check(mpv_command(core, args), "loadfile");
}

// Waits for the file to load and play for playMs of its own time; false when
// it ends or nothing plays within the bound.
bool playFor(mpv_handle* core, int playMs) {
  const auto deadline = Clock::now() + std::chrono::milliseconds(playMs) + 30s;
  bool loaded = false;
  while (Clock::now() < deadline) {
    const mpv_event* event = mpv_wait_event(core, 0.1);
    if (event->event_id == MPV_EVENT_END_FILE) {
      const auto* end = static_cast<const mpv_event_end_file*>(event->data);
      if (end->reason == MPV_END_FILE_REASON_ERROR) return false;
    }
    if (event->event_id == MPV_EVENT_FILE_LOADED) loaded = true;
    double time = 0;
    if (loaded && mpv_get_property(core, "playback-time", MPV_FORMAT_DOUBLE, &time) >= 0 &&
        time * 1000 >= playMs)
      return true;
  }
  return false;
}

// Server gone: mpv's attempts fail (as the program's reconnects do) until it returns.
void outage(mpv_handle* core, Server& server, const std::string& url) {
  server.command("die");
  for (int attempt = 0; attempt < 3; ++attempt) {
    load(core, url);
    playFor(core, 100);
  }
  server.command("return");
}

Settings parse(int argc, char** argv) {
  Settings s;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    auto next = [&] { return i + 1 < argc ? std::string(argv[++i]) : std::string(); };
    if (a == "--server")
      s.server = next();
    else if (a == "--media")
      s.media = next();
    else if (a == "--loads")
      s.loads = std::atoi(next().c_str());
    else if (a == "--play-ms")
      s.playMs = std::atoi(next().c_str());
    else if (a == "--every")
      s.every = std::atoi(next().c_str());
    else if (a == "--die-every")
      s.dieEvery = std::atoi(next().c_str());
    else if (a == "--trim")
      s.trim = true;
    else if (a == "--render")
      s.render = true;
    else if (a == "--exit-early")
      s.exitEarly = true;
    else if (a == "--hold")
      s.holdS = std::atoi(next().c_str());
    else if (a == "--option") {
      const std::string o = next();
      const auto eq = o.find('=');
      s.options.emplace_back(o.substr(0, eq), eq == std::string::npos ? "" : o.substr(eq + 1));
    }
  }
  return s;
}

}  // namespace

int main(int argc, char** argv) {
  const Settings s = parse(argc, argv);
  if (s.server.empty() || s.media.empty()) {
    std::fprintf(stderr, "usage: %s --server hls_server.py --media DIR [...]\n", argv[0]);
    return 2;
  }
  Server server(s.server, s.media);
  std::setlocale(LC_NUMERIC, "C");
  mpv_handle* core = mpv_create();
  check(mpv_set_option_string(core, "vo", s.render ? "libmpv" : "null"), "vo");
  check(mpv_set_option_string(core, "ao", "null"), "ao");
  for (const auto& [name, value] : s.options)
    check(mpv_set_option_string(core, name.c_str(), value.c_str()), name.c_str());
  check(mpv_initialize(core), "mpv_initialize");
  {
    std::unique_ptr<SoftwareRender> render;
    if (s.render) render = std::make_unique<SoftwareRender>(core);
    const std::string url = server.url("red");
    int failed = 0;
    report(0);
    for (int n = 1; n <= s.loads; ++n) {
      if (s.dieEvery > 0 && n % s.dieEvery == 0) outage(core, server, url);
      load(core, url);
      if (!playFor(core, s.playMs)) ++failed;
      if (s.trim) malloc_trim(0);
      if (n % s.every == 0) report(n);
    }
    const char* stop[] = {"stop", nullptr};
    check(mpv_command(core, stop), "stop");
    std::this_thread::sleep_for(1s);
    report(s.loads);
    malloc_trim(0);
    std::printf("after malloc_trim(0):\n");
    report(s.loads);
    std::printf("loads that did not play: %d\n", failed);
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("cpu s: user %.2f system %.2f\n", seconds(usage.ru_utime), seconds(usage.ru_stime));
    std::fflush(stdout);
    // For heaptrack: what is alive now, the core still there, shows as leaked.
    if (s.exitEarly) std::exit(0);
    if (s.holdS > 0) {
      std::fprintf(stderr, "holding, pid %d\n", static_cast<int>(getpid()));
      std::this_thread::sleep_for(std::chrono::seconds(s.holdS));
    }
  }
  mpv_terminate_destroy(core);
  return 0;
}
