// The page's M3U reader on a provider-sized list: 50,000 entries with
// attributes, a tenth of them with #EXTVLCOPT headers, read whole and in the
// page's slices. Figures only.
//   node bench/web/m3u_playlist_bench.js [entries]
'use strict';

const fs = require('node:fs');
const path = require('node:path');
const vm = require('node:vm');

const source = path.join(__dirname, '..', '..', 'web', 'js', 'm3u_playlist.js');
vm.runInThisContext(fs.readFileSync(source, 'utf8'), { filename: source });
const M3u = globalThis.ZelvoM3u;

const count = Number(process.argv[2]) || 50000;
const groups = ['News', 'Sport', 'Films', 'Kids', 'Music', 'Documentary', 'Regional', 'International'];
const lines = ['#EXTM3U url-tvg="http://epg.example/guide.xml"'];
for (let i = 0; i < count; i += 1) {
  const group = groups[i % groups.length];
  lines.push(`#EXTINF:-1 tvg-id="ch${i}.example" tvg-name="Channel ${i}" tvg-logo="http://logos.example/${i}.png" group-title="${group}",Channel ${i} ${group} HD`);
  if (i % 10 === 0) lines.push('#EXTVLCOPT:http-user-agent=Mozilla/5.0 (SmartTV)');
  lines.push(`http://provider.example:8080/live/user/pass/${100000 + i}.ts`);
}
const text = lines.join('\r\n') + '\r\n';

function milliseconds(since) {
  return Number(process.hrtime.bigint() - since) / 1e6;
}

const rounds = [];
for (let round = 0; round < 5; round += 1) {
  const started = process.hrtime.bigint();
  const result = M3u.parse(text, { path: '/home/viewer/provider.m3u' });
  rounds.push(milliseconds(started));
  if (result.entries.length !== count) throw new Error('read ' + result.entries.length + ' entries');
}
// The page's way: slices of 300 lines, the longest slice being what the page waits for.
const reader = M3u.reader(text, { path: '/home/viewer/provider.m3u' });
let longest = 0;
let slices = 0;
for (let done = false; !done; slices += 1) {
  const started = process.hrtime.bigint();
  done = reader.step(300);
  longest = Math.max(longest, milliseconds(started));
}
console.log(`${count} entries, ${(text.length / 1e6).toFixed(1)} MB: whole ${rounds.map((m) => m.toFixed(0)).join(' / ')} ms ` +
  `(first to fifth); ${slices} slices of 300 lines, the longest ${longest.toFixed(1)} ms`);
