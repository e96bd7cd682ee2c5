// The channel list: the demo channels (channels.js beside the page, written
// by the run script) or the user's own playlist, with its groups, a search,
// logos, and the keys of a TV remote. A provider's list holds tens of
// thousands of channels, so only the rows in sight exist in the page; every
// text from a list is shown as text only.
/**
 * @typedef {object} Channel
 * @property {string} name
 * @property {string} url what openUrl gets (may carry a header suffix)
 * @property {string} shown the address without headers, for the screen
 * @property {string} [description]
 * @property {string} [group]
 * @property {string} [logo]
 */
(function () {
  'use strict';

  const Zelvo = (window.Zelvo = window.Zelvo || /** @type {ZelvoDemo} */ ({}));
  const { el, $ } = Zelvo;
  const SCHEMES = /^(file|https?|rtsp|rtmp|rtp|udp|mms|srt):\/\//i;
  // One row's height with its gap, in CSS pixels (style.css: .channel).
  const ROW = 54;
  const SPARE_ROWS = 6;
  const ALL = '';

  /** @type {Channel[]} */
  let channels = [];
  /** positions in `channels` of the rows shown (the group and search applied) */
  let shown = [];
  let withLogos = false;
  let group = ALL;
  let query = '';
  /** @type {string[] | null} names made comparable for the search, made at the first search */
  let searchKeys = null;
  let cursor = 0;
  // The channel playing: the entry itself, since a list may name one address twice.
  /** @type {Channel | null} */
  let active = null;
  let pipUrl = '';
  const failed = new Set();
  const brokenLogos = new Set();
  let frameQueued = false;

  function kindOf(url) {
    if (/^file:/i.test(url)) return 'File';
    if (/\.m3u8?(\?|$)/i.test(url)) return 'HLS';
    const scheme = /^([a-z]+):/i.exec(url);
    return scheme ? scheme[1].toUpperCase() : '?';
  }

  function check(entry, index) {
    if (entry === null || typeof entry !== 'object') return 'entry ' + (index + 1) + ' is not an object';
    if (typeof entry.name !== 'string' || entry.name.trim() === '' || entry.name.length > 120)
      return 'entry ' + (index + 1) + ' has no usable name';
    if (typeof entry.url !== 'string' || entry.url.length > 4000 || !SCHEMES.test(entry.url))
      return '"' + entry.name + '" has no usable address';
    if (entry.description !== undefined && (typeof entry.description !== 'string' || entry.description.length > 300))
      return '"' + entry.name + '" has a description that is not a short text';
    return null;
  }

  function setMessage(textOfMessage, isError) {
    const box = $('channel-message');
    box.textContent = textOfMessage;
    box.classList.toggle('error', Boolean(isError));
    Zelvo.show(box, textOfMessage !== '');
  }

  /** @param {string} name */
  function comparable(name) {
    return name.normalize('NFD').replace(/[\u0300-\u036f]/g, '').toLowerCase();
  }

  function filter() {
    const wanted = comparable(query.trim());
    if (wanted !== '' && searchKeys === null) searchKeys = channels.map((channel) => comparable(channel.name));
    shown = [];
    for (let i = 0; i < channels.length; i += 1) {
      if (group !== ALL && (channels[i].group || '') !== group) continue;
      if (wanted !== '' && searchKeys && !searchKeys[i].includes(wanted)) continue;
      shown.push(i);
    }
    cursor = Math.max(0, Math.min(cursor, shown.length - 1));
    $('channel-scroller').scrollTop = 0;
    $('channel-empty').hidden = shown.length > 0 || channels.length === 0;
    render();
  }

  function logo(channel) {
    if (channel.logo && !brokenLogos.has(channel.logo)) {
      const image = el('img', { className: 'channel-logo', alt: '', loading: 'lazy', referrerPolicy: 'no-referrer' });
      image.addEventListener('error', () => {
        brokenLogos.add(channel.logo);
        image.replaceWith(fallbackLogo(channel));
      });
      image.src = channel.logo;
      return image;
    }
    return fallbackLogo(channel);
  }

  // Where a logo is missing or broken, the start of the name stands in.
  function fallbackLogo(channel) {
    const words = channel.name.replace(/[^\p{L}\p{N} ]/gu, ' ').trim().split(/\s+/);
    const letters = words.slice(0, 2).map((word) => Array.from(word)[0] || '').join('').toUpperCase();
    return el('span', { className: 'channel-logo fallback', 'aria-hidden': 'true' }, letters || '#');
  }

  function row(index, position) {
    const channel = channels[index];
    const classes = ['channel'];
    if (channel === active) classes.push('active');
    if (failed.has(channel.url)) classes.push('failed');
    if (position === cursor) classes.push('cursor');
    const detail = channel.description || channel.group || '';
    const play = el(
      'button',
      {
        className: 'channel-play',
        type: 'button',
        tabIndex: -1,
        title: channel.shown,
        onclick: () => {
          cursor = position;
          Zelvo.events.emit('play-channel', channel);
        },
      },
      el('span', { className: 'channel-number' }, String(index + 1)),
      withLogos ? logo(channel) : null,
      el(
        'span',
        { className: 'channel-text' },
        el('span', { className: 'channel-name' }, channel.name),
        detail ? el('span', { className: 'channel-description' }, detail) : null
      ),
      // A provider's channels are all of a kind: only a failure is worth the room there.
      failed.has(channel.url) ? el('span', { className: 'badge kind' }, 'Failed') : withLogos ? null : el('span', { className: 'badge kind' }, kindOf(channel.shown))
    );
    const pip = el(
      'button',
      {
        className: 'channel-pip' + (channel.url === pipUrl ? ' on' : ''),
        type: 'button',
        tabIndex: -1,
        title: 'Play "' + channel.name + '" in the picture-in-picture area',
        'aria-label': 'Picture-in-picture: ' + channel.name,
        onclick: () => Zelvo.events.emit('pip-channel', channel),
      },
      'PiP'
    );
    const item = el('li', { className: classes.join(' '), role: 'option', id: 'channel-row-' + position }, play, pip);
    item.setAttribute('aria-selected', String(channel === active));
    item.style.top = position * ROW + 'px';
    return item;
  }

  function render() {
    frameQueued = false;
    const scroller = $('channel-scroller');
    const list = $('channel-list');
    list.style.height = shown.length * ROW + 'px';
    const first = Math.max(0, Math.floor(scroller.scrollTop / ROW) - SPARE_ROWS);
    const last = Math.min(shown.length, Math.ceil((scroller.scrollTop + scroller.clientHeight) / ROW) + SPARE_ROWS);
    const rows = [];
    for (let position = first; position < last; position += 1) rows.push(row(shown[position], position));
    list.replaceChildren(...rows);
    if (shown.length > 0) scroller.setAttribute('aria-activedescendant', 'channel-row-' + cursor);
    else scroller.removeAttribute('aria-activedescendant');
  }

  function renderSoon() {
    if (frameQueued) return;
    frameQueued = true;
    requestAnimationFrame(render);
  }

  function renderGroups() {
    const counts = new Map();
    for (const channel of channels) counts.set(channel.group || '', (counts.get(channel.group || '') || 0) + 1);
    const select = /** @type {HTMLSelectElement} */ ($('channel-group'));
    const named = Array.from(counts.keys()).filter((name) => name !== '');
    const options = [el('option', { value: ALL }, 'All channels (' + channels.length + ')')];
    for (const name of named) options.push(el('option', { value: name }, name + ' (' + counts.get(name) + ')'));
    select.replaceChildren(...options);
    select.value = group;
    Zelvo.show($('channel-filters'), channels.length > 20 || named.length > 0);
    Zelvo.show(select, named.length > 0);
  }

  function moveCursor(position, reveal) {
    if (shown.length === 0) return;
    cursor = Math.max(0, Math.min(shown.length - 1, position));
    if (reveal) {
      const scroller = $('channel-scroller');
      const top = cursor * ROW;
      if (top < scroller.scrollTop) scroller.scrollTop = top;
      else if (top + ROW > scroller.scrollTop + scroller.clientHeight) scroller.scrollTop = top + ROW - scroller.clientHeight;
    }
    render();
  }

  function pageRows() {
    return Math.max(1, Math.floor($('channel-scroller').clientHeight / ROW) - 1);
  }

  function stepGroup(step) {
    const select = /** @type {HTMLSelectElement} */ ($('channel-group'));
    if (select.hidden || select.options.length < 2) return;
    const next = (select.selectedIndex + step + select.options.length) % select.options.length;
    select.selectedIndex = next;
    group = select.value;
    filter();
  }

  /** @param {Channel | null} channel */
  function positionOf(channel) {
    return channel ? shown.findIndex((index) => channels[index] === channel) : -1;
  }

  // The list's own keys, while it has the focus; what it does not take goes
  // on to the page's shortcuts.
  function onListKey(event) {
    const actions = {
      ArrowUp: () => moveCursor(cursor - 1, true),
      ArrowDown: () => moveCursor(cursor + 1, true),
      PageUp: () => moveCursor(cursor - pageRows(), true),
      PageDown: () => moveCursor(cursor + pageRows(), true),
      Home: () => moveCursor(0, true),
      End: () => moveCursor(shown.length - 1, true),
      ArrowLeft: () => stepGroup(-1),
      ArrowRight: () => stepGroup(1),
      Enter: () => {
        if (shown.length > 0) Zelvo.events.emit('play-channel', channels[shown[cursor]]);
      },
    };
    const action = actions[event.key];
    if (!action) return;
    event.preventDefault();
    event.stopPropagation();
    action();
  }

  function setUpFilters() {
    const search = /** @type {HTMLInputElement} */ ($('channel-search'));
    const apply = Zelvo.debounce(() => {
      query = search.value;
      filter();
    }, 120);
    search.addEventListener('input', apply);
    search.addEventListener('keydown', (event) => {
      if (event.key === 'ArrowDown' || event.key === 'Enter') {
        event.preventDefault();
        query = search.value;
        filter();
        $('channel-scroller').focus();
      }
    });
    $('channel-group').addEventListener('change', (event) => {
      group = /** @type {HTMLSelectElement} */ (event.target).value;
      filter();
    });
  }

  Zelvo.channels = {
    /** @returns {Channel[]} the whole list */
    list() {
      return channels.slice();
    },
    /** @returns {Channel[]} the channels the group and the search leave, first ones first */
    shown(limit) {
      return shown.slice(0, limit).map((index) => channels[index]);
    },
    /**
     * Puts a new list in place.
     * @param {Channel[]} next
     */
    set(next) {
      channels = next;
      searchKeys = null;
      failed.clear();
      withLogos = channels.some((channel) => Boolean(channel.logo));
      group = ALL;
      query = '';
      /** @type {HTMLInputElement} */ ($('channel-search')).value = '';
      renderGroups();
      // The channel playing keeps its mark where the new list has its address.
      const playing = active ? active.url : '';
      active = channels.find((channel) => channel.url === playing) || null;
      cursor = Math.max(0, active ? channels.indexOf(active) : 0);
      filter();
      if (active) moveCursor(cursor, true);
      Zelvo.events.emit('channels', channels.slice());
    },
    setMessage: setMessage,
    /** @param {Channel | null} channel */
    setActive(channel) {
      active = channel;
      renderSoon();
    },
    setPip(url) {
      pipUrl = url || '';
      renderSoon();
    },
    markFailed(url, isFailed) {
      if (isFailed) failed.add(url);
      else failed.delete(url);
      renderSoon();
    },
    /** The channel `step` rows away from the one playing, in the rows shown. */
    neighbour(step) {
      if (shown.length === 0) return null;
      const at = positionOf(active);
      const from = at < 0 ? (step > 0 ? -1 : 0) : at;
      const position = (((from + step) % shown.length) + shown.length) % shown.length;
      moveCursor(position, true);
      return channels[shown[position]];
    },
    /** Gives the list the keyboard, its cursor on the channel playing. */
    focus() {
      const panel = $('channels-panel');
      if (panel.hidden) Zelvo.panels.toggleChannels();
      const at = positionOf(active);
      moveCursor(at < 0 ? cursor : at, true);
      $('channel-scroller').focus();
    },
    focusSearch() {
      const panel = $('channels-panel');
      if (panel.hidden) Zelvo.panels.toggleChannels();
      $('channel-search').focus();
    },
    /** Back: a search is cleared first, then the list lets the keyboard go. */
    back() {
      const search = /** @type {HTMLInputElement} */ ($('channel-search'));
      if (search.value !== '') {
        search.value = '';
        query = '';
        filter();
        $('channel-scroller').focus();
        return true;
      }
      const inside = $('channels-panel').contains(document.activeElement);
      if (inside && document.activeElement instanceof HTMLElement) document.activeElement.blur();
      return inside;
    },
    init() {
      setUpAddressForm();
      setUpFilters();
      const scroller = $('channel-scroller');
      scroller.addEventListener('scroll', renderSoon);
      scroller.addEventListener('keydown', onListKey);
      window.addEventListener('resize', renderSoon);
      Zelvo.events.on('layout-changed', renderSoon);
    },
    // The demo channels: channels.js beside the page, when the run script wrote one.
    loadDemo(onMissing) {
      const script = document.createElement('script');
      script.src = 'channels.js';
      script.onload = () => acceptDemo(/** @type {any} */ (window).ZELVO_CHANNELS);
      script.onerror = () => onMissing();
      document.head.append(script);
    },
  };

  function acceptDemo(raw) {
    if (!Array.isArray(raw)) {
      setMessage('The channel list (channels.js) does not hold a list of channels.', true);
      Zelvo.channels.set([]);
      return;
    }
    const problems = [];
    /** @type {Channel[]} */
    const next = [];
    raw.forEach((entry, index) => {
      const problem = check(entry, index);
      if (problem) problems.push(problem);
      else next.push({ name: entry.name.trim(), url: entry.url, shown: entry.url, description: entry.description || '' });
    });
    if (problems.length > 0) setMessage('Some channels were left out: ' + problems.join('; ') + '.', true);
    else if (next.length === 0) setMessage('The channel list is empty. Open a playlist, or play an address below.', false);
    else setMessage('', false);
    Zelvo.channels.set(next);
  }

  function setUpAddressForm() {
    const form = $('address-form');
    const input = /** @type {HTMLInputElement} */ ($('address-input'));
    form.addEventListener('submit', (event) => {
      event.preventDefault();
      const url = input.value.trim();
      if (!SCHEMES.test(url)) {
        setMessage('An address starts with file://, http://, https://, rtsp:// or a similar scheme.', true);
        return;
      }
      setMessage('', false);
      Zelvo.events.emit('play-channel', { name: url, url: url, shown: url.split('|')[0], description: 'Address typed in' });
    });
  }
})();
