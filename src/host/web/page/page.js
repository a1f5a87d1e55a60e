'use strict';
// The page around the program (veltdemo.js): the canvas, the sound, the keys,
// the start and end screens.  The program takes what the viewer did from
// veltdemo.events whenever it looks at the clock, and calls back the functions
// of `veltdemo` below (src/host/web/page.cpp).
(function () {
  const canvas = document.getElementById('canvas');
  const context2d = canvas.getContext('2d', {alpha: false});
  const startScreen = document.getElementById('start');
  const endScreen = document.getElementById('end');
  const endText = document.getElementById('end-text');
  const playButton = document.getElementById('play');
  const againButton = document.getElementById('again');
  const soundButton = document.getElementById('sound');
  const fullscreenButton = document.getElementById('fullscreen');
  const player = document.getElementById('player');
  const tracePre = document.getElementById('trace');
  const messageText = document.getElementById('message');
  const statusText = document.getElementById('status');
  const pauseButton = document.getElementById('pause');
  const speedText = document.getElementById('speed');
  const timeline = document.getElementById('timeline');
  const narrationRegion = document.getElementById('narration');

  // A message of the time controls stays this long over the canvas.
  const MESSAGE_MS = 2500;
  // The live region keeps this many lines (a screen reader reads what comes).
  const NARRATION_KEPT = 40;

  // Tones sound this long after the program switched them, so that the rhythm
  // survives the audio thread's block size.
  const TONE_LATENCY_S = 0.03;
  // The viewer's "S" in both layouts.
  const SOUND_KEYS = ['s', 'S', 'ы', 'Ы'];

  let audio = null;  // {context, node, analyser} once a click or key has allowed sound
  let audioStarting = null;
  let toneHz = 0;
  let soundOn = true;
  let holdWaiters = [];  // {seconds, resolve}, earliest first
  let readyResolve;

  let wakeSleeper = null;  // ends the program's sleep early
  let messageTimer = null;
  let arrivalPending = false;
  let sceneButtons = [];  // the timeline's buttons: {argument, button, seconds}

  const veltdemo = {
    // What the viewer did and what a test asked for, oldest first.
    events: [],
    post(event) {
      veltdemo.events.push(event);
      if (wakeSleeper) wakeSleeper();
    },
    // This run's trace lines (with ?trace=1), and those of the runs before.
    trace: [],
    traces: [],
    // "loading" (going to the title picture), "ready" (held at it), "playing",
    // "held" (by holdAt), "ended".
    state: 'loading',
    heldAt: 0,
    // Page times (performance.now()) for the benchmarks: the first picture, the
    // last play, the last run's end.
    firstPictureMs: null,
    playMs: null,
    endedMs: null,
    audio: null,
    ready: new Promise((resolve) => { readyResolve = resolve; }),
    lastEnd: null,
    get toneHz() { return toneHz; },

    // For tests and the controls: hold the program when machine time reaches
    // `seconds`; resolves with the machine time it is held at.
    holdAt(seconds) {
      return new Promise((resolve) => {
        holdWaiters.push({seconds, resolve});
        holdWaiters.sort((a, b) => a.seconds - b.seconds);
        veltdemo.post({type: 'hold', seconds});
      });
    },
    release() {
      veltdemo.state = 'playing';
      veltdemo.post({type: 'release'});
    },
    play,
    // A time control, as its button does it: "pause", "next", "previous",
    // "start", "faster", "slower", "normal", or "seek" with a target ("250",
    // "section:7", "scene:compile").
    command(name, argument) {
      veltdemo.post({type: 'command', code: name, argument: argument || ''});
    },
    // The controls' state as the program last told it.
    // `arrivals` counts the seeks that have arrived and said where.
    controls: {paused: false, speed: 1, seconds: 0, where: '', seeking: false, arrivals: 0},
    // Every line of this run's narration (the live region keeps the last ones).
    narration: [],
    // The chapters this run has passed: {seconds, title, argument}.
    chapters: [],

    // Called by the program.
    // The program sleeps until `ms` have passed or something is posted.
    sleep(ms, wakeUp) {
      let timer = null;
      const done = () => {
        clearTimeout(timer);
        wakeSleeper = null;
        wakeUp();
      };
      wakeSleeper = done;
      timer = setTimeout(done, ms);
    },
    present(heap, pointer) {
      const pixels = new Uint8ClampedArray(heap.buffer, pointer, 640 * 350 * 4);
      context2d.putImageData(new ImageData(pixels, 640, 350), 0, 0);
      if (veltdemo.firstPictureMs === null) veltdemo.firstPictureMs = performance.now();
    },
    tone(hz) {
      toneHz = hz;
      if (audio) audio.node.port.postMessage({hz, at: audio.context.currentTime + TONE_LATENCY_S});
    },
    traceLine(line) {
      veltdemo.trace.push(line);
      tracePre.hidden = false;
      tracePre.appendChild(document.createTextNode(line + '\n'));
    },
    say(text) {
      messageText.textContent = text;
      messageText.hidden = false;
      clearTimeout(messageTimer);
      messageTimer = setTimeout(() => { messageText.hidden = true; }, MESSAGE_MS);
    },
    narrate(text) {
      veltdemo.narration.push(text);
      const line = document.createElement('p');
      line.textContent = text;
      narrationRegion.appendChild(line);
      while (narrationRegion.childElementCount > NARRATION_KEPT) narrationRegion.firstElementChild.remove();
    },
    seeking(on) {
      veltdemo.controls.seeking = on;
      if (!on) arrivalPending = true;
      showStatus();
    },
    sceneChapter(title, argument) {
      const item = document.createElement('li');
      const button = document.createElement('button');
      button.type = 'button';
      button.textContent = title;
      button.addEventListener('click', () => { if (playing()) veltdemo.command('seek', argument); });
      button.addEventListener('mousedown', (e) => e.preventDefault());
      item.appendChild(button);
      timeline.appendChild(item);
      sceneButtons.push({argument, button, seconds: null});
    },
    chapter(seconds, title, argument) {
      veltdemo.chapters.push({seconds, title, argument});
      const scene = sceneButtons.find((b) => b.argument === argument);
      if (scene) {
        scene.seconds = seconds;
        scene.button.classList.add('passed');
        scene.button.title = formatTime(seconds);
      }
    },
    chaptersCleared() {
      veltdemo.chapters = [];
      for (const b of sceneButtons) {
        b.seconds = null;
        b.button.classList.remove('passed');
        b.button.removeAttribute('title');
      }
    },
    controlsChanged(paused, speed, seconds, where) {
      Object.assign(veltdemo.controls, {paused, speed, seconds, where});
      if (arrivalPending && !veltdemo.controls.seeking) {
        arrivalPending = false;
        ++veltdemo.controls.arrivals;
      }
      pauseButton.textContent = paused ? 'Go on' : 'Pause';
      pauseButton.setAttribute('aria-pressed', paused ? 'true' : 'false');
      speedText.textContent = 'x' + speed;
      let current = null;
      for (const b of sceneButtons) {
        if (b.seconds !== null && b.seconds <= seconds && (!current || b.seconds >= current.seconds)) current = b;
      }
      for (const b of sceneButtons) b.button.setAttribute('aria-current', b === current ? 'true' : 'false');
      showStatus();
    },
    held(seconds) {
      veltdemo.heldAt = seconds;
      if (veltdemo.state === 'loading') {
        veltdemo.state = 'ready';
        readyResolve(seconds);
        return;
      }
      veltdemo.state = 'held';
      const waiter = holdWaiters.shift();
      if (waiter) waiter.resolve(seconds);
    },
    runStarted() {
      veltdemo.trace = [];
      veltdemo.narration = [];
      narrationRegion.textContent = '';
      timeline.textContent = '';
      sceneButtons = [];
      veltdemo.chapters = [];
      tracePre.textContent = '';
      setSound(true);
    },
    runEnded(code, how) {
      veltdemo.endedMs = performance.now();
      veltdemo.traces.push(veltdemo.trace);
      veltdemo.lastEnd = {code, how};
      veltdemo.state = 'ended';
      endText.textContent = how === 'esc' ? 'The demonstration was ended with Esc.' :
          how === 'complete' ? 'The demonstration is over.' : 'The demonstration ended (' + how + ', code ' + code + ').';
      startScreen.hidden = true;
      endScreen.hidden = false;
      againButton.focus();
    },
  };
  window.veltdemo = veltdemo;

  function formatTime(seconds) {
    const s = Math.floor(seconds);
    return Math.floor(s / 60) + ':' + String(s % 60).padStart(2, '0');
  }

  // The lasting message over the canvas: paused, or a seek on its way.
  function showStatus() {
    const text = veltdemo.controls.seeking ? 'Seeking\u2026' : veltdemo.controls.paused ? 'Paused (P goes on)' : '';
    statusText.textContent = text;
    statusText.hidden = !text;
  }

  // Browsers allow sound only after a click or a key: the play button gives it.
  function startAudio() {
    if (audio) return Promise.resolve(audio.context.resume());
    if (audioStarting) return audioStarting;
    const AudioContextClass = window.AudioContext || window.webkitAudioContext;
    if (!AudioContextClass) return Promise.resolve();
    const audioContext = new AudioContextClass();
    audioStarting = audioContext.audioWorklet.addModule('speaker-worklet.js').then(() => {
      const node = new AudioWorkletNode(audioContext, 'pc-speaker', {numberOfInputs: 0, outputChannelCount: [1]});
      const analyser = audioContext.createAnalyser();
      node.connect(analyser);
      analyser.connect(audioContext.destination);
      audio = veltdemo.audio = {context: audioContext, node, analyser};
      node.port.postMessage({hz: toneHz, at: 0});
      return audioContext.resume();
    }).catch((error) => console.warn('veltdemo: no sound:', error));
    return audioStarting;
  }

  function play() {
    if (veltdemo.state !== 'loading' && veltdemo.state !== 'ready') return;
    startScreen.hidden = true;
    startAudio().finally(() => {
      veltdemo.state = 'playing';
      veltdemo.playMs = performance.now();
      veltdemo.post({type: 'play'});
      canvas.focus();
    });
  }

  // The machine is powered on again in the page and the tour starts at once.
  function playAgain() {
    if (veltdemo.state !== 'ended') return;
    startAudio();
    endScreen.hidden = true;
    veltdemo.state = 'playing';
    veltdemo.playMs = performance.now();
    veltdemo.post({type: 'play'});
  }

  function setSound(on) {
    soundOn = on;
    soundButton.textContent = on ? 'Sound: on' : 'Sound: off';
    soundButton.setAttribute('aria-pressed', on ? 'true' : 'false');
  }

  function toggleFullscreen() {
    if (document.fullscreenElement) {
      document.exitFullscreen();
    } else if (player.requestFullscreen) {
      player.requestFullscreen().catch(() => {});
    }
  }

  function playing() { return veltdemo.state === 'playing' || veltdemo.state === 'held'; }

  window.addEventListener('keydown', (e) => {
    if (e.key === 'F11') {
      e.preventDefault();
      toggleFullscreen();
      return;
    }
    // The start and end screens: their buttons take the keys.
    if (!playing()) return;
    // Tab moves between the page's buttons, and a focused button takes its keys.
    if (e.key === 'Tab') return;
    if (e.target instanceof HTMLButtonElement && (e.key === 'Enter' || e.key === ' ')) return;
    startAudio();
    veltdemo.post({type: 'key', code: e.code, key: e.key, ctrl: e.ctrlKey,
      alt: e.altKey && !e.getModifierState('AltGraph'), meta: e.metaKey});
    if (SOUND_KEYS.includes(e.key) && !e.ctrlKey && !e.altKey && !e.metaKey) setSound(!soundOn);
    // The browser keeps its own shortcuts (Ctrl, Alt, the system key).
    if (!e.ctrlKey && !e.altKey && !e.metaKey) e.preventDefault();
  });

  playButton.addEventListener('click', play);
  againButton.addEventListener('click', playAgain);
  soundButton.addEventListener('click', () => {
    if (!playing()) return;
    veltdemo.post({type: 'key', code: 'KeyS', key: 's'});
    setSound(!soundOn);
  });
  fullscreenButton.addEventListener('click', toggleFullscreen);
  const commandButtons = [...document.querySelectorAll('#controls button[data-command]')];
  for (const button of commandButtons) {
    button.addEventListener('click', () => { if (playing()) veltdemo.command(button.dataset.command); });
  }
  // A click on a control leaves the keys to the program (Space must not press
  // the button again); Tab still reaches the buttons.
  for (const button of [soundButton, fullscreenButton, ...commandButtons]) {
    button.addEventListener('mousedown', (e) => e.preventDefault());
  }

  // The program's files: the window scripts next to the page, the original's and
  // the English edition's (?lang=en), read before it starts (index.html preloads
  // the original's).
  const scripts = ['veltdemo.win', 'veltdemo.en.win'];
  window.Module = {
    preRun: [() => {
      const FS = Module.FS;
      FS.mkdir('/data');
      FS.mkdir('/dos');
      for (const name of scripts) {
        Module.addRunDependency(name);
        fetch(name, {credentials: 'same-origin'})
            .then((response) => response.ok ? response.arrayBuffer() : Promise.reject(response.statusText))
            .then((bytes) => FS.writeFile('/data/' + name, new Uint8Array(bytes)))
            .catch((error) => console.warn('veltdemo: no window script ' + name + ':', error))
            .finally(() => Module.removeRunDependency(name));
      }
    }],
    print: (text) => console.log(text),
    printErr: (text) => console.warn(text),
  };
})();
