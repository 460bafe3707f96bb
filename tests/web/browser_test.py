#!/usr/bin/python3
"""Opens flowpack.html from disk in headless Chromium, gives it the files of
the golden study (tests/golden/wbnm_study_workbook: -crit -xlsx *_Meta.out),
ticks -crit and -xlsx, converts, takes "Download all", and compares what it
holds and the console shown with what the native program writes, the case's
expected outputs and console:

    browser_test.py FLOWPACK_HTML [--native FLOWPACK] [--screenshot PNG]

Every output is compared byte for byte but the workbook, which holds the time
of its run: its sheets are read back and checked against the page's tables,
and with --native against the workbook the native program writes from the
same files (tests/check_workbook.py).
Needs Debian's chromium, chromium-driver and python3-selenium; skips (status
77) without them.
"""
import argparse
import pathlib
import shutil
import subprocess
import sys
import tempfile
import time
import zipfile

TESTS = pathlib.Path(__file__).resolve().parent.parent
CASE = TESTS / "golden" / "wbnm_study_workbook"
STUDY = CASE / "input"
SWITCHES = ["-crit", "-xlsx"]


def browser(download_folder, profile_folder):
    from selenium import webdriver
    from selenium.webdriver.chrome.service import Service

    options = webdriver.ChromeOptions()
    options.binary_location = "/usr/bin/chromium"
    for flag in ["--headless", "--no-sandbox", "--disable-gpu", "--disable-background-networking",
                 "--disable-component-update", "--disable-sync", "--no-first-run",
                 f"--user-data-dir={profile_folder}", "--window-size=1400,2000"]:
        options.add_argument(flag)
    options.add_experimental_option("prefs", {
        "download.default_directory": str(download_folder),
        "download.prompt_for_download": False,
    })
    driver = webdriver.Chrome(service=Service("/usr/bin/chromedriver"), options=options)
    driver.execute_cdp_cmd("Page.setDownloadBehavior",
                           {"behavior": "allow", "downloadPath": str(download_folder)})
    return driver


def wait_for(what, seconds):
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        found = what()
        if found:
            return found
        time.sleep(0.2)
    raise TimeoutError("waited too long")


def convert_in_page(page, download_folder, profile_folder, screenshot):
    from selenium.webdriver.common.by import By

    driver = browser(download_folder, profile_folder)
    try:
        driver.get(page.as_uri())
        wait_for(lambda: driver.find_element(By.ID, "convert").is_enabled(), 60)
        # The study's folder, named as the case's, which its pages name.
        folder = profile_folder.parent / CASE.name
        shutil.copytree(STUDY, folder)
        driver.find_element(By.ID, "pick-folder").send_keys(str(folder))
        driver.find_element(By.ID, "pattern").send_keys("*_Meta.out")
        for switch in SWITCHES:
            driver.find_element(By.CSS_SELECTOR, f'input[data-switch="{switch}"]').click()
        driver.find_element(By.ID, "convert").click()
        link = wait_for(lambda: [element for element in
                                 [driver.find_element(By.ID, "download-all")]
                                 if element.is_displayed()], 120)[0]
        # The group pages shown, and the study page chosen to be seen last.
        wait_for(lambda: driver.find_element(By.ID, "page-view").is_displayed(), 10)
        console = driver.execute_script("return document.getElementById('console').textContent")
        if screenshot:
            # The whole page, from the files given to the study page shown.
            height = driver.execute_script("return document.documentElement.scrollHeight")
            driver.set_window_size(1400, height + 20)
            time.sleep(0.5)
            driver.save_screenshot(str(screenshot))
        link.click()
        archive = download_folder / "flowpack-outputs.zip"
        wait_for(lambda: archive.exists() and zipfile.is_zipfile(archive), 30)
        return archive, console
    finally:
        driver.quit()


def compare(page_folder, console, native_folder):
    faults = []
    if console != (CASE / "console.txt").read_text():
        faults.append("the console shown differs from the program's:\n" + console)
    expected = {path.name for path in (CASE / "expected").iterdir()}
    written = {path.name for path in page_folder.iterdir()}
    for name in sorted(expected ^ written):
        faults.append(f"{name}: {'expected' if name in expected else 'written'} only")
    for name in sorted(expected & written):
        if not name.endswith(".xlsx") and (page_folder / name).read_bytes() != (CASE / "expected" / name).read_bytes():
            faults.append(f"{name} differs")
    check = [str(page_folder)] + ([str(native_folder)] if native_folder else [])
    check = subprocess.run(["/usr/bin/python3", str(TESTS / "check_workbook.py"), *check],
                           capture_output=True, text=True)
    if check.returncode != 0:
        faults.append("workbook: " + check.stdout + check.stderr)
    return faults


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("page", type=pathlib.Path)
    parser.add_argument("--native", type=pathlib.Path)
    parser.add_argument("--screenshot", type=pathlib.Path)
    arguments = parser.parse_args()
    try:
        import selenium  # noqa: F401
    except ImportError:
        print("python3-selenium not found: the browser test is skipped")
        return 77
    if not (shutil.which("chromium") and shutil.which("chromedriver")):
        print("chromium or chromium-driver not found: the browser test is skipped")
        return 77
    with tempfile.TemporaryDirectory() as scratch:
        scratch = pathlib.Path(scratch)
        downloads, profile, native, unpacked = (scratch / name for name in
                                                ("downloads", "profile", "native", "page"))
        for folder in (downloads, profile, native, unpacked):
            folder.mkdir()
        archive, console = convert_in_page(arguments.page.resolve(), downloads, profile,
                                           arguments.screenshot and arguments.screenshot.resolve())
        with zipfile.ZipFile(archive) as outputs:
            outputs.extractall(unpacked)
        if arguments.native:
            for path in STUDY.iterdir():
                shutil.copy(path, native)
            subprocess.run([str(arguments.native.resolve()), "-b", *SWITCHES, "*_Meta.out"],
                           cwd=native, stdin=subprocess.DEVNULL, capture_output=True, check=True)
        faults = compare(unpacked, console, native if arguments.native else None)
        for fault in faults:
            print(fault)
        print(f"{len(list(unpacked.iterdir()))} outputs of the page checked")
        return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
