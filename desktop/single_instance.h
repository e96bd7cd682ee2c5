// One program per user and data folder. The first start holds a lock on a
// file in the data folder (the kernel lets it go however the program ends)
// and listens on a socket beside it; a later start hands its request (bring
// the window forward, maybe show an address) to the first and ends. So the
// settings file in that folder has one writer, and a second start is not a
// second window playing beside the first.
//
// A lock and a socket in the folder rather than a name on the session bus:
// they work without a session bus, and tests and users with their own data
// folders run their own programs side by side on one bus. The folder is the
// user's own (0700); the socket also serves only its own user.
#pragma once

#include <gio/gio.h>

#include <chrono>
#include <functional>
#include <string>

namespace desktop {

class SingleInstance {
 public:
  enum class Outcome {
    First,        // this program holds the folder's lock
    HandedOver,   // the first one took the request: end this one
    Unreachable,  // another one holds the lock but did not take the request
  };
  // address: what the first is to show; empty: just bring its window forward.
  using Request = std::function<void(const std::string& address)>;

  // folder: the data folder, created (0700) when missing.
  explicit SingleInstance(std::string folder);
  ~SingleInstance();
  SingleInstance(const SingleInstance&) = delete;
  SingleInstance& operator=(const SingleInstance&) = delete;

  // Takes the lock, or hands the request to its holder; keeps trying for
  // `patience` while the holder neither answers nor lets the lock go (it
  // may be starting, or ending). The reason for Unreachable is in failure().
  Outcome claim(const std::string& address, std::chrono::milliseconds patience);
  const std::string& failure() const { return failure_; }

  // After First: serves later starts from the thread-default main context,
  // one request each.
  void serve(Request request);

  // The socket's path: the folder's "zelvo.socket".
  std::string socketPath() const;

 private:
  enum class Lock { Taken, Held, Unavailable };
  Lock tryLock();
  bool listen();
  bool handOver(const std::string& address);
  static gboolean onIncoming(GSocketService*, GSocketConnection* connection, GObject*,
                             gpointer self);
  void take(GSocketConnection* connection);
  void answer(GSocketConnection& connection, const char* line, gsize length);

  std::string folder_;
  std::string failure_;
  int lockFd_ = -1;
  GSocketService* service_ = nullptr;
  GCancellable* cancellable_ = nullptr;
  Request request_;
};

}  // namespace desktop
