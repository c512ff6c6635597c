#!/usr/bin/env python3
"""Checks that every package includes headers only from itself, the platform
parts and the packages it links (directly or through their public links).

A package's links come from its zt_package(...) call. Tests may also include
the package's TEST_LINKS and testsupport; benchmarks may include testsupport.
Exits 1 and lists each offending include when one is found."""
import os
import re
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
CALL = re.compile(r"zt_package\(\s*(\w+)(.*?)\)", re.S)
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"/]+)/', re.M)


def parse_packages():
    """Folder (as it appears in an include) -> (target, links, test links)."""
    folders = {}
    for top in ("platform", "lib", "devudo", "comp", "programs"):
        base = os.path.join(ROOT, top)
        if not os.path.isdir(base):
            continue
        for name in sorted(os.listdir(base)):
            cm = os.path.join(base, name, "CMakeLists.txt")
            if not os.path.isfile(cm):
                continue
            text = re.sub(r"#.*", "", open(cm, encoding="utf-8").read())
            m = CALL.search(text)
            if not m:
                continue
            words = m.group(2).split()
            sections = {"LINKS": [], "PRIVATE_LINKS": [], "TEST_LINKS": []}
            current = None
            for w in words:
                if w in sections:
                    current = w
                elif current:
                    sections[current].append(w)
            folders[name] = (m.group(1), sections["LINKS"], sections["TEST_LINKS"])
    return folders


def main():
    folders = parse_packages()
    target_of = {f: t for f, (t, _, _) in folders.items()}
    links = {t: l for (t, l, _) in folders.values()}
    test_links = {t: tl for (t, _, tl) in folders.values()}
    # The test driver is a target of its own inside forms.
    links.setdefault("platform_forms_testdriver", ["platform_forms"])

    def closure(targets):
        seen, todo = set(), list(targets)
        while todo:
            t = todo.pop()
            if t in seen:
                continue
            seen.add(t)
            todo.extend(links.get(t, []))
        return seen

    errors = []
    for folder, (target, _, _) in folders.items():
        pkgdir = None
        for t in ("platform", "lib", "devudo", "comp", "programs"):
            d = os.path.join(ROOT, t, folder)
            if os.path.isfile(os.path.join(d, "CMakeLists.txt")):
                pkgdir = d
                break
        allowed_code = closure([target])
        allowed_tests = closure([target] + test_links.get(target, []))
        for dirpath, dirs, files in os.walk(pkgdir):
            rel = os.path.relpath(dirpath, pkgdir).split(os.sep)
            if "corpus" in rel:
                continue
            in_tests = "tests" in rel
            for f in files:
                if not f.endswith((".cpp", ".h", ".c")):
                    continue
                path = os.path.join(dirpath, f)
                text = open(path, encoding="utf-8", errors="replace").read()
                for inc in INCLUDE.findall(text):
                    if inc == "testsupport" and in_tests:
                        continue
                    if inc not in target_of:
                        continue  # a system or third-party header
                    need = target_of[inc]
                    allowed = allowed_tests if in_tests else allowed_code
                    if "testdriver" in rel and need in closure(["platform_forms_testdriver"]):
                        continue
                    if need not in allowed:
                        errors.append(f"{os.path.relpath(path, ROOT)}: includes {inc}/ "
                                      f"but {target} does not link {need}")
    if errors:
        print("include check: headers from packages that are not linked:", file=sys.stderr)
        for e in errors:
            print("  " + e, file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
