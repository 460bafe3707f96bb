#!/usr/bin/python3
"""Runs every end-to-end case of tests/golden through the WebAssembly build in
node, as golden_test.cpp runs the native program, and compares its console,
status and outputs byte for byte with the case's expected ones:

    golden_in_node.py FLOWPACK_JS [CASE ...]

FLOWPACK_JS is build-web/flowpack.js (files read and written in place). A
workbook holds the date of its run, so only that it was written is compared.
Prints each case that differs and exits 1; skips (status 77) without node.
"""
import os
import pathlib
import shutil
import subprocess
import sys
import tempfile

WORKBOOK_WRITTEN = b"a workbook: its sheets are checked by reading it back\n"
GOLDEN = pathlib.Path(__file__).resolve().parent.parent / "golden"


def files_below(root):
    if not root.exists():
        return {}
    return {path.relative_to(root).as_posix(): path.read_bytes()
            for path in sorted(root.rglob("*")) if path.is_file()}


def run_case(node, program, case, scratch):
    folder = scratch / case.name
    inputs = files_below(case / "input")
    for name, data in inputs.items():
        (folder / name).parent.mkdir(parents=True, exist_ok=True)
        (folder / name).write_bytes(data)
    folder.mkdir(exist_ok=True)
    args = (case / "args").read_text().splitlines() + ["-b"]
    # Standard input stays open and silent, as in the native test.
    run = subprocess.Popen([node, program, *args], cwd=folder, stdin=subprocess.PIPE,
                           stdout=subprocess.PIPE)
    try:
        console, _ = run.communicate(timeout=120)
    except subprocess.TimeoutExpired:
        run.kill()
        return ["timed out"]
    produced = files_below(folder)
    for name in list(produced):
        if name.endswith(".xlsx"):
            produced[name] = WORKBOOK_WRITTEN
        elif name in inputs and produced[name] == inputs[name]:
            del produced[name]
    faults = []
    if console != (case / "console.txt").read_bytes():
        faults.append("console differs")
    if run.returncode != int((case / "status").read_text()):
        faults.append(f"status {run.returncode}")
    expected = files_below(case / "expected")
    for name in sorted(set(expected) | set(produced)):
        if name not in produced:
            faults.append(f"missing output {name}")
        elif name not in expected:
            faults.append(f"unexpected output {name}")
        elif produced[name] != expected[name]:
            faults.append(f"output {name} differs")
    return faults


def main():
    node = shutil.which("node") or shutil.which("nodejs")
    if not node:
        print("node not found (Debian: nodejs): the WebAssembly golden run is skipped")
        return 77
    program = os.path.abspath(sys.argv[1])
    names = sys.argv[2:] or sorted(path.name for path in GOLDEN.iterdir() if path.is_dir())
    failed = 0
    with tempfile.TemporaryDirectory() as scratch:
        for name in names:
            faults = run_case(node, program, GOLDEN / name, pathlib.Path(scratch))
            if faults:
                failed += 1
                print(f"{name}: " + "; ".join(faults))
    print(f"{len(names) - failed} of {len(names)} cases as expected under node")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
