#include "platform/webview/channel/page_bootstrap.h"

namespace platform::webview {
namespace {

// Hostile page code runs after this script: everything the proxies use is
// taken here, before the page can replace it, and the secret lives only in
// this closure and in the text handed to the captured prompt.
constexpr const char* kScript = R"JS((function () {
  'use strict';
  const ask = window.prompt.bind(window);
  const stringify = JSON.stringify, parse = JSON.parse;
  const ProxyClass = Proxy, PromiseClass = Promise, DateClass = Date, ErrorClass = Error;
  const TypeErrorClass = TypeError;
  const later = window.setTimeout.bind(window);
  const MessageChannelClass = MessageChannel, now = Date.now, SLICE_MS = 8;
  const apply = Reflect.apply, dateValue = Date.prototype.getTime;
  const isInteger = Number.isInteger, toNumber = Number, create = Object.create;
  const defineProperty = Object.defineProperty, freeze = Object.freeze;
  const MARK = '@MARK@';
  const hello = parse(ask(MARK + 'hello') || '{}');
  const callbacks = create(null);
  let nextCallback = 1;

  function encode(value) {
    if (value === null || value === undefined) return null;
    const type = typeof value;
    if (type === 'number' || type === 'string' || type === 'boolean') return value;
    if (type === 'function') { const id = nextCallback++; callbacks[id] = value; return {$fn: id}; }
    if (value instanceof DateClass) return {$date: apply(dateValue, value, [])};
    throw new TypeErrorClass('nodeJs: arguments can be numbers, strings, booleans, null, dates or functions');
  }
  function encodeAll(values) {
    const out = [];
    for (let i = 0; i < values.length; i++) out[i] = encode(values[i]);
    return out;
  }
  function decode(value) {
    if (value !== null && typeof value === 'object' && typeof value.$date === 'number') return new DateClass(value.$date);
    return value;
  }
  function indexOf(key) { const n = toNumber(key); return isInteger(n) ? n : key; }

  function makeSync(object, secret) {
    const kinds = create(null);
    function send(op, name, args) {
      const text = ask(MARK + secret + ':' + stringify({object: object, op: op, name: name, args: args}));
      const reply = text === null ? null : parse(text);
      if (!reply || reply.ok !== true) {
        const code = reply && reply.error ? reply.error : 'unknown';
        const detail = reply && reply.message ? ': ' + reply.message : '';
        throw new ErrorClass(object + '.' + name + ' failed with HRESULT ' + code + detail);
      }
      return reply;
    }
    function method(name) {
      return function (...args) { return decode(send('call', name, encodeAll(args)).value); };
    }
    function indexed(name) {
      return new ProxyClass(create(null), {
        get(target, key) {
          if (typeof key !== 'string') return undefined;
          return decode(send('get', name, [indexOf(key)]).value);
        },
        set(target, key, value) {
          if (typeof key !== 'string') return false;
          send('set', name, [indexOf(key), encode(value)]);
          return true;
        },
      });
    }
    return new ProxyClass(create(null), {
      get(target, name) {
        if (typeof name !== 'string') return undefined;
        if (kinds[name] === 'method') return method(name);
        if (kinds[name] === 'indexed') return indexed(name);
        const reply = send('get', name, []);
        if (reply.kind === 'method' || reply.kind === 'indexed') kinds[name] = reply.kind;
        if (reply.kind === 'method') return method(name);
        if (reply.kind === 'indexed') return indexed(name);
        return reply.kind === 'none' ? undefined : decode(reply.value);
      },
      set(target, name, value) {
        if (typeof name !== 'string') return false;
        send('set', name, [encode(value)]);
        return true;
      },
    });
  }

  // Calls through the Promise proxy run in the order made, from one task at
  // a time that takes them from a queue for a few milliseconds and then
  // yields to the page: a timer per call would make every call in flight
  // slow down all the others.
  const queue = {first: null, last: null};
  let draining = false;
  const wakeChannel = new MessageChannelClass();
  const wake = wakeChannel.port2.postMessage.bind(wakeChannel.port2);
  function drain() {
    const until = now() + SLICE_MS;
    do {
      const entry = queue.first;
      queue.first = entry.next;
      if (queue.first === null) queue.last = null;
      entry.run();
    } while (queue.first !== null && now() < until);
    if (queue.first === null) draining = false; else wake(null);
  }
  wakeChannel.port1.onmessage = drain;
  function soon(work) {
    return new PromiseClass(function (resolve, reject) {
      const entry = {run: function () { try { resolve(work()); } catch (e) { reject(e); } }, next: null};
      if (queue.last === null) queue.first = entry; else queue.last.next = entry;
      queue.last = entry;
      if (!draining) { draining = true; wake(null); }
    });
  }
  // Every member is a function giving a Promise of the call; awaited itself
  // it gives the property, and indexed it gives the indexed property.
  function makeAsync(sync) {
    return new ProxyClass(create(null), {
      get(target, name) {
        if (typeof name !== 'string' || name === 'then') return undefined;
        const call = function (...args) { return soon(function () { return sync[name](...args); }); };
        return new ProxyClass(call, {
          get(fn, key) {
            if (key === 'then') {
              return function (onValue, onError) { return soon(function () { return sync[name]; }).then(onValue, onError); };
            }
            if (typeof key !== 'string') return undefined;
            return soon(function () { return sync[name][key]; });
          },
        });
      },
      set(target, name, value) { sync[name] = value; return true; },
    });
  }

  const objects = hello.objects || [];
  if (objects.length === 0 && !hello.webMessages) return;
  const sync = {}, hostObjects = {sync: sync};
  for (let i = 0; i < objects.length; i++) {
    sync[objects[i]] = makeSync(objects[i], hello.secret);
    hostObjects[objects[i]] = makeAsync(sync[objects[i]]);
  }
  freeze(sync);
  freeze(hostObjects);
  const webview = {hostObjects: hostObjects};
  const listeners = [];
  if (hello.webMessages) {
    const post = window.webkit.messageHandlers['@HANDLER@'];
    const postMessage = post.postMessage.bind(post);
    webview.postMessage = function (message) { postMessage(stringify(message)); };
    webview.addEventListener = function (type, listener) { if (type === 'message') listeners.push(listener); };
    defineProperty(window, '__zelvoWebMessage', {value: function (data) {
      for (let i = 0; i < listeners.length; i++) listeners[i]({data: data});
    }});
  }
  if (!window.chrome) defineProperty(window, 'chrome', {value: {}, enumerable: true});
  defineProperty(window.chrome, 'webview', {value: freeze(webview), enumerable: true});
  defineProperty(window, '__zelvoHostCallback', {value: function (id, args) {
    const fn = callbacks[id];
    if (args === null) { delete callbacks[id]; return; }
    if (typeof fn !== 'function') return;
    const values = [];
    for (let i = 0; i < args.length; i++) values[i] = decode(args[i]);
    later(function () { fn(...values); }, 0);
  }});
})();)JS";

void replaceAll(std::string& text, const std::string& from, const std::string& to) {
  for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
}

}  // namespace

std::string pageBootstrapScript() {
  std::string script = kScript;
  replaceAll(script, "@MARK@", kCallMarker);
  replaceAll(script, "@HANDLER@", kWebMessageHandler);
  return script;
}

}  // namespace platform::webview
