// Whether this document can call the host object: a real call, not only a look at the name.
"use strict";
function hostObjectWorks() {
  try {
    return chrome.webview.hostObjects.sync.nodeJs.MethodWithParametersAndReturnValue("x", 1) ===
        "MethodWithParametersAndReturnValue(x, 1) called.";
  } catch (error) {
    return false;
  }
}
