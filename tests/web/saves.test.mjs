// Saves that survive the browser: a plane bought, the page loaded again, the plane still owned; a
// second tab on the same site plays without saving and says so.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { launch, startServer, phone, until, expectGame, tapWidget } from './harness.mjs';

let browser, site;
before(async () => { browser = await launch(); site = await startServer(); });
after(async () => { await browser?.close(); site?.server.close(); });

const stored = (page) => page.evaluate(() => window.skyport.stored);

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
