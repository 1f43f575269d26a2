// Keeps the game's files for play without a network. The cache is named by the build's contents,
// so a new version is fetched whole on the next visit and the old cache dropped; the saves live in
// IndexedDB, which this never touches.
const CACHE = 'skyport-@VERSION@';
const FILES = ['./', 'index.html', 'skyport.js', 'skyport.wasm', 'skyport.data', 'manifest.webmanifest',
  'icon-256.png', 'icon-512.png'];

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE).then((c) => c.addAll(FILES)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((keys) => Promise.all(keys.filter((k) => k.startsWith('skyport-') && k !== CACHE).map((k) => caches.delete(k))))
    .then(() => self.clients.claim()));
});

// The cached copy first (a phone on a poor network starts at once); anything else, such as a
// script named by ?args=, from the network.
self.addEventListener('fetch', (event) => {
  if (event.request.method !== 'GET') return;
  event.respondWith(caches.open(CACHE).then((c) =>
    c.match(event.request, { ignoreSearch: true }).then((hit) => hit || fetch(event.request))));
});
