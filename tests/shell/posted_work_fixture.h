// A main window of the program's own window procedure and a browser that
// records the scripts it is asked to run: what work posted to the window
// thread needs, served here as the window thread serves it.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/main_window.h"
#include "app/shell_state.h"
#include "platform/window/window_tree.h"
#include "tests/support/data_home.h"

class RecordingBrowser : public BrowserView {
 public:
  void executeScript(const std::u16string& script) override { scripts.push_back(script); }
  void setBounds(const RECT&) override {}
  void moveFocusProgrammatic() override {}
  std::vector<std::u16string> scripts;
};

class PostedWorkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    WNDCLASSEXA wc{};
    wc.lpfnWndProc = WndProc;
    wc.lpszClassName = "PostedWorkTest";
    RegisterClassExA(&wc);  // registered again by each test: the class stays as it was
    shell().mainWindow = CreateWindowExA(0, "PostedWorkTest", "", WS_POPUP, 0, 0, 100, 100, nullptr,
                                         nullptr, nullptr, nullptr);
    shell().browser = &browser;
  }
  void TearDown() override {
    shell().browser = nullptr;
    // The main window procedure ends the loop when its window goes: take that
    // quit here, or the next test's loop would end before it began.
    DestroyWindow(shell().mainWindow);
    MSG msg;
    while (GetMessageA(&msg, nullptr, 0, 0)) DispatchMessageA(&msg);
  }

  // Serves the queue as the window thread does until done() holds.
  template <typename Done>
  void serve(Done done) {
    MSG msg;
    while (!done() && GetMessageA(&msg, nullptr, 0, 0)) DispatchMessageA(&msg);
  }

  testing_support::DataHome home;  // the window procedure writes the settings when its window goes
  RecordingBrowser browser;
};
