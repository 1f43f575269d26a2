// The browser build's figures (make bench-web): the game's own time per frame of the airport in a
// free flight in headless Chromium at 844x390 and 1280x720 (Chromium's 60 Hz cap lifted where its
// flags allow), the cold start of the page to its first frame, and the bytes a phone downloads
// gzipped. Prints one line per figure; the native figures come from skyport_bench beside it.
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';
import { launch, startServer, sleep, until, expectGame, dist } from './harness.mjs';

const site = await startServer();
const browser = await launch(['--disable-gpu-vsync', '--disable-frame-rate-limit']);
const figures = [];
const report = (name, value, unit, note = '') => {
  figures.push({ name, value, unit });
  console.log(`${name.padEnd(34)} ${value.toFixed(2).padStart(9)} ${unit}${note ? `  (${note})` : ''}`);
};

try {
  for (const [width, height] of [[844, 390], [1280, 720]]) {
    const context = await browser.newContext({ viewport: { width, height }, deviceScaleFactor: 1 });
    const page = await context.newPage();
    await page.goto(`${site.url}?args=${encodeURIComponent('--start free-flight')}`);
    await expectGame(page, 'expect /canvasPlane active == true', 120000);
    await sleep(3000);  // glyphs and meshes reach the GPU
    await page.evaluate(() => window.skyport.frameMs());
    const t0 = await page.evaluate(() => performance.now());
    const frames0 = await page.evaluate(() => new Promise((r) => { let n = 0; const end = performance.now() + 5000;
      const tick = () => { n++; if (performance.now() < end) requestAnimationFrame(tick); else r(n); }; requestAnimationFrame(tick); }));
    const secs = ((await page.evaluate(() => performance.now())) - t0) / 1000;
    report(`web frame ${width}x${height}`, await page.evaluate(() => window.skyport.frameMs()), 'ms', `${(frames0 / secs).toFixed(0)} animation frames/s`);
    await context.close();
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
