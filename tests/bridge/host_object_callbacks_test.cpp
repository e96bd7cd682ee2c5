// Callbacks called later on the window thread, and the two file dialogs.
#include "bridge_fixture.h"

#include "bridge/file_dialog_runner.h"
#include "platform/window/file_dialogs.h"

namespace bridge_test {
namespace {

TEST_F(BridgeTest, CallbackRunsOnceLaterWithoutArguments) {
  RecordingCallback callback;
  EXPECT_EQ(call("CallCallbackAsynchronously", {&callback}).hr, S_OK);
  EXPECT_EQ(callback.calls, 0);  // not inside the page's call
  ASSERT_TRUE(serve([&] { return callback.calls == 1; }));
  EXPECT_EQ(callback.lastId, DISPID_UNKNOWN);
  EXPECT_EQ(callback.lastFlags, DISPATCH_METHOD);
  EXPECT_TRUE(callback.arguments.empty());
  drain();  // nothing else is queued for it
  EXPECT_EQ(callback.calls, 1);
  EXPECT_EQ(callback.references, 1u);  // the task let its reference go
  EXPECT_EQ(call("CallCallbackAsynchronously", {static_cast<IDispatch*>(nullptr)}).hr, S_OK);
}

TEST(FileDialogFilter, PatternAndFilterBlock) {
  struct Case {
    const char* extensions;
    const char* pattern;
  };
  const Case cases[] = {{"cfg", "*.cfg"},
                        {"cfg,json", "*.cfg;*.json"},
                        {"", ""},
                        {"cfg,", "*.cfg;"},
                        {" a, b", "*. a;*. b"}};
  for (const Case& c : cases) EXPECT_EQ(extensionPattern(c.extensions), c.pattern) << c.extensions;
  EXPECT_EQ(dialogFilter("*.cfg"),
            std::string("Config Files (*.cfg)\0*.cfg\0All Files(*.*)\0*\0\0\0", 46));
}

TEST_F(BridgeTest, ChosenFileReachesTheCallbackWithItsMarker) {
  platform::FileDialogRequest seen;
  platform::setFileDialogPresenter([&](const platform::FileDialogRequest& request) {
    seen = request;
    return std::optional<std::string>("/tmp/exports/a.cfg");
  });
  RecordingCallback callback;
  EXPECT_EQ(call("showFileDialog", {"/C:\\Users", "cfg,json", &callback}).hr, S_OK);
  EXPECT_FALSE(seen.save);
  EXPECT_EQ(seen.initialFolder, "C:\\Users");
  EXPECT_EQ(seen.flags, OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST);
  using Filters = std::vector<std::pair<std::string, std::string>>;
  EXPECT_EQ(seen.filters,
            (Filters{{"Config Files (*.cfg;*.json)", "*.cfg;*.json"}, {"All Files(*.*)", "*"}}));
  ASSERT_TRUE(serve([&] { return callback.calls == 1; }));
  EXPECT_EQ(callback.arguments, (std::vector<std::string>{"1", "//tmp/exports/a.cfg"}));

  EXPECT_EQ(call("saveFileDialog", {"/tmp", "cfg", &callback}).hr, S_OK);
  EXPECT_TRUE(seen.save);
  EXPECT_EQ(seen.flags, OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY | OFN_PATHMUSTEXIST);
  ASSERT_TRUE(serve([&] { return callback.calls == 2; }));
  platform::setFileDialogPresenter(nullptr);
}

TEST_F(BridgeTest, CancelledDialogCallsBackWithNothingChosen) {
  platform::setFileDialogPresenter(
      [](const platform::FileDialogRequest&) { return std::optional<std::string>(); });
  RecordingCallback callback;
  EXPECT_EQ(call("saveFileDialog", {"", "", &callback}).hr, S_OK);
  ASSERT_TRUE(serve([&] { return callback.calls == 1; }));
  EXPECT_EQ(callback.arguments, (std::vector<std::string>{"0", ""}));
  platform::setFileDialogPresenter(nullptr);
}

TEST_F(BridgeTest, SecondDialogWhileOneIsOpenFailsAndNeverCallsBack) {
  RecordingCallback outer, inner;
  HRESULT nested = S_OK;
  platform::setFileDialogPresenter([&](const platform::FileDialogRequest&) {
    // script that runs during the first dialog's modal loop
    nested = call("showFileDialog", {"", "cfg", &inner}).hr;
    return std::optional<std::string>();
  });
  EXPECT_EQ(call("showFileDialog", {"", "cfg", &outer}).hr, S_OK);
  EXPECT_EQ(nested, static_cast<HRESULT>(0xFFFFFFFF));
  ASSERT_TRUE(serve([&] { return outer.calls == 1; }));
  drain();
  EXPECT_EQ(inner.calls, 0);
  EXPECT_EQ(inner.references, 1u);
  platform::setFileDialogPresenter(nullptr);
}

}  // namespace
}  // namespace bridge_test
