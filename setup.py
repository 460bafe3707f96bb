"""Builds the Python module flowpack with the project's CMake, for the Python
that runs this (pip's): `python3 -m pip install --no-build-isolation .`.

CMake options may be added in the environment variable CMAKE_ARGS, and
CMake's own variables (CMAKE_CXX_COMPILER_LAUNCHER=ccache, say) are taken as
CMake takes them.
"""

import importlib.util
import os
import re
import shlex
import shutil
import subprocess
import sys
import sysconfig
from pathlib import Path

from setuptools import Extension, setup
from setuptools.command.build_ext import build_ext

ROOT = Path(__file__).resolve().parent


def missing_packages():
    """What the build (wheel, for setuptools before 70.1) and the module
    (numpy, pandas) need and this Python lacks. pip builds with
    --no-build-isolation in this very Python and has no network to fetch
    them: its own messages ("invalid command 'bdist_wheel'", a failed
    download of numpy) would not say what is missing."""
    missing = []
    if (importlib.util.find_spec("wheel") is None
            and importlib.util.find_spec("setuptools.command.bdist_wheel") is None):
        missing.append("wheel")
    missing += [name for name in ("numpy", "pandas") if importlib.util.find_spec(name) is None]
    return missing


MISSING = missing_packages()
if MISSING:
    sys.exit(
        "flowpack: the Python module needs " + ", ".join(MISSING) + " in " + sys.executable
        + ", which lacks them.\n"
        "  On Debian: apt-get install " + " ".join("python3-" + name for name in MISSING)
        + ", and make the environment with\n"
        "  /usr/bin/python3 -m venv --system-site-packages ENV so that it sees them;\n"
        "  or install them into the environment first: ENV/bin/pip install "
        + " ".join(MISSING) + "\n")


class CMakeBuild(build_ext):
    """The compiled part, flowpack._flowpack, is the CMake target _flowpack."""

    def build_extension(self, ext):
        build = Path(self.build_temp).resolve() / "cmake"
        configure = ["cmake", "-S", str(ROOT), "-B", str(build), "-DCMAKE_BUILD_TYPE=Release",
                     "-DFLOWPACK_TESTS=OFF", "-DFLOWPACK_PYTHON_MODULE=ON",
                     f"-DPython3_EXECUTABLE={sys.executable}",
                     *shlex.split(os.environ.get("CMAKE_ARGS", ""))]
        subprocess.run(configure, check=True)
        subprocess.run(["cmake", "--build", str(build), "--target", "_flowpack", "-j",
                        str(os.cpu_count() or 1)], check=True)
        built = build / "python" / "flowpack" / ("_flowpack" + sysconfig.get_config_var("EXT_SUFFIX"))
        target = Path(self.get_ext_fullpath(ext.name))
        target.parent.mkdir(parents=True, exist_ok=True)
        shutil.copy2(built, target)


VERSION = re.search(r"project\(flowpack VERSION ([0-9.]+)",
                    (ROOT / "CMakeLists.txt").read_text()).group(1)

setup(
    version=VERSION,
    packages=["flowpack"],
    package_dir={"": "python"},
    package_data={"flowpack": ["py.typed", "*.pyi"]},
    ext_modules=[Extension("flowpack._flowpack", sources=[])],
    cmdclass={"build_ext": CMakeBuild},
    # Beside CMake's own build folders, not in build/ (the release preset's).
    options={"build": {"build_base": "build-python"}, "egg_info": {"egg_base": "build-python"}},
)
