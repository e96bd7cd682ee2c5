// Why a stream could not be opened, as the engine said it while it failed
// (an HTTP status, a refused certificate, a redirect loop, a refused
// connection), logged once as a warning with the address: the engines' own
// "loading failed" says nothing of the cause. Addresses in the engine's words
// lose their query and user information, where services put their tokens.
#pragma once

#include <string>
#include <string_view>
#include <vector>

class StreamFailureReasons {
 public:
  // A new attempt: what was said of the last one is forgotten.
  void clear();
  // One of the engine's error lines; the first few distinct ones are kept.
  void add(std::string_view text);
  // Logs "stream failed: <reasons> (<address>)" and forgets the reasons.
  void report(std::string_view address);

 private:
  std::vector<std::string> reasons_;
};

// text with every "scheme://..." in it cut to what a log may show of it.
std::string withoutAddressSecrets(std::string_view text);
