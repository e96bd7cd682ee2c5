// The picture-in-picture area: a second, silent player in a small native
// window beneath the page. The page draws only a frame and a title strip
// around it, keeps the inside transparent, and tells the program where the
// window goes whenever the frame moves.
(function () {
  'use strict';

  const Zelvo = (window.Zelvo = window.Zelvo || /** @type {ZelvoDemo} */ ({}));
  const { $, el } = Zelvo;
  const host = Zelvo.host;
  const SIZES = { small: [320, 180], medium: [432, 243], large: [560, 315] };
  const MARGIN = 16;
  const STRIP = 28;
  const PIP_MENU_CHANNELS = 25;

  let shown = false;
  let channel = null;
  let dragged = null; // {x, y} in page pixels once the user has moved the frame

  function px(value) {
    return Math.round(value * (window.devicePixelRatio || 1));
  }

  function bounds() {
    const list = $('channels-panel');
    return {
      left: (list.hidden ? 0 : list.getBoundingClientRect().right) + MARGIN,
      top: $('topbar').getBoundingClientRect().bottom + MARGIN + STRIP,
      right: window.innerWidth - MARGIN,
      bottom: $('controls').getBoundingClientRect().top - MARGIN,
    };
  }

  function rect() {
    const prefs = Zelvo.prefs.get();
    const [width, height] = SIZES[prefs.pipSize];
    const b = bounds();
    let x;
    let y;
    if (dragged) {
      x = dragged.x;
      y = dragged.y;
    } else {
      x = prefs.pipCorner.endsWith('left') ? b.left : b.right - width;
      y = prefs.pipCorner.startsWith('top') ? b.top : b.bottom - height;
    }
    x = Math.max(b.left, Math.min(b.right - width, x));
    y = Math.max(b.top, Math.min(b.bottom - height, y));
    return { x: x, y: y, width: width, height: height };
  }

  function place() {
    const r = rect();
    const frame = $('pip-frame');
    Object.assign(frame.style, { left: r.x + 'px', top: r.y + 'px', width: r.width + 'px', height: r.height + 'px' });
    if (shown) host.call('movePip', px(r.x), px(r.y), px(r.width), px(r.height));
    return r;
  }

  function setShown(value) {
    shown = value;
    Zelvo.show($('pip-frame'), shown);
    $('pip-button').setAttribute('aria-pressed', String(shown));
    Zelvo.channels.setPip(shown && channel ? channel.url : '');
    Zelvo.events.emit('pip-visibility', shown);
  }

  function openChannel(next) {
    if (!host.available) {
      Zelvo.events.emit('notice', { level: 'error', text: 'Nothing can play here: this page needs the Zelvo program.' });
      return;
    }
    channel = next;
    $('pip-title').textContent = next.name;
    host.call('openPipUrl', next.url);
    // Placed before it is shown, so it never appears at its old place.
    shown = true;
    place();
    host.call('showPip');
    setShown(true);
  }

  function hide() {
    if (!shown) return;
    host.call('hidePip');
    setShown(false);
  }

  function nearestCorner(r) {
    const b = bounds();
    const left = r.x + r.width / 2 < (b.left + b.right) / 2;
    const top = r.y + r.height / 2 < (b.top + b.bottom) / 2;
    return (top ? 'top-' : 'bottom-') + (left ? 'left' : 'right');
  }

  function setUpDragging() {
    const strip = $('pip-strip');
    let start = null;
    let frameQueued = false;
    strip.addEventListener('pointerdown', (event) => {
      if (event.target.closest('button')) return;
      event.preventDefault();
      const r = rect();
      start = { pointerX: event.clientX, pointerY: event.clientY, x: r.x, y: r.y };
      strip.setPointerCapture(event.pointerId);
    });
    strip.addEventListener('pointermove', (event) => {
      if (!start) return;
      dragged = { x: start.x + event.clientX - start.pointerX, y: start.y + event.clientY - start.pointerY };
      if (frameQueued) return;
      frameQueued = true;
      requestAnimationFrame(() => {
        frameQueued = false;
        place();
      });
    });
    const end = () => {
      if (!start) return;
      start = null;
      if (dragged) Zelvo.prefs.set({ pipCorner: nearestCorner(rect()) });
    };
    strip.addEventListener('pointerup', end);
    strip.addEventListener('pointercancel', end);
  }

  function option(label, pressed, action) {
    return el('button', { className: 'menu-item', 'aria-pressed': String(pressed), onclick: action }, label);
  }

  function renderMenu() {
    const prefs = Zelvo.prefs.get();
    // A provider's list is far too long for a menu: the first of those the channel list shows.
    const channels = Zelvo.channels.shown(PIP_MENU_CHANNELS);
    const menu = $('pip-menu');
    const rerender = () => renderMenu();
    menu.replaceChildren(
      el('div', { className: 'menu-title' }, 'Picture-in-picture'),
      ...(channels.length > 0
        ? channels.map((c) => option(c.name, shown && channel && channel.url === c.url, () => { openChannel(c); rerender(); }))
        : [el('div', { className: 'menu-empty' }, 'No channels to show')]),
      el('div', { className: 'menu-title' }, 'Size'),
      el(
        'div',
        { className: 'menu-row' },
        ...Object.keys(SIZES).map((size) =>
          option(size[0].toUpperCase() + size.slice(1), prefs.pipSize === size, () => {
            Zelvo.prefs.set({ pipSize: size });
            place();
            rerender();
          })
        )
      ),
      el('div', { className: 'menu-title' }, 'Corner'),
      el(
        'div',
        { className: 'menu-row' },
        ...[['top-left', '↖'], ['top-right', '↗'], ['bottom-left', '↙'], ['bottom-right', '↘']].map(([corner, arrow]) =>
          option(arrow, !dragged && prefs.pipCorner === corner, () => {
            dragged = null;
            Zelvo.prefs.set({ pipCorner: corner });
            place();
            rerender();
          })
        )
      ),
      option('Hide picture-in-picture', false, () => {
        hide();
        rerender();
      })
    );
  }

  function toggleMenu() {
    const menu = $('pip-menu');
    if (!menu.hidden) {
      Zelvo.show(menu, false);
      return;
    }
    Zelvo.events.emit('close-popups');
    renderMenu();
    Zelvo.show(menu, true);
    const box = $('pip-button').getBoundingClientRect();
    menu.style.left = Math.max(8, Math.min(window.innerWidth - menu.offsetWidth - 8, box.left)) + 'px';
    menu.style.bottom = window.innerHeight - box.top + 8 + 'px';
  }

  Zelvo.pip = {
    init() {
      $('pip-button').addEventListener('click', (event) => {
        event.stopPropagation();
        toggleMenu();
      });
      $('pip-menu').addEventListener('click', (event) => event.stopPropagation());
      document.addEventListener('click', () => Zelvo.show($('pip-menu'), false));
      Zelvo.events.on('close-popups', () => Zelvo.show($('pip-menu'), false));
      $('pip-close').addEventListener('click', hide);
      $('pip-swap').addEventListener('click', () => {
        if (channel) Zelvo.playback.open(channel);
      });
      Zelvo.events.on('pip-channel', (next) => {
        if (shown && channel && channel.url === next.url) hide();
        else openChannel(next);
      });
      // The program stops the old engine's picture-in-picture on a switch.
      Zelvo.events.on('engine', () => {
        if (shown && channel) openChannel(channel);
      });
      Zelvo.events.on('layout-changed', place);
      window.addEventListener('resize', Zelvo.debounce(place, 150));
      setUpDragging();
      place();
      setShown(false);
    },
    toggle() {
      if (shown) hide();
      else if (channel) openChannel(channel);
      else if (Zelvo.channels.list().length > 0) openChannel(Zelvo.channels.list()[0]);
    },
  };
})();
