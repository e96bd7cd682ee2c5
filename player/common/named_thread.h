// The players' own threads under names of their own, so that a debugger,
// top -H and a crash report tell them apart. The threads the engines' libraries
// start for themselves are theirs to name.
#pragma once

#include <thread>
#include <utility>

// Names the calling thread; the system keeps at most 15 bytes of it.
void nameThisThread(const char* name);

// A std::thread that names itself before it runs work.
template <typename Work>
std::thread startNamedThread(const char* name, Work work) {
  return std::thread([name, work = std::move(work)]() mutable {
    nameThisThread(name);
    work();
  });
}
