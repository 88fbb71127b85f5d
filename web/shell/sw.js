// Keeps Soggiorno's app shell so that, after the first visit, it starts without the network.
// Only the shell is kept: the agency's answers (everything outside this worker's folder) and the
// flow files always go to the network. Each build has its own cache, named by a hash of its files;
// the new build's worker drops the old ones.
'use strict';

const VERSION = '@VERSION@';
const CACHE = 'soggiorno-shell-' + VERSION;
const SHELL = @SHELL@;
// Flow files are for the tests: never kept.
const NEVER_KEPT = 'scripts/';

const scope = new URL(self.registration.scope);

function shellPath(url) {
  if (url.origin !== scope.origin || !url.pathname.startsWith(scope.pathname)) return null;
  const path = url.pathname.slice(scope.pathname.length);
  if (path === '') return 'index.html';
  if (path.startsWith(NEVER_KEPT)) return null;
  // The rest of the folder is the build: the shell, kept at install, and what the app fetches when
  // it needs it (the "@2" pictures, the Japanese font), kept after its first use.
  return path;
}

self.addEventListener('install', (event) => {
  event.waitUntil(
    caches.open(CACHE)
      // Past the browser's HTTP cache, so that the files are the ones of this build.
      .then((cache) => cache.addAll(SHELL.map((path) => new Request(path, { cache: 'no-cache' }))))
      .then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(
    caches.keys()
      .then((names) => Promise.all(names
        .filter((name) => name.startsWith('soggiorno-shell-') && name !== CACHE)
        .map((name) => caches.delete(name))))
      .then(() => self.clients.claim()));
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET') return;
  const path = shellPath(new URL(request.url));
  if (path === null) return; // the network, as if there were no worker
  event.respondWith(caches.open(CACHE).then((cache) => {
    // "/app/?script=NAME" is the page itself: the query is for the app.
    const key = new URL(path, scope).href;
    return cache.match(key).then((kept) => {
      if (kept) return kept;
      return fetch(request).then((answer) => {
        if (answer.ok && answer.status === 200) cache.put(key, answer.clone());
        return answer;
      });
    });
  }));
});
