// The page: the files given, the switches the program offers (read from its
// own usage text, so a switch added to the program appears here by itself),
// the run in a worker, its console, its outputs and pages.
'use strict';

const element = (id) => document.getElementById(id);
const given = new Map();  // path below the dropped folder -> File
let outputUrls = [];

// Switches the page sets itself or that mean nothing here: -b (the page
// never waits for Enter), -j (the worker has one thread), -dss (no effect),
// and the help and version texts.
const k_switches_left_out = new Set(['-b', '-j', '-dss', '--help', '--version']);

// ---- The program in its worker --------------------------------------------

const worker = new Worker(URL.createObjectURL(
  new Blob([element('worker-source').textContent], {type: 'text/javascript'})));
worker.onmessage = (event) => {
  const message = event.data;
  if (message.type === 'line') {
    showLine(message.text);
  } else if (message.type === 'usage') {
    showSwitches(switchesOfUsage(message.text));
  } else if (message.type === 'done') {
    finishRun(message.status, message.outputs);
  } else if (message.type === 'failed') {
    showLine('The page could not run the program: ' + message.text);
    finishRun(null, []);
  }
};
worker.onerror = (event) => {
  showLine('The page could not start the program: ' + event.message);
};
worker.postMessage({type: 'usage'});

// ---- Switches from the usage text -------------------------------------------

// A switch line of the usage text: "    -csv    Output file(s) ...", "or  -rafts ...",
// "    -dt<dt> Time increment ...", "    -mr <file>  Allows ..."; wider-indented
// lines continue the one before.
function switchesOfUsage(text) {
  const lines = text.split('\n');
  const start = lines.indexOf('Switches:');
  const groups = [];
  let last = null;
  for (const line of lines.slice(start + 1)) {
    const found = /^(or  |    )(--?[a-z0-9?]+)(<\w+>)?( <\w+>)?\s+(.*)$/i.exec(line);
    if (found) {
      last = {
        name: found[2].toLowerCase(),
        valueJoined: found[3] || '',
        valueApart: (found[4] || '').trim(),
        said: found[5],
      };
      if (found[1] === 'or  ' && groups.length) {
        groups[groups.length - 1].push(last);
      } else {
        groups.push([last]);
      }
    } else if (/^ {8,}\S/.test(line) && last) {
      last.said += ' ' + line.trim();
    } else if (line.trim() !== '' && groups.length) {
      break;  // the text after the switches
    }
  }
  return groups.map((group) => group.filter((row) => !k_switches_left_out.has(row.name)))
      .filter((group) => group.length);
}

function switchLabel(row, input) {
  const label = document.createElement('label');
  label.className = 'switch';
  label.append(input);
  const name = document.createElement('code');
  name.textContent = ' ' + row.name + row.valueJoined + (row.valueApart ? ' ' + row.valueApart : '');
  const said = document.createElement('span');
  said.className = 'said';
  said.textContent = row.said;
  label.append(name, ' ', said);
  return label;
}

function showSwitches(groups) {
  const box = element('switches');
  box.textContent = '';
  const others = document.createElement('fieldset');
  others.innerHTML = '<legend>Other switches</legend>';
  groups.forEach((group, index) => {
    if (group.length === 1) {
      others.append(switchRow(group[0]));
      return;
    }
    // Alternatives: one of them, the program's default ticked.
    const set = document.createElement('fieldset');
    const legend = document.createElement('legend');
    const said = group.map((row) => row.said).join(' ');
    legend.textContent = /DEFAULT INPUT/.test(said) ? 'Input kind'
                       : /DEFAULT OUTPUT/.test(said) ? 'Output format' : 'One of';
    set.append(legend);
    for (const row of group) {
      const input = document.createElement('input');
      input.type = 'radio';
      input.name = 'group' + index;
      input.value = row.name;
      input.checked = /DEFAULT/.test(row.said);
      input.dataset.switch = row.name;
      set.append(switchLabel(row, input));
    }
    box.append(set);
  });
  box.append(others);
  fillFileChoices();
  box.addEventListener('change', showCommandLine);
  element('convert').disabled = false;
  showCommandLine();
}

function switchRow(row) {
  const input = document.createElement('input');
  input.type = 'checkbox';
  input.dataset.switch = row.name;
  const label = switchLabel(row, input);
  if (row.valueJoined) {
    // A value written right after the switch: -dt5, -col8, -vardepth.
    const value = document.createElement('input');
    value.type = 'text';
    value.dataset.valueOf = row.name;
    value.placeholder = row.valueJoined.slice(1, -1);
    value.addEventListener('input', () => { input.checked = value.value !== ''; showCommandLine(); });
    label.insertBefore(value, label.querySelector('.said'));
  } else if (row.valueApart) {
    // A file named in the next argument (-mr <file>): one of those given.
    const choice = document.createElement('select');
    choice.dataset.fileOf = row.name;
    choice.addEventListener('change', () => { input.checked = choice.value !== ''; });
    label.insertBefore(choice, label.querySelector('.said'));
  }
  return label;
}

function chosenSwitches() {
  const args = [];
  for (const input of element('switches').querySelectorAll('input[data-switch]')) {
    if (!input.checked) continue;
    const name = input.dataset.switch;
    const value = element('switches').querySelector(`[data-value-of="${name}"]`);
    const file = element('switches').querySelector(`[data-file-of="${name}"]`);
    if (value) {
      args.push(name + value.value);
    } else if (file) {
      args.push(name, inFolder(file.value));
    } else {
      args.push(name);
    }
  }
  return args;
}

// ---- Files given --------------------------------------------------------------

// The folder all the files given lie in, when a folder was given: the run's
// working folder, named as it is on disk (the pages name it). Files picked
// one by one are put in a folder named "study".
function givenFolder() {
  const paths = [...given.keys()];
  const top = paths.length ? paths[0].split('/')[0] : '';
  return paths.length && paths.every((path) => path.includes('/') && path.split('/')[0] === top)
      ? top : '';
}

// A path given, below the working folder.
function inFolder(path) {
  const folder = givenFolder();
  return folder ? path.slice(folder.length + 1) : path;
}

function filesChosenAsArguments() {
  return new Set([...element('switches').querySelectorAll('select[data-file-of]')]
      .map((choice) => choice.value).filter((path) => path));
}

// The inputs: every file given, or those of each folder matching the
// pattern (the program expands it as it does on the command line).
function inputArguments() {
  const pattern = element('pattern').value.trim();
  const asArguments = filesChosenAsArguments();
  const paths = [...given.keys()].filter((path) => !asArguments.has(path)).map(inFolder).sort();
  if (pattern === '') return paths;
  const folders = new Set(paths.map((path) => path.slice(0, path.lastIndexOf('/') + 1)));
  return [...folders].sort().map((folder) => folder + pattern);
}

function countOfInputs() {
  const pattern = element('pattern').value.trim();
  if (pattern === '') return inputArguments().length;
  const matching = new RegExp('^' + pattern.replace(/[.+^${}()|[\]\\]/g, '\\$&')
      .replace(/\*/g, '[^/]*').replace(/\?/g, '[^/]') + '$', 'i');
  return [...given.keys()].filter((path) => matching.test(path.slice(path.lastIndexOf('/') + 1))).length;
}

function commandLine() {
  // The worker's working folder, where the outputs go, holds what was given.
  return ['-b', ...chosenSwitches(), ...inputArguments()];
}

function showCommandLine() {
  const shown = commandLine().slice(0, 12);
  element('command-line').textContent = 'flowpack ' + shown.join(' ') +
      (commandLine().length > 12 ? ' ...' : '');
}

function addFiles(files) {
  for (const {path, file} of files) given.set(path, file);
  const total = [...given.values()].reduce((sum, file) => sum + file.size, 0);
  element('file-summary').textContent =
      `${given.size} file${given.size === 1 ? '' : 's'}, ${(total / 1e6).toFixed(1)} MB.`;
  const list = element('file-list');
  list.textContent = '';
  for (const path of [...given.keys()].sort()) {
    const item = document.createElement('li');
    item.textContent = path;
    list.append(item);
  }
  fillFileChoices();
  showCommandLine();
}

// The lists of a switch that names a file (-mr <file>): the files given.
function fillFileChoices() {
  for (const choice of element('switches').querySelectorAll('select[data-file-of]')) {
    const kept = choice.value;
    choice.textContent = '';
    choice.append(new Option('(choose a file)', ''));
    for (const path of [...given.keys()].sort()) choice.append(new Option(path, path));
    choice.value = kept;
  }
}

function pathOf(file) {
  return file.webkitRelativePath || file.name;
}

// The files of a dropped folder, read through its entries.
function entryFiles(entry, folder) {
  if (entry.isFile) {
    return new Promise((resolve) => entry.file((file) => resolve([{path: folder + file.name, file}]),
                                                () => resolve([])));
  }
  return new Promise((resolve) => {
    const reader = entry.createReader();
    const found = [];
    const readMore = () => reader.readEntries(async (entries) => {
      if (!entries.length) {
        resolve(found);
        return;
      }
      for (const child of entries) found.push(...await entryFiles(child, folder + entry.name + '/'));
      readMore();
    }, () => resolve(found));
    readMore();
  });
}

const dropZone = element('drop-zone');
dropZone.addEventListener('dragover', (event) => {
  event.preventDefault();
  dropZone.classList.add('over');
});
dropZone.addEventListener('dragleave', () => dropZone.classList.remove('over'));
dropZone.addEventListener('drop', async (event) => {
  event.preventDefault();
  dropZone.classList.remove('over');
  const entries = [...event.dataTransfer.items].map((item) => item.webkitGetAsEntry && item.webkitGetAsEntry());
  if (entries.every((entry) => entry)) {
    const found = [];
    for (const entry of entries) found.push(...await entryFiles(entry, ''));
    addFiles(found);
  } else {
    addFiles([...event.dataTransfer.files].map((file) => ({path: file.name, file})));
  }
});
for (const id of ['pick-files', 'pick-folder']) {
  element(id).addEventListener('change', (event) => {
    addFiles([...event.target.files].map((file) => ({path: pathOf(file), file})));
  });
}
element('pattern').addEventListener('input', showCommandLine);

// ---- The run ------------------------------------------------------------------

let filesConverted = 0;
let filesToConvert = 1;

// Lines arrive one at a time, thousands in a study: they are shown a frame
// at a time, as one piece, so the page lays itself out once a frame.
let linesWaiting = [];

function showLine(text) {
  if (!linesWaiting.length) requestAnimationFrame(showLinesWaiting);
  linesWaiting.push(text + '\n');
  if (text.startsWith('Converting to ')) filesConverted += 1;
}

function showLinesWaiting() {
  const console = element('console');
  console.append(linesWaiting.join(''));
  linesWaiting = [];
  console.scrollTop = console.scrollHeight;
  showProgress();
}

function showProgress() {
  const done = Math.min(filesConverted, filesToConvert);
  element('progress').max = filesToConvert;
  element('progress').value = done;
  element('progress-text').textContent = `${done} of ${filesToConvert} file${filesToConvert === 1 ? '' : 's'}`;
}

element('convert').addEventListener('click', async () => {
  if (!given.size) {
    element('file-summary').textContent = 'Give the files to convert first: drop them above or pick them.';
    return;
  }
  element('convert').disabled = true;
  element('console').textContent = '';
  clearOutputs();
  filesConverted = 0;
  filesToConvert = Math.max(1, countOfInputs());
  showProgress();
  const files = [];
  for (const [path, file] of given) files.push({path: inFolder(path), data: await file.arrayBuffer()});
  worker.postMessage({type: 'convert', folder: givenFolder() || 'study', files, args: commandLine()},
                     files.map((file) => file.data));
});

// ---- Outputs --------------------------------------------------------------------

function clearOutputs() {
  for (const url of outputUrls) URL.revokeObjectURL(url);
  outputUrls = [];
  element('outputs').textContent = '';
  element('outputs-summary').textContent = 'None yet.';
  element('download-all').hidden = true;
  element('pages').hidden = true;
  element('page-choice').textContent = '';
  element('page-view').removeAttribute('src');
}

function download(name, blob) {
  const url = URL.createObjectURL(blob);
  outputUrls.push(url);
  const link = document.createElement('a');
  link.href = url;
  link.download = name.replace(/\//g, '_');
  link.textContent = name;
  return link;
}

function finishRun(status, outputs) {
  showLinesWaiting();
  element('convert').disabled = false;
  if (status === 0) {
    filesConverted = filesToConvert;
    showProgress();
  }
  element('outputs-summary').textContent = outputs.length
      ? `${outputs.length} output${outputs.length === 1 ? '' : 's'}` +
        (status === null ? '.' : `; the program ended with status ${status}.`)
      : 'No outputs.';
  for (const output of outputs) {
    const item = document.createElement('li');
    item.append(download(output.name, new Blob([output.data])));
    element('outputs').append(item);
  }
  if (outputs.length) {
    const all = element('download-all');
    const url = URL.createObjectURL(zipArchive(outputs));
    outputUrls.push(url);
    all.href = url;
    all.download = 'flowpack-outputs.zip';
    all.hidden = false;
  }
  const pages = outputs.filter((output) => /\.html?$/i.test(output.name));
  // The study page first, then the groups' pages.
  pages.sort((a, b) => (b.name === 'flowpack_study.html') - (a.name === 'flowpack_study.html'));
  if (pages.length) {
    // Shown from blob: URLs (a srcdoc page stays blank in a page opened from
    // disk); the frame's sandbox lets no script run in them.
    const choice = element('page-choice');
    for (const page of pages) {
      const url = URL.createObjectURL(new Blob([page.data], {type: 'text/html'}));
      outputUrls.push(url);
      choice.append(new Option(page.name, url));
    }
    const show = () => { element('page-view').src = choice.value; };
    choice.onchange = show;
    show();
    element('pages').hidden = false;
  }
}
