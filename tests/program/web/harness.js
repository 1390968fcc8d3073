// The test program's side of the page: what the web driver asks of the browser that the page itself cannot do (a
// player's clicks and keys as the browser's own input, a screenshot, another test program in a page of its own),
// passed to the host that drives the browser (tests/program/web/run.js), and the program's end reported to it.
// Put after emscripten's own script (--post-js), so that it can reach the runtime's functions by their names.
(function () {
  'use strict';

  const host = window.kvirbelHost;
  let ended = false;

  // The driver waits inside a call of the suite, under Asyncify, for the host's answer; meanwhile the page's events
  // run the program's handlers. The answer is left here for the driver to read.
  Module['kvirbelTest'] = {
    async ask(request) {
      const answer = await host(request);
      // Once the program has ended, nothing of it runs again: the driver's call is never answered.
      if (ended) await new Promise(() => {});
      Module['kvirbelTest'].answer = answer;
    },
    answer: null,

    // The bytes of a base64 text, as the host sends a screenshot's pixels.
    bytes(base64) {
      return Uint8Array.from(atob(base64), (letter) => letter.charCodeAt(0));
    },

    // How often each window's frame has come on the screen from hidden, taken from the page's own record of its
    // changes, so that a window hidden and shown again inside one handler counts as it does on the desktop.
    watchShowings(frames) {
      const counts = new Map(frames.map((frame) => [frame, 0]));
      // Each record holds the attribute's value before its change; the value after it is the next record's value
      // before, or the frame's own once no record follows.
      const count = (records) => {
        for (let at = 0; at < records.length; ++at) {
          const frame = records[at].target;
          if (records[at].oldValue === null) continue;
          const next = records.slice(at + 1).find((record) => record.target === frame);
          if (next ? next.oldValue === null : !frame.hidden) counts.set(frame, counts.get(frame) + 1);
        }
      };
      const observer = new MutationObserver(count);
      for (const frame of frames)
        observer.observe(frame, { attributes: true, attributeFilter: ['hidden'], attributeOldValue: true });
      // The records not yet delivered are counted before an answer is given.
      Module['kvirbelTest'].showings = (frame) => {
        count(observer.takeRecords());
        return counts.get(frame) || 0;
      };
    },
  };

  // While the suite's call waits, Asyncify holds its saved stack, and embind would take every call of the page's
  // events into the program for a part of that wait, answering it with a promise, which the page would take for
  // the program's "yes, taken". They are calls of their own, which run to their end at once.
  Module['onRuntimeInitialized'] = () => {
    const deliver = Module['pageEvent'];
    Module['pageEvent'] = (...details) => {
      const waiting = Asyncify.currData;
      Asyncify.currData = null;
      try {
        return deliver(...details);
      } finally {
        Asyncify.currData = waiting;
      }
    };
  };

  // The program ends by exit() or _Exit(), also from inside one of its handlers while the suite's call waits for
  // the host. Asyncify keeps the runtime alive while that call waits, which would make exit() skip the functions
  // that atexit registered and keep the end from the host: the end is the end here, as it is for a process.
  const programExit = exit;
  const programProcExit = procExit;
  let implicitExit = false;
  exit = function (status, implicit) {
    // emscripten's own implicit exit when main first waits is no end.
    implicitExit = !!implicit;
    if (!implicit) {
      runtimeKeepaliveCounter = 0;
      noExitRuntime = false;
    }
    try {
      return programExit(status, implicit);
    } finally {
      implicitExit = false;
    }
  };
  procExit = function (code) {
    if (!implicitExit && !ended) {
      runtimeKeepaliveCounter = 0;
      noExitRuntime = false;
      ended = true;
      host({ do: 'exit', status: code });
    }
    return programProcExit(code);
  };
})();
