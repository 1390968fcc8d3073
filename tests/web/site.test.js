// The site in headless Chromium, played as a person plays it: a whole quiz by clicks and keys, bonuses claimed and
// declined, the result window's score, the page after each way out and a new start from it, the menu, minimising,
// a drag by the title bar, and the accented capitals drawn whole.
//
//   node --test site.test.js      with KVIRBEL_SITE (build-web/site), KVIRBEL_DESIGNED (the designed questionnaire
//                                 as JSON) and KVIRBEL_CHROMIUM (the browser) set, from the folder of node_modules
'use strict';

const { test, before, after } = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const http = require('node:http');
const path = require('node:path');
const { chromium } = require('playwright-core');
const { decodePng } = require('./png.js');
const { siteFile, contentType, chromiumArguments } = require('./host.js');

const site = process.env.KVIRBEL_SITE;
const designed = JSON.parse(fs.readFileSync(process.env.KVIRBEL_DESIGNED, 'utf8'));
let server;
let address;
let browser;

// The about window's layout as the program carries it, and the same with a property that no window has.
const goodLayoutLine = Buffer.from("  Caption = 'Kvirbel 3.0 About:'");
const brokenLayoutLine = Buffer.from("  Captoin = 'Kvirbel 3.0 About:'");

// The site as a static host serves it, on the loopback address only; under /broken/ the same site with a program
// whose about window's layout does not load.
before(async () => {
  server = http.createServer((request, response) => {
    let name = decodeURIComponent(new URL(request.url, 'http://localhost').pathname);
    const broken = name.startsWith('/broken/');
    if (broken) name = name.slice('/broken'.length);
    const file = siteFile(site, name);
    if (!file) {
      response.writeHead(404).end();
      return;
    }
    response.writeHead(200, { 'Content-Type': contentType(file) });
    if (broken && file.endsWith('.wasm')) {
      const image = fs.readFileSync(file);
      const at = image.indexOf(goodLayoutLine);
      brokenLayoutLine.copy(image, at);
      response.end(image);
      return;
    }
    fs.createReadStream(file).pipe(response);
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  address = `http://127.0.0.1:${server.address().port}/`;
  browser = await chromium.launch({
    executablePath: process.env.KVIRBEL_CHROMIUM,
    args: chromiumArguments,
  });
});

after(async () => {
  if (browser) await browser.close();
  if (server) server.close();
});

async function openSite(folder = '') {
  const page = await browser.newPage({ viewport: { width: 1024, height: 768 } });
  const failures = [];
  page.on('pageerror', (error) => failures.push(String(error)));
  await page.goto(address + folder);
  if (!folder) await page.locator('.window.lit', { hasText: 'Készen állok!' }).waitFor();
  return { page, failures };
}

// The window of that caption, the frame element.
function windowOf(page, caption) {
  const exact = new RegExp('^' + caption.replace(/[.*+?^${}()|[\]\\]/g, '\\$&') + '$');
  return page.locator('.window').filter({ has: page.locator('.title .caption', { hasText: exact }) });
}

async function litCaption(page) {
  return page.locator('.window.lit .title .caption').textContent();
}

// A label's text box as the page shows it: the label's size, the characters of each line (the spaces at a break
// left out), and each line's width as the common part laid it out (its element's) and as Chromium draws its text.
async function textBoxOf(label) {
  return label.evaluate((element) => {
    const lines = [...element.querySelectorAll('.line')].map((line) => {
      const text = line.firstChild;
      const range = document.createRange();
      range.selectNodeContents(text);
      const scale = line.getBoundingClientRect().width / line.offsetWidth || 1;
      return { characters: [...text.textContent].length, laidOut: parseFloat(line.style.width),
               drawn: range.getBoundingClientRect().width / scale };
    });
    return { size: [element.offsetWidth, element.offsetHeight], lines };
  });
}

// The shared table's row for the label's text, held against the page: the same size and the same line breaks as
// every other build, and each line drawn as wide as it was laid out, within the table's tolerance.
async function assertTextBox(label, row, what) {
  const box = await textBoxOf(label);
  assert.deepEqual(box.size, row.size, `${what}: the label's size`);
  assert.deepEqual(box.lines.map((line) => line.characters), row.lines, `${what}: the characters of each line`);
  for (const line of box.lines) {
    assert.ok(Math.abs(line.drawn - line.laidOut) <= designed.width_tolerance,
              `${what}: a line drawn ${line.drawn} px wide, laid out ${line.laidOut} px wide`);
  }
}

function textBoxRow(label, source, index) {
  const row = designed.text_boxes.find((each) => each.label === label && each.source === source && each.index === index);
  assert.ok(row, `a row of the text boxes' table for ${label}, ${source} ${index}`);
  return row;
}

test('a whole quiz by clicks and keys ends with the score of its answers and bonuses', async () => {
  const { page, failures } = await openSite();
  const main = windowOf(page, 'Kvirbel');
  assert.equal(await litCaption(page), 'Kvirbel');
  await main.getByRole('button', { name: 'Készen állok!' }).click();

  const question = main.locator('.label').filter({ hasText: designed.questions[0][0] });
  await question.waitFor();
  let expected = 0;
  let claimed = 0;
  let declined = 0;
  let lastClaimed = false;
  for (let position = 0; position < designed.questions.length; ++position) {
    const [text, weight] = designed.questions[position];
    assert.equal(await main.locator('.label:visible').filter({ hasText: text }).count(), 1,
                 `question ${position} is shown: ${text}`);
    await assertTextBox(main.locator('.label:visible').filter({ hasText: text }),
                        textBoxRow('Form1.Label1', 'Question', position), `question ${position}`);
    // Yes to three of every four questions, by click, by Alt with the mnemonic and by Enter on the focused
    // button in turn; no to the rest.
    const yes = position % 4 !== 3;
    if (yes) expected += weight;
    const button = main.getByRole('button', { name: yes ? 'Igen' : 'Nem' });
    if (position % 3 === 0) {
      await button.click();
    } else if (position % 3 === 1) {
      await page.keyboard.press(yes ? 'Alt+I' : 'Alt+N');
    } else {
      await button.focus();
      await page.keyboard.press('Enter');
    }
    const bonus = windowOf(page, 'BONUS!');
    if (await bonus.isVisible()) {
      assert.equal(await litCaption(page), 'BONUS!', 'the bonus window is in front and active');
      assert.ok(yes, `a bonus after a yes only, at ${position}`);
      const remark = bonus.locator('.label', { hasText: designed.bonus_remarks[String(position + 1)] });
      await remark.waitFor();
      // The remarks are the table's rows in the order of their questions.
      const remarks = Object.keys(designed.bonus_remarks).map(Number).sort((a, b) => a - b);
      await assertTextBox(remark, textBoxRow('Form5.Label2', 'Remark', remarks.indexOf(position + 1)),
                          `the bonus remark after question ${position}`);
      await assertTextBox(bonus.locator('.label', { hasText: 'BONUS!!!' }), textBoxRow('Form5.Label1', 'Layout', 0),
                          'the bonus window\'s title');
      if (claimed + declined === 0) {
        // Maximised, the bonus window fills the desktop, its border just off it; the same button, Restore now,
        // gives it back its place and size.
        const placed = await bonus.boundingBox();
        await bonus.getByRole('button', { name: 'Maximise' }).click();
        const desktop = await page.locator('#desktop').boundingBox();
        assert.deepEqual(await bonus.boundingBox(), { x: desktop.x - 4, y: desktop.y - 4, width: desktop.width + 8,
                                                      height: desktop.height + 8 });
        await bonus.getByRole('button', { name: 'Restore' }).click();
        assert.deepEqual(await bonus.boundingBox(), placed);
      }
      // Declined and claimed by turns. The last bonus comes after the last answer, with the result window already
      // up behind it: claimed, it counts in the score that the result window shows once it is active again.
      if ((claimed + declined) % 2 === 1) {
        await bonus.getByRole('button', { name: 'Jaja, megvolt!' }).click();
        ++claimed;
        expected += designed.bonus_points;
        lastClaimed = position === designed.questions.length - 1;
      } else {
        await bonus.getByRole('button', { name: 'Ez kimaradt!' }).click();
        ++declined;
      }
      await bonus.waitFor({ state: 'hidden' });
    }
  }
  assert.ok(claimed > 0 && declined > 0, 'bonuses were claimed and declined');
  assert.ok(lastClaimed, 'the last bonus, after the last answer, was claimed');

  const result = windowOf(page, 'Eredmény');
  await result.waitFor();
  assert.equal(await litCaption(page), 'Eredmény');
  // Its words around the verdict and the score, as their layout gives them.
  for (const [name, caption] of [['Label1', 'Kiértékelés:'], ['Label3', 'A te züllöttséged értéke:'],
                                 ['Label5', 'pont.']]) {
    await assertTextBox(result.locator('.label').filter({ hasText: new RegExp(`^${caption}$`) }),
                        textBoxRow(`Form4.${name}`, 'Layout', 0), `the result window's "${caption}"`);
  }
  const score = result.locator('.label').filter({ hasText: /^\d+$/ });
  assert.equal(await score.textContent(), String(expected));
  // The score is whole on the screen: its box holds its text, and no other label covers it.
  const box = await score.boundingBox();
  const text = await score.locator('.line').boundingBox();
  assert.ok(text.x >= box.x && text.x + text.width <= box.x + box.width + 0.5, 'the score fits its box');

  // Acknowledged, the result goes and the main window's activation ends the program: the page says so.
  await result.getByRole('button', { name: 'Ok' }).click();
  await page.locator('#ended').waitFor();
  assert.equal(await page.locator('.window').count(), 0, 'no window is left on the page');
  await page.getByRole('button', { name: 'Start Kvirbel again' }).click();
  await page.locator('.window.lit', { hasText: 'Készen állok!' }).waitFor();
  assert.deepEqual(failures, []);
  await page.close();
});

// The positions of the questions whose Yes answers add up to the score, none at all for 0; null where no answers do.
function answersFor(score) {
  // Of the first n questions, the positions that reach each sum, by the sums reached before.
  let reached = new Map([[0, []]]);
  designed.questions.forEach(([, weight], position) => {
    const next = new Map(reached);
    for (const [sum, positions] of reached)
      if (sum + weight <= score && !next.has(sum + weight)) next.set(sum + weight, [...positions, position]);
    reached = next;
  });
  return reached.get(score) || null;
}

test('the result window shows each band\'s verdict and the scores with the table\'s text boxes', async () => {
  const { page, failures } = await openSite();
  // Each verdict's row by the score it is written for (the lowest band's, below every score there is, by 0, which is
  // in that band too), and the score rows that a run reaches: every bonus declined, the scores lie between 0 and the
  // weight of every question. A score below 0 or above the highest, and the layout's own captions that a run never
  // shows, are held by the window layer's own test programs.
  const verdicts = designed.text_boxes.filter((row) => row.source === 'Verdict');
  const scores = designed.text_boxes.filter((row) => row.source === 'Score' && answersFor(row.index));
  const runs = new Map();
  for (const row of verdicts) runs.set(Math.max(row.index, 0), { verdict: row });
  for (const row of scores) runs.set(row.index, { ...runs.get(row.index), score: row });
  assert.ok(verdicts.length >= 8 && scores.length >= 3, 'the rows of the verdicts and of the reachable scores');
  const result = windowOf(page, 'Eredmény');
  const main = windowOf(page, 'Kvirbel');
  for (const [score, rows] of runs) {
    const yes = new Set(answersFor(score));
    await main.getByRole('button', { name: 'Készen állok!' }).click();
    for (let position = 0; position < designed.questions.length; ++position) {
      await page.keyboard.press(yes.has(position) ? 'Alt+I' : 'Alt+N');
      if (yes.has(position) && designed.bonus_remarks[String(position + 1)]) {
        const bonus = windowOf(page, 'BONUS!');
        await bonus.getByRole('button', { name: 'Ez kimaradt!' }).click();
        await bonus.waitFor({ state: 'hidden' });
      }
    }
    await result.waitFor();
    const label = result.locator('.label').filter({ hasText: /^-?\d+$/ });
    assert.equal(await label.textContent(), String(score));
    if (rows.score) await assertTextBox(label, rows.score, `the score ${score}`);
    if (rows.verdict) {
      // The verdict is the one label whose text its layout does not give.
      const verdict = result.locator('.label').filter({ hasNotText: /^(Kiértékelés:|A te züllöttséged értéke:|pont\.|-?\d+)$/ });
      await assertTextBox(verdict, rows.verdict, `the verdict for ${score}`);
    }
    await result.getByRole('button', { name: 'Ok' }).click();
    await page.getByRole('button', { name: 'Start Kvirbel again' }).click();
    await page.locator('.window.lit', { hasText: 'Készen állok!' }).waitFor();
  }
  assert.deepEqual(failures, []);
  await page.close();
});

test('accented capitals are drawn whole, the accessibility tree, and the close button ends the program', async () => {
  const { page, failures } = await openSite();
  // The credits' first line holds an accented capital at the very top of its box ("Írta"). Drawn clipped at the
  // box, as the label draws it, and drawn without the clip, the picture is the same: no part of a letter lies
  // outside.
  const credits = page.locator('.label:visible', { hasText: 'Írta' });
  await assertTextBox(credits, textBoxRow('Form1.Label3', 'Layout', 0), 'the credits');
  const box = await credits.boundingBox();
  const region = { x: box.x, y: box.y - 8, width: box.width, height: 8 + 40 };
  const clipped = await page.screenshot({ clip: region });
  await credits.evaluate((element) => { element.style.overflow = 'visible'; });
  const whole = await page.screenshot({ clip: region });
  assert.ok(clipped.equals(whole), 'the accents above the capitals lie inside the label');
  // And the accent is there: the first line's ink reaches above the plain capitals' height.
  const ink = await credits.locator('.line').first().evaluate((line) => {
    const context = document.createElement('canvas').getContext('2d');
    context.font = getComputedStyle(line).font;
    return [context.measureText('Í').actualBoundingBoxAscent, context.measureText('I').actualBoundingBoxAscent];
  });
  assert.ok(ink[0] > ink[1] + 2, `the acute stands above the capital (${ink})`);
  // A screen reader finds the window with its caption, its menu, its text and its buttons, each in its role.
  const tree = await windowOf(page, 'Kvirbel').ariaSnapshot();
  for (const line of ['- dialog "Kvirbel"', '- menubar', '- menuitem "Help"', '- menuitem "Exit"',
                      '- button "Készen állok!"', '- button "Minimise"', '- button "Close"',
                      '- text: "Kvirbel 3.0 Írta: Rokvan Király. A kérdések kitalálásában segítettek:']) {
    assert.ok(tree.includes(line), `${line} in\n${tree}`);
  }
  // The main window's close button ends the program as Exit does.
  await windowOf(page, 'Kvirbel').getByRole('button', { name: 'Close' }).click();
  await page.locator('#ended').waitFor();
  assert.deepEqual(failures, []);
  await page.close();
});

test('the menu, the help window, minimising and coming back, a drag by the title bar', async () => {
  const { page, failures } = await openSite();
  const main = windowOf(page, 'Kvirbel');
  const help = windowOf(page, 'Help:');
  // The Help list by its mnemonic, then its Help item by a click; twice, and still one help window.
  for (let time = 0; time < 2; ++time) {
    if (time > 0) {
      await main.locator('.title').click({ position: { x: 100, y: 8 } });
      assert.equal(await litCaption(page), 'Kvirbel', 'a click into a window activates it');
    }
    await page.keyboard.press('Alt+H');
    await main.getByRole('menuitem', { name: 'Help', exact: true }).last().click();
    await help.waitFor();
    assert.equal(await litCaption(page), 'Help:');
  }
  assert.equal(await help.count(), 1);
  await assertTextBox(help.locator('.label'), textBoxRow('Form2.Label1', 'Layout', 0), 'the help text');

  // The about window, below the list's separator, with its three texts; its Ok brings the help window back in front.
  await main.locator('.title').click({ position: { x: 100, y: 8 } });
  await page.keyboard.press('Alt+H');
  await main.getByRole('menuitem', { name: 'About' }).click();
  const about = windowOf(page, 'Kvirbel 3.0 About:');
  await about.waitFor();
  for (const [name, start] of [['Label1', 'Kvirbel 3.0 Írta'], ['Label2', '(c) 2003'], ['Label3', 'Ha tudnám']]) {
    await assertTextBox(about.locator('.label', { hasText: start }), textBoxRow(`Form3.${name}`, 'Layout', 0),
                        `the about window's "${start}"`);
  }
  await about.getByRole('button', { name: 'Ok, Rokvan Király !' }).click();
  await about.waitFor({ state: 'hidden' });

  // The main window's minimise button takes every window off the page; the taskbar's button brings them back,
  // with the window that was active.
  await main.getByRole('button', { name: 'Minimise' }).click();
  assert.ok(!(await main.isVisible()) && !(await help.isVisible()), 'every window has left the page');
  await page.locator('#task').click();
  assert.ok(await main.isVisible() && await help.isVisible(), 'every window is back');
  assert.equal(await litCaption(page), 'Kvirbel');
  assert.ok(await page.evaluate(() => document.activeElement.closest('.window.lit') !== null),
            'the keyboard focus is back in the active window, not on the taskbar\'s button');

  // Dragged by its title bar, the main window follows the pointer and uncovers the help window behind it.
  const before = await main.boundingBox();
  await page.mouse.move(before.x + 200, before.y + 10);
  await page.mouse.down();
  await page.mouse.move(before.x + 600, before.y + 40, { steps: 4 });
  await page.mouse.up();
  const after = await main.boundingBox();
  assert.deepEqual([after.x - before.x, after.y - before.y], [400, 30]);

  // Brought to the front by a click on its title, the help window's Ok hides it; Exit on the menu bar, by its
  // mnemonic in the main window, ends the program.
  await help.locator('.title').click();
  assert.equal(await litCaption(page), 'Help:');
  await help.getByRole('button', { name: 'Ok' }).click();
  await help.waitFor({ state: 'hidden' });
  assert.equal(await litCaption(page), 'Kvirbel');
  await page.keyboard.press('Alt+X');
  await page.locator('#ended').waitFor();
  // Nothing of the program runs on after its end: no timer, listener or animation frame in the next ten seconds.
  const session = await page.context().newCDPSession(page);
  await session.send('Performance.enable');
  const scriptTime = async () => (await session.send('Performance.getMetrics')).metrics
    .find((metric) => metric.name === 'ScriptDuration').value;
  const scriptBefore = await scriptTime();
  await page.waitForTimeout(10000);
  assert.equal(await scriptTime(), scriptBefore, 'no script ran after the end');
  assert.deepEqual(failures, []);
  await page.close();
});

// Where the keyboard is in the main window's menu: the bar's entry and the list's item highlighted, whether the list
// is shown, what the bar names to a screen reader as its active item, and which element has the focus.
async function menuOf(page) {
  return windowOf(page, 'Kvirbel').locator('.bar').evaluate((bar) => {
    const lit = [...bar.querySelectorAll('.highlight, .open')].map((item) => item.firstChild.textContent);
    const active = document.getElementById(bar.getAttribute('aria-activedescendant') || '');
    const list = bar.querySelector('.list');
    const focused = document.activeElement;
    const reader = active ? `${active.getAttribute('role')} ${active.firstChild.textContent}` : '';
    return { lit, list: !list.hidden, reader, focus: focused === bar ? 'menu bar' : focused.textContent };
  });
}

// Key sequences from the start, and the window that is active after them (the page of the end once the program
// ended) with the menu's state, as the desktop builds answer the same keys. The menu's states: the Help list open
// with that item highlighted, that entry highlighted on the bar without a list, and the menu left with the focus
// on that control.
const listAt = (item) => ({ lit: ['Help', item], list: true, reader: `menuitem ${item}`, focus: 'menu bar' });
const barAt = (entry) => ({ lit: [entry], list: false, reader: `menuitem ${entry}`, focus: 'menu bar' });
const left = (focus) => ({ lit: [], list: false, reader: '', focus });
const menuKeys = [
  { keys: ['Alt+H'], active: 'Kvirbel', menu: listAt('Help') },
  { keys: ['Alt+H', 'Enter'], active: 'Help:' },
  { keys: ['Alt+H', 'ArrowDown', 'Enter'], active: 'Kvirbel 3.0 About:' },
  { keys: ['Alt+H', 'ArrowDown', ' '], active: 'Kvirbel 3.0 About:' },
  { keys: ['Alt+H', 'ArrowDown', 'ArrowDown'], active: 'Kvirbel', menu: listAt('Help') },
  { keys: ['Alt+H', 'ArrowUp'], active: 'Kvirbel', menu: listAt('About') },
  // A letter that no item has, and Alt with the open entry's own, leave the list as it is.
  { keys: ['Alt+H', 'ArrowDown', 'q', 'Alt+H'], active: 'Kvirbel', menu: listAt('About') },
  // Escape closes the list and leaves Help highlighted on the bar, where Enter opens it again; a second Escape
  // gives the focus back to the start button.
  { keys: ['Alt+H', 'Escape'], active: 'Kvirbel', menu: barAt('Help') },
  { keys: ['Alt+H', 'Escape', 'Enter'], active: 'Kvirbel', menu: listAt('Help') },
  { keys: ['Alt+H', 'Escape', 'Escape'], active: 'Kvirbel', menu: left('Készen állok!') },
  { keys: ['Alt+H', 'Escape', 'Escape', 'Enter'], active: 'Kvirbel', question: 0 },
  // Right reaches Exit, a command, highlighted on the bar; Enter there, or Alt+X in the list, ends the program.
  { keys: ['Alt+H', 'ArrowRight'], active: 'Kvirbel', menu: barAt('Exit') },
  { keys: ['Alt+H', 'ArrowRight', 'ArrowRight'], active: 'Kvirbel', menu: listAt('Help') },
  { keys: ['Alt+H', 'ArrowLeft', 'Enter'], active: 'ended' },
  { keys: ['Alt+H', 'Alt+X'], active: 'ended' },
  // A button's mnemonic closes the list and presses the button; eight answers and a bonus later, the bonus window
  // is in front with no list left over the main window.
  { keys: ['Enter', 'Alt+H', 'Alt+N'], active: 'Kvirbel', question: 1, menu: left('Nem') },
  { keys: ['Enter', 'Alt+H', ...Array(8).fill('Alt+N'), 'Alt+I'], active: 'BONUS!', menu: left('Ez kimaradt!') },
];

test('the menu by keyboard: arrows past the separator, Enter, Space, letters, Escape, Left and Right', async () => {
  const { page, failures } = await openSite();
  for (const row of menuKeys) {
    const what = row.keys.join(' ');
    await page.goto(address);
    await page.locator('.window.lit', { hasText: 'Készen állok!' }).waitFor();
    for (const key of row.keys) await page.keyboard.press(key);
    if (row.active === 'ended') {
      await page.locator('#ended').waitFor();
      continue;
    }
    assert.equal(await litCaption(page), row.active, what);
    if (row.question !== undefined) {
      const question = designed.questions[row.question][0];
      await windowOf(page, 'Kvirbel').locator('.label:visible', { hasText: question }).waitFor();
    }
    if (row.menu) assert.deepEqual(await menuOf(page), row.menu, what);
  }
  // The highlighted item is drawn in the selection colour, light letters on dark blue, the other one as the list.
  await page.goto(address);
  await page.locator('.window.lit', { hasText: 'Készen állok!' }).waitFor();
  await page.keyboard.press('Alt+H');
  await page.keyboard.press('ArrowUp');
  const list = windowOf(page, 'Kvirbel').locator('.list');
  const colours = async (name) => {
    const box = await list.getByRole('menuitem', { name, exact: true }).boundingBox();
    const shot = decodePng(await page.screenshot({ clip: box }));
    const counts = new Map();
    for (let y = 0; y < shot.height; ++y)
      for (let x = 0; x < shot.width; ++x) counts.set(shot.pixel(x, y), (counts.get(shot.pixel(x, y)) || 0) + 1);
    // Its ground, the commonest colour, and how many of its pixels are nearly white or nearly black: the letters.
    const channels = (colour) => [colour >> 16, (colour >> 8) & 255, colour & 255];
    const share = (test) => [...counts].filter(([colour]) => test(channels(colour))).reduce((sum, [, n]) => sum + n, 0);
    return { ground: [...counts].sort((a, b) => b[1] - a[1])[0][0], light: share((c) => Math.min(...c) >= 0xc0),
             dark: share((c) => Math.max(...c) <= 0x40) };
  };
  // KVIRBEL_SHOTS names a folder for the picture, to look at.
  if (process.env.KVIRBEL_SHOTS) await page.screenshot({ path: path.join(process.env.KVIRBEL_SHOTS, 'menu.png') });
  const about = await colours('About');
  assert.ok(about.ground === 0x0a246a && about.light > 10,
            `About is highlighted, light letters on the selection colour: ${JSON.stringify(about)}`);
  const help = await colours('Help');
  assert.ok(help.ground === 0xd4d0c8 && help.dark > 10,
            `Help is not: ${JSON.stringify(help)}`);
  // The browser's accessibility tree, which a screen reader reads: the focused menu bar's active item is About.
  const session = await page.context().newCDPSession(page);
  const { nodes } = await session.send('Accessibility.getFullAXTree');
  const property = (node, name) => (node.properties || []).find((each) => each.name === name);
  const focusedBar = nodes.find((node) => node.role.value === 'menubar' && property(node, 'focused')?.value.value);
  const target = property(focusedBar, 'activedescendant').value.relatedNodes[0].backendDOMNodeId;
  const item = nodes.find((node) => node.backendDOMNodeId === target);
  assert.equal(`${item.role.value} ${item.name.value}`, 'menuitem About');
  // The pointer moves the same highlight.
  await list.getByRole('menuitem', { name: 'Help', exact: true }).hover();
  assert.deepEqual((await menuOf(page)).lit, ['Help', 'Help']);
  // Along the bar the lists follow the pointer: Exit highlighted and the list closed, then the list open again.
  const bar = windowOf(page, 'Kvirbel').locator('.bar');
  await bar.getByRole('menuitem', { name: 'Exit' }).hover();
  assert.deepEqual(await menuOf(page), barAt('Exit'));
  await bar.locator(':scope > .item > .text').first().hover();
  assert.deepEqual(await menuOf(page), { lit: ['Help'], list: true, reader: 'menuitem Help', focus: 'menu bar' });
  assert.deepEqual(failures, []);
  await page.close();
});

test('Tab moves the focus in the active window, the focus comes back with the window, and a key held down gives one answer', async () => {
  const { page, failures } = await openSite();
  const main = windowOf(page, 'Kvirbel');
  await page.keyboard.press('Enter');
  await main.locator('.label:visible', { hasText: designed.questions[0][0] }).waitFor();
  const focused = () => page.evaluate(() => document.activeElement.textContent);
  await main.getByRole('button', { name: 'Nem' }).focus();
  await page.keyboard.press('Tab');
  assert.equal(await focused(), 'Igen');
  await page.keyboard.press('Tab');
  assert.equal(await focused(), 'Nem', 'the focus stays in the window, round its tab order');
  await page.keyboard.press('Shift+Tab');
  assert.equal(await focused(), 'Igen');
  // Another window in front and back again: the focus returns to the control that had it.
  await page.keyboard.press('Alt+H');
  await main.getByRole('menuitem', { name: 'Help', exact: true }).last().click();
  await windowOf(page, 'Help:').waitFor();
  assert.equal(await focused(), 'Ok');
  await main.locator('.title').click({ position: { x: 100, y: 8 } });
  assert.equal(await litCaption(page), 'Kvirbel');
  assert.equal(await focused(), 'Igen');
  // Enter held down on Igen: the key's repeats do nothing, and one question is answered.
  await page.keyboard.down('Enter');
  await page.keyboard.down('Enter');
  await page.keyboard.down('Enter');
  await page.keyboard.up('Enter');
  await main.locator('.label:visible', { hasText: designed.questions[1][0] }).waitFor();
  assert.equal(await main.locator('.label:visible', { hasText: designed.questions[2][0] }).count(), 0);
  // Space presses the focused button once as well.
  await page.keyboard.press(' ');
  await main.locator('.label:visible', { hasText: designed.questions[2][0] }).waitFor();
  assert.deepEqual(failures, []);
  await page.close();
});

test('a layout that does not load shows the error box, and its OK ends the program', async () => {
  const image = fs.readFileSync(path.join(site, 'kvirbel.wasm'));
  assert.equal(image.indexOf(goodLayoutLine), image.lastIndexOf(goodLayoutLine), 'the layout line is there once');
  assert.ok(image.indexOf(goodLayoutLine) >= 0);
  const { page, failures } = await openSite('broken/');
  const box = page.getByRole('alertdialog');
  await box.waitFor();
  assert.equal(await box.locator('.title .caption').textContent(), 'kvirbel', "captioned with the program's title");
  const message = await box.locator('.box-text').textContent();
  assert.match(message, /TFORM3/);
  assert.match(message, /Captoin/);
  assert.equal(await page.locator('.window:not(.box):visible').count(), 0, 'no window of the program is shown');
  await box.getByRole('button', { name: 'OK' }).click();
  await page.locator('#ended').waitFor();
  assert.deepEqual(failures, []);
  await page.close();
});

test('on a phone the designed screen is shown whole, in either orientation, taps answer and a finger drags', async () => {
  for (const viewport of [{ width: 360, height: 640 }, { width: 640, height: 360 }]) {
    const context = await browser.newContext({ viewport, isMobile: true, hasTouch: true, deviceScaleFactor: 3 });
    const page = await context.newPage();
    const failures = [];
    page.on('pageerror', (error) => failures.push(String(error)));
    await page.goto(address);
    const main = windowOf(page, 'Kvirbel');
    await page.locator('.window.lit', { hasText: 'Készen állok!' }).waitFor();
    const box = await main.boundingBox();
    assert.ok(box.x >= 0 && box.y >= 0 && box.x + box.width <= viewport.width + 0.5 &&
              box.y + box.height <= viewport.height + 0.5, `the main window is on the page: ${JSON.stringify(box)}`);
    await main.getByRole('button', { name: 'Készen állok!' }).tap();
    await main.locator('.label:visible', { hasText: designed.questions[0][0] }).waitFor();
    await main.getByRole('button', { name: 'Igen' }).tap();
    await main.locator('.label:visible', { hasText: designed.questions[1][0] }).waitFor();
    // A finger on the title bar drags the window, by the page's pixels scaled as the screen is.
    const session = await context.newCDPSession(page);
    const touch = (type, x, y) => session.send('Input.dispatchTouchEvent',
      { type, touchPoints: type === 'touchEnd' ? [] : [{ x, y }] });
    const start = { x: box.x + box.width / 2, y: box.y + 4 };
    await touch('touchStart', start.x, start.y);
    for (let step = 1; step <= 4; ++step) await touch('touchMove', start.x + 10 * step, start.y + 5 * step);
    await touch('touchEnd');
    const moved = await main.boundingBox();
    assert.ok(Math.abs(moved.x - box.x - 40) <= 1 && Math.abs(moved.y - box.y - 20) <= 1,
              `dragged by touch from ${JSON.stringify(box)} to ${JSON.stringify(moved)}`);
    assert.deepEqual(failures, []);
    await context.close();
  }
});

// The glyph of a title-bar button as the screen shows it, inside its bevel: '#' for black, 'g' for the grey of a
// button that cannot be used, '.' for anything else.
async function glyphOf(page, button) {
  const shot = decodePng(await page.screenshot({ clip: await button.boundingBox() }));
  const rows = [];
  for (let y = 2; y <= 10; ++y) {
    let row = '';
    for (let x = 2; x <= 12; ++x) {
      const colour = shot.pixel(x, y);
      const channels = [colour >> 16, (colour >> 8) & 255, colour & 255];
      row += Math.max(...channels) <= 0x40 ? '#' : colour === 0x808080 ? 'g' : '.';
    }
    rows.push(row);
  }
  return rows;
}

const box = (mark) => ['.' + mark.repeat(9) + '.', '.' + mark.repeat(9) + '.',
                       ...Array(6).fill('.' + mark + '.'.repeat(7) + mark + '.'), '.' + mark.repeat(9) + '.'];
const maximiseGlyph = box('#');
const greyedMaximiseGlyph = box('g');
// A window in front of another.
const restoreGlyph = ['...######..', '...######..', '...#....#..', '.######.#..', '.########..', '.#....#....',
                      '.#....#....', '.######....', '...........'];

test('the bonus window maximises to the screen and back, the main window cannot, and a border drag resizes the result', async () => {
  const { page, failures } = await openSite();
  const main = windowOf(page, 'Kvirbel');
  // The main window's maximise stands greyed beside its minimise, and neither it nor a double click on the title
  // bar does anything.
  const mainBox = await main.boundingBox();
  const greyed = main.locator('.title .maximize');
  assert.ok(await greyed.isDisabled());
  assert.deepEqual(await glyphOf(page, greyed), greyedMaximiseGlyph);
  await greyed.click({ force: true });
  await main.locator('.title').dblclick({ position: { x: 200, y: 8 } });
  assert.deepEqual(await main.boundingBox(), mainBox, 'the main window is where it was');

  // The start button still has the keyboard: Enter, then eight answers and a yes bring the bonus window.
  await page.keyboard.press('Enter');
  for (let answer = 0; answer < 8; ++answer) await page.keyboard.press('Alt+N');
  await page.keyboard.press('Alt+I');
  const bonus = windowOf(page, 'BONUS!');
  await bonus.waitFor();
  const designedBox = await bonus.boundingBox();
  const claim = bonus.getByRole('button', { name: 'Jaja, megvolt!' });
  // A control's place in its window's client area.
  const placeOf = async (control) => control.evaluate((element) => {
    const client = element.closest('.client').getBoundingClientRect();
    const own = element.getBoundingClientRect();
    return [own.x - client.x, own.y - client.y, own.width, own.height];
  });
  const claimPlace = await placeOf(claim);
  const maximise = bonus.locator('.title .maximize');
  assert.deepEqual(await glyphOf(page, maximise), maximiseGlyph);
  // Maximised by its button, and by a double click on the title bar, it fills the screen above the taskbar, its
  // border just off it, with the restore glyph; restored either way, it is back at its designed place and size.
  const desktop = await page.locator('#desktop').boundingBox();
  const filled = { x: desktop.x - 4, y: desktop.y - 4, width: desktop.width + 8, height: desktop.height + 8 };
  for (const [maximised, restored] of [[() => maximise.click(), () => maximise.click()],
                                       [() => bonus.locator('.title').dblclick({ position: { x: 200, y: 8 } }),
                                        () => bonus.locator('.title').dblclick({ position: { x: 200, y: 8 } })]]) {
    await maximised();
    assert.deepEqual(await bonus.boundingBox(), filled, 'maximised, the bonus window fills the screen');
    assert.deepEqual(await glyphOf(page, maximise), restoreGlyph);
    assert.equal(await maximise.getAttribute('aria-label'), 'Restore');
    assert.deepEqual(await placeOf(claim), claimPlace, 'the controls stay where the layout puts them');
    if (process.env.KVIRBEL_SHOTS) await page.screenshot({ path: path.join(process.env.KVIRBEL_SHOTS, 'maximised.png') });
    // The title bar of a maximised window does not drag it.
    await page.mouse.move(300, 8);
    await page.mouse.down();
    await page.mouse.move(400, 100, { steps: 2 });
    await page.mouse.up();
    assert.deepEqual(await bonus.boundingBox(), filled);
    await restored();
    assert.deepEqual(await bonus.boundingBox(), designedBox, 'restored to its designed place and size');
    assert.deepEqual(await glyphOf(page, maximise), maximiseGlyph);
  }
  await bonus.getByRole('button', { name: 'Ez kimaradt!' }).click();

  // No to the rest: the result window, resizable without buttons, which a double click does not maximise.
  const result = windowOf(page, 'Eredmény');
  while (!(await result.isVisible())) await page.keyboard.press('Alt+N');
  assert.equal(await result.locator('.title button').count(), 0);
  const start = await result.boundingBox();
  await result.locator('.title').dblclick({ position: { x: 200, y: 8 } });
  assert.deepEqual(await result.boundingBox(), start);
  const ok = result.getByRole('button', { name: 'Ok' });
  const okPlace = await placeOf(ok);
  const drag = async (from, by) => {
    await page.mouse.move(from.x, from.y);
    await page.mouse.down();
    await page.mouse.move(from.x + by.x, from.y + by.y, { steps: 3 });
    await page.mouse.up();
    return result.boundingBox();
  };
  // The bottom right corner, by either edge's strip near it, takes both edges along; the frame is drawn at its new
  // size, its dark outer edge at the new right and bottom.
  const grown = await drag({ x: start.x + start.width - 2, y: start.y + start.height - 10 }, { x: 100, y: 50 });
  assert.deepEqual(grown, { x: start.x, y: start.y, width: start.width + 100, height: start.height + 50 });
  const shot = decodePng(await page.screenshot());
  assert.equal(shot.pixel(grown.x + grown.width - 1, grown.y + 200), 0x404040, 'the frame\'s right edge');
  assert.equal(shot.pixel(grown.x + 200, grown.y + grown.height - 1), 0x404040, 'the frame\'s bottom edge');
  assert.deepEqual(await placeOf(ok), okPlace, 'the Ok button stays where the layout puts it');
  // The left edge and the top edge, dragged past the other side, stop at the least size, the opposite edges where
  // they were; the client area then scrolls its controls.
  const narrow = await drag({ x: grown.x + 1, y: grown.y + 150 }, { x: 1000, y: 0 });
  assert.deepEqual(narrow, { x: grown.x + grown.width - 112, y: grown.y, width: 112, height: grown.height });
  const low = await drag({ x: narrow.x + 60, y: narrow.y + 1 }, { x: 0, y: 1000 });
  assert.deepEqual(low, { x: narrow.x, y: narrow.y + narrow.height - 95, width: 112, height: 95 });
  assert.ok(await result.locator('.client').evaluate((client) => client.scrollWidth > client.clientWidth &&
                                                                  client.scrollHeight > client.clientHeight));
  if (process.env.KVIRBEL_SHOTS) await page.screenshot({ path: path.join(process.env.KVIRBEL_SHOTS, 'resized.png') });
  assert.deepEqual(failures, []);
  await page.close();
});

test('after one visit the site plays with the network gone, and it can be installed', async () => {
  const context = await browser.newContext({ viewport: { width: 1024, height: 768 } });
  const page = await context.newPage();
  const failures = [];
  page.on('pageerror', (error) => failures.push(String(error)));
  await page.goto(address);
  await page.locator('.window.lit', { hasText: 'Készen állok!' }).waitFor();
  // The service worker has kept the site once it is ready.
  assert.ok(await page.evaluate(() => Promise.race([
    navigator.serviceWorker.ready.then(() => true),
    new Promise((resolve) => setTimeout(() => resolve(false), 10000)),
  ])), 'the service worker is in place');
  await context.setOffline(true);
  await page.reload();
  const main = windowOf(page, 'Kvirbel');
  await page.locator('.window.lit', { hasText: 'Készen állok!' }).waitFor();
  await main.getByRole('button', { name: 'Készen állok!' }).click();
  await main.locator('.label:visible', { hasText: designed.questions[0][0] }).waitFor();

  // The manifest names the icons that a phone's home screen takes, at their true sizes.
  const manifest = await page.evaluate(async () => (await fetch('manifest.webmanifest')).json());
  assert.equal(manifest.name, 'Kvirbel');
  for (const icon of manifest.icons) {
    const png = fs.readFileSync(path.join(site, icon.src));
    assert.equal(`${png.readUInt32BE(16)}x${png.readUInt32BE(20)}`, icon.sizes);
  }
  assert.deepEqual(failures, []);
  await context.close();
});

test('a failure that escapes the program ends it with the page of the end', async () => {
  const { page, failures } = await openSite();
  // Whatever the program lets escape into the page stands for a failure no handler caught.
  await page.evaluate(() => { Module.pageEvent = () => { throw new Error('escaped from the program'); }; });
  await page.keyboard.press('Tab');
  await page.locator('#ended').waitFor();
  assert.equal(await page.locator('.window').count(), 0);
  assert.equal(failures.length, 1);
  assert.match(failures[0], /escaped from the program/);
  await page.close();
});

test('the background picture is the program\'s own, and sharp at device pixel ratios 1, 2 and 3', async () => {
  // The picture that the desktop builds compile in: the page's, fetched as a file of the site, shows its pixels.
  const original = decodePng(fs.readFileSync(path.join(__dirname, '..', '..', 'resources', 'pictures',
                                                       'background.png')));
  for (const ratio of [1, 2, 3]) {
    const context = await browser.newContext({ viewport: { width: 1024, height: 768 }, deviceScaleFactor: ratio });
    const page = await context.newPage();
    await page.goto(address);
    await page.locator('.window.lit', { hasText: 'Készen állok!' }).waitFor();
    // A corner of the picture that no control covers, in the screen's own pixels: each of the picture's pixels is
    // a square of ratio by ratio of them, none blurred into its neighbours.
    const picture = await page.locator('.image img').first().boundingBox();
    const shot = decodePng(await page.screenshot({ clip: { x: picture.x + 4, y: picture.y + 300, width: 40, height: 40 } }));
    assert.equal(shot.width, 40 * ratio);
    let blurred = 0;
    for (let y = 0; y + ratio <= shot.height; y += ratio) {
      for (let x = 0; x + ratio <= shot.width; x += ratio) {
        for (let dy = 0; dy < ratio; ++dy)
          for (let dx = 0; dx < ratio; ++dx) blurred += shot.pixel(x + dx, y + dy) !== shot.pixel(x, y);
      }
    }
    assert.equal(blurred, 0, `at ${ratio}, ${blurred} screen pixels differ within a picture's pixel`);
    let changed = 0;
    for (let y = 0; y < 40; ++y)
      for (let x = 0; x < 40; ++x) changed += shot.pixel(x * ratio, y * ratio) !== original.pixel(4 + x, 300 + y);
    assert.equal(changed, 0, `at ${ratio}, ${changed} of the picture's pixels are not the program's picture's`);
    await context.close();
  }
});
