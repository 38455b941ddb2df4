// The web page played in a real browser: the built page served on 127.0.0.1, headless Chromium
// (Debian's, WebGL2 through SwiftShader) driven by playwright-core with real clicks and taps.
// It waits for the main menu, picks Spanish in the settings, clicks PLAY, taps through runs
// until one scores, reads the score from the game's trace and a pixel of the drawn road, then
// reloads the page and finds the best score and the language kept in the browser's storage.
// Any console error fails it, but for the one an offline build always prints (below).
//
//   node tests/web/browser_test.mjs build/web/app [--content-base URL]
import assert from "node:assert/strict";
import * as web from "./page.mjs";

const folder = process.argv[2];
const contentBase = argValue("--content-base") || "https://content.shapegate.invalid";
if (!folder) {
  console.error("usage: browser_test.mjs PAGE_FOLDER [--content-base URL]");
  process.exit(2);
}

function argValue(name) {
  const i = process.argv.indexOf(name);
  return i > 0 ? process.argv[i + 1] : undefined;
}

// What an offline build says as it starts, and nothing else, may be an error: the browser's
// own line for each request to the build's content server, which does not resolve (the game
// falls back to its embedded files; the browser prints that line itself, the page cannot stop it).
function expectedError(line) {
  return /^Failed to load resource: net::ERR_/.test(line.text) && line.url.startsWith(contentBase + "/");
}

function lastScore(lines) {
  const scores = lines.filter((l) => l.kind === "score");
  return scores.length ? scores[scores.length - 1].value : undefined;
}

// The last text a label was given.
function label(lines, name) {
  const texts = lines.filter((l) => l.kind === "text" && l.name === name);
  return texts.length ? texts[texts.length - 1].text : undefined;
}

let runPixel = null;

async function playUntilScored(page) {
  // Up to a dozen runs: the figure's first shape matches the first gate about one time in three.
  for (let run = 1; run <= 12; ++run) {
    const scenesBefore = (await web.trace(page)).filter((l) => l.kind === "scene" && l.name === "Game").length;
    await web.clickButton(page, run === 1 ? "PlayNormal" : "ResultsPlay");
    // The help overlay waits for its tap; then each tap changes the figure's shape, until one
    // meets a gate of another shape. Game over reloads the game scene, which opens on the results.
    await page.waitForTimeout(1200);
    await web.tap(page);
    const until = Date.now() + 60000;
    const failsBefore = (await web.trace(page)).filter((l) => l.kind === "gate" && l.result === "fail").length;
    for (let step = 0; ; ++step) {
      const lines = await web.trace(page);
      // No taps once the figure has failed: one could land on the results that follow.
      const failed = lines.filter((l) => l.kind === "gate" && l.result === "fail").length > failsBefore;
      if (step % 7 === 6 && !failed) await web.tap(page);
      const scenes = lines.filter((l) => l.kind === "scene" && l.name === "Game").length;
      if (scenes > scenesBefore) break;
      if (lastScore(lines) > 0 && !runPixel) {
        // While the run goes: a pixel where the road is.
        const shot = await web.screenshotPixels(page);
        runPixel = shot.pixel(Math.floor(shot.width / 2), Math.floor(shot.height * 0.55));
      }
      if (Date.now() > until) {
        throw new Error("a run did not end within a minute; the last trace lines: " +
                        JSON.stringify(lines.filter((l) => l.kind !== "text").slice(-8)));
      }
      await page.waitForTimeout(100);
    }
    await web.waitForButton(page, "ResultsPlay");
    if ((await web.trace(page)).some((l) => l.kind === "score" && l.value > 0)) return run;
  }
  throw new Error("no run scored a point in a dozen runs");
}

async function main() {
  const server = await web.servePage(folder);
  const { browser, close } = await web.startBrowser();
  try {
    const page = browser.pages()[0] || (await browser.newPage());
    const consoleLines = web.watchConsole(page);
    await page.goto(server.url + "?trace");
    await web.waitForButton(page, "PlayNormal", 60000);
    let lines = await web.trace(page);
    // The main menu's best of Normal, the difficulty PLAY starts: "BEST\n0" in English.
    assert.equal(label(lines, "NormalBestBest"), "BEST\n0", "a first launch speaks English and has no best");

    // Spanish, through the settings.
    await web.clickButton(page, "Settings");
    await web.clickButton(page, "Languages");
    await web.clickButton(page, "LanguageSpanish");
    await web.waitForTrace(page, (l) => l.kind === "store" && l.key === "Language" && l.value === 1, "Spanish saved");
    await web.clickButton(page, "LanguagesClose");
    const spanishBest = label(await web.trace(page), "NormalBestBest").split("\n")[0];
    assert.notEqual(spanishBest, "BEST", "the menu speaks Spanish");

    const runs = await playUntilScored(page);
    lines = await web.trace(page);
    const scores = lines.filter((l) => l.kind === "score").map((l) => l.value);
    const best = Math.max(...scores);
    assert.ok(best >= 1, `a run scored (scores seen: ${scores.join(",")})`);
    assert.ok(runPixel, "a pixel of the run was read");
    const [r, g, b] = runPixel;
    assert.ok(r + g + b > 60, `the run is drawn (pixel ${r},${g},${b})`);
    assert.ok(!(r === 0x10 && g === 0x13 && b === 0x1a), "the pixel is the game's, not the page's background");
    // The game saved on game over and the page wrote it to IndexedDB; the write-back is quick,
    // but a reload must not outrun it.
    await page.waitForTimeout(500);

    // A reload: a new game, the same browser storage.
    await page.reload();
    await web.waitForButton(page, "PlayNormal", 60000);
    lines = await web.trace(page);
    assert.equal(label(lines, "NormalBestBest"), `${spanishBest}\n${best}`, "the best score and the language were kept");

    const errors = consoleLines.filter((l) => l.type === "error" && !expectedError(l));
    assert.deepEqual(errors, [], "no console errors");
    console.log(`ok: best ${best} after ${runs} run(s), kept with the language ("${spanishBest}") over a reload`);
  } catch (error) {
    // What the page showed when it went wrong, beside the test's output.
    const page = browser.pages()[0];
    if (page) await page.screenshot({ path: "browser-test-failure.png" }).catch(() => {});
    throw error;
  } finally {
    await close();
    server.stop();
  }
}

main().catch((error) => {
  console.error(error.stack || String(error));
  process.exit(1);
});
