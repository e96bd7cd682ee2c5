/*
 * Keeps one running program per data folder. claim tries a non-blocking flock on a lock file; the
 * holder listens on a Unix socket beside it, while a later start connects, writes one line
 * (kRaise, or kShowPrefix and an address) and waits for kTaken. The listening service stays
 * stopped until serve supplies the request handler, so no request is taken before one exists. Each
 * accepted connection from the same user gets one asynchronous line read, and a shared cancellable
 * stops a read that ends after destruction from touching the instance.
 */
#include "desktop/single_instance.h"

#include <fcntl.h>
#include <gio/gunixsocketaddress.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <memory>
#include <utility>

namespace desktop {
namespace {

constexpr const char* kLockName = "zelvo.lock";
constexpr const char* kSocketName = "zelvo.socket";
// One newline-ended line goes each way: the request from the later start, kTaken back from the
// first.
constexpr const char* kRaise = "raise";
constexpr const char* kShowPrefix = "show ";
constexpr const char* kTaken = "ok";
// Far more than an address needs; a longer line is not a request of ours.
constexpr gsize kLongestLine = 64 * 1024;
// As the socket client's timeout, it bounds the connect and each blocking write and read in
// handOver.
constexpr guint kAnswerSeconds = 10;

// Lets unique_ptr drop GObject references, so each early return releases what was made.
template <typename T>
struct Unref {
  void operator()(T* object) const { g_object_unref(object); }
};
template <typename T>
using Ref = std::unique_ptr<T, Unref<T>>;

// The error's text; the error is freed.
std::string messageOf(GError*& error) {
  std::string text = error ? error->message : "unknown failure";
  g_clear_error(&error);
  return text;
}

// One connection being read; the cancellable tells whether the instance is gone.
struct Incoming {
  SingleInstance* instance;
  Ref<GSocketConnection> connection;
  Ref<GDataInputStream> input;
  Ref<GCancellable> cancellable;
};

}  // namespace

SingleInstance::SingleInstance(std::string folder) : folder_(std::move(folder)) {}

// The socket file is removed only when this instance listened; the lock goes when lockFd_ closes.
// Cancelling makes pending reads drop their line instead of calling answer on a destroyed
// instance.
SingleInstance::~SingleInstance() {
  if (service_) {
    g_socket_service_stop(service_);
    g_socket_listener_close(G_SOCKET_LISTENER(service_));
    g_object_unref(service_);
    unlink(socketPath().c_str());
  }
  if (cancellable_) {
    g_cancellable_cancel(cancellable_);
    g_object_unref(cancellable_);
  }
  if (lockFd_ >= 0) close(lockFd_);
}

std::string SingleInstance::socketPath() const { return folder_ + "/" + kSocketName; }

// Only EWOULDBLOCK, another holder, reads as Held; every other failure is Unavailable with its
// reason in failure_. On success the descriptor stays open, since closing it would let the lock
// go.
SingleInstance::Lock SingleInstance::tryLock() {
  if (g_mkdir_with_parents(folder_.c_str(), 0700) != 0) {
    failure_ = "cannot create " + folder_ + ": " + g_strerror(errno);
    return Lock::Unavailable;
  }
  const std::string path = folder_ + "/" + kLockName;
  const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) {
    failure_ = "cannot open " + path + ": " + g_strerror(errno);
    return Lock::Unavailable;
  }
  if (flock(fd, LOCK_EX | LOCK_NB) == 0) {
    lockFd_ = fd;
    return Lock::Taken;
  }
  const int error = errno;
  close(fd);
  if (error == EWOULDBLOCK) return Lock::Held;
  failure_ = "cannot lock " + path + ": " + g_strerror(error);
  return Lock::Unavailable;
}

bool SingleInstance::listen() {
  const std::string path = socketPath();
  // The lock is ours: a socket file left there is from a program that ended.
  unlink(path.c_str());
  Ref<GSocketAddress> address(g_unix_socket_address_new(path.c_str()));
  service_ = g_socket_service_new();
  // Stopped at once so no connection is accepted before serve sets request_.
  g_socket_service_stop(service_);
  GError* error = nullptr;
  if (!g_socket_listener_add_address(G_SOCKET_LISTENER(service_), address.get(),
                                     G_SOCKET_TYPE_STREAM, G_SOCKET_PROTOCOL_DEFAULT, nullptr,
                                     nullptr, &error)) {
    g_warning("later starts cannot reach this one through %s: %s", path.c_str(),
              messageOf(error).c_str());
    // service_ is null again, so serve and the destructor skip the socket; claim ignores this
    // result and the program still runs as the first.
    g_clear_object(&service_);
    return false;
  }
  // Owner-only after creation; take also checks each peer's user.
  chmod(path.c_str(), 0600);
  cancellable_ = g_cancellable_new();
  g_signal_connect(service_, "incoming", G_CALLBACK(onIncoming), this);
  return true;
}

// Blocks on connect, write and read, each bounded by kAnswerSeconds. Only a line equal to kTaken
// counts; any other answer or a failed read leaves the reason in failure_.
bool SingleInstance::handOver(const std::string& address) {
  Ref<GSocketAddress> socket(g_unix_socket_address_new(socketPath().c_str()));
  Ref<GSocketClient> client(g_socket_client_new());
  g_socket_client_set_timeout(client.get(), kAnswerSeconds);
  GError* error = nullptr;
  Ref<GSocketConnection> connection(
      g_socket_client_connect(client.get(), G_SOCKET_CONNECTABLE(socket.get()), nullptr, &error));
  if (!connection) {
    failure_ = messageOf(error);
    return false;
  }
  const std::string line = (address.empty() ? std::string(kRaise) : kShowPrefix + address) + "\n";
  GOutputStream* out = g_io_stream_get_output_stream(G_IO_STREAM(connection.get()));
  if (!g_output_stream_write_all(out, line.data(), line.size(), nullptr, nullptr, &error)) {
    failure_ = messageOf(error);
    return false;
  }
  Ref<GDataInputStream> in(
      g_data_input_stream_new(g_io_stream_get_input_stream(G_IO_STREAM(connection.get()))));
  gchar* answer = g_data_input_stream_read_line(in.get(), nullptr, nullptr, &error);
  const bool taken = answer && g_strcmp0(answer, kTaken) == 0;
  if (!taken) failure_ = answer ? std::string("it answered ") + answer : messageOf(error);
  g_free(answer);
  g_clear_error(&error);
  return taken;
}

SingleInstance::Outcome SingleInstance::claim(const std::string& address,
                                              std::chrono::milliseconds patience) {
  // Example: a patience of 2000 ms puts the deadline 2,000,000 microseconds ahead on the monotonic
  // clock, which wall-clock changes do not move.
  const gint64 deadline = g_get_monotonic_time() +
                          std::chrono::duration_cast<std::chrono::microseconds>(patience).count();
  for (;;) {
    switch (tryLock()) {
      case Lock::Taken:
        listen();
        return Outcome::First;
      case Lock::Unavailable:
        // Without a lock there is nothing to share: run, as programs did before.
        g_warning("a second start will not be told from the first: %s", failure_.c_str());
        return Outcome::First;
      case Lock::Held:
        break;
    }
    // A hand-over is tried at least once even with zero patience, since the deadline is checked
    // only after it.
    if (handOver(address)) return Outcome::HandedOver;
    if (g_get_monotonic_time() >= deadline) return Outcome::Unreachable;
    // The holder is starting (not listening yet) or ending (not answering any more).
    g_usleep(100 * 1000);
  }
}

// If listen failed, the handler is stored but never called.
void SingleInstance::serve(Request request) {
  request_ = std::move(request);
  if (service_) g_socket_service_start(service_);
}

gboolean SingleInstance::onIncoming(GSocketService*, GSocketConnection* connection, GObject*,
                                    gpointer self) {
  static_cast<SingleInstance*>(self)->take(connection);
  return TRUE;
}

void SingleInstance::take(GSocketConnection* connection) {
  GError* error = nullptr;
  // Connections from another user, or whose credentials cannot be read, are dropped unanswered.
  GCredentials* peer = g_socket_get_credentials(g_socket_connection_get_socket(connection), &error);
  const bool ownUser = peer && g_credentials_get_unix_user(peer, nullptr) == getuid();
  if (peer) g_object_unref(peer);
  if (!ownUser) {
    g_warning("a request from another user was refused%s%s", error ? ": " : "",
              error ? error->message : "");
    g_clear_error(&error);
    return;  // the service closes the connection when its last reference goes
  }
  // Incoming holds its own references to the connection and cancellable so they last until the
  // read finishes; the lambda takes ownership and frees it whatever the outcome.
  auto* incoming = new Incoming{
      this, Ref<GSocketConnection>(G_SOCKET_CONNECTION(g_object_ref(connection))),
      Ref<GDataInputStream>(
          g_data_input_stream_new(g_io_stream_get_input_stream(G_IO_STREAM(connection)))),
      Ref<GCancellable>(G_CANCELLABLE(g_object_ref(cancellable_)))};
  g_data_input_stream_read_line_async(
      incoming->input.get(), G_PRIORITY_DEFAULT, incoming->cancellable.get(),
      [](GObject* source, GAsyncResult* result, gpointer data) {
        std::unique_ptr<Incoming> pending(static_cast<Incoming*>(data));
        GError* readError = nullptr;
        gsize length = 0;
        gchar* line = g_data_input_stream_read_line_finish(G_DATA_INPUT_STREAM(source), result,
                                                           &length, &readError);
        // After the destructor cancels, instance may be dangling, so it is not used; a failed read
        // reaches answer with a null line.
        const bool gone = g_cancellable_is_cancelled(pending->cancellable.get());
        if (!gone) pending->instance->answer(*pending->connection, line, length);
        g_free(line);
        g_clear_error(&readError);
      },
      incoming);
}

void SingleInstance::answer(GSocketConnection& connection, const char* line, gsize length) {
  std::string address;
  // A missing line or one longer than kLongestLine becomes empty text, which matches no request
  // and is refused; kShowPrefix with nothing after it gives an empty address, the same as kRaise.
  const std::string text = line && length <= kLongestLine ? std::string(line, length) : "";
  if (text.starts_with(kShowPrefix)) {
    address = text.substr(std::string_view(kShowPrefix).size());
  } else if (text != kRaise) {
    g_warning("a later start sent what is not a request (%zu bytes)",
              static_cast<std::size_t>(length));
    return;
  }
  GOutputStream* out = g_io_stream_get_output_stream(G_IO_STREAM(&connection));
  const std::string reply = std::string(kTaken) + "\n";
  GError* error = nullptr;
  if (!g_output_stream_write_all(out, reply.data(), reply.size(), nullptr, nullptr, &error)) {
    g_warning("a later start was not answered: %s", messageOf(error).c_str());
  }
  // The handler runs after the reply is written, even when writing it failed.
  if (request_) request_(address);
}

}  // namespace desktop
