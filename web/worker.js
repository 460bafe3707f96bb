// The page's worker: the program (createFlowpack, above this in the worker's
// source) run as `flowpack -b ...` is, on the files the page sends, held in
// the worker's memory in a folder under /run, which is the working folder
// too, where the outputs are written, as a user runs the program in the
// results folder.
// Messages to the page:
//   {type: 'line', text}          a line of the console, as printed
//   {type: 'usage', text}         the program's usage text (--help)
//   {type: 'done', status, outputs: [{name, data}]}
//   {type: 'failed', text}        the program could not start or crashed
let program = null;
let heard = null;  // the lines of a run whose text is kept, not shown

function hear(text) {
  if (heard) {
    heard.push(text);
  } else {
    postMessage({type: 'line', text});
  }
}

// The program's WebAssembly is inside it as a data: URL, which it asks
// fetch() for first; the page's security policy refuses every fetch, so the
// worker answers that one itself, from the text, and hands any other on to
// be refused.
const fetchRefused = self.fetch;
self.fetch = (url, options) => {
  const base64 = /^data:[^,]*;base64,/.exec(url);
  if (!base64) return fetchRefused(url, options);
  const text = atob(url.slice(base64[0].length));
  const bytes = new Uint8Array(text.length);
  for (let i = 0; i < text.length; i++) bytes[i] = text.charCodeAt(i);
  return Promise.resolve(new Response(bytes, {headers: {'Content-Type': 'application/wasm'}}));
};

const starting = createFlowpack({print: hear, printErr: hear}).then((started) => {
  program = started;
});

function removeTree(FS, path) {
  if (!FS.analyzePath(path).exists) return;
  for (const name of FS.readdir(path)) {
    if (name === '.' || name === '..') continue;
    const child = path + '/' + name;
    if (FS.isDir(FS.stat(child).mode)) {
      removeTree(FS, child);
    } else {
      FS.unlink(child);
    }
  }
  FS.rmdir(path);
}

function makeFolders(FS, path) {
  let folder = '';
  for (const part of path.split('/').slice(1, -1)) {
    folder += '/' + part;
    if (!FS.analyzePath(folder).exists) FS.mkdir(folder);
  }
}

// Every file under a folder, with its path below it.
function filesUnder(FS, root, below = '') {
  const found = [];
  for (const name of FS.readdir(root + below)) {
    if (name === '.' || name === '..') continue;
    const path = below + '/' + name;
    if (FS.isDir(FS.stat(root + path).mode)) {
      found.push(...filesUnder(FS, root, path));
    } else {
      found.push(path.slice(1));
    }
  }
  return found;
}

function usage() {
  heard = [];
  program.callMain(['-b', '--help']);
  const text = heard.join('\n');
  heard = null;
  postMessage({type: 'usage', text});
}

// folder: the name of the working folder (pages name their folder);
// files: [{path, data: ArrayBuffer}], paths below it; args: the command line
// after the program's name. The outputs are the files that were not given.
function convert(folder, files, args) {
  const FS = program.FS;
  FS.chdir('/');
  removeTree(FS, '/run');
  const root = '/run/' + folder;
  FS.mkdir('/run');
  FS.mkdir(root);
  for (const file of files) {
    const path = root + '/' + file.path;
    makeFolders(FS, path);
    FS.writeFile(path, new Uint8Array(file.data));
  }
  const givenPaths = new Set(files.map((file) => file.path));
  FS.chdir(root);
  const status = program.callMain(args);
  const outputs = filesUnder(FS, root).filter((name) => !givenPaths.has(name)).sort()
      .map((name) => ({name, data: FS.readFile(root + '/' + name)}));
  FS.chdir('/');
  removeTree(FS, '/run');
  postMessage({type: 'done', status, outputs}, outputs.map((output) => output.data.buffer));
}

onmessage = async (event) => {
  try {
    await starting;
    if (event.data.type === 'usage') {
      usage();
    } else if (event.data.type === 'convert') {
      convert(event.data.folder, event.data.files, event.data.args);
    }
  } catch (failure) {
    heard = null;
    postMessage({type: 'failed', text: String(failure && failure.message || failure)});
  }
};
