// The user's own channel list: an M3U/M3U8 playlist chosen in the program's
// open dialog (or dropped on the window), read in slices so that a
// provider's list of tens of thousands of channels never holds the page,
// and opened again at the next start with the channel that played last.
// A file that is no usable playlist leaves the list shown as it was.
(function () {
  'use strict';

  const Zelvo = (window.Zelvo = window.Zelvo || /** @type {ZelvoDemo} */ ({}));
  const { $ } = Zelvo;
  const host = Zelvo.host;
  const M3u = /** @type {any} */ (window).ZelvoM3u;
  const STATE_FILE = 'playlist.json';
  // The most the program's readFile reads (docs/nodejs-reference.md).
  const LARGEST = 64 * 1024 * 1024;
  // The page reads a long list in slices of about this many milliseconds,
  // handling keys and drawing in between.
  const SLICE_MS = 25;
  const SLICE_LINES = 300;
  const REASONS_SHOWN = 3;

  /** @type {{playlist: string, channel: string}} */
  let state = { playlist: '', channel: '' };
  let reading = 0;
  /** the path of the list shown, "" for one dropped without its path or none */
  let listPath = '';

  function message(text, isError) {
    Zelvo.channels.setMessage(text, isError);
  }

  /** @param {string} path */
  function fileName(path) {
    return path.slice(path.lastIndexOf('/') + 1) || path;
  }

  /** @param {number} bytes */
  function size(bytes) {
    if (bytes >= 1024 * 1024) return (bytes / (1024 * 1024)).toFixed(1) + ' MB';
    return Math.max(1, Math.round(bytes / 1024)) + ' kB';
  }

  function remember(changes) {
    state = Object.assign({}, state, changes);
    Zelvo.dataFolder.writeJson(STATE_FILE, { playlist: state.playlist, channel: state.channel });
  }

  function describeSkipped(skipped) {
    const listed = skipped
      .slice(0, REASONS_SHOWN)
      .map((entry) => 'line ' + entry.line + (entry.name ? ' "' + entry.name + '"' : '') + ': ' + entry.reason)
      .join('; ');
    const more = skipped.length > REASONS_SHOWN ? ' and ' + (skipped.length - REASONS_SHOWN) + ' more' : '';
    return skipped.length + (skipped.length === 1 ? ' entry was' : ' entries were') + ' left out (' + listed + more + ').';
  }

  /**
   * What the user reads once a playlist is read; null when it is taken.
   * @param {string} name
   * @param {any} result
   */
  function refusal(name, result) {
    if (result.kind === 'not-playlist') return name + ' is not a channel list: ' + result.why + '.';
    if (result.kind === 'empty') return name + ' holds no channels.';
    if (result.entries.length === 0) return name + ' holds no channel that can play: ' + describeSkipped(result.skipped);
    return null;
  }

  function taken(name, result, path) {
    const count = result.entries.length;
    const parts = [count.toLocaleString('en') + (count === 1 ? ' channel' : ' channels') + ' from ' + name + '.'];
    if (!path) parts.push('Dropped without its place on disk, it is not opened again at the next start: Open playlist… does that.');
    if (result.skipped.length > 0) parts.push(describeSkipped(result.skipped));
    if (result.unreadableLines > 0) {
      parts.push(
        result.unreadableLines + (result.unreadableLines === 1 ? ' line holds' : ' lines hold') +
          ' characters that are not UTF-8 text; they show as \uFFFD. Save the playlist as UTF-8 to see them right.'
      );
    }
    return parts.join(' ');
  }

  /**
   * Reads the text a slice at a time, then shows it, or says why not.
   * @param {string} text
   * @param {string} name what the user calls the file
   * @param {string} path its absolute path, or "" when unknown
   * @param {{onDone?: (ok: boolean) => void}} [options]
   */
  function show(text, name, path, options) {
    const ticket = ++reading;
    const read = M3u.reader(text, { path: path });
    const next = () => {
      if (ticket !== reading) return;
      const sliceEnd = Date.now() + SLICE_MS;
      let done = read.step(SLICE_LINES);
      while (!done && Date.now() < sliceEnd) done = read.step(SLICE_LINES);
      if (!done) {
        message('Reading ' + name + ': ' + Math.floor(read.progress() * 100) + ' %…', false);
        setTimeout(next, 0);
        return;
      }
      const result = read.result;
      const refused = refusal(name, result);
      if (refused) {
        message(refused + ' The channel list is unchanged.', true);
        if (options && options.onDone) options.onDone(false);
        return;
      }
      /** @type {any[]} */
      const channels = result.entries.map((entry) => ({
        name: entry.name,
        url: entry.url,
        shown: entry.shown,
        group: entry.group,
        logo: entry.logo,
      }));
      listPath = path;
      document.body.classList.add('playlist-open');
      Zelvo.events.emit('layout-changed');
      Zelvo.channels.set(channels);
      message(taken(name, result, path), result.skipped.length > 0 || result.unreadableLines > 0);
      $('channels-title').textContent = name;
      $('channels-title').title = path || name;
      if (path) remember(path === state.playlist ? { playlist: path } : { playlist: path, channel: '' });
      if (options && options.onDone) options.onDone(true);
    };
    next();
  }

  /**
   * Reads a playlist file through the program.
   * @param {string} path absolute
   * @param {{onDone?: (ok: boolean) => void}} [options]
   */
  function openPath(path, options) {
    const name = fileName(path);
    const ticket = ++reading;
    message('Reading ' + name + '…', false);
    readText(path).then((read) => {
      if (ticket === reading) took(path, name, read, options);
    });
  }

  /**
   * The file's text through the promise form of the program's object: the
   * page goes on while the program reads a long file and hands it over.
   * @param {string} path
   * @returns {Promise<{ok: true, value: string} | {ok: false, error: string}>}
   */
  function readText(path) {
    const webview = window.chrome && window.chrome.webview;
    if (!webview || !webview.hostObjects || !webview.hostObjects.nodeJs) {
      return Promise.resolve(/** @type {any} */ (host.quietCall('readFile', '/' + path)));
    }
    return webview.hostObjects.nodeJs.readFile('/' + path).then(
      (value) => ({ ok: /** @type {true} */ (true), value: String(value) }),
      (error) => ({ ok: /** @type {false} */ (false), error: error instanceof Error ? error.message : String(error) })
    );
  }

  /**
   * @param {string} path
   * @param {string} name
   * @param {{ok: true, value: string} | {ok: false, error: string}} read
   * @param {{onDone?: (ok: boolean) => void}} [options]
   */
  function took(path, name, read, options) {
    const fail = (text) => {
      message(text, true);
      if (options && options.onDone) options.onDone(false);
    };
    if (!read.ok) {
      if (/0x800700DF/i.test(read.error)) {
        fail(name + ' was not opened: it is larger than ' + LARGEST / (1024 * 1024) + ' MB, more than a channel list holds. The channel list is unchanged.');
      } else {
        fail(name + ' could not be read (' + read.error.replace(/^.*?: /, '') + '). The channel list is unchanged.');
      }
      return;
    }
    const text = String(read.value);
    // readFile gives "" both for an empty file and for one that is gone.
    if (text === '') {
      fail(name + ' is empty or no longer there. The channel list is unchanged.');
      return;
    }
    show(text, name, path, options);
  }

  function openDialog() {
    const folder = state.playlist ? '/' + state.playlist.slice(0, state.playlist.lastIndexOf('/')) : '';
    const result = host.quietCall('showFileDialog', folder, 'm3u,m3u8', (chosen, path) => {
      if (chosen !== 1 || !path) return;
      // Dialog paths carry a leading "/" marker.
      openPath(String(path).slice(1));
    });
    if (!result.ok) {
      message(/0xFFFFFFFF/i.test(result.error) ? 'A file dialog is already open.' : 'The file dialog could not open: ' + result.error, true);
    }
  }

  // A file dropped on the window: the browser gives its size at once, and its
  // path where the drop carries one (needed for relative addresses and for
  // opening it again at the next start).
  function setUpDropping() {
    document.addEventListener('dragover', (event) => {
      if (event.dataTransfer && Array.from(event.dataTransfer.types).includes('Files')) event.preventDefault();
    });
    document.addEventListener('drop', (event) => {
      const transfer = event.dataTransfer;
      if (!transfer || transfer.files.length === 0) return;
      event.preventDefault();
      const file = transfer.files[0];
      const uri = (transfer.getData('text/uri-list') || '').split(/\r?\n/).find((line) => /^file:\/\//.test(line));
      let path = '';
      try {
        path = uri ? decodeURIComponent(new URL(uri).pathname) : '';
      } catch (error) {
        path = '';
      }
      if (file.size > LARGEST) {
        message(file.name + ' was not opened: it is ' + size(file.size) + ', more than a channel list holds (at most ' + LARGEST / (1024 * 1024) + ' MB). The channel list is unchanged.', true);
        return;
      }
      if (path) {
        openPath(path);
        return;
      }
      file.text().then(
        (text) => show(text, file.name, ''),
        () => message(file.name + ' could not be read. The channel list is unchanged.', true)
      );
    });
  }

  Zelvo.playlist = {
    init() {
      $('open-playlist').addEventListener('click', openDialog);
      $('open-playlist').disabled = !host.available;
      setUpDropping();
      Zelvo.events.on('started', (channel) => {
        if (listPath && listPath === state.playlist && channel && channel.shown) remember({ channel: channel.shown });
      });
    },
    open: openDialog,
    /**
     * The list at start: the playlist opened last, else the demo channels,
     * else a word on where channels come from.
     */
    start() {
      const saved = host.available ? Zelvo.dataFolder.readJson(STATE_FILE) : null;
      if (saved && typeof saved.playlist === 'string' && saved.playlist.startsWith('/')) {
        state = { playlist: saved.playlist, channel: typeof saved.channel === 'string' ? saved.channel : '' };
        openPath(state.playlist, {
          onDone: (ok) => {
            if (!ok) Zelvo.channels.set([]);
          },
        });
        return;
      }
      Zelvo.channels.loadDemo(() => {
        message(
          host.available
            ? 'No channels yet. Open the playlist (M3U) your TV service gave you, or play an address below.'
            : 'No channels: this page needs the Zelvo program.',
          false
        );
        Zelvo.channels.set([]);
      });
    },
    /** Whether the list shown is a playlist the user opened. */
    opened() {
      return listPath !== '';
    },
    /** The address of the channel that played last from this playlist, or "". */
    rememberedChannel() {
      return state.channel;
    },
  };
})();
