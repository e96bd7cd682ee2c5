// Where the session bus is found, without ever starting one.
#include "desktop/session_bus.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <optional>

#include "tests/desktop/private_bus.h"

namespace {

// Sets or removes a variable for one test, and puts the old value back.
class ScopedVariable {
 public:
  ScopedVariable(const char* name, std::optional<std::string> value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value) {
      setenv(name, value->c_str(), 1);
    } else {
      unsetenv(name);
    }
  }
  ~ScopedVariable() {
    if (old_) {
      setenv(name_, old_->c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

class SessionBusTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/zelvo runtime,XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    folder = pattern;
  }
  void TearDown() override {
    unlink((folder + "/bus").c_str());
    rmdir(folder.c_str());
  }
  void listenAtBus() {
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, (folder + "/bus").c_str(), sizeof address.sun_path - 1);
    ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    close(fd);
  }
  std::string folder;
};

TEST_F(SessionBusTest, TheVariableWinsThenTheRuntimeFoldersSocket) {
  {
    ScopedVariable address("DBUS_SESSION_BUS_ADDRESS", "unix:path=/run/user/1000/bus");
    ScopedVariable runtime("XDG_RUNTIME_DIR", folder);
    EXPECT_EQ(desktop::sessionBusAddress(), "unix:path=/run/user/1000/bus");
  }
  ScopedVariable address("DBUS_SESSION_BUS_ADDRESS", std::nullopt);
  {
    ScopedVariable runtime("XDG_RUNTIME_DIR", folder);
    EXPECT_EQ(desktop::sessionBusAddress(), "");  // no socket there: no bus, and none is started
    std::fclose(std::fopen((folder + "/bus").c_str(), "w"));
    EXPECT_EQ(desktop::sessionBusAddress(), "");  // a plain file is no bus
    unlink((folder + "/bus").c_str());
    listenAtBus();
    // The folder's space and comma are escaped as a bus address needs.
    gchar* escaped = g_dbus_address_escape_value((folder + "/bus").c_str());
    EXPECT_EQ(desktop::sessionBusAddress(), std::string("unix:path=") + escaped);
    EXPECT_NE(desktop::sessionBusAddress().find("%20"), std::string::npos);
    g_free(escaped);
  }
  ScopedVariable runtime("XDG_RUNTIME_DIR", std::nullopt);
  EXPECT_EQ(desktop::sessionBusAddress(), "");
}

TEST_F(SessionBusTest, WithoutABusTheCallerHearsWhyAtOnce) {
  ScopedVariable address("DBUS_SESSION_BUS_ADDRESS", std::nullopt);
  ScopedVariable runtime("XDG_RUNTIME_DIR", folder);
  bool told = false;
  desktop::connectSessionBus([&](GDBusConnection* connection, const std::string& failure) {
    EXPECT_EQ(connection, nullptr);
    EXPECT_NE(failure.find("DBUS_SESSION_BUS_ADDRESS"), std::string::npos);
    told = true;
  });
  EXPECT_TRUE(told);
}

TEST_F(SessionBusTest, ConnectsToTheBusTheVariableNames) {
  ScopedVariable address("DBUS_SESSION_BUS_ADDRESS", desktop_test::busAddress());
  GDBusConnection* connected = nullptr;
  bool told = false;
  desktop::connectSessionBus([&](GDBusConnection* connection, const std::string& failure) {
    EXPECT_EQ(failure, "");
    if (connection) connected = G_DBUS_CONNECTION(g_object_ref(connection));
    told = true;
  });
  ASSERT_TRUE(desktop_test::spinUntil([&] { return told; }));
  ASSERT_NE(connected, nullptr);
  EXPECT_NE(g_dbus_connection_get_unique_name(connected),
            nullptr);  // a bus connection, with its name
  g_object_unref(connected);
}

}  // namespace
