// The page's M3U reader on the playlist shapes TV services and people hand out.
//   node --test tests/web/m3u_playlist_test.js
'use strict';

const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const test = require('node:test');
const vm = require('node:vm');

const source = path.join(__dirname, '..', '..', 'web', 'js', 'm3u_playlist.js');
vm.runInThisContext(fs.readFileSync(source, 'utf8'), { filename: source });
const { parse } = globalThis.ZelvoM3u;

const FOLDER = '/home/viewer/TV lists/provider.m3u';

// [what, playlist text, the entries as [name, url, group, logo]]
const SHAPES = [
  [
    'quoted attributes, display name after the comma',
    '#EXTM3U\n#EXTINF:-1 tvg-id="one.de" tvg-name="One HD" tvg-logo="http://logos.example/one.png" group-title="News",One\nhttp://tv.example/one.m3u8\n',
    [['One', 'http://tv.example/one.m3u8', 'News', 'http://logos.example/one.png']],
  ],
  [
    'unquoted and single-quoted attributes, commas inside quotes',
    "#EXTM3U\n#EXTINF:0 tvg-name=Two group-title='Films, classic' tvg-logo=http://l.example/2.png,Two, the second\nhttp://tv.example/2.ts\n",
    [['Two, the second', 'http://tv.example/2.ts', 'Films, classic', 'http://l.example/2.png']],
  ],
  [
    'CRLF line ends and a byte-order mark',
    '\uFEFF#EXTM3U\r\n#EXTINF:-1 group-title="A",Alpha\r\nhttp://tv.example/a\r\n#EXTINF:-1,Beta\r\nhttp://tv.example/b\r\n',
    [['Alpha', 'http://tv.example/a', 'A', ''], ['Beta', 'http://tv.example/b', '', '']],
  ],
  [
    'no #EXTM3U: bare addresses, named after their file',
    'http://tv.example/live/news.m3u8\nrtsp://cam.example/stream1\n',
    [['news.m3u8', 'http://tv.example/live/news.m3u8', '', ''], ['stream1', 'rtsp://cam.example/stream1', '', '']],
  ],
  [
    '#EXTGRP names the group when group-title does not',
    '#EXTM3U\n#EXTINF:-1,Sport 1\n#EXTGRP:Sport\nudp://@239.1.1.1:1234\n#EXTINF:-1 group-title="Kids",Toons\n#EXTGRP:Ignored\nhttp://tv.example/t\n',
    [['Sport 1', 'udp://@239.1.1.1:1234', 'Sport', ''], ['Toons', 'http://tv.example/t', 'Kids', '']],
  ],
  [
    '#EXTVLCOPT user agent and referrer, before or after #EXTINF',
    '#EXTM3U\n#EXTVLCOPT:http-user-agent=Mozilla/5.0 (X11; Linux)\n#EXTINF:-1,Gated\n#EXTVLCOPT:http-referrer=https://portal.example/?a=1&b=2\nhttp://tv.example/g.m3u8\n',
    [['Gated', 'http://tv.example/g.m3u8|User-Agent=Mozilla%2F5.0%20(X11%3B%20Linux)&Referer=https%3A%2F%2Fportal.example%2F%3Fa%3D1%26b%3D2', '', '']],
  ],
  [
    '#EXTHTTP headers as JSON, any name',
    '#EXTM3U\n#EXTINF:-1,Cookie TV\n#EXTHTTP:{"User-Agent":"Box/1","Cookie":"token=a b"}\nhttps://tv.example/c.m3u8\n',
    [['Cookie TV', 'https://tv.example/c.m3u8|User-Agent=Box%2F1&Cookie=token%3Da%20b', '', '']],
  ],
  [
    'an address that already carries a header suffix; its values win over #EXTVLCOPT',
    '#EXTM3U\n#EXTVLCOPT:http-user-agent=Old\n#EXTINF:-1,Suffixed\nhttp://tv.example/s.m3u8|user-agent=New%20One&X-Token=abc\n',
    [['Suffixed', 'http://tv.example/s.m3u8|user-agent=New%20One&X-Token=abc', '', '']],
  ],
  [
    'a "|" that starts no header list belongs to the address',
    '#EXTM3U\n#EXTINF:-1,Pipe\nhttp://tv.example/a|b\n',
    [['Pipe', 'http://tv.example/a|b', '', '']],
  ],
  [
    'a header value with a line break is dropped, the entry kept',
    '#EXTM3U\n#EXTINF:-1,Smuggler\n#EXTHTTP:{"Referer":"x\\r\\nHost: evil","User-Agent":"Fine"}\nhttp://tv.example/x\n',
    [['Smuggler', 'http://tv.example/x|User-Agent=Fine', '', '']],
  ],
  [
    "relative addresses and logos resolved against the playlist's folder",
    '#EXTM3U\n#EXTINF:-1 tvg-logo="logos/ä.png",Local\nclips/my clip.ts\n#EXTINF:-1,Up\n../other/b%20c.mkv\n#EXTINF:-1,Windows\nsub\\d.ts\n#EXTINF:-1,Absolute\n/srv/media/e.ts\n',
    [
      ['Local', 'file:///home/viewer/TV%20lists/clips/my%20clip.ts', '', 'file:///home/viewer/TV%20lists/logos/%C3%A4.png'],
      ['Up', 'file:///home/viewer/other/b%20c.mkv', '', ''],
      ['Windows', 'file:///home/viewer/TV%20lists/sub/d.ts', '', ''],
      ['Absolute', 'file:///srv/media/e.ts', '', ''],
    ],
  ],
  [
    'tvg-name when there is no name after the comma',
    '#EXTM3U\n#EXTINF:-1 tvg-name="Named by tvg",\nhttp://tv.example/n\n',
    [['Named by tvg', 'http://tv.example/n', '', '']],
  ],
];

for (const [what, text, expected] of SHAPES) {
  test(what, () => {
    const result = parse(text, { path: FOLDER });
    assert.equal(result.kind, 'playlist');
    assert.deepEqual(result.skipped, []);
    assert.deepEqual(
      result.entries.map((entry) => [entry.name, entry.url, entry.group, entry.logo]),
      expected
    );
    // What the screen may show never holds the headers.
    for (const entry of result.entries) {
      assert.ok(entry.url.startsWith(entry.shown));
      assert.doesNotMatch(entry.shown, /Agent|Referer|Cookie|Token/i);
    }
  });
}

test('entries without an address, or with one the players cannot open, are left out with the reason', () => {
  const result = parse(
    '#EXTM3U\n#EXTINF:-1,Lost\n#EXTINF:-1,Kept\nhttp://tv.example/k\n#EXTINF:-1,Script\njavascript:alert(1)\n#EXTINF:-1,Drive\nC:\\TV\\a.ts\n#EXTINF:-1,Last\n',
    { path: FOLDER }
  );
  assert.equal(result.kind, 'playlist');
  assert.deepEqual(result.entries.map((entry) => entry.name), ['Kept']);
  assert.deepEqual(
    result.skipped.map((entry) => [entry.line, entry.name, entry.reason]),
    [
      [2, 'Lost', 'it has no address'],
      [6, 'Script', 'its address (javascript:) is not one the players open'],
      [8, 'Drive', 'its address is a Windows path'],
      [9, 'Last', 'it has no address'],
    ]
  );
});

test('a relative address without the playlist\'s folder is left out', () => {
  const result = parse('#EXTM3U\n#EXTINF:-1,Here\nclip.ts\n');
  assert.deepEqual(result.entries, []);
  assert.equal(result.skipped[0].reason, 'its address is relative and the playlist has no folder');
});

test('text that is not UTF-8: names keep their replacement characters, broken addresses are left out', () => {
  // readFile hands bytes that are not UTF-8 over as U+FFFD.
  const result = parse('#EXTM3U\n#EXTINF:-1,T\uFFFDl\uFFFD\nhttp://tv.example/ok\n#EXTINF:-1,Bad\nhttp://tv.example/\uFFFD\n', { path: FOLDER });
  assert.equal(result.unreadableLines, 2);
  assert.deepEqual(result.entries.map((entry) => entry.name), ['T\uFFFDl\uFFFD']);
  assert.equal(result.skipped[0].reason, 'its address holds bytes that are not UTF-8 text');
});

// [what, text, kind, why]
const NOT_LISTS = [
  ['an empty file', '', 'empty', ''],
  ['only the header', '\uFEFF#EXTM3U\r\n\r\n', 'empty', ''],
  ['JSON', '{"app": "zelvo-demo",\n "version": 1}\n', 'not-playlist', 'it looks like JSON'],
  ['HTML', '<!doctype html>\n<html><body>hi</body></html>\n', 'not-playlist', 'it looks like HTML or XML'],
  ['prose', 'Dear viewer,\nhere are the channels we talked about.\nRegards\n', 'not-playlist', 'most of its lines are not addresses'],
  ['binary data', 'PK\u0003\u0004\u0000\u0000garbage\n', 'not-playlist', 'it holds binary data'],
  ['binary data read as text', '\uFFFDPNG\r\n\u001a\n\uFFFD\uFFFD\uFFFD\uFFFDIHDR\uFFFD\uFFFD\n', 'not-playlist', 'it holds binary data'],
  ['an HLS stream', '#EXTM3U\n#EXT-X-VERSION:3\n#EXT-X-TARGETDURATION:2\n#EXTINF:2.0,\nseg1.ts\n', 'not-playlist', 'it is a single HLS stream, not a channel list: play it as an address'],
];

for (const [what, text, kind, why] of NOT_LISTS) {
  test('not a channel list: ' + what, () => {
    const result = parse(text, { path: FOLDER });
    assert.equal(result.kind, kind);
    assert.equal(result.why, why);
    assert.deepEqual(result.entries, []);
  });
}

test('read a few lines at a time, a playlist gives what it gives read whole', () => {
  const text = SHAPES.map(([, shape]) => shape.replace(/^\uFEFF?#EXTM3U\r?\n/, '')).join('');
  const whole = parse('#EXTM3U\n' + text, { path: FOLDER });
  const sliced = globalThis.ZelvoM3u.reader('#EXTM3U\n' + text, { path: FOLDER });
  let steps = 0;
  while (!sliced.step(3)) steps += 1;
  assert.ok(steps > 5);
  assert.equal(sliced.progress(), 1);
  assert.deepEqual(sliced.result, whole);
  assert.equal(whole.entries.length, SHAPES.reduce((sum, shape) => sum + shape[2].length, 0));
});
