// A phone takes the GL context away and gives it back: the level runs on through the loss (the
// engine held during it starts), and after the restore the same level is drawn again, no reload.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { launch, startServer, phone, sleep, until, expectGame, centreOf, shotPath } from './harness.mjs';

let browser, site;
before(async () => { browser = await launch(); site = await startServer(); });
after(async () => { await browser?.close(); site?.server.close(); });

test('a lost WebGL context is survived and the level drawn again', { timeout: 480000 }, async () => {
  const { page, problems, touch } = await phone(browser, 1);
  let navigations = 0;
  page.on('framenavigated', (f) => { if (f === page.mainFrame()) navigations++; });
  await page.goto(`${site.url}?args=${encodeURIComponent('--start free-flight')}`);
  await expectGame(page, 'expect /canvasPlane active == true', 90000);
  const before = await page.screenshot();

  await page.evaluate(() => {
    const gl = document.getElementById('canvas').getContext('webgl2');
    window.loseContextForTest = gl.getExtension('WEBGL_lose_context');
    window.loseContextForTest.loseContext();
  });
  const engine = await centreOf(page, '/canvasPlane/EngineButton');
  await touch.start(1, engine.x, engine.y);  // the count runs while nothing can be drawn
  await expectGame(page, 'expect /GameManager GameManager.engineStrted == true', 30000);
  await touch.end(1);
  const lost = await page.screenshot();
  await page.evaluate(() => window.loseContextForTest.restoreContext());
  await until(page, () => window.skyport.lines.some((l) => l.includes('GL context is back')) || 'not back');
  await sleep(1000);
  const after = await page.screenshot({ path: shotPath('context-restored.png') });

  assert.equal(navigations, 1, 'the page was not loaded again');
  await expectGame(page, 'expect /canvasPlane active == true', 1000);
  assert.notDeepEqual(after, lost, 'something is drawn after the restore');
  assert.ok(after.length > before.length / 2, 'the restored picture is a scene, not a blank');
  assert.deepEqual(problems, []);
});
