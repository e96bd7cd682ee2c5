// One program per data folder: later starts, run on threads of their own as
// the programs they stand for would run, hand over to the first, which
// serves them from the main context.
#include "desktop/single_instance.h"

#include <fcntl.h>
#include <gio/gunixsocketaddress.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <atomic>
#include <thread>
#include <utility>
#include <string>
#include <vector>

#include "tests/desktop/private_bus.h"

namespace {

using desktop::SingleInstance;
using Outcome = SingleInstance::Outcome;
using namespace std::chrono_literals;

// Runs work on a thread of its own (a program of its own, for what it
// does) while the test's main context serves the first; gives its result.
template <typename Work>
auto beside(Work work) -> decltype(work()) {
  decltype(work()) result{};
  std::atomic<bool> done = false;
  std::thread thread([&] {
    result = work();
    done = true;
    g_main_context_wakeup(g_main_context_default());
  });
  EXPECT_TRUE(desktop_test::spinUntil([&] { return done.load(); }, 60000));
  thread.join();
  return result;
}

class SingleInstanceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "zelvo-once-XXXXXX").string();
    root = mkdtemp(pattern.data());
    folder = root + "/data/zelvo-32";
  }
  void TearDown() override { std::filesystem::remove_all(root); }

  // A later start on a thread of its own, the test's main context serving
  // the first meanwhile; gives its outcome.
  static Outcome laterStart(const std::string& folder, const std::string& address) {
    return beside([&] { return SingleInstance(folder).claim(address, 20s); });
  }

  std::string root;
  std::string folder;
};

TEST_F(SingleInstanceTest, LaterStartsHandTheirRequestToTheFirst) {
  SingleInstance first(folder);
  ASSERT_EQ(first.claim("", 0s), Outcome::First);
  EXPECT_EQ(std::filesystem::status(folder).permissions() & std::filesystem::perms::all,
            std::filesystem::perms::owner_all);
  std::vector<std::string> requests;
  first.serve([&](const std::string& address) { requests.push_back(address); });
  const std::vector<std::string> addresses = {"", "http://localhost:5173/", "",
                                              "file:///srv/app/index.html?a=1&b=%20"};
  for (const std::string& address : addresses)
    EXPECT_EQ(laterStart(folder, address), Outcome::HandedOver) << address;
  EXPECT_EQ(requests, addresses);
}

TEST_F(SingleInstanceTest, AStartThatCameBeforeTheFirstServedIsServedOnceItDoes) {
  struct First {
    SingleInstance instance;
    std::vector<std::string> requests;
  } first{SingleInstance(folder), {}};
  ASSERT_EQ(first.instance.claim("", 0s), Outcome::First);
  // The first is still starting: nothing serves its socket for a while.
  g_timeout_add(
      300,
      [](gpointer data) -> gboolean {
        auto& started = *static_cast<First*>(data);
        started.instance.serve(
            [&started](const std::string& address) { started.requests.push_back(address); });
        return G_SOURCE_REMOVE;
      },
      &first);
  EXPECT_EQ(laterStart(folder, "https://tv.example/"), Outcome::HandedOver);
  EXPECT_EQ(first.requests, std::vector<std::string>{"https://tv.example/"});
}

TEST_F(SingleInstanceTest, EachDataFolderHasAFirstOfItsOwn) {
  SingleInstance first(folder);
  SingleInstance other(root + "/elsewhere/zelvo-32");
  EXPECT_EQ(first.claim("", 0s), Outcome::First);
  EXPECT_EQ(other.claim("", 0s), Outcome::First);
}

TEST_F(SingleInstanceTest, TheFolderIsFreeOnceTheFirstHasEndedAndItsSocketIsTakenOver) {
  {
    SingleInstance first(folder);
    ASSERT_EQ(first.claim("", 0s), Outcome::First);
  }
  // A program killed leaves its socket file; the next first replaces it.
  std::filesystem::create_directories(folder);
  { std::ofstream(folder + "/zelvo.socket") << "left over"; }
  SingleInstance next(folder);
  ASSERT_EQ(next.claim("", 0s), Outcome::First);
  std::vector<std::string> requests;
  next.serve([&](const std::string& address) { requests.push_back(address); });
  EXPECT_EQ(laterStart(folder, ""), Outcome::HandedOver);
  EXPECT_EQ(requests.size(), 1u);
}

TEST_F(SingleInstanceTest, AHolderThatNeverAnswersIsReportedAfterThePatience) {
  std::filesystem::create_directories(folder);
  const int held = open((folder + "/zelvo.lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  ASSERT_GE(held, 0);
  ASSERT_EQ(flock(held, LOCK_EX | LOCK_NB), 0);
  SingleInstance later(folder);
  const auto started = std::chrono::steady_clock::now();
  EXPECT_EQ(later.claim("", 300ms), Outcome::Unreachable);
  EXPECT_GE(std::chrono::steady_clock::now() - started, 300ms);
  EXPECT_NE(later.failure(), "");
  close(held);
}

TEST_F(SingleInstanceTest, WhatIsNotARequestIsNotServed) {
  SingleInstance first(folder);
  ASSERT_EQ(first.claim("", 0s), Outcome::First);
  std::vector<std::string> requests;
  first.serve([&](const std::string& address) { requests.push_back(address); });
  for (const std::string& line :
       {std::string("quit\n"), std::string("show\n"), std::string(70 * 1024, 'x') + "\n"}) {
    const std::string answer = beside([&] {
      GSocketAddress* address = g_unix_socket_address_new(first.socketPath().c_str());
      GSocketClient* client = g_socket_client_new();
      GSocketConnection* connection =
          g_socket_client_connect(client, G_SOCKET_CONNECTABLE(address), nullptr, nullptr);
      std::string reply = "(no connection)";
      if (connection) {
        GOutputStream* out = g_io_stream_get_output_stream(G_IO_STREAM(connection));
        g_output_stream_write_all(out, line.data(), line.size(), nullptr, nullptr, nullptr);
        char bytes[16] = {};
        const gssize got =
            g_input_stream_read(g_io_stream_get_input_stream(G_IO_STREAM(connection)), bytes,
                                sizeof bytes - 1, nullptr, nullptr);
        reply = got > 0 ? std::string(bytes, static_cast<std::size_t>(got)) : "";
        g_object_unref(connection);
      }
      g_object_unref(client);
      g_object_unref(address);
      return reply;
    });
    EXPECT_EQ(answer, "") << line.substr(0, 20);
  }
  EXPECT_TRUE(requests.empty());
}

}  // namespace
