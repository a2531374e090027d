#!/usr/bin/env python3
"""Checks in the build graph that each language's grammar members are built from what that
language's program reads, and nothing else: no source of the normaliser's hand-written passes
(textnorm/itn, textnorm/core, textnorm/rules, textnorm/pipelines), and no other language's words.
A change elsewhere then neither relinks the program nor runs it again.

    GrammarInputsTest.py <ninja> <build folder> <source folder>
"""
import pathlib
import re
import subprocess
import sys

ninja, build, source = sys.argv[1], pathlib.Path(sys.argv[2]), pathlib.Path(sys.argv[3]).resolve()

# Each language's own sources; a member of one language depends on none of another's.
OWN = {
    'de': ['textnorm/grammars/language/German.cpp'],
    'es': ['textnorm/grammars/language/Spanish.cpp'],
    'fr': ['textnorm/grammars/language/French.cpp'],
    'hi': ['textnorm/grammars/language/Hindi.cpp'],
    'it': ['textnorm/grammars/language/Italian.cpp'],
    'ja': ['textnorm/grammars/language/Japanese.cpp'],
    'zh': ['textnorm/grammars/language/Chinese.cpp'],
    'en': ['textnorm/grammars/en/', 'textnorm/tn/en/'],
}
NEVER = ['textnorm/itn/', 'textnorm/core/', 'textnorm/rules/', 'textnorm/pipelines/']


def query(paths):
    """The inputs that make each path out of date (explicit and implicit, not order-only)."""
    out = subprocess.run([ninja, '-C', str(build), '-t', 'query', *paths], check=True, capture_output=True,
                         text=True).stdout
    inputs, current, section = {}, None, None
    for line in out.splitlines():
        if not line.startswith(' '):
            current = line.rstrip(':')
            inputs[current] = []
        elif line.strip().startswith('input:'):
            section = 'input'
        elif line.strip() == 'outputs:':
            section = 'outputs'
        elif section == 'input' and not line.strip().startswith('||'):
            inputs[current].append(line.strip().removeprefix('| '))
    return inputs


def graph(roots):
    """Each node reachable from `roots` with the inputs that make it out of date."""
    edges, pending = {}, list(roots)
    while pending:
        found = query(pending)
        edges.update(found)
        pending = sorted({p for inputs in found.values() for p in inputs if p not in edges and not p.startswith('/')})
    return edges


def sources(target, edges):
    """The project's source files that `target` is built from."""
    seen, pending, found = set(), [target], set()
    while pending:
        node = pending.pop()
        for path in edges.get(node, []):
            if path in seen:
                continue
            seen.add(path)
            resolved = pathlib.Path(path)
            if not path.startswith('/'):
                pending.append(path)
            elif source in resolved.parents and build.resolve() not in resolved.parents:
                found.add(resolved.relative_to(source).as_posix())
    return found


targets = subprocess.run([ninja, '-C', str(build), '-t', 'targets', 'all'], check=True, capture_output=True,
                         text=True).stdout
members = sorted({m.group(0) for m in re.finditer(r'textnorm/grammars/embedded/members/[a-z]+_[a-z]+\.fst\.gz', targets)})
if not members:
    sys.exit('no grammar members in the build graph')
edges = graph(members)
failures = []
for member in members:
    language = pathlib.Path(member).name.split('_')[0]
    built_from = sources(member, edges)
    others = [prefix for code, prefixes in OWN.items() if code != language for prefix in prefixes]
    for path in sorted(built_from):
        if any(path.startswith(prefix) for prefix in NEVER + others):
            failures.append(f'{member} is built from {path}')
    if not any(path.startswith(prefix) for path in built_from for prefix in OWN[language]):
        failures.append(f'{member} is built from none of its language\'s own sources')
for failure in failures:
    print(failure)
print(f'{len(members)} members checked, {len(failures)} inputs they do not read')
sys.exit(1 if failures else 0)
