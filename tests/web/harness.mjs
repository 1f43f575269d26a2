// What the page tests share: the built site served on 127.0.0.1, the machine's chromium driven by
// playwright-core (headless, WebGL 2 on SwiftShader), a phone's viewport, touches at screen points.
import { chromium } from 'playwright-core';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { serve } from './serve.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
export const dist = process.env.SKYPORT_WEB_DIST || path.resolve(here, '../../build/web/dist');
export const shots = process.env.SKYPORT_WEB_SHOTS || path.resolve(here, '../../build/web/shots');

// CHROMIUM names the browser; otherwise the first chromium on PATH.
function findChromium() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const name of ['chromium', 'chromium-browser']) {
    try { return execFileSync('sh', ['-c', `command -v ${name}`]).toString().trim(); } catch { /* next */ }
  }
  throw new Error('no chromium on PATH (scripts/bootstrap-web installs it; CHROMIUM=... names another)');
}

// The browser: its own empty profile each launch, no calls home (the machine may have no network).
// WebGL 2 on SwiftShader, headless; `onDisplay` instead draws with the display's GL (Mesa's
// software rasteriser under Xvfb), in a window there.
export async function launch(extraArgs = [], { onDisplay = false } = {}) {
  const gl = onDisplay ? ['--use-angle=gl', '--ozone-platform=x11'] : ['--enable-unsafe-swiftshader', '--use-angle=swiftshader'];
  return chromium.launch({
    executablePath: findChromium(), headless: !onDisplay,
    args: [...gl, '--ignore-gpu-blocklist',
      '--disable-background-networking', '--disable-component-update', '--no-first-run', '--disable-sync',
      '--disable-quic', ...extraArgs],
  });
}

export async function startServer() { return serve(dist, 0); }

// A phone held sideways: 844×390 CSS pixels, touch only.
export async function phone(browser, dpr = 3, options = {}) {
  const context = await browser.newContext({ viewport: { width: 844, height: 390 }, deviceScaleFactor: dpr,
    hasTouch: true, isMobile: true, ...options });
  const page = await context.newPage();
  const problems = [];
  page.on('console', (m) => { if (m.type() === 'error') problems.push(`console: ${m.text()}`); });
  page.on('pageerror', (e) => problems.push(`page error: ${e.message}`));
  const cdp = await context.newCDPSession(page);
  return { context, page, problems, touch: new Touch(cdp) };
}

// Fingers on the glass, in CSS pixels from the top left.
class Touch {
  constructor(cdp) { this.cdp = cdp; this.down = new Map(); }
  async send(type) {
    const touchPoints = [...this.down].map(([id, [x, y]]) => ({ x, y, id, radiusX: 4, radiusY: 4, force: 1 }));
    await this.cdp.send('Input.dispatchTouchEvent', { type, touchPoints });
  }
  async start(id, x, y) { this.down.set(id, [x, y]); await this.send('touchStart'); }
  async move(id, x, y) { this.down.set(id, [x, y]); await this.send('touchMove'); }
  async end(id) { this.down.delete(id); await this.send('touchEnd'); }
  async tap(x, y) { await this.start(9, x, y); await sleep(60); await this.end(9); }
}

export const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// Waits until `fn` in the page gives a truthy value; the last value on time out in the error.
export async function until(page, fn, arg, { timeout = 60000, what = 'the page' } = {}) {
  const end = Date.now() + timeout;
  let last;
  while (Date.now() < end) {
    last = await page.evaluate(fn, arg).catch((e) => `evaluate failed: ${e.message}`);
    if (last === true || (last && typeof last !== 'string')) return last;
    await sleep(200);
  }
  throw new Error(`${what}: timed out (${typeof last === 'string' ? last : JSON.stringify(last)})`);
}

// Waits for an automation expect line to hold in the running game.
export async function expectGame(page, line, timeout = 60000) {
  return until(page, (l) => (window.skyport && window.skyport.check ? window.skyport.check(l) || true : 'not started'),
    line, { timeout, what: line }).then(() => true);
}

// The middle of a widget on the screen, once it is showing.
export async function centreOf(page, objectPath, timeout = 60000) {
  const r = await until(page, (p) => window.skyport && window.skyport.rect && window.skyport.rect(p), objectPath,
    { timeout, what: `${objectPath} on screen` });
  return { x: r[0] + r[2] / 2, y: r[1] + r[3] / 2, rect: r };
}

export async function tapWidget(page, touch, objectPath) {
  const c = await centreOf(page, objectPath);
  await touch.tap(c.x, c.y);
  return c;
}

export function shotPath(name) {
  fs.mkdirSync(shots, { recursive: true });
  return path.join(shots, name);
}
