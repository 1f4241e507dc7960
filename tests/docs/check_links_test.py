"""The link checker against hand-made documents whose faults are known."""
import pathlib
import tempfile
import textwrap
import unittest

from check_links import check
from markdown_links import anchors, links


class AnchorTest(unittest.TestCase):
    def test_headings_make_the_anchors_github_makes(self):
        cases = [
            ("orvik-cli debug and ctk-params", "orvik-cli-debug-and-ctk-params"),
            ("The installer: parcelor", "the-installer-parcelor"),
            ("Decisions where the updater's behaviour was open or faulty",
             "decisions-where-the-updaters-behaviour-was-open-or-faulty"),
            ("`--json` and `--help`", "--json-and---help"),
            ("Tests, benchmarks and fuzzing", "tests-benchmarks-and-fuzzing"),
            ("调试 页面", "调试-页面"),
            ("[Packaging](packaging.md) notes", "packaging-notes"),
        ]
        for heading, anchor in cases:
            with self.subTest(heading=heading):
                self.assertEqual(anchors(f"## {heading}\n"), {anchor})

    def test_a_repeated_heading_is_numbered_and_code_is_no_heading(self):
        text = "# A\n## Notes\n```sh\n# not a heading\n```\n## Notes\n### Notes\n"
        self.assertEqual(anchors(text), {"a", "notes", "notes-1", "notes-2"})

    def test_links_outside_code_only(self):
        text = textwrap.dedent("""\
            See [a](a.md#x) and ![pic](p/q.png), not `[b](b.md)`.
            ```
            [c](c.md)
            ```
            [d](https://example.org/) and [e](<e f.md>)
            """)
        self.assertEqual(list(links(text)), ["a.md#x", "p/q.png", "https://example.org/", "e f.md"])


class CheckTest(unittest.TestCase):
    def tree(self, files):
        folder = tempfile.TemporaryDirectory()
        self.addCleanup(folder.cleanup)
        root = pathlib.Path(folder.name) / "source"
        for name, text in files.items():
            (root / name).parent.mkdir(parents=True, exist_ok=True)
            (root / name).write_text(textwrap.dedent(text), encoding="utf-8")
        return root

    def test_a_whole_tree_passes(self):
        root = self.tree({
            "README.md": "[guide](docs/guide/README.md) [log](CHANGELOG.md#next)\n",
            "CHANGELOG.md": "# Log\n## Next\n",
            "docs/guide/README.md": "[one](one.md#the-part)\n",
            "docs/guide/one.md": "# One\n## The part\n![pic](../p.png)\n[back](../../README.md)\n",
            "docs/p.png": "",
        })
        self.assertEqual(check(root), [])

    def test_each_fault_is_named(self):
        root = self.tree({
            "README.md": "[guide](docs/guide/README.md) [log](CHANGELOG.md)\n",
            "CHANGELOG.md": "# Log\n",
            "docs/guide/README.md": "[one](one.md#no-such-part) [gone](gone.md) ![pic](../missing.png)\n"
                                    "[out](../../../outside.md)\n",
            "docs/guide/one.md": "# One\n## The part\n",
            "docs/guide/lost.md": "# Nobody links here\n",
            "../outside.md": "",
        })
        faults = check(root)
        expected = [
            "docs/guide/README.md: one.md#no-such-part: no heading makes the anchor #no-such-part",
            "docs/guide/README.md: gone.md: no such file",
            "docs/guide/README.md: ../missing.png: no such file",
            "docs/guide/README.md: ../../../outside.md: leads out of the source tree",
            "docs/guide/lost.md: not reachable from README.md",
        ]
        self.assertEqual(sorted(faults), sorted(expected))


if __name__ == "__main__":
    unittest.main()
