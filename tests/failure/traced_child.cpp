/*
 * Forks a child that stops itself, lets the parent decide whether to seize it with ptrace, then
 * resumes it and collects its wait status and everything it wrote to standard error. The child's
 * SIGSTOP is the hand-off: the parent waits for it with WUNTRACED, attaches if asked, then sends
 * SIGCONT. Standard error travels through a pipe, and it is read only after the child has ended.
 */
#include "traced_child.h"

#include <signal.h>
#include <sys/ptrace.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>

namespace failure_test {
namespace {

std::string readAll(int fd) {
  std::string text;
  char buffer[4096];
  ssize_t count;
  // read returns 0 at end of file, which comes once every write end of the pipe is closed, or -1
  // on error; either ends the loop.
  while ((count = read(fd, buffer, sizeof buffer)) > 0) {
    text.append(buffer, static_cast<std::size_t>(count));
  }
  return text;
}

[[noreturn]] void childMain(const std::function<void()>& body, int errorPipe) {
  dup2(errorPipe, STDERR_FILENO);
  close(errorPipe);
  // Wait here until the parent has attached (or decided not to).
  raise(SIGSTOP);
  body();
  _exit(0);
}

// Lets the child run to its end, passing on every signal it stops for.
int followTracedChild(pid_t child) {
  int status = 0;
  while (waitpid(child, &status, 0) == child) {
    if (WIFEXITED(status) || WIFSIGNALED(status)) break;
    const int signal = WIFSTOPPED(status) ? WSTOPSIG(status) : 0;
    // The child is resumed with the signal it stopped for, so an abort still ends it as it would
    // untraced.
    ptrace(PTRACE_CONT, child, nullptr, reinterpret_cast<void*>(static_cast<long>(signal)));
  }
  return status;
}

}  // namespace

ChildResult runInChild(const std::function<void()>& body, bool traced) {
  ChildResult result;
  int fds[2];
  if (pipe(fds) != 0) return result;
  // Flushing first keeps stdio output buffered before the fork from being written by both
  // processes.
  std::fflush(nullptr);
  const pid_t child = fork();
  if (child == 0) {
    close(fds[0]);
    childMain(body, fds[1]);
  }
  // The parent closes its write end so that readAll sees end of file once the child exits.
  close(fds[1]);
  int status = 0;
  waitpid(child, &status, WUNTRACED);
  const bool attached = traced && ptrace(PTRACE_SEIZE, child, nullptr, nullptr) == 0;
  kill(child, SIGCONT);
  // A tracer was asked for but could not attach: the child is killed and started stays false,
  // which RUN_TRACED turns into a skipped test.
  if (traced && !attached) {
    kill(child, SIGKILL);
    waitpid(child, &status, 0);
    close(fds[0]);
    return result;
  }
  if (attached) {
    status = followTracedChild(child);
  } else {
    waitpid(child, &status, 0);
  }
  result.waitStatus = status;
  result.standardError = readAll(fds[0]);
  close(fds[0]);
  result.started = true;
  return result;
}

}  // namespace failure_test
