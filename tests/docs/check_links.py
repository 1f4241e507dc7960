"""Checks the README, the changelog and the user guide: every relative link
leads to a file that exists, every anchor to a heading of its page, and every
page of the guide can be reached from the README by following links.

Usage: check_links.py SOURCE_DIR
"""
import pathlib
import sys
import urllib.parse

from markdown_links import anchors, links


def is_external(target):
    return urllib.parse.urlparse(target).scheme in ("http", "https", "mailto")


def check(root):
    """Returns the faults found, one line each."""
    root = root.resolve()
    faults = []
    documents = [root / "README.md", root / "CHANGELOG.md", *sorted((root / "docs" / "guide").glob("*.md"))]
    outgoing = {}
    for document in documents:
        text = document.read_text(encoding="utf-8")
        outgoing[document] = set()
        for target in links(text):
            if is_external(target):
                continue
            path_part, _, anchor = target.partition("#")
            destination = (document.parent / urllib.parse.unquote(path_part)).resolve() if path_part else document
            where = f"{document.relative_to(root)}: {target}"
            if not destination.exists():
                faults.append(f"{where}: no such file")
                continue
            if root not in destination.parents:
                faults.append(f"{where}: leads out of the source tree")
            outgoing[document].add(destination)
            if anchor and destination.suffix == ".md":
                if anchor not in anchors(destination.read_text(encoding="utf-8")):
                    faults.append(f"{where}: no heading makes the anchor #{anchor}")
    reached = set()
    waiting = [root / "README.md"]
    while waiting:
        page = waiting.pop()
        if page not in reached:
            reached.add(page)
            waiting.extend(outgoing.get(page, ()))
    for document in documents:
        if document not in reached:
            faults.append(f"{document.relative_to(root)}: not reachable from README.md")
    return faults


def main():
    root = pathlib.Path(sys.argv[1])
    faults = check(root)
    for fault in faults:
        print(f"FAIL: {fault}", file=sys.stderr)
    if faults:
        return 1
    print("links: ok")
    return 0


if __name__ == "__main__":
    sys.exit(main())
