#!/usr/bin/env python3
"""Checks that every #include of the code base keeps the layering of products and kits.

Each #include is resolved to a file of the repository the way the compiler finds it: for a quoted
include the including file's own folder first, then the include roots of the including file's own
target, then the include roots that the other targets export. An include that resolves to no file
of the repository is a framework or system header. The file found decides the component the include
reaches; the rule table below says which components each component may reach.

The resolution looks through the roots of every target, not only those a target links today, so
that a forbidden include is found even where today's link line would hide it from the compiler;
an include that the roots of two different components both answer is reported as ambiguous, since
which one the compiler takes would depend on the link order.

Usage: check-layering.py [--root <repository>]
Prints one line per violation, "<file>:<line>: [<rule>] <explanation>", and exits with 1 if there
is any, 0 otherwise.
"""

import argparse
import fnmatch
import os
import re
import sys

# ------------------------------------------------------------------------------------------------
# The rules. A new kit, product or folder is one line here.
# ------------------------------------------------------------------------------------------------

# The shared kits: their folder, the include roots their CMake targets export (searched in this
# order, like the compiler's -I list), and the other kits each one builds on. The root "shared"
# lets every target that links one of those kits name any folder below it (<dsp/...>,
# <widgets-callback/...>): this check, not the compiler, keeps the kits apart there.
KITS = {
    "dsp":               dict(folder="shared/dsp",
                              roots=["shared"],
                              uses=[]),
    "widgets-callback":  dict(folder="shared/widgets-callback",
                              roots=["shared", "shared/widgets-callback/tests"],
                              uses=["dsp"]),
    "presets":           dict(folder="shared/presets",
                              roots=["shared/presets", "shared/presets/browser", "shared/presets/tests"],
                              uses=[]),
    "widgets-parameter": dict(folder="shared/widgets-parameter",
                              roots=["shared/widgets-parameter"],
                              uses=[]),
    "widgets-legacy":    dict(folder="shared/widgets-legacy",
                              roots=["shared"],
                              uses=[]),
}

# The layers of our own beneath the kits, which every kit and every product may include (also the
# products whose deliverable shares no kit). Each includes only the layers it names.
BASE_LAYERS = {
    "platform":       dict(folder="shared/platform",
                           roots=["shared/platform"],
                           uses=[]),
    "plugin-support": dict(folder="shared/plugin-support",
                           roots=["shared", "shared/plugin-support"],
                           uses=["platform"]),
}

# The products and the kits their deliverables share. A product is its folder in plugins/ (include
# root: that folder) and its format builds in builds/.
PRODUCTS = {
    "lumeno":  ["dsp", "presets", "widgets-parameter"],
    "tobrak":  ["dsp", "widgets-callback"],
    "sarvo":   ["dsp", "widgets-callback", "presets"],
    "quillon": ["dsp", "widgets-callback", "presets"],
    "nimbel":  ["dsp", "widgets-parameter"],
    "zentor":  ["widgets-legacy"],
    "ostrel":  ["widgets-legacy"],
    "hobrin":  [],
    "marvon":  ["widgets-legacy"],
}
PRODUCT_FOLDERS = ["plugins/{product}", "builds/{product}"]
PRODUCT_ROOTS = ["plugins/{product}"]

# Single headers of a kit that a component may include although it does not otherwise use that kit.
EXCEPTIONS = [
    # (component, header, why)
    ("hobrin", "shared/widgets-callback/EmbeddedResources.h",
     "Hobrin's editor finds its images by name with the callback kit's embedded-resource lookup "
     "and loadImage, as the Quillon, Sarvo and Tobrak editors do"),
    ("widgets-legacy", "shared/widgets-callback/EmbeddedResources.h",
     "the legacy kit builds on the callback kit's base: its image loader uses that kit's "
     "embedded-resource lookup and loadImage"),
    ("nimbel", "shared/presets/PresetFileFormat.h",
     "a Nimbel preset file is the presets kit's file header followed by Nimbel's host state"),
]

# Framework-side files kept in the repository (the format builds' framework library and the VST2
# declarations the VST3 client needs): anyone may include them; they include nothing of ours.
FRAMEWORK = {"framework": dict(folders=["builds/framework", "builds/vst2-compat"],
                               roots=["builds/vst2-compat"])}

# The test harness (test mains, test and benchmark support, the host conformance suite, the golden
# renders): it may include anything of ours, and only test code may include it. Test code is a file
# below a "tests" or "benchmarks" folder, and the harness itself.
HARNESS = {"harness": "tests"}
HARNESS_ROOTS = ["tests/support", "tests/benchmark", "tests/host", "tests/golden"]
TEST_FOLDERS = {"tests", "benchmarks"}

# Signal processing reaches no user-interface header, neither directly nor through any header of
# ours it includes: the DSP kit and each product's dsp/ folder build without the framework's GUI
# modules and without the widget kits' controls ("*" stands for one folder name). Their tests may
# use the harness, which starts the GUI for the framework's message system.
NO_UI = ["shared/dsp", "plugins/*/dsp"]
UI_HEADERS = re.compile(r"^(juce_gui_basics|juce_gui_extra|juce_graphics|juce_opengl|juce_audio_utils)/"
                        r"|^JuceHeader\.h$")

# Every source file below these folders belongs to one component of the table.
OWNED_TOP_FOLDERS = ["shared", "plugins", "builds", "tests"]
SOURCE_SUFFIXES = (".h", ".hh", ".hpp", ".hxx", ".inl", ".inc", ".ipp",
                   ".c", ".cc", ".cpp", ".cxx", ".m", ".mm")

# ------------------------------------------------------------------------------------------------

RULES = {
    "kit-includes-product":     "kits never include products",
    "product-includes-product": "products never include each other",
    "kit-not-shared":           "a product includes only the kits its deliverable shares",
    "kit-not-built-on":         "a kit includes only the kits it builds on",
    "layer-includes-above":     "the layers beneath the kits include no kit or product",
    "framework-includes-ours":  "framework-side files include nothing of ours",
    "ui-in-signal-processing":  "signal processing reaches no user-interface header",
    "harness-in-production":    "only test code includes the test harness",
    "ambiguous":                "an include resolves to one file",
    "outside-components":       "an include resolves to a file of a component",
    "unowned-file":             "every source file belongs to a component",
}

INCLUDE_LINE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')


class Component:
    def __init__(self, name, kind, folders, roots, uses):
        self.name = name
        self.kind = kind          # "kit", "layer", "product", "framework" or "harness"
        self.folders = folders
        self.roots = roots
        self.uses = set(uses)


def table_errors():
    """Names in the rule table that name no kit, layer or product."""
    kits, layers = set(KITS), set(BASE_LAYERS)
    components = kits | layers | set(PRODUCTS) | set(FRAMEWORK) | set(HARNESS)
    errors = []
    for name, kit in KITS.items():
        errors += [f"kit {name} builds on the unknown kit {k}" for k in kit["uses"] if k not in kits]
    for name, layer in BASE_LAYERS.items():
        errors += [f"layer {name} uses the unknown layer {k}" for k in layer["uses"] if k not in layers]
    for name, shared in PRODUCTS.items():
        errors += [f"product {name} shares the unknown kit {k}" for k in shared if k not in kits]
    errors += [f"exception for the unknown component {who}" for who, _, _ in EXCEPTIONS if who not in components]
    return errors


def build_components():
    components = []
    for name, kit in KITS.items():
        components.append(Component(name, "kit", [kit["folder"]], kit["roots"], kit["uses"]))
    for name, layer in BASE_LAYERS.items():
        components.append(Component(name, "layer", [layer["folder"]], layer["roots"], layer["uses"]))
    for name, shared in PRODUCTS.items():
        components.append(Component(name, "product",
                                    [f.format(product=name) for f in PRODUCT_FOLDERS],
                                    [r.format(product=name) for r in PRODUCT_ROOTS],
                                    list(shared) + list(BASE_LAYERS)))
    for name, framework in FRAMEWORK.items():
        components.append(Component(name, "framework", framework["folders"], framework["roots"], []))
    for name, folder in HARNESS.items():
        components.append(Component(name, "harness", [folder], HARNESS_ROOTS, []))
    return components


class Checker:
    def __init__(self, root):
        self.root = os.path.realpath(root)
        self.components = build_components()
        self.by_name = {c.name: c for c in self.components}
        self.exceptions = {(who, header) for who, header, _ in EXCEPTIONS}
        self.includes_cache = {}
        self.violations = []

    # --- the repository ---------------------------------------------------------------------------

    def relative(self, path):
        return os.path.relpath(path, self.root).replace(os.sep, "/")

    def component_of(self, rel):
        best, best_length = None, -1
        for component in self.components:
            for folder in component.folders:
                if (rel == folder or rel.startswith(folder + "/")) and len(folder) > best_length:
                    best, best_length = component, len(folder)
        return best

    def is_test_code(self, rel, component):
        if component.kind == "harness":
            return True
        for folder in component.folders:
            if rel.startswith(folder + "/"):
                return any(part in TEST_FOLDERS for part in rel[len(folder) + 1:].split("/")[:-1])
        return False

    @staticmethod
    def is_signal_processing(rel):
        parts = rel.split("/")[:-1]
        for pattern in NO_UI:
            segments = pattern.split("/")
            if len(parts) >= len(segments) and all(
                    fnmatch.fnmatchcase(part, segment) for part, segment in zip(parts, segments)):
                return True
        return False

    def source_files(self):
        for top in OWNED_TOP_FOLDERS:
            for folder, subfolders, files in os.walk(os.path.join(self.root, top)):
                subfolders[:] = sorted(s for s in subfolders if not s.startswith("."))
                for name in sorted(files):
                    if name.endswith(SOURCE_SUFFIXES):
                        yield self.relative(os.path.join(folder, name))

    def includes(self, rel):
        """The #include lines of a file: (line number, name, quoted), outside comments."""
        if rel not in self.includes_cache:
            with open(os.path.join(self.root, rel), encoding="utf-8", errors="replace") as f:
                text = f.read()
            # Blank the block comments but keep their line breaks, so line numbers stay true.
            text = re.sub(r"/\*.*?\*/", lambda m: "\n" * m.group(0).count("\n"), text, flags=re.S)
            found = []
            for number, line in enumerate(text.split("\n"), start=1):
                match = INCLUDE_LINE.match(line)
                if match:
                    found.append((number, match.group(2).strip(), match.group(1) == '"'))
            self.includes_cache[rel] = found
        return self.includes_cache[rel]

    # --- resolution -------------------------------------------------------------------------------

    def existing(self, folder, name):
        """The repository file folder/name, or None (a file outside the repository is not ours)."""
        path = os.path.realpath(os.path.join(self.root, folder, name))
        if not os.path.isfile(path) or not path.startswith(self.root + os.sep):
            return None
        return self.relative(path)

    def resolve(self, rel, name, quoted, own):
        """The repository files an include can reach: one, several (ambiguous) or none."""
        if quoted:
            found = self.existing(os.path.dirname(rel), name)
            if found:
                return [found]
        for root in own.roots:
            found = self.existing(root, name)
            if found:
                return [found]
        candidates = []
        for component in self.components:
            if component is own:
                continue
            for root in component.roots:
                found = self.existing(root, name)
                if found and found not in candidates:
                    candidates.append(found)
        owners = {self.owner_name(c) for c in candidates}
        return candidates if len(owners) > 1 else candidates[:1]

    def owner_name(self, rel):
        component = self.component_of(rel)
        return component.name if component else None

    # --- rules ------------------------------------------------------------------------------------

    def report(self, rel, line, rule, message):
        assert rule in RULES, rule
        self.violations.append((rel, line, rule, message))

    def judge(self, source, target, target_rel, test_code):
        """None if a file of source may include target_rel, else (rule, explanation)."""
        if target is None:
            return "outside-components", "it resolves to a file that belongs to no component"
        if target is source or target.kind == "framework" or source.kind == "harness":
            return None
        if target.kind == "harness":
            return None if test_code else ("harness-in-production", "production code includes the test harness")
        if (source.name, target_rel) in self.exceptions:
            return None
        if source.kind == "framework":
            return "framework-includes-ours", f"framework-side files include nothing of ours ({target.name})"
        if target.name in source.uses:
            return None
        if source.kind == "product":
            if target.kind == "product":
                return "product-includes-product", f"product {source.name} includes product {target.name}"
            return "kit-not-shared", f"{source.name}'s deliverable does not share the kit {target.name}"
        if source.kind == "kit":
            if target.kind == "product":
                return "kit-includes-product", f"kit {source.name} includes product {target.name}"
            if target.kind == "layer":
                return None
            return "kit-not-built-on", f"kit {source.name} does not build on kit {target.name}"
        return "layer-includes-above", f"layer {source.name} includes {target.kind} {target.name}"

    def ui_chain(self, start):
        """The shortest include path from start to a user-interface header, or None."""
        came_from = {start: None}
        queue = [start]
        while queue:
            rel = queue.pop(0)
            own = self.component_of(rel)
            for number, name, quoted in self.includes(rel):
                found = self.resolve(rel, name, quoted, own) if own else []
                if not found and UI_HEADERS.search(name):
                    chain = [f"{rel}:{number} <{name}>"]
                    while came_from[rel]:
                        rel, number = came_from[rel]
                        chain.insert(0, f"{rel}:{number}")
                    return chain
                if found and found[0] not in came_from:
                    came_from[found[0]] = (rel, number)
                    queue.append(found[0])
        return None

    def check_file(self, rel):
        source = self.component_of(rel)
        if source is None:
            self.report(rel, 1, "unowned-file",
                        "this file belongs to no component of tools/check-layering.py's table")
            return
        test_code = self.is_test_code(rel, source)
        no_ui = self.is_signal_processing(rel) and not test_code
        for number, name, quoted in self.includes(rel):
            shown = f'"{name}"' if quoted else f"<{name}>"
            found = self.resolve(rel, name, quoted, source)
            if len(found) > 1:
                self.report(rel, number, "ambiguous",
                            f"{shown} resolves to " + " and to ".join(
                                f"{f} ({self.owner_name(f)})" for f in found))
                continue
            if not found:
                if no_ui and UI_HEADERS.search(name):
                    self.report(rel, number, "ui-in-signal-processing",
                                f"signal processing includes the user-interface header {shown}")
                continue
            target_rel = found[0]
            verdict = self.judge(source, self.component_of(target_rel), target_rel, test_code)
            if verdict:
                rule, message = verdict
                self.report(rel, number, rule, f"{shown} ({target_rel}): {message}")
                continue
            if no_ui:
                chain = self.ui_chain(target_rel)
                if chain:
                    self.report(rel, number, "ui-in-signal-processing",
                                f"{shown} reaches a user-interface header: " + " -> ".join(chain))

    def run(self):
        files = list(self.source_files())
        for rel in files:
            self.check_file(rel)
        return files


def main():
    parser = argparse.ArgumentParser(description="Checks the layering of the #include lines.")
    parser.add_argument("--root", default=os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."),
                        help="the repository to check (default: the one this script is in)")
    arguments = parser.parse_args()

    errors = table_errors()
    if errors:
        print("check-layering: the rule table is inconsistent: " + "; ".join(errors), file=sys.stderr)
        return 2
    checker = Checker(arguments.root)
    files = checker.run()
    for rel, line, rule, message in sorted(checker.violations):
        print(f"{rel}:{line}: [{rule}] {message}")
    count = len(checker.violations)
    print(f"check-layering: {len(files)} files, {count} violation{'s' if count != 1 else ''}",
          file=sys.stderr)
    return 1 if count else 0


if __name__ == "__main__":
    sys.exit(main())
