// Scripts and work items posted to the window thread from other threads.
#include "app/page_scripts.h"

#include <gtest/gtest.h>

#include <thread>

#include "app/main_window.h"
#include "app/shell_state.h"
#include "platform/abi/text_conversion.h"
#include "platform/window/window_tree.h"
#include "tests/support/data_home.h"
#include "tests/support/log_capture.h"

namespace {

class RecordingBrowser : public BrowserView {
 public:
  void executeScript(const std::u16string& script) override { scripts.push_back(script); }
  void setBounds(const RECT&) override {}
  void moveFocusProgrammatic() override {}
  std::vector<std::u16string> scripts;
};

class PageScriptsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    WNDCLASSEXA wc{};
    wc.lpfnWndProc = WndProc;
    wc.lpszClassName = "PageScriptsTest";
    RegisterClassExA(&wc);
    shell().mainWindow = CreateWindowExA(0, "PageScriptsTest", "", WS_POPUP, 0, 0, 100, 100,
                                         nullptr, nullptr, nullptr, nullptr);
    shell().browser = &browser;
  }
  void TearDown() override {
    shell().browser = nullptr;
    // The main window procedure ends the loop when its window goes: take that
    // quit here, or the next test's loop would end before it began.
    DestroyWindow(shell().mainWindow);
    MSG msg;
    while (GetMessageA(&msg, nullptr, 0, 0)) DispatchMessageA(&msg);
  }

  // Serves the queue as the window thread does until done() holds.
  template <typename Done>
  void serve(Done done) {
    MSG msg;
    while (!done() && GetMessageA(&msg, nullptr, 0, 0)) DispatchMessageA(&msg);
  }

  testing_support::DataHome home;  // the window procedure writes the settings when its window goes
  RecordingBrowser browser;
};

TEST_F(PageScriptsTest, EveryScriptRunsOnceInEachThreadsOrder) {
  constexpr int kThreads = 3;
  constexpr int kPerThread = 3334;
  std::vector<std::thread> producers;
  for (int t = 0; t < kThreads; ++t) {
    producers.emplace_back([t] {
      for (int i = 0; i < kPerThread; ++i) {
        queuePageScript(platform::utf8ToUtf16(std::to_string(t) + ":" + std::to_string(i)));
      }
    });
  }
  serve([&] { return browser.scripts.size() == kThreads * kPerThread; });
  for (auto& p : producers) p.join();
  std::vector<int> next(kThreads, 0);
  for (const auto& script : browser.scripts) {
    const std::string text = platform::utf16ToUtf8(script);
    const int thread = std::stoi(text.substr(0, text.find(':')));
    EXPECT_EQ(std::stoi(text.substr(text.find(':') + 1)), next[thread]) << text;
    ++next[thread];
  }
  EXPECT_EQ(next, std::vector<int>(kThreads, kPerThread));
}

TEST_F(PageScriptsTest, PostingSleepsYetLosesNothing) {
  std::thread producer([] {
    for (int i = 0; i < 10; ++i) postPageScript(u"s" + platform::utf8ToUtf16(std::to_string(i)));
  });
  serve([&] { return browser.scripts.size() == 10; });
  producer.join();
  EXPECT_EQ(browser.scripts.front(), u"s0");
  EXPECT_EQ(browser.scripts.back(), u"s9");
}

TEST_F(PageScriptsTest, WorkPostedWhileScriptsWaitRunsOnceAndTheScriptsRunToo) {
  int runs = 0;
  queuePageScript(u"first");
  runOnWindowThread([&] { ++runs; });
  queuePageScript(u"second");
  runOnWindowThread([&] { ++runs; });
  serve([&] { return runs == 2; });
  EXPECT_EQ(browser.scripts, (std::vector<std::u16string>{u"first", u"second"}));
  // every message is served; nothing runs twice
  PostMessageA(shell().mainWindow, WM_APP, 0, 0);
  bool drained = false;
  runOnWindowThread([&] { drained = true; });
  serve([&] { return drained; });
  EXPECT_EQ(runs, 2);
  EXPECT_EQ(browser.scripts.size(), 2u);
}

TEST_F(PageScriptsTest, ScriptsWithoutABrowserAreDroppedAndSaySo) {
  testing_support::LogCapture log("zelvo-shell");
  shell().browser = nullptr;
  queuePageScript(u"lost");
  bool done = false;
  runOnWindowThread([&] { done = true; });
  serve([&] { return done; });
  shell().browser = &browser;
  bool again = false;
  runOnWindowThread([&] { again = true; });
  serve([&] { return again; });
  EXPECT_TRUE(browser.scripts.empty());
  EXPECT_EQ(log.startingWith(G_LOG_LEVEL_DEBUG, "1 page scripts dropped").size(), 1u);
}

}  // namespace
