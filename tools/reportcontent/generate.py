#!/usr/bin/env python3
"""Writes the report's shipped content into resources/QELREP/: the method descriptions and
supplements (methods.py), a document for every graphical-method name the report can compose
(composed.py, graphical.py, linelaws.py), the fitted solutions' documents (solutions.py), the
parameter descriptions in QELREP/PARAM/ (parameters.py) and the literature document ref.html
(literature.py). Each document is a small HTML text stored under
the base name the report composes, ".doc" replaced by ".html".
Run from the repository root: python3 tools/reportcontent/generate.py
"""

import html
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import literature  # noqa: E402
import methods  # noqa: E402
import graphical  # noqa: E402
import parameters  # noqa: E402
import solutions  # noqa: E402

ROOT = os.path.abspath(os.path.join(HERE, "..", ".."))
FOLDER = os.path.join(ROOT, "resources", "QELREP")


def document(paragraphs):
    body = "\r\n".join(f"<p>{p}</p>" for p in paragraphs)
    return ('<html><head><meta charset="utf-8"></head><body>\r\n' + body
            + "\r\n</body></html>\r\n")


def write(path, paragraphs):
    with open(path, "w", encoding="utf-8", newline="") as f:
        f.write(document(paragraphs))


def main():
    os.makedirs(os.path.join(FOLDER, "PARAM"), exist_ok=True)
    # Everything in the folder is written here: a document no longer made goes.
    for folder in (FOLDER, os.path.join(FOLDER, "PARAM")):
        for name in os.listdir(folder):
            if name.endswith(".html"):
                os.remove(os.path.join(folder, name))
    for name, paragraphs in methods.METHODS.items():
        write(os.path.join(FOLDER, name + ".html"), paragraphs)
    # Every composable name without a hand-written description gets its template document; a
    # fitted solution gets its names (or the scheme's), its form and the fitting method;
    # where the same name is a graphical method's document too ("Leaky-1": the type curve, and
    # the first solution), the document holds both.
    generated = {name: list(paragraphs) for name, paragraphs in graphical.documents().items()}
    drawn = len(generated)
    fitted = 0
    for name, (names, code, key) in solutions.documents().items():
        generated.setdefault(name, []).extend(solutions.paragraphs(names, code, key))
        fitted += 1
    for name, paragraphs in generated.items():
        if name not in methods.METHODS:
            write(os.path.join(FOLDER, name + ".html"), paragraphs)
    for name, text in parameters.PARAMETERS.items():
        write(os.path.join(FOLDER, "PARAM", name + ".html"), [text[0].upper() + text[1:]])
    write(os.path.join(FOLDER, "ref.html"),
          [f"{n}. {html.escape(literature.SOURCES[n], quote=False)}"
           for n in sorted(literature.SOURCES)])
    print(f"{len(methods.METHODS)} fragments, {drawn} graphical, {fitted} fitted solutions, {len(parameters.PARAMETERS)} parameters, "
          f"{len(literature.SOURCES)} sources", file=sys.stderr)


if __name__ == "__main__":
    main()
