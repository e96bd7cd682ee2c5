// Loads the channel list (channels.js beside the page, written by the run
// script with the addresses of the demo media) and shows it. The list comes
// from outside the page: every entry is checked and shown as text only.
(function () {
  'use strict';

  const Zelvo = (window.Zelvo = window.Zelvo || /** @type {ZelvoDemo} */ ({}));
  const { el, $ } = Zelvo;
  const SCHEMES = /^(file|https?|rtsp|rtmp|rtp|udp|mms|srt):\/\//i;

  let channels = [];
  let activeUrl = '';
  let pipUrl = '';
  const failed = new Set();

  function kindOf(url) {
    if (/^file:/i.test(url)) return 'File';
    if (/\.m3u8(\?|$)/i.test(url)) return 'HLS';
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

  function render() {
    const list = $('channel-list');
    list.replaceChildren();
    channels.forEach((channel, index) => {
      const classes = ['channel'];
      if (channel.url === activeUrl) classes.push('active');
      if (failed.has(channel.url)) classes.push('failed');
      const play = el(
        'button',
        {
          className: 'channel-play',
          title: channel.url,
          onclick: () => Zelvo.events.emit('play-channel', channel),
        },
        el('span', { className: 'channel-number' }, index < 9 ? String(index + 1) : ''),
        el(
          'span',
          { className: 'channel-text' },
          el('span', { className: 'channel-name' }, channel.name),
          channel.description ? el('span', { className: 'channel-description' }, channel.description) : null
        ),
        el('span', { className: 'badge kind' }, failed.has(channel.url) ? 'Failed' : kindOf(channel.url))
      );
      const pip = el(
        'button',
        {
          className: 'channel-pip' + (channel.url === pipUrl ? ' on' : ''),
          title: 'Play "' + channel.name + '" in the picture-in-picture area',
          'aria-label': 'Picture-in-picture: ' + channel.name,
          onclick: () => Zelvo.events.emit('pip-channel', channel),
        },
        'PiP'
      );
      list.append(el('li', { className: classes.join(' ') }, play, pip));
    });
  }

  function accept(raw) {
    if (!Array.isArray(raw)) {
      setMessage('The channel list (channels.js) does not hold a list of channels.', true);
      return;
    }
    const problems = [];
    channels = [];
    raw.forEach((entry, index) => {
      const problem = check(entry, index);
      if (problem) problems.push(problem);
      else channels.push({ name: entry.name.trim(), url: entry.url, description: entry.description || '' });
    });
    if (problems.length > 0) setMessage('Some channels were left out: ' + problems.join('; ') + '.', true);
    else if (channels.length === 0) setMessage('The channel list is empty. Play an address below.', false);
    else setMessage('', false);
    render();
    Zelvo.events.emit('channels', channels.slice());
  }

  Zelvo.channels = {
    list() {
      return channels.slice();
    },
    setActive(url) {
      activeUrl = url || '';
      render();
    },
    setPip(url) {
      pipUrl = url || '';
      render();
    },
    markFailed(url, isFailed) {
      if (isFailed) failed.add(url);
      else failed.delete(url);
      render();
    },
    init() {
      setUpAddressForm();
    },
    load() {
      const script = document.createElement('script');
      script.src = 'channels.js';
      script.onload = () => accept(/** @type {any} */ (window).ZELVO_CHANNELS);
      script.onerror = () => {
        setMessage(
          'The channel list is missing (channels.js beside this page). ' +
            'scripts/run.sh makes the demo media and writes it on its first run. ' +
            'You can still play an address below.',
          true
        );
        channels = [];
        render();
        Zelvo.events.emit('channels', []);
      };
      document.head.append(script);
    },
  };

  function setUpAddressForm() {
    const form = $('address-form');
    const input = $('address-input');
    form.addEventListener('submit', (event) => {
      event.preventDefault();
      const url = input.value.trim();
      if (!SCHEMES.test(url)) {
        setMessage('An address starts with file://, http://, https://, rtsp:// or a similar scheme.', true);
        return;
      }
      setMessage('', false);
      Zelvo.events.emit('play-channel', { name: url, url: url, description: 'Address typed in' });
    });
  }
})();
