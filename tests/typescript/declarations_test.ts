// The page's declarations of nodeJs, held to what the object does: each
// line marked @ts-expect-error is a call the program refuses, and the
// compiler fails this file when such a line is accepted, or when a correct
// use is not.

const nodeJs = chrome.webview.hostObjects.sync.nodeJs;
const nodeJsAsync = chrome.webview.hostObjects.nodeJs;

// Methods: arguments and results in the page's types.
const opened: string = nodeJs.openUrl('https://tv.example/live.m3u8');
const playing: number = nodeJs.isPlaying();
nodeJs.movePip(0, 0, 320, 180);
const nothing: void = nodeJs.play();
// @ts-expect-error a number where the address is text
nodeJs.openUrl(42);
// @ts-expect-error no optional arguments
nodeJs.movePip(0, 0, 320);
// @ts-expect-error one argument too many
nodeJs.play(1);
// @ts-expect-error the result is a number
const wrongResult: string = nodeJs.getVolume();
// @ts-expect-error names are exact
nodeJs.openURL('x');

// Callbacks are functions with the arguments the program passes.
nodeJs.saveFileDialog('', 'json,cfg', (chosen, path) => {
  const flag: number = chosen;
  const where: string = path;
});
nodeJs.CallCallbackAsynchronously(() => {});
// @ts-expect-error a callback is a function
nodeJs.showFileDialog('', 'json', 'done');
// @ts-expect-error the path is text
nodeJs.showFileDialog('', 'json', (chosen: number, path: number) => {});

// Properties: plain, indexed, and DATE as Date.
nodeJs.sampleText = 'x';
const text: string = nodeJs.sampleText;
nodeJs.sampleIndexedText[7] = 'seven';
const seventh: string = nodeJs.sampleIndexedText[7];
nodeJs.sampleDate = new Date();
const when: Date = nodeJs.sampleDate;
// @ts-expect-error a DATE travels as a Date
nodeJs.sampleDate = '2024-01-01';
// @ts-expect-error the indexed property is read by index, not replaced
nodeJs.sampleIndexedText = {};

// The promise form: every call a promise, properties awaited, written through the sync form.
async function promiseForm(): Promise<void> {
  const volume: number = await nodeJsAsync.getVolume();
  const size: string = await nodeJsAsync.getVideoSize();
  const none: void = await nodeJsAsync.stop();
  const sample: string = await nodeJsAsync.sampleText;
  const indexed: string = await nodeJsAsync.sampleIndexedText[3];
  const date: Date = await nodeJsAsync.sampleDate;
  // @ts-expect-error a promise, not the value
  const direct: number = nodeJsAsync.getVolume();
  // @ts-expect-error properties are written through the sync form
  nodeJsAsync.sampleText = 'x';
}

// Calling by name, as a wrapper does.
function callByName<M extends ZelvoNodeJsMethodName>(name: M, ...args: Parameters<ZelvoNodeJs[M]>): void {}
callByName('setVolume', 50);
// @ts-expect-error setVolume takes a number
callByName('setVolume', '50');
// @ts-expect-error a property is not a method
callByName('sampleText');

// The functions the page defines for the notifications.
window.StateChange = (stateAndPlayer, detail) => {
  const state: string = stateAndPlayer;
  const value: string | number = detail;
};
window.vlc_video_res = (width: number, height: number, fps: number) => {};
window.vlc_bitrate = (megabits) => {};
// @ts-expect-error the bitrate is a number
window.vlc_bitrate = (megabits: string) => {};
// @ts-expect-error StateChange's detail may be a number
window.StateChange = (stateAndPlayer: string, detail: string) => {};
