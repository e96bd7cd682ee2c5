// Scripts and work items posted to the window thread from other threads.
#include "app/page_scripts.h"

#include <gtest/gtest.h>

#include <thread>

#include "platform/abi/text_conversion.h"
#include "posted_work_fixture.h"
#include "tests/support/log_capture.h"

namespace {

using PageScriptsTest = PostedWorkTest;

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
