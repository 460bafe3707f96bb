#!/usr/bin/python3
"""Times flowpack.html in headless Chromium on a design-storm study made by
generate_study.py: from pressing Convert (with -crit -xlsx) to the outputs
listed, the files already given to the page.

    bench/web_study.py FLOWPACK_HTML [AEPS=5] [DURATIONS=3] [PATTERNS=10]

The default study has 150 runs. Prints the seconds of each of three runs.
"""
import pathlib
import subprocess
import sys
import tempfile
import time

HERE = pathlib.Path(__file__).resolve().parent
sys.path.insert(0, str(HERE.parent / "tests" / "web"))
import browser_test  # noqa: E402


def main():
    from selenium.webdriver.common.by import By

    page = pathlib.Path(sys.argv[1]).resolve()
    shape = sys.argv[2:5] or ["5", "3", "10"]
    with tempfile.TemporaryDirectory() as scratch:
        scratch = pathlib.Path(scratch)
        study = scratch / "study"
        subprocess.run([sys.executable, str(HERE / "generate_study.py"), str(study), *shape], check=True)
        runs = len(list(study.iterdir()))
        (scratch / "downloads").mkdir()
        (scratch / "profile").mkdir()
        driver = browser_test.browser(scratch / "downloads", scratch / "profile")
        try:
            driver.get(page.as_uri())
            browser_test.wait_for(lambda: driver.find_element(By.ID, "convert").is_enabled(), 60)
            driver.find_element(By.ID, "pick-folder").send_keys(str(study))
            for switch in ("-crit", "-xlsx"):
                driver.find_element(By.CSS_SELECTOR, f'input[data-switch="{switch}"]').click()
            for _ in range(3):
                start = time.monotonic()
                driver.find_element(By.ID, "convert").click()
                browser_test.wait_for(
                    lambda: driver.find_element(By.ID, "download-all").is_displayed(), 120)
                seconds = time.monotonic() - start
                outputs = driver.find_element(By.ID, "outputs-summary").text
                print(f"{runs} runs converted in the page in {seconds:.2f} s ({outputs})")
        finally:
            driver.quit()


if __name__ == "__main__":
    main()
