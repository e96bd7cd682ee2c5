// The developer build's --start-address: which addresses it takes, and the
// form it gives them in (the one the browser reports, so that the host
// object's start-address check matches the page).
#include <gtest/gtest.h>

#include "app/browser/start_address_option.h"

namespace {
struct Taken {
  const char* given;
  const char* address;
};

TEST(StartAddressOption, TakesLocalHttpAndAnyHttpsOrFileInTheBrowsersForm) {
  const Taken cases[] = {
      {"http://localhost:5173", "http://localhost:5173/"},
      {"http://127.0.0.1:8000/index.html?channel=2#top",
       "http://127.0.0.1:8000/index.html?channel=2#top"},
      {"HTTP://LocalHost:80/app/", "http://localhost/app/"},
      {"http://127.1.2.3:9000/", "http://127.1.2.3:9000/"},
      {"http://[::1]:3000/tv/", "http://[::1]:3000/tv/"},
      {"https://tv.example:443", "https://tv.example/"},
      {"https://tv.example:8443/app/index.html", "https://tv.example:8443/app/index.html"},
      {"file:///home/me/page/index.html", "file:///home/me/page/index.html"},
  };
  for (const Taken& taken : cases) {
    const StartAddressCheck check = checkStartAddress(taken.given);
    EXPECT_EQ(check.address, taken.address) << taken.given << ": " << check.error;
    EXPECT_EQ(check.error, "") << taken.given;
  }
}

struct Refused {
  const char* given;
  const char* reason;  // a part of the error text
};

TEST(StartAddressOption, RefusesPlainHttpFromElsewhereAndWhatIsNoPageAddress) {
  const Refused cases[] = {
      {"http://192.168.1.5:8080/", "plain http:// only from this machine"},
      {"http://tv.example/", "plain http:// only from this machine"},
      {"http://127.0.0.1.tv.example/", "plain http:// only from this machine"},
      {"http://localhost.tv.example/", "plain http:// only from this machine"},
      {"http://127.0.0/", "plain http:// only from this machine"},
      {"ftp://localhost/page.html", "an http://, https:// or file:// address"},
      {"javascript:alert(1)", "an http://, https:// or file:// address"},
      {"localhost:5173", "an http://, https:// or file:// address"},
      {"index.html", "is not an address"},
      {"", "is not an address"},
      {"https:///index.html", "names no host"},
  };
  for (const Refused& refused : cases) {
    const StartAddressCheck check = checkStartAddress(refused.given);
    EXPECT_EQ(check.address, "") << refused.given;
    EXPECT_NE(check.error.find(refused.reason), std::string::npos)
        << refused.given << ": " << check.error;
  }
}
}  // namespace
