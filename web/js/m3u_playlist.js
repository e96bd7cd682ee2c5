// Reads the M3U/M3U8 channel lists that TV services hand out. Pure: no page,
// no host, so node runs it in the unit tests as the page does.
//
// Each entry comes out with the address to hand to `openUrl`: the playlist's
// address, relative ones resolved against the playlist's folder, and the
// request headers the playlist gives (`#EXTVLCOPT:http-user-agent=`,
// `http-referrer=`, `#EXTHTTP:{...}`, or a `|Name=value&...` suffix already on
// the address) put back as one `|Name=value&...` suffix, values
// percent-encoded, which both engines take off and send. The headers are the
// service's secrets: `shown` is the address without them, for the screen.

/**
 * @typedef {object} PlaylistEntry
 * @property {string} name
 * @property {string} url what `openUrl` gets: the address and its header suffix
 * @property {string} shown the address without headers
 * @property {string} group
 * @property {string} logo an http(s) or file address, or ""
 * @property {number} line where the entry's address is, from 1
 */

/**
 * @typedef {object} PlaylistResult
 * @property {'playlist' | 'empty' | 'not-playlist'} kind
 * @property {PlaylistEntry[]} entries
 * @property {{line: number, name: string, reason: string}[]} skipped entries left out, and why
 * @property {number} unreadableLines lines that held bytes that are not UTF-8 (read as U+FFFD)
 * @property {string} why for 'not-playlist', what gave it away
 */

(function () {
  'use strict';

  const PLAYABLE = /^(https?|rtsp|rtsps|rtmp|rtmps|rtmpt|rtmpe|rtp|udp|mms|mmsh|srt|file):\/\//i;
  const ANY_SCHEME = /^[a-z][a-z0-9+.-]*:/i;
  // A header name as HTTP allows it, without the suffix's own separators.
  const HEADER_NAME = /^[!#$%'*+.^_`~0-9A-Za-z-]+$/;
  const HLS_TAGS = /^#EXT-X-(TARGETDURATION|STREAM-INF|MEDIA-SEQUENCE|PLAYLIST-TYPE)\b/i;
  const LONGEST_NAME = 200;

  /** @param {string} text */
  function linesOf(text) {
    return text.replace(/^\uFEFF/, '').split(/\r\n|\r|\n/);
  }

  /**
   * `#EXTINF:-1 tvg-name="A" group-title=News,Shown name`: the attributes and
   * the name after the first comma outside quotes.
   * @param {string} rest what follows "#EXTINF:"
   */
  function parseExtinf(rest) {
    /** @type {Record<string, string>} */
    const attributes = {};
    const attribute = /\s*([A-Za-z0-9_.:-]+)=(?:"([^"]*)"?|'([^']*)'?|([^\s,]*))/y;
    attribute.lastIndex = (/^\s*-?[\d.]*/.exec(rest) || [''])[0].length;
    let end = attribute.lastIndex;
    for (let found = attribute.exec(rest); found; found = attribute.exec(rest)) {
      const value = found[2] !== undefined ? found[2] : found[3] !== undefined ? found[3] : found[4];
      attributes[found[1].toLowerCase()] = value.trim();
      end = attribute.lastIndex;
    }
    // The name follows the first comma after the attributes; anything else
    // before it is noise.
    const comma = rest.indexOf(',', end);
    return { attributes: attributes, title: comma < 0 ? '' : rest.slice(comma + 1).trim() };
  }

  /** @param {string} value */
  function decodeValue(value) {
    try {
      return decodeURIComponent(value);
    } catch (error) {
      return value;
    }
  }

  /**
   * Splits `address|Name=value&Name=value` when what follows the last "|" is
   * such a list; otherwise the "|" belongs to the address.
   * @param {string} address
   * @returns {{address: string, headers: [string, string][]}}
   */
  function splitSuffix(address) {
    const bar = address.lastIndexOf('|');
    if (bar < 0) return { address: address, headers: [] };
    const pairs = address.slice(bar + 1).split('&').filter((pair) => pair !== '');
    /** @type {[string, string][]} */
    const headers = [];
    for (const pair of pairs) {
      const equals = pair.indexOf('=');
      if (equals <= 0 || !HEADER_NAME.test(pair.slice(0, equals))) return { address: address, headers: [] };
      headers.push([pair.slice(0, equals), decodeValue(pair.slice(equals + 1))]);
    }
    return { address: address.slice(0, bar), headers: headers };
  }

  /**
   * The suffix both engines read. A later name replaces an earlier one
   * (case-insensitively); a value with a line break could smuggle in headers
   * of its own, so such a header is dropped.
   * @param {[string, string][]} headers
   */
  function headerSuffix(headers) {
    if (headers.length === 0) return '';
    /** @type {Map<string, [string, string]>} */
    const byName = new Map();
    for (const [name, value] of headers) {
      if (!HEADER_NAME.test(name) || /[\r\n\0]/.test(value) || value === '') continue;
      byName.delete(name.toLowerCase());
      byName.set(name.toLowerCase(), [name, value]);
    }
    if (byName.size === 0) return '';
    return '|' + Array.from(byName.values(), ([name, value]) => name + '=' + encodeURIComponent(value)).join('&');
  }

  /**
   * The folder of the playlist as a file:// address ending in "/", from its
   * absolute path.
   * @param {string} path
   */
  function folderAddress(path) {
    if (!path || !path.startsWith('/')) return '';
    const folder = path.slice(0, path.lastIndexOf('/') + 1);
    try {
      return new URL('file://' + folder.split('/').map(encodeURIComponent).join('/')).href;
    } catch (error) {
      return '';
    }
  }

  /**
   * The absolute address of a playlist line, or a reason it has none.
   * @param {string} raw
   * @param {string} base the playlist's folder as a file:// address, or ""
   * @returns {{address: string} | {reason: string}}
   */
  function resolve(raw, base) {
    if (raw.includes('\uFFFD')) return { reason: 'its address holds bytes that are not UTF-8 text' };
    if (PLAYABLE.test(raw)) return { address: raw };
    // "C:" is a Windows drive, not a scheme; anything else with a scheme is not for the players.
    if (ANY_SCHEME.test(raw) && !/^[a-z]:[\\/]/i.test(raw)) {
      return { reason: 'its address (' + raw.slice(0, raw.indexOf(':')) + ':) is not one the players open' };
    }
    if (/^[a-z]:[\\/]/i.test(raw)) return { reason: 'its address is a Windows path' };
    if (!base && !raw.startsWith('/')) return { reason: 'its address is relative and the playlist has no folder' };
    try {
      const path = raw.replace(/\\/g, '/');
      const relative = path.split('/').map((part) => encodeURIComponent(decodeValue(part))).join('/');
      return { address: new URL(relative, base || 'file:///').href };
    } catch (error) {
      return { reason: 'its address cannot be read' };
    }
  }

  /**
   * @param {string} raw
   * @param {string} base
   */
  function logoAddress(raw, base) {
    if (!raw) return '';
    if (/^https?:\/\//i.test(raw)) return raw;
    const found = resolve(raw, base);
    return 'address' in found && /^file:/i.test(found.address) ? found.address : '';
  }

  /** @param {string} line */
  function looksLikeAddress(line) {
    if (ANY_SCHEME.test(line) && /^[a-z][a-z0-9+.-]*:\/\//i.test(line)) return true;
    return !/\s/.test(line) && /(^\.{0,2}\/)|(\.[A-Za-z0-9]{2,5}([?#|].*)?$)/.test(line);
  }

  /**
   * What gives a file away as something other than a channel list, or "".
   * @param {string[]} lines
   */
  function notAPlaylist(lines) {
    const content = lines.map((line) => line.trim()).filter((line) => line !== '' && !line.startsWith('#'));
    if (content.length === 0) return '';
    const sample = content.slice(0, 200);
    // readFile hands bytes that are not UTF-8 over as U+FFFD: a few are a
    // playlist in another encoding, many are binary data.
    const characters = sample.join('');
    const odd = characters.replace(/[^\uFFFD\0-\x08\x0E-\x1F]/g, '').length;
    if (/\0/.test(characters) || odd * 10 > characters.length) return 'it holds binary data';
    if (/^(<|\{|\[)/.test(sample[0])) return 'it looks like ' + (sample[0][0] === '<' ? 'HTML or XML' : 'JSON');
    const addresses = sample.filter(looksLikeAddress).length;
    return addresses * 2 < sample.length ? 'most of its lines are not addresses' : '';
  }

  /**
   * @typedef {{title: string, attributes: Record<string, string>, group: string,
   *   headers: [string, string][], line: number}} PendingEntry what the tags before an address said
   */

  /**
   * A reader that goes through the playlist a slice of lines at a time, so
   * that a page can let itself breathe between slices of a long list.
   * @param {string} text the playlist's whole text
   * @param {{path?: string}} [options] path: the playlist's absolute path, for relative addresses
   */
  function reader(text, options) {
    const base = folderAddress((options && options.path) || '');
    const lines = linesOf(String(text));
    /** @type {PlaylistResult} */
    const result = { kind: 'playlist', entries: [], skipped: [], unreadableLines: 0, why: '' };
    let next = 0;
    /** @type {PendingEntry | null} */
    let pending = null;
    /** @param {number} line */
    const pendingOf = (line) => pending || (pending = { title: '', attributes: {}, group: '', headers: [], line: line });

    const first = lines.find((line) => line.trim() !== '') || '';
    const why = /^#EXTM3U\b/i.test(first.trim()) ? '' : notAPlaylist(lines);
    if (why) Object.assign(result, { kind: 'not-playlist', why: why });
    else if (lines.some((line) => HLS_TAGS.test(line))) {
      Object.assign(result, { kind: 'not-playlist', why: 'it is a single HLS stream, not a channel list: play it as an address' });
    }
    if (result.kind !== 'playlist') next = lines.length;

    // An #EXTINF whose address never came; tags that only give headers
    // stay for the entry that follows.
    function leaveOutUnaddressed() {
      const entry = pending;
      if (entry === null || (entry.title === '' && Object.keys(entry.attributes).length === 0)) return;
      result.skipped.push({ line: entry.line, name: nameOf(entry, ''), reason: 'it has no address' });
      pending = null;
    }

    /**
     * @param {string} line
     * @param {number} number
     */
    function tag(line, number) {
      const colon = line.indexOf(':');
      const name = (colon < 0 ? line.slice(1) : line.slice(1, colon)).toUpperCase();
      const rest = colon < 0 ? '' : line.slice(colon + 1);
      if (name === 'EXTINF') {
        leaveOutUnaddressed();
        const info = parseExtinf(rest);
        const entry = pendingOf(number);
        entry.title = info.title;
        entry.attributes = info.attributes;
        entry.line = number;
      } else if (name === 'EXTGRP') {
        pendingOf(number).group = rest.trim();
      } else if (name === 'EXTVLCOPT') {
        const option = /^(http-user-agent|http-referrer|http-referer)=(.*)$/i.exec(rest.trim());
        if (option) pendingOf(number).headers.push([/agent/i.test(option[1]) ? 'User-Agent' : 'Referer', option[2].trim()]);
      } else if (name === 'EXTHTTP') {
        pendingOf(number).headers.push(...jsonHeaders(rest));
      }
    }

    /**
     * @param {string} line
     * @param {number} number
     */
    function address(line, number) {
      const entry = pending || { title: '', attributes: {}, group: '', headers: [], line: number };
      pending = null;
      const split = splitSuffix(line);
      const found = resolve(split.address, base);
      const name = nameOf(entry, split.address);
      if (!('address' in found)) {
        result.skipped.push({ line: number, name: name, reason: found.reason });
        return;
      }
      result.entries.push({
        name: name,
        url: found.address + headerSuffix(entry.headers.concat(split.headers)),
        shown: found.address,
        group: (entry.attributes['group-title'] || entry.group || '').slice(0, LONGEST_NAME),
        logo: logoAddress(entry.attributes['tvg-logo'] || '', base),
        line: number,
      });
    }

    function finish() {
      leaveOutUnaddressed();
      pending = null;
      if (result.kind === 'playlist' && result.entries.length === 0 && result.skipped.length === 0) result.kind = 'empty';
    }

    return {
      result: result,
      /** the share of the lines read so far, from 0 to 1 */
      progress() {
        return lines.length === 0 ? 1 : next / lines.length;
      },
      /**
       * Reads up to `count` more lines; true once the whole playlist is read.
       * @param {number} count
       */
      step(count) {
        const end = Math.min(lines.length, next + count);
        for (; next < end; next += 1) {
          const line = lines[next].trim();
          if (line.includes('\uFFFD')) result.unreadableLines += 1;
          if (line === '') continue;
          if (line.startsWith('#')) tag(line, next + 1);
          else address(line, next + 1);
        }
        if (next < lines.length) return false;
        finish();
        return true;
      },
    };
  }

  /**
   * The whole playlist at once.
   * @param {string} text
   * @param {{path?: string}} [options]
   * @returns {PlaylistResult}
   */
  function parse(text, options) {
    const read = reader(text, options);
    read.step(Infinity);
    return read.result;
  }

  /** @param {string} rest */
  function jsonHeaders(rest) {
    /** @type {[string, string][]} */
    const headers = [];
    try {
      const value = JSON.parse(rest);
      if (value && typeof value === 'object' && !Array.isArray(value)) {
        for (const [name, text] of Object.entries(value)) if (typeof text === 'string') headers.push([name, text]);
      }
    } catch (error) {
      // A broken #EXTHTTP line gives no headers; the entry still plays without them.
    }
    return headers;
  }

  /**
   * @param {{title: string, attributes: Record<string, string>}} entry
   * @param {string} address
   */
  function nameOf(entry, address) {
    const name = entry.title || entry.attributes['tvg-name'] || lastPart(address) || 'Channel';
    return name.slice(0, LONGEST_NAME);
  }

  /** @param {string} address */
  function lastPart(address) {
    const path = address.replace(/[?#].*$/, '').replace(/\/+$/, '');
    return decodeValue(path.slice(path.lastIndexOf('/') + 1));
  }

  const api = Object.freeze({ parse: parse, reader: reader, splitSuffix: splitSuffix, headerSuffix: headerSuffix });
  /** @type {any} */ (globalThis).ZelvoM3u = api;
})();
