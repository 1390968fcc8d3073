#!/usr/bin/env python3
"""Turns bench/run's measurements into tables on the terminal and, when asked, into a report such as
docs/benchmarks.md. Every sentence of the report that states a finding is chosen by the figures of the run."""

import argparse
import json
import statistics

PROGRAMS = ["kvirbel", "floor", "xmessage", "zenity", "kvirbel-plain", "kvirbel-gnome", "floor-gnome"]
# The programs Kvirbel is held against; the rest are the same programs in another desktop's environment.
COMPARED = ["floor", "xmessage", "zenity"]
DESCRIPTIONS = {
    "kvirbel": "Kvirbel, the built program (five windows, layouts read, picture decoded)",
    "floor": "the main window's widgets built directly on Qt (bench/startup/Floor.cpp)",
    "xmessage": "`xmessage Ready?` (Athena widgets)",
    "zenity": "`zenity --question --text Ready?` (GTK 3)",
    "kvirbel-plain": "`env kvirbel`: Kvirbel started the way the next one is, with no desktop named",
    "kvirbel-gnome": "`env XDG_CURRENT_DESKTOP=GNOME kvirbel`: in GNOME's environment, where Qt would load its GTK "
                     "platform theme",
    "floor-gnome": "`env XDG_CURRENT_DESKTOP=GNOME floor`: what that platform theme costs a Qt program that loads it",
}
# The goals: start-up within 10 % of the floor and at least three times as fast as zenity; peak memory within
# 20 % of the floor; in GNOME's environment, start-up within 10 % and peak memory within 20 % of the same program
# without it; in the program, every answer within 4 ms, the worst included, and no growth beyond 1 MB over 10,000
# showings of the help window.
STARTUP_OVER_FLOOR = 1.10
ZENITY_OVER_STARTUP = 3.0
MEMORY_OVER_FLOOR = 1.20
ANSWER_MS = 4.0
GROWTH_KB = 1024.0
# A ratio this close to 1 is within what the rounds vary by: no cost at all, as far as the run can tell.
NOISE = 0.03
# The web row: the program's site and the floor page, first visits in headless Chromium (bench/web/measure.js). The
# goals: the main window drawn within 10 % of the floor page's time; a first visit at most 450 KB compressed (1 KB =
# 1000 bytes); every answer on the page in the first frame after its click, the program's own work for it at most
# 1 ms, the worst included.
WEB = ["kvirbel-web", "web-floor"]
WEB_DESCRIPTIONS = {
    "kvirbel-web": "the program's site (build-web/site): its page, script, WebAssembly, faces and pictures",
    "web-floor": "the floor page (bench/web): the main window of plain page elements, built by a program of the same "
                 "toolchain, with the same picture and faces",
}
WEB_LOAD_OVER_FLOOR = 1.10
WEB_FIRST_VISIT_KB = 450.0
WEB_ANSWER_MS = 1.0


def load(path):
    with open(path) as lines:
        return [json.loads(line) for line in lines if line.strip()]


def median(values):
    return statistics.median(values) if values else None


def summarise(runs):
    summary = {}
    for name in PROGRAMS:
        mine = [r for r in runs if r["label"] == name]
        good = [r for r in mine if r.get("ok")]
        summary[name] = {
            "runs": len(mine),
            "failed": len(mine) - len(good),
            "startup": median([r["startup_ms"] for r in good]),
            "startup_min": min((r["startup_ms"] for r in good), default=None),
            "startup_max": max((r["startup_ms"] for r in good), default=None),
            "mapped": median([r["mapped_ms"] for r in good if r.get("mapped_ms") is not None]),
            "first_damage": median([r["first_damage_ms"] for r in good if r.get("first_damage_ms") is not None]),
            "rss_mib": median([r["maxrss_kb"] / 1024 for r in good]),
            "errors": sorted({r.get("error", "") for r in mine if not r.get("ok")}),
        }
    return summary


def web_summary(runs):
    summary = {}
    for name in WEB:
        mine = [r for r in runs if r.get("label") == name]
        good = [r for r in mine if r.get("ok")]
        answers = [a for r in good for a in r.get("answers") or []]
        summary[name] = {
            "runs": len(mine),
            "failed": len(mine) - len(good),
            "drawn": median([r["drawn_ms"] for r in good]),
            "drawn_min": min((r["drawn_ms"] for r in good), default=None),
            "drawn_max": max((r["drawn_ms"] for r in good), default=None),
            "first_paint": median([r["first_paint_ms"] for r in good if r.get("first_paint_ms") is not None]),
            "kb": median([r["loaded_bytes"] / 1000 for r in good if r.get("loaded_bytes") is not None]),
            "kb_max": max((r["loaded_bytes"] / 1000 for r in good if r.get("loaded_bytes") is not None), default=None),
            "phases": {key: median([r[key] for r in good if isinstance(r.get(key), (int, float))])
                       for key in ("html_ms", "script_ms", "wasm_ms", "fonts_ms", "background_ms", "picture_ms")},
            "files": next((r["loaded_files"] for r in reversed(good) if r.get("loaded_files")), {}),
            "answers": answers,
            "errors": sorted({r.get("error", "") or "; ".join(r.get("failures") or []) for r in mine if not r.get("ok")}),
        }
    return summary


def describe(name, machine):
    """A program's line in the report; where the GTK platform theme matters, whether this machine has it."""
    said = DESCRIPTIONS[name]
    if name == "kvirbel-gnome":
        said += " (qt6-gtk-platformtheme installed)" if machine.get("gtk_theme") else \
            " (qt6-gtk-platformtheme is not installed here, so there is none to load)"
    return said


def number(value, digits=1):
    return "n/a" if value is None else f"{value:.{digits}f}"


def ratio(a, b):
    return None if a is None or not b else a / b


def verdict(ok):
    return "n/a" if ok is None else ("met" if ok else "NOT met")


def inprocess_figures(entries):
    """The figures the in-process benchmarks print, found by the names of their fields. The answer's latency is run
    more than once: its median and worst are the medians of the runs' own, over the runs that gave them."""
    figures = {}
    medians, worsts, presses, press_worsts = [], [], [], []
    for entry in entries:
        result = entry.get("result")
        if entry["target"] == "answer_latency":
            figures["answer_runs"] = figures.get("answer_runs", 0) + 1
        if not isinstance(result, dict):
            continue
        if entry["target"] == "answer_latency":
            for key, found in (("median_ms", medians), ("worst_ms", worsts), ("press_median_ms", presses),
                               ("press_worst_ms", press_worsts)):
                if isinstance(result.get(key), (int, float)):
                    found.append(result[key])
        elif entry["target"] == "help_window_memory":
            if isinstance(result.get("showings"), int):
                figures["showings"] = result["showings"]
            for key, value in result.items():
                if "growth" not in key or not isinstance(value, (int, float)):
                    continue
                if key.endswith("_kb") or key.endswith("_kib"):
                    figures["growth_kb"] = value
                elif key.endswith("_bytes") or key.endswith("_b"):
                    figures["growth_kb"] = value / 1024
                elif key.endswith("_mb") or key.endswith("_mib"):
                    figures["growth_kb"] = value * 1024
    if medians:
        figures["answer_median_ms"] = median(medians)
    if worsts:
        figures["answer_worst_ms"] = median(worsts)
        figures["answer_worsts_ms"] = worsts
    if presses and press_worsts:
        figures["press_median_ms"] = median(presses)
        figures["press_worst_ms"] = median(press_worsts)
    return figures


def gnome_sentence(startup, memory, floor_startup, floor_memory):
    """What GNOME's environment cost Kvirbel in this run, said as the figures have it."""
    if startup is None or memory is None:
        return "GNOME's environment could not be compared in this run."
    free = startup <= 1 + NOISE and memory <= 1 + NOISE
    said = (f"In GNOME's environment Kvirbel took {number(startup, 2)} × the start-up time and {number(memory, 2)} × "
            f"the memory of the same start without it, ")
    said += "no cost beyond what the rounds vary by" if free else "a cost that the run can tell apart from its noise"
    if floor_startup is not None and floor_memory is not None:
        said += (f"; the floor, a Qt program that loads the desktop's platform theme there, took {number(floor_startup, 2)}"
                 f" × and {number(floor_memory, 2)} ×")
        if floor_startup > 1 + NOISE or floor_memory > 1 + NOISE:
            said += ", which is what the theme costs a program that loads it"
        else:
            said += ", so the theme cost nothing measurable in this run even where it was loaded"
    return said + "."


def ranges(cores):
    """4, 5, 6, 9 as "4-6, 9"."""
    spans, start = [], None
    for index, core in enumerate(cores):
        if start is None:
            start = core
        if index + 1 == len(cores) or cores[index + 1] != core + 1:
            spans.append(str(start) if start == core else f"{start}-{core}")
            start = None
    return ", ".join(spans)


def cores_sentence(machine):
    allowed = machine.get("allowed_cores") or []
    if not allowed:
        return "the cores the run was allowed not known"
    if len(allowed) == machine.get("cores"):
        return "all of them allowed to the run"
    return f"of which the run was allowed {len(allowed)} ({ranges(allowed)})"


def command(args, machine):
    words = ["bench/run", "--rounds", str(args.rounds), "--settle-ms", str(args.settle_ms)]
    if machine.get("display"):
        words += ["--display", machine["display"]]
    if machine.get("web") is False:
        words += ["--no-web"]
    allowed = machine.get("allowed_cores") or []
    if allowed and len(allowed) != machine.get("cores"):
        words = ["taskset", "-c", ranges(allowed).replace(" ", "")] + words
    if args.output:
        words += ["--output", args.output] if args.output != "docs/benchmarks.md" else ["--write"]
    return " ".join(words)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--results", required=True)
    parser.add_argument("--inprocess", required=True)
    parser.add_argument("--machine", required=True)
    parser.add_argument("--rounds", type=int, required=True)
    parser.add_argument("--settle-ms", type=int, required=True)
    parser.add_argument("--output")
    args = parser.parse_args()

    runs = load(args.results)
    inprocess = load(args.inprocess)
    machine = json.load(open(args.machine))
    s = summarise(runs)
    k = s["kvirbel"]

    table = ["| Program | Start-up, median (ms) | min to max (ms) | Mapped (ms) | First paint (ms) "
             "| Peak RSS, median (MiB) | Runs (failed) |",
             "|---|---:|---:|---:|---:|---:|---:|"]
    for name in PROGRAMS:
        row = s[name]
        table.append(f"| {name} | {number(row['startup'])} | {number(row['startup_min'])} to "
                     f"{number(row['startup_max'])} | {number(row['mapped'])} | {number(row['first_damage'])} | "
                     f"{number(row['rss_mib'])} | {row['runs']} ({row['failed']}) |")

    ratios = ["| Kvirbel against | Start-up ratio | Peak memory ratio |", "|---|---:|---:|"]
    for name in COMPARED:
        ratios.append(f"| {name} | {number(ratio(k['startup'], s[name]['startup']), 2)} | "
                      f"{number(ratio(k['rss_mib'], s[name]['rss_mib']), 2)} |")

    startup_floor = ratio(k["startup"], s["floor"]["startup"])
    zenity_speed = ratio(s["zenity"]["startup"], k["startup"])
    memory_floor = ratio(k["rss_mib"], s["floor"]["rss_mib"])
    figures = inprocess_figures(inprocess)
    goals = ["| Goal | Measured | |", "|---|---:|---|",
             f"| start-up ≤ {STARTUP_OVER_FLOOR:.2f} × floor | {number(startup_floor, 2)} × | "
             f"{verdict(None if startup_floor is None else startup_floor <= STARTUP_OVER_FLOOR)} |",
             f"| start-up ≥ {ZENITY_OVER_STARTUP:.0f} × faster than zenity | {number(zenity_speed, 2)} × faster | "
             f"{verdict(None if zenity_speed is None else zenity_speed >= ZENITY_OVER_STARTUP)} |",
             f"| peak memory ≤ {MEMORY_OVER_FLOOR:.2f} × floor | {number(memory_floor, 2)} × | "
             f"{verdict(None if memory_floor is None else memory_floor <= MEMORY_OVER_FLOOR)} |"]
    median_ms, worst_ms = figures.get("answer_median_ms"), figures.get("answer_worst_ms")
    worsts = figures.get("answer_worsts_ms", [])
    answer_runs = figures.get("answer_runs", 0)
    over = f", median of {len(worsts)} runs" if len(worsts) > 1 else ""
    goals.append(f"| every answer ≤ {ANSWER_MS:.0f} ms, the worst included (median / worst{over}) | "
                 f"{number(median_ms, 2)} / {number(worst_ms, 2)} ms"
                 f" | {verdict(None if worst_ms is None else worst_ms <= ANSWER_MS)} |")
    answer_note = ""
    if worsts:
        answer_note = (f"\nThe worst answer of each run of `answer_latency`: "
                       f"{', '.join(number(w, 2) + ' ms' for w in worsts)}")
        if answer_runs > len(worsts):
            answer_note += f"; {answer_runs - len(worsts)} of its {answer_runs} runs failed"
        answer_note += ".\n"
    if "press_median_ms" in figures:
        answer_note += (f"Each answer is a click as a person gives it: the press, the button held down a tenth of a "
                        f"second, then the release, from which the answer is timed. The press's own time, to the "
                        f"button's pressed look handed to the X server: median {number(figures['press_median_ms'], 2)}"
                        f" ms, worst {number(figures['press_worst_ms'], 2)} ms (medians over the runs).\n")
    # Where Kvirbel is slow against zenity only as far as Qt itself is, the cause is the toolkit's start-up.
    floor_speed = ratio(s["zenity"]["startup"], s["floor"]["startup"])
    zenity_note = ""
    if (zenity_speed is not None and floor_speed is not None and zenity_speed < ZENITY_OVER_STARTUP
            and floor_speed < ZENITY_OVER_STARTUP):
        zenity_note = (f"\nThe main window built on Qt alone (the floor) starts {number(floor_speed, 2)} × faster than "
                       f"zenity in the same run, so no change to Kvirbel alone can make it {ZENITY_OVER_STARTUP:.0f} × "
                       "faster here: what remains is Qt's own start-up (its platform plugin and X connection, the font "
                       "database), which every Qt program pays.\n")
    gnome_startup = ratio(s["kvirbel-gnome"]["startup"], s["kvirbel-plain"]["startup"])
    gnome_memory = ratio(s["kvirbel-gnome"]["rss_mib"], s["kvirbel-plain"]["rss_mib"])
    goals.append(f"| GNOME's environment: start-up ≤ {STARTUP_OVER_FLOOR:.2f} × without | {number(gnome_startup, 2)} × | "
                 f"{verdict(None if gnome_startup is None else gnome_startup <= STARTUP_OVER_FLOOR)} |")
    goals.append(f"| GNOME's environment: peak memory ≤ {MEMORY_OVER_FLOOR:.2f} × without | {number(gnome_memory, 2)} × | "
                 f"{verdict(None if gnome_memory is None else gnome_memory <= MEMORY_OVER_FLOOR)} |")
    desktops = ["| In GNOME's environment against without | Start-up ratio | Peak memory ratio |", "|---|---:|---:|",
                f"| kvirbel-gnome / kvirbel-plain | {number(gnome_startup, 2)} | {number(gnome_memory, 2)} |",
                f"| floor-gnome / floor | {number(ratio(s['floor-gnome']['startup'], s['floor']['startup']), 2)} | "
                f"{number(ratio(s['floor-gnome']['rss_mib'], s['floor']['rss_mib']), 2)} |"]
    growth = figures.get("growth_kb")
    showings = f"{figures['showings']:,}" if "showings" in figures else "its"
    goals.append(f"| help window: RSS growth over {showings} showings ≤ 1 MB | {number(growth, 0)} KiB | "
                 f"{verdict(None if growth is None else growth <= GROWTH_KB)} |")

    w = web_summary(runs)
    web_rows = []
    web_ratio = None
    web_answer_note = ""
    if machine.get("web") or any(w[name]["runs"] for name in WEB):
        web_rows = ["| Page | Main window drawn, median (ms) | min to max (ms) | First paint (ms) "
                    "| First visit, compressed (KB) | Runs (failed) |",
                    "|---|---:|---:|---:|---:|---:|"]
        for name in WEB:
            row = w[name]
            web_rows.append(f"| {name} | {number(row['drawn'])} | {number(row['drawn_min'])} to "
                            f"{number(row['drawn_max'])} | {number(row['first_paint'])} | {number(row['kb'])} | "
                            f"{row['runs']} ({row['failed']}) |")
        web_ratio = ratio(w["kvirbel-web"]["drawn"], w["web-floor"]["drawn"])
        largest = w["kvirbel-web"]["kb_max"]
        answers = w["kvirbel-web"]["answers"]
        works = [a["work_ms"] for a in answers]
        late = sum(1 for a in answers if not a.get("next_in_first_frame"))
        work_median = median(works)
        work_worst = max(works, default=None)
        goals.append(f"| web: main window drawn ≤ {WEB_LOAD_OVER_FLOOR:.2f} × the floor page | {number(web_ratio, 2)} × | "
                     f"{verdict(None if web_ratio is None else web_ratio <= WEB_LOAD_OVER_FLOOR)} |")
        goals.append(f"| web: a first visit ≤ {WEB_FIRST_VISIT_KB:.0f} KB compressed (the largest of the rounds) | "
                     f"{number(largest)} KB | "
                     f"{verdict(None if largest is None else largest <= WEB_FIRST_VISIT_KB)} |")
        goals.append(f"| web: every answer on the page in the first frame after its click | "
                     f"{len(answers) - late} of {len(answers)} | {verdict(None if not answers else late == 0)} |")
        goals.append(f"| web: the program's work for an answer ≤ {WEB_ANSWER_MS:.0f} ms, the worst included "
                     f"(median / worst) | {number(work_median, 2)} / {number(work_worst, 2)} ms | "
                     f"{verdict(None if work_worst is None else work_worst <= WEB_ANSWER_MS)} |")
        if works:
            heavy = [a for a in answers if a["work_ms"] > WEB_ANSWER_MS]
            slowest = sorted(answers, key=lambda a: -a["work_ms"])[:5]
            focus = [a["focus_ms"] for a in heavy if isinstance(a.get("focus_ms"), (int, float))]
            web_answer_note = (f"\nThe web's answers: {len(answers)} over the rounds, "
                               f"{len(heavy)} of them over {WEB_ANSWER_MS:.0f} ms; the five slowest "
                               f"{', '.join(number(a['work_ms'], 2) + ' ms' for a in slowest)}, of which "
                               f"{', '.join(number(a.get('focus_ms'), 2) + ' ms' for a in slowest)} inside focus(), "
                               "where the browser brings the page's style and layout up to date for the control that "
                               "takes the focus.")
            if focus:
                web_answer_note += (f" Without that time the answers over {WEB_ANSWER_MS:.0f} ms take "
                                    f"{number(median([a['work_ms'] - a['focus_ms'] for a in heavy]), 2)} ms "
                                    f"(median), the worst {number(max(a['work_ms'] - a['focus_ms'] for a in heavy), 2)}"
                                    " ms.")
            web_answer_note += "\n"

    gnome_note = gnome_sentence(gnome_startup, gnome_memory,
                                ratio(s["floor-gnome"]["startup"], s["floor"]["startup"]),
                                ratio(s["floor-gnome"]["rss_mib"], s["floor"]["rss_mib"]))

    print("\n".join(table))
    print()
    print("\n".join(ratios))
    print()
    print("\n".join(desktops))
    print()
    if web_rows:
        print()
        print("\n".join(web_rows))
    print()
    print("\n".join(goals))

    failures = [f"- {name}: {', '.join(s[name]['errors'])}" for name in PROGRAMS if s[name]["errors"]]
    raw = [f"- `{entry['target']}`: `{json.dumps(entry.get('result'))}`" for entry in inprocess] or \
          ["- not built in this tree, so not run"]
    m = machine
    web_doc = ""
    if web_rows:
        k = w["kvirbel-web"]
        f = w["web-floor"]
        phases = " | ".join(number(k["phases"][key]) + " / " + number(f["phases"][key])
                            for key in ("html_ms", "script_ms", "wasm_ms", "fonts_ms", "background_ms"))
        files = sorted(k["files"].items(), key=lambda item: -item[1])
        web_failures = [f"- {name}: {', '.join(w[name]['errors'])}" for name in WEB if w[name]["errors"]]
        # Where the time goes: from the last of the page's parts in (its WebAssembly or its faces) to the main window
        # drawn is what the program, or the floor's few lines, does in the page.
        starts = {}
        for name in WEB:
            phase = w[name]["phases"]
            parts = [phase[key] for key in ("wasm_ms", "fonts_ms") if phase[key] is not None]
            if parts and w[name]["drawn"] is not None:
                starts[name] = (max(parts), w[name]["drawn"] - max(parts))
        web_start = ""
        if len(starts) == 2:
            (k_in, k_start), (f_in, f_start) = starts["kvirbel-web"], starts["web-floor"]
            web_start = (f"\nThe program's site had its WebAssembly and faces in at {number(k_in)} ms and its main "
                         f"window drawn {number(k_start)} ms later; the floor page had its own in at {number(f_in)} ms "
                         f"and drawn {number(f_start)} ms later (medians).")
            if web_ratio is not None and web_ratio > WEB_LOAD_OVER_FLOOR:
                web_start += (" What the program does in the page before its window is drawn is "
                              f"{number(k_start - f_start)} ms more than the floor's, and the fetches "
                              f"{number(k_in - f_in)} ms more.")
        web_doc = f"""
## The web page

In each round, after the programs above, headless Chromium (the tests' own, driven by playwright-core;
bench/web/measure.js) makes a first visit to each of these pages, in a new browser context each time (nothing
cached, no service worker), with a viewport of 1024 by 768:

{chr(10).join(f"- {name}: {WEB_DESCRIPTIONS[name]}" for name in WEB)}

- Main window drawn: from the start of the navigation to the last paint of the page's screen before it stays
  unchanged for {args.settle_ms} ms, by the render times that Chromium's element timing gives for every picture
  and every element with text of its own (marked by a script that runs before the page's). "First paint" is the
  first contentful paint.
- First visit: every byte of every body that the server sent the visit, the service worker's own fetches of
  the site included, until the worker is in place. The server serves the files as a static host such as GitHub
  Pages does: the page, its style, the scripts, the WebAssembly and the manifest compressed with gzip at its
  best level (`gzip -9`), the PNG pictures and WOFF2 faces as they are (they are compressed already, and hosts
  send them so), with an ETag and a cache lifetime of ten minutes. 1 KB is 1000 bytes.
- Answers: on the program's site, after the screen settled, "Készen állok!" and then each question's "Igen"
  clicked as playwright clicks (the pointer moved there, pressed and released), until the result; a bonus
  window is closed, untimed, before the next answer. For each answer that brings the next question: the
  program's own work, the time inside the program's handlers (performance.now around each call into it) for the
  events of that click, and whether the question's label shows the next question in the first animation frame
  after the click. The pages are cross-origin isolated, so that performance.now counts in microseconds.

{chr(10).join(web_rows)}

The program's page against the floor page: {number(web_ratio, 2)} × the floor's time to the main window drawn.
{web_start}

When each part of the page was in (the medians of the response ends, ms, the program's site / the floor page):

| The page itself | Script | WebAssembly | Faces | Background picture |
|---|---:|---:|---:|---:|
| {phases} |

What the program's first visit loaded, by file (the last round, bytes as sent):

| File | Bytes |
|---|---:|
{chr(10).join(f"| {name} | {size:,} |" for name, size in files)}
{chr(10) + "Visits that failed:" + chr(10) + chr(10).join(web_failures) + chr(10) if web_failures else ""}"""
    doc = f"""# Benchmarks

How long Kvirbel takes to put its main window on the screen, how much memory it needs, what a few operations
cost inside it, and what the web build's first visit costs in a browser. Written by `bench/run --write`; run it again to measure this machine:

    bench/run --write

## Start-up and peak memory

Each program is started {'once' if args.rounds == 1 else f'{args.rounds} times'} by `startup_probe` (bench/startup/Probe.cpp) on {
    f"the X server {m['display']}" if m.get('display') else "a private Xvfb with icewm"}, in turn: {", ".join(PROGRAMS)}, kvirbel, ... One round before them warms the caches and is
not counted.

- Start-up: from just before the program is started to the last change of its first top-level window's
  contents (watched with the X DAMAGE extension from the window's creation on) before the window stays
  unchanged for {args.settle_ms} ms; the wait itself is not counted. "Mapped" is when the window appeared,
  "first paint" its first change of contents.
- Peak memory: the largest resident set size of the process (`wait4`'s `ru_maxrss`) once it has been asked to
  end; this includes the shared libraries it touched.

The programs:

{chr(10).join(f"- {name}: {describe(name, m)}" for name in PROGRAMS)}

{chr(10).join(table)}

{chr(10).join(ratios)}

Ratios below 1 mean that Kvirbel is the faster or smaller one. Other work on the machine slows every program
alike, since they take turns; the ratios are fairer than the absolute times.

{chr(10).join(desktops)}

{gnome_note}
{chr(10) + "Runs that failed:" + chr(10) + chr(10).join(failures) + chr(10) if failures else ""}
## Goals

{chr(10).join(goals)}
{answer_note}{web_answer_note}{zenity_note}{web_doc}
## Inside the program

The in-process benchmarks (bench/inprocess), run on the same X server:

{chr(10).join(raw)}

## Machine

- CPU: {m['cpu']}, {m['cores']} cores, {cores_sentence(m)}; RAM {m['ram_gib']} GiB; load average at the end {' '.join(m['load'])}
- X server: {m.get('display') or "a private Xvfb"}, window manager {m.get('window_manager') or "none"}
- Linux {m['kernel']}, Debian {m['debian']}
- Qt {m['qt']}, Xvfb {m['xvfb']}, icewm {m['icewm']}, zenity {m['zenity']}, qt6-gtk-platformtheme {m['gtk_theme'] or "not installed"}
- Chromium {m.get('chromium') or "not installed"}, emscripten {m.get('emscripten') or "not installed"}
- Build type: {m['build_type']}
- Measured: {m['date']}
- Command: `{command(args, m)}`
"""
    if args.output:
        with open(args.output, "w") as out:
            out.write(doc)
        print(f"\nWritten to {args.output}")


if __name__ == "__main__":
    main()
