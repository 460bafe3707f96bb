#!/usr/bin/python3
"""Makes a design-storm study with generate_study.py, runs -crit over it and
times how long its largest page takes to open in headless Chromium.

    bench/crit_pages.py FLOWPACK [AEPS=10] [DURATIONS=15] [PATTERNS=10] [LOCATIONS=50] [STEPS=7]

The default study is the 1500-run, 50-location one the pages are sized for.
Prints the largest page's size, then for each of five openings of it the
milliseconds from navigation to the load event and to the first frame
painted after it, and the least of each. Note the machine's load beside the
figures (the first line prints it): a busy machine slows the browser.

The CPU time of -crit against an older build is bench/crit_cpu.sh's.
"""
import os
import pathlib
import subprocess
import sys
import tempfile

HERE = pathlib.Path(__file__).resolve().parent
sys.path.insert(0, str(HERE.parent / "tests" / "web"))
import browser_test  # noqa: E402

# The first frame painted once the page has loaded, in milliseconds from
# navigation: the layout of everything shown is done by then.
PAINTED = """
const done = arguments[arguments.length - 1];
requestAnimationFrame(() => requestAnimationFrame(() => done(performance.now())));
"""


def open_times(driver, page):
    driver.get("about:blank")
    driver.get(page.as_uri())
    painted = driver.execute_async_script(PAINTED)
    timing = driver.execute_script(
        "const t = performance.timing; return t.loadEventEnd - t.navigationStart;")
    nodes = driver.execute_script("return document.getElementsByTagName('*').length;")
    return timing, painted, nodes


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    program = pathlib.Path(sys.argv[1]).resolve()
    shape = sys.argv[2:7]
    shape += ["10", "15", "10", "50", "7"][len(shape):]
    print(f"load average {os.getloadavg()[0]:.2f} {os.getloadavg()[1]:.2f}; study "
          f"{shape[0]} AEPs x {shape[1]} durations x {shape[2]} patterns, {shape[3]} locations, "
          f"{shape[4]} steps")
    with tempfile.TemporaryDirectory() as scratch:
        scratch = pathlib.Path(scratch)
        study = scratch / "study"
        out = scratch / "out"
        out.mkdir()
        subprocess.run([sys.executable, str(HERE / "generate_study.py"), str(study), *shape],
                       check=True)
        subprocess.run([str(program), "-b", "-crit", str(study / "*_Meta.out")], cwd=out,
                       check=True, stdout=subprocess.DEVNULL)
        pages = sorted(out.glob("*.html"), key=lambda p: p.stat().st_size, reverse=True)
        largest = pages[0]
        print(f"{len(pages)} pages; largest {largest.name} {largest.stat().st_size / 1e6:.2f} MB")
        (scratch / "downloads").mkdir()
        (scratch / "profile").mkdir()
        driver = browser_test.browser(scratch / "downloads", scratch / "profile")
        try:
            runs = [open_times(driver, largest) for _ in range(5)]
        finally:
            driver.quit()
        for loaded, painted, nodes in runs:
            print(f"  load event {loaded:6.0f} ms, painted {painted:6.0f} ms ({nodes} elements)")
        print(f"least: load event {min(r[0] for r in runs):.0f} ms, "
              f"painted {min(r[1] for r in runs):.0f} ms; load average now "
              f"{os.getloadavg()[0]:.2f}")


if __name__ == "__main__":
    main()
