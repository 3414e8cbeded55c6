// Keeps the game's files in the browser so that the page starts without a network after its first
// visit. tools/web/build.sh writes the build's digest into CACHE: a new build replaces the old files.
const CACHE = 'tarvo-@TARVO_BUILD@';
const FILES = ['./', './index.html', './tarvo.html', './tarvo.js', './tarvo.wasm', './tarvo.data',
               './manifest.webmanifest', './icon-256.png', './icon-512.png'];

self.addEventListener('install', (e) => {
  e.waitUntil(caches.open(CACHE).then((c) => c.addAll(FILES)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (e) => {
  e.waitUntil(caches.keys()
    .then((keys) => Promise.all(keys.filter((k) => k.startsWith('tarvo-') && k !== CACHE).map((k) => caches.delete(k))))
    .then(() => self.clients.claim()));
});

// The game's own files come from the cache first; anything else of this site goes to the network and
// is kept for the next time it is offline.
self.addEventListener('fetch', (e) => {
  if (e.request.method !== 'GET') return;
  const url = new URL(e.request.url);
  if (url.origin !== self.location.origin) return;
  e.respondWith(caches.open(CACHE).then((c) => c.match(e.request, { ignoreSearch: true }).then((hit) => hit ||
    fetch(e.request).then((r) => {
      if (r.ok) c.put(e.request, r.clone());
      return r;
    }))));
});
