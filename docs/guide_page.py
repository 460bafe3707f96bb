#!/usr/bin/env python3
"""Makes the user guide's standalone HTML page from its Markdown.

    python3 docs/guide_page.py docs/user-guide.md OUT.html

The page carries its style inside and refers to no other file (an image
would be embedded), so it reads the same from a zip, a share or an e-mail.
Needs the Python Markdown package (Debian: python3-markdown).
"""

import base64
import html
import mimetypes
import pathlib
import re
import sys

try:
    import markdown
except ImportError:
    sys.exit("guide_page.py needs the Python Markdown package (Debian: apt-get install python3-markdown)")

STYLE = """
body { font-family: "Segoe UI", Helvetica, Arial, sans-serif; line-height: 1.5;
       max-width: 52rem; margin: 2rem auto; padding: 0 1.5rem; color: #1f2328; }
h1 { border-bottom: 2px solid #d0d7de; padding-bottom: .3rem; }
h2 { border-bottom: 1px solid #d0d7de; padding-bottom: .2rem; margin-top: 2.2rem; }
code { font-family: Consolas, "DejaVu Sans Mono", monospace; font-size: .9em;
       background: #f3f4f6; padding: .1em .3em; border-radius: 3px; }
pre { background: #f6f8fa; border: 1px solid #d0d7de; border-radius: 6px;
      padding: .8rem 1rem; overflow-x: auto; line-height: 1.35; }
pre code { background: none; padding: 0; }
td code { white-space: nowrap; }
table { border-collapse: collapse; margin: 1rem 0; }
th, td { border: 1px solid #d0d7de; padding: .35rem .7rem; text-align: left; vertical-align: top; }
th { background: #f6f8fa; }
a { color: #0969da; }
img { max-width: 100%; }
@media print { body { max-width: none; margin: 0; } pre { white-space: pre-wrap; } }
"""


def embed_images(body, folder):
    """Replaces every local image source by the image itself (a data URI)."""

    def inline(match):
        source = html.unescape(match.group(2))
        if re.match(r"^[a-z]+:", source):
            return match.group(0)
        path = folder / source
        kind = mimetypes.guess_type(path.name)[0] or "application/octet-stream"
        data = base64.b64encode(path.read_bytes()).decode("ascii")
        return f'{match.group(1)}data:{kind};base64,{data}"'

    return re.sub(r'(<img[^>]*\ssrc=")([^"]*)"', inline, body)


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    source = pathlib.Path(sys.argv[1])
    text = source.read_text(encoding="utf-8")
    title = text.splitlines()[0].lstrip("# ").strip()
    body = markdown.markdown(text, extensions=["tables", "fenced_code", "toc"], output_format="html5")
    body = embed_images(body, source.parent)
    page = (
        "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
        "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
        f"<title>{html.escape(title)}</title>\n<style>{STYLE}</style>\n</head>\n"
        f"<body>\n{body}\n</body>\n</html>\n"
    )
    pathlib.Path(sys.argv[2]).write_text(page, encoding="utf-8")


if __name__ == "__main__":
    main()
