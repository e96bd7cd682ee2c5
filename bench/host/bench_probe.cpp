#include "bench/host/bench_probe.h"

#include <unistd.h>
#include <webkit2/webkit2.h>

#include <array>
#include <atomic>
#include <charconv>
#include <chrono>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string_view>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/browser/browser_shell.h"
#include "app/page_scripts.h"
#include "bench/host/bench_stats.h"
#include "platform/abi/text_conversion.h"
#include "platform/webview/channel/dispatch_call.h"

namespace bench {
namespace {

using Clock = std::chrono::steady_clock;
constexpr std::string_view kMarker = "zelvo-bench:";
constexpr int kProducers = 3;
// What serveRequest gives for getVolume, so both loops carry the same reply.
constexpr const char* kRawReply = R"({"kind":"value","ok":true,"value":100})";

double micros(Clock::duration d) { return std::chrono::duration<double, std::micro>(d).count(); }

struct Notifications {
  enum class Mode { burst, paced, post } mode = Mode::burst;
  std::chrono::microseconds period{0};
  std::array<int, kProducers> counts{};
  // Each producer writes only its own row, the window thread only its rows
  // of arrival; the rows are read together after the producers are joined.
  std::array<std::vector<Clock::time_point>, kProducers> posted;
  std::array<std::vector<Clock::time_point>, kProducers> arrived;
  std::array<std::vector<char>, kProducers> seen;
  std::array<Clock::time_point, kProducers> producerStart{}, producerEnd{};
  std::array<int, kProducers> lastSeq{-1, -1, -1};
  std::array<int, kProducers> outOfOrder{}, gaps{};
  int duplicates = 0;
  int arrivedCount = 0;
  std::atomic<int> postedCount{0};
  std::atomic<int> producersDone{0};
  std::vector<std::thread> threads;
};

// Time on a CPU and time waiting for one (runnable, but another task had the
// CPU), for every thread of this process and of its children (the browser's
// processes), from the scheduler's own accounting, by "process/thread" name.
struct SchedTimes {
  double runMicros = 0;
  double waitMicros = 0;
};
using SchedByThread = std::map<std::string, SchedTimes>;

std::string firstLine(const std::string& path) {
  std::ifstream in(path);
  std::string line;
  std::getline(in, line);
  return line;
}

void addTaskTimes(const std::string& process, SchedByThread& all) {
  const std::string processName = firstLine(process + "/comm");
  const std::string taskFolder = process + "/task";
  GDir* tasks = g_dir_open(taskFolder.c_str(), 0, nullptr);
  if (!tasks) return;
  while (const char* task = g_dir_read_name(tasks)) {
    const std::string folder = taskFolder + "/" + task;
    std::istringstream in(firstLine(folder + "/schedstat"));
    double run = 0, wait = 0;
    if (!(in >> run >> wait)) continue;
    // Threads of one name are summed; the main thread keeps its own line.
    const std::string thread = folder == taskFolder + "/" + process.substr(process.rfind('/') + 1)
                                   ? std::string("main")
                                   : firstLine(folder + "/comm");
    SchedTimes& t = all[processName + "/" + thread];
    t.runMicros += run / 1000;
    t.waitMicros += wait / 1000;
  }
  g_dir_close(tasks);
}

SchedByThread schedTimes() {
  SchedByThread all;
  const std::string self = std::to_string(getpid());
  addTaskTimes("/proc/" + self, all);
  GDir* processes = g_dir_open("/proc", 0, nullptr);
  if (!processes) return all;
  while (const char* pid = g_dir_read_name(processes)) {
    if (pid[0] < '0' || pid[0] > '9') continue;
    const std::string line = firstLine(std::string("/proc/") + pid + "/stat");
    const auto close = line.rfind(')');
    if (close == std::string::npos) continue;
    std::istringstream fields(line.substr(close + 2));
    std::string state, parent;
    fields >> state >> parent;
    if (parent == self) addTaskTimes(std::string("/proc/") + pid, all);
  }
  g_dir_close(processes);
  return all;
}

// A series may be timed in several blocks (the page interleaves its loops,
// so that a change in the machine's load falls on every series alike).
struct Series {
  std::vector<double> perCall;  // microseconds
  double seconds = 0;
  int blocks = 0;
  SchedByThread sched;  // summed over the series' blocks
};

struct Probe {
  std::string resultsPath;
  Clock::time_point lastPrompt;
  bool recording = false;
  std::string seriesName;
  std::vector<Clock::time_point> arrivals;
  SchedByThread blockStart;
  SchedByThread notifyStart;
  std::map<std::string, Series> series;
  nlohmann::json results = nlohmann::json::object();
  std::unique_ptr<Notifications> notify;
  std::set<gpointer> views;
  bool written = false;
};

Probe& probe() {
  static Probe instance;
  return instance;
}

int number(std::string_view text) {
  int value = -1;
  std::from_chars(text.data(), text.data() + text.size(), value);
  return value;
}

void produce(Notifications* n, int thread) {
  const int count = n->counts[thread];
  n->producerStart[thread] = Clock::now();
  // Paced producers start a third of a period apart, so posts do not come in threes.
  auto next = n->producerStart[thread] + n->period * thread / kProducers;
  if (n->mode == Notifications::Mode::paced) std::this_thread::sleep_until(next);
  for (int seq = 0; seq < count; ++seq) {
    std::u16string script = u"benchArrived(" + platform::utf8ToUtf16(std::to_string(thread)) +
                            u"," + platform::utf8ToUtf16(std::to_string(seq)) + u")";
    n->posted[thread][seq] = Clock::now();
    n->postedCount.fetch_add(1, std::memory_order_relaxed);
    if (n->mode == Notifications::Mode::post) {
      postPageScript(std::move(script));
    } else {
      queuePageScript(std::move(script));
    }
    if (n->mode == Notifications::Mode::paced) {
      next += n->period;
      std::this_thread::sleep_until(next);
    }
  }
  n->producerEnd[thread] = Clock::now();
  n->producersDone.fetch_add(1);
}

void startNotifications(std::string_view args) {
  // MODE:COUNT:PERIOD_US
  const auto first = args.find(':'), second = args.find(':', first + 1);
  auto n = std::make_unique<Notifications>();
  const std::string_view mode = args.substr(0, first);
  n->mode = mode.starts_with("paced") ? Notifications::Mode::paced
            : mode == "post"          ? Notifications::Mode::post
                                      : Notifications::Mode::burst;
  const int total = number(args.substr(first + 1, second - first - 1));
  n->period = std::chrono::microseconds(number(args.substr(second + 1)));
  for (int t = 0; t < kProducers; ++t) {
    n->counts[t] = total / kProducers + (t < total % kProducers ? 1 : 0);
    n->posted[t].resize(n->counts[t]);
    n->arrived[t].resize(n->counts[t]);
    n->seen[t].assign(n->counts[t], 0);
  }
  Notifications* raw = n.get();
  probe().notify = std::move(n);
  probe().notifyStart = schedTimes();
  for (int t = 0; t < kProducers; ++t) raw->threads.emplace_back(produce, raw, t);
}

void noteArrival(std::string_view args) {
  Notifications* n = probe().notify.get();
  if (!n) return;
  const auto colon = args.find(':');
  const int t = number(args.substr(0, colon)), seq = number(args.substr(colon + 1));
  if (t < 0 || t >= kProducers || seq < 0 || seq >= n->counts[t]) return;
  if (n->seen[t][seq]) {
    ++n->duplicates;
    return;
  }
  n->seen[t][seq] = 1;
  n->arrived[t][seq] = probe().lastPrompt;
  ++n->arrivedCount;
  if (seq <= n->lastSeq[t]) {
    ++n->outOfOrder[t];
  } else {
    if (seq != n->lastSeq[t] + 1) ++n->gaps[t];
    n->lastSeq[t] = seq;
  }
}

std::string notifyStatus() {
  const Notifications* n = probe().notify.get();
  if (!n) return R"({"done":true,"posted":0,"arrived":0})";
  return nlohmann::json{{"done", n->producersDone.load() == kProducers},
                        {"posted", n->postedCount.load()},
                        {"arrived", n->arrivedCount}}
      .dump();
}

void endNotifications(const std::string& name) {
  std::unique_ptr<Notifications> n = std::move(probe().notify);
  if (!n) return;
  const SchedByThread schedEnd = schedTimes();
  for (auto& thread : n->threads) thread.join();
  std::vector<double> latencies;
  int posted = 0;
  Clock::time_point firstPost = Clock::time_point::max(), lastArrival{}, lastPostEnd{};
  nlohmann::json perThread = nlohmann::json::array();
  for (int t = 0; t < kProducers; ++t) {
    posted += n->counts[t];
    firstPost = std::min(firstPost, n->producerStart[t]);
    lastPostEnd = std::max(lastPostEnd, n->producerEnd[t]);
    int arrivedHere = 0;
    for (int seq = 0; seq < n->counts[t]; ++seq) {
      if (!n->seen[t][seq]) continue;
      ++arrivedHere;
      latencies.push_back(micros(n->arrived[t][seq] - n->posted[t][seq]));
      lastArrival = std::max(lastArrival, n->arrived[t][seq]);
    }
    const double seconds =
        std::chrono::duration<double>(n->producerEnd[t] - n->producerStart[t]).count();
    perThread.push_back({{"posted", n->counts[t]},
                         {"arrived", arrivedHere},
                         {"out_of_order", n->outOfOrder[t]},
                         {"gaps", n->gaps[t]},
                         {"producer_seconds", seconds},
                         {"producer_posts_per_s", seconds > 0 ? n->counts[t] / seconds : 0.0}});
  }
  const double producing = std::chrono::duration<double>(lastPostEnd - firstPost).count();
  const double delivering = std::chrono::duration<double>(lastArrival - firstPost).count();
  nlohmann::json figures = summarize(latencies);
  figures["posted"] = posted;
  figures["arrived"] = n->arrivedCount;
  figures["lost"] = posted - n->arrivedCount;
  figures["duplicates"] = n->duplicates;
  figures["period_us"] = n->period.count();
  figures["threads"] = perThread;
  figures["producer_seconds"] = producing;
  figures["producer_posts_per_s"] = producing > 0 ? posted / producing : 0.0;
  figures["delivered_per_s"] = delivering > 0 ? n->arrivedCount / delivering : 0.0;
  // CPU per script delivered, by thread, over the whole run (the page's
  // status polls included).
  nlohmann::json threads = nlohmann::json::object();
  double run = 0;
  const double scripts = n->arrivedCount > 0 ? n->arrivedCount : 1;
  for (const auto& [thread, now] : schedEnd) {
    const auto before = probe().notifyStart.find(thread);
    const double used =
        now.runMicros - (before == probe().notifyStart.end() ? 0 : before->second.runMicros);
    const double waited =
        now.waitMicros - (before == probe().notifyStart.end() ? 0 : before->second.waitMicros);
    run += used;
    if (used / scripts >= 1.0)
      threads[thread] = {{"cpu_us_per_script", used / scripts},
                         {"wait_us_per_script", waited / scripts}};
  }
  figures["cpu_us_per_script"] = run / scripts;
  figures["threads_cpu"] = threads;
  probe().results["notify"][name] = figures;
}

void endBlock() {
  Probe& p = probe();
  p.recording = false;
  Series& series = p.series[p.seriesName];
  // The last arrival is the "end" prompt: it closes the block's last call.
  for (std::size_t i = 1; i < p.arrivals.size(); ++i) {
    series.perCall.push_back(micros(p.arrivals[i] - p.arrivals[i - 1]));
  }
  if (p.arrivals.size() > 1) {
    series.seconds += std::chrono::duration<double>(p.arrivals.back() - p.arrivals.front()).count();
  }
  ++series.blocks;
  for (const auto& [thread, now] : schedTimes()) {
    const auto before = p.blockStart.find(thread);
    SchedTimes& sum = series.sched[thread];
    sum.runMicros += now.runMicros - (before == p.blockStart.end() ? 0 : before->second.runMicros);
    sum.waitMicros +=
        now.waitMicros - (before == p.blockStart.end() ? 0 : before->second.waitMicros);
  }
  p.arrivals.clear();
}

void summarizeSeries() {
  for (const auto& [name, series] : probe().series) {
    nlohmann::json figures = summarize(series.perCall);
    figures["seconds"] = series.seconds;
    figures["blocks"] = series.blocks;
    figures["calls_per_s"] =
        series.seconds > 0 ? static_cast<double>(series.perCall.size()) / series.seconds : 0.0;
    const double calls = series.perCall.empty() ? 1.0 : static_cast<double>(series.perCall.size());
    double run = 0, wait = 0;
    nlohmann::json threads = nlohmann::json::object();
    for (const auto& [thread, t] : series.sched) {
      run += t.runMicros, wait += t.waitMicros;
      if (t.runMicros / calls >= 1.0)
        threads[thread] = {{"cpu_us_per_call", t.runMicros / calls},
                           {"wait_us_per_call", t.waitMicros / calls}};
    }
    figures["cpu_us_per_call"] = run / calls;
    figures["runqueue_wait_us_per_call"] = wait / calls;
    figures["threads"] = threads;
    probe().results["series"][name] = figures;
  }
}

void writeResults() {
  Probe& p = probe();
  if (p.resultsPath.empty()) return;
  summarizeSeries();
  std::ofstream(p.resultsPath + ".tmp") << p.results.dump(1) << "\n";
  std::rename((p.resultsPath + ".tmp").c_str(), p.resultsPath.c_str());
  p.written = true;
}

// The host object's dispatch as the channel does it (request JSON in, reply
// JSON out), without the channel's checks and without the page's proxy.
std::string dispatchToHostObject(std::string_view requestText) {
  IDispatch* object = browserShell().hostObject
                          ? static_cast<IDispatch*>(browserShell().hostObject.get())
                          : nullptr;
  if (!object) return R"({"ok":false})";
  const nlohmann::json request = nlohmann::json::parse(requestText, nullptr, false);
  const nlohmann::json reply = platform::webview::serveRequest(
      object, request, [](std::int64_t) -> IDispatch* { return nullptr; });
  return reply.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::string answer(std::string_view command) {
  Probe& p = probe();
  auto rest = [&](std::string_view head) { return command.substr(head.size()); };
  if (command == "raw") return kRawReply;
  if (command == "now") {
    return std::to_string(
        std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch())
            .count());
  }
  if (command.starts_with("dispatch:")) return dispatchToHostObject(rest("dispatch:"));
  if (command.starts_with("begin:")) {
    p.seriesName = std::string(rest("begin:"));
    p.arrivals.clear();
    p.arrivals.reserve(10000);
    p.blockStart = schedTimes();
    p.recording = true;
  } else if (command == "end") {
    endBlock();
  } else if (command.starts_with("arrived:")) {
    noteArrival(rest("arrived:"));
  } else if (command == "notify-status") {
    return notifyStatus();
  } else if (command.starts_with("notify:")) {
    startNotifications(rest("notify:"));
  } else if (command.starts_with("notify-end:")) {
    endNotifications(std::string(rest("notify-end:")));
  } else if (command.starts_with("finish:")) {
    p.results["page"] = nlohmann::json::parse(rest("finish:"), nullptr, false);
    writeResults();
  } else if (command.starts_with("fail:")) {
    p.results["failure"] = std::string(rest("fail:"));
    writeResults();
  } else {
    return R"({"unknown":true})";
  }
  return "ok";
}

gboolean onBenchDialog(WebKitWebView*, WebKitScriptDialog* dialog, gpointer) {
  if (webkit_script_dialog_get_dialog_type(dialog) != WEBKIT_SCRIPT_DIALOG_PROMPT) return FALSE;
  const std::string_view message = webkit_script_dialog_get_message(dialog);
  if (!message.starts_with(kMarker)) return FALSE;
  webkit_script_dialog_prompt_set_text(dialog, answer(message.substr(kMarker.size())).c_str());
  return TRUE;
}

// Runs before any handler of the signal, the browser layer's included: the
// arrival time of every prompt, and the view to answer our own prompts on,
// connected after the layer's handler so that it only sees what it declines.
gboolean onScriptDialogEmitted(GSignalInvocationHint*, guint count, const GValue* values,
                               gpointer) {
  Probe& p = probe();
  p.lastPrompt = Clock::now();
  if (p.recording) p.arrivals.push_back(p.lastPrompt);
  if (count > 0) {
    gpointer view = g_value_get_object(&values[0]);
    if (view && p.views.insert(view).second) {
      g_signal_connect(view, "script-dialog", G_CALLBACK(onBenchDialog), nullptr);
    }
  }
  return TRUE;
}

}  // namespace

void installProbe(const std::string& resultsPath) {
  probe().resultsPath = resultsPath;
  // The signal exists once the class does; the reference is kept for the run.
  g_type_class_ref(WEBKIT_TYPE_WEB_VIEW);
  const guint signal = g_signal_lookup("script-dialog", WEBKIT_TYPE_WEB_VIEW);
  g_signal_add_emission_hook(signal, 0, onScriptDialogEmitted, nullptr, nullptr);
}

void finishProbe() {
  if (probe().notify) endNotifications("unfinished");
  if (!probe().written) {
    probe().results["failure"] = probe().results.value("failure", "the page did not finish");
    writeResults();
  }
}

}  // namespace bench
