"""Tests of tools/check-layering.py.

The fixture tree (layering-fixture/) mirrors the repository's layout with a few tiny headers. Each
include line in it is marked "// allowed: <rule>" or "// forbidden: <rule>", written by hand from
the rule it exercises; a file that breaks a rule as a whole carries the mark on its first line.
The checker must report exactly the forbidden lines, each under its rule.
"""

import importlib.util
import os
import re
import subprocess
import sys
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
CHECKER = os.path.join(HERE, "..", "check-layering.py")
FIXTURE = os.path.join(HERE, "layering-fixture")
REPOSITORY = os.path.join(HERE, "..", "..")

MARK = re.compile(r"//\s*(allowed|forbidden):\s*([a-z-]+)")
REPORT = re.compile(r"^(?P<file>[^:]+):(?P<line>\d+): \[(?P<rule>[a-z-]+)\] ")


def load_checker():
    spec = importlib.util.spec_from_file_location("check_layering", CHECKER)
    module = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(module)
    return module


def run_checker(root):
    return subprocess.run([sys.executable, CHECKER, "--root", root],
                          capture_output=True, text=True, check=False)


def fixture_marks():
    """(file, line, verdict, rule) for every marked line of the fixture, and the unmarked includes."""
    marks, unmarked = [], []
    for folder, _, files in os.walk(FIXTURE):
        for name in files:
            path = os.path.join(folder, name)
            rel = os.path.relpath(path, FIXTURE).replace(os.sep, "/")
            with open(path, encoding="utf-8") as f:
                for number, line in enumerate(f, start=1):
                    match = MARK.search(line)
                    if match:
                        marks.append((rel, number, match.group(1), match.group(2)))
                    elif line.lstrip().startswith("#include"):
                        unmarked.append(f"{rel}:{number}")
    return marks, unmarked


class LayeringCheckTest(unittest.TestCase):
    def test_fixture_reports_exactly_the_forbidden_includes(self):
        result = run_checker(FIXTURE)
        self.assertEqual(result.returncode, 1, result.stdout + result.stderr)
        reported = set()
        for line in result.stdout.splitlines():
            match = REPORT.match(line)
            self.assertIsNotNone(match, f"report line without file, line and rule: {line!r}")
            reported.add((match["file"], int(match["line"]), match["rule"]))
        marks, _ = fixture_marks()
        expected = {(f, n, rule) for f, n, verdict, rule in marks if verdict == "forbidden"}
        self.assertEqual(sorted(reported - expected), [], "reported but not marked forbidden")
        self.assertEqual(sorted(expected - reported), [], "marked forbidden but not reported")

    def test_fixture_has_an_allowed_and_a_forbidden_case_of_every_rule(self):
        marks, unmarked = fixture_marks()
        self.assertEqual(unmarked, [], "fixture includes without a mark")
        rules = load_checker().RULES
        for verdict in ("allowed", "forbidden"):
            with self.subTest(verdict=verdict):
                marked = {rule for _, _, v, rule in marks if v == verdict}
                self.assertEqual(sorted(marked - set(rules)), [], "marks of unknown rules")
                self.assertEqual(sorted(set(rules) - marked), [], f"rules without an {verdict} case")

    def test_repository_keeps_the_layering(self):
        result = run_checker(REPOSITORY)
        self.assertEqual(result.returncode, 0, result.stdout + result.stderr)
        self.assertEqual(result.stdout, "")


if __name__ == "__main__":
    unittest.main()
