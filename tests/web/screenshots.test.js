// Each window of the site held against the Linux build's at the same moment of the same run, at device pixel
// ratios 1 and 2: the main window with a question, the help, the about window, the bonus window and the result with
// a score and a verdict. Their frames are each platform's own (the window manager's on Linux, the page's classic
// one on the web); inside them, in the client areas, they are the same picture:
// - every pixel off the text and off the buttons within SHADE of the Linux one: the pictures, the faces, the labels'
//   backgrounds, a control's place and colour;
// - each line of each label, in its cell, with the same box of ink (within INK_BOX screen pixels sideways,
//   INK_BOX_VERTICAL up and down) and in the same colour within INK_SHADE. The faces are the same Liberation fonts,
//   but Qt rasterises them with FreeType and Chromium with Skia, which shade the letters' edges differently and
//   round the baseline each its own way: a letter's edge pixels differ by up to 200 of 255, so the text is held by
//   its boxes of ink, and the pixels around them exactly;
// - the buttons are left out: each platform draws them in its own look (Qt's Fusion style on Linux, the classic
//   one on the web), so that their place is held only by the pixels around them.
//
//   node --test screenshots.test.js   with KVIRBEL_SITE and KVIRBEL_CHROMIUM as for site.test.js, and
//                                     KVIRBEL_LINUX_PROGRAM, the Linux build's program
'use strict';

const { test, before, after } = require('node:test');
const assert = require('node:assert/strict');
const { execFile } = require('node:child_process');
const fs = require('node:fs');
const http = require('node:http');
const os = require('node:os');
const path = require('node:path');
const { chromium } = require('playwright-core');
const { decodePng } = require('./png.js');
const { siteFile, contentType, chromiumArguments } = require('./host.js');

const site = process.env.KVIRBEL_SITE;

// How far a channel of a pixel off the text may lie from the Linux one: the same picture and colours give the same
// pixels, but for the background picture's smoothing at ratio 2 (Qt's and Chromium's filters differ by a level or
// two).
const SHADE = 8;
// At a ratio above 1 Qt smooths the enlarged background picture and the page keeps its pixels sharp, each as its
// own tests want it: there the picture, in the page's pixels, is held by the mean difference of its channels
// (measured 1.9 of 255; 0 at ratio 1, where both draw the picture's own pixels).
const PICTURE_MEAN = 3;
// How far, in screen pixels, a line's box of ink may lie from the Linux one on each side, and how far a channel of
// its ink's colour. Up and down, by the ratio: FreeType's hinting (Qt's) shades the tops of the letters a little
// higher than Skia's unhinted drawing does; measured 1 screen pixel at ratio 1, and at ratio 2 up to 3 at the tip of
// an accent, none sideways.
const INK_BOX = 1;
const INK_BOX_VERTICAL = { 1: 1, 2: 3 };
const INK_SHADE = 48;
// A sum of the three channels' differences from a label's background above which a pixel is ink.
const INK_THRESHOLD = 150;

let server;
let address;
let browser;
let folder;
const linuxRuns = new Map();

before(async () => {
  server = http.createServer((request, response) => {
    const name = decodeURIComponent(new URL(request.url, 'http://localhost').pathname);
    const file = siteFile(site, name);
    if (!file) {
      response.writeHead(404).end();
      return;
    }
    response.writeHead(200, { 'Content-Type': contentType(file) });
    fs.createReadStream(file).pipe(response);
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  address = `http://127.0.0.1:${server.address().port}/`;
  browser = await chromium.launch({
    executablePath: process.env.KVIRBEL_CHROMIUM,
    args: chromiumArguments,
  });
  folder = fs.mkdtempSync(path.join(os.tmpdir(), 'kvirbel-shots-'));
  // The Linux runs, which wait for the program at a person's pace, go on beside the web's, both ratios at once.
  for (const ratio of [1, 2]) {
    linuxRuns.set(ratio, desktopShots(ratio));
    // Awaited by the ratio's test; a failure before then is not one that nobody handles.
    linuxRuns.get(ratio).catch(() => {});
  }
});

after(async () => {
  if (browser) await browser.close();
  if (server) server.close();
  // KVIRBEL_KEEP_SCREENSHOTS=DIR keeps both builds' pictures there, to be looked at side by side.
  if (folder && process.env.KVIRBEL_KEEP_SCREENSHOTS)
    fs.cpSync(folder, process.env.KVIRBEL_KEEP_SCREENSHOTS, { recursive: true });
  if (folder) fs.rmSync(folder, { recursive: true, force: true });
});

// The Linux build's client areas at the run's moments, from tests/web/desktop_shots.py, which plays the same run.
function desktopShots(ratio) {
  const out = path.join(folder, `linux-${ratio}`);
  return new Promise((resolve, reject) => {
    execFile('python3', [path.join(__dirname, 'desktop_shots.py'), process.env.KVIRBEL_LINUX_PROGRAM, String(ratio),
                         out], { timeout: 240000 }, (error, stdout, stderr) => {
      if (error) reject(new Error(`desktop_shots.py: ${error.message}\n${stderr}`));
      else resolve(out);
    });
  });
}

function windowOf(page, caption) {
  const exact = new RegExp('^' + caption.replace(/[.*+?^${}()|[\]\\]/g, '\\$&') + '$');
  return page.locator('.window').filter({ has: page.locator('.title .caption', { hasText: exact }) });
}

// The window's client area as a picture, with the places of its visible labels' lines, its pictures and its buttons
// in it (in the page's pixels) and the size of the window's frame around it.
async function clientOf(page, caption, ratio, out) {
  const window = windowOf(page, caption);
  await window.waitFor();
  // Two frames drawn after the window came up, as the Linux side waits for its paint.
  await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve))));
  const client = window.locator('.client');
  const png = await client.screenshot({ path: out });
  const layout = await window.evaluate((frame) => {
    const client = frame.querySelector('.client');
    const origin = client.getBoundingClientRect();
    const place = (element) => {
      const box = element.getBoundingClientRect();
      return { x: box.x - origin.x, y: box.y - origin.y, width: box.width, height: box.height };
    };
    const visible = (element) => element.offsetParent !== null;
    // Each line of a label's text in its cell, its element.
    return {
      lines: [...client.querySelectorAll('.label')].filter(visible)
        .flatMap((label) => [...label.querySelectorAll('.line')].map(place)),
      images: [...client.querySelectorAll('.image')].filter(visible).map(place),
      buttons: [...client.querySelectorAll('.button')].filter(visible).map(place),
      frame: [frame.offsetWidth - client.offsetWidth, frame.offsetHeight - client.offsetHeight],
    };
  });
  return { picture: decodePng(png), ...layout, ratio };
}

// The web's run, the same as desktop_shots.py's: the keys a person types, the menu's items by click (the page's
// lists do not take Enter and the arrows).
async function webShots(ratio) {
  const context = await browser.newContext({ viewport: { width: 1024, height: 768 }, deviceScaleFactor: ratio });
  const page = await context.newPage();
  const failures = [];
  page.on('pageerror', (error) => failures.push(String(error)));
  await page.goto(address);
  await page.locator('.window.lit', { hasText: 'Készen állok!' }).waitFor();
  const main = windowOf(page, 'Kvirbel');
  const shots = {};
  const shoot = async (name, caption) => {
    shots[name] = await clientOf(page, caption, ratio, path.join(folder, `web-${ratio}-${name}.png`));
  };
  const closed = (caption) => windowOf(page, caption).waitFor({ state: 'hidden' });
  await page.keyboard.press('Enter');
  await shoot('question', 'Kvirbel');
  await page.keyboard.press('Alt+H');
  await main.getByRole('menuitem', { name: 'Help', exact: true }).last().click();
  await shoot('help', 'Help:');
  await page.keyboard.press('Enter');
  await closed('Help:');
  await page.keyboard.press('Alt+H');
  await main.getByRole('menuitem', { name: 'About' }).click();
  await shoot('about', 'Kvirbel 3.0 About:');
  await page.keyboard.press('Enter');
  await closed('Kvirbel 3.0 About:');
  for (let answer = 0; answer < 8; ++answer) await page.keyboard.press('Alt+N');
  await page.keyboard.press('Alt+I');
  await shoot('bonus', 'BONUS!');
  await page.keyboard.press('Enter');
  await closed('BONUS!');
  for (let answer = 0; answer < 45; ++answer) await page.keyboard.press('Alt+N');
  await shoot('result', 'Eredmény');
  assert.deepEqual(failures, []);
  await context.close();
  return shots;
}

// A box of the page's pixels as whole screen pixels, grown by `margin` of them on every side.
function screenBox(box, ratio, margin = 0) {
  const left = Math.floor(box.x * ratio) - margin;
  const top = Math.floor(box.y * ratio) - margin;
  return { left, top, right: Math.ceil((box.x + box.width) * ratio) + margin,
           bottom: Math.ceil((box.y + box.height) * ratio) + margin };
}

function inside(box, x, y) {
  return x >= box.left && x < box.right && y >= box.top && y < box.bottom;
}

function channels(colour) {
  return [colour >> 16, (colour >> 8) & 255, colour & 255];
}

function distance(one, other) {
  const a = channels(one);
  const b = channels(other);
  return Math.max(...a.map((value, c) => Math.abs(value - b[c])));
}

function mostCommonColour(picture, box) {
  const counts = new Map();
  for (let y = box.top; y < box.bottom; ++y)
    for (let x = box.left; x < box.right; ++x) {
      const colour = picture.pixel(x, y);
      counts.set(colour, (counts.get(colour) || 0) + 1);
    }
  return [...counts].reduce((best, each) => (each[1] > best[1] ? each : best))[0];
}

// The box of ink in a box of a picture (null where there is none) and its ink's colour, the pixel that stands out
// most from the background.
function inkIn(picture, box, background) {
  const [br, bg, bb] = channels(background);
  let ink = null;
  let strongest = 0;
  for (let y = box.top; y < box.bottom; ++y) {
    for (let x = box.left; x < box.right; ++x) {
      const colour = picture.pixel(x, y);
      const [r, g, b] = channels(colour);
      const difference = Math.abs(r - br) + Math.abs(g - bg) + Math.abs(b - bb);
      if (difference <= INK_THRESHOLD) continue;
      if (!ink) ink = { left: x, right: x, top: y, bottom: y };
      Object.assign(ink, { left: Math.min(ink.left, x), right: Math.max(ink.right, x), bottom: y });
      if (difference > strongest) {
        strongest = difference;
        ink.colour = colour;
      }
    }
  }
  return ink;
}

// The mean of a square of ratio by ratio pixels, a pixel of the page, channel by channel.
function pagePixel(picture, x, y, ratio) {
  const sum = [0, 0, 0];
  for (let dy = 0; dy < ratio; ++dy)
    for (let dx = 0; dx < ratio; ++dx) channels(picture.pixel(x + dx, y + dy)).forEach((v, c) => { sum[c] += v; });
  const [r, g, b] = sum.map((v) => Math.round(v / (ratio * ratio)));
  return (r << 16) | (g << 8) | b;
}

// The faults of the web's client area against the Linux one, each said in a line.
function compare(name, linux, web, frame) {
  const ratio = web.ratio;
  const what = `${name} at ratio ${ratio}`;
  const faults = [];
  // The main window holds its menu bar above its client area.
  const menu = linux.height - web.picture.height;
  const top = name === 'question' ? menu : 0;
  if (name === 'question' && !(menu > 0 && menu <= 24 * ratio)) faults.push(`${what}: a menu bar of ${menu} px`);
  // The layouts of the help and about windows, and of the main window, give their client areas' sizes; those of the
  // bonus and the result their outer sizes, frames included, so that their client areas differ by the frames. The
  // window manager's frame is not scaled with the program.
  if (name === 'bonus' || name === 'result') {
    const [left, right, above, below] = frame;
    const linuxOuter = [linux.width + left + right, linux.height + above + below];
    const webOuter = [web.picture.width + web.frame[0] * ratio, web.picture.height + web.frame[1] * ratio];
    if (ratio === 1 && String(linuxOuter) !== String(webOuter))
      faults.push(`${what}: the outer size ${webOuter}, on Linux ${linuxOuter}`);
  } else if (linux.width !== web.picture.width || linux.height - top !== web.picture.height) {
    faults.push(`${what}: the client area ${web.picture.width}x${web.picture.height}, ` +
                `on Linux ${linux.width}x${linux.height - top}`);
  }
  const width = Math.min(linux.width, web.picture.width);
  const height = Math.min(linux.height - top, web.picture.height);
  const linuxPicture = { pixel: (x, y) => linux.pixel(x, y + top) };
  const clip = (box) => ({ left: Math.max(0, box.left), top: Math.max(0, box.top), right: Math.min(width, box.right),
                           bottom: Math.min(height, box.bottom) });

  // The text: each line of each label in its cell, and each button's caption.
  const inked = [];
  // A line's cell is where the web drew it, which a fault may have moved along with the text: grown sideways, it
  // holds the Linux line's ink too, short of the next label's.
  const cells = web.lines.map((line) => {
    const box = screenBox(line, ratio);
    return clip({ ...box, left: box.left - 3 * ratio, right: box.right + 3 * ratio });
  });
  for (const box of cells) {
    const where = `${what}, the line in ${JSON.stringify(box)}`;
    const expected = inkIn(linuxPicture, box, mostCommonColour(linuxPicture, box));
    const drawn = inkIn(web.picture, box, mostCommonColour(web.picture, box));
    if (!expected || !drawn) {
      if (expected || drawn) faults.push(`${where}: ink ${JSON.stringify(drawn)}, on Linux ${JSON.stringify(expected)}`);
      continue;
    }
    for (const side of ['left', 'right', 'top', 'bottom']) {
      const tolerance = side === 'top' || side === 'bottom' ? INK_BOX_VERTICAL[ratio] : INK_BOX;
      if (Math.abs(drawn[side] - expected[side]) > tolerance)
        faults.push(`${where}: its ink's ${side} at ${drawn[side]}, on Linux at ${expected[side]}`);
    }
    if (distance(drawn.colour, expected.colour) > INK_SHADE)
      faults.push(`${where}: ink #${drawn.colour.toString(16)}, on Linux #${expected.colour.toString(16)}`);
    inked.push({ left: Math.min(expected.left, drawn.left) - 2, top: Math.min(expected.top, drawn.top) - 2,
                 right: Math.max(expected.right, drawn.right) + 3, bottom: Math.max(expected.bottom, drawn.bottom) + 3 });
  }

  // Every other pixel, but for the buttons' own look; in a picture at a ratio above 1, each of the page's pixels,
  // since Qt smooths an enlarged picture and the page keeps its pixels sharp.
  const buttons = web.buttons.map((button) => screenBox(button, ratio, 1));
  const images = web.images.map((image) => screenBox(image, ratio));
  let differing = 0;
  let first = null;
  let pictureSum = 0;
  let picturePixels = 0;
  for (let y = 0; y < height; ++y) {
    for (let x = 0; x < width; ++x) {
      if (inked.some((box) => inside(box, x, y)) || buttons.some((box) => inside(box, x, y))) continue;
      if (ratio > 1 && images.some((box) => inside(box, x, y))) {
        if (x % ratio === 0 && y % ratio === 0 && x + ratio <= width && y + ratio <= height) {
          const one = channels(pagePixel(linuxPicture, x, y, ratio));
          const other = channels(pagePixel(web.picture, x, y, ratio));
          pictureSum += one.reduce((sum, value, c) => sum + Math.abs(value - other[c]), 0) / 3;
          ++picturePixels;
        }
        continue;
      }
      if (distance(linuxPicture.pixel(x, y), web.picture.pixel(x, y)) > SHADE) {
        ++differing;
        first = first || { x, y, linux: linuxPicture.pixel(x, y).toString(16), web: web.picture.pixel(x, y).toString(16) };
      }
    }
  }
  if (picturePixels && pictureSum / picturePixels > PICTURE_MEAN)
    faults.push(`${what}: the pictures differ by ${(pictureSum / picturePixels).toFixed(2)} on the mean`);
  if (differing) faults.push(`${what}: ${differing} pixels off the text differ, the first ${JSON.stringify(first)}`);
  return faults;
}

for (const ratio of [1, 2]) {
  test(`each window's client area is the Linux build's at device pixel ratio ${ratio}`, async () => {
    const web = await webShots(ratio);
    const linuxFolder = await linuxRuns.get(ratio);
    const frames = JSON.parse(fs.readFileSync(path.join(linuxFolder, 'frames.json'), 'utf8'));
    const faults = [];
    for (const name of ['question', 'help', 'about', 'bonus', 'result']) {
      const linux = decodePng(fs.readFileSync(path.join(linuxFolder, `${name}.png`)));
      faults.push(...compare(name, linux, web[name], frames[name]));
    }
    assert.deepEqual(faults, []);
  });
}
