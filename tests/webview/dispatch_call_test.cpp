// serveRequest on requests whose fields are not what the page's script
// sends: found by fuzzing the page's side of the channel, where a
// non-string "op" or "name" threw out of the prompt handler.
#include <gtest/gtest.h>

#include "platform/webview/channel/dispatch_call.h"
#include "sample_object.h"

namespace webview_test {
namespace {

using nlohmann::json;
using platform::webview::makeObject;
using platform::webview::serveRequest;

class DispatchCall : public testing::Test {
 protected:
  json serve(const std::string& text) {
    return serveRequest(sample_.get(), json::parse(text),
                        [](std::int64_t) -> IDispatch* { return nullptr; });
  }
  platform::webview::ComRef<SampleObject> sample_ = makeObject<SampleObject>();
};

const json kRefused = {{"ok", false}, {"error", "0x80070057"}};

TEST_F(DispatchCall, AnOperationThatIsNotTextIsRefused) {
  // The input as found: "op" given twice, the array last.
  EXPECT_EQ(serve(R"({"opnode":"nodeJs","op":"gets","!rg":"sampleTerextms","op":[]})"), kRefused);
  EXPECT_EQ(serve(R"({"op":7,"name":"Text"})"), kRefused);
  EXPECT_EQ(serve(R"({"op":null,"name":"Text","args":[]})"), kRefused);
}

TEST_F(DispatchCall, ANameThatIsNotTextIsRefused) {
  EXPECT_EQ(serve(R"({"op":"call","name":{"$fn":1},"args":[1,2]})"), kRefused);
  EXPECT_EQ(serve(R"({"op":"get","name":["Text"]})"), kRefused);
}

TEST_F(DispatchCall, ARequestThatIsNoObjectIsRefused) {
  EXPECT_EQ(serve(R"(["call","Add",[1,2]])"), kRefused);
  EXPECT_EQ(serve(R"("call")"), kRefused);
}

TEST_F(DispatchCall, AWellFormedRequestIsStillServed) {
  EXPECT_EQ(serve(R"({"op":"call","name":"Add","args":[2,40]})"),
            (json{{"ok", true}, {"kind", "value"}, {"value", 42}}));
}

}  // namespace
}  // namespace webview_test
