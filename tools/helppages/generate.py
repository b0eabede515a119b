#!/usr/bin/env python3
"""Writes the help books from the topic tables.

Every file tools/helppages/topics/*.txt holds topic rows. A row:

    == <topic number> <section>
    title: <English title> | <Russian title>
    schemes: <scheme key>, ...      (optional: the scheme dialog's pictures of these keys)
    solvers: <list> [<first>-<last>] (optional: the solution variants of the matching dialog,
                                      a list of app/analysis/solvers.cpp, whole or a range)
    pictures: <file> ...             (optional: further pictures of resources/PICTURE)
    en:
    <English body>
    ru:
    <Russian body>

A body is plain text with a little markup: a blank line ends a paragraph, "- " starts a list
item, "## " a subheading, [[N]] links topic N by its title and [[N|text]] with that text;
inline HTML (<b>, <i>, <sub>, <sup>) passes through. Both bodies of a row must carry the same
links, so the two languages cannot drift apart in what they point to.

Output: resources/help/<book>/<topic>.html and index.html for the books "quelmora_e" and
"tolvara_e" (English) and "quelmora" and "tolvara" (Russian). Every book holds every topic,
because the opener chooses the book by the main window's caption and language, not by the
topic; the contents page (index.html, also topic 1000) lists the topics by section, the areal
model's first in the "tolvara" books. Pictures are linked from resources/PICTURE, so nothing is
copied. Run from anywhere: python3 tools/helppages/generate.py
"""

import glob
import html
import os
import re
import shutil
import urllib.parse
import sys

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
TOPICS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "topics")
SCHEME_TABLE = os.path.join(ROOT, "app", "main", "schememodel.cpp")
SOLVER_TABLE = os.path.join(ROOT, "app", "analysis", "solvers.cpp")
OUT = os.path.join(ROOT, "resources", "help")
PICTURES = os.path.join(ROOT, "resources", "PICTURE")

SECTIONS = [
    ("general", "General", "Общие сведения"),
    ("main", "Test set-up and the main window", "Подготовка опыта и главное окно"),
    ("plot", "Plot window and plot modes", "Окно графика и режимы графика"),
    ("analysis", "Interpretation methods", "Методы интерпретации"),
    ("style", "Plot appearance", "Оформление графика"),
    ("editor", "Test data editor", "Редактор данных опыта"),
    ("schemes", "Conceptual schemes", "Расчетные схемы"),
    ("quick", "Quick estimation", "Экспресс-оценка"),
    ("tools", "Engineering tools", "Инженерные инструменты"),
    ("areal", "Areal model", "Площадная модель"),
]
BOOKS = [
    ("quelmora_e", "en", "Quelmora help", ["general", "main", "plot", "analysis", "style",
                                           "editor", "schemes", "quick", "tools", "areal"]),
    ("quelmora", "ru", "Справка Quelmora", ["general", "main", "plot", "analysis", "style",
                                            "editor", "schemes", "quick", "tools", "areal"]),
    ("tolvara_e", "en", "Tolvara help: the areal model", ["general", "areal", "tools",
                                                          "quick", "style", "main", "plot",
                                                          "analysis", "editor", "schemes"]),
    ("tolvara", "ru", "Справка Tolvara: площадная модель", ["general", "areal", "tools",
                                                             "quick", "style", "main", "plot",
                                                             "analysis", "editor", "schemes"]),
]
WORDS = {
    "en": {"contents": "Contents", "topic": "Topic", "scheme": "Scheme", "tb": "top / bottom",
           "pictures": "Scheme pictures", "variants": "Solution variants",
           "variants_note": "The solution is chosen in the list of the matching dialog; the "
                            "number is the variant of the scheme."},
    "ru": {"contents": "Содержание", "topic": "Раздел", "scheme": "Схема", "tb": "кровля / подошва",
           "pictures": "Схематические рисунки", "variants": "Варианты решения",
           "variants_note": "Решение выбирается в списке диалога подбора параметров; номер — "
                            "вариант схемы."},
}
LINK = re.compile(r"\[\[(\d+)(?:\|([^\]]+))?\]\]")


class Topic:
    def __init__(self, number, section, source):
        self.number, self.section, self.source = number, section, source
        self.title = {}
        self.body = {"en": [], "ru": []}
        self.schemes, self.pictures, self.solvers = [], [], None


def fail(message):
    print(f"error: {message}", file=sys.stderr)
    sys.exit(1)


def read_topics():
    topics, current, language = {}, None, None
    for path in sorted(glob.glob(os.path.join(TOPICS, "*.txt"))):
        name = os.path.basename(path)
        # The comments that open a file belong to no row: the last row of the file before
        # ends with that file.
        current, language = None, None
        for n, line in enumerate(open(path, encoding="utf-8"), 1):
            line = line.rstrip("\n")
            where = f"{name}:{n}"
            if line.startswith("== "):
                parts = line[3:].split()
                if len(parts) != 2 or not parts[0].isdigit():
                    fail(f"{where}: a row starts with '== <number> <section>'")
                number = int(parts[0])
                if number in topics:
                    fail(f"{where}: topic {number} is written twice")
                if parts[1] not in {s[0] for s in SECTIONS}:
                    fail(f"{where}: unknown section {parts[1]}")
                current, language = Topic(number, parts[1], where), None
                topics[number] = current
            elif current is None:
                if line.strip() and not line.startswith("#"):
                    fail(f"{where}: text before the first row")
            elif language is None and line.startswith("title:"):
                en, sep, ru = line[6:].partition("|")
                if not sep:
                    fail(f"{where}: a title needs 'English | Russian'")
                current.title = {"en": en.strip(), "ru": ru.strip()}
            elif language is None and line.startswith("schemes:"):
                current.schemes = [k.strip() for k in line[8:].split(",") if k.strip()]
            elif language is None and line.startswith("solvers:"):
                parts = line[8:].split()
                first, last = 0, None
                if len(parts) == 2:
                    a, _, b = parts[1].partition("-")
                    first, last = int(a), int(b or a)
                current.solvers = (parts[0], first, last)
            elif language is None and line.startswith("pictures:"):
                current.pictures = line[9:].split()
            elif line in ("en:", "ru:"):
                language = line[:2]
            elif language:
                current.body[language].append(line)
            elif line.strip() and not line.startswith("#"):
                fail(f"{where}: unexpected line")
    for t in topics.values():
        if not t.title.get("en") or not t.title.get("ru"):
            fail(f"{t.source}: topic {t.number} lacks a title")
        for lang in ("en", "ru"):
            if not "".join(t.body[lang]).strip():
                fail(f"{t.source}: topic {t.number} lacks its {lang} text")
        links = {lang: sorted(m.group(1) for m in LINK.finditer("\n".join(t.body[lang])))
                 for lang in ("en", "ru")}
        if links["en"] != links["ru"]:
            fail(f"{t.source}: topic {t.number} links {links['en']} in English but "
                 f"{links['ru']} in Russian")
        for target in links["en"]:
            if int(target) not in topics:
                fail(f"{t.source}: topic {t.number} links the missing topic {target}")
    return topics


def scheme_rows():
    """Key, top/bottom flag, picture base, English base and picture count of every row of the
    scheme dialog's table."""
    text = open(SCHEME_TABLE, encoding="utf-8").read()
    pattern = re.compile(
        r'\{ "([^"]+)", (true|false), "([^"]+)", (nullptr|"[^"]+"), (\d+), \w+ \}')
    for key, tb, base, en, count in pattern.findall(text):
        yield key, tb == "true", base, None if en == "nullptr" else en.strip('"'), int(count)


def solver_lists():
    """Every list of solution names of the matching dialog: list name -> [(English, Russian)]."""
    text = open(SOLVER_TABLE, encoding="utf-8").read()
    lists = {}
    pair = re.compile(r'\{\s*"((?:[^"\\]|\\.)*)",\s*"((?:[^"\\]|\\.)*)"\s*\}')
    for name, body in re.findall(r"constexpr Names (\w+)\[\] = \{(.*?)\n\};", text, re.S):
        lists[name] = pair.findall(body)
    return lists


def solvers_html(topic, lang, lists):
    if not topic.solvers:
        return ""
    name, first, last = topic.solvers
    if name not in lists:
        fail(f"{topic.source}: no solver list {name}")
    names = lists[name]
    last = len(names) - 1 if last is None else last
    if not 0 <= first <= last < len(names):
        fail(f"{topic.source}: the solver list {name} has no variants {first}-{last}")
    w = WORDS[lang]
    items = "".join(f"<li>{i}: {html.escape(names[i][0 if lang == 'en' else 1])}</li>"
                    for i in range(first, last + 1))
    return f"<h3>{w['variants']}</h3>\n<p>{w['variants_note']}</p>\n<ul>{items}</ul>"


def picture_file(name):
    """The link to the shipped picture of that name, found without regard to case as the program
    does; "^" and the brackets of the names are escaped for the link."""
    for f in os.listdir(PICTURES):
        if f.lower() == name.lower():
            return urllib.parse.quote(f)
    fail(f"the picture {name} is not in resources/PICTURE")


def inline(text, lang, topics):
    def link(m):
        target = int(m.group(1))
        label = m.group(2) or html.escape(topics[target].title[lang])
        return f'<a href="{target}.html">{label}</a>'
    return LINK.sub(link, text)


def body_html(lines, lang, topics):
    out, paragraph, items = [], [], []

    def flush():
        if paragraph:
            out.append("<p>" + inline(" ".join(paragraph), lang, topics) + "</p>")
            paragraph.clear()
        if items:
            out.append("<ul>" + "".join(f"<li>{inline(i, lang, topics)}</li>" for i in items)
                       + "</ul>")
            items.clear()

    for line in lines + [""]:
        s = line.strip()
        if not s:
            flush()
        elif s.startswith("## "):
            flush()
            out.append(f"<h3>{inline(s[3:], lang, topics)}</h3>")
        elif s.startswith("- "):
            if paragraph:
                flush()
            items.append(s[2:])
        elif items:
            items[-1] += " " + s
        else:
            paragraph.append(s)
    return "\n".join(out)


def pictures_html(topic, lang, rows):
    w = WORDS[lang]
    blocks = []
    for key in topic.schemes:
        found = [r for r in rows if r[0] == key]
        if not found:
            fail(f"{topic.source}: the scheme {key} is not in the scheme table")
        for _, tb, base, en, count in found:
            b = en if lang == "en" and en else base
            names = [f"{b}-at" + (str(n) if n >= 2 else "") for n in range(1, count + 1)]
            images = " ".join(f'<img src="../../PICTURE/{picture_file(n)}" alt="{html.escape(n)}">'
                              for n in names)
            caption = f"{w['scheme']} {html.escape(key)}" + (f" ({w['tb']})" if tb else "")
            blocks.append(f"<p><b>{caption}</b></p>\n<p>{images}</p>")
    if topic.pictures:
        blocks.append("<p>" + " ".join(
            f'<img src="../../PICTURE/{picture_file(n)}" alt="{html.escape(n)}">'
            for n in topic.pictures) + "</p>")
    if not blocks:
        return ""
    return f"<h3>{w['pictures']}</h3>\n" + "\n".join(blocks)


def page(title, lang, content, topic_number=None):
    """A page of a book; every page but the contents links the contents at its top and foot."""
    w = WORDS[lang]
    top, footer = "", ""
    if topic_number is not None:
        top = f'<p><a href="index.html">{w["contents"]}</a></p>\n'
        footer = (f'<hr>\n<p><a href="index.html">{w["contents"]}</a> &nbsp;·&nbsp; '
                  f"{w['topic']} {topic_number}</p>\n")
    return (f'<!DOCTYPE html>\n<html lang="{lang}">\n<head>\n<meta charset="utf-8">\n'
            f"<title>{html.escape(title)}</title>\n</head>\n<body>\n{top}"
            f"<h2>{html.escape(title)}</h2>\n{content}\n{footer}</body>\n</html>\n")


def contents_html(topics, lang, order, book_title):
    parts = [body_html(topics[1000].body[lang], lang, topics)] if 1000 in topics else []
    names = {s[0]: (s[1] if lang == "en" else s[2]) for s in SECTIONS}
    for section in order:
        listed = sorted(n for n, t in topics.items() if t.section == section and n != 1000)
        if not listed:
            continue
        parts.append(f"<h3>{html.escape(names[section])}</h3>")
        parts.append("<ul>" + "".join(
            f'<li><a href="{n}.html">{html.escape(topics[n].title[lang])}</a></li>'
            for n in listed) + "</ul>")
    return page(book_title, lang, "\n".join(parts))


def main():
    topics = read_topics()
    rows = list(scheme_rows())
    lists = solver_lists()
    if 1000 not in topics or 1010 not in topics:
        fail("the contents (1000) and About (1010) topics are required")
    if os.path.isdir(OUT):
        shutil.rmtree(OUT)
    for book, lang, book_title, order in BOOKS:
        folder = os.path.join(OUT, book)
        os.makedirs(folder)
        contents = contents_html(topics, lang, order, book_title)
        for name in ("index.html", "1000.html"):
            with open(os.path.join(folder, name), "w", encoding="utf-8") as f:
                f.write(contents)
        for n, t in topics.items():
            if n == 1000:
                continue
            content = body_html(t.body[lang], lang, topics)
            variants = solvers_html(t, lang, lists)
            if variants:
                content += "\n" + variants
            pictures = pictures_html(t, lang, rows)
            with open(os.path.join(folder, f"{n}.html"), "w", encoding="utf-8") as f:
                f.write(page(t.title[lang], lang, content + ("\n" + pictures if pictures else ""),
                             n))
    print(f"{len(topics)} topics in {len(BOOKS)} books", file=sys.stderr)


if __name__ == "__main__":
    main()
