// The page's view of Zelvo's host objects, made by the build from the
// interface description host_object_nodejs.idl: edit the descriptions there, not this file.
// Global declarations: list this file in a tsconfig.json or jsconfig.json, or
// reference it with /// <reference path="zelvo-nodejs.d.ts" />.

/**
 * `nodeJs` is your page's way to the program around it. The program plays streams natively, beneath
 * the page, in a main area and in a small picture-in-picture area; through `nodeJs` the page opens,
 * plays and places them, chooses the media engine, asks for tracks, statistics and stream information,
 * reads and writes files the user picks, and learns about the machine and the program. The page lies
 * above the video: leave transparent (no background) wherever the video is to show through.
 *
 * The synchronous form, `chrome.webview.hostObjects.sync.nodeJs`: each call waits until the program has answered.
 * Failed calls throw an Error whose message is "nodeJs.<name> failed with HRESULT <code>", followed by ": <reason>" where the program gives one.
 */
interface ZelvoNodeJs {
  /**
   * Echoes its arguments in a sentence, to try the object out.
   *
   * @param stringParameter any text
   * @param integerParameter any integer
   * @returns `"MethodWithParametersAndReturnValue(" + stringParameter + ", " + integerParameter + ") called."`,
   *   for example `MethodWithParametersAndReturnValue(ab, -5) called.`
   */
  MethodWithParametersAndReturnValue(stringParameter: string, integerParameter: number): string;

  /**
   * Passes a key of the page to the program's window, so that its window keys work while the page has the
   * keyboard focus: F11 (122) toggles full screen, F12 (123) keeps the window above all others or stops
   * doing so, and Alt (18) pressed and released shows or hides the menu bar. Other keys do nothing.
   * Forward `keydown` with 0 and `keyup` with 1:
   *
   * ```js
   * document.addEventListener('keydown', (e) => nodeJs.presKey(0, e.keyCode));
   * document.addEventListener('keyup', (e) => nodeJs.presKey(1, e.keyCode));
   * ```
   *
   * @param keyState 0 for a key pressed; any other number for a key released
   * @param keyCode the key's code, as `KeyboardEvent.keyCode` gives it
   */
  presKey(keyState: number, keyCode: number): void;

  /**
   * Turns hardware decoding on or off for the main and the picture-in-picture player of the active
   * engine. mpv takes it when it is set up, that is at the first `selectEngine` that chooses it in this
   * run; VLC at every `openUrl` after this call. So call it before `selectEngine`, while the engine of
   * the last run (the one `getVersionInfo` names) is the active one.
   *
   * @param on 1 to allow hardware decoding (the setting at start); any other number to decode in software
   */
  setHardwareDecoding(on: number): void;

  /**
   * Sets the network cache of the main player of the active engine: how much of a stream is read ahead
   * before and while it plays. Taken as `setHardwareDecoding` says: mpv when it is set up, VLC at every
   * `openUrl`.
   *
   * @param milliseconds the cache length; 0 means 1000, the length at start
   */
  setCacheMs(milliseconds: number): void;

  /**
   * Opens a stream in the main area, replacing what played there. mpv starts it at once; VLC opens it
   * and starts it at the next `play`. Whether the stream opens is reported later through `StateChange`,
   * never by this call; why a stream could not be opened (an HTTP status such as 403 or 404, a refused
   * certificate, an unreachable server, with VLC a redirection loop: mpv names no reason for one) goes
   * to the program's log, once, with the address without its query.
   *
   * One address form serves both engines; the program gives each engine the form it needs:
   *
   * - `udp://host:port` and `rtp://host:port` receive an MPEG-TS stream sent there (a multicast group's
   *   address joins the group); VLC's own `udp://@host:port` is taken as well.
   * - `http://`, `https://` and `file://` addresses may hold spaces and characters outside ASCII as they
   *   are; escapes such as `%20` stay as written.
   * - `https://` is verified against the certificate authorities the system trusts, with both engines: a
   *   self-signed or otherwise untrusted certificate is refused.
   *
   * Headers that the stream's service demands follow the address after a `|`, as
   * `Name=value` pairs joined by `&`, each value percent-encoded (`encodeURIComponent`):
   *
   * ```js
   * nodeJs.openUrl('https://tv.example/live/index.m3u8|User-Agent=' + encodeURIComponent(agent) +
   *                '&Referer=' + encodeURIComponent(portal));
   * ```
   *
   * The suffix is taken off the address when what follows the last `|` is such a list (names are HTTP
   * header names; `Referrer` is taken as `Referer`; a pair with an empty value sends nothing); any other
   * `|` stays part of the address. The headers go with every request of the stream: the playlist, each
   * segment and key, and redirects followed. mpv sends all of them. VLC sends `User-Agent` and `Referer`
   * only (libvlc 3 has no way to send others); the log names those it leaves out. A value that would not
   * be one header line (a line break, a broken escape) is left out and named in the log. The headers
   * never appear in the log, the statistics or the stream information.
   *
   * An M3U playlist opened here by an `http://`, `https://` or `file://` address whose path ends in `.m3u`
   * (with VLC also by its path) plays each entry with the headers the lines before it give:
   * `#EXTVLCOPT:http-user-agent=`, `#EXTVLCOPT:http-referrer=` and `#EXTHTTP:{...}` (a JSON object of
   * headers); where two lines name a header, the one nearer the entry counts. The player reads such a
   * playlist itself, sending all the address's own headers, and the engine plays the text it read: the
   * playlist's server is asked once. One the player cannot read, the engine reads, and the log says why
   * it fails. mpv sends all of an entry's headers; VLC sends `User-Agent` and `Referer` only and names
   * the others in the log.
   *
   * @param address the stream's address: `http://`, `https://`, `file://`, `udp://`, `rtp://`, an HLS
   *   playlist, or a path of a file on the machine; optionally followed by `|` and headers
   * @returns always `""`
   */
  openUrl(address: string): string;

  /**
   * Starts or resumes the main player. VLC also sends `vlc_bitrate(0)` and starts its bitrate reports.
   */
  play(): void;

  /**
   * Stops the main player. A stream opened again starts from its beginning.
   */
  stop(): void;

  /**
   * Pauses the main player. VLC also sends `vlc_bitrate(0)` and stops its bitrate reports.
   */
  pause(): void;

  /**
   * Pauses the main player if it plays, resumes it if it is paused.
   */
  togglePause(): void;

  /**
   * Opens a stream in the picture-in-picture player, replacing what played there. mpv starts it at once,
   * VLC at `showPip`. The area itself appears only with `showPip`.
   *
   * @param address the stream's address, as for `openUrl`
   */
  openPipUrl(address: string): void;

  /**
   * Shows the picture-in-picture area and starts or resumes its player.
   */
  showPip(): void;

  /**
   * Hides the picture-in-picture area and stops its player.
   */
  hidePip(): void;

  /**
   * Moves and sizes the picture-in-picture area. Coordinates are device pixels from the top left corner
   * of the window's content: multiply CSS pixels by `window.devicePixelRatio`.
   *
   * @param x left edge
   * @param y top edge
   * @param width width
   * @param height height
   */
  movePip(x: number, y: number, width: number, height: number): void;

  /**
   * Makes one engine's pair of players (main and picture-in-picture) the active one, sets it up if it is
   * not yet, and saves the choice for the program's next start. A player of the previously active pair
   * that is playing is stopped first; choosing the active engine again stops its playing stream the same
   * way. Nothing is opened: open the stream again after switching. The first call of a run sets the engine
   * up with the values of `setHardwareDecoding` and `setCacheMs`.
   *
   * @param engine any number but 0 for mpv; 0 for VLC
   */
  selectEngine(engine: number): void;

  /**
   * Tells whether the main player plays.
   *
   * @returns 1 while the main player plays (for mpv also while it buffers); 0 when it is paused, stopped,
   *   has ended or has nothing open
   */
  isPlaying(): number;

  /**
   * The main player's volume.
   *
   * @returns 0 to 100; 0 while the engine is not set up
   */
  getVolume(): number;

  /**
   * Sets the main player's volume.
   *
   * @param volume 0 (silent) to 100
   */
  setVolume(volume: number): void;

  /**
   * The length of the main player's stream: whole seconds with mpv, milliseconds with VLC.
   *
   * @returns the length; 0 (and -1 with VLC) while it is not known, and for live streams
   */
  getDuration(): number;

  /**
   * The main player's position in its stream: whole seconds with mpv, milliseconds with VLC.
   *
   * @returns the position; 0 when nothing plays
   */
  getTime(): number;

  /**
   * Seeks the main player to a position, in the unit of `getTime`: seconds with mpv, milliseconds with
   * VLC.
   *
   * @param position the position from the start of the stream; do not pass a negative number (it is
   *   taken as a very large position)
   */
  setTime(position: number): void;

  /**
   * The size of the main player's picture, in pixels.
   *
   * @returns width, `x` and height, for example `1920x1080`; `0x0` while the size is not known
   */
  getVideoSize(): string;

  /**
   * Chooses how the main picture fills its area: fit shows the whole picture with bars where the shapes
   * differ, fill covers the whole area and cuts off what sticks out. The fill is worked out for the
   * picture's size at the time of the call, so call it again when `vlc_video_res` reports a new size;
   * VLC's `togglePause` goes back to fit.
   *
   * @param mode 1 to fill; any other number to fit (the mode at start)
   */
  setScale(mode: number): void;

  /**
   * Chooses the main player's audio track by its position in `getAudioTrackList`.
   *
   * @param position mpv: 1 for the first track of the list; VLC: 0 for the first entry. Outside the list,
   *   VLC turns the sound off and mpv chooses a track by itself
   */
  setAudioTrack(position: number): void;

  /**
   * The position of the main player's current audio track in `getAudioTrackList`.
   *
   * @returns mpv: 1 for the first track; VLC: 0 for the first entry; -1 when no track plays or none is
   *   known
   */
  getAudioTrack(): number;

  /**
   * The main player's audio tracks, as one text.
   *
   * @returns mpv: every track as `:::::ID: <id>, Lang: <language>, Title: <title>`, one after the other
   *   (the separator stands before each track; language and title may be empty), for example
   *   `:::::ID: 1, Lang: eng, Title: English:::::ID: 2, Lang: rus, Title: `. VLC: the track names joined by
   *   `:::::`, the first usually `Disable`, for example `Disable:::::Track 1 - [English]`. `""` when there
   *   are none. Split it with `text.split(':::::')`
   */
  getAudioTrackList(): string;

  /**
   * Chooses the main player's subtitle track by its position in `getSubtitleList`.
   *
   * @param position mpv: 1 for the first track, 0 for no subtitles; VLC: 0 for the first entry
   *   (usually `Disable`), -1 for no subtitles. Outside the list, VLC shows none and mpv chooses by itself
   */
  setSubtitle(position: number): void;

  /**
   * The position of the main player's current subtitle track in `getSubtitleList`.
   *
   * @returns mpv: 1 for the first track, 0 when none is shown; VLC: 0 for the first entry, -1 when none
   *   is shown
   */
  getSubtitle(): number;

  /**
   * The main player's subtitle tracks, as one text in the layout of `getAudioTrackList`.
   *
   * @returns the tracks; `""` when there are none
   */
  getSubtitleList(): string;

  /**
   * Makes the main video fill the whole window's content again, after `moveVideo` placed it elsewhere.
   */
  fitVideo(): void;

  /**
   * Moves and sizes the main video area inside the window, for a page that shows the video in a frame of
   * its layout. Coordinates are device pixels from the top left corner of the window's content: multiply
   * CSS pixels by `window.devicePixelRatio`. With the fill of `setScale` on, the fill is worked out again
   * for the new size. Until the first call the main video fills the window and follows its size; from
   * then on it keeps the place given, so call it again when the window's size changes (`resize`).
   *
   * @param x left edge
   * @param y top edge
   * @param width width
   * @param height height
   */
  moveVideo(x: number, y: number, width: number, height: number): void;

  /**
   * Closes the program, as closing its window does: the window's place and the engine are saved. No call
   * is served after it.
   */
  quitApp(): void;

  /**
   * Lets the user choose a file to save to, in the system's save dialog, which asks before overwriting a
   * file. The call returns when the dialog has closed; the outcome comes afterwards through `callback`.
   * Write the file with `writeFile(path, text)`.
   *
   * @param folder the folder the dialog opens in, as `"/"` followed by its absolute path (a path that came
   *   from a dialog); `""` for the dialog's own choice
   * @param extensions the file types offered first, as extensions without dots, separated by commas:
   *   `"json"`, `"cfg,txt"`; the dialog offers all files as well
   * @param callback called once: with 1 and the chosen file as `"/"`
   *   followed by its absolute path (so it starts with `//`), or with 0 and `""` when the user cancelled
   * @throws {Error} "nodeJs.saveFileDialog failed with HRESULT 0xFFFFFFFF": another file dialog is open; `callback` is never called
   */
  saveFileDialog(folder: string, extensions: string, callback: (chosen: number, path: string) => void): void;

  /**
   * Lets the user choose an existing file to open, in the system's open dialog. Works as `saveFileDialog`
   * does; read the file with `readFile(path)`.
   *
   * @param folder the folder the dialog opens in, as for `saveFileDialog`
   * @param extensions the file types offered first, as for `saveFileDialog`
   * @param callback called once: with 1 and the chosen file as `"/"`
   *   followed by its absolute path, or with 0 and `""` when the user cancelled
   * @throws {Error} "nodeJs.showFileDialog failed with HRESULT 0xFFFFFFFF": another file dialog is open; `callback` is never called
   */
  showFileDialog(folder: string, extensions: string, callback: (chosen: number, path: string) => void): void;

  /**
   * Writes a text file, replacing one that is there. The whole text is written as UTF-8, each line feed
   * as CR LF, so the file reads well on Windows too. A file that cannot be written throws, and the
   * message names the file and the reason: `Cannot write /home/a/b: Is a directory`.
   *
   * @param path everything up to and including the first `/` is left out, so pass a path from a file
   *   dialog as it came, or `"/"` followed by an absolute path
   * @param text the file's whole text
   * @throws {Error} "nodeJs.writeFile failed with HRESULT 0x80070003": a folder of the path does not exist
   * @throws {Error} "nodeJs.writeFile failed with HRESULT 0x80070005": the path is a folder, or writing there is not permitted
   * @throws {Error} "nodeJs.writeFile failed with HRESULT 0x80070070": the disk is full
   * @throws {Error} "nodeJs.writeFile failed with HRESULT 0x80070057": `path` holds a zero character
   * @throws {Error} "nodeJs.writeFile failed with HRESULT 0x80004005": the file could not be written for another reason (a named pipe without a reader)
   */
  writeFile(path: string, text: string): void;

  /**
   * Reads a text file: a regular file of at most 64 MB. A file that cannot be read throws, and the
   * message names the file and the reason: `Cannot read /dev/zero: not a regular file`.
   *
   * @param path as for `writeFile`
   * @returns the file's text, every line ended by a line feed (CR LF on disk reads as one line feed);
   *   `""` for a file that does not exist
   * @throws {Error} "nodeJs.readFile failed with HRESULT 0x80070005": the path is a folder, or reading the file is not permitted
   * @throws {Error} "nodeJs.readFile failed with HRESULT 0x80070057": the path names something other than a regular file (a device, a named pipe), or
   *   `path` holds a zero character
   * @throws {Error} "nodeJs.readFile failed with HRESULT 0x800700DF": the file is larger than 64 MB
   * @throws {Error} "nodeJs.readFile failed with HRESULT 0x80070003": a part of the path that should be a folder is a file
   * @throws {Error} "nodeJs.readFile failed with HRESULT 0x80004005": the file could not be read for another reason
   */
  readFile(path: string): string;

  /**
   * The hardware address of the machine's first network interface (the loopback interface left out).
   *
   * @returns for example `0A:1B:2C:3D:4E:5F`; `Failed to get adapter info. Error code: 232` when the
   *   machine has no such interface
   */
  getMacAddress(): string;

  /**
   * The versions of the program, the browser and both engines, and the active engine.
   *
   * @returns the program's version (`Unknown` when it has none), then ` (WebView2 v.` and the browser's
   *   version, a line each for `VLC v. ` and `mpv v. ` with the engines' versions, ` )`, and at the end
   *   ` Active player: ` followed by `mpv` or `VLC`
   */
  getVersionInfo(): string;

  /**
   * The operating system's name and the program's bitness.
   *
   * @returns for example `Debian GNU/Linux 12 (bookworm) 64-bit ` followed by a line feed
   */
  getOsVersion(): string;

  /**
   * Playback statistics of the main player, as lines of text for people to read: bytes read, bitrates,
   * pictures shown and lost, output drivers; the lines differ between the engines.
   *
   * @returns the statistics; `Busy` while another call for them is still running; mpv:
   *   `MPV instance is not initialized.` before its set-up; VLC: `""` before the first `openUrl`
   */
  getStatistics(): string;

  /**
   * A description of every stream of the main player's media (video, audio, subtitles): codec, bitrate,
   * picture size, channels and the like, as lines of text for people to read.
   *
   * @returns the description; a few empty lines (mpv) or `""` (VLC) while nothing is open
   */
  getMediaInfo(): string;

  /**
   * A text the object keeps, to try properties out; `Example Property String Value` at start.
   */
  sampleText: string;

  /**
   * Texts the object keeps under integer indexes, to try indexed properties out. Reading index 7 gives
   * `[7] is ` + the text under 7 + `.`, so `[7] is .` for an index never written.
   */
  readonly sampleIndexedText: { [index: number]: string };

  /**
   * Calls `callbackParameter` later, without arguments, after the current call and the script that made
   * it have finished.
   *
   * @param callbackParameter called once, later
   */
  CallCallbackAsynchronously(callbackParameter: () => void): void;

  /**
   * A date the object keeps, to try dates out; it travels as a `Date`. The epoch of 1899-12-30 until
   * written.
   */
  sampleDate: Date;

  /**
   * Sets `sampleDate` to the current time.
   *
   * @throws {Error} "nodeJs.setSampleDateToNow failed with HRESULT 0x8000FFFF": the system's clock could not be read as a date
   */
  setSampleDateToNow(): void;

  /**
   * The program's own per-user folder, which holds its settings file: a page keeps its own files there
   * (the browser's storage is cleared at every start). Files in it are written and read with
   * `writeFile` and `readFile`: `nodeJs.writeFile(nodeJs.getDataFolder() + '/channels.json', text)`.
   *
   * @returns `"/"` followed by the folder's absolute path, as a file dialog gives a path, for example
   *   `//home/ann/.local/share/zelvo-32`; `""` when the user has no home folder
   */
  getDataFolder(): string;
}

/**
 * `nodeJs` is your page's way to the program around it. The program plays streams natively, beneath
 * the page, in a main area and in a small picture-in-picture area; through `nodeJs` the page opens,
 * plays and places them, chooses the media engine, asks for tracks, statistics and stream information,
 * reads and writes files the user picks, and learns about the machine and the program. The page lies
 * above the video: leave transparent (no background) wherever the video is to show through.
 *
 * The promise form, `chrome.webview.hostObjects.nodeJs`: every method gives a promise of its result, and awaiting a property gives its value.
 * Properties are written through the synchronous form.
 * Failed calls throw an Error whose message is "nodeJs.<name> failed with HRESULT <code>", followed by ": <reason>" where the program gives one.
 */
interface ZelvoNodeJsAsync {
  /**
   * Echoes its arguments in a sentence, to try the object out.
   *
   * @param stringParameter any text
   * @param integerParameter any integer
   * @returns `"MethodWithParametersAndReturnValue(" + stringParameter + ", " + integerParameter + ") called."`,
   *   for example `MethodWithParametersAndReturnValue(ab, -5) called.`
   */
  MethodWithParametersAndReturnValue(stringParameter: string, integerParameter: number): Promise<string>;

  /**
   * Passes a key of the page to the program's window, so that its window keys work while the page has the
   * keyboard focus: F11 (122) toggles full screen, F12 (123) keeps the window above all others or stops
   * doing so, and Alt (18) pressed and released shows or hides the menu bar. Other keys do nothing.
   * Forward `keydown` with 0 and `keyup` with 1:
   *
   * ```js
   * document.addEventListener('keydown', (e) => nodeJs.presKey(0, e.keyCode));
   * document.addEventListener('keyup', (e) => nodeJs.presKey(1, e.keyCode));
   * ```
   *
   * @param keyState 0 for a key pressed; any other number for a key released
   * @param keyCode the key's code, as `KeyboardEvent.keyCode` gives it
   */
  presKey(keyState: number, keyCode: number): Promise<void>;

  /**
   * Turns hardware decoding on or off for the main and the picture-in-picture player of the active
   * engine. mpv takes it when it is set up, that is at the first `selectEngine` that chooses it in this
   * run; VLC at every `openUrl` after this call. So call it before `selectEngine`, while the engine of
   * the last run (the one `getVersionInfo` names) is the active one.
   *
   * @param on 1 to allow hardware decoding (the setting at start); any other number to decode in software
   */
  setHardwareDecoding(on: number): Promise<void>;

  /**
   * Sets the network cache of the main player of the active engine: how much of a stream is read ahead
   * before and while it plays. Taken as `setHardwareDecoding` says: mpv when it is set up, VLC at every
   * `openUrl`.
   *
   * @param milliseconds the cache length; 0 means 1000, the length at start
   */
  setCacheMs(milliseconds: number): Promise<void>;

  /**
   * Opens a stream in the main area, replacing what played there. mpv starts it at once; VLC opens it
   * and starts it at the next `play`. Whether the stream opens is reported later through `StateChange`,
   * never by this call; why a stream could not be opened (an HTTP status such as 403 or 404, a refused
   * certificate, an unreachable server, with VLC a redirection loop: mpv names no reason for one) goes
   * to the program's log, once, with the address without its query.
   *
   * One address form serves both engines; the program gives each engine the form it needs:
   *
   * - `udp://host:port` and `rtp://host:port` receive an MPEG-TS stream sent there (a multicast group's
   *   address joins the group); VLC's own `udp://@host:port` is taken as well.
   * - `http://`, `https://` and `file://` addresses may hold spaces and characters outside ASCII as they
   *   are; escapes such as `%20` stay as written.
   * - `https://` is verified against the certificate authorities the system trusts, with both engines: a
   *   self-signed or otherwise untrusted certificate is refused.
   *
   * Headers that the stream's service demands follow the address after a `|`, as
   * `Name=value` pairs joined by `&`, each value percent-encoded (`encodeURIComponent`):
   *
   * ```js
   * nodeJs.openUrl('https://tv.example/live/index.m3u8|User-Agent=' + encodeURIComponent(agent) +
   *                '&Referer=' + encodeURIComponent(portal));
   * ```
   *
   * The suffix is taken off the address when what follows the last `|` is such a list (names are HTTP
   * header names; `Referrer` is taken as `Referer`; a pair with an empty value sends nothing); any other
   * `|` stays part of the address. The headers go with every request of the stream: the playlist, each
   * segment and key, and redirects followed. mpv sends all of them. VLC sends `User-Agent` and `Referer`
   * only (libvlc 3 has no way to send others); the log names those it leaves out. A value that would not
   * be one header line (a line break, a broken escape) is left out and named in the log. The headers
   * never appear in the log, the statistics or the stream information.
   *
   * An M3U playlist opened here by an `http://`, `https://` or `file://` address whose path ends in `.m3u`
   * (with VLC also by its path) plays each entry with the headers the lines before it give:
   * `#EXTVLCOPT:http-user-agent=`, `#EXTVLCOPT:http-referrer=` and `#EXTHTTP:{...}` (a JSON object of
   * headers); where two lines name a header, the one nearer the entry counts. The player reads such a
   * playlist itself, sending all the address's own headers, and the engine plays the text it read: the
   * playlist's server is asked once. One the player cannot read, the engine reads, and the log says why
   * it fails. mpv sends all of an entry's headers; VLC sends `User-Agent` and `Referer` only and names
   * the others in the log.
   *
   * @param address the stream's address: `http://`, `https://`, `file://`, `udp://`, `rtp://`, an HLS
   *   playlist, or a path of a file on the machine; optionally followed by `|` and headers
   * @returns always `""`
   */
  openUrl(address: string): Promise<string>;

  /**
   * Starts or resumes the main player. VLC also sends `vlc_bitrate(0)` and starts its bitrate reports.
   */
  play(): Promise<void>;

  /**
   * Stops the main player. A stream opened again starts from its beginning.
   */
  stop(): Promise<void>;

  /**
   * Pauses the main player. VLC also sends `vlc_bitrate(0)` and stops its bitrate reports.
   */
  pause(): Promise<void>;

  /**
   * Pauses the main player if it plays, resumes it if it is paused.
   */
  togglePause(): Promise<void>;

  /**
   * Opens a stream in the picture-in-picture player, replacing what played there. mpv starts it at once,
   * VLC at `showPip`. The area itself appears only with `showPip`.
   *
   * @param address the stream's address, as for `openUrl`
   */
  openPipUrl(address: string): Promise<void>;

  /**
   * Shows the picture-in-picture area and starts or resumes its player.
   */
  showPip(): Promise<void>;

  /**
   * Hides the picture-in-picture area and stops its player.
   */
  hidePip(): Promise<void>;

  /**
   * Moves and sizes the picture-in-picture area. Coordinates are device pixels from the top left corner
   * of the window's content: multiply CSS pixels by `window.devicePixelRatio`.
   *
   * @param x left edge
   * @param y top edge
   * @param width width
   * @param height height
   */
  movePip(x: number, y: number, width: number, height: number): Promise<void>;

  /**
   * Makes one engine's pair of players (main and picture-in-picture) the active one, sets it up if it is
   * not yet, and saves the choice for the program's next start. A player of the previously active pair
   * that is playing is stopped first; choosing the active engine again stops its playing stream the same
   * way. Nothing is opened: open the stream again after switching. The first call of a run sets the engine
   * up with the values of `setHardwareDecoding` and `setCacheMs`.
   *
   * @param engine any number but 0 for mpv; 0 for VLC
   */
  selectEngine(engine: number): Promise<void>;

  /**
   * Tells whether the main player plays.
   *
   * @returns 1 while the main player plays (for mpv also while it buffers); 0 when it is paused, stopped,
   *   has ended or has nothing open
   */
  isPlaying(): Promise<number>;

  /**
   * The main player's volume.
   *
   * @returns 0 to 100; 0 while the engine is not set up
   */
  getVolume(): Promise<number>;

  /**
   * Sets the main player's volume.
   *
   * @param volume 0 (silent) to 100
   */
  setVolume(volume: number): Promise<void>;

  /**
   * The length of the main player's stream: whole seconds with mpv, milliseconds with VLC.
   *
   * @returns the length; 0 (and -1 with VLC) while it is not known, and for live streams
   */
  getDuration(): Promise<number>;

  /**
   * The main player's position in its stream: whole seconds with mpv, milliseconds with VLC.
   *
   * @returns the position; 0 when nothing plays
   */
  getTime(): Promise<number>;

  /**
   * Seeks the main player to a position, in the unit of `getTime`: seconds with mpv, milliseconds with
   * VLC.
   *
   * @param position the position from the start of the stream; do not pass a negative number (it is
   *   taken as a very large position)
   */
  setTime(position: number): Promise<void>;

  /**
   * The size of the main player's picture, in pixels.
   *
   * @returns width, `x` and height, for example `1920x1080`; `0x0` while the size is not known
   */
  getVideoSize(): Promise<string>;

  /**
   * Chooses how the main picture fills its area: fit shows the whole picture with bars where the shapes
   * differ, fill covers the whole area and cuts off what sticks out. The fill is worked out for the
   * picture's size at the time of the call, so call it again when `vlc_video_res` reports a new size;
   * VLC's `togglePause` goes back to fit.
   *
   * @param mode 1 to fill; any other number to fit (the mode at start)
   */
  setScale(mode: number): Promise<void>;

  /**
   * Chooses the main player's audio track by its position in `getAudioTrackList`.
   *
   * @param position mpv: 1 for the first track of the list; VLC: 0 for the first entry. Outside the list,
   *   VLC turns the sound off and mpv chooses a track by itself
   */
  setAudioTrack(position: number): Promise<void>;

  /**
   * The position of the main player's current audio track in `getAudioTrackList`.
   *
   * @returns mpv: 1 for the first track; VLC: 0 for the first entry; -1 when no track plays or none is
   *   known
   */
  getAudioTrack(): Promise<number>;

  /**
   * The main player's audio tracks, as one text.
   *
   * @returns mpv: every track as `:::::ID: <id>, Lang: <language>, Title: <title>`, one after the other
   *   (the separator stands before each track; language and title may be empty), for example
   *   `:::::ID: 1, Lang: eng, Title: English:::::ID: 2, Lang: rus, Title: `. VLC: the track names joined by
   *   `:::::`, the first usually `Disable`, for example `Disable:::::Track 1 - [English]`. `""` when there
   *   are none. Split it with `text.split(':::::')`
   */
  getAudioTrackList(): Promise<string>;

  /**
   * Chooses the main player's subtitle track by its position in `getSubtitleList`.
   *
   * @param position mpv: 1 for the first track, 0 for no subtitles; VLC: 0 for the first entry
   *   (usually `Disable`), -1 for no subtitles. Outside the list, VLC shows none and mpv chooses by itself
   */
  setSubtitle(position: number): Promise<void>;

  /**
   * The position of the main player's current subtitle track in `getSubtitleList`.
   *
   * @returns mpv: 1 for the first track, 0 when none is shown; VLC: 0 for the first entry, -1 when none
   *   is shown
   */
  getSubtitle(): Promise<number>;

  /**
   * The main player's subtitle tracks, as one text in the layout of `getAudioTrackList`.
   *
   * @returns the tracks; `""` when there are none
   */
  getSubtitleList(): Promise<string>;

  /**
   * Makes the main video fill the whole window's content again, after `moveVideo` placed it elsewhere.
   */
  fitVideo(): Promise<void>;

  /**
   * Moves and sizes the main video area inside the window, for a page that shows the video in a frame of
   * its layout. Coordinates are device pixels from the top left corner of the window's content: multiply
   * CSS pixels by `window.devicePixelRatio`. With the fill of `setScale` on, the fill is worked out again
   * for the new size. Until the first call the main video fills the window and follows its size; from
   * then on it keeps the place given, so call it again when the window's size changes (`resize`).
   *
   * @param x left edge
   * @param y top edge
   * @param width width
   * @param height height
   */
  moveVideo(x: number, y: number, width: number, height: number): Promise<void>;

  /**
   * Closes the program, as closing its window does: the window's place and the engine are saved. No call
   * is served after it.
   */
  quitApp(): Promise<void>;

  /**
   * Lets the user choose a file to save to, in the system's save dialog, which asks before overwriting a
   * file. The call returns when the dialog has closed; the outcome comes afterwards through `callback`.
   * Write the file with `writeFile(path, text)`.
   *
   * @param folder the folder the dialog opens in, as `"/"` followed by its absolute path (a path that came
   *   from a dialog); `""` for the dialog's own choice
   * @param extensions the file types offered first, as extensions without dots, separated by commas:
   *   `"json"`, `"cfg,txt"`; the dialog offers all files as well
   * @param callback called once: with 1 and the chosen file as `"/"`
   *   followed by its absolute path (so it starts with `//`), or with 0 and `""` when the user cancelled
   * @throws {Error} "nodeJs.saveFileDialog failed with HRESULT 0xFFFFFFFF": another file dialog is open; `callback` is never called
   */
  saveFileDialog(folder: string, extensions: string, callback: (chosen: number, path: string) => void): Promise<void>;

  /**
   * Lets the user choose an existing file to open, in the system's open dialog. Works as `saveFileDialog`
   * does; read the file with `readFile(path)`.
   *
   * @param folder the folder the dialog opens in, as for `saveFileDialog`
   * @param extensions the file types offered first, as for `saveFileDialog`
   * @param callback called once: with 1 and the chosen file as `"/"`
   *   followed by its absolute path, or with 0 and `""` when the user cancelled
   * @throws {Error} "nodeJs.showFileDialog failed with HRESULT 0xFFFFFFFF": another file dialog is open; `callback` is never called
   */
  showFileDialog(folder: string, extensions: string, callback: (chosen: number, path: string) => void): Promise<void>;

  /**
   * Writes a text file, replacing one that is there. The whole text is written as UTF-8, each line feed
   * as CR LF, so the file reads well on Windows too. A file that cannot be written throws, and the
   * message names the file and the reason: `Cannot write /home/a/b: Is a directory`.
   *
   * @param path everything up to and including the first `/` is left out, so pass a path from a file
   *   dialog as it came, or `"/"` followed by an absolute path
   * @param text the file's whole text
   * @throws {Error} "nodeJs.writeFile failed with HRESULT 0x80070003": a folder of the path does not exist
   * @throws {Error} "nodeJs.writeFile failed with HRESULT 0x80070005": the path is a folder, or writing there is not permitted
   * @throws {Error} "nodeJs.writeFile failed with HRESULT 0x80070070": the disk is full
   * @throws {Error} "nodeJs.writeFile failed with HRESULT 0x80070057": `path` holds a zero character
   * @throws {Error} "nodeJs.writeFile failed with HRESULT 0x80004005": the file could not be written for another reason (a named pipe without a reader)
   */
  writeFile(path: string, text: string): Promise<void>;

  /**
   * Reads a text file: a regular file of at most 64 MB. A file that cannot be read throws, and the
   * message names the file and the reason: `Cannot read /dev/zero: not a regular file`.
   *
   * @param path as for `writeFile`
   * @returns the file's text, every line ended by a line feed (CR LF on disk reads as one line feed);
   *   `""` for a file that does not exist
   * @throws {Error} "nodeJs.readFile failed with HRESULT 0x80070005": the path is a folder, or reading the file is not permitted
   * @throws {Error} "nodeJs.readFile failed with HRESULT 0x80070057": the path names something other than a regular file (a device, a named pipe), or
   *   `path` holds a zero character
   * @throws {Error} "nodeJs.readFile failed with HRESULT 0x800700DF": the file is larger than 64 MB
   * @throws {Error} "nodeJs.readFile failed with HRESULT 0x80070003": a part of the path that should be a folder is a file
   * @throws {Error} "nodeJs.readFile failed with HRESULT 0x80004005": the file could not be read for another reason
   */
  readFile(path: string): Promise<string>;

  /**
   * The hardware address of the machine's first network interface (the loopback interface left out).
   *
   * @returns for example `0A:1B:2C:3D:4E:5F`; `Failed to get adapter info. Error code: 232` when the
   *   machine has no such interface
   */
  getMacAddress(): Promise<string>;

  /**
   * The versions of the program, the browser and both engines, and the active engine.
   *
   * @returns the program's version (`Unknown` when it has none), then ` (WebView2 v.` and the browser's
   *   version, a line each for `VLC v. ` and `mpv v. ` with the engines' versions, ` )`, and at the end
   *   ` Active player: ` followed by `mpv` or `VLC`
   */
  getVersionInfo(): Promise<string>;

  /**
   * The operating system's name and the program's bitness.
   *
   * @returns for example `Debian GNU/Linux 12 (bookworm) 64-bit ` followed by a line feed
   */
  getOsVersion(): Promise<string>;

  /**
   * Playback statistics of the main player, as lines of text for people to read: bytes read, bitrates,
   * pictures shown and lost, output drivers; the lines differ between the engines.
   *
   * @returns the statistics; `Busy` while another call for them is still running; mpv:
   *   `MPV instance is not initialized.` before its set-up; VLC: `""` before the first `openUrl`
   */
  getStatistics(): Promise<string>;

  /**
   * A description of every stream of the main player's media (video, audio, subtitles): codec, bitrate,
   * picture size, channels and the like, as lines of text for people to read.
   *
   * @returns the description; a few empty lines (mpv) or `""` (VLC) while nothing is open
   */
  getMediaInfo(): Promise<string>;

  /**
   * A text the object keeps, to try properties out; `Example Property String Value` at start.
   */
  readonly sampleText: PromiseLike<string>;

  /**
   * Texts the object keeps under integer indexes, to try indexed properties out. Reading index 7 gives
   * `[7] is ` + the text under 7 + `.`, so `[7] is .` for an index never written.
   */
  readonly sampleIndexedText: { readonly [index: number]: Promise<string> };

  /**
   * Calls `callbackParameter` later, without arguments, after the current call and the script that made
   * it have finished.
   *
   * @param callbackParameter called once, later
   */
  CallCallbackAsynchronously(callbackParameter: () => void): Promise<void>;

  /**
   * A date the object keeps, to try dates out; it travels as a `Date`. The epoch of 1899-12-30 until
   * written.
   */
  readonly sampleDate: PromiseLike<Date>;

  /**
   * Sets `sampleDate` to the current time.
   *
   * @throws {Error} "nodeJs.setSampleDateToNow failed with HRESULT 0x8000FFFF": the system's clock could not be read as a date
   */
  setSampleDateToNow(): Promise<void>;

  /**
   * The program's own per-user folder, which holds its settings file: a page keeps its own files there
   * (the browser's storage is cleared at every start). Files in it are written and read with
   * `writeFile` and `readFile`: `nodeJs.writeFile(nodeJs.getDataFolder() + '/channels.json', text)`.
   *
   * @returns `"/"` followed by the folder's absolute path, as a file dialog gives a path, for example
   *   `//home/ann/.local/share/zelvo-32`; `""` when the user has no home folder
   */
  getDataFolder(): Promise<string>;
}

/**
 * The names of the methods of `nodeJs`, for code that calls them by name.
 */
type ZelvoNodeJsMethodName =
  | 'MethodWithParametersAndReturnValue'
  | 'presKey'
  | 'setHardwareDecoding'
  | 'setCacheMs'
  | 'openUrl'
  | 'play'
  | 'stop'
  | 'pause'
  | 'togglePause'
  | 'openPipUrl'
  | 'showPip'
  | 'hidePip'
  | 'movePip'
  | 'selectEngine'
  | 'isPlaying'
  | 'getVolume'
  | 'setVolume'
  | 'getDuration'
  | 'getTime'
  | 'setTime'
  | 'getVideoSize'
  | 'setScale'
  | 'setAudioTrack'
  | 'getAudioTrack'
  | 'getAudioTrackList'
  | 'setSubtitle'
  | 'getSubtitle'
  | 'getSubtitleList'
  | 'fitVideo'
  | 'moveVideo'
  | 'quitApp'
  | 'saveFileDialog'
  | 'showFileDialog'
  | 'writeFile'
  | 'readFile'
  | 'getMacAddress'
  | 'getVersionInfo'
  | 'getOsVersion'
  | 'getStatistics'
  | 'getMediaInfo'
  | 'CallCallbackAsynchronously'
  | 'setSampleDateToNow'
  | 'getDataFolder';

/**
 * The host objects in the page, synchronous under `sync`, in promise form beside it.
 */
interface ZelvoHostObjects {
  readonly nodeJs: ZelvoNodeJsAsync;
  readonly sync: {
    readonly nodeJs: ZelvoNodeJs;
  };
}

interface ZelvoWebView {
  readonly hostObjects: ZelvoHostObjects;
}

/**
 * Present in pages shown by Zelvo; the host objects only in the main frame of its start address.
 */
declare var chrome: {
  readonly webview: ZelvoWebView;
};

/**
 * The functions the page defines at the top level of its scripts, for the program to call.
 */
interface ZelvoNotifications {
  /**
   * A player's state changed. The two engines send it at different moments:
   *
   * - mpv (main player only): `('playing', 0)` when a stream has loaded; `('buffering', '<percent>')` at
   * every change of its cache fill, and 200 ms after `'100'` `('playing', '1')`; `('playing', '2')`
   * when the picture's first size is known; `('plaused', 0)` and `('playing', 0)` on pause and resume;
   * `('stopped', 0)` when the stream ends, is stopped or the player goes idle.
   * - VLC (both players): each change of state with `''`, that is `opening`, `playing`, `plaused` and
   * `stopped`; `('buffering', '<percent>')` while it buffers, repeated with `''` for other events
   * during buffering. The end of a stream and errors send nothing: watch `isPlaying`.
   * - mpv's main player and both VLC players, when a live stream that played is lost (its server went
   * away): the player opens the same address again after pauses of 1, 2, then 4 s, for up to three
   * minutes, and reports `('buffering', '0')` at once, then the attempts' own buffering; the states of
   * a start when the stream is back; `stopped` once it gives up. `stop` or another address ends the
   * attempts at once.
   *
   * @param stateAndPlayer the state, `opening` (VLC only), `buffering`, `playing`, `plaused` (paused, so
   *   spelled) or `stopped`, directly followed by the player: nothing for the main area, `_pip` for
   *   picture-in-picture (`playing_pip`)
   * @param detail a text as listed above: the cache fill in whole percent while buffering, else `''`,
   *   `'1'` or `'2'`; the number 0 for mpv's loaded, paused, resumed and stopped
   */
  StateChange: (stateAndPlayer: string, detail: string | number) => void;

  /**
   * The main picture's size and frame rate, from both engines despite the name. mpv sends it whenever the
   * size or the frame rate (to two decimals) changes while both sides of the size are known; VLC 200 ms
   * after the position first moves in each new playing phase. Never for picture-in-picture.
   *
   * @param width the picture's width in pixels
   * @param height the picture's height in pixels
   * @param fps frames per second, for example 25 or 29.97; 0 while not known
   */
  vlc_video_res: (width: number, height: number, fps: number) => void;

  /**
   * The stream's bitrate, from both engines despite the name. mpv: every 5 seconds while the main player
   * plays, its video bitrate. VLC: with the first player event more than 5 seconds after the last report,
   * for the main and the picture-in-picture player alike (the call does not say which), the whole
   * stream's bitrate; and `vlc_bitrate(0)` at each `play` and `pause`.
   *
   * @param megabits megabits per second, cut after two decimals (2.5 for 2.5 Mbit/s); 0 after `play`
   *   and `pause` of VLC
   */
  vlc_bitrate: (megabits: number) => void;
}

interface Window extends ZelvoNotifications {}
