#!/usr/bin/env bash
# floors_test.sh: the floors check on a small project, first with an include against each rule, then without.
set -euo pipefail
floors=$(cd "$(dirname "$0")/../../scripts" && pwd)/floors
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

mkdir -p docs src/low/backend src/high/top src/stray src/feat/{a,b,c,cards} tools/prog
cat >docs/architecture.md <<'DOC'
# Architecture

| Floor | Folders | Holds |
|---|---|---|
| low | `src/low`, `proto` | the ground |
| high | `src/high` | what stands on it |
| top | `src/high/top` | a subfolder on a floor of its own |
| features | `src/feat` | one feature a folder |

| Program | Folders | Uses |
|---|---|---|
| the tool | `tools/prog` | `low` |

| Library | Headers | Only in |
|---|---|---|
| the window | `WIN*`, `GLX/*` | `src/low/backend` |

| Shared piece | Where |
|---|---|
| the card | `src/feat/cards` |

| Feature | Screens (`src/feat/`) |
|---|---|
| one that spans two folders | `a/`, `c/c.h` |
| another | `b/` |
DOC
printf '#include "proto/message.pb.h"\n#include <vector>\n' >src/low/a.h
printf '#include <WIN.h>\n#include <GLX/glx.h>\n' >src/low/backend/w.cpp
printf '#include "low/a.h"\n#include "unknown/thing.h"\n' >src/high/b.h
printf '#include "high/b.h"\n#include "high/top/t.h"\n#include <WIN_image.h>\n' >src/high/b.cpp
printf '#include "high/b.h"\n#include "low/a.h"\n' >src/high/top/t.h
printf '#include "low/a.h"\n  #  include "high/b.h"\n' >src/low/bad.cpp
printf '#include "low/a.h"\n#include "prog/q.h"\n#include "high/b.h"\n' >tools/prog/p.cpp
printf '#include "feat/c/c.h"\n#include "feat/cards/card.h"\n#include "feat/b/b.h"\n#include "high/b.h"\n' >src/feat/a/a.cpp
printf '#include "feat/cards/card.h"\n' >src/feat/b/b.h
touch tools/prog/q.h src/stray/s.cpp src/feat/c/c.h src/feat/cards/card.h

expected='src/feat/a/a.cpp:3: "feat/b/b.h" is of the feature in src/feat/b, which is not src/feat/a and shares no piece
src/high/b.cpp:2: "high/top/t.h" is on the floor top, which lies above the floor high
src/high/b.cpp:3: <WIN_image.h> is of the window, which only src/low/backend includes
src/low/bad.cpp:2: "high/b.h" is on the floor high, which lies above the floor low
tools/prog/p.cpp:3: "high/b.h" is on the floor high, which the tool does not use
src/stray/s.cpp: is on no floor of docs/architecture.md'
if found=$("$floors" "$work"); then
    echo "FAILED: the floors check passed a project with faults" >&2
    exit 1
fi
if [[ $found != "$expected" ]]; then
    printf 'FAILED: the floors check said\n%s\ninstead of\n%s\n' "$found" "$expected" >&2
    exit 1
fi

rm -r src/stray src/low/bad.cpp
sed -i '/top\|WIN/d' src/high/b.cpp
sed -i '/high/d' tools/prog/p.cpp
sed -i '/feat\/b/d' src/feat/a/a.cpp
if ! found=$("$floors" "$work") || [[ -n $found ]]; then
    printf 'FAILED: the floors check refused a sound project:\n%s\n' "$found" >&2
    exit 1
fi
