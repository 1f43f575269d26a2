// The page as a site: the command line from the address and the game's exit code and lines on
// window.skyport; installable (manifest, icons) and playable offline once visited.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { launch, phone, until, expectGame, tapWidget, dist } from './harness.mjs';
import { serve } from './serve.mjs';

let browser;
before(async () => { browser = await launch(); });
after(async () => { await browser?.close(); });

// The built site plus the given files, served from a folder of its own.
async function siteWith(files = {}) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'skyport-site-'));
  for (const f of fs.readdirSync(dist)) fs.symlinkSync(path.join(dist, f), path.join(dir, f));
  for (const [name, text] of Object.entries(files)) fs.writeFileSync(path.join(dir, name), text);
  const site = await serve(dir, 0);
  let open = true;
  const close = () => {
    if (!open) return;
    open = false;
    site.server.closeAllConnections();
    site.server.close();
    fs.rmSync(dir, { recursive: true });
  };
  return { ...site, close };
}

const exitOf = (page) => until(page, () => (window.skyport && window.skyport.exitCode !== null ? { code: window.skyport.exitCode } : 'running'),
  null, { timeout: 90000, what: 'the game ending' }).then((r) => r.code);

test('?args= runs the command line: scripts fetched beside the page, errors as on the desktop', { timeout: 480000 }, async () => {
  const site = await siteWith({
    'pass.sky': 'frames 2\nexpect /canvasPlane active == true\n',
    'fail.sky': 'frames 2\nexpect /canvasPlane active == false\n',
  });
  const { context, page } = await phone(browser, 1);
  after(() => site.close());
  const cases = [
    { args: '--start free-flight --script pass.sky', code: 0 },
    { args: '--start free-flight --script fail.sky', code: 1, line: /fail\.sky:2: expect \/canvasPlane active == false/ },
    { args: '--start free-flight --plane 99', code: 2, line: /^skyport: --plane 99: there is no such plane/ },
    { args: '--no-such-flag', code: 2, line: /^skyport: / },
    { args: '--script missing.sky', code: 2, line: /cannot (fetch|read) script/ },
  ];
  for (const c of cases) {
    await page.goto(`${site.url}?args=${encodeURIComponent(c.args)}`);
    assert.equal(await exitOf(page), c.code, c.args);
    const lines = await page.evaluate(() => window.skyport.lines);
    if (c.line) assert.ok(lines.some((l) => c.line.test(l)), `${c.args}: ${lines.join(' | ')}`);
  }
  await context.close();
});

test('installable, and a second visit plays with the server gone', { timeout: 480000 }, async () => {
  const site = await siteWith();
  after(() => site.close());
  const { context, page } = await phone(browser, 1);
  await page.goto(site.url);
  const manifest = await (await fetch(new URL('manifest.webmanifest', site.url))).json();
  assert.equal(manifest.display, 'fullscreen');
  assert.equal(manifest.orientation, 'landscape');
  for (const icon of manifest.icons) {
    const r = await fetch(new URL(icon.src, site.url));
    assert.equal(r.headers.get('content-type'), 'image/png', icon.src);
  }
  await until(page, () => navigator.serviceWorker.ready.then(() => !!navigator.serviceWorker.controller || 'no controller'),
    null, { timeout: 60000, what: 'the service worker' });
  await expectGame(page, 'expect /ProfileManager/ProfilePanel active == true', 90000);

  site.close();  // the network to the server cut
  await context.setOffline(true);
  await page.reload();
  await expectGame(page, 'expect /ProfileManager/ProfilePanel active == true', 90000);
  await context.close();
});

test('a page sent to the background pauses the flight; a phone held upright is asked to turn', { timeout: 480000 }, async () => {
  const site = await siteWith();
  after(() => site.close());
  const { context, page, problems } = await phone(browser, 1);
  await page.goto(`${site.url}?args=${encodeURIComponent('--start free-flight')}`);
  await expectGame(page, 'expect /canvasPlane active == true', 90000);
  await expectGame(page, 'expect /canvasPause/pausePanel active == false', 1000);
  // What a phone does to a page it puts away: hidden, and a visibilitychange.
  await page.evaluate(() => {
    Object.defineProperty(document, 'hidden', { configurable: true, get: () => true });
    Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => 'hidden' });
    document.dispatchEvent(new Event('visibilitychange'));
  });
  await expectGame(page, 'expect /canvasPause/pausePanel active == true', 20000);
  await expectGame(page, 'expect /canvasTurnSideways/Page active == false', 1000);
  await page.setViewportSize({ width: 390, height: 844 });
  await expectGame(page, 'expect /canvasTurnSideways/Page active == true', 20000);
  assert.deepEqual(problems, []);
  await context.close();
});

test("the profile's name field takes a phone keyboard's text and backspace", { timeout: 480000 }, async () => {
  const site = await siteWith();
  after(() => site.close());
  const { context, page, touch, problems } = await phone(browser, 1);
  await page.goto(site.url);
  await expectGame(page, 'expect /ProfileManager/ProfilePanel active == true', 90000);
  const field = '/ProfileManager/ProfilePanel/PlayerName';
  await tapWidget(page, touch, field);
  await until(page, () => document.activeElement?.id === 'text' || 'not focused', null, { timeout: 10000, what: 'the keyboard field' });
  // A phone's keyboard sends text without key events, and its backspace as a deletion.
  await page.keyboard.insertText('Ann');
  await expectGame(page, `expect ${field} text == "Ann"`, 10000);
  await page.keyboard.press('Backspace');
  await expectGame(page, `expect ${field} text == "An"`, 10000);
  await page.keyboard.insertText('é');
  await expectGame(page, `expect ${field} text == "Ané"`, 10000);
  assert.deepEqual(problems, []);
  await context.close();
});
