// Audio and subtitle menus, built from the program's track-list texts. The
// engines write and count them differently:
//   mpv: ":::::ID: 1, Lang: eng, Title: English:::::ID: 2, ..." with
//        positions from 1, and subtitle position 0 meaning none;
//   VLC: "Disable:::::Track 1 - [English]:::::..." with positions from 0,
//        the first entry being libvlc's own "off".
(function () {
  'use strict';

  const Zelvo = (window.Zelvo = window.Zelvo || /** @type {ZelvoDemo} */ ({}));
  const { $, el } = Zelvo;
  const host = Zelvo.host;
  const SEPARATOR = ':::::';

  function parseMpv(text) {
    if (!text) return [];
    return text
      .split(SEPARATOR)
      .slice(1)
      .map((entry, index) => {
        const match = /^ID: (-?\d+), Lang: ([\s\S]*?), Title: ([\s\S]*)$/.exec(entry);
        if (!match) return { position: index + 1, label: entry || 'Track ' + (index + 1) };
        const [, id, lang, title] = match;
        const label = title && lang ? title + ' (' + lang + ')' : title || lang || 'Track ' + id;
        return { position: index + 1, label: label };
      });
  }

  function parseVlc(text) {
    if (!text) return [];
    return text
      .split(SEPARATOR)
      .map((name, index) => ({ position: index, label: name }))
      .filter((entry) => entry.label !== '');
  }

  /**
   * The program's methods for one kind of track.
   * @typedef {object} TrackKind
   * @property {'getAudioTrackList' | 'getSubtitleList'} list
   * @property {'getAudioTrack' | 'getSubtitle'} get
   * @property {'setAudioTrack' | 'setSubtitle'} set
   * @property {string} title
   * @property {string} none
   */

  /** @type {Record<'audio' | 'sub', TrackKind>} */
  const KINDS = {
    audio: { list: 'getAudioTrackList', get: 'getAudioTrack', set: 'setAudioTrack', title: 'Audio', none: 'No audio tracks' },
    sub: { list: 'getSubtitleList', get: 'getSubtitle', set: 'setSubtitle', title: 'Subtitles', none: 'No subtitles' },
  };

  /**
   * @param {'audio' | 'sub'} kind
   * @returns {{entries: {position: number, label: string}[], selected: number | null}}
   */
  function read(kind) {
    const k = KINDS[kind];
    const text = String(host.value(k.list, ''));
    const current = Number(host.value(k.get, -1));
    if (host.engine() === 'mpv') {
      const entries = parseMpv(text);
      if (kind === 'sub' && entries.length > 0) entries.unshift({ position: 0, label: 'Off' });
      return { entries: entries, selected: kind === 'audio' && current < 1 ? null : current };
    }
    const entries = parseVlc(text);
    /** @type {number | null} */
    let selected = current;
    if (current < 0) selected = entries.length > 0 && entries[0].position === 0 && /^disable$/i.test(entries[0].label) ? 0 : null;
    return { entries: entries, selected: selected };
  }

  let openKind = null;

  function close() {
    openKind = null;
    Zelvo.show($('track-menu'), false);
    for (const kind of Object.keys(KINDS)) $(kind + '-button').setAttribute('aria-expanded', 'false');
  }

  /** @param {'audio' | 'sub'} kind */
  function render(kind) {
    const menu = $('track-menu');
    const { entries, selected } = read(kind);
    const items = entries.map((entry) =>
      el(
        'button',
        {
          className: 'menu-item',
          role: 'menuitemradio',
          'aria-checked': String(entry.position === selected),
          onclick: () => {
            host.call(KINDS[kind].set, entry.position);
            // The engine switches in its own time; read back what it chose.
            setTimeout(() => {
              if (openKind === kind) render(kind);
            }, 300);
          },
        },
        entry.label
      )
    );
    menu.replaceChildren(
      el('div', { className: 'menu-title' }, KINDS[kind].title),
      ...(items.length > 0 ? items : [el('div', { className: 'menu-empty' }, KINDS[kind].none)])
    );
  }

  function open(kind) {
    if (openKind === kind) {
      close();
      return;
    }
    close();
    Zelvo.events.emit('close-popups');
    const button = $(kind + '-button');
    const menu = $('track-menu');
    openKind = kind;
    render(kind);
    Zelvo.show(menu, true);
    button.setAttribute('aria-expanded', 'true');
    const box = button.getBoundingClientRect();
    menu.style.left = Math.max(8, Math.min(window.innerWidth - menu.offsetWidth - 8, box.left)) + 'px';
    menu.style.bottom = window.innerHeight - box.top + 8 + 'px';
  }

  Zelvo.tracks = {
    parseMpv: parseMpv,
    parseVlc: parseVlc,
    init() {
      $('audio-button').addEventListener('click', (event) => {
        event.stopPropagation();
        open('audio');
      });
      $('sub-button').addEventListener('click', (event) => {
        event.stopPropagation();
        open('sub');
      });
      $('track-menu').addEventListener('click', (event) => event.stopPropagation());
      document.addEventListener('click', close);
      Zelvo.events.on('close-popups', close);
      Zelvo.events.on('engine', close);
      Zelvo.events.on('opened', close);
    },
  };
})();
