// Keys from the page, page text files, system facts and closing.
#include "bridge_fixture.h"

#include <sys/stat.h>

#include <functional>

#include "app/window_actions.h"
#include "platform/abi/win_errors.h"
#include "platform/window/menus.h"
#include "settings/text_files.h"

namespace bridge_test {
namespace {

TEST_F(BridgeTest, KeysFromThePageActOnPressAndAltOnRelease) {
  shell().savedMenu = CreateMenu();
  call("presKey", {0, 122});
  EXPECT_TRUE(shell().isFullScreen);
  call("presKey", {1, 122});
  EXPECT_TRUE(shell().isFullScreen);
  call("presKey", {0, 122});
  EXPECT_FALSE(shell().isFullScreen);
  call("presKey", {1, 18});  // a release without a press does nothing
  EXPECT_EQ(GetMenu(shell().mainWindow), nullptr);
  call("presKey", {0, 18});
  call("presKey", {2, 18});  // any non-zero state is a release
  EXPECT_EQ(GetMenu(shell().mainWindow), shell().savedMenu);
}

TEST_F(BridgeTest, PageFilesKeepTheTextModeAndTheMarker) {
  const std::string path = (home.path() / "export.cfg").string();
  EXPECT_EQ(call("writeFile", {("/" + path).c_str(), "volume=40\nengine=mpv"}).hr, S_OK);
  std::ifstream in(path, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  EXPECT_EQ(bytes.str(), "volume=40\r\nengine=mpv");
  EXPECT_EQ(call("readFile", {("/" + path).c_str()}).text(), "volume=40\nengine=mpv\n");
  EXPECT_EQ(call("readFile", {"/nonexistent/file.cfg"}).text(), "");
}

TEST_F(BridgeTest, PageFilesGoIntoTheDataFolderItIsGiven) {
  const std::string folder = call("getDataFolder", {}).text();
  EXPECT_EQ(folder, "/" + (home.path() / "zelvo-32").string());
  EXPECT_EQ(call("writeFile", {(folder + "/playlist.json").c_str(), "{}"}).hr, S_OK);
  EXPECT_TRUE(std::filesystem::is_regular_file(home.path() / "zelvo-32" / "playlist.json"));
  EXPECT_EQ(call("readFile", {(folder + "/playlist.json").c_str()}).text(), "{}\n");
}

// A call as the page's channel makes it, with room for an exception.
struct Raised {
  HRESULT hr = S_OK;
  EXCEPINFO exception{};
  std::string text;  // the result, when there is one
  ~Raised() {
    SysFreeString(exception.bstrSource);
    SysFreeString(exception.bstrDescription);
    SysFreeString(exception.bstrHelpFile);
  }
  std::string description() const {
    return exception.bstrDescription
               ? platform::utf16ToUtf8(std::u16string(exception.bstrDescription,
                                                      SysStringLen(exception.bstrDescription)))
               : "";
  }
};

void invokeRaising(IDispatch* page, const char* name, std::vector<Arg> args, Raised& out) {
  std::vector<VARIANT> reversed;
  for (auto it = args.rbegin(); it != args.rend(); ++it) reversed.push_back(it->variant());
  DISPPARAMS params{reversed.data(), nullptr, static_cast<UINT>(reversed.size()), 0};
  VARIANT result;
  VariantInit(&result);
  out.hr = page->Invoke(dispatchId(page, name), IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD,
                        &params, &result, &out.exception, nullptr);
  if (result.vt == VT_BSTR)
    out.text = platform::utf16ToUtf8(std::u16string(result.bstrVal, SysStringLen(result.bstrVal)));
  VariantClear(&result);
}

struct FileFailure {
  const char* what;
  const char* method;
  std::function<std::string(const fs::path&)> path;  // made in the test's folder
  HRESULT code;
  const char* reason;
};

// Every failed read or write reaches the page as an exception: the error's
// code, and a sentence naming the file and what went wrong.
TEST_F(BridgeTest, FailedFileCallsRaiseTheErrorToThePage) {
  const fs::path folder = home.path() / "files";
  fs::create_directories(folder / "folder");
  ASSERT_EQ(mkfifo((folder / "pipe").c_str(), 0600), 0);
  { std::ofstream large(folder / "large.txt"); }
  fs::resize_file(folder / "large.txt", textFileReadLimit + 1);
  const auto in = [](const char* name) {
    return [name](const fs::path& f) { return (f / name).string(); };
  };
  const auto fixed = [](const char* path) {
    return [path](const fs::path&) { return std::string(path); };
  };
  const FileFailure cases[] = {
      {"write to a folder", "writeFile", in("folder"), E_ACCESSDENIED, "Is a directory"},
      {"write into a missing folder", "writeFile", in("no/such/a.cfg"),
       HRESULT_FROM_WIN32(ERROR_PATH_NOT_FOUND), "No such file or directory"},
      {"write to a full disk", "writeFile", fixed("/dev/full"), HRESULT_FROM_WIN32(ERROR_DISK_FULL),
       "No space left on device"},
      {"write to a pipe without a reader", "writeFile", in("pipe"), E_FAIL,
       "No such device or address"},
      {"read of a folder", "readFile", in("folder"), E_ACCESSDENIED, "Is a directory"},
      {"read of a pipe", "readFile", in("pipe"), E_INVALIDARG, "not a regular file"},
      {"read of a device", "readFile", fixed("/dev/zero"), E_INVALIDARG, "not a regular file"},
      {"read beyond the limit", "readFile", in("large.txt"),
       HRESULT_FROM_WIN32(ERROR_FILE_TOO_LARGE), "larger than 64 MB"},
  };
  for (const FileFailure& c : cases) {
    const std::string path = c.path(folder);
    std::vector<Arg> args{("/" + path).c_str()};
    if (std::string(c.method) == "writeFile") args.emplace_back("text");
    Raised raised;
    invokeRaising(page, c.method, std::move(args), raised);
    EXPECT_EQ(raised.hr, DISP_E_EXCEPTION) << c.what;
    EXPECT_EQ(raised.exception.scode, c.code) << c.what;
    const std::string verb = std::string(c.method) == "writeFile" ? "write " : "read ";
    EXPECT_EQ(raised.description(), "Cannot " + verb + path + ": " + c.reason) << c.what;
    // Without room for an exception the code itself is the result.
    EXPECT_EQ(call(c.method, std::string(c.method) == "writeFile"
                                 ? std::vector<Arg>{("/" + path).c_str(), "text"}
                                 : std::vector<Arg>{("/" + path).c_str()})
                  .hr,
              c.code)
        << c.what;
  }
  EXPECT_TRUE(fs::is_directory(folder / "folder"));
}

TEST_F(BridgeTest, FileTextsTravelWholeWithTheirZeroCharacters) {
  const std::string path = (home.path() / "zero.cfg").string();
  const std::u16string text(u"a\0b\nc", 5);
  EXPECT_EQ(call("writeFile", {("/" + path).c_str(), text}).hr, S_OK);
  std::ifstream in(path, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  EXPECT_EQ(bytes.str(), std::string("a\0b\r\nc", 6));
  EXPECT_EQ(call("readFile", {("/" + path).c_str()}).text(), std::string("a\0b\nc\n", 6));
}

TEST_F(BridgeTest, APathWithAZeroCharacterIsRefused) {
  const std::string path = (home.path() / "a.cfg").string();
  const std::u16string cut = platform::utf8ToUtf16("/" + path) + std::u16string(u"\0.other", 7);
  Raised raised;
  invokeRaising(page, "writeFile", {cut, "text"}, raised);
  EXPECT_EQ(raised.hr, DISP_E_EXCEPTION);
  EXPECT_EQ(raised.exception.scode, E_INVALIDARG);
  EXPECT_EQ(raised.description(), "The path holds a zero character");
  EXPECT_FALSE(fs::exists(path));
  EXPECT_EQ(call("readFile", {cut}).hr, E_INVALIDARG);
}

TEST_F(BridgeTest, SystemFactsAnswerWithText) {
  EXPECT_FALSE(call("getOsVersion").text().empty());
  const std::string mac = call("getMacAddress").text();
  EXPECT_FALSE(mac.empty());
  EXPECT_EQ(call("getVersionInfo").text().rfind("Unknown", 0),
            0u);  // the test binary has no version
}

TEST_F(BridgeTest, QuitClosesTheWindowAndWritesTheSettings) {
  EXPECT_EQ(call("quitApp").hr, S_OK);
  MSG msg;
  while (GetMessageA(&msg, nullptr, 0, 0)) DispatchMessageA(&msg);
  EXPECT_EQ(msg.wParam, 0u);
  EXPECT_FALSE(IsWindow(shell().mainWindow));
  EXPECT_EQ(settingsFile(), "0 0 640 480 VLC");
}

}  // namespace
}  // namespace bridge_test
