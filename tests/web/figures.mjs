// The web page's figures (a measurement, not a test): its download size as a server would send
// it (gzip and brotli at their best), the time from page load to the game's first frame and to
// its main menu in headless Chromium, and the page thread's time per frame during a run.
// With --shots DIR it also saves screenshots of the loading, the main menu, a run and the
// results, upright (540x960) and wide (1280x720).
//
//   node tests/web/figures.mjs build/web/app [--loads N] [--shots DIR]
import { readFileSync, readdirSync, mkdirSync } from "node:fs";
import path from "node:path";
import { gzipSync, brotliCompressSync, constants } from "node:zlib";
import * as web from "./page.mjs";

const folder = process.argv[2];
const loads = Number(argValue("--loads") || 3);
const shots = argValue("--shots");

function argValue(name) {
  const i = process.argv.indexOf(name);
  return i > 0 ? process.argv[i + 1] : undefined;
}

const kb = (n) => (n / 1024).toFixed(0).padStart(6) + " KiB";
const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];

function sizes() {
  console.log("Download (what the page loads):");
  console.log("  file                      raw       gzip -9    brotli 11");
  const total = [0, 0, 0];
  for (const name of readdirSync(folder).filter((f) => f.startsWith("shapegate.")).sort()) {
    const bytes = readFileSync(path.join(folder, name));
    const gz = gzipSync(bytes, { level: 9 }).length;
    const br = brotliCompressSync(bytes, {
      params: { [constants.BROTLI_PARAM_QUALITY]: 11, [constants.BROTLI_PARAM_SIZE_HINT]: bytes.length },
    }).length;
    total[0] += bytes.length;
    total[1] += gz;
    total[2] += br;
    console.log(`  ${name.padEnd(22)} ${kb(bytes.length)} ${kb(gz)} ${kb(br)}`);
  }
  console.log(`  ${"all".padEnd(22)} ${kb(total[0])} ${kb(total[1])} ${kb(total[2])}`);
}

async function frameTimes(page) {
  return page.evaluate(() => {
    const out = Module._malloc(16);
    const frames = Module._shapegate_frame_times(out, out + 8);
    const mean = HEAPF64[out >> 3], worst = HEAPF64[(out >> 3) + 1];
    Module._free(out);
    return { frames, mean, worst };
  });
}

// Taps every 0.7 s until the figure fails (or `seconds` pass), like the browser test;
// `onRunning` is called two seconds into the run.
async function playARun(page, seconds, onRunning) {
  await web.clickButton(page, "PlayNormal");
  await page.waitForTimeout(1200);
  await web.tap(page);
  await frameTimes(page);  // from here on: the run
  const started = Date.now();
  let called = false;
  for (let step = 0; Date.now() - started < seconds * 1000; ++step) {
    const lines = await web.trace(page);
    if (lines.some((l) => l.kind === "gate" && l.result === "fail")) break;
    if (!called && onRunning && Date.now() - started > 2000) {
      called = true;
      await onRunning();
    }
    if (step % 7 === 6) await web.tap(page);
    await page.waitForTimeout(100);
  }
  return frameTimes(page);
}

async function main() {
  sizes();
  const server = await web.servePage(folder);
  const { browser, close } = await web.startBrowser();
  try {
    const first = [], menu = [];
    for (let i = 0; i < loads; ++i) {
      const page = await browser.newPage();
      await page.goto(server.url + "?trace");
      await web.waitForButton(page, "PlayNormal", 60000);
      const t = await page.evaluate(() => Module.shapegateTimes);
      first.push(t.firstFrame);
      menu.push(t.menu);
      await page.close();
    }
    console.log(`Page load to the first frame: ${median(first).toFixed(0)} ms; to the main menu: ` +
                `${median(menu).toFixed(0)} ms (median of ${loads} loads from 127.0.0.1, headless Chromium, ` +
                `WebGL2 on SwiftShader; each: ${first.map((x) => x.toFixed(0)).join("/")} and ` +
                `${menu.map((x) => x.toFixed(0)).join("/")})`);

    const page = await browser.newPage();
    await page.goto(server.url + "?trace");
    await web.waitForButton(page, "PlayNormal", 60000);
    const run = await playARun(page, 20);
    console.log(`A run: ${run.frames} frames, the game's frame on the page's thread ${run.mean.toFixed(2)} ms ` +
                `on average, ${run.worst.toFixed(1)} ms at worst`);
    await page.close();

    if (shots) await screenshots(browser, server.url, shots);
  } finally {
    await close();
    server.stop();
  }
}

async function screenshots(browser, url, dir) {
  mkdirSync(dir, { recursive: true });
  for (const [w, h] of [[540, 960], [1280, 720]]) {
    const page = await browser.newPage({ viewport: { width: w, height: h } });
    await page.setViewportSize({ width: w, height: h });
    // The loading bar, caught while the program downloads (held back for a moment here).
    await page.route("**/shapegate.wasm", async (route) => {
      const response = await route.fetch();
      await new Promise((r) => setTimeout(r, 1500));
      await route.fulfill({ response });
    });
    await page.goto(url + "?trace");
    await page.waitForTimeout(700);
    await page.screenshot({ path: path.join(dir, `${w}x${h}-1-loading.png`) });
    await web.waitForButton(page, "PlayNormal", 60000);
    await page.waitForTimeout(800);
    await page.screenshot({ path: path.join(dir, `${w}x${h}-2-main-menu.png`) });
    await playARun(page, 30, async () => {
      await page.screenshot({ path: path.join(dir, `${w}x${h}-3-run.png`) });
    });
    await web.waitForButton(page, "ResultsPlay", 30000);
    await page.waitForTimeout(800);
    await page.screenshot({ path: path.join(dir, `${w}x${h}-4-results.png`) });
    await page.close();
  }
  console.log(`Screenshots in ${dir}`);
}

main().catch((error) => {
  console.error(error.stack || String(error));
  process.exit(1);
});
