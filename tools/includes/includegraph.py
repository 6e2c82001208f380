#!/usr/bin/env python3
"""The include graph of src/ and the rules it must keep.

Prints every include between src/ files (or, with --dot, a Graphviz graph) and checks:
  - the layer arrows: app -> break, system, draw, lang, ui; break -> draw, lang, ui;
    draw -> ui; system -> ui; lang -> nothing; a backend (ui/win32, ui/gtk, ui/headless)
    -> ui and itself only, the POSIX services (ui/posix) besides for GTK and headless;
    portable ui/ never includes a backend;
  - no header of a backend includes ui/Forms.h (the contract passes plain values);
  - no header include cycle, and no include runs back up inside ui/: a contract header
    (ui/Backend*.h) reaches, through its includes, only headers whose module (the header
    and its .cpp) does not include the contract.
Exits 1 and names each broken rule when one is broken.
"""
import argparse
import os
import re
import sys
from collections import defaultdict

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)

# What each layer may include besides itself.
ALLOWED = {
    "lang": set(),
    "ui": set(),
    "draw": {"ui"},
    "system": {"ui"},
    "break": {"draw", "lang", "ui"},
    "app": {"break", "system", "draw", "lang", "ui"},
    "ui/win32": {"ui"},
    "ui/gtk": {"ui", "ui/posix"},
    "ui/headless": {"ui", "ui/posix"},
    "ui/posix": {"ui"},
}
BACKENDS = ("ui/win32", "ui/gtk", "ui/headless", "ui/posix")
CONTRACT = re.compile(r"^ui/Backend[A-Za-z]*\.h$")


def layer_of(path):
    parts = path.split("/")
    if parts[0] == "ui" and len(parts) > 2 and "/".join(parts[:2]) in BACKENDS:
        return "/".join(parts[:2])
    if parts[0] == "app":
        return "app"  # app/program and its platform folders belong to the app layer
    return parts[0]


def read_graph(src):
    files = {}
    for root, _, names in os.walk(src):
        for n in names:
            if n.endswith((".h", ".cpp")):
                full = os.path.join(root, n)
                rel = os.path.relpath(full, src).replace(os.sep, "/")
                with open(full, encoding="utf-8") as f:
                    files[rel] = INCLUDE.findall(f.read())
    edges = []
    for f, incs in sorted(files.items()):
        for inc in incs:
            if inc in files:
                edges.append((f, inc))
    return files, edges


def module_of(path):
    return os.path.splitext(path)[0]


def cycles(nodes, adj):
    """Strongly connected components of more than one node (Tarjan, iterative)."""
    index, low, on, stack, out = {}, {}, set(), [], []
    counter = [0]
    for start in sorted(nodes):
        if start in index:
            continue
        work = [(start, iter(sorted(adj[start])))]
        index[start] = low[start] = counter[0]
        counter[0] += 1
        stack.append(start)
        on.add(start)
        while work:
            v, it = work[-1]
            advanced = False
            for w in it:
                if w not in index:
                    index[w] = low[w] = counter[0]
                    counter[0] += 1
                    stack.append(w)
                    on.add(w)
                    work.append((w, iter(sorted(adj[w]))))
                    advanced = True
                    break
                if w in on:
                    low[v] = min(low[v], index[w])
            if advanced:
                continue
            work.pop()
            if work:
                low[work[-1][0]] = min(low[work[-1][0]], low[v])
            if low[v] == index[v]:
                comp = []
                while True:
                    w = stack.pop()
                    on.discard(w)
                    comp.append(w)
                    if w == v:
                        break
                if len(comp) > 1:
                    out.append(sorted(comp))
    return out


def check(files, edges):
    faults = []
    for a, b in edges:
        la, lb = layer_of(a), layer_of(b)
        if la != lb and lb not in ALLOWED.get(la, set()):
            faults.append(f"layer arrow {la} -> {lb}: {a} includes {b}")
        if la in BACKENDS and a.endswith(".h") and b == "ui/Forms.h":
            faults.append(f"backend header includes the form class: {a} includes {b}")
    # Header cycles anywhere.
    headers = {f for f in files if f.endswith(".h")}
    adj = defaultdict(set)
    for a, b in edges:
        if a in headers and b in headers:
            adj[a].add(b)
    for comp in cycles(headers, adj):
        faults.append("include cycle among " + ", ".join(comp))
    # Arrows back up: a contract header (ui/Backend*.h) reaches, through its includes, a
    # portable header whose own module (the header or its .cpp) includes the contract.
    contract = {f for f in headers if CONTRACT.match(f)}
    includes = defaultdict(set)
    for a, b in edges:
        includes[a].add(b)
    for c in sorted(contract):
        seen, todo = set(), [c]
        while todo:
            h = todo.pop()
            for inc in includes[h]:
                if inc in seen or inc in contract:
                    continue
                seen.add(inc)
                todo.append(inc)
        for h in sorted(seen):
            module = [f for f in files if module_of(f) == module_of(h)]
            for f in module:
                back = sorted(i for i in includes[f] if i in contract)
                if back:
                    faults.append(f"arrow back up: {c} reaches {h}, and {f} includes {back[0]}")
    return faults


def main():
    p = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    p.add_argument("src", nargs="?", default=os.path.join(os.path.dirname(__file__), "..", "..", "src"))
    p.add_argument("--dot", action="store_true", help="print the module graph as Graphviz")
    p.add_argument("--list", action="store_true", help="print every include")
    a = p.parse_args()
    files, edges = read_graph(os.path.abspath(a.src))
    if a.dot:
        print("digraph includes {")
        seen = set()
        for x, y in edges:
            e = (module_of(x), module_of(y))
            if e[0] != e[1] and e not in seen:
                seen.add(e)
                print(f'  "{e[0]}" -> "{e[1]}";')
        print("}")
    elif a.list:
        for x, y in edges:
            print(f"{x} -> {y}")
    faults = check(files, edges)
    for f in faults:
        print("FAULT:", f, file=sys.stderr)
    if not faults:
        print(f"{len(files)} files, {len(edges)} includes: layers kept, no include back up in ui/", file=sys.stderr)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
