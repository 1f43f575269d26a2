// Saves that survive the browser: a plane bought, the page loaded again, the plane still owned; a
// second tab on the same site plays without saving and says so.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { launch, startServer, phone, until, expectGame, tapWidget } from './harness.mjs';

// The desktop game, for reading what the browser stored.
const nativeGame = process.env.SKYPORT_NATIVE ||
  path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../../build/release/skyport');

let browser, site;
before(async () => { browser = await launch(); site = await startServer(); });
after(async () => { await browser?.close(); site?.server.close(); });

const stored = (page) => page.evaluate(() => window.skyport.stored);

// The data folder's files as the browser keeps them in IndexedDB (not the running game's memory):
// { path inside the folder: bytes }.
const dataFolder = '/home/web_user/.local/share/skyport';
const persistedFiles = (page) => page.evaluate(async (folder) => {
  const db = await new Promise((ok, fail) => {
    const r = indexedDB.open(folder);
    r.onsuccess = () => ok(r.result);
    r.onerror = () => fail(r.error);
  });
  const files = {};
  await new Promise((ok, fail) => {
    const cursor = db.transaction(['FILE_DATA'], 'readonly').objectStore('FILE_DATA').openCursor();
    cursor.onsuccess = () => {
      const c = cursor.result;
      if (!c) return ok();
      if (c.value.contents) files[c.key.slice(folder.length + 1)] = Array.from(c.value.contents);
      c.continue();
    };
    cursor.onerror = () => fail(cursor.error);
  });
  db.close();
  return files;
}, dataFolder);

test('a purchase survives a reload', { timeout: 480000 }, async () => {
  const { page, problems, touch, context } = await phone(browser, 1);
  await page.goto(`${site.url}?args=${encodeURIComponent('--start story 0 --pref TotalCoins=15000')}`);
  await expectGame(page, 'expect /canvasUI/freeFlightPanel active == true', 90000);
  await tapWidget(page, touch, '/canvasUI/freeFlightPanel/FreeFlightBtn');
  await tapWidget(page, touch, '/canvasUI/planesPanel/List/Content/Plane2');
  const storedBefore = await stored(page);
  await tapWidget(page, touch, '/canvasUI/planesPanel/Buttons/jetLockBtn');
  await expectGame(page, 'expect pref Jet2 == "Unlocked"', 10000);
  await until(page, (n) => window.skyport.stored > n || `stored ${window.skyport.stored}`, storedBefore,
    { timeout: 20000, what: 'the saves stored in the browser' });

  // The stored files keep the desktop's formats: the desktop game's progress command reads a copy.
  const copy = fs.mkdtempSync(path.join(os.tmpdir(), 'skyport-web-saves-'));
  try {
    for (const [name, bytes] of Object.entries(await persistedFiles(page))) {
      fs.mkdirSync(path.dirname(path.join(copy, name)), { recursive: true });
      fs.writeFileSync(path.join(copy, name), Buffer.from(bytes));
    }
    const progress = JSON.parse(execFileSync(nativeGame, ['progress', '--data-dir', copy]).toString());
    assert.equal(progress.preferences.keys.Jet2, 'Unlocked', JSON.stringify(progress.preferences));
    for (const [name, record] of Object.entries(progress.records))
      assert.ok(['ok', 'missing'].includes(record.status), `${name}: ${JSON.stringify(record)}`);
  } finally {
    fs.rmSync(copy, { recursive: true, force: true });
  }

  await page.goto(site.url);  // loaded again without --pref: only what the browser kept
  await expectGame(page, 'expect pref Jet2 == "Unlocked"', 90000);
  await expectGame(page, 'expect pref TotalCoins == 0', 1000);
  assert.deepEqual(problems, []);
  await context.close();
});

test('a second tab plays without saving and says so', { timeout: 480000 }, async () => {
  const { page, context } = await phone(browser, 1);
  await page.goto(`${site.url}?args=${encodeURIComponent('--start free-flight')}`);
  await expectGame(page, 'expect /canvasPlane active == true', 90000);
  const second = await context.newPage();
  await second.goto(`${site.url}?args=${encodeURIComponent('--start free-flight')}`);
  await until(second, () => (window.skyport && window.skyport.check && !window.skyport.check('expect /canvasPlane active == true'))
    || 'not flying', null, { timeout: 90000, what: 'the second tab flying' });
  const lines = await second.evaluate(() => window.skyport.lines);
  assert.ok(lines.some((l) => l.includes('another game is using the data folder')), lines.join('\n'));
  const firstLines = await page.evaluate(() => window.skyport.lines);
  assert.ok(!firstLines.some((l) => l.includes('another game')), firstLines.join('\n'));
  await context.close();
});
