// The test pages' side: reports go through the host object into files the
// test reads; config.js beside this file says where.
"use strict";

const harness = {
  host() {
    return chrome.webview.hostObjects.sync.nodeJs;
  },
  // The path marker: the host drops everything up to the first "/".
  report(name, value) {
    this.host().writeFile("/" + window.ZELVO_TEST.results + "/" + name + ".json", JSON.stringify(value));
  },
  // Resolves once condition() holds; rejects after timeoutMs.
  until(condition, what, timeoutMs = 60000) {
    return new Promise((resolve, reject) => {
      const started = Date.now();
      const poll = () => {
        if (condition()) return resolve();
        if (Date.now() - started > timeoutMs) return reject(new Error("timed out waiting for " + what));
        setTimeout(poll, 20);
      };
      poll();
    });
  },
  // Resolves once the test has written results/<name>.txt (ProgramRun.tell).
  told(name) {
    const path = "/" + window.ZELVO_TEST.results + "/" + name + ".txt";
    return this.until(() => this.host().readFile(path) !== "", "the test's word " + name);
  },
  // Runs the test body; a failure is reported as such instead of hanging the test.
  run(body) {
    body().catch((error) => {
      try {
        // What the page saw so far, when it keeps that in window.seenSoFar.
        this.report("failure", {error: String(error && error.message || error), seenSoFar: window.seenSoFar});
      } catch (ignored) {
        // nothing more can be told
      }
    });
  },
};
