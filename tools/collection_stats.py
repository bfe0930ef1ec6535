#!/usr/bin/env python3
"""Prints the shape figures of a collection file or of a fragment (a JSON array of entries)."""
import json, sys, collections

def entries_of(path):
    with open(path, encoding="utf-8") as f:
        doc = json.load(f)
    return doc["expressions"] if isinstance(doc, dict) else doc

def main():
    entries = []
    for path in sys.argv[1:]:
        entries += entries_of(path)
    words = collections.Counter(len(e["spanish"].split()) for e in entries)
    cats = collections.Counter(e["category"] for e in entries)
    dup = [s for s, n in collections.Counter(e["spanish"] for e in entries).items() if n > 1]
    problems = []
    for e in entries:
        if list(e.keys()) != ["spanish", "transcription", "english", "level", "category", "examples"]:
            problems.append(("keys", e["spanish"]))
        if e["level"] != "A1":
            problems.append(("level", e["spanish"]))
        if len(e["examples"]) != 2 or any(len(x) != 2 for x in e["examples"]):
            problems.append(("examples", e["spanish"]))
        if len(e["spanish"]) > 28 or len(e["english"]) > 41:
            problems.append(("length", e["spanish"]))
        for es, en in e["examples"]:
            if len(es) > 52 or len(en) > 55:
                problems.append(("example length", es))
        if not 1 <= len(e["spanish"].split()) <= 5:
            problems.append(("word count", e["spanish"]))
        t = e["transcription"]
        if t != t.lower() or "  " in t or t != t.strip():
            problems.append(("transcription form", t))
    print("entries", len(entries))
    print("two-word", words[2], "word counts", dict(sorted(words.items())))
    print("opens ¿", sum(e["spanish"].startswith("¿") for e in entries))
    print("opens ¡", sum(e["spanish"].startswith("¡") for e in entries))
    print("contains ...", sum("..." in e["spanish"] for e in entries))
    print("english ' / '", sum(" / " in e["english"] for e in entries))
    print("english (...)", sum("(" in e["english"] for e in entries))
    print("no apostrophe", sum("'" not in e["transcription"] for e in entries))
    print("max spanish", max(len(e["spanish"]) for e in entries), "max english", max(len(e["english"]) for e in entries))
    print("categories", dict(sorted(cats.items())))
    print("bytes of JSON (2-space indent)", len(json.dumps(entries, ensure_ascii=False, indent=2).encode()))
    print("duplicates", dup)
    print("problems", problems)

main()
