// A fresh player on a phone, by touch alone: through the splash and the profile to the menu, into a
// free flight, the engine held, the throttle pushed, the stick pulled, and the plane above 50 m.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { launch, startServer, phone, sleep, expectGame, centreOf, tapWidget, shotPath } from './harness.mjs';

let browser, site;
before(async () => { browser = await launch(); site = await startServer(); });
after(async () => { await browser?.close(); site?.server.close(); });

const menu = '/canvasMenu/menuPanel';
const plane = '/GameManager>GameManager.activeJet';

for (const dpr of [3, 1]) {
  test(`touch take-off at 844x390, device pixel ratio ${dpr}`, { timeout: 900000 }, async () => {
    const { page, problems, touch, context } = await phone(browser, dpr);
    await page.goto(site.url);
    await expectGame(page, 'expect /ProfileManager/ProfilePanel active == true', 90000);
    // The canvas fills the window at the device's pixel ratio.
    const size = await page.evaluate(() => [document.getElementById('canvas').width, document.getElementById('canvas').height]);
    assert.deepEqual(size, [844 * dpr, 390 * dpr]);
    await tapWidget(page, touch, '/ProfileManager/ProfilePanel/saveAvatar');
    await tapWidget(page, touch, '/ProfileManager/CompanyLogoPanel/saveLogo');
    await tapWidget(page, touch, `${menu}/charSelectionPanel/mainMenu/Card/PlayBtn`);
    await tapWidget(page, touch, `${menu}/charSelectionPanel/Pilots/menuPlayBtn`);
    await expectGame(page, 'expect /canvasFakeLoading/fakeLoading active == true', 10000);
    await expectGame(page, 'expect /canvasFakeLoading/fakeLoading active == false');
    await tapWidget(page, touch, `${menu}/modeSelectionPanel/StoryModeBtn`);
    await expectGame(page, 'expect /Player active == true', 60000);
    await tapWidget(page, touch, '/canvasUI/freeFlightPanel/FreeFlightBtn');
    await tapWidget(page, touch, '/canvasUI/planesPanel/Buttons/jetPlayBtn');
    await expectGame(page, 'expect /canvasPlane active == true');

    // Hold ENGINE through its count, then push the throttle all the way and pull the stick back.
    const engine = await centreOf(page, '/canvasPlane/EngineButton');
    await touch.start(1, engine.x, engine.y);
    await expectGame(page, 'expect /GameManager GameManager.engineStrted == true', 30000);
    await touch.end(1);
    const throttle = await centreOf(page, '/canvasPlane/ThrottleSlider');
    const [tx, ty, tw, th] = throttle.rect;
    const vertical = th > tw;
    await touch.start(2, vertical ? throttle.x : tx + 2, vertical ? ty + th - 2 : throttle.y);
    for (let i = 1; i <= 10; i++)
      await touch.move(2, vertical ? throttle.x : tx + 2 + (tw - 4) * i / 10, vertical ? ty + th - 2 - (th - 4) * i / 10 : throttle.y);
    await touch.end(2);
    await expectGame(page, 'expect /canvasPlane/ThrottleSlider Slider.value > 0.95', 5000);
    await expectGame(page, `expect ${plane} AeroplaneController.ForwardSpeed > 40`, 240000);
    const stick = await centreOf(page, '/canvasPlane/Joystick');
    await touch.start(3, stick.x, stick.y);
    for (let i = 1; i <= 5; i++) await touch.move(3, stick.x, stick.y + stick.rect[3] * 0.08 * i);
    await expectGame(page, `expect ${plane} AeroplaneController.Altitude > 50`, 240000);
    await touch.end(3);
    await page.screenshot({ path: shotPath(`flight-dpr${dpr}.png`) });
    assert.deepEqual(problems, []);
    await context.close();
  });
}
