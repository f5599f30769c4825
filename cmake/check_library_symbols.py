#!/usr/bin/env python3
"""Fails when a static library of the tree needs a symbol that only a library
it does not link (directly or through the libraries it links) defines.

    check_library_symbols.py <libraries file> [nm]

The file holds one line per library: its name, its archive and then the names
of the libraries of the tree it links, separated by '|' ("jv_a|/b/libjv_a.a|jv_b
jv_c"). Symbols that no library of the tree defines (the C++ runtime, Qt, the
system) are not this check's business: the linker finds them in any order.

The library graph in CMake may be free of cycles while the code is not (a
dynamic_cast to a class whose type information lives in a library above, an
inline function calling up): such a back-reference links by luck of the
linker's order in one build type and fails in another. This makes it a fact
about the symbols.
"""

import subprocess
import sys

DEFINED = set("ABCDGRSTVWiu")


def read_symbols(nm, archive):
    """The global symbols an archive defines and those it needs."""
    out = subprocess.run([nm, "-g", "-P", archive], check=True, capture_output=True, text=True).stdout
    defined, undefined = set(), set()
    for line in out.splitlines():
        parts = line.split()
        if len(parts) < 2 or line.endswith(":"):
            continue
        name, kind = parts[0], parts[1]
        if kind == "U":
            undefined.add(name)
        elif kind in DEFINED:
            defined.add(name)
    return defined, undefined - defined


def demangle(names):
    try:
        out = subprocess.run(["c++filt"], input="\n".join(names), check=True, capture_output=True,
                             text=True).stdout
        return out.splitlines()
    except (OSError, subprocess.CalledProcessError):
        return list(names)


def main():
    if len(sys.argv) < 2:
        print(__doc__)
        return 2
    nm = sys.argv[2] if len(sys.argv) > 2 and sys.argv[2] else "nm"
    archives, links = {}, {}
    with open(sys.argv[1], encoding="utf-8") as f:
        for line in f:
            line = line.strip()
            if not line:
                continue
            name, archive, deps = (line.split("|") + ["", ""])[:3]
            archives[name] = archive
            links[name] = deps.split()

    symbols = {name: read_symbols(nm, archive) for name, archive in archives.items()}
    owners = {}
    for name, (defined, _) in symbols.items():
        for symbol in defined:
            owners.setdefault(symbol, set()).add(name)

    def reach(name, seen):
        for dep in links.get(name, []):
            if dep not in seen:
                seen.add(dep)
                reach(dep, seen)
        return seen

    faults = []
    for name in archives:
        reachable = reach(name, {name})
        for symbol in sorted(symbols[name][1]):
            found = owners.get(symbol)
            if found and not (found & reachable):
                faults.append((name, symbol, sorted(found)))

    if faults:
        shown = demangle([symbol for _, symbol, _ in faults])
        print("Libraries need symbols of libraries they do not link:")
        for (name, _, found), text in zip(faults, shown):
            print(f"  {name} -> {' '.join(found)}: {text}")
        return 1
    print(f"{len(archives)} libraries, every symbol they need is defined below them")
    return 0


if __name__ == "__main__":
    sys.exit(main())
