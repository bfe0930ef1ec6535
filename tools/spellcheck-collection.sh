#!/usr/bin/env bash
# Spell-checks the built-in collection: Spanish texts against es_ES, English texts (the recall hints of
# assets/recall_hints.json too) against en_US.
# Prints every unknown word that is not in tools/spellcheck-accepted.txt ("es:word" / "en:word").
# Needs the Debian packages hunspell, hunspell-es and hunspell-en-us.
set -euo pipefail
cd "$(dirname "$0")/.."
collection=${1:-assets/expressions.json}
hints=${2:-assets/recall_hints.json}
python3 - "$collection" "$hints" <<'PY'
import json, subprocess, sys
entries = json.load(open(sys.argv[1], encoding="utf-8"))["expressions"]
accepted = set(open("tools/spellcheck-accepted.txt", encoding="utf-8").read().split())
texts = {"es": [], "en": []}
for e in entries:
    texts["es"].append(e["spanish"])
    texts["en"].append(e["english"])
    for es, en in e["examples"]:
        texts["es"].append(es)
        texts["en"].append(en)
texts["en"] += json.load(open(sys.argv[2], encoding="utf-8"))["hints"].values()
dictionaries = {"es": "es_ES", "en": "en_US"}
unknown = 0
for lang, lines in texts.items():
    out = subprocess.run(["hunspell", "-d", dictionaries[lang], "-l"], input="\n".join(lines),
                         capture_output=True, text=True, check=True).stdout.split()
    for word in sorted(set(out)):
        if f"{lang}:{word}" not in accepted:
            print(f"{lang}:{word}")
            unknown += 1
print(f"{unknown} unknown words", file=sys.stderr)
PY
