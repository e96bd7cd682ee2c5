#include "player/common/named_thread.h"

#include <glib.h>
#include <pthread.h>

#include <algorithm>
#include <cstring>
#include <string>

void nameThisThread(const char* name) {
  constexpr std::size_t kLongest = 15;
  const std::string kept(name, std::min(std::strlen(name), kLongest));
  if (const int error = pthread_setname_np(pthread_self(), kept.c_str()); error != 0)
    g_warning("thread not named %s: %s", kept.c_str(), std::strerror(error));
}
