// Small helpers shared by the page's parts: element building that only ever
// sets text (nothing from a channel list or a file becomes markup), and a
// tiny event bus the parts use to hear of each other.
//
// The page is checked against the declarations of the program's object
// (docs/zelvo-nodejs.d.ts) by the TypeScript compiler, from the JSDoc below.

/**
 * The demo's parts meet in one object, `window.Zelvo`, to which each file adds
 * its part. `host`, the way to the program's `nodeJs`, is typed in full; the
 * other parts are left open.
 * @typedef {{host: ZelvoDemoHost} & Record<string, any>} ZelvoDemo
 */

/** @type {ZelvoDemo} */
var Zelvo = window.Zelvo || /** @type {ZelvoDemo} */ ({});

(function () {
  'use strict';

  const Zelvo = (window.Zelvo = window.Zelvo || /** @type {ZelvoDemo} */ ({}));

  Zelvo.$ = function (id) {
    const found = document.getElementById(id);
    if (!found) throw new Error('page element #' + id + ' is missing');
    return found;
  };

  // el('li', {className: 'x', title: 't'}, child, 'text', ...)
  Zelvo.el = function (tag, props, ...children) {
    const node = document.createElement(tag);
    for (const [key, value] of Object.entries(props || {})) {
      if (key === 'dataset') Object.assign(node.dataset, value);
      else if (key.startsWith('aria-') || key === 'role') node.setAttribute(key, value);
      else if (key.startsWith('on') && typeof value === 'function') node.addEventListener(key.slice(2), value);
      else node[key] = value;
    }
    for (const child of children) {
      if (child === null || child === undefined || child === false) continue;
      node.append(child instanceof Node ? child : document.createTextNode(String(child)));
    }
    return node;
  };

  Zelvo.show = function (node, shown) {
    node.hidden = !shown;
  };

  const handlers = new Map();
  Zelvo.events = {
    on(type, handler) {
      if (!handlers.has(type)) handlers.set(type, []);
      handlers.get(type).push(handler);
    },
    emit(type, data) {
      for (const handler of handlers.get(type) || []) {
        try {
          handler(data);
        } catch (error) {
          console.error('handler of ' + type + ' failed', error);
        }
      }
    },
  };

  Zelvo.formatTime = function (seconds) {
    if (!Number.isFinite(seconds) || seconds < 0) return '--:--';
    const whole = Math.floor(seconds);
    const h = Math.floor(whole / 3600);
    const m = Math.floor((whole % 3600) / 60);
    const s = whole % 60;
    const mm = h > 0 ? String(m).padStart(2, '0') : String(m);
    return (h > 0 ? h + ':' : '') + mm + ':' + String(s).padStart(2, '0');
  };

  Zelvo.debounce = function (fn, ms) {
    let timer = 0;
    return function (...args) {
      clearTimeout(timer);
      timer = setTimeout(() => fn(...args), ms);
    };
  };
})();
