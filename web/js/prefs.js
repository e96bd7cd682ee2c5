// The demo's own settings: what it keeps between runs (in the page's local
// storage) and what it exports to and imports from a JSON file. A file is
// taken only when every value in it is valid; otherwise nothing changes.
(function () {
  'use strict';

  const Zelvo = (window.Zelvo = window.Zelvo || /** @type {ZelvoDemo} */ ({}));
  const STORAGE_KEY = 'zelvo-demo-settings';
  const FORMAT = { app: 'zelvo-demo', version: 1 };

  const DEFAULTS = Object.freeze({
    engine: 'mpv',
    hardwareDecoding: true,
    cacheMs: 1000,
    volume: 80,
    scale: 'fit',
    layout: 'full',
    autoplay: true,
    pipSize: 'small',
    pipCorner: 'bottom-right',
    lastChannel: '',
  });

  const oneOf = (...allowed) => (v) =>
    allowed.includes(v) ? null : 'must be one of ' + allowed.map((a) => JSON.stringify(a)).join(', ');
  const boolean = (v) => (typeof v === 'boolean' ? null : 'must be true or false');
  const integer = (min, max) => (v) =>
    Number.isInteger(v) && v >= min && v <= max ? null : 'must be a whole number from ' + min + ' to ' + max;
  const text = (max) => (v) => (typeof v === 'string' && v.length <= max ? null : 'must be a text of at most ' + max + ' characters');

  const RULES = {
    engine: oneOf('mpv', 'vlc'),
    hardwareDecoding: boolean,
    cacheMs: integer(100, 60000),
    volume: integer(0, 100),
    scale: oneOf('fit', 'fill'),
    layout: oneOf('full', 'framed'),
    autoplay: boolean,
    pipSize: oneOf('small', 'medium', 'large'),
    pipCorner: oneOf('top-left', 'top-right', 'bottom-left', 'bottom-right'),
    lastChannel: text(4000),
  };

  // Returns {settings, errors}: settings is the current values with the
  // document's applied, and only meaningful when errors is empty.
  function validate(document, current) {
    const errors = [];
    if (document === null || typeof document !== 'object' || Array.isArray(document)) {
      return { settings: null, errors: ['the file does not hold a JSON object'] };
    }
    if (document.app !== FORMAT.app) errors.push('"app" must be ' + JSON.stringify(FORMAT.app) + ' (this is not a Zelvo demo settings file)');
    if (document.version !== FORMAT.version) errors.push('"version" must be ' + FORMAT.version);
    const given = document.settings;
    if (given === null || typeof given !== 'object' || Array.isArray(given)) {
      errors.push('"settings" must be an object');
      return { settings: null, errors: errors };
    }
    const settings = Object.assign({}, current);
    for (const [key, v] of Object.entries(given)) {
      if (!Object.prototype.hasOwnProperty.call(RULES, key)) {
        errors.push('unknown setting "' + key + '"');
        continue;
      }
      const problem = RULES[key](v);
      if (problem) errors.push('"' + key + '" ' + problem);
      else settings[key] = v;
    }
    return { settings: settings, errors: errors };
  }

  function serialize(settings) {
    return JSON.stringify({ app: FORMAT.app, version: FORMAT.version, settings: settings }, null, 2) + '\n';
  }

  // Reading the JSON text of an imported file.
  function parse(textOfFile, current) {
    let document;
    try {
      document = JSON.parse(textOfFile);
    } catch (error) {
      const reason = error instanceof Error ? error.message : String(error);
      return { settings: null, errors: ['the file is not valid JSON (' + reason + ')'] };
    }
    return validate(document, current);
  }

  let remembered = false;

  function load() {
    try {
      const stored = window.localStorage.getItem(STORAGE_KEY);
      if (stored) {
        const result = parse(stored, DEFAULTS);
        if (result.errors.length === 0) {
          remembered = true;
          return result.settings;
        }
      }
    } catch (error) {
      // No storage for this page: settings last for this run only.
    }
    return Object.assign({}, DEFAULTS);
  }

  let current = load();

  Zelvo.prefs = {
    DEFAULTS: DEFAULTS,
    get() {
      return Object.assign({}, current);
    },
    // Whether the settings come from an earlier run rather than the defaults.
    remembered() {
      return remembered;
    },
    set(changes) {
      const result = validate(Object.assign({}, FORMAT, { settings: changes }), current);
      if (result.errors.length > 0) throw new Error('bad setting: ' + result.errors.join('; '));
      current = result.settings;
      try {
        window.localStorage.setItem(STORAGE_KEY, serialize(current));
      } catch (error) {
        // As in load: without storage the values still hold for this run.
      }
      Zelvo.events.emit('prefs', Zelvo.prefs.get());
    },
    exportText() {
      return serialize(current);
    },
    parseImport(textOfFile) {
      return parse(textOfFile, current);
    },
  };
})();
