"""What the Markdown documents link to and which anchors their headings make.

Anchors follow the rule GitHub (and the guide's HTML) gives headings: lower
case, punctuation dropped, spaces turned into hyphens, a repeated anchor
numbered from -1.
"""
import re
import unicodedata

_FENCE = re.compile(r"^\s*(```|~~~)")
_HEADING = re.compile(r"^(#{1,6})\s+(.*?)\s*#*\s*$")
_CODE_SPAN = re.compile(r"(`+)(.+?)\1")
_LINK = re.compile(r"!?\[(?:[^\[\]]|\[[^\]]*\])*\]\(\s*(?:<([^>]+)>|([^)\s]+))(?:\s+\"[^\"]*\")?\s*\)")
_INLINE_MARKUP = re.compile(r"!?\[([^\]]*)\]\([^)]*\)")


def _prose_lines(text):
    """The lines outside fenced code blocks."""
    fenced = False
    for line in text.splitlines():
        if _FENCE.match(line):
            fenced = not fenced
            continue
        if not fenced:
            yield line


def slug(heading):
    text = _INLINE_MARKUP.sub(r"\1", heading)
    text = _CODE_SPAN.sub(r"\2", text).lower()
    kept = []
    for character in text:
        category = unicodedata.category(character)
        if character in " -_" or category[0] in "LN" or category == "Mn":
            kept.append("-" if character == " " else character)
    return "".join(kept)


def anchors(text):
    seen = {}
    result = set()
    for line in _prose_lines(text):
        match = _HEADING.match(line)
        if not match:
            continue
        base = slug(match.group(2))
        count = seen.get(base, 0)
        seen[base] = count + 1
        result.add(base if count == 0 else f"{base}-{count}")
    return result


def links(text):
    """Every link target of the prose, in order; code spans hold none."""
    for line in _prose_lines(text):
        for bracketed, plain in _LINK.findall(_CODE_SPAN.sub("", line)):
            yield bracketed or plain
