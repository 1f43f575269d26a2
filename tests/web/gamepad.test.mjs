// A game controller through the browser's Gamepad API, reported as a browser reports a known pad
// ("standard" mapping: the triggers are analog buttons 6 and 7, the sticks axes 0 to 3): A holds
// the engine, the triggers move the throttle by how far they are pulled, the stick lifts the plane.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { launch, startServer, phone, expectGame, sleep } from './harness.mjs';

let browser, site;
before(async () => { browser = await launch(); site = await startServer(); });
after(async () => { await browser?.close(); site?.server.close(); });

// The page's navigator.getGamepads() gives this pad once it is plugged in; every change of it gets
// a new timestamp, as a browser's own pads do.
function fakePad() {
  const pad = {
    id: 'Test pad (STANDARD GAMEPAD Vendor: 045e Product: 028e)', index: 0, connected: false,
    mapping: 'standard', timestamp: 0, axes: [0, 0, 0, 0],
    buttons: Array.from({ length: 17 }, () => ({ pressed: false, touched: false, value: 0 })),
  };
  Object.defineProperty(navigator, 'getGamepads', { configurable: true, value: () => (pad.connected ? [pad] : []) });
  window.testPad = {
    plug() {
      pad.connected = true;
      pad.timestamp = performance.now();
      const e = new Event('gamepadconnected');
      Object.defineProperty(e, 'gamepad', { value: pad });
      window.dispatchEvent(e);
    },
    // A button's value (0..1): pressed past the browser's threshold, as a trigger is reported.
    button(i, value) { pad.buttons[i] = { pressed: value > 0.12, touched: value > 0, value }; pad.timestamp = performance.now(); },
    axis(i, value) { pad.axes[i] = value; pad.timestamp = performance.now(); },
  };
}

const A = 0, LT = 6, RT = 7, LEFT_Y = 1;
const plane = '/GameManager>GameManager.activeJet';
const throttle = '/canvasPlane/ThrottleSlider Slider.value';

test('a standard gamepad starts the engine, opens the throttle by its trigger and takes off', { timeout: 900000 }, async () => {
  const { page, problems, context } = await phone(browser, 1);
  await page.addInitScript(fakePad);
  await page.goto(`${site.url}?args=${encodeURIComponent('--start free-flight --plane 0')}`);
  await expectGame(page, 'expect /canvasPlane active == true', 90000);
  await page.evaluate(() => window.testPad.plug());
  // A player presses after plugging in: let the game's frames take the new pad up first (a press
  // already down when the pad is first seen is its resting state, not a press).
  await page.evaluate(() => new Promise((done) => {
    let frames = 3;
    const next = () => (--frames ? requestAnimationFrame(next) : done());
    requestAnimationFrame(next);
  }));
  const pad = (what, i, v) => page.evaluate(([w, i, v]) => window.testPad[w](i, v), [what, i, v]);

  await pad('button', A, 1);
  await expectGame(page, 'expect /GameManager GameManager.engineStrted == true', 60000);
  await pad('button', A, 0);
  await expectGame(page, `expect ${throttle} == 0`, 1000);

  // Both triggers held, the right further: the throttle opens by the difference. Read as buttons
  // (both "pressed") they would cancel out and the throttle would not move.
  await pad('button', RT, 1);
  await pad('button', LT, 0.6);
  await expectGame(page, `expect ${throttle} > 0.2`, 60000);
  await pad('button', LT, 0);
  await expectGame(page, `expect ${throttle} > 0.99`, 60000);
  await pad('button', RT, 0);
  await sleep(500);
  await expectGame(page, `expect ${throttle} > 0.99`, 1000);

  await expectGame(page, `expect ${plane} AeroplaneController.ForwardSpeed > 40`, 240000);
  // Down on the stick is a positive axis 1 in the browser: pulled back, the nose comes up.
  await pad('axis', LEFT_Y, 0.6);
  await expectGame(page, 'expect /canvasPlane/Joystick Joystick.axes == 0,-0.6', 10000);
  await expectGame(page, `expect ${plane} AeroplaneController.Altitude > 50`, 240000);
  assert.deepEqual(problems, []);
  await context.close();
});
