// The browser build's figures (make bench-web): the game's own time per frame of the airport in
// flight (the built-in pilot's circuit, --demo) at Low (the level the native figure draws at) in Chromium at 844x390 and 1280x720,
// the 60 Hz cap lifted by its flags: headless on SwiftShader, and, given a display (make bench-web
// runs this under Xvfb), in a window on Mesa's software rasteriser, the one the native figure
// uses; then the cold start of the page to its first frame and the bytes a phone downloads
// gzipped. Prints one line per figure; the native figures come from skyport_bench beside it.
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';
import { launch, startServer, until, expectGame, dist } from './harness.mjs';

const site = await startServer();
const uncapped = ['--disable-gpu-vsync', '--disable-frame-rate-limit'];
const browser = await launch(uncapped);
const report = (name, value, unit, note = '') =>
  console.log(`${name.padEnd(40)} ${value.toFixed(2).padStart(9)} ${unit}${note ? `  (${note})` : ''}`);
const median = (xs) => xs.sort((a, b) => a - b)[Math.floor(xs.length / 2)];

// The median of five 2-second windows of the game's frame time, and the animation frames a second.
async function frames(b, name) {
  for (const [width, height] of [[844, 390], [1280, 720]]) {
    const context = await b.newContext({ viewport: { width, height }, deviceScaleFactor: 1 });
    const page = await context.newPage();
    await page.goto(`${site.url}?args=${encodeURIComponent('--demo --pref Settings.Graphics=1')}`);
    await expectGame(page, 'expect /GameManager>GameManager.activeJet AeroplaneController.Altitude > 10', 300000);
    const ms = [], rates = [];
    for (let i = 0; i < 5; i++) {
      await page.evaluate(() => window.skyport.frameMs());
      rates.push(await page.evaluate(() => new Promise((r) => { let n = 0; const t0 = performance.now();
        const tick = () => { n++; const t = performance.now() - t0; if (t < 2000) requestAnimationFrame(tick); else r(n / t * 1000); };
        requestAnimationFrame(tick); })));
      ms.push(await page.evaluate(() => window.skyport.frameMs()));
    }
    report(`web frame ${width}x${height}, ${name}`, median(ms), 'ms', `${median(rates).toFixed(0)} animation frames/s`);
    await context.close();
  }
}

try {
  await frames(browser, 'SwiftShader');
  if (process.env.DISPLAY) {
    const mesa = await launch(uncapped, { onDisplay: true });
    try { await frames(mesa, 'Mesa'); } finally { await mesa.close(); }
  }

  const cold = [];
  for (let i = 0; i < 3; i++) {  // a fresh profile each time: nothing cached
    const context = await browser.newContext({ viewport: { width: 844, height: 390 }, deviceScaleFactor: 1 });
    const page = await context.newPage();
    await page.goto(site.url);
    cold.push(await until(page, () => (window.skyport && window.skyport.firstFrameMs) || 'no frame yet', null,
      { timeout: 120000, what: 'the first frame' }));
    await context.close();
  }
  report('web cold start to first frame', cold.sort((a, b) => a - b)[1], 'ms', 'median of 3, from the navigation');
} finally {
  await browser.close();
  site.server.close();
}

let gz = 0;
for (const f of fs.readdirSync(dist)) gz += zlib.gzipSync(fs.readFileSync(path.join(dist, f)), { level: 9 }).length;
report('web download, gzipped', gz / 1048576, 'MiB', 'target at most 4');
